#include "plotter/plot_print.h"

#include <algorithm>

#include "controls/misc/bound_dialog.h"
#include "plotter/canvas_plot_surface.h"
#include "plotter/core/control_data.h"
#include "plotter/core/plot_helpers.h"
#include "plotter/plot_dialogs.h"

namespace nv {

using namespace platform;

bool ShowPlotPrintOptions(TPlotPrintOptions& o, const std::string& systemPrinter, const std::string& pdfPrinter) {
    TPlotPrintOptions edit = o;
    bool sys = edit.Printer != 1, pdf = edit.Printer == 1;
    TBoundDialog d("Plotter Printing Options");
    int page = d.AddPage("Printing");
    int group = d.AddGroup(page, "Select Printer");
    d.AddRadio(group, systemPrinter.empty() ? std::string("System Printer") : systemPrinter, &sys);
    d.AddRadio(group, pdfPrinter.empty() ? std::string("PDF File") : pdfPrinter, &pdf);
    d.AddCheck(page, "Print Data File", &edit.DataFile);
    d.AddCheck(page, "Print Graphics Plot", &edit.Plot);
    d.AddCheck(page, "Print Cycle Time Graph", &edit.TimeGraph);
    const int tools = d.AddCheck(page, "Print Tool List", &edit.ToolList);
    const int images = d.AddCheck(page, "Include Tool Images", &edit.ToolImages);
    // "Include Tool Images" only with the tool list.
    auto follow = [&d, tools, images] { d.SetControlEnabled(images, d.ControlText(tools) == "1"); };
    d.OnEdited = follow;
    d.AddButton(page, "Select All", [&d, &edit, follow] {
        d.Store();
        edit.DataFile = edit.Plot = edit.TimeGraph = edit.ToolList = edit.ToolImages = true;
        d.Load();
        follow();
    });
    d.Load();
    follow();
    if (d.Exec() != 1) return false;
    d.Store();
    edit.Printer = pdf ? 1 : 0;
    if (!edit.ToolList) edit.ToolImages = false;
    o = edit;
    return true;
}

namespace {

// Lines of text down the page in a fixed-pitch font; a full page goes on to the next.
class TPageText {
public:
    TPageText(TPrintJob& job, const std::string& widest) : job_(job) {
        TCanvas& c = job_.Canvas();
        c.Font().SetName("Courier New");
        c.Font().SetPitch(TFontPitch::fpFixed);
        // The largest size at which the widest line fits across the page.
        for (int size = 28; size >= 1; --size) {
            c.Font().SetSize(size);
            if (c.TextWidth(widest) < job_.PageWidth()) break;
        }
        font_ = c.Font();
        height_ = std::max(1, c.TextHeight("Hg"));
    }
    int LinesPerPage() const { return job_.PageHeight() / height_; }
    void Line(const std::string& text) {
        if (y_ + height_ > job_.PageHeight()) NewPage();
        TCanvas& c = job_.Canvas();
        c.SetFont(font_);
        c.Font().SetColor(clBlack);
        c.Brush().Style = TBrushStyle::bsClear;
        c.TextOut(0, y_, text);
        y_ += height_;
    }
    void NewPage() {
        job_.NewPage();
        y_ = 0;
    }

private:
    TPrintJob& job_;
    TFont font_;
    int height_ = 1, y_ = 0;
};

void PrintDataFile(TPrintJob& job, TPlotView& view, const std::string& fileName, const std::string& dateTime) {
    TControlData& data = view.ControlData();
    // The summary closes the file; printing reads it whole; later runs append.
    if (data.IsOpen()) data.WriteProgramSummary(view.State());
    const std::string text = data.Contents();
    data.ReopenForAppend();
    TPageText page(job, std::string(132, '*'));
    const auto pages = ControlDataReportPages(text, fileName, view.State().MachineName, view.State().Metric, dateTime,
                                              page.LinesPerPage());
    for (size_t p = 0; p < pages.size(); ++p) {
        if (p > 0) page.NewPage();
        for (const std::string& line : pages[p]) page.Line(line);
    }
}

void PrintGraph(TPrintJob& job, TPlotView& view, const std::string& fileName) {
    TCanvas& c = job.Canvas();
    const int ppi = job.PixelsPerInch();
    const TRect area{ppi / 3, ppi, job.PageWidth() - ppi / 2, (job.PageHeight() - ppi / 3) * 3 / 4};
    const std::vector<TTimeBar> bars = view.TimeBars();
    c.Font().SetName("Arial");
    c.Font().SetSize(14);
    c.Font().SetColor(clBlack);
    c.Brush().Style = TBrushStyle::bsClear;
    c.TextOut(area.Left, ppi / 3, "Cycle Time By Tool");
    c.Font().SetSize(10);
    c.TextOut(area.Left, ppi / 3 + c.TextHeight("Hg") * 2, fileName + "   Total: " + MinutesToHMS(view.State().FinishedTime));
    c.Pen().Color = clBlack;
    c.Brush().Style = TBrushStyle::bsClear;
    c.Rectangle(area);
    if (bars.empty()) return;
    double most = 0;
    for (const TTimeBar& b : bars) most = std::max(most, b.Minutes);
    if (!(most > 0)) most = 1;
    const int slot = (area.Right - area.Left) / int(bars.size());
    const int labelHeight = c.TextHeight("Hg");
    for (size_t i = 0; i < bars.size(); ++i) {
        const int left = area.Left + int(i) * slot + slot / 6, right = area.Left + int(i + 1) * slot - slot / 6;
        const int bottom = area.Bottom - labelHeight - 4;
        const int top = bottom - int((bottom - area.Top - labelHeight) * (bars[i].Minutes / most));
        c.FillRect(TRect{left, top, std::max(left + 1, right), bottom}, bars[i].Color);
        c.Brush().Style = TBrushStyle::bsClear;
        c.TextOut(left, bottom + 2, bars[i].Label);
        c.TextOut(left, std::max(area.Top, top - labelHeight), MinutesToHMS(bars[i].Minutes));
    }
}

void PrintToolList(TPrintJob& job, TPlotView& view) {
    const std::string title = "  Op   Tool   Offset   Diameter  Description";
    TPageText page(job, title + std::string(60, ' '));
    page.Line("Tool List");
    page.Line(" ");
    page.Line(title);
    const TOperationTable& ops = view.State().Operations;
    for (int n = 1; n <= 50; ++n) {
        const TOperationRecord& op = ops.Slot(n);
        if (op.Empty()) continue;
        auto field = [](double v, int width, int decimals) { return FixedField(v, width, decimals); };
        page.Line(field(op.OpNumber, 4, 0) + field(op.ToolNumber, 7, 0) + field(op.OffsetNumber, 9, 0) +
                  field(op.ToolDiameter, 11, 4) + "  " + op.Description1);
    }
}

}  // namespace

void PrintPlotJob(TPrintJob& job, TPlotView& view, const TPlotPrintOptions& o, const std::string& fileName,
                  const std::string& dateTime) {
    // Each section on pages of its own; no empty page at the end.
    bool used = false;
    auto section = [&] {
        if (used) job.NewPage();
        used = true;
    };
    if (o.DataFile) {
        section();
        PrintDataFile(job, view, fileName, dateTime);
    }
    if (o.Plot) {
        section();
        TCanvasPlotSurface surface(job.Canvas(), job.PixelsPerInch());
        view.ReplayOnto(surface);
    }
    if (o.TimeGraph) {
        section();
        PrintGraph(job, view, fileName);
    }
    if (o.ToolList) {
        section();
        PrintToolList(job, view);
    }
}

}  // namespace nv
