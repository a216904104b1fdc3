#pragma once
// Menus: a main menu of drop-down menus, their items, separators and
// sub-menus, and pop-up menus that show items of other menus. An item runs
// OnClick when chosen (never while disabled); a menu runs OnPopup just
// before it opens, so that its items' states can be brought up to date.
// Captions take '&' mnemonics; shortcuts are written "Ctrl+Shift+Z". Text
// is CP1252.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/component.h"

namespace nv::platform {

class TWindow;

class TMenuItem {
public:
    ~TMenuItem();
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    // Children of a menu (this item is then a drop-down or sub-menu).
    TMenuItem& Add(const std::string& caption, std::function<void()> onClick = nullptr,
                   const std::string& shortcut = std::string());
    TMenuItem& AddSubMenu(const std::string& caption);
    TMenuItem& AddSeparator();
    // A child at a position among the children (past the end: appended).
    TMenuItem& Insert(int index, const std::string& caption, std::function<void()> onClick = nullptr);
    TMenuItem& InsertSeparator(int index);
    // The child's position, -1 when it is none of the children.
    int IndexOf(const TMenuItem& child) const;
    const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }
    // Removes and frees a child.
    void Remove(TMenuItem& child);

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    bool Enabled() const;
    void SetEnabled(bool on);
    bool Visible() const;
    void SetVisible(bool on);
    // A check item shows its box from the start; choosing it leaves the
    // mark to OnClick (the mark changes only through SetChecked).
    void SetCheckable(bool on);
    bool Checkable() const;
    bool Checked() const;
    void SetChecked(bool on);  // shows a check mark (and makes the item a check item)
    // The hint shown on the frame's status bar while the item is hovered.
    void SetHint(const std::string& hint);
    std::string Hint() const;
    // A further key for the item (the menu shows the first).
    void AddShortcut(const std::string& shortcut);
    bool IsSeparator() const { return separator_; }
    // As the user choosing the item; false when it is disabled.
    bool Click();

    std::function<void()> OnClick;
    std::function<void()> OnPopup;
    // Runs whenever the enabled or visible state changes (linked buttons).
    void AddStateListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    friend class TMainMenu;
    friend class TPopupMenu;
    TMenuItem();
    void Changed();
    void Connect();
    void KeepKeysInWindow();
    std::unique_ptr<Impl> impl_;
    std::vector<std::unique_ptr<TMenuItem>> items_;
    std::vector<std::function<void()>> listeners_;
    bool separator_ = false;
    bool checked_ = false;
};

// The menu bar of a frame window.
class TMainMenu {
public:
    TMainMenu();
    ~TMainMenu();
    TMenuItem& AddMenu(const std::string& caption);
    const std::vector<std::unique_ptr<TMenuItem>>& Menus() const { return menus_; }
    // An item of one of the menus by its caption (the first), nullptr when none.
    TMenuItem* FindItem(const std::string& caption) const;

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
    std::vector<std::unique_ptr<TMenuItem>> menus_;
};

// A main menu shown as a control of a form (a form has no menu bar of its
// own): aligned at the top, it keeps the menu's shortcuts working in the form.
class TMenuBarControl : public TWinControl {
public:
    TMenuBarControl(TComponent* owner, TWinControl* parent, TMainMenu& menu);
    ~TMenuBarControl() override;
};

// A context menu made of items that live in other menus (nullptr: a separator).
class TPopupMenu {
public:
    TPopupMenu();
    ~TPopupMenu();
    void SetItems(const std::vector<TMenuItem*>& items);
    // Entries with captions of their own: each runs its item and takes the
    // item's enabled and visible states when the menu opens (an empty
    // caption: the item's own; no item: a separator).
    struct TEntry {
        TMenuItem* Item = nullptr;
        std::string Caption;
    };
    void SetEntries(const std::vector<TEntry>& entries);
    // The captions shown, separators as "-" (builds the menu when needed).
    std::vector<std::string> Captions();
    // The menu opens on a right click in the window (OnPopup first).
    void AttachTo(TWindow& window);
    // Opens the menu at a point of the window's client area (OnPopup first).
    void Popup(TWindow& window, int x, int y);
    bool Shown() const;
    void Close();
    std::function<void()> OnPopup;
    // Asked before the menu opens on a right click; false keeps it closed.
    std::function<bool()> CanPopup;

    struct Impl;

private:
    void ShowAt(void* widget, int x, int y);  // the toolkit widget
    std::unique_ptr<Impl> impl_;
};

}  // namespace nv::platform
