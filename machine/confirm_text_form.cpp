#include "machine/confirm_text_form.h"

#include "platform/gui/button.h"
#include "platform/gui/memo.h"
#include "platform/gui/panel.h"

namespace nv {

using namespace platform;

namespace {
std::function<bool(const std::string&, const std::string&)> gAnswer;
}

void SetConfirmTextAnswerForTesting(std::function<bool(const std::string&, const std::string&)> answer) {
    gAnswer = std::move(answer);
}

bool ConfirmTextDialog(const std::string& caption, const std::string& text) {
    if (gAnswer) return gAnswer(caption, text);
    TForm form;
    form.SetCaption(caption);
    form.SetAlignMargin(6);
    auto* buttons = new TPanel(&form, &form);
    buttons->SetFlow(TFlowStyle::fsLeftToRight, 6);
    buttons->SetAlign(TAlign::alBottom);
    buttons->AddFlowSpace();
    auto* yes = new TButton(buttons, nullptr, "&Yes");
    yes->SetModalResult(mrYes);
    yes->SetDefault(true);
    buttons->FlowChild(*yes);
    auto* no = new TButton(buttons, nullptr, "&No");
    no->SetModalResult(mrNo);
    buttons->FlowChild(*no);
    auto* view = new TMemo(&form, &form);
    view->SetText(text);
    view->SetReadOnly(true);
    view->SetAlign(TAlign::alClient);
    form.SetBounds(0, 0, 560, 400);
    return form.ShowModal() == mrYes;
}

}  // namespace nv
