#pragma once
// What the workshop's command registrations share: the window, its command
// table and model, and the small steps every command takes (a prompt and a
// click, a typed number, the report of a message).
#include <functional>
#include <memory>
#include <string>

#include "platform/base/message_box.h"
#include "platform/gui/common_dialogs.h"
#include "plotter/core/plot_helpers.h"
#include "shell/core/command_registry.h"
#include "workshop/workshop_window.h"

namespace nv::workshop_commands {

using namespace platform;

inline constexpr const char* kEsc = ", Press <Esc> to Cancel";

// The number prompt of On Arc on the platform's input box.
class BoxPrompt : public TInputHost {
public:
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& text) override {
        return platform::InputQuery(caption, prompt, text);
    }
    void Warning(const std::string& text) override { MessageDlg(text, MsgDlgType::mtWarning, mbOK); }
};

// Kept alive by the commands it registers (each holds a share).
struct Commands : std::enable_shared_from_this<Commands> {
    Commands(TArtWorkshop& window, TCommandRegistry& registry) : w(window), r(registry), m(window.Model()) {}
    TArtWorkshop& w;
    TCommandRegistry& r;
    TWorkshopModel& m;

    TCommand& Add(const char* id, const char* menu, const char* caption, std::function<void()> run,
                  const char* shortcut = "", bool separator = false) {
        TCommand c;
        c.Id = id;
        c.Menu = menu;
        c.Caption = caption;
        c.Shortcut = shortcut;
        c.SeparatorBefore = separator;
        c.Run = [self = shared_from_this(), run = std::move(run)] { run(); };
        return r.Register(std::move(c));
    }
    static void Button(TCommand& c, const char* caption, const char* hint, int order) {
        c.Buttons.push_back({TCommandBar::ButtonBar, "", caption, hint, order});
    }
    // The commands that need a selection say so and end.
    bool NeedSelection() {
        if (m.SelectedCount() > 0) return true;
        MessageDlg(SelectFirstMessage, MsgDlgType::mtError, mbOK);
        return false;
    }
    bool Point(const std::string& prompt, double& x, double& y) {
        w.ShowPrompt(prompt + kEsc);
        const bool ok = w.WaitForPoint(x, y);
        w.ShowPrompt("");
        return ok;
    }
    void Done(const TWorkshopMessage& message) {
        w.Redraw();
        TArtWorkshop::Report(message);
    }

    void File();
    void Edit();
    void Draw();
    void Points();
    void Modify();
    void Inquire();
    void ViewMenu();
    // The line and arc constructions, trimming, patterns, transforms and tangents.
    void Constructions();
    // A number typed into the input box; false when cancelled.
    bool Number(const std::string& prompt, double& value, double defaultValue);
    // The polar dialog, then the start click when it asks for one (snapped).
    bool Polar(double& sx, double& sy);
};


}  // namespace nv::workshop_commands
