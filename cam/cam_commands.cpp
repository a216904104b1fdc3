#include "cam/cam_commands.h"

#include <memory>

#include "cam/brevocalc.h"
#include "cam/calculator_dialogs.h"
#include "cam/wizard_dialogs.h"
#include "editor/core/text_file_editor.h"
#include "platform/base/clipboard.h"
#include "platform/base/message_box.h"
#include "shell/core/pword.h"
#include "shell/core/workbench.h"

namespace nv {

namespace {

void Wizard(TCommandRegistry& r, const char* id, const char* caption, int (*dialog)(), std::function<void()> paste) {
    TCommand c;
    c.Id = id;
    c.Menu = "&Calculators";
    c.Caption = caption;
    c.Run = [dialog, paste] {
        if (dialog() == platform::mrOk) paste();
    };
    r.Register(std::move(c));
}

// The calculator window of the registered commands (tests make several main
// windows, each with its own).
std::weak_ptr<std::unique_ptr<TBrevocalcform>> gCalc;

}  // namespace

TBrevocalcform* MainBrevocalcForm() {
    auto calc = gCalc.lock();
    return calc ? calc->get() : nullptr;
}

void RegisterCamCommands(TCommandRegistry& r, TWorkbench& bench) {
    auto results = [&bench] { bench.PasteIntoResults(); };
    Wizard(r, "calc.drill_patterns", "Drilling Patterns", ShowDrillingPatternsDialog, results);
    Wizard(r, "calc.lathe_facing", "Lathe Facing", ShowLatheFacingDialog, results);
    Wizard(r, "calc.lathe_grooving", "Lathe Grooving", ShowLatheGroovingDialog, results);
    Wizard(r, "calc.mill_facing", "Mill Facing", ShowMillFacingDialog, results);
    Wizard(r, "calc.thread_milling", "Thread Milling", ShowThreadMillingDialog, results);
    Wizard(r, "calc.circular_pocket", "Circular Pocketing / Hole Bore", ShowCircularPocketDialog, results);
    Wizard(r, "calc.rectangle_pocket", "Rectangle/Slot Pocket", ShowRectanglePocketDialog, results);
    // Pasted only when an editor window is active.
    Wizard(r, "calc.basic_motion", "Basic Motion", ShowBasicMotionDialog, [&bench] { bench.PasteIntoActiveEditor(); });
    Wizard(r, "calc.engraver", "Ingraver (Text Engraving)", ShowEngraverDialog, results);
    Wizard(r, "calc.speed_feed", "&Speed Feed Calculator", ShowSpeedFeedDialog, results);
    Wizard(r, "calc.drill_depth", "Drill Depth Calculator", ShowDrillDepthDialog, results);
    // A user who may not edit files gets the report on the clipboard only.
    Wizard(r, "calc.triangle_solver", "&Triangle Solver", ShowTriangleDialog, [&bench] {
        if (PwordForm().CheckRight(urEditFiles, false))
            bench.PasteIntoResults();
        else
            platform::ShowMessage("Triangle Results Placed in WINDOWS Clipboard");
    });
    TCommand c;
    c.Id = "calc.thread_cycle";
    c.Menu = "&Calculators";
    c.Caption = "Thread Cycle";
    c.Run = [&bench] {
        // The selected cycle goes to the wizard's import box; the new one
        // replaces it.
        TEditorWindowModel* active = bench.ActiveWindow();
        if (active && active->Editor().HasSelection()) platform::SetClipboardText(active->Editor().SelectedText());
        if (ShowThreadCycleDialog() != platform::mrOk) return;
        if (!bench.PasteIntoActiveEditor()) bench.PasteIntoResults();
    };
    r.Register(std::move(c));

    // The calculator window belongs to the registration of the main window's
    // commands: made on first use, then shown again with its tape and memory.
    auto calc = std::make_shared<std::unique_ptr<TBrevocalcform>>();
    gCalc = calc;
    TCommand b;
    b.Id = "calc.brevo_calc";
    b.Menu = "&Calculators";
    b.Caption = "&Brevo-Calc";
    auto show = [calc] {
        if (!*calc) *calc = std::make_unique<TBrevocalcform>();
        (*calc)->Show();
        (*calc)->BringToFront();
    };
    b.Run = show;
    r.Register(std::move(b));
    // The desktop's own calculator; without one, the small one.
    TCommand desk;
    desk.Id = "calc.calculator";
    desk.Menu = "&Calculators";
    desk.Caption = "&Calculator";
    desk.Run = [show] {
        if (!StartSystemCalculator()) show();
    };
    r.Register(std::move(desk));
}

}  // namespace nv
