#pragma once
// The multiple-document frame and its document windows. The frame has a
// menu bar, a top area where aligned bars stack, the work area with the
// document windows, and a status bar. New document windows open inside the
// work area, cascaded from the last, and become active; Cascade keeps every
// window at a usable size; Tile Horizontal stacks the windows in rows of
// the full width and Tile Vertical sets them side by side. Text is CP1252.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/component.h"

namespace nv::platform {

class TMainMenu;
class TPanel;
class TMenuItem;
class TStatusBar;
class TMDIChildWindow;

class TMDIFrame : public TWinControl {
public:
    explicit TMDIFrame(TComponent* owner = nullptr);
    ~TMDIFrame() override;
    bool IsFormOrFrame() const override { return true; }

    void SetCaption(const std::string& caption) override;
    void ShowFrame();
    // Asks OnCloseQuery; closes the window when it allows.
    void Close();
    bool FrameVisible() const;
    void Resize(int width, int height);
    // Where the window stands when it is not maximised: its inside (menus,
    // bars, work area and status bar) in screen pixels, and its frame
    // around that (title bar and borders; all zero until the desktop has
    // framed a shown window).
    TRect NormalBounds() const;
    TRect FrameMargins() const;
    bool Maximized() const;
    // The inside at the bounds, maximised or not (before or after showing).
    void Place(const TRect& bounds, bool maximized);

    TMainMenu& Menu() { return *menu_; }
    // The menu that lists the open document windows after its own items.
    void SetWindowMenu(TMenuItem* menu);
    // Bars added to it with FlowChild stack above the work area.
    TPanel& TopArea() { return *top_; }
    TStatusBar& StatusBar() { return *status_; }

    TMDIChildWindow* ActiveChild() const;
    std::vector<TMDIChildWindow*> Children() const;  // in the order opened
    void Cascade();
    void TileHorizontal();
    void TileVertical();
    void ArrangeIcons();
    void MinimizeAll();
    // The work area's size (what tiling divides).
    int WorkWidth() const;
    int WorkHeight() const;

    std::function<bool()> OnCloseQuery;
    std::function<void()> OnClosed;
    std::function<void(const std::vector<std::string>& files)> OnDropFiles;
    std::function<void(TMDIChildWindow* active)> OnActiveChildChanged;

    // Saves the frame's picture to a PNG file.
    bool SaveScreenshot(const std::string& path) const;

    struct Impl;
    Impl* frameImpl() const { return impl_.get(); }

private:
    friend class TMDIChildWindow;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<TMainMenu> menu_;
    TPanel* top_ = nullptr;
    TStatusBar* status_ = nullptr;
};

// A document window of the frame. Controls given Client() as parent and
// aligned fill it. New windows open at their own size inside the work area.
class TMDIChildWindow : public TWinControl {
public:
    explicit TMDIChildWindow(TMDIFrame& frame);
    ~TMDIChildWindow() override;

    void SetCaption(const std::string& caption) override;
    TPanel& Client() { return *client_; }
    void Resize(int width, int height);
    void ShowChild();
    // Shows, activates and gives the keyboard focus to the focus control.
    void Activate();
    void SetFocusControl(TWindow* control) { focusControl_ = control; }
    void RestoreNormal();
    void Maximize();
    void Minimize();
    bool IsMaximized() const;
    bool IsMinimized() const;
    // The window's close button, as a click on it.
    void RequestClose();
    int ClientWidth() const;
    TRect FrameBounds() const;  // in the work area

    std::function<void()> OnActivate;
    // The close button: the owner decides and frees the window itself
    // (called outside the window's own event).
    std::function<void()> OnCloseRequest;
    std::function<void()> OnResize;

    struct Impl;

private:
    friend class TMDIFrame;
    TMDIFrame& frame_;
    std::unique_ptr<Impl> impl_;
    TPanel* client_ = nullptr;
    TWindow* focusControl_ = nullptr;
};

}  // namespace nv::platform
