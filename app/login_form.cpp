#include "app/login_form.h"

#include "platform/gui/button.h"
#include "platform/gui/edit.h"
#include "platform/gui/panel.h"
#include "platform/gui/static_text.h"

namespace nv {

using namespace platform;

namespace {

LoginAnswers gAnswers;

// One row of the form: its label, then the edit.
TEdit& Row(TForm& form, const std::string& label) {
    auto* row = new TPanel(&form, &form);
    row->SetFlow(TFlowStyle::fsLeftToRight, 6);
    row->SetAlign(TAlign::alTop);
    auto* text = new TStaticText(row, nullptr, label);
    text->SetBounds(0, 0, 110, 20);
    row->FlowChild(*text);
    auto* edit = new TEdit(row, nullptr, true);
    row->FlowChild(*edit, 1);
    text->SetFocusControl(edit);
    return *edit;
}

}  // namespace

void SetLoginAnswersForTesting(LoginAnswers answers) { gAnswers = std::move(answers); }

bool LoginDialog(std::string& userName, std::string& password, const std::string& caption) {
    bool first = caption == "Login";
    if (first && gAnswers.login) return gAnswers.login(userName, password);
    if (!first && gAnswers.newAdministrator) return gAnswers.newAdministrator(userName, password);
    TForm form;
    form.SetCaption(caption);
    form.SetAlignMargin(8);
    TEdit& user = Row(form, "User Name  ");
    user.SetMaxLength(20);
    TEdit& pw = Row(form, "Enter password:");
    pw.SetPasswordChar('*');
    auto* buttons = new TPanel(&form, &form);
    buttons->SetFlow(TFlowStyle::fsLeftToRight, 6);
    buttons->SetAlign(TAlign::alBottom);
    buttons->AddFlowSpace();
    auto* ok = new TButton(buttons, nullptr, "OK");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    buttons->FlowChild(*ok);
    auto* cancel = new TButton(buttons, nullptr, "Cancel");
    cancel->SetModalResult(mrCancel);
    buttons->FlowChild(*cancel);
    form.SetBounds(0, 0, 380, 150);
    user.SetFocus();
    if (form.ShowModal() != mrOk) return false;
    userName = user.Text();
    password = pw.Text();
    return true;
}

}  // namespace nv
