#pragma once
// Driving the main window offscreen in the command tests: a program opened
// from a file, a bound dialog answered, an editor's lines as one text.
#include <functional>
#include <string>

#include "controls/misc/bound_dialog.h"
#include "shell/core/workbench_env.h"
#include "platform/base/message_box.h"
#include "app/main_form.h"
#include "shell_test_app.h"
#include "support/test_support.h"

namespace nv::test {

// Starts the window and opens the text as PART.NC in the test's folder.
inline TUiCustomTextFileEditor& OpenProgram(TMainForm& form, WorkbenchEnv& env, const std::string& text) {
    EXPECT_TRUE(form.Start({}));
    App().ProcessMessages();
    std::string path = env.env.File("PART.NC");
    WriteFile(path, text);
    form.Workbench().OpenFileByName(path);
    App().ProcessMessages();
    return form.Workbench().ActiveWindow()->Editor();
}

// The next bound dialog: its controls set, then closed with result; an OK
// the dialog refuses is followed by Cancel when refused is set.
inline void AnswerDialog(std::function<void(TBoundDialog&)> set, int result = platform::mrOk, bool refused = false) {
    TBoundDialog::SetShownHookForTesting([set, result, refused](TBoundDialog& d) {
        if (set) set(d);
        d.Close(result);
        if (refused) d.Close(platform::mrCancel);
    });
}

// A check box of a bound dialog set to a state, whatever it showed before:
// dialogs keep their choices for the run, so a click would toggle whatever
// an earlier test left there.
inline void SetCheck(TBoundDialog& d, const std::string& caption, bool on) {
    const int id = d.FindControl(caption);
    ASSERT_NE(id, 0) << caption;
    if ((d.ControlText(id) == "1") != on) d.ClickButton(id);
    ASSERT_EQ(d.ControlText(id), on ? "1" : "0") << caption;
}

// The paragraphs, each followed by '|'.
inline std::string ParaTexts(const TUiCustomEditor& e) {
    std::string s;
    for (int p = 1; p <= e.ParaCount(); ++p) s += std::string(e.ParaList().ParaText(p)) + "|";
    return s;
}

}  // namespace nv::test
