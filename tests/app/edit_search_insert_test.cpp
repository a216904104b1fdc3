// The search and insert commands from the main window offscreen: find,
// find next, the NC searches, replace all, find and add/delete lines, the
// read-only switch, and each insert dialog, with the clipboard untouched.
#include "app/edit_search_insert.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "shell/core/workbench_env.h"
#include "machine/core/setup_store.h"
#include "platform/base/clipboard.h"
#include "platform/base/message_box.h"
#include "controls/misc/bound_dialog.h"
#include "platform/gui/common_dialogs.h"
#include "shell/core/macro_library.h"
#include "app/main_form.h"
#include "app/mdi_child.h"
#include "dialog_keys.h"
#include "main_form_driving.h"
#include "shell_test_app.h"
#include "support/test_support.h"

namespace nv {
namespace {

using test::App;

struct EditSearchInsertTest : ::testing::Test {
    EditSearchInsertTest() {
        App();
        env = std::make_unique<test::WorkbenchEnv>();
        platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            boxes.push_back(r.text);
            if (answers.empty()) return static_cast<int>(platform::mrOk);
            int a = answers.front();
            answers.pop_front();
            return a;
        });
        platform::DialogAnswers d;
        d.input = [this](const std::string& prompt, std::string& v) {
            prompts.push_back(prompt);
            if (inputs.empty()) return false;
            v = inputs.front();
            inputs.pop_front();
            return true;
        };
        platform::SetDialogAnswersForTesting(d);
        test::WriteFile(MainIniPath, "[GENERAL]\r\nSTARTNEWWINDOW=0\r\n");
        test::WriteFile(MachinesIniPath, "[MACHINE NAMES]\r\nNUMBER=1\r\nMACHINE1=Haas\r\n[Haas]\r\nFORMAT=1\r\n");
        CurrentMachine = "Haas";
        SearchState() = {};
        form = std::make_unique<TMainForm>();
        platform::SetClipboardText("the user's");
    }
    ~EditSearchInsertTest() override {
        TBoundDialog::SetShownHookForTesting(nullptr);
        form.reset();
        platform::SetDialogAnswersForTesting({});
        platform::SetMessageHandler({});
        env.reset();
    }
    TUiCustomTextFileEditor& Open(const std::string& text) { return test::OpenProgram(*form, *env, text); }
    void Answer(std::function<void(TBoundDialog&)> set, int result = platform::mrOk) {
        test::AnswerDialog(std::move(set), result);
    }
    std::string Text(TUiCustomEditor& e) { return test::ParaTexts(e); }
    int Line(TUiCustomEditor& e) {
        int col;
        return e.GetCaretPosition(col);
    }

    std::unique_ptr<test::WorkbenchEnv> env;
    std::unique_ptr<TMainForm> form;
    std::vector<std::string> boxes, prompts;
    std::deque<int> answers;
    std::deque<std::string> inputs;
};

