#include "plotter/plot_print.h"

#include <algorithm>
#include <cmath>

#include "controls/misc/bound_dialog.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "plotter/canvas_plot_surface.h"
#include "plotter/core/control_data.h"
#include "plotter/core/plot_helpers.h"
#include "plotter/core/rwindow.h"
#include "plotter/core/tool_image.h"
#include "shell/core/shared_vars.h"
#include "shell/maths/wmathlib.h"
#include "plotter/plot_dialogs.h"

namespace nv {

using namespace platform;

void DrawTimeChart(TCanvas& c, const TRect& area, const std::string& fileName, double totalMinutes,
                   const std::vector<TTimeBar>& bars) {
    c.FillRect(area, clWhite);
    c.Font().SetName("Arial");
    c.Font().SetColor(clBlack);
    c.Brush().Style = TBrushStyle::bsClear;
    // The three title lines, centred.
    const int width = area.Right - area.Left;
    c.Font().SetSize(std::clamp(width / 50, 8, 14));
    const int line = c.TextHeight("Hg");
    const std::string titles[3] = {"File : " + ExtractFileName(fileName), "Cycle Time By Tool",
                                   "Total Time: " + MinutesToHMS(totalMinutes)};
    for (int n = 0; n < 3; ++n)
        c.TextOut(area.Left + std::max(0, (width - c.TextWidth(titles[n])) / 2), area.Top + n * line, titles[n]);
    const TRect plot{area.Left, area.Top + 3 * line + line / 2, area.Right, area.Bottom};
    c.Pen().Color = clBlack;
    c.Brush().Style = TBrushStyle::bsClear;
    c.Rectangle(plot);
    if (bars.empty()) return;
    double most = 0;
    for (const TTimeBar& b : bars) most = std::max(most, b.Minutes);
    if (!(most > 0)) most = 1;
    const int slot = std::max(1, (plot.Right - plot.Left) / int(bars.size()));
    for (size_t i = 0; i < bars.size(); ++i) {
        const int left = plot.Left + int(i) * slot + slot / 6, right = plot.Left + int(i + 1) * slot - slot / 6;
        const int bottom = plot.Bottom - line - 4;
        const int top = bottom - int((bottom - plot.Top - 2 * line) * (bars[i].Minutes / most));
        c.FillRect(TRect{left, top, std::max(left + 1, right), bottom}, bars[i].Color);
        c.Brush().Style = TBrushStyle::bsClear;
        c.TextOut(left, bottom + 2, bars[i].Label);
        // The value mark above the bar.
        c.TextOut(left, std::max(plot.Top, top - line), MinutesToHMS(bars[i].Minutes));
    }
}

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
    void Skip() { y_ += height_; }
    void Picture(const TBitmap& picture) {
        if (y_ + picture.Height() > job_.PageHeight()) NewPage();
        job_.Canvas().Draw(0, y_, picture);
        y_ += picture.Height() + height_;
    }

private:
    TPrintJob& job_;
    TFont font_;
    int height_ = 1, y_ = 0;
};

void PrintDataFile(TPrintJob& job, TPlotView& view, const std::string& fileName, const std::string& dateTime) {
    // The report is the file as it stands and the summary so far; the file
    // itself is left as it is, so another print adds no second summary.
    TControlData& data = view.ControlData();
    const std::string text = data.Contents() + ProgramSummaryText(view.State());
    TPageText page(job, std::string(132, '*'));
    const auto pages = ControlDataReportPages(text, fileName, view.State().MachineName, view.State().Metric, dateTime,
                                              page.LinesPerPage());
    for (size_t p = 0; p < pages.size(); ++p) {
        if (p > 0) page.NewPage();
        for (const std::string& line : pages[p]) page.Line(line);
    }
}

void PrintGraph(TPrintJob& job, TPlotView& view, const std::string& fileName) {
    const int ppi = job.PixelsPerInch();
    DrawTimeChart(job.Canvas(), TRect{ppi / 3, ppi / 3, job.PageWidth() - ppi / 2, (job.PageHeight() - ppi / 3) * 3 / 4},
                  fileName, view.State().FinishedTime, view.TimeBars());
}

std::string Real(double v, bool stripZeros) {
    std::string t;
    FormatReal(stripZeros, t, v);
    return t;
}

