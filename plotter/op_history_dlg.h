#pragma once
// "Operation History": picks a named operation from the history file that
// every program shares ("operationshistory.opf" in the common folder), or
// removes one from it. One dialog for the whole run; the operations
// managers show it, the editor windows' companion saving appends to it.
#include <memory>
#include <string>

#include "plotter/core/operations.h"

namespace nv::platform {
class TForm;
class TButton;
}  // namespace nv::platform

namespace nv {

class TUiSearchList;

class TOphistoryDlg {
public:
    TOphistoryDlg();
    ~TOphistoryDlg();

    // The history file of the common folder (formed anew at each use).
    static std::string HistoryPath();
    // Lists the history and shows the dialog modally: mrOk or mrCancel.
    int ShowModal();
    // Fills the list from the file (errors are reported in a box).
    void ListHistory();
    // The record of the selected entry; the template when none is selected.
    TOperationRecord GetSelectedOperation() const;
    // "Remove Selected Op": the first record of the selected name leaves the file.
    void RemoveSelected();
    // Appends the table's named operations that the history does not list yet.
    bool AddActiveOperations(const TOperationTable& table, std::string& error);
    // Whether the list holds the name, compared without regard to case.
    bool HistoryHasName(const std::string& name) const;

    platform::TForm& Form() { return *form_; }
    TUiSearchList& List() { return *list_; }
    platform::TButton& RemoveButton() { return *remove_; }
    platform::TButton& OkButton() { return *ok_; }

private:
    std::unique_ptr<platform::TForm> form_;
    TUiSearchList* list_ = nullptr;
    platform::TButton *ok_ = nullptr, *remove_ = nullptr;
};

// The dialog of the run, made on first use.
TOphistoryDlg& OphistoryDlg();

}  // namespace nv
