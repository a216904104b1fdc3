#pragma once
// What the wizards' and calculators' dialogs share: number fields holding
// expressions (evaluated when left, all read and checked before output),
// the error box, and the writer run for the current machine.
#include <functional>
#include <string>
#include <vector>

#include "cam/core/cam_common.h"
#include "cam/core/wizard_sketch.h"
#include "controls/misc/bound_dialog.h"

namespace nv {

class tncpost;
class TWizardPicture;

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
    // The fields that hold a number into their values, without a word about
    // the others (a picture follows the input while it is typed).
    void PeekNumbers();
    // A picture on the page that follows the input: sketch() is drawn at
    // ShowPictures, which the dialog calls after every change of a control
    // or a page.
    void Picture(int page, std::function<TSketch()> sketch, int width = 260, int height = 170);
    void ShowPictures();
    void Help(const std::string& topic);

    TBoundDialog d;

private:
    struct Field {
        std::string label;
        std::string* text;
        double* value;
    };
    std::vector<Field> fields_;
    std::vector<std::pair<TWizardPicture*, std::function<TSketch()>>> pictures_;
};

// Runs one program's writer calls for the current machine; on success the
// program is on the clipboard.
bool WriteProgram(const std::function<TCamResult(tncpost&)>& write);

}  // namespace nv
