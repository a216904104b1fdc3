// The workshop's Tool Path menu: the commands on the window's command table,
// with the dialogs, the start click, the progress window and the preview
// that the headless tool-path logic asks for.
#include <memory>

#include <algorithm>

#include "controls/misc/meter.h"
#include "controls/misc/progress_window.h"
#include "machine/core/setup_store.h"
#include "machine/setup_post_settings.h"
#include "platform/base/message_box.h"
#include "platform/gui/application.h"
#include "platform/gui/menu.h"
#include "shell/core/shared_vars.h"
#include "workshop/toolpath_dialogs.h"
#include "workshop/workshop_command_kit.h"
#include "workshop/workshop_commands.h"
#include "workshop/core/workshop_toolpath.h"

namespace nv {

namespace {

using namespace platform;

// The progress window as the optimisation sees it: Cancel stays seen until
// the next command, so that a cancel while chaining still ends the curve
// fitting that follows.
class WindowProgress : public TOptimizeProgress {
public:
    WindowProgress() {
        window_.OnCancel = [this] { cancelled_ = true; };
    }
    void Open() {
        cancelled_ = false;
        window_.Show();
    }
    void Close() { window_.Hide(); }
    void Start(const std::string& caption) override {
        window_.SetCaption(caption);
        window_.Meter().SetPercent(0);
        Pump();
    }
    void SetProgress(int percent) override {
        window_.Meter().SetPercent(std::clamp(percent, 0, 100));
        Pump();
    }
    bool Cancelled() override { return cancelled_; }
    TProgressWindow& Window() { return window_; }

private:
    // Waiting messages run, so that a click on Cancel is seen.
    static void Pump() {
        if (TApplication* app = TApplication::Instance()) app->ProcessMessages();
    }
    TProgressWindow window_;
    bool cancelled_ = false;
};

class WindowHost : public TToolPathHost {
public:
    explicit WindowHost(TArtWorkshop& w) : w_(w) {}
    Tctpdlg Create;
    TTpathoptdlg Optimize;
    WindowProgress Progress;
    TToolPathSettings Settings;
    TToolPathOptimizeOptions Options;

    bool EditToolPathSettings(TToolPathSettings& s) override {
        if (!Create.Execute()) return false;
        s = Create.GetSettings();
        return true;
    }
    bool EditOptimizeOptions(TToolPathOptimizeOptions& o) override {
        if (!Optimize.Execute()) return false;
        o = Optimize.GetOptions();
        return true;
    }
    bool AskStartPoint(const std::string& prompt, double& x, double& y) override {
        w_.ShowPrompt(prompt);
        // The click neither selects nor picks.
        w_.SetBusy(true);
        const bool ok = w_.WaitForPoint(x, y);
        w_.SetBusy(false);
        w_.ShowPrompt("");
        return ok;
    }
    TOptimizeProgress* OpenProgress() override {
        Progress.Open();
        return &Progress;
    }
    void CloseProgress() override { Progress.Close(); }
    void SetHideSelected(bool hide) override {
        w_.SetHideSelected(hide);
        w_.Redraw();
    }
    bool AskAcceptChanges() override {
        return MessageDlg("Accept Changes", MsgDlgType::mtConfirmation, mbYesNo) == mrYes;
    }

private:
    TArtWorkshop& w_;
};

}  // namespace

void RegisterToolPathCommands(TArtWorkshop& window, TCommandRegistry& registry) {
    auto host = std::make_shared<WindowHost>(window);
    TArtWorkshop* w = &window;
    auto add = [&](const char* id, const char* caption, std::function<void()> run, bool separator = false) -> TCommand& {
        TCommand c;
        c.Id = id;
        c.Menu = "&Tool Path";
        c.Caption = caption;
        c.SeparatorBefore = separator;
        c.Run = [host, run = std::move(run)] { run(); };
        return registry.Register(std::move(c));
    };
    TCommand& generate = add("toolpath.generate", "Generate Tool Path", [w, host] {
        TWorkshopMessage m = GenerateToolPath(w->Model(), host->Settings, host->Options, *host, w->ToolPath());
        w->Redraw();
        TArtWorkshop::Report(m);
    });
    generate.Buttons.push_back({TCommandBar::ButtonBar, "", "Path", "Generate ToolPath", 40});
    add("toolpath.optimize", "&Optimize Geometry for Tool Path", [w, host] {
        TWorkshopMessage m = OptimizeGeometry(w->Model(), host->Options, *host);
        w->Redraw();
        TArtWorkshop::Report(m);
    });
    add("toolpath.information", "Tool Path Information", [w] {
        TWorkshopModel::TDrawingInformation info;
        const TWorkshopMessage m = ToolPathInformation(w->ToolPath(), info);
        if (m.IsError()) return TArtWorkshop::Report(m);
        TInfoDlg& d = w->InfoDialog();
        d.SetCaption(kToolPathInformationCaption);
        d.ShowCalculating();
        d.Show();
        d.ShowValues(TWorkshopModel::InformationTexts(info));
    }, true);
    // The tool's radius for the tool images: the dialog's tool value, a
    // diameter except in the lathe cycles.
    window.ToolImageRadius = [host] {
        const double v = host->Create.GetToolValue();
        const int cycle = host->Create.GetCycle();
        return cycle == ccOdTurn || cycle == ccIdBore ? v : v / 2;
    };
    {
        TCommand c;
        c.Id = "view.tool_image";
        c.Menu = "&View";
        c.Caption = "Show Tool Image";
        c.Run = [w] {
            w->SetShowToolImage(!w->ShowToolImage());
            if (platform::TMenuItem* item = w->Item("view.tool_image")) item->SetChecked(w->ShowToolImage());
            w->Redraw();
        };
        c.Checked = [w] { return w->ShowToolImage(); };
        registry.Register(std::move(c));
    }
    add("toolpath.clear", "Clear Tool Path", [w] {
        w->ToolPath().clear();
        w->Redraw();
    });
    add("toolpath.nc", "Generate NC-Code and Exit", [w, host] {
        // The current machine's settings as the setup store holds them.
        TSetupStorePostSettings source(ZVXSetupDlg());
        tncpost post(source);
        const TWorkshopMessage m =
            WriteToolPathProgram(w->ToolPath(), host->Create.GetSettings(), CurrentMachine, post);
        if (m.Kind != TWorkshopMessage::None) return TArtWorkshop::Report(m);
        post.CopyToClipboard();
        w->SetModalResult(mrOk);  // the close query still asks about the drawing
    }, true);
}

}  // namespace nv
