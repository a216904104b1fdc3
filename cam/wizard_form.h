#pragma once
// What the wizards' dialogs share: number fields that hold expressions, read
// and checked all before any output, and the writer run for the current
// machine that leaves its program on the clipboard.
#include <functional>
#include <string>
#include <vector>

#include "cam/core/cam_common.h"
#include "cam/core/g76_cycle.h"
#include "controls/misc/bound_dialog.h"
#include "geometry/ncpost.h"
#include "machine/core/setup_store.h"
#include "machine/numeric_edit.h"
#include "machine/setup_post_settings.h"
#include "platform/base/message_box.h"
#include "shell/core/html_help.h"
#include "shell/maths/wmathlib.h"

namespace nv::wizard_ui {

inline void Error(const std::string& text) { platform::MessageDlg(text, platform::MsgDlgType::mtError, platform::mbOK); }

// A dialog whose number fields hold expressions: each is evaluated and
// written back when left, and all are read (and checked) before output.
class TWizardForm {
public:
    explicit TWizardForm(const std::string& caption) : d(caption) {}

    int Number(int page, const std::string& label, std::string* text, double* value) {
        const int id = d.AddText(page, label, text);
        d.SetControlExit(id, [this, id] { EvaluateEditField(d, id); });
        fields_.push_back({label, text, value});
        return id;
    }
    // Every number field into its value; false (after the message naming
    // the field) when one holds no number.
    bool ReadNumbers() {
        for (const Field& f : fields_) {
            std::string label = f.label;
            while (!label.empty() && (label.back() == ' ' || label.back() == ':')) label.pop_back();
            if (!TryEvaluateText(*f.text, *f.value, false)) {
                Error("Invalid number in \"" + label + "\": \"" + *f.text + "\"");
                return false;
            }
        }
        return true;
    }
    void Help(const std::string& topic) {
        d.AddBottomButton("&Help", [topic] { ShowHelpTopic(topic); });
    }

    TBoundDialog d;

private:
    struct Field {
        std::string label;
        std::string* text;
        double* value;
    };
    std::vector<Field> fields_;
};

// Runs one program's writer calls for the current machine; on success the
// program is on the clipboard.
inline bool WriteProgram(const std::function<TCamResult(tncpost&)>& write) {
    TSetupStorePostSettings source(ZVXSetupDlg());
    tncpost post(source);
    const TCamResult r = write(post);
    if (!r.Ok()) {
        Error(r.Message);
        return false;
    }
    post.CopyToClipboard();
    return true;
}

inline std::string Text(double v) { return FixedReal(v); }

}  // namespace nv::wizard_ui
