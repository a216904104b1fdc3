#include "app/feature_commands.h"

#include "dnc/dnc_commands.h"
#include "dnc/terminal_commands.h"
#include "ncutil/ncutil_commands.h"
#include "plotter/plot_commands.h"
#include "app/edit_search_insert.h"
#include "app/mdi_child.h"
#include "workshop/workshop_commands.h"
#include "workshop/workshop_window.h"

namespace nv {

namespace {

struct Pending {
    const char* id;
    const char* caption;
    bool separatorBefore = false;
};

void Placeholders(TCommandRegistry& r, const char* menu, std::initializer_list<Pending> items) {
    for (const Pending& p : items) r.Placeholder(p.id, menu, p.caption, p.separatorBefore);
}

}  // namespace

void RegisterFeatureCommands(TCommandRegistry& r, TWorkbench& bench) {
    Placeholders(r, "&Calculators",
                 {{"calc.basic_motion", "Basic Motion"},
                  {"calc.calculator", "&Calculator"},
                  {"calc.circular_pocket", "Circular Pocketing / Hole Bore"},
                  {"calc.drill_depth", "Drill Depth Calculator"},
                  {"calc.drill_patterns", "Drilling Patterns"},
                  {"calc.geometry_workshop", "Geometry Workshop"},
                  {"calc.engraver", "Ingraver (Text Engraving)"},
                  {"calc.lathe_facing", "Lathe Facing"},
                  {"calc.lathe_grooving", "Lathe Grooving"},
                  {"calc.mill_facing", "Mill Facing"},
                  {"calc.rectangle_pocket", "Rectangle/Slot Pocket"},
                  {"calc.brevo_calc", "&Brevo-Calc"},
                  {"calc.speed_feed", "&Speed Feed Calculator"},
                  {"calc.thread_cycle", "Thread Cycle"},
                  {"calc.thread_milling", "Thread Milling"},
                  {"calc.triangle_solver", "&Triangle Solver"}});
    Placeholders(r, "&NC Utilities",
                 {{"ncutil.arithmetic", "&Arithmetic"},
                  {"ncutil.spaces", "Add / Remove &Spaces"},
                  {"ncutil.line_ends", "Change &Line Begin/End"},
                  {"ncutil.compare", "C&ompare Two Files"},
                  {"ncutil.feed_speed", "F&eed / Speed Overide"},
                  {"ncutil.cleanup", "File Cleanup"},
                  {"ncutil.splitter", "File Splitter"},
                  {"ncutil.information", "&Information"},
                  {"ncutil.columns", "&Make Columns"},
                  {"ncutil.reformat", "Re-&Format"},
                  {"ncutil.resequence", "&Re-Sequence"},
                  {"ncutil.transform", "Rotate / Mirror / Scale / Translate / Abs / Inc"},
                  {"ncutil.swap_text", "Swap Text (Exchange)"},
                  {"ncutil.bmacro", "B-Macro Interpreter"}});
    Placeholders(r, "&DNC", {{"dnc.go", "&Go"}, {"dnc.remote", "&Remote"}, {"dnc.server", "DNC Server"}});
    // The remote terminal shows only for a remote start.
    r.Find("dnc.remote")->Visible = false;
    r.Find("dnc.go")->Buttons.push_back({TCommandBar::ButtonBar, "", "Start DNC", "Start DNC", 80});
    Placeholders(r, "&Plotting",
                 {{"plot.print", "Print Dialog"},
                  {"plot.copy", "Copy to Clipboard"},
                  {"plot.zoom", "Zoom"},
                  {"plot.zoom_extents", "Zoom Extents"},
                  {"plot.options", "Plotter Options"},
                  {"plot.cycle_time_graph", "Cycle Time Graph"},
                  {"plot.operations", "Operations Manager"},
                  {"plot.zoom_previous", "Zoom Previous"},
                  {"plot.readout", "Digital Readout"},
                  {"plot.copy_metafile", "Copy Metafile"},
                  {"plot.fixture", "Fixture/Model"},
                  {"plot.output_dxf", "Output DXF File"},
                  {"plot.export_dif", "Export DIF File"},
                  {"plot.clear", "Clear Display"},
                  {"plot.view_3d", "3D View Setup"},
                  {"plot.path_color", "Path Color"}});
    // The features' own registrations follow here, one call each.
    RegisterNcUtilityCommands(r, bench);
    RegisterEditSearchInsertCommands(r, bench);
    RegisterTerminalCommands(r);
    RegisterDncCommands(r, bench);
    RegisterWorkshopCommands(
        r,
        []() -> TArtWorkshop& {
            // One workshop for the whole run: its drawing stays between showings.
            static TArtWorkshop* workshop = new TArtWorkshop;
            return *workshop;
        },
        [&bench] { bench.PasteIntoResults(); });
    RegisterWorkOffsetsCommand(r, bench, [&bench] {
        auto* child = dynamic_cast<TMDIChild*>(bench.ActiveWindow());
        return child ? TPlotView::BuildWorkOffsetBlocks(child->Plotter().View().State().WorkOffsets) : std::string();
    });
    RegisterPlotCommands(r, [&bench]() -> TPlotWindow* {
        auto* child = dynamic_cast<TMDIChild*>(bench.ActiveWindow());
        const bool plotting = child && child->Mode() == TEditorWindowMode::ewmPlot && child->HasPlotter();
        return plotting ? &child->Plotter() : nullptr;
    });
}

}  // namespace nv
