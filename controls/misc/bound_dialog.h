#pragma once
// A dialog built from the standard controls: pages (and pages within pages),
// groups, and controls bound to fields of a plain settings structure. Text is
// CP1252.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nv::platform {
class TComponent;
class TWinControl;
}  // namespace nv::platform

namespace nv {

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
    // A text with a list of suggestions to pick from (any other text may be
    // typed); the field holds the text.
    int AddEditCombo(int page, const std::string& label, const std::vector<std::string>& items, std::string* field,
                     int maxLength = 0);
    // A multi-line text; the field holds its lines joined by CR LF.
    int AddMemo(int page, const std::string& label, std::string* field);
    // New items for a list added with AddCombo, with the one selected (-1 none).
    void SetComboItems(int id, const std::vector<std::string>& items, int selected);
    int AddButton(int page, const std::string& caption, std::function<void()> onClick);
    // A horizontal slider from min to max in whole steps, with tick marks.
    int AddSlider(int page, const std::string& label, int min, int max, int* field);
    // A line of text (SetControlCaption changes it).
    int AddLabel(int page, const std::string& caption);
    // A control of the caller's own, made with ControlOwner() as its owner;
    // load and store move its value as the bound controls' are moved.
    // stretch: it takes the page's spare height.
    int AddCustom(int page, const std::string& label, platform::TWinControl* control, std::function<void()> load,
                  std::function<void()> store, bool stretch = false);
    platform::TComponent* ControlOwner();
    // Above the pages: a list with its own handler, and buttons.
    int AddTopCombo(const std::string& label, std::function<void(int index)> onChange);
    void SetTopComboItems(int id, const std::vector<std::string>& items, int selected);
    int TopComboIndex(int id) const;
    int AddTopButton(const std::string& caption, std::function<void()> onClick);
    int AddBottomButton(const std::string& caption, std::function<void()> onClick);
    // For dialogs whose bottom buttons are all their own (Abort, Retry, Ignore).
    void HideStandardButtons();
    // The button Enter presses (OK unless the standard buttons are hidden).
    void SetDefaultButton(int id);

    void SetControlEnabled(int id, bool on);
    void SetControlVisible(int id, bool on);
    void SetControlHint(int id, const std::string& hint);
    void SetControlCaption(int id, const std::string& caption);
    // The window's own caption.
    void SetCaption(const std::string& caption);
    std::string Caption() const;
    void SetPageEnabled(int page, bool on);
    // The page shown (AddPage's number; -1 when there are none) of the top
    // notebook, or of the sub-pages of parentPage; and the page to show.
    int ActivePage(int parentPage = -1) const;
    void SetActivePage(int page);
    // Runs when the user (or SetActivePage) shows another page of any notebook.
    std::function<void()> OnPageChange;
    // The OK button's caption (a wizard that collects steps closes with "Done").
    void SetOkCaption(const std::string& caption);
    // A group (AddGroup's id, a page number, not a control's) shown or hidden with its controls.
    void SetGroupVisible(int group, bool on);
    // A group's caption and enabled state (its controls keep their own).
    void SetGroupCaption(int group, const std::string& caption);
    std::string GroupCaption(int group) const;
    void SetGroupEnabled(int group, bool on);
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
    // Modeless: the dialog stays open beside the other windows; OK runs
    // Store and OnOk and hides it when OnOk agrees, Cancel hides it. It opens
    // at the screen position given (left >= 0), else where it was.
    void Show(int left = -1, int top = -1);
    bool Showing() const;
    void Close(int result);
    // Tests: runs once the dialog is shown modally (to inspect it and close it).
    static void SetShownHookForTesting(std::function<void(TBoundDialog&)> hook);
    // The text shown by a text control, the index shown by a list (tests).
    std::string ControlText(int id) const;
    void SetControlText(int id, const std::string& text);  // as if typed
    void ClickButton(int id);
    // A page by its caption (the first added), -1 when none.
    int FindPage(const std::string& caption) const;
    // A control by its label or caption (the first added; a line of text by
    // its caption), 0 when none.
    int FindControl(const std::string& labelOrCaption) const;
    // The captions of the dialog's lines of text, in the order added (tests).
    std::vector<std::string> LabelTexts() const;
    // The control itself (tests send it real input). The calls taking an id
    // throw std::out_of_range, naming the dialog, for an id it never gave.
    platform::TWinControl* Control(int id) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace nv
