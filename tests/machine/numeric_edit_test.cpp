#include "machine/numeric_edit.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/message_box.h"
#include "tests/machine/machine_app.h"
#include "platform/gui/edit.h"
#include "controls/misc/bound_dialog.h"

namespace nv {
namespace {

struct NumericEditTest : ::testing::Test {
    NumericEditTest() {
        test::MachineApp();
        platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            boxes.push_back(r);
            return static_cast<int>(platform::mrOk);
        });
    }
    ~NumericEditTest() override {
        platform::SetMessageHandler({});
        TBoundDialog::SetShownHookForTesting(nullptr);
    }
    std::vector<platform::MessageRequest> boxes;
};

TEST_F(NumericEditTest, EditControlReceivesTheValueOrKeepsTheTypedText) {
    platform::TEdit edit;
    struct Case {
        const char* typed;
        const char* shown;
        double value;
    } cases[] = {{"2(3+4)", "14.00000", 14}, {"", "0.00000", 0}, {"sqrt(9)", "3.00000", 3}, {"1/8", "0.12500", 0.125}};
    for (const Case& c : cases) {
        edit.SetText(c.typed);
        EXPECT_DOUBLE_EQ(EvaluateEditField(edit), c.value) << c.typed;
        EXPECT_EQ(edit.Text(), c.shown) << c.typed;
    }
    EXPECT_TRUE(boxes.empty());

    edit.SetText("5/0");
    EXPECT_EQ(EvaluateEditField(edit), 0);
    EXPECT_EQ(edit.Text(), "5/0");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("Division by zero"), std::string::npos);
    EXPECT_NE(boxes[0].text.find("5/ >>0"), std::string::npos);
    EXPECT_EQ(boxes[0].helpContext, 100);
    EXPECT_EQ(boxes[0].type, platform::MsgDlgType::mtWarning);
}

// In a dialog, leaving the box evaluates it; an error keeps the text and
// asks for the focus back.
TEST_F(NumericEditTest, BoundTextControlIsEvaluatedWhenLeft) {
    std::string field = "1.0", other;
    std::string afterGood, afterBad;
    int focusAfterBad = -1, focusAfterGood = -1;
    TBoundDialog d("Numbers");
    int page = d.AddPage("Page");
    int box = d.AddText(page, "Amount ", &field);
    d.AddText(page, "Other", &other);
    d.SetControlExit(box, [&] { EvaluateEditField(d, box); });
    d.Load();
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& dlg) {
        dlg.SetControlText(box, "2.5+0.125");
        dlg.ExitControl(box);
        afterGood = dlg.ControlText(box);
        focusAfterGood = dlg.FocusRequested();
        dlg.SetControlText(box, "(1+2");
        dlg.ExitControl(box);
        afterBad = dlg.ControlText(box);
        focusAfterBad = dlg.FocusRequested();
        dlg.SetControlText(box, "3/8");
        dlg.ExitControl(box);
        dlg.Close(platform::mrOk);
    });
    EXPECT_EQ(d.Exec(), platform::mrOk);
    EXPECT_EQ(afterGood, "2.62500");
    EXPECT_EQ(focusAfterGood, 0);
    EXPECT_EQ(afterBad, "(1+2");
    EXPECT_EQ(focusAfterBad, box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("Illegal or missing parentheses"), std::string::npos);
    EXPECT_EQ(field, "0.37500");
}

// A real focus change out of the box runs the evaluation.
TEST_F(NumericEditTest, LeavingTheBoxByFocusEvaluatesIt) {
    std::string field = "1.0", other;
    TBoundDialog d("Numbers");
    int page = d.AddPage("Page");
    int box = d.AddText(page, "Amount ", &field);
    int next = d.AddText(page, "Other", &other);
    d.SetControlExit(box, [&] { EvaluateEditField(d, box); });
    d.Load();
    std::string shown;
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& dlg) {
        dlg.FocusControl(box);
        test::MachineApp().ProcessMessages();
        dlg.SetControlText(box, "3/8");
        dlg.FocusControl(next);
        test::MachineApp().ProcessMessages();
        shown = dlg.ControlText(box);
        dlg.Close(platform::mrCancel);
    });
    d.Exec();
    EXPECT_EQ(shown, "0.37500");
}

}  // namespace
}  // namespace nv
