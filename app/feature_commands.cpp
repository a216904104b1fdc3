#include "app/feature_commands.h"

#include "cam/cam_commands.h"
#include "dnc/dnc_commands.h"
#include "dnc/terminal_commands.h"
#include "ncutil/ncutil_commands.h"
#include "plotter/plot_commands.h"
#include "app/edit_search_insert.h"
#include "app/mdi_child.h"
#include "app/nc_info_dlg.h"
#include "workshop/workshop_commands.h"
#include "workshop/workshop_window.h"

namespace nv {

namespace {

// A command's place in its menu: a feature still to come shows its caption
// there, disabled; a built feature (no caption here) writes its caption in
// its own registration, which takes the place.
struct Place {
    const char* id;
    const char* caption = nullptr;
};

void Places(TCommandRegistry& r, const char* menu, std::initializer_list<Place> items) {
    for (const Place& p : items) {
        if (p.caption) r.Placeholder(p.id, menu, p.caption);
        else r.Reserve(p.id, menu);
    }
}

}  // namespace

void RegisterFeatureCommands(TCommandRegistry& r, TWorkbench& bench, platform::TPrintSpooler& spooler) {
    Places(r, "&Calculators",
           {{"calc.basic_motion"},
            {"calc.calculator"},
            {"calc.circular_pocket"},
            {"calc.drill_depth"},
            {"calc.drill_patterns"},
            {"calc.geometry_workshop"},
            {"calc.engraver"},
            {"calc.lathe_facing"},
            {"calc.lathe_grooving"},
            {"calc.mill_facing"},
            {"calc.rectangle_pocket"},
            {"calc.brevo_calc"},
            {"calc.speed_feed"},
            {"calc.thread_cycle"},
            {"calc.thread_milling"},
            {"calc.triangle_solver"}});
    Places(r, "&NC Utilities",
           {{"ncutil.arithmetic"},
            {"ncutil.spaces"},
            {"ncutil.line_ends"},
            {"ncutil.compare"},
            {"ncutil.feed_speed"},
            {"ncutil.cleanup"},
            {"ncutil.splitter"},
            {"ncutil.information"},
            {"ncutil.columns"},
            {"ncutil.reformat"},
            {"ncutil.resequence"},
            {"ncutil.transform"},
            {"ncutil.swap_text"},
            {"ncutil.bmacro"}});
    Places(r, "&DNC", {{"dnc.go"}, {"dnc.remote", "&Remote"}, {"dnc.server"}});
    // The remote terminal shows only for a remote start.
    r.Find("dnc.remote")->Visible = false;
    Places(r, "&Plotting",
           {{"plot.print", "Print Dialog"},
            {"plot.copy", "Copy to Clipboard"},
            {"plot.zoom"},
            {"plot.zoom_extents"},
            {"plot.options"},
            {"plot.cycle_time_graph"},
            {"plot.operations"},
            {"plot.zoom_previous"},
            {"plot.readout"},
            {"plot.copy_metafile", "Copy Metafile"},
            {"plot.fixture", "Fixture/Model"},
            {"plot.output_dxf"},
            {"plot.export_dif", "Export DIF File"},
            {"plot.clear"},
            {"plot.view_3d"},
            {"plot.path_color"}});
    // The features' own registrations follow here, one call each.
    TCommand info;
    info.Id = "ncutil.information";
    info.Menu = "&NC Utilities";
    info.Caption = "&Information";
    info.Run = [&bench] {
        TFeatureCommand c;
        c.NeedsEditor = true;
        c.Effect = [&bench] {
            if (auto* child = dynamic_cast<TMDIChild*>(bench.ActiveWindow())) ShowNcInfo(*child);
        };
        bench.RunCommand(c);
    };
    r.Register(info);
    RegisterNcUtilityCommands(r, bench);
    RegisterCamCommands(r, bench);
    RegisterEditSearchInsertCommands(r, bench);
    RegisterTerminalCommands(r);
    RegisterDncCommands(r, bench);
    RegisterWorkshopCommands(
        r,
        [&spooler]() -> TArtWorkshop& {
            // One workshop for the whole run: its drawing stays between
            // showings; it prints through the spooler of the window that shows it.
            static TArtWorkshop* workshop = new TArtWorkshop;
            workshop->SetPrintSpooler(&spooler);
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
