#include "ncutil/ncutil_commands.h"

#include "machine/core/setup_store.h"
#include "ncutil/bmacro_dlg.h"
#include "ncutil/file_compare_form.h"
#include "ncutil/process_dlg.h"
#include "ncutil/utility_dialogs.h"
#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/gui/common_dialogs.h"
#include "shell/core/shared_vars.h"

namespace nv {

namespace {

const char* const kMenu = "&NC Utilities";
TGridForm* gCompareForm = nullptr;

struct TCompareHolder {
    std::unique_ptr<TGridForm> form;
    ~TCompareHolder() {
        if (gCompareForm == form.get()) gCompareForm = nullptr;
    }
};
const char* const kPage = "NC Utilities";

TUiCustomEditor* ActiveEditor(TWorkbench& bench) {
    TEditorWindowModel* w = bench.ActiveWindow();
    return w ? &w->Editor() : nullptr;
}

// The road of one utility: editor check, its dialog, then the utility on
// the active program; a failure of the utility is reported in a box.
void Utility(TCommandRegistry& r, TWorkbench& bench, const char* id, const char* caption, const char* button,
             std::function<bool()> dialog, std::function<void(TUiCustomEditor&)> run) {
    TCommand c;
    c.Id = id;
    c.Menu = kMenu;
    c.Caption = caption;
    c.Road.NeedsEditor = true;
    c.Road.Dialog = [dialog] { return dialog() ? platform::mrOk : platform::mrCancel; };
    c.Road.Effect = [&bench, run] {
        TUiCustomEditor* e = ActiveEditor(bench);
        if (!e) return;
        try {
            run(*e);
        } catch (const platform::Exception& x) {
            platform::MessageDlg(x.Message(), platform::MsgDlgType::mtError, platform::mbOK, x.HelpContext());
        }
    };
    c.Buttons = {{TCommandBar::ToolPage, kPage, button, PlainCaption(caption)}};
    r.Register(std::move(c));
}

// The store's options edited by a dialog, kept in the store on OK.
std::function<bool()> Stored(bool (*show)(TNcUtilityOptions&)) {
    return [show] {
        TNcUtilityOptions o = ZVXSetupDlg().Controls().Utility;
        if (!show(o)) return false;
        EditUtilityOptions(ZVXSetupDlg(), o);
        return true;
    };
}

const TNcUtilityOptions& Options() { return ZVXSetupDlg().Controls().Utility; }
TNcConventions Conventions() { return ConventionsFromSetup(ZVXSetupDlg()); }

}  // namespace

void RegisterNcUtilityCommands(TCommandRegistry& r, TWorkbench& bench, platform::TPrintSpooler& spooler) {
    TNcUtilitySession& s = NcUtilitySession();

    Utility(r, bench, "ncutil.arithmetic", "&Arithmetic", "Arithmetic", Stored(ShowArithmeticDialog),
            [](TUiCustomEditor& e) { ArithmeticOnWords(e, &ProcessDlg(), ArithmeticOptionsOf(Options()), Conventions()); });
    Utility(r, bench, "ncutil.spaces", "Add / Remove &Spaces", "Spaces", [&s] { return ShowSpacesDialog(s); },
            [&s](TUiCustomEditor& e) { AddRemoveSpaces(e, &ProcessDlg(), s.AddSpaces, Conventions()); });
    Utility(r, bench, "ncutil.line_ends", "Change &Line Begin/End", "Begin/End", Stored(ShowLineBeginEndDialog),
            [](TUiCustomEditor& e) { ChangeLineBeginEnd(e, &ProcessDlg(), LineBeginEndOptionsOf(Options())); });
    Utility(r, bench, "ncutil.feed_speed", "F&eed / Speed Overide", "Override", [&s] { return ShowFeedSpeedDialog(s); },
            [&s](TUiCustomEditor& e) {
                OverrideFeedSpeed(e, &ProcessDlg(), OverridePercent(s.FeedPosition), OverridePercent(s.SpeedPosition),
                                  Conventions());
            });
    Utility(r, bench, "ncutil.cleanup", "File Cleanup", "Cleanup", Stored(ShowCleanupDialog), [](TUiCustomEditor& e) {
        FileCleanup(e, &ProcessDlg(), CleanupOptionsFrom(Options().FcOpt), Conventions());
    });
    Utility(
        r, bench, "ncutil.splitter", "File Splitter", "Splitter",
        [&s] {
            const TSetupControls& c = ZVXSetupDlg().Controls();
            s.Split.Folder = c.DirLS;
            s.Split.Ext = c.Defext.empty() ? "TAP" : c.Defext;
            return ShowSplitterDialog(s);
        },
        [&s](TUiCustomEditor& e) {
            TSplitOptions o = s.Split;
            o.ProgLetter = ZVXSetupDlg().Controls().ProgID;
            SplitFile(e, &ProcessDlg(), o, [&o](std::string& path) {
                const std::string filter = "NC-Code files (*." + o.Ext + ")|*." + o.Ext +
                                           "|Text Files (*.txt)|*.txt|All files (*.*)|*.*";
                std::string chosen;
                if (!platform::SaveFileDialog("Save " + path + " As", o.Folder, filter, o.Ext, path, chosen))
                    return false;
                path = chosen;
                return true;
            });
        });
    Utility(r, bench, "ncutil.columns", "&Make Columns", "Columns", Stored(ShowMakeColumnsDialog),
            [](TUiCustomEditor& e) { MakeColumns(e, &ProcessDlg(), MakeColumnsOptionsOf(Options()), Conventions()); });
    Utility(
        r, bench, "ncutil.reformat", "Re-&Format", "Reformat",
        [&s, &bench] {
            TNcUtilityOptions o = Options();
            if (!ShowReformatDialog(o, s, bench.MachineNames(), CurrentMachine)) return false;
            EditUtilityOptions(ZVXSetupDlg(), o);
            return true;
        },
        [&s, &bench](TUiCustomEditor& e) {
            // The options and the old conventions are read before the
            // target's settings replace them in the store.
            const TReformatOptions options = ReformatOptionsOf(Options(), s);
            const std::string target = Options().ReformatTarget;
            const std::string source = CurrentMachine;
            const TNcConventions from = Conventions();
            if (bench.LoadMachineSettings) bench.LoadMachineSettings(target);
            TNcRunResult result;
            try {
                result = ReformatProgram(e, &ProcessDlg(), options, from, Conventions());
            } catch (...) {
                // The program stayed as it was: so does its machine.
                if (bench.LoadMachineSettings) bench.LoadMachineSettings(source);
                throw;
            }
            if (result.Cancelled) {
                if (bench.LoadMachineSettings) bench.LoadMachineSettings(source);
                return;
            }
            if (TEditorWindowModel* w = bench.ActiveWindow()) w->SelectMachineName(target, bench.MachineNames());
            bench.SelectCurrentMachine(target);
        });
    Utility(r, bench, "ncutil.resequence", "&Re-Sequence", "Sequence", [&s] {
        TNcUtilityOptions o = Options();
        if (!ShowResequenceDialog(o, s)) return false;
        EditUtilityOptions(ZVXSetupDlg(), o);
        return true;
    },
            [&s](TUiCustomEditor& e) { ResequenceProgram(e, &ProcessDlg(), ResequenceOptionsOf(Options(), s), Conventions()); });
    Utility(r, bench, "ncutil.transform", "Rotate / Mirror / Scale / Translate / Abs / Inc", "Transform",
            [&s] { return ShowTransformDialog(s); },
            [&s](TUiCustomEditor& e) {
                RotateScaleTranslate(e, &ProcessDlg(), TransformOptionsOf(s), Conventions(), ZVXSetupDlg().GetArcType());
            });
    {
        // The interpreter: the active program run into "<name>.OUT", which
        // then opens in a window of its own.
        TCommand c;
        c.Id = "ncutil.bmacro";
        c.Menu = kMenu;
        c.Caption = "B-Macro Interpreter";
        c.Road.NeedsEditor = true;
        c.Road.Effect = [&bench] {
            TEditorWindowModel* w = bench.ActiveWindow();
            if (!w) return;
            std::vector<std::string> program;
            const TUiCustomEditor& e = w->Editor();
            for (int p = 1; p <= e.ParaCount(); ++p) program.emplace_back(e.ParaList().ParaText(p));
            while (!program.empty() && program.back().empty()) program.pop_back();
            try {
                std::string out = ShowBMacroDialog(program, platform::ChangeFileExt(bench.ActiveFileName(), ".OUT"));
                if (!out.empty()) bench.OpenFileByName(out);
            } catch (const platform::Exception& x) {
                platform::MessageDlg(x.Message(), platform::MsgDlgType::mtError, platform::mbOK);
            }
        };
        c.Buttons = {{TCommandBar::ToolPage, kPage, "B-Macro", "B-Macro Interpreter"}};
        r.Register(std::move(c));
    }
    Utility(r, bench, "ncutil.swap_text", "Swap Text (Exchange)", "Swap", [&s] { return ShowSwapDialog(s); },
            [&s](TUiCustomEditor& e) { SwapText(e, {s.SwapA, s.SwapB, s.SwapMatchCase}); });
    {
        // The compare window: made when first shown, kept (with its files)
        // while the main window's commands are.
        auto holder = std::make_shared<TCompareHolder>();
        TCommand c;
        c.Id = "ncutil.compare";
        c.Menu = kMenu;
        c.Caption = "C&ompare Two Files";
        c.Run = [holder, &spooler] {
            if (!holder->form) holder->form = std::make_unique<TGridForm>(FileCompareOptionsPath(), spooler);
            gCompareForm = holder->form.get();
            holder->form->Show();
        };
        c.Buttons = {{TCommandBar::ToolPage, kPage, "Compare", "Compare Two Files"}};
        r.Register(std::move(c));
    }
}

TGridForm* CompareFormForTesting() { return gCompareForm; }

}  // namespace nv
