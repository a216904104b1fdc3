#include "cam/wizard_form.h"

#include "cam/wizard_picture.h"
#include "geometry/ncpost.h"
#include "machine/core/setup_store.h"
#include "machine/numeric_edit.h"
#include "machine/setup_post_settings.h"
#include "platform/base/message_box.h"
#include "shell/core/html_help.h"
#include "shell/maths/wmathlib.h"

namespace nv {

void ShowCamError(const std::string& text) {
    platform::MessageDlg(text, platform::MsgDlgType::mtError, platform::mbOK);
}

int TWizardForm::Number(int page, const std::string& label, std::string* text, double* value) {
    const int id = d.AddText(page, label, text);
    d.SetControlExit(id, [this, id] { EvaluateEditField(d, id); });
    fields_.push_back({label, text, value});
    return id;
}

bool TWizardForm::ReadNumbers() {
    for (const Field& f : fields_) {
        std::string label = f.label;
        while (!label.empty() && (label.back() == ' ' || label.back() == ':')) label.pop_back();
        if (!TryEvaluateText(*f.text, *f.value, false)) {
            ShowCamError("Invalid number in \"" + label + "\": \"" + *f.text + "\"");
            return false;
        }
    }
    return true;
}

void TWizardForm::PeekNumbers() {
    for (const Field& f : fields_) {
        double v = 0;
        if (TryEvaluateText(*f.text, v, false)) *f.value = v;
    }
}

void TWizardForm::Picture(int page, std::function<TSketch()> sketch, int width, int height) {
    auto* picture = new TWizardPicture(d.ControlOwner(), width, height);
    picture->SetName("Picture" + std::to_string(pictures_.size() + 1));
    d.AddCustom(page, "", picture, nullptr, nullptr);
    pictures_.push_back({picture, std::move(sketch)});
}

void TWizardForm::ShowPictures() {
    PeekNumbers();
    for (auto& [picture, sketch] : pictures_) picture->SetSketch(sketch());
}

void TWizardForm::Help(const std::string& topic) {
    d.AddBottomButton("&Help", [topic] { ShowHelpTopic(topic); });
}

bool WriteProgram(const std::function<TCamResult(tncpost&)>& write) {
    TSetupStorePostSettings source(ZVXSetupDlg());
    tncpost post(source);
    const TCamResult r = write(post);
    if (!r.Ok()) {
        ShowCamError(r.Message);
        return false;
    }
    post.CopyToClipboard();
    return true;
}

}  // namespace nv
