#include "plotter/plot_commands.h"

#include "platform/base/message_box.h"
#include "plotter/plot_window.h"

namespace nv {

namespace {

const char* const kMenu = "&Plotting";
const char* const kPage = "Plotting";

void Command(TCommandRegistry& r, const std::function<TPlotWindow*()>& active, const char* id, const char* caption,
             const char* button, std::function<void(TPlotWindow&)> action, bool separator = false,
             const char* shortcut = "") {
    TCommand c;
    c.Shortcut = shortcut;
    c.Id = id;
    c.Menu = kMenu;
    c.Caption = caption;
    c.SeparatorBefore = separator;
    c.Run = [active, action] {
        TPlotWindow* p = active();
        if (!p) {
            platform::MessageDlg("Active Editor is Not in Plot Mode", platform::MsgDlgType::mtError, platform::mbOK);
            return;
        }
        action(*p);
    };
    if (button) c.Buttons = {{TCommandBar::ToolPage, kPage, button, PlainCaption(caption)}};
    r.Register(std::move(c));
}

}  // namespace

void RegisterPlotCommands(TCommandRegistry& r, std::function<TPlotWindow*()> active) {
    // The dispatcher's numbered commands the plot window has built.
    struct Numbered {
        const char* id;
        const char* caption;
        unsigned number;
        const char* button;
        const char* shortcut = "";
    };
    const Numbered numbered[] = {
        {"plot.print", "Print Dialog", 1, "Print"},
        {"plot.copy", "Copy to Clipboard", 3, "Copy"},
        {"plot.zoom", "Zoom", 4, "Zoom"},
        {"plot.zoom_extents", "Zoom Extents", 5, "Extents", "Ctrl+E"},
        {"plot.options", "Plotter Options", 6, "Options"},
        {"plot.cycle_time_graph", "Cycle Time Graph", 7, "Cycle Time"},
        {"plot.operations", "Operations Manager", 8, "Operations"},
        {"plot.zoom_previous", "Zoom Previous", 9, "Previous"},
        {"plot.readout", "Digital Readout", 10, "Readout"},
        {"plot.copy_metafile", "Copy Metafile", 11, nullptr},
        {"plot.fixture", "Fixture/Model", 12, "Fixture"},
        {"plot.output_dxf", "Output DXF File", 13, nullptr},
        {"plot.export_dif", "Export DIF File", 14, nullptr},
        {"plot.clear", "Clear Display", 15, "Clear"},
        {"plot.view_3d", "3D View Setup", 16, "3D Setup"},
        {"plot.path_color", "Path Color", 17, nullptr},
    };
    for (const Numbered& n : numbered)
        Command(r, active, n.id, n.caption, n.button,
                [number = n.number](TPlotWindow& p) { p.View().RunPlotCommand(number); }, false, n.shortcut);
    // The check mark tells whether the active plot window writes its path DXF file.
    r.Find("plot.output_dxf")->Checked = [active] {
        TPlotWindow* p = active();
        return p && p->OutputFileOpen();
    };
    Command(r, active, "plot.run", "&Run", "Run", [](TPlotWindow& p) { p.View().Run(); }, true);
    Command(r, active, "plot.run_to_end", "Run to &End", "Run to End", [](TPlotWindow& p) { p.View().RunToEnd(); });
    Command(r, active, "plot.single_block", "&Single Block", "Single Block",
            [](TPlotWindow& p) { p.View().SingleBlock(); });
    Command(r, active, "plot.pause", "&Pause", "Pause", [](TPlotWindow& p) { p.View().Pause(); });
    Command(r, active, "plot.rewind", "Re&wind to Start of Program", "Rewind", [](TPlotWindow& p) { p.View().Rewind(); });
    for (int v = 0; v < 5; ++v)
        Command(r, active, (std::string("plot.view.") + std::to_string(v)).c_str(), ViewNames[v], nullptr,
                [v](TPlotWindow& p) { p.View().SelectView(v); }, v == 0);
}

}  // namespace nv
