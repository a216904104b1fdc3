#pragma once
// The main window's frame as the workbench composes it from the standard
// controls: the multiple-document frame with its menus, the tabbed tool
// pages with the machine box, the classic button bar with a second machine
// box, and the status panels and buttons. Menu items, separators and menus
// are known by ids, unique over all of them. Text is CP1252.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/mdi.h"

namespace nv {

namespace platform {
class TComboBox;
class TMenuItem;
class TPageControl;
class TStaticText;
class TToolBar;
}  // namespace platform

class TEditorChildView;
class TUiSlider;

class TMainFrame {
public:
    TMainFrame();
    ~TMainFrame();
    TMainFrame(const TMainFrame&) = delete;
    TMainFrame& operator=(const TMainFrame&) = delete;

    void SetCaption(const std::string& caption);
    std::string Caption() const;
    void Show();
    // Asks OnCloseQuery; closes the window when it allows.
    void Close();
    bool Visible() const;
    void Resize(int width, int height);

    // ---- menus
    int AddMenu(const std::string& caption);
    int AddSubMenu(int menu, const std::string& caption);
    int AddItem(int menu, const std::string& caption, std::function<void()> onClick,
                const std::string& shortcut = std::string());
    int AddSeparator(int menu);
    void SetItemEnabled(int id, bool on);
    bool ItemEnabled(int id) const;
    void SetItemVisible(int id, bool on);
    bool ItemVisible(int id) const;
    void SetItemCaption(int id, const std::string& caption);
    std::string ItemCaption(int id) const;
    // Runs the item's command as a click would (nothing when disabled).
    bool TriggerItem(int id);
    // Runs before the menu opens (its enabling rules).
    void SetMenuAboutToShow(int menu, std::function<void()> fn);
    // The menu that lists the open document windows.
    void SetWindowMenu(int menu);
    platform::TMenuItem& MenuItem(int id) const { return *items_.at(id); }

    // ---- tool pages: a tabbed bar whose buttons run menu items
    int AddToolPage(const std::string& caption);
    void AddToolButton(int page, const std::string& caption, const std::string& hint, int itemId);
    // A button of its own, not following an item (one that stands for a
    // hidden item: the toolkit disables hidden items).
    void AddToolButton(int page, const std::string& caption, const std::string& hint, std::function<void()> onClick);
    // The machine box on a tool page, with its label.
    void AddMachineBox(int page, const std::string& label);
    void SetMachineItems(const std::vector<std::string>& items, int selected);
    int MachineIndex() const;
    std::function<void(int index)> OnMachineChange;
    // The run-speed slider on a tool page: its caption, the slider (1 to
    // 100 in whole steps, at 100), the value shown beside it and "%".
    TUiSlider& AddRunSpeedSlider(int page, const std::string& caption);
    TUiSlider* RunSpeedSlider() const { return speed_; }
    void SetRunSpeedText(const std::string& text);
    std::string RunSpeedText() const;

    // The classic button bar below the tool pages (hidden until shown):
    // buttons that run menu items, and a second machine box that follows
    // the first.
    void AddBarButton(const std::string& caption, const std::string& hint, int itemId);
    void AddBarMachineBox();
    void SetButtonBarVisible(bool on);
    bool ButtonBarVisible() const;
    int BarMachineIndex() const;
    void SetToolPagesVisible(bool on);
    bool ToolPagesVisible() const;

    // ---- status bar
    void SetPanelCount(int n);
    void SetPanelText(int index, const std::string& text);
    std::string PanelText(int index) const;
    void AddStatusButton(const std::string& caption, const std::string& hint, int itemId);

    // ---- document windows
    platform::TMDIFrame& Frame() { return frame_; }
    TEditorChildView* ActiveChild() const;
    std::vector<TEditorChildView*> Children() const;
    void Cascade() { frame_.Cascade(); }
    void TileHorizontal() { frame_.TileHorizontal(); }
    void TileVertical() { frame_.TileVertical(); }
    void ArrangeIcons() { frame_.ArrangeIcons(); }
    void MinimizeAll() { frame_.MinimizeAll(); }

    // ---- events
    std::function<bool()> OnCloseQuery;
    std::function<void()> OnClosed;
    std::function<void(const std::vector<std::string>& files)> OnDropFiles;
    std::function<void(TEditorChildView* active)> OnActiveChildChanged;

    // Saves the frame's picture to a PNG file (for the desktop check).
    bool SaveScreenshot(const std::string& path) const { return frame_.SaveScreenshot(path); }

private:
    friend class TEditorChildView;
    int NewId() { return nextId_++; }
    void MachinePicked(platform::TComboBox* from, int index);

    platform::TMDIFrame frame_;
    int nextId_ = 1;
    std::map<int, platform::TMenuItem*> items_;
    std::map<int, std::function<void()>> aboutToShow_;
    platform::TPageControl* tools_ = nullptr;
    std::vector<platform::TToolBar*> pages_;
    platform::TToolBar* buttonBar_ = nullptr;
    platform::TComboBox* machineBox_ = nullptr;
    platform::TComboBox* barMachineBox_ = nullptr;
    TUiSlider* speed_ = nullptr;
    platform::TStaticText* speedText_ = nullptr;
    std::map<platform::TMDIChildWindow*, TEditorChildView*> children_;
};

}  // namespace nv
