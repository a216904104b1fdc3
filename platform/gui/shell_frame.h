#pragma once
// The widgets of the workbench's own windows, behind a plain interface: the
// multiple-document frame with its menus, tool pages, machine box and status
// panels; the document windows inside it with their bottom bar and side
// pane; a rich-text box for notes; the file, folder, input and login
// dialogs; and a dialog of pages whose controls are bound to fields of a
// plain settings structure. Text is CP1252.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/rich_text.h"
#include "platform/gui/window.h"

namespace nv::platform {

class TShellChild;

class TShellFrame {
public:
    TShellFrame();
    ~TShellFrame();
    TShellFrame(const TShellFrame&) = delete;
    TShellFrame& operator=(const TShellFrame&) = delete;

    void SetCaption(const std::string& caption);
    std::string Caption() const;
    void Show();
    // Asks OnCloseQuery; closes the window when it allows.
    void Close();
    bool Visible() const;
    void Resize(int width, int height);

    // ---- menus: ids are unique over menus, items and separators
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
    // Finds an item by its caption inside a menu (0 when none).
    int FindItem(int menu, const std::string& caption) const;

    // ---- tool pages: a tabbed bar whose buttons run menu items
    int AddToolPage(const std::string& caption);
    void AddToolButton(int page, const std::string& caption, const std::string& hint, int itemId);
    // The machine box on a tool page, with its label.
    void AddMachineBox(int page, const std::string& label);
    void SetMachineItems(const std::vector<std::string>& items, int selected);
    int MachineIndex() const;
    std::function<void(int index)> OnMachineChange;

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
    TShellChild* ActiveChild() const;
    std::vector<TShellChild*> Children() const;
    void Cascade();
    void TileHorizontal();
    void TileVertical();
    void MinimizeAll();

    // ---- events
    std::function<bool()> OnCloseQuery;
    std::function<void()> OnClosed;
    std::function<void(const std::vector<std::string>& files)> OnDropFiles;
    std::function<void(TShellChild* active)> OnActiveChildChanged;

    // Saves the frame's picture to a PNG file (for the desktop check).
    bool SaveScreenshot(const std::string& path) const;

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
};

// A rich-text box: paragraphs with bold, italic, underline and size.
class TRichTextBox {
public:
    TRichTextBox();
    ~TRichTextBox();
    void SetDocument(const RichTextDocument& doc);
    RichTextDocument Document() const;
    bool Modified() const;
    void SetModified(bool on);
    bool ReadOnly() const;
    void SetReadOnly(bool on);
    void SetPlainText(const std::string& text);
    std::string PlainText() const;
    // Formatting of the selection (or of what is typed next).
    void ToggleBold();
    void ToggleItalic();
    void ToggleUnderline();
    std::function<void()> OnChange;

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
};

// A document window of the frame: the editor area (a window of the layer),
// a bottom bar with the mode radio group, the machine box and the pane
// width spinner, and a side pane that shows the notes box.
class TShellChild {
public:
    explicit TShellChild(TShellFrame& frame);
    ~TShellChild();
    TShellChild(const TShellChild&) = delete;
    TShellChild& operator=(const TShellChild&) = delete;

    void SetCaption(const std::string& caption);
    std::string Caption() const;
    void SetEditor(TWindow* editor);
    // The editor's context menu: the frame's items (0 = a separator).
    void SetContextMenu(const std::vector<int>& itemIds);
    void Resize(int width, int height);
    void Show();
    void Activate();
    void RestoreNormal();
    // The window's close button, as a click on it.
    void RequestClose();
    bool IsMaximized() const;
    void Maximize();
    void Minimize();
    int ClientWidth() const;

    // Bottom bar.
    void SetModeCaptions(const std::vector<std::string>& captions);
    void SetModeEnabled(int index, bool on);
    void SetModeIndex(int index);
    int ModeIndex() const;
    void SetMachineItems(const std::vector<std::string>& items, int selected);
    int MachineIndex() const;
    std::string MachineText() const;
    std::function<void(int index)> OnModeClick;
    std::function<void(int index)> OnMachineChange;
    std::function<void(bool up)> OnSplitClick;

    // The side pane: hidden with width 0; otherwise the editor gets
    // editorWidth and the pane the rest.
    void SetPane(bool notesShown, int editorWidth);
    // The line above the notes: their caption and "Modified".
    void SetPaneTitle(const std::string& title);
    std::string PaneTitle() const;
    TRichTextBox& Notes();

    // Events: activation and the window's own close button (true: may close;
    // the owner then frees the child itself).
    std::function<void()> OnActivate;
    std::function<bool()> OnCloseRequest;
    std::function<void()> OnResize;
    // Before the context menu opens (its items' states).
    std::function<void()> OnContextMenu;

