#pragma once
// The plot window's printed report: the "Plotter Printing Options" dialog
// and the job that holds the chosen sections (the control-data report, the
// graphics plot, the cycle-time bar chart and the tool list), written as a
// PDF file or handed to the system printer (controls/misc/print_choice.h).
#include <string>
#include <vector>

#include "platform/gui/print_job.h"
#include "plotter/core/plot_view.h"
#include "plotter/core/tool_image.h"

namespace nv {

struct TPlotPrintOptions {
    int Printer = 0;  // 0 the system printer, 1 the PDF file
    bool DataFile = false, Plot = false, TimeGraph = false, ToolList = false, ToolImages = false;
};

// The dialog, with the two printers' names; true on OK.
bool ShowPlotPrintOptions(TPlotPrintOptions& options, const std::string& systemPrinter, const std::string& pdfPrinter);

// The cycle-time bar chart in the area: the three title lines (the file's
// name without its folder, "Cycle Time By Tool", the total time handed in),
// then one bar per run of a tool with its label and its time above it.
void DrawTimeChart(platform::TCanvas& c, const platform::TRect& area, const std::string& fileName,
                   double totalMinutes, const std::vector<TTimeBar>& bars);

// Draws the chosen sections, each on pages of its own. fileName is the NC
// program's name (report header and chart title); dateTime the header's stamp.
void PrintPlotJob(platform::TPrintJob& job, TPlotView& view, const TPlotPrintOptions& options,
                  const std::string& fileName, const std::string& dateTime);

// A tool's wire-frame picture on a white bitmap, in the world window given,
// in perspective (the eye at -25, -50, 50) for end mills and drills. A pen
// width of 0 keeps the drawing object's own.
void DrawToolBitmap(platform::TBitmap& bitmap, const TToolImage& image, bool perspective, double xmin,
                    double ymin, double xmax, double ymax, int colorIndex, double penWidthWorld = 0);

}  // namespace nv
