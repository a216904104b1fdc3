#include "plotter/op_history_dlg.h"

#include "controls/table/search_list.h"
#include "controls/base/ui_base.h"
#include "platform/base/message_box.h"
#include "platform/gui/button.h"
#include "platform/gui/component.h"
#include "platform/gui/static_text.h"
#include "shell/core/html_help.h"
#include "shell/core/shared_vars.h"

namespace nv {

using namespace platform;

namespace {

void Report(const std::string& error) {
    if (!error.empty()) MessageDlg(error, MsgDlgType::mtError, mbOK);
}

}  // namespace

TOphistoryDlg::TOphistoryDlg() : form_(std::make_unique<TForm>()) {
    TForm& f = *form_;
    f.SetCaption("Operation History");
    f.SetBounds(0, 0, 640, 400);
    new TUiController(&f);
    auto* prompt = new TStaticText(&f, &f, "Enter Search -->");
    prompt->SetBounds(8, 40, 110, 20);
    auto* caption = new TStaticText(&f, &f, "Operation History");
    caption->SetBounds(124, 8, 200, 18);
    list_ = new TUiSearchList(&f, &f);
    list_->SetBounds(124, 28, 489, 297);
    list_->Edit().SetKeyDelay(250);
    list_->Edit().SetShowResults(false);
    list_->Edit().SetCaseSensitive(false);
    list_->Edit().SetAutoSelect(true);
    list_->SetItemHeight(20);
    list_->OnDblClick = [this] { form_->SetModalResult(mrOk); };
    ok_ = new TButton(&f, &f, "OK");
    ok_->SetModalResult(mrOk);
    ok_->SetDefault(true);
    ok_->SetBounds(124, 340, 80, 26);
    auto* cancel = new TButton(&f, &f, "Cancel");
    cancel->SetModalResult(mrCancel);
    cancel->SetBounds(212, 340, 80, 26);
    auto* help = new TButton(&f, &f, "&Help");
    help->SetBounds(300, 340, 80, 26);
    help->OnClick = [] { ShowHelpTopic("Operation_History"); };
    remove_ = new TButton(&f, &f, "Remove Selected Op");
    remove_->SetBounds(440, 340, 173, 26);
    remove_->OnClick = [this] { RemoveSelected(); };
    std::string error;
    TOperationHistory history(HistoryPath());
    if (!CommonFolder.empty()) history.EnsureHistoryFile(error);
}

TOphistoryDlg::~TOphistoryDlg() = default;

std::string TOphistoryDlg::HistoryPath() { return CommonFolder + "operationshistory.opf"; }

int TOphistoryDlg::ShowModal() {
    std::string error;
    TOperationHistory(HistoryPath()).EnsureHistoryFile(error);
    Report(error);
    ListHistory();
    list_->Edit().SetText("");
    return form_->ShowModal();
}

void TOphistoryDlg::ListHistory() {
    std::string error;
    list_->SetItems(TOperationHistory(HistoryPath()).ListHistory(error));
    Report(error);
}

TOperationRecord TOphistoryDlg::GetSelectedOperation() const {
    if (list_->GetItemIndex() < 0) return OperationRecordTemplate;
    return TOperationHistory(HistoryPath()).GetSelectedOperation(list_->SelectedText());
}

void TOphistoryDlg::RemoveSelected() {
    if (list_->GetItemIndex() < 0) return;
    std::string error;
    TOperationHistory(HistoryPath()).RemoveFromHistory(list_->SelectedText(), error);
    Report(error);
    ListHistory();
}

bool TOphistoryDlg::AddActiveOperations(const TOperationTable& table, std::string& error) {
    TOperationHistory history(HistoryPath());
    const bool ok = history.AddActiveOperations(table, error);
    std::string listed;
    list_->SetItems(history.ListHistory(listed));
    return ok;
}

bool TOphistoryDlg::HistoryHasName(const std::string& name) const { return list_->IndexOf(name) >= 0; }

TOphistoryDlg& OphistoryDlg() {
    static TOphistoryDlg* dialog = new TOphistoryDlg;
    return *dialog;
}

}  // namespace nv