TEST_F(EditSearchInsertTest, FindFindNextAndTheNcSearches) {
    TUiCustomTextFileEditor& e = Open("%\r\nT1 M6\r\nG01 x1.\r\nT2 M6\r\nG01 X2. (CUT)\r\n");
    // The find dialog is modeless: typed into by keys, its Find Next button
    // pressed by the space bar; it closes itself after the search.
    form->Run("search.find");
    TBoundDialog* d = ShownSearchDialogForTesting();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->Showing());
    auto* window = dynamic_cast<platform::TForm*>(d->ControlOwner());
    ASSERT_TRUE(window);
    // At (150, 150) on the screen, give or take the window frame's border.
    EXPECT_NEAR(window->Left(), 150, 4);
    EXPECT_NEAR(window->Top(), 150, 4);
    test::TypeInto(*d, d->FindControl("Fi&nd what:"), "X");
    test::PressKey(*d, d->FindControl("&Find Next"), Qt::Key_Space);
    EXPECT_FALSE(d->Showing());
    EXPECT_EQ(Line(e), 3);  // any case
    form->Run("search.find_next");
    EXPECT_EQ(Line(e), 5);
    form->Run("search.find_next");
    EXPECT_EQ(boxes, std::vector<std::string>{"Search string 'X' not found"});

    e.SetCaretPosition(1, 1);
    form->Run("search.find_next_t");
    form->Run("search.find_next_t");
    EXPECT_EQ(Line(e), 4);
    e.SetCaretPosition(1, 1);
    form->Run("search.find_next");  // F3 repeats "T"
    EXPECT_EQ(Line(e), 2);
    form->Run("search.find_next_comment");
    EXPECT_EQ(Line(e), 5);
    EXPECT_EQ(e.SelectedText(), "(");

    // Match case from the replace dialog, and replace all; the replace
    // dialog stays open beside the program, and the user may edit the
    // program while it is (a second replace all after typing).
    e.SetCaretPosition(1, 1);
    form->Run("search.replace");
    d = ShownSearchDialogForTesting();
    ASSERT_TRUE(d);
    test::TypeInto(*d, d->FindControl("Fi&nd what:"), "X");
    test::TypeInto(*d, d->FindControl("Re&place with:"), "Y");
    test::PressKey(*d, d->FindControl("Match &case"), Qt::Key_Space);
    test::PressKey(*d, d->FindControl("Replace &All"), Qt::Key_Space);
    EXPECT_TRUE(d->Showing());
    EXPECT_EQ(Text(e), "%|T1 M6|G01 x1.|T2 M6|G01 Y2. (CUT)||");
    e.SetCaretPosition(1, 1);
    e.InsertText("X3. ");
    e.SetCaretPosition(1, 1);
    test::PressKey(*d, d->FindControl("Replace &All"), Qt::Key_Space);
    EXPECT_EQ(Text(e), "Y3. %|T1 M6|G01 x1.|T2 M6|G01 Y2. (CUT)||");
    test::PressKey(*d, d->FindControl("Close"), Qt::Key_Space);
    EXPECT_FALSE(d->Showing());
    EXPECT_EQ(platform::GetClipboardText(), "the user's");

    // A search text longer than 255 characters is searched whole.
    std::string longText = std::string(300, 'A');
    e.SetCaretPosition(1, 1);
    e.InsertText(longText + "B\r\n" + longText + "C\r\n");
    e.SetCaretPosition(1, 1);
    form->Run("search.find");
    ShownSearchDialogForTesting()->SetControlText(ShownSearchDialogForTesting()->FindControl("Fi&nd what:"),
                                                  longText + "C");
    ShownSearchDialogForTesting()->ClickButton(ShownSearchDialogForTesting()->FindControl("&Find Next"));
    EXPECT_EQ(Line(e), 2);
    EXPECT_EQ(e.SelectedText(), longText + "C");

    form->Run("window.read_only");
    EXPECT_TRUE(e.ReadOnly());
    form->Run("window.read_only");
    EXPECT_FALSE(e.ReadOnly());
}

// FORCECAPS (on as shipped) puts typed letters in upper case in the NC
// editor window only: the find dialog keeps what was typed, and the
// keyboard's Caps Lock is left alone (nothing presses it).
// Go to line asks with the line count and proposes line 1; only a whole
// number that names a line moves the caret, anything else leaves it where it is.
TEST_F(EditSearchInsertTest, GoToLineMovesOnlyToALineOfTheProgram) {
    TUiCustomTextFileEditor& e = Open("%\r\nO1000\r\nT1 M6\r\nG01 X1.\r\nM30\r\n");
    const int lines = e.LineCount();
    std::vector<std::string> proposed;
    platform::DialogAnswers d;
    d.input = [&](const std::string& prompt, std::string& v) {
        prompts.push_back(prompt);
        proposed.push_back(v);
        v = inputs.front();
        inputs.pop_front();
        return true;
    };
    platform::SetDialogAnswersForTesting(d);
    const struct {
        const char* typed;
        int line;  // the caret's line afterwards
    } cases[] = {{"3", 3}, {" 4 ", 4}, {"1", 1}, {"2x", 1}, {"0", 1}, {"-2", 1}, {"", 1}, {"99", 1}};
    for (const auto& c : cases) {
        if (c.line == 1) e.SetCaretPosition(1, 1);
        inputs = {c.typed};
        EXPECT_TRUE(form->Run("search.goto_line"));
        EXPECT_EQ(Line(e), c.line) << "typed '" << c.typed << "'";
    }
    EXPECT_EQ(prompts.back(), "Enter Line Number (1 to " + std::to_string(lines) + ")");
    EXPECT_EQ(proposed.back(), "1");
    // F4 in the editor asks the same.
    auto& child = static_cast<TMDIChild&>(*form->Workbench().ActiveWindow());
    inputs = {"5"};
    QTest::keyClick(test::KeyTarget(&child.Control()), Qt::Key_F4);
    App().ProcessMessages();
    EXPECT_EQ(Line(e), 5);
    EXPECT_TRUE(inputs.empty());
}

