#pragma once
// "Cycle Time -- By Tool": the machining time of the last plotted program
// divided among its tools as a bar chart, with Print (the system printer or
// a PDF file) and Copy (the chart as a picture on the clipboard).
#include <string>
#include <vector>

#include "platform/gui/canvas.h"
#include "platform/gui/print_job.h"
#include "plotter/core/plot_view.h"

namespace nv {

class TTimeGraphDlg {
public:
    // The program's name, its bars (one per run of a tool) and the total
    // time handed over, shown in the title as given.
    void SetData(const std::string& fileName, std::vector<TTimeBar> bars, double totalMinutes);
    const std::vector<TTimeBar>& Bars() const { return bars_; }
    // The chart on the whole bitmap.
    void DrawChart(platform::TBitmap& bitmap) const;
    // The chart at the dialog's size on the clipboard.
    void Copy() const;
    // The printer chosen in the print dialog, then the chart on a page of its
    // own (the system printer's through the spooler); false when cancelled
    // or failed (the reason is shown; lp's failure when it comes).
    bool Print(platform::TPrintSpooler& spooler) const;
    // The dialog; its Print goes through the spooler.
    void ShowModal(platform::TPrintSpooler& spooler);

    static constexpr int ChartWidth = 560, ChartHeight = 380;

private:
    std::string fileName_;
    std::vector<TTimeBar> bars_;
    double total_ = 0;
};

TTimeGraphDlg& TimeGraphDlg();

}  // namespace nv
