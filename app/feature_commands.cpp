#include "app/feature_commands.h"

#include <stdexcept>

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
    // The remote terminal shows only for a remote start; so does its button
    // on the classic bar, which follows the hidden item.
    r.Find("dnc.remote")->Visible = false;
    r.Find("dnc.remote")->Buttons = {{TCommandBar::ButtonBar, "", "Start REMOTE DNC", "Start REMOTE DNC", 95}};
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
    info.Buttons = {{TCommandBar::ToolPage, "NC Utilities", "Information", "Information"}};
    info.Run = [&bench] {
        TFeatureCommand c;
        c.NeedsEditor = true;
        c.Effect = [&bench] {
            if (auto* child = dynamic_cast<TMDIChild*>(bench.ActiveWindow())) ShowNcInfo(*child);
        };
        bench.RunCommand(c);
    };
    r.Register(info);
    RegisterNcUtilityCommands(r, bench, spooler);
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

void PlaceToolPageButtons(TCommandRegistry& r) {
    struct Button {
        const char* id;
        const char* caption;
        const char* hint;
        bool shownWhileItemHidden = false;
    };
    auto place = [&r](const char* page, std::initializer_list<Button> buttons) {
        int order = 0;
        for (const Button& b : buttons) {
            TCommand* c = r.Find(b.id);
            if (!c) throw std::logic_error(std::string("no command \"") + b.id + "\" for the tool page " + page);
            TCommandButton button{TCommandBar::ToolPage, page, b.caption, b.hint, ++order};
            button.ShownWhileItemHidden = b.shownWhileItemHidden;
            c->Buttons.push_back(button);
        }
    };
    place("Edit/Search/Insert", {{"edit.undo", "Undo", "Undo"},
                                 {"edit.cut", "Cut", "Cut"},
                                 {"edit.copy", "Copy", "Copy"},
                                 {"edit.paste", "Paste", "Paste"},
                                 {"edit.redo", "Redo", "Redo"},
                                 {"edit.delete", "Delete", "Delete"},
                                 {"edit.select_all", "Select All", "Select All"},
                                 {"edit.notes_editor", "Notes", "Notes Editor"},
                                 {"search.find", "Find", "Find"},
                                 {"search.replace", "A->B ", "Replace"},
                                 {"search.find_next", "Find Next", "Find Next"},
                                 {"search.find_next_t", "T", "Find Next Tool"},
                                 {"search.find_next_s", "S", "Find Next Speed"},
                                 {"search.find_next_f", "F", "Find Next Feed"},
                                 {"search.find_next_comment", "C", "Find Next Comment"},
                                 {"search.jump_tool", "J", "Jump to Tool"},
                                 {"search.jump_subprogram", "B", "Jump to Sub-Program"},
                                 {"search.goto_line", "#", "Go to Line"},
                                 {"search.goto_top", "Top", "Goto Top"},
                                 {"search.goto_bottom", "Bottom", "Goto Bottom"},
                                 {"insert.expression", "Expression", "Insert Expression"},
                                 {"insert.file", "Insert File", "Insert File"},
                                 {"insert.macro", "Macro", "Insert NC-Code Macro"},
                                 {"insert.comment", "Comment", "Insert Comment"},
                                 // A button of the page only: its menu item stays hidden.
                                 {"insert.date_time", "Date/Time", "Insert Date/Time", true},
                                 {"insert.special_char", "Character", "Insert Special Character"}});
    place("Calculators", {{"calc.calculator", "Calculator", "Windows Calculator"},
                          {"calc.brevo_calc", "Brevo-Calc", "Brevo Calculator"},
                          {"calc.triangle_solver", "Triangle", "Triangle Solver"},
                          {"calc.speed_feed", "Speed/Feed", "Speed Feed Calculator"},
                          {"calc.thread_cycle", "G76", "G76 Threading"},
                          {"calc.mill_facing", "Mill Facing", "Mill Facing"},
                          {"calc.thread_milling", "Thread Mill", "Thread Milling"},
                          {"calc.basic_motion", "Basic Motion", "Insert Basic Motion"},
                          {"calc.drill_patterns", "Drilling", "Drilling Patterns"},
                          {"calc.engraver", "Ingraver", "Ingraver"},
                          {"calc.circular_pocket", "Circ. Pocket", "Circular Pocket / Hole Bore"},
                          {"calc.rectangle_pocket", "Rect. Pocket", "Rectangle/Slot Pocket"},
                          {"calc.lathe_facing", "Lathe Facing", "Lathe Facing"},
                          {"calc.geometry_workshop", "Workshop", "Geometry Workshop"},
                          {"calc.lathe_grooving", "Grooving", "Lathe Grooving"}});
}

}  // namespace nv
