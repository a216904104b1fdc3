#include "shell/core/command_registry.h"

#include <algorithm>

#include "platform/base/strings.h"

namespace nv {

std::string TopMenuOf(const std::string& menu) { return menu.substr(0, menu.find('/')); }

std::string PlainCaption(const std::string& caption) {
    std::string out = platform::StripMnemonic(caption);
    if (out.size() >= 3 && out.compare(out.size() - 3, 3, "...") == 0) out.resize(out.size() - 3);
    return out;
}

void TCommandRegistry::Use(std::vector<std::string>& list, const std::string& name) {
    if (!name.empty() && std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

void TCommandRegistry::DeclareMenu(const std::string& caption) { Use(menus_, caption); }
void TCommandRegistry::DeclareToolPage(const std::string& caption) { Use(pages_, caption); }

TCommand& TCommandRegistry::Register(TCommand command) {
    Use(menus_, TopMenuOf(command.Menu));
    for (const TCommandButton& b : command.Buttons)
        if (b.Bar == TCommandBar::ToolPage) Use(pages_, b.Page);
    if (TCommand* known = Find(command.Id)) {
        // A feature taking its placeholder's place keeps the place, unless
        // it names another.
        if (command.Menu.empty()) command.Menu = known->Menu;
        *known = std::move(command);
        return *known;
    }
    commands_.push_back(std::move(command));
    return commands_.back();
}

TCommand& TCommandRegistry::Placeholder(const std::string& id, const std::string& menu, const std::string& caption,
                                        bool separatorBefore) {
    TCommand c;
    c.Id = id;
    c.Menu = menu;
    c.Caption = caption;
    c.SeparatorBefore = separatorBefore;
    return Register(std::move(c));
}

void TCommandRegistry::Reserve(const std::string& id, const std::string& menu) {
    Placeholder(id, menu, std::string()).Visible = false;
}

std::vector<std::string> TCommandRegistry::Unfilled() const {
    std::vector<std::string> out;
    for (const TCommand& c : commands_)
        if (c.Caption.empty()) out.push_back(c.Id);
    return out;
}

void TCommandRegistry::RegisterBarControl(TCommandBarControl control) {
    if (control.Bar == TCommandBar::ToolPage) Use(pages_, control.Page);
    controls_.push_back(std::move(control));
}

const TCommand* TCommandRegistry::Find(const std::string& id) const {
    for (const TCommand& c : commands_)
        if (c.Id == id) return &c;
    return nullptr;
}

TCommand* TCommandRegistry::Find(const std::string& id) {
    return const_cast<TCommand*>(static_cast<const TCommandRegistry*>(this)->Find(id));
}

std::vector<const TCommand*> TCommandRegistry::InMenu(const std::string& menu) const {
    std::vector<const TCommand*> out;
    for (const TCommand& c : commands_)
        if (c.Menu == menu) out.push_back(&c);
    return out;
}

std::vector<std::string> TCommandRegistry::SubMenus(const std::string& menu) const {
    std::vector<std::string> out;
    std::string prefix = menu + "/";
    for (const TCommand& c : commands_) {
        if (c.Menu.compare(0, prefix.size(), prefix) != 0) continue;
        size_t end = c.Menu.find('/', prefix.size());
        std::string sub = c.Menu.substr(0, end);
        if (std::find(out.begin(), out.end(), sub) == out.end()) out.push_back(sub);
    }
    return out;
}

std::vector<TCommandRegistry::TBarSlot> TCommandRegistry::OnBar(TCommandBar bar, const std::string& page) const {
    struct Keyed {
        int order;
        size_t seq;
        TBarSlot slot;
    };
    std::vector<Keyed> keyed;
    size_t seq = 0;
    for (const TCommand& c : commands_)
        for (const TCommandButton& b : c.Buttons)
            if (b.Bar == bar && (bar != TCommandBar::ToolPage || b.Page == page))
                keyed.push_back({b.Order, seq++, {&c, &b, nullptr}});
    for (const TCommandBarControl& k : controls_)
        if (k.Bar == bar && (bar != TCommandBar::ToolPage || k.Page == page))
            keyed.push_back({k.Order, seq++, {nullptr, nullptr, &k}});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    std::vector<TBarSlot> out;
    for (const Keyed& k : keyed) out.push_back(k.slot);
    return out;
}

bool TCommandRegistry::Enabled(const std::string& id) const {
    const TCommand* c = Find(id);
    return c && c->Runnable() && (!c->Enabled || c->Enabled());
}

bool TCommandRegistry::Execute(const std::string& id, TWorkbench& bench) const {
    if (!Enabled(id)) return false;
    const TCommand& c = *Find(id);
    if (c.Run) c.Run();
    else bench.RunCommand(c.Road);
    return true;
}

}  // namespace nv
