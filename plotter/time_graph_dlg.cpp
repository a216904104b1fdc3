#include "plotter/time_graph_dlg.h"

#include "controls/misc/bound_dialog.h"
#include "controls/misc/print_choice.h"
#include "platform/base/message_box.h"
#include "platform/gui/component.h"
#include "platform/gui/print_job.h"
#include "plotter/plot_print.h"
#include "shell/core/html_help.h"
#include "shell/core/shared_vars.h"

namespace nv {

using namespace platform;

namespace {

// The chart control: it draws the chart afresh on every paint.
class TChartBox : public TWinControl {
public:
    TChartBox(TComponent* owner, const TTimeGraphDlg& dlg) : TWinControl(owner), dlg_(dlg) {
        SetBounds(0, 0, TTimeGraphDlg::ChartWidth, TTimeGraphDlg::ChartHeight);
    }
    void WndProc(Msg& m) override {
        if (m.id != WM_PAINT) {
            TWinControl::WndProc(m);
            return;
        }
        TBitmap chart(std::max(1, ClientWidth()), std::max(1, ClientHeight()));
        dlg_.DrawChart(chart);
        TCanvas& c = PaintCanvas();
        const TRect all{0, 0, chart.Width(), chart.Height()};
        c.CopyRect(all, chart, all);
    }

private:
    const TTimeGraphDlg& dlg_;
};

}  // namespace

void TTimeGraphDlg::SetData(const std::string& fileName, std::vector<TTimeBar> bars, double totalMinutes) {
    fileName_ = fileName;
    bars_ = std::move(bars);
    total_ = totalMinutes;
}

void TTimeGraphDlg::DrawChart(TBitmap& bitmap) const {
    DrawTimeChart(bitmap.Canvas(), TRect{0, 0, bitmap.Width(), bitmap.Height()}, fileName_, total_, bars_);
}

void TTimeGraphDlg::Copy() const {
    TBitmap chart(ChartWidth, ChartHeight);
    DrawChart(chart);
    CopyBitmapToClipboard(chart);
}

bool TTimeGraphDlg::Print(TPrintSpooler& spooler) const {
    bool pdf = false;
    if (!ChoosePrinter(PrinterSys, PrinterPdf, pdf)) return false;
    // The chart is drawn on the page itself, never through the clipboard.
    TPrintJob job("Cycle Time By Tool", (pdf ? PrintPdfOrient : PrintSysOrient) == 1);
    const int ppi = job.PixelsPerInch();
    DrawTimeChart(job.Canvas(), TRect{ppi / 2, ppi / 2, job.PageWidth() - ppi / 2, job.PageHeight() * 2 / 3},
                  fileName_, total_, bars_);
    std::string error;
    if (DeliverPrintJob(job, pdf, spooler, "NCPLOT", PrinterSys, error)) return true;
    MessageDlg(error, MsgDlgType::mtError, mbOK);
    return false;
}

void TTimeGraphDlg::ShowModal(TPrintSpooler& spooler) {
    TBoundDialog d("Cycle Time -- By Tool");
    const int page = d.AddPage("Chart");
    d.AddCustom(page, "", new TChartBox(d.ControlOwner(), *this), nullptr, nullptr, true);
    d.AddBottomButton("Print", [this, &spooler] { Print(spooler); });
    d.AddBottomButton("Copy", [this] { Copy(); });
    d.AddBottomButton("Help", [] { ShowHelpTopic("CycleTimeGraph"); });
    d.Load();
    d.Exec();
}

TTimeGraphDlg& TimeGraphDlg() {
    static TTimeGraphDlg dlg;
    return dlg;
}

}  // namespace nv