TEST_F(EditSearchInsertTest, TypedLettersGoInUpperCaseInTheEditorWindowOnly) {
    TUiCustomTextFileEditor& e = Open("");
    auto& child = static_cast<TMDIChild&>(*form->Workbench().ActiveWindow());
    test::TypeKeys(test::KeyTarget(&child.Control()), "g01 x1.5 (op 1)");
    EXPECT_EQ(e.GetPrintableLine(1), "G01 X1.5 (OP 1)");
    form->Run("search.find");
    TBoundDialog* d = ShownSearchDialogForTesting();
    ASSERT_TRUE(d);
    test::TypeInto(*d, d->FindControl("Fi&nd what:"), "op");
    EXPECT_EQ(d->ControlText(d->FindControl("Fi&nd what:")), "op");
    d->Close(platform::mrCancel);

    // Off: a new window takes the letters as typed.
    ForceCaps = false;
    form->Run("file.new");
    App().ProcessMessages();
    auto& plain = static_cast<TMDIChild&>(*form->Workbench().ActiveWindow());
    ASSERT_NE(&plain, &child);
    test::TypeKeys(test::KeyTarget(&plain.Control()), "g01 x1.");
    EXPECT_EQ(plain.Editor().GetPrintableLine(1), "g01 x1.");
    ForceCaps = true;
}

// Ctrl+N in the editor window is Find Next -F- (it opens no new window);
// Enter in the find dialog runs Find Next.
TEST_F(EditSearchInsertTest, CtrlNFindsTheNextFeedAndEnterFindsNext) {
    TUiCustomTextFileEditor& e = Open("%\r\nG01 X1. F200.\r\nX2.\r\nG01 X3. F300.\r\n");
    auto& child = static_cast<TMDIChild&>(*form->Workbench().ActiveWindow());
    QTest::keyClick(test::KeyTarget(&child.Control()), Qt::Key_N, Qt::ControlModifier);
    App().ProcessMessages();
    EXPECT_EQ(form->Workbench().Windows().size(), 1u);
    EXPECT_EQ(Line(e), 2);
    QTest::keyClick(test::KeyTarget(&child.Control()), Qt::Key_N, Qt::ControlModifier);
    App().ProcessMessages();
    EXPECT_EQ(Line(e), 4);

    e.SetCaretPosition(1, 1);
    form->Run("search.find");
    TBoundDialog* d = ShownSearchDialogForTesting();
    ASSERT_TRUE(d);
    test::TypeInto(*d, d->FindControl("Fi&nd what:"), "x2");
    test::PressKey(*d, d->FindControl("Fi&nd what:"), Qt::Key_Return);
    EXPECT_EQ(Line(e), 3);
    EXPECT_FALSE(d->Showing());
}

// Replace All is one command: one Ctrl+Z in the editor window gives the
// program back byte for byte, and one Redo replaces every hit again.
TEST_F(EditSearchInsertTest, OneCtrlZUndoesAReplaceAllOfALongProgram) {
    std::string text;
    for (int i = 1; i <= 50000; ++i) text += "N" + std::to_string(i) + " G01 X" + std::to_string(i % 97) + ". Y1.\r\n";
    TUiCustomTextFileEditor& e = Open(text);
    const std::string before = Text(e);
    form->Run("search.replace");
    TBoundDialog* d = ShownSearchDialogForTesting();
    ASSERT_TRUE(d);
    test::TypeInto(*d, d->FindControl("Fi&nd what:"), "x");
    test::TypeInto(*d, d->FindControl("Re&place with:"), "U");
    auto& shown = static_cast<TMDIChild&>(*form->Workbench().ActiveWindow()).Control();
    shown.Repaint();
    App().ProcessMessages();
    const int paints = shown.PaintCount();
    test::PressKey(*d, d->FindControl("Replace &All"), Qt::Key_Space);
    for (int i = 0; i < 5; ++i) App().ProcessMessages();
    EXPECT_GT(shown.PaintCount(), paints);  // the window shows the replaced text
    test::PressKey(*d, d->FindControl("Close"), Qt::Key_Space);
    ASSERT_EQ(e.GetPrintableLine(50000), "N50000 G01 U45. Y1.");
    const std::string after = Text(e);
    auto& child = static_cast<TMDIChild&>(*form->Workbench().ActiveWindow());
    QTest::keyClick(test::KeyTarget(&child.Control()), Qt::Key_Z, Qt::ControlModifier);
    App().ProcessMessages();
    EXPECT_TRUE(Text(e) == before);  // (not printed: 50,000 lines)
    EXPECT_FALSE(e.CanUndo());
    e.Redo();
    EXPECT_TRUE(Text(e) == after);
}

