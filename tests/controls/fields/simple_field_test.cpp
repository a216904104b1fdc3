// The simple field as a real control offscreen: keys typed into it, the
// clipboard, restore, and the focus protocol between two fields.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "controls/fields/intl_sup.h"
#include "controls/fields/simple_field.h"
#include "platform/base/clipboard.h"
#include "platform/gui/application.h"
#include "platform/gui/button.h"
#include "platform/gui/qt_internal.h"
#include "tests/controls/fields/field_fixture.h"
#include "tests/controls/misc/gui_fixture.h"

namespace nv {
namespace {

using namespace platform;
using namespace fields::testing;

TEST(SimpleFieldKeys, ScriptsOfRealKeys) {
    struct Case {
        const char* name;
        TSimpleDataType type;
        bool comma;
        std::function<void(FieldForm&)> script;
        const char* text;
        int beeps;
    };
    const Case cases[] = {
        {"letters beep", TSimpleDataType::sftLongInt, false, [](FieldForm& f) { f.Type("12a"); }, "12", 1},
        {"comma decimal", TSimpleDataType::sftReal, true, [](FieldForm& f) { f.Type("1,5.2"); }, "1,52", 1},
        {"paste", TSimpleDataType::sftReal, true,
         [](FieldForm& f) {
             SetClipboardText("1.234,5");
             f.Key(Qt::Key_V, Qt::ControlModifier);
         },
         "1234,5", 0},
        {"ctrl+z restores", TSimpleDataType::sftString, false,
         [](FieldForm& f) {
             f.Type("abc");
             f.Key(Qt::Key_Z, Qt::ControlModifier);
         },
         "", 0},
        {"alt+backspace restores", TSimpleDataType::sftString, false,
         [](FieldForm& f) {
             f.Type("abc");
             f.Key(Qt::Key_Backspace, Qt::AltModifier);
         },
         "", 0},
        {"left and backspace", TSimpleDataType::sftString, false,
         [](FieldForm& f) {
             f.Type("abcd");
             f.Key(Qt::Key_Left);
             f.Key(Qt::Key_Backspace);
         },
         "abd", 0},
        {"forced insert ignores Ins", TSimpleDataType::sftString, false,
         [](FieldForm& f) {
             f.a->Model().SetOptions(f.a->Model().Options() + TUiEntryFieldOptions{TUiEntryFieldOption::efoForceInsert});
             f.Type("bc");
             f.Key(Qt::Key_Home);
             f.Key(Qt::Key_Insert);
             f.Type("a");
         },
         "abc", 0},
        {"Ins overtypes", TSimpleDataType::sftString, false,
         [](FieldForm& f) {
             f.Type("bc");
             f.Key(Qt::Key_Home);
             f.Key(Qt::Key_Insert);
             f.Type("a");
             f.Key(Qt::Key_Insert);
         },
         "ac", 0},
        {"set text pastes through the mask", TSimpleDataType::sftWord, false,
         [](FieldForm& f) {
             f.Type("1");
             f.a->Perform(WM_SETTEXT, 0, intptr_t("4x2"));
         },
         "42", 0},
        {"home types in front", TSimpleDataType::sftString, false,
         [](FieldForm& f) {
             f.Type("bc");
             f.Key(Qt::Key_Home);
             f.Type("a");
         },
         "abc", 0},
    };
    for (const Case& c : cases) {
        FieldForm f(c.comma);
        f.a->SetDataType(c.type);
        f.a->Model().SetEditText("");
        f.b->SetFocus();
        f.a->SetFocus();  // the restore copy is the empty text
        Pump();
        const int beeps = BeepCount();
        c.script(f);
        EXPECT_EQ(f.a->EditString(), c.text) << c.name;
        EXPECT_EQ(BeepCount() - beeps, c.beeps) << c.name;
    }
}

TEST(SimpleFieldKeys, AltAndKeypadDigitsComposeOneCharacter) {
    // Alt held, digits typed on the keypad (or the main keys), then Alt
    // released, as separate key events so that Alt stays down in between.
    auto send = [](QEvent::Type type, int key, Qt::KeyboardModifiers m, const QString& text = {}) {
        QKeyEvent e(type, key, m, text);
        QApplication::sendEvent(QApplication::focusWidget(), &e);
    };
    auto compose = [&](FieldForm&, const char* digits, Qt::KeyboardModifiers where = Qt::KeypadModifier) {
        send(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        for (const char* d = digits; *d; ++d) {
            const int key = Qt::Key_0 + (*d - '0');
            send(QEvent::KeyPress, key, Qt::AltModifier | where, QString(QChar(*d)));
            send(QEvent::KeyRelease, key, Qt::AltModifier | where, QString(QChar(*d)));
        }
        send(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        Pump();
    };
    struct Case {
        TSimpleDataType type;
        const char* digits;
        const char* text;
        int beeps;
    };
    const Case cases[] = {
        {TSimpleDataType::sftString, "65", "A", 0},
        {TSimpleDataType::sftString, "0233", "\xE9", 0},  // the code itself
        {TSimpleDataType::sftString, "130", "\xE9", 0},   // the OEM character of the code
        {TSimpleDataType::sftString, "321", "A", 0},       // taken modulo 256
        {TSimpleDataType::sftLongInt, "65", "", 1},        // composed, then refused by the mask
        {TSimpleDataType::sftLongInt, "055", "7", 0},
    };
    for (const Case& c : cases) {
        FieldForm f;
        f.controller->SetEntryOptions({TUiBaseEFOption::efoBeepOnError});
        f.a->SetDataType(c.type);
        f.a->SetEditText("");
        const int beeps = BeepCount();
        compose(f, c.digits);
        EXPECT_EQ(f.a->EditString(), c.text) << c.digits;
        EXPECT_EQ(BeepCount() - beeps, c.beeps) << c.digits;
    }
    // Digits with Alt on the main keys compose nothing.
    FieldForm f;
    compose(f, "65", Qt::NoModifier);
    EXPECT_EQ(f.a->EditString(), "");
}

TEST(SimpleFieldKeys, ANewDataTypeMakesTheWindowAnewWithTheEmptyValue) {
    FieldForm f;
    f.Type("abc");
    f.Key(Qt::Key_Insert);  // overtype
    f.a->SetBorderStyle(bsNone);  // other re-creations keep the value
    EXPECT_EQ(f.a->EditString(), "abc");
    f.a->SetDataType(TSimpleDataType::sftWord);
    EXPECT_EQ(f.a->EditString(), "0");
    EXPECT_EQ(f.a->MaxLength(), 5);
    EXPECT_EQ(f.a->PictureMask(), '9');
    EXPECT_EQ(f.a->RangeHi(), "65535");
    // The empty value is set into a focused field: it is selected.
    EXPECT_EQ(f.a->Model().SelStart(), 0);
    EXPECT_EQ(f.a->Model().SelEnd(), 1);
    EXPECT_TRUE(f.a->Model().insertMode);
    EXPECT_TRUE(f.a->Focused());
    f.Key(Qt::Key_End);
    f.Type("12");
    EXPECT_EQ(f.a->EditString(), "012");
}

TEST(SimpleFieldKeys, DraggingAndDoubleClickingSelect) {
    FieldForm f;
    f.Type("abc def");
    f.b->SetFocus();
    Pump();
    QWidget* w = WidgetOf(*f.a);
    const TFont& font = f.a->Font();
    const int y = f.a->ClientHeight() / 2;
    // Client x of the boundary before character i (the frame lies outside the client area).
    auto at = [&](int i) {
        const int frame = (f.a->Width() - f.a->ClientWidth()) / 2;
        return frame + f.a->TextMargin() - 1 + font.TextWidth(f.a->EditString().substr(0, size_t(i)));
    };
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(at(1) + 1, y));
    Pump();
    EXPECT_TRUE(f.a->Focused());
    EXPECT_EQ(f.a->Model().Caret(), 1);
    QTest::mouseMove(w, QPoint(at(5) + 1, y));
    Pump();
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(at(5) + 1, y));
    Pump();
    EXPECT_EQ(f.a->Model().SelStart(), 1);
    EXPECT_EQ(f.a->Model().SelEnd(), 5);
    // The word under the mouse with the blanks after it.
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(at(1) + 1, y));
    Pump();
    EXPECT_EQ(f.a->Model().SelStart(), 0);
    EXPECT_EQ(f.a->Model().SelEnd(), 4);
}

TEST(SimpleFieldKeys, PasswordsNeverReachTheClipboard) {
    FieldForm f;
    f.a->Model().SetOptions(f.a->Model().Options() + TUiEntryFieldOptions{TUiEntryFieldOption::efoPasswordMode});
    f.Type("secret");
    SetClipboardText("before");
    f.a->SelectAll();
    f.Key(Qt::Key_C, Qt::ControlModifier);
    f.Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(GetClipboardText(), "before");
    EXPECT_EQ(f.a->EditString(), "secret");
    EXPECT_EQ(f.a->DisplayString(), "******");
}

TEST(SimpleFieldKeys, OwnMenuStatesAndActions) {
    FieldForm f;
    auto states = [&] {
        std::string s;
        for (TMenuItem* i : f.a->OwnMenu(0, 0, false)) s += !i ? '-' : i->Enabled() ? '1' : '0';
        return s;
    };
    SetClipboardText("x");
    EXPECT_EQ(states(), "0-0010-0");  // nothing typed, nothing selected
    f.Type("abc");
    f.a->SelectAll();
    EXPECT_EQ(states(), "1-1111-0");
    f.a->OwnMenu(0, 0, false)[3]->Click();
    EXPECT_EQ(GetClipboardText(), "abc");
    f.a->OwnMenu(0, 0, false)[0]->Click();  // Restore
    EXPECT_EQ(f.a->EditString(), "");
    f.a->Model().SetOptions(f.a->Model().Options() + TUiEntryFieldOptions{TUiEntryFieldOption::efoReadOnly});
    EXPECT_EQ(states(), "0-0000-0");
}

TEST(SimpleFieldFocus, TabFromAnInvalidFieldReportsOnceAndReturns) {
    FieldForm f;
    f.a->SetDataType(TSimpleDataType::sftInteger);
    f.a->Model().SetRangeLo("0");
    f.a->Model().SetRangeHi("10");
    f.b->SetFocus();
    f.a->SetFocus();
    Pump();
    f.preEdits.clear();
    f.Type("99");
    f.Key(Qt::Key_Tab);
    ASSERT_TRUE(WaitFor([&] { return !f.errors.empty() && f.a->Focused(); }));
    Pump();
    ASSERT_EQ(f.errors.size(), 1u);
    EXPECT_EQ(f.errors[0], "256 Value is not within required range A");
    EXPECT_TRUE(f.a->Focused());
    EXPECT_EQ(f.a->EditString(), "99");
    EXPECT_EQ(f.preEdits, "A");  // the return, never B's transient arrival
    // B, left with the focus taken back, is released at the cursor in its own coordinates.
    ASSERT_EQ(f.b->ups.size(), 1u);
    const TPoint at = f.b->ScreenToClient(GetCursorPos());
    EXPECT_EQ(f.b->ups[0], MakeLParam(at.x, at.y));
    EXPECT_NE(f.b->ClientToScreen({0, 0}).x, 0);
    EXPECT_FALSE(f.controller->ErrorPending());
    // The restore copy is the text the field returned with.
    f.Type("5");
    f.Key(Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(f.a->EditString(), "99");
    // A second failing exit reports again.
    f.Key(Qt::Key_Tab);
    ASSERT_TRUE(WaitFor([&] { return f.errors.size() == 2 && f.a->Focused(); }));
    // Fixed, the field lets the focus go.
    f.Key(Qt::Key_End);
    f.Key(Qt::Key_Backspace);
    f.Key(Qt::Key_Backspace);
    f.Type("7");
    f.Key(Qt::Key_Tab);
    ASSERT_TRUE(WaitFor([&] { return f.b->Focused(); }));
    EXPECT_EQ(f.errors.size(), 2u);
}

TEST(SimpleFieldFocus, ARequiredFieldLeftEmptyReports258) {
    FieldForm f;
    f.a->SetDataType(TSimpleDataType::sftWord);
    f.a->Model().SetOptions(f.a->Model().Options() + TUiEntryFieldOptions{TUiEntryFieldOption::efoInputRequired});
    f.a->Model().SetUninitialized(true);
    EXPECT_EQ(f.a->EditString(), "0");  // a number, but never typed: it counts as empty
    f.b->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return !f.errors.empty() && f.a->Focused(); }));
    EXPECT_EQ(f.errors[0], "258 A value is required in this field A");
    // The value read by a program neither applies the rule nor reports.
    uint16_t v = 9;
    EXPECT_EQ(f.a->ValidateAndGetValue(&v), 0);
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(f.a->CheckValid());
    ASSERT_TRUE(WaitFor([&] { return f.errors.size() == 2; }));
}

