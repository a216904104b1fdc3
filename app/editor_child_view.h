#pragma once
// An editor window of the main frame as the workbench composes it: the
// editor area, a bottom bar with the mode radio group, the machine box and
// the spinner that sets the editor's width, and a side pane with the
// notes box under its title line. Text is CP1252.
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/mdi.h"
#include "platform/gui/rich_edit.h"
#include "shell/core/workbench.h"

namespace nv {

namespace platform {
class TComboBox;
class TPanel;
class TPopupMenu;
class TRadioGroup;
class TStaticText;
}  // namespace platform

class TMainFrame;
class TUiFlatSpinner;

class TEditorChildView {
public:
    explicit TEditorChildView(TMainFrame& frame);
    ~TEditorChildView();
    TEditorChildView(const TEditorChildView&) = delete;
    TEditorChildView& operator=(const TEditorChildView&) = delete;

    void SetCaption(const std::string& caption);
    std::string Caption() const;
    // The editor fills the editor area; it stays its owner's.
    void SetEditor(platform::TWinControl* editor);
    // The editor's context menu: the frame's items (id 0 = a separator),
    // each under a caption of its own.
    void SetContextMenu(const std::vector<std::pair<int, std::string>>& entries);
    platform::TPopupMenu* ContextMenu() const { return contextMenu_.get(); }
    void Resize(int width, int height);
    void Show();
    // Shows and activates the window; the editor gets the keyboard focus.
    void Activate();
    void RestoreNormal();
    // The window's close button, as a click on it.
    void RequestClose();
    bool IsMaximized() const;
    void Maximize();
    void Minimize();
    int ClientWidth() const;
    platform::TMDIChildWindow& Window() { return window_; }

    // Bottom bar: the mode group's entries in the order of the modes.
    void SetModeCaptions(const std::vector<std::string>& captions);
    void SetModeEnabled(TEditorWindowMode mode, bool on);
    void SetMode(TEditorWindowMode mode);
    TEditorWindowMode Mode() const;
    void SetMachineItems(const std::vector<std::string>& items, int selected);
    int MachineIndex() const;
    std::string MachineText() const;
    std::function<void(TEditorWindowMode mode)> OnModeClick;
    std::function<void(int index)> OnMachineChange;
    std::function<void(bool up)> OnSplitClick;
    // The editor-width spinner of the bottom bar.
    TUiFlatSpinner& WidthSpinner() { return *width_; }

    // The side pane: hidden with width 0; otherwise the editor gets
    // editorWidth and the pane the rest.
    void SetPane(bool notesShown, int editorWidth);
    // The line above the notes: their caption and "Modified".
    void SetPaneTitle(const std::string& title);
    std::string PaneTitle() const;
    platform::TRichEdit& Notes() { return *notes_; }
    // The plot pane beside the editor (Plot mode): hidden, or the editor gets
    // editorWidth and the plot the rest.
    void SetPlotPane(bool shown, int editorWidth);
    platform::TPanel& PlotHost() { return *plotPane_; }
    // The DNC pane beside the editor (DNC mode), as the plot pane.
    void SetDncPane(bool shown, int editorWidth);
    platform::TPanel& DncHost() { return *dncPane_; }

    // Events: activation and the window's own close button (the owner then
    // frees the view itself).
    std::function<void()> OnActivate;
    std::function<void()> OnCloseRequest;
    std::function<void()> OnResize;
    // Before the context menu opens (its items' states).
    std::function<void()> OnContextMenu;

    void* Tag = nullptr;

private:
    void ShowSidePane(platform::TPanel& pane, bool shown, int editorWidth);
    TMainFrame& frame_;
    platform::TMDIChildWindow window_;
    platform::TPanel* editorHost_ = nullptr;
    TUiFlatSpinner* width_ = nullptr;
    platform::TPanel* pane_ = nullptr;
    platform::TPanel* plotPane_ = nullptr;
    platform::TPanel* dncPane_ = nullptr;
    platform::TStaticText* paneTitle_ = nullptr;
    platform::TRichEdit* notes_ = nullptr;
    platform::TRadioGroup* modes_ = nullptr;
    platform::TComboBox* machines_ = nullptr;
    platform::TWinControl* editor_ = nullptr;
    std::unique_ptr<platform::TPopupMenu> contextMenu_;
};

}  // namespace nv
