#include "app/nc_info_dlg.h"

#include "app/mdi_child.h"
#include "controls/misc/bound_dialog.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/base/number_format.h"
#include "plotter/core/program_extents.h"
#include "plotter/core/plot_view.h"
#include "plotter/plot_window.h"
#include "shell/maths/wmathlib.h"

namespace nv {

std::vector<std::string> NcInfoLines(TMDIChild& window) {
    TUiCustomTextFileEditor& e = window.Editor();
    const std::string name = e.FileName().empty() ? window.Caption() : e.FileName();
    const int chars = e.TextLength();
    const double feet = chars / 120.0;
    auto oneDecimal = [](double v) { return platform::FloatToStrF(v, platform::FloatFormat::ffFixed, 15, 1, '.'); };
    std::vector<std::string> lines = {
        "File Name: " + platform::ExtractFileName(name),
        "Characters: " + std::to_string(chars),
        "Lines: " + std::to_string(e.LineCount()),
        "Feet: " + oneDecimal(feet),
        "Meters: " + oneDecimal(feet * 0.3),
        std::string("Modified: ") + (e.Modified() ? "Yes" : "No"),
    };
    TPlotWindow& plot = window.Plotter();
    TProgramExtents x;
    plot.ComputeExtents(x);
    const std::pair<const char*, double> extents[] = {{"X-Min: ", x.XMin}, {"Y-Min: ", x.YMin}, {"Z-Min: ", x.ZMin},
                                                      {"X-Max: ", x.XMax}, {"Y-Max: ", x.YMax}, {"Z-Max: ", x.ZMax}};
    for (const auto& [label, value] : extents) {
        std::string text;
        FormatReal(false, text, value);
        lines.push_back(label + text);
    }
    // The selected lines' blocks when there is a selection, else the program's.
    int first = 1, last = 0;
    int l1, c1, l2, c2, offset;
    if (e.GetSelection(l1, c1, l2, c2)) {
        e.ParaList().LineToPara(l1, first, offset);
        e.ParaList().LineToPara(l2, last, offset);
    }
    TMotionBlockCounts c;
    CountMotionBlocks(plot.View().State(), plot.View().Program(), c, first, last);
    lines.push_back("G00 = " + std::to_string(c.Rapid));
    lines.push_back("G01 = " + std::to_string(c.Linear));
    lines.push_back("G02 = " + std::to_string(c.CW));
    lines.push_back("G03 = " + std::to_string(c.CCW));
    return lines;
}

void ShowNcInfo(TMDIChild& window) {
    const std::vector<std::string> lines = NcInfoLines(window);
    TBoundDialog d("NC-File Information");
    const int page = d.AddPage("Information");
    for (const std::string& line : lines) d.AddLabel(page, line);
    // Information only: an OK button and nothing to cancel.
    d.HideStandardButtons();
    d.SetDefaultButton(d.AddBottomButton("OK", [&d] { d.Close(platform::mrOk); }));
    d.Exec();
}

}  // namespace nv