    void* Tag = nullptr;

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
};

// A small stay-on-top window that shows one window of the layer (a meter)
// above a "Cancel" button.
class TProgressFrame {
public:
    TProgressFrame();
    ~TProgressFrame();
    void SetCaption(const std::string& caption);
    std::string Caption() const;
    void SetContent(TWindow* content);
    void Show();
    void Hide();
    bool Visible() const;
    // What the Cancel button does.
    void ClickCancel();
    std::function<void()> OnCancel;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// ---- dialogs (filters are "Name|*.a;*.b|Name|*.c")
bool OpenFilesDialog(const std::string& title, const std::string& initialFolder, const std::string& filter,
                     const std::string& defaultExt, bool multiSelect, std::vector<std::string>& files);
bool SaveFileDialog(const std::string& title, const std::string& initialFolder, const std::string& filter,
                    const std::string& defaultExt, const std::string& proposed, std::string& file);
bool SelectFolderDialog(const std::string& caption, std::string& folder);
// The class library's input query; false when cancelled.
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);
// The login form: caption "Login", "User Name  ", "Enter password:" (shown as '*').
bool LoginDialog(std::string& userName, std::string& password, const std::string& caption = "Login");
// A text window that shows a preview and asks Yes/No (import previews).
bool ConfirmTextDialog(const std::string& caption, const std::string& text);

// The special-open browser: folders, NC files, a text preview with size and
// date, the companion picture, delete and rename through the actions.
struct TSpecialOpenActions {
    std::function<std::string(const std::string& file)> pictureFor;  // "" when none
    std::function<bool(const std::string& file, std::string& error)> deleteFile;
    // false with a message to show (empty: nothing to say)
    std::function<bool(const std::string& file, const std::string& typed, std::string& message)> renameFile;
    std::function<void()> help;  // the Help button (hidden when empty)
};
bool SpecialOpenDialog(const std::string& startFolder, const TSpecialOpenActions& actions, std::string& chosen,
                       bool& stripMachineDump, TColor highlightColor = 0xFF0000);

// Tests answer the dialogs above; an empty function restores the real ones.
struct DialogAnswers {
    std::function<bool(std::vector<std::string>&)> openFiles;
    std::function<bool(const std::string& proposed, std::string&)> saveFile;
    std::function<bool(std::string&)> folder;
    std::function<bool(const std::string& prompt, std::string&)> input;
    std::function<bool(std::string&, std::string&)> login;
    std::function<bool(std::string&, std::string&)> newAdministrator;
    std::function<bool(std::string& chosen, bool& strip)> specialOpen;
};
void SetDialogAnswersForTesting(DialogAnswers answers);

// A dialog of pages whose controls are bound to fields: Load copies the
// fields into the controls, Store the controls into the fields.
class TBoundDialog {
public:
    explicit TBoundDialog(const std::string& caption);
    ~TBoundDialog();

    int AddPage(const std::string& caption, int parentPage = -1);  // -1: a top page
    // Controls; each returns an id for the state calls below. A group
    // collects the controls added to it (group id as the page).
    int AddGroup(int page, const std::string& caption);
    int AddText(int page, const std::string& label, std::string* field, int maxLength = 0, bool password = false);
    int AddCombo(int page, const std::string& label, const std::vector<std::string>& items, int* field);
    int AddCheck(int page, const std::string& caption, bool* field);
    int AddRadio(int page, const std::string& caption, bool* field);  // radios of one group exclude each other
    int AddSpin(int page, const std::string& label, int min, int max, int* field);
    int AddButton(int page, const std::string& caption, std::function<void()> onClick);
    // Above the pages: a list with its own handler, and buttons.
    int AddTopCombo(const std::string& label, std::function<void(int index)> onChange);
    void SetTopComboItems(int id, const std::vector<std::string>& items, int selected);
    int TopComboIndex(int id) const;
    int AddTopButton(const std::string& caption, std::function<void()> onClick);
    int AddBottomButton(const std::string& caption, std::function<void()> onClick);
    // For dialogs whose bottom buttons are all their own (Abort, Retry, Ignore).
    void HideStandardButtons();

    void SetControlEnabled(int id, bool on);
    void SetControlVisible(int id, bool on);
    void SetControlHint(int id, const std::string& hint);
    void SetControlCaption(int id, const std::string& caption);
    void SetPageEnabled(int page, bool on);
    // A text control's exit handler: runs when the control loses the focus.
    void SetControlExit(int id, std::function<void()> onExit);
    void FocusControl(int id);
    // The control that asked for the focus last (FocusControl), 0 when none.
    int FocusRequested() const;
    // Leaves the control as a focus change would: runs its exit handler.
    void ExitControl(int id);

    void Load();
    void Store();
    // Runs after the user changed any bound control (not after Load).
    std::function<void()> OnEdited;
    // OK: Store runs, then OnOk; false keeps the dialog open.
    std::function<bool()> OnOk;
    // Modal: mrOk or mrCancel.
    int Exec();
    void Close(int result);
    // Tests: runs once the dialog is shown modally (to inspect it and close it).
    static void SetShownHookForTesting(std::function<void(TBoundDialog&)> hook);
    // The text shown by a text control, the index shown by a list (tests).
    std::string ControlText(int id) const;
    void SetControlText(int id, const std::string& text);  // as if typed
    void ClickButton(int id);
    // A control by its label or caption (the first added), 0 when none.
    int FindControl(const std::string& labelOrCaption) const;

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace nv::platform
