#pragma once
// What the wizards' and calculators' dialogs share: number fields holding
// expressions (evaluated when left, all read and checked before output),
// the error box, and the writer run for the current machine.
#include <functional>
#include <string>
#include <vector>

#include "cam/core/cam_common.h"
#include "controls/misc/bound_dialog.h"

namespace nv {

class tncpost;

void ShowCamError(const std::string& text);

// A dialog whose number fields hold expressions: each is evaluated and
// written back when left, and all are read (and checked) before output.
class TWizardForm {
public:
    explicit TWizardForm(const std::string& caption) : d(caption) {}

    int Number(int page, const std::string& label, std::string* text, double* value);
    // Every number field into its value; false (after the message naming
    // the field) when one holds no number.
    bool ReadNumbers();
    void Help(const std::string& topic);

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
bool WriteProgram(const std::function<TCamResult(tncpost&)>& write);

}  // namespace nv