TEST(SimpleFieldFocus, AnExceptionInTheReportStaysInItsMessage) {
    FieldForm f;
    f.a->SetDataType(TSimpleDataType::sftByte);
    f.b->SetFocus();
    f.a->SetFocus();
    Pump();
    std::vector<std::string> caught;
    TApplication& app = misc::testing::App();
    app.OnException = [&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            caught.push_back(x.what());
        }
    };
    f.controller->OnError = [](TComponent*, uint16_t, const std::string& text) { throw std::runtime_error(text); };
    f.Type("300");
    f.Key(Qt::Key_Tab);
    const bool reported = WaitFor([&] { return !caught.empty() && f.a->Focused(); });
    app.OnException = nullptr;
    ASSERT_TRUE(reported);
    EXPECT_EQ(caught, std::vector<std::string>{"Value is not within required range"});
}

TEST(SimpleFieldFocus, LeavingReformatsAndSpecialControlsSkipTheReport) {
    FieldForm f;
    f.a->SetDataType(TSimpleDataType::sftInteger);
    f.b->SetFocus();
    f.a->SetFocus();
    Pump();
    f.Type("007");
    f.Key(Qt::Key_Tab);
    ASSERT_TRUE(WaitFor([&] { return f.b->Focused(); }));
    EXPECT_EQ(f.a->EditString(), "7");

    f.a->Model().SetRangeHi("5");
    f.controller->OnIsSpecialControl = [&](TComponent*, TWinControl* c, bool& special) { special = c == f.button; };
    f.a->SetFocus();
    Pump();
    f.Type("9");
    f.button->SetFocus();
    Pump();
    QTest::qWait(50);
    Pump();
    EXPECT_TRUE(f.errors.empty());
    EXPECT_TRUE(f.button->Focused());
    EXPECT_TRUE(f.a->Model().modified);
}