// Undo and Redo of a Replace All repaint what they change: the window's
// pixels are those of a full repaint afterwards, whether the replacement
// kept the length of the text or not.
TEST_F(EditSearchInsertTest, UndoAndRedoOfAReplaceAllShowWhatTheTextHolds) {
    std::string text;
    for (int i = 1; i <= 8; ++i) text += "N" + std::to_string(i * 10) + " G01 X" + std::to_string(i) + ". F400.\r\n";
    TUiCustomTextFileEditor& e = Open(text);
    auto& child = static_cast<TMDIChild&>(*form->Workbench().ActiveWindow());
    TUiTextFileEditorControl& shown = child.Control();
    QWidget* w = platform::WidgetOf(shown);
    auto grab = [w] { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // What the window shows now against what a full repaint paints.
    auto showsTheText = [&] {
        for (int i = 0; i < 3; ++i) App().ProcessMessages();
        const QImage now = grab();
        shown.Repaint();
        return now == grab();
    };
    const std::string before = Text(e);
    for (const char* with : {"F450.", "F4500.", "F4."}) {
        SCOPED_TRACE(with);
        form->Run("search.replace");
        TBoundDialog* d = ShownSearchDialogForTesting();
        ASSERT_TRUE(d);
        test::TypeInto(*d, d->FindControl("Fi&nd what:"), "F400.");
        test::TypeInto(*d, d->FindControl("Re&place with:"), with);
        test::PressKey(*d, d->FindControl("Replace &All"), Qt::Key_Space);
        test::PressKey(*d, d->FindControl("Close"), Qt::Key_Space);
        const std::string after = Text(e);
        ASSERT_NE(after, before);
        EXPECT_TRUE(showsTheText());
        QTest::keyClick(test::KeyTarget(&shown), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Text(e), before);
        EXPECT_TRUE(showsTheText());
        form->Run("edit.redo");
        EXPECT_EQ(Text(e), after);
        EXPECT_TRUE(showsTheText());
        form->Run("edit.undo");
        EXPECT_EQ(Text(e), before);
        EXPECT_TRUE(showsTheText());
    }
}

TEST_F(EditSearchInsertTest, FindAndAddLineAfterTheLastLine) {
    TUiCustomTextFileEditor& e = Open("T1 M6\r\nG00\r\nT2 M6");  // no line end after the last line
    // Typed and chosen by keys; Enter presses OK.
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        test::TypeInto(d, d.FindControl("Find:"), "m6");
        test::PressKey(d, d.FindControl("Add Line After"), Qt::Key_Space);
        test::TypeInto(d, d.FindControl("Add:"), "G43 H1");
        test::PressFocused(Qt::Key_Return);
    });
    form->Run("search.find_line");
    EXPECT_EQ(Text(e), "T1 M6|G43 H1|G00|T2 M6|G43 H1||");
    EXPECT_EQ(platform::GetClipboardText(), "the user's");
    e.Undo();
    EXPECT_EQ(Text(e), "T1 M6|G00|T2 M6||");
}