std::string RightAligned(const std::string& text, size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// The tool outline of an operation on a bitmap, as the list prints it.
void DrawToolPicture(TBitmap& bitmap, const TOperationRecord& op) {
    TToolImage image;
    image.BuildOperationToolImage(op);
    const int shape = int(std::lround(op.ToolShape));
    const bool mill = op.OpType != 0 && (shape == 0 || shape == 1);
    double xmin, ymin, xmax, ymax;
    image.ToolImageExtents(xmin, ymin, xmax, ymax);
    if (mill) {
        const double d = op.ToolDiameter, l = op.ShapeParam1;
        xmin = ymin = -0.6 * d, xmax = 0.6 * d, ymax = 1.1 * l;
    }
    if (!(xmax > xmin) || !(ymax > ymin)) xmin = ymin = -1, xmax = ymax = 1;
    DrawToolBitmap(bitmap, image, mill, xmin, ymin, xmax, ymax, 1, (double(PrintLineWidth) - 1) / 64);
}

void PrintToolList(TPrintJob& job, TPlotView& view, bool images) {
    const std::string rule(80, '=');
    TPageText page(job, rule + std::string(20, ' '));
    std::string stamp;
    DateTimeStamp(stamp);
    page.Line("            Norvane 2020 Pro Plotter  Version: " + Real(PlotSettingsVersion, false).substr(0, 6));
    page.Line(rule);
    page.Line("     Date : " + stamp);
    page.Line(" ");
    page.Line("  Op #  Tool #   Description ");
    page.Line(rule);
    const TOperationTable& ops = view.State().Operations;
    const std::string gap = "       |       |";
    for (int n = 1; n <= 50; ++n) {
        const TOperationRecord& op = ops.Slot(n);
        if (op.Empty()) continue;
        if (images) {
            TBitmap picture(job.PixelsPerInch() * 3, job.PixelsPerInch() * 2);
            DrawToolPicture(picture, op);
            page.Skip();
            page.Picture(picture);
        }
        page.Line(RightAligned(std::to_string(op.OpNumber), 6) + " |" +
                  RightAligned(std::to_string(std::lround(op.ToolNumber)), 6) + " |" + op.Description1);
        for (const std::string* d : {&op.Description2, &op.Description3})
            if (!d->empty() && *d != " ") page.Line(gap + *d);
        page.Line(gap + ">> " + ToolShapeDescription(op) + " <<");
        if (images) {
            page.Line(gap + " Offset: " + RightAligned(std::to_string(std::lround(op.OffsetNumber)), 6) + " Feed: " +
                      Real(op.Feed, true) + (std::lround(op.FeedMode) == 1 ? " IPM " : " IPR ") + " Speed: " +
                      std::to_string(std::lround(op.Speed)) +
                      (std::lround(std::fabs(op.SpindleMode)) == 1 ? " RPM " : " CSS "));
            if (op.OpType == 0) {
                page.Line(gap + " Rad: " + Real(op.ToolDiameter / 2, false) + " Stock: " +
                          Real(op.StockAllowance, false) + " Comp : " + std::to_string(std::lround(op.LatheComp) - 1));
                page.Line(gap + " -X- Home: " + Real(op.HomeX, false) + " -Z- Home: " + Real(op.HomeZ, false));
            } else {
                page.Line(gap + " Dia: " + Real(op.ToolDiameter, false) + " Cnr Rad: " + Real(op.CornerRadius, false) +
                          " Stock: " + Real(op.StockAllowance, false) + " Fix Offset " +
                          std::to_string(std::lround(op.FixtureOffset)));
            }
        }
        page.Line("-------|-------|" + std::string(64, '-'));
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
        PrintToolList(job, view, o.ToolImages);
    }
}

void DrawToolBitmap(TBitmap& bitmap, const TToolImage& image, bool perspective, double xmin, double ymin,
                    double xmax, double ymax, int colorIndex, double penWidthWorld) {
    TCanvasPlotSurface surface(bitmap.Canvas(), 96);
    Trwindow w;
    w.Reset(surface);
    w.SetBlackBackground(false);
    w.SetRecording(false);
    w.SetAspect(bitmap.Width(), bitmap.Height());
    w.SetPerspective(perspective, -25, -50, 50);
    w.SetWindow(xmin, ymin, xmax, ymax);
    w.SetViewport(surface);
    w.Clear(surface);
    w.SetColorIndex(surface, colorIndex);
    if (penWidthWorld > 0) w.SetPenWidthWorld(surface, penWidthWorld);
    image.DrawToolImage(w, surface, 0, 0, 0);
}

}  // namespace nv
