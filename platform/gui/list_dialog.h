#pragma once
// A small modal dialog that offers one choice from a list: labels above, a
// list box (or a drop-down list), an optional check box, and OK / Cancel /
// Help buttons. The pick lists of the main window and the port choice are
// built on it. Text is CP1252.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nv::platform {

class TListDialog {
public:
    struct Options {
        std::string caption = "Dialog";
        std::vector<std::string> labels;  // shown above the list, one a line
        bool dropDown = false;            // a drop-down list in place of a list box
        std::string checkCaption;         // "" = no check box
        std::string helpCaption;          // "" = no Help button
        std::string okCaption = "OK";
        std::string cancelCaption = "Cancel";
        int cancelResult = 2;             // the modal result of Cancel (mrCancel)
        int clientWidth = 0, clientHeight = 0;  // 0 = the layout's own size
        std::string fontName;             // "" = the system's
        int fontSize = 0;
    };
    explicit TListDialog(const Options& options);
    ~TListDialog();
    TListDialog(const TListDialog&) = delete;
    TListDialog& operator=(const TListDialog&) = delete;

    void SetItems(const std::vector<std::string>& items);
    int Count() const;
    std::string Item(int index) const;
    int ItemIndex() const;  // -1: none
    void SetItemIndex(int index);
    bool Checked() const;
    void SetChecked(bool on);
    std::string Caption() const;
    std::vector<std::string> LabelTexts() const;
    bool OkEnabled() const;

    // Asked before OK closes the dialog; false keeps it open. Without it,
    // OK needs a selected item.
    std::function<bool()> OnOkQuery;
    std::function<void()> OnHelp;
    // The selection changed.
    std::function<void()> OnChange;

    // Modal: mrOk (1) or the cancel result.
    int Exec();
    void ClickOk();
    void ClickCancel();
    void ClickHelp();
    // A double click on an item: selects it and acts as OK.
    void DoubleClickItem(int index);
    // Tests: runs once the dialog is shown modally (to inspect and close it).
    static void SetShownHookForTesting(std::function<void(TListDialog&)> hook);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace nv::platform