TEST_F(EditSearchInsertTest, InsertDialogs) {
    TUiCustomTextFileEditor& e = Open("");
    // The comment and the expression typed by keys; Enter presses OK.
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        test::TypeInto(d, d.FindControl("Comment:"), "X");
        test::PressFocused(Qt::Key_Return);
    });
    form->Run("insert.comment");
    EXPECT_EQ(Text(e), "(X)||");

    e.ClearText();
    std::string shown;
    TBoundDialog::SetShownHookForTesting([&shown](TBoundDialog& d) {
        const int id = d.FindControl("Expression");
        test::TypeInto(d, id, "3/8");
        test::PressFocused(Qt::Key_Tab);  // leaving the box evaluates it
        shown = d.ControlText(id);
        test::PressFocused(Qt::Key_Return);
    });
    form->Run("insert.expression");
    EXPECT_EQ(shown, "0.37500");
    EXPECT_EQ(Text(e), ".375|");
    // A failed evaluation inserts nothing.
    boxes.clear();
    Answer([](TBoundDialog& d) { d.SetControlText(d.FindControl("Expression"), "1/0"); });
    form->Run("insert.expression");
    EXPECT_EQ(Text(e), ".375|");
    ASSERT_EQ(boxes.size(), 1u);

    // The character table by real keys: row 1, column 1 is 'A' (65); two to
    // the right and one down is 'c' (32 + 64 + 3); a control character
    // chosen after a cell wins.
    e.ClearText();
    std::vector<std::string> stats;
    auto pick = [&](std::vector<Qt::Key> keys) {
        Answer([keys, &stats](TBoundDialog& d) {
            auto* table = dynamic_cast<platform::TWinControl*>(d.ControlOwner()->FindComponent("ChrTab"));
            ASSERT_TRUE(table);
            test::KeyTarget(table);
            for (Qt::Key k : keys) test::PressFocused(k);
            stats.push_back(d.ControlText(d.FindControl("Control Character : ") - 1));
        });
        form->Run("insert.special_char");
    };
    pick({});
    EXPECT_EQ(Text(e), "A|");
    pick({Qt::Key_Right, Qt::Key_Right, Qt::Key_Down});
    EXPECT_EQ(Text(e), "Ac|");
    EXPECT_EQ(stats, (std::vector<std::string>{"Chr = 65", "Chr = 99"}));
    Answer([](TBoundDialog& d) {
        test::KeyTarget(dynamic_cast<platform::TWinControl*>(d.ControlOwner()->FindComponent("ChrTab")));
        test::PressFocused(Qt::Key_Right);
        d.SetControlText(d.FindControl("Control Character : "), "<Escape>");
    });
    form->Run("insert.special_char");
    EXPECT_EQ(Text(e), "Ac\x1b|");
    // "(none)" inserts nothing.
    Answer([](TBoundDialog& d) {
        d.SetControlText(d.FindControl("Control Character : "), "Ctrl - B");
        d.SetControlText(d.FindControl("Control Character : "), "(none)");
    });
    form->Run("insert.special_char");
    EXPECT_EQ(Text(e), "Ac\x1b|");

    answers = {platform::mrYes};
    e.ClearText();
    form->Run("insert.date_time");
    EXPECT_EQ(e.ParaList().ParaText(1).front(), '(');
    EXPECT_EQ(e.ParaList().ParaText(1).back(), ')');
    EXPECT_EQ(platform::GetClipboardText(), "the user's");
}

TEST_F(EditSearchInsertTest, MacrosAddSaveAndInsert) {
    TUiCustomTextFileEditor& e = Open("");
    // Cancel in the name box adds nothing.
    Answer([](TBoundDialog& d) { d.ClickButton(d.FindControl("A&dd")); }, platform::mrCancel);
    form->Run("insert.macro");
    EXPECT_TRUE(TMacroLibrary(MachinesIniPath, "Haas").Names().empty());
    prompts.clear();

    inputs = {"Move", "1", "2"};
    Answer([](TBoundDialog& d) {
        d.ClickButton(d.FindControl("A&dd"));
        d.SetControlText(d.FindControl("Contents"), "G01 X#Y# F<##>\nM30");
    });
    form->Run("insert.macro");
    EXPECT_EQ(Text(e), "G01 X1Y2 F<#>|M30||");
    EXPECT_EQ(TMacroLibrary(MachinesIniPath, "Haas").Lines("Move"),
              (std::vector<std::string>{"G01 X#Y# F<##>", "M30"}));
    EXPECT_EQ(prompts, (std::vector<std::string>{"NC-code macros", "Enter Setting for Register -X-",
                                                 "Enter Setting for Register -Y-"}));
    EXPECT_EQ(platform::GetClipboardText(), "the user's");
}

}  // namespace
}  // namespace nv
