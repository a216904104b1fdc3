#pragma once
// The workbench's commands in one table. Each feature registers what it
// offers (an id, its place in the menus, caption, shortcut, right, enabling
// rule and tool-bar buttons) from its own folder; the main window builds its
// menus, tool pages, button bar and status buttons from the table and runs
// every command through it, by id. A command whose feature is not built yet
// is registered as a placeholder (no action): it shows in its place,
// disabled, and the feature's own registration later takes that place.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "shell/core/workbench.h"

namespace nv {

// The bars a command can put a button on.
enum class TCommandBar {
    ToolPage,   // a page of the tabbed tool bar (page named)
    ButtonBar,  // the classic button bar below the tool pages
    StatusBar,  // a small button on the status bar
};

struct TCommandButton {
    TCommandBar Bar = TCommandBar::ToolPage;
    std::string Page;  // the tool page's caption (ToolPage only)
    std::string Caption;
    std::string Hint;
    // Buttons of a bar or page show by ascending order, then as registered.
    int Order = 0;
    // A button that stands for a hidden menu item shows all the same and
    // runs the command itself (it is enabled whenever the command is);
    // others follow their item's visible and enabled states.
    bool ShownWhileItemHidden = false;
};

// A control of the main window itself placed among the buttons (the
// machine box): the window builds it by name.
struct TCommandBarControl {
    TCommandBar Bar = TCommandBar::ToolPage;
    std::string Page;
    std::string Name;
    std::string Label;
    int Order = 0;
};

struct TCommand {
    std::string Id;       // unique and stable: "file.new", "ncutil.resequence"
    std::string Menu;     // the top menu's caption, sub-menus after '/': "&File", "&File/Export"
    std::string Caption;  // the item's caption
    std::string Shortcut; // "Ctrl+N"; "" for none
    std::vector<std::string> MoreShortcuts;  // further keys, not shown in the menu
    bool SeparatorBefore = false;
    bool Visible = true;
    // The command road (right check, logs, editor check, dialog, effect),
    // taken when `Run` is empty.
    TFeatureCommand Road;
    // A plain action for commands that check what they need themselves.
    std::function<void()> Run;
    // The enabling rule; empty means enabled whenever the command can run.
    std::function<bool()> Enabled;
    // A check item: the check mark shows what this says (asked whenever its
    // menu opens and after the command has run); empty for a plain item.
    std::function<bool()> Checked;
    std::vector<TCommandButton> Buttons;

    // False for a placeholder: nothing to run yet.
    bool Runnable() const { return Run || Road.Dialog || Road.Effect; }
};

class TCommandRegistry {
public:
    // Top menus and tool pages show in the order declared; a command under a
    // menu or page never declared appends it.
    void DeclareMenu(const std::string& caption);
    void DeclareToolPage(const std::string& caption);
    const std::vector<std::string>& Menus() const { return menus_; }
    const std::vector<std::string>& ToolPages() const { return pages_; }

    // Adds the command at the end of its menu; a command of a known id (a
    // placeholder, or an earlier registration) is replaced in its place.
    TCommand& Register(TCommand command);
    // A placeholder: caption and place only, shown disabled.
    TCommand& Placeholder(const std::string& id, const std::string& menu, const std::string& caption,
                          bool separatorBefore = false);
    // Keeps a command's place in its menu for the feature that registers it
    // later with its caption and all; nothing shows there until it does.
    void Reserve(const std::string& id, const std::string& menu);
    // The ids of reserved places no feature has taken.
    std::vector<std::string> Unfilled() const;
    void RegisterBarControl(TCommandBarControl control);

    const TCommand* Find(const std::string& id) const;
    TCommand* Find(const std::string& id);
    const std::deque<TCommand>& Commands() const { return commands_; }
    // The commands of one menu path in menu order.
    std::vector<const TCommand*> InMenu(const std::string& menu) const;
    // The sub-menu paths directly below a menu path, in order of first use.
    std::vector<std::string> SubMenus(const std::string& menu) const;

    // One slot of a bar: a command's button or a window control.
    struct TBarSlot {
        const TCommand* Command = nullptr;
        const TCommandButton* Button = nullptr;
        const TCommandBarControl* Control = nullptr;
    };
    std::vector<TBarSlot> OnBar(TCommandBar bar, const std::string& page = std::string()) const;

    // Runnable, and its enabling rule allows it.
    bool Enabled(const std::string& id) const;
    // Runs the command (its action, or the road through the workbench);
    // false when it is unknown or disabled.
    bool Execute(const std::string& id, TWorkbench& bench) const;

private:
    void Use(std::vector<std::string>& list, const std::string& name);
    std::deque<TCommand> commands_;  // references stay valid as commands join
    std::vector<std::string> menus_;
    std::vector<std::string> pages_;
    std::vector<TCommandBarControl> controls_;
};

// The top menu of a menu path ("&File/Export" -> "&File").
std::string TopMenuOf(const std::string& menu);

// A menu caption as plain text for a hint: without its '&' marks ("&&"
// stays one '&') and without a trailing "...".
std::string PlainCaption(const std::string& caption);

}  // namespace nv