TEST(SimpleFieldPaint, SelectionInHighlightColours) {
    FieldForm f;
    f.Type("WWWW");
    f.a->SelectAll();
    TBitmap p = misc::testing::Picture(*f.a);
    const int y = f.a->ClientHeight() / 2;
    int highlighted = 0;
    for (int x = 0; x < 40; ++x) highlighted += p.Pixel(x, y) == misc::testing::Rgb(clHighlight);
    EXPECT_GT(highlighted, 5);
    EXPECT_EQ(p.Pixel(f.a->ClientWidth() - 3, y), misc::testing::Rgb(clWindow));
    f.a->Perform(EM_SETSEL, 0, MakeLParam(0xFFFF, 0));
    p = misc::testing::Picture(*f.a);
    highlighted = 0;
    for (int x = 0; x < 40; ++x) highlighted += p.Pixel(x, y) == misc::testing::Rgb(clHighlight);
    EXPECT_EQ(highlighted, 0);
}

TEST(SimpleFieldPaint, RightAlignedTextEndsAtTheRightMargin) {
    FieldForm f;
    f.Type("WW");
    f.a->Model().SetOptions(f.a->Model().Options() + TUiEntryFieldOptions{TUiEntryFieldOption::efoRightAlign});
    f.a->SelectAll();
    const TBitmap p = misc::testing::Picture(*f.a);
    const int y = f.a->ClientHeight() / 2;
    int first = -1, last = -1;
    for (int x = 0; x < f.a->ClientWidth(); ++x)
        if (p.Pixel(x, y) == misc::testing::Rgb(clHighlight)) {
            if (first < 0) first = x;
            last = x;
        }
    EXPECT_GT(first, f.a->ClientWidth() / 2);
    EXPECT_GE(last, f.a->ClientWidth() - 6);
    // A click left of the text puts the caret at its start.
    f.a->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(first - 10, y));
    EXPECT_EQ(f.a->Model().Caret(), 0);
}

TEST(SimpleFieldPaint, SoftValidationErrorFillsRed) {
    FieldForm f;
    f.a->SetDataType(TSimpleDataType::sftByte);
    f.a->Model().SetOptions(f.a->Model().Options() + TUiEntryFieldOptions{TUiEntryFieldOption::efoSoftValidation});
    f.b->SetFocus();
    f.a->SetFocus();
    Pump();
    f.Type("999");
    f.Key(Qt::Key_Tab);
    ASSERT_TRUE(WaitFor([&] { return f.b->Focused(); }));
    EXPECT_TRUE(f.errors.empty());
    EXPECT_TRUE(f.a->Model().errorShown);
    const TBitmap p = misc::testing::Picture(*f.a);
    EXPECT_EQ(p.Pixel(f.a->ClientWidth() - 3, 2), misc::testing::Rgb(clRed));
}

}  // namespace
}  // namespace nv
