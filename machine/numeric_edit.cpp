#include "machine/numeric_edit.h"

#include <functional>
#include <string>

#include "platform/gui/edit.h"
#include "controls/misc/bound_dialog.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

double Evaluate(const std::string& text, const std::function<void(const std::string&)>& write,
                const std::function<void()>& focus) {
    TEditFieldEvaluation e = EvaluateEditFieldText(text);
    if (e.Code == 0) {
        write(e.Text);
        return e.Value;
    }
    ShowEditFieldError(e);
    focus();
    return 0;
}

}  // namespace

double EvaluateEditField(platform::TEdit& Edit) {
    return Evaluate(
        Edit.Text(), [&](const std::string& t) { Edit.SetText(t); }, [&] { Edit.SetFocus(); });
}

double EvaluateEditField(TBoundDialog& Dialog, int Control) {
    return Evaluate(
        Dialog.ControlText(Control), [&](const std::string& t) { Dialog.SetControlText(Control, t); },
        [&] { Dialog.FocusControl(Control); });
}

}  // namespace nv
