// The picture and numeric fields as real controls offscreen: real keys
// typed into them, the edit form while focused, the report of an invalid
// date and the numeric field's negative display.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "controls/fields/intl_sup.h"
#include "controls/fields/picture_field.h"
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
using B = TUiBaseEFOption;

struct MaskForm {
    MaskForm() {
        misc::testing::App();
        form = std::make_unique<TForm>();
        controller = new TUiController(form.get());
        picture = new TUiPictureField(form.get(), &Intl(false));
        numeric = new TUiNumericField(form.get(), &Intl(false));
        button = new TButton(form.get(), form.get(), "OK");
        picture->SetParentControl(form.get());
        numeric->SetParentControl(form.get());
        form->SetBounds(0, 0, 300, 140);
        picture->SetBounds(10, 10, 160, 25);
        numeric->SetBounds(10, 45, 160, 25);
        button->SetBounds(10, 80, 80, 25);
        controller->OnError = [this](TComponent* s, uint16_t code, const std::string&) {
            errors.push_back(std::to_string(code) + (s == picture ? " P" : " N"));
        };
        form->Show();
        picture->Show();
        numeric->Show();
        button->Show();
        picture->HandleNeeded();
        numeric->HandleNeeded();
        (void)QTest::qWaitForWindowExposed(WidgetOf(*form));
    }
    void Focus(TWinControl* c) {
        c->SetFocus();
        ASSERT_TRUE(WaitFor([&] { return WidgetOf(*c) == QApplication::focusWidget(); }));
    }
    void Type(const char* text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        Pump();
    }
    void Key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
        Pump();
    }
    std::unique_ptr<TForm> form;
    TUiController* controller;
    TUiPictureField* picture;
    TUiNumericField* numeric;
    TButton* button;
    std::vector<std::string> errors;
};

TEST(PictureFieldKeys, TypedDigitsFillTheMaskAndAdvance) {
    MaskForm f;
    f.controller->SetEntryOptions(f.controller->EntryOptions() + TUiBaseEFOptions{B::efoAutoAdvanceChar});
    f.picture->SetPictureMask("(999) 999-9999");
    f.Focus(f.picture);
    f.Type("12345");
    f.Key(Qt::Key_Left);  // over the literals of ") "... and back again
    f.Key(Qt::Key_Right);
    f.Type("67890");
    EXPECT_EQ(f.picture->EditString(), "(123) 456-7890");
    // The last digit moved the focus on.
    EXPECT_TRUE(WaitFor([&] { return WidgetOf(*f.numeric) == QApplication::focusWidget(); }));
    uint8_t buf[32] = {};
    f.picture->ValidateAndGetValue(buf);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf + 1), buf[0]), "(123) 456-7890");
}

TEST(PictureFieldKeys, CurrencyEditsPlainAndShowsItsSymbolsAfterwards) {
    MaskForm f;
    f.picture->SetDataType(TPictureDataType::pftDouble);
    f.picture->SetPictureMask("$###,###.##");
    const double v = 1234.56;
    f.picture->SetValue(&v);
    EXPECT_EQ(f.picture->EditString(), "  $1,234.56");
    f.Focus(f.picture);
    f.Key(Qt::Key_End);
    EXPECT_EQ(f.picture->EditString(), "    1234.56");
    f.Key(Qt::Key_Backspace);
    f.Type("9");
    f.Key(Qt::Key_Tab);
    EXPECT_TRUE(WaitFor([&] { return WidgetOf(*f.numeric) == QApplication::focusWidget(); }));
    EXPECT_EQ(f.picture->EditString(), "  $1,234.59");
    double back = 0;
    EXPECT_EQ(f.picture->ValidateAndGetValue(&back), 0);
    EXPECT_DOUBLE_EQ(back, 1234.59);
    EXPECT_TRUE(f.errors.empty());
}

TEST(PictureFieldKeys, AnInvalidDateIsReportedAndKeepsTheFocus) {
    MaskForm f;
    f.picture->SetDataType(TPictureDataType::pftDate);
    f.picture->SetPictureMask("mm/dd/yyyy");
    f.Focus(f.picture);
    f.Key(Qt::Key_Home);
    f.Type("02302001");
    EXPECT_EQ(f.picture->EditString(), "02/30/2001");
    f.Key(Qt::Key_Tab);
    ASSERT_TRUE(WaitFor([&] { return !f.errors.empty(); }));
    EXPECT_EQ(f.errors, std::vector<std::string>{"259 P"});
    EXPECT_TRUE(WaitFor([&] { return WidgetOf(*f.picture) == QApplication::focusWidget(); }));
    // Up steps the day with efoArrowIncDec once the date is valid.
    f.picture->SetOptions(f.picture->Options() + TUiEntryFieldOptions{TUiEntryFieldOption::efoArrowIncDec});
    f.picture->SetAsString("02/28/2001");
    f.Focus(f.picture);
    f.Key(Qt::Key_Home);
    f.Key(Qt::Key_Right);
    f.Key(Qt::Key_Right);
    f.Key(Qt::Key_Up);
    EXPECT_EQ(f.picture->EditString(), "03/01/2001");
}

TEST(NumericFieldKeys, TypingFillsFromTheRightAndParenthesesShowNegatives) {
    MaskForm f;
    f.numeric->SetDataType(TNumericDataType::nftDouble);
    f.numeric->SetPictureMask("#####.##p");
    f.Focus(f.numeric);
    f.Type("-12.5");
    EXPECT_EQ(f.numeric->EditString(), "   -12.5");
    EXPECT_EQ(f.numeric->DisplayString(), "(12.5)");
    f.Key(Qt::Key_Tab);
    EXPECT_TRUE(WaitFor([&] { return WidgetOf(*f.numeric) != QApplication::focusWidget(); }));
    EXPECT_EQ(f.numeric->EditString(), "  -12.50");
    EXPECT_EQ(f.numeric->DisplayString(), "(12.50)");
    double v = 0;
    EXPECT_EQ(f.numeric->ValidateAndGetValue(&v), 0);
    EXPECT_DOUBLE_EQ(v, -12.5);
    // A formatted number pasted back.
    SetClipboardText("(1,234.50)");
    f.Focus(f.numeric);
    f.Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.numeric->ValidateAndGetValue(&v), 0);
    EXPECT_DOUBLE_EQ(v, -1234.5);
}

// A field of the same kind gives its type, mask, ranges (after the type,
// which would reset them) and the kind's own settings; a field of another
// kind only what every field shares.
TEST(PictureAndNumericFields, AssignTakesTheKindsSettingsFromTheSameKindOnly) {
    MaskForm f;
    f.picture->SetDataType(TPictureDataType::pftLongInt);
    f.picture->SetPictureMask("99999");
    f.picture->SetRangeLo("10");
    f.picture->SetRangeHi("500");
    f.picture->SetEpoch(1930);
    f.picture->SetTextMargin(5);
    auto* picture = new TUiPictureField(f.form.get(), &Intl(false));
    picture->Assign(*f.picture);
    EXPECT_EQ(picture->DataType(), TPictureDataType::pftLongInt);
    EXPECT_EQ(picture->PictureMask(), "99999");
    EXPECT_EQ(picture->RangeLo(), "10");
    EXPECT_EQ(picture->RangeHi(), "500");
    EXPECT_EQ(picture->Epoch(), 1930);
    EXPECT_EQ(picture->TextMargin(), 5);

    f.numeric->SetDataType(TNumericDataType::nftWord);
    f.numeric->SetPictureMask("###");
    f.numeric->SetRangeLo("3");
    f.numeric->SetRangeHi("700");
    auto* numeric = new TUiNumericField(f.form.get(), &Intl(false));
    numeric->Assign(*f.numeric);
    EXPECT_EQ(numeric->DataType(), TNumericDataType::nftWord);
    EXPECT_EQ(numeric->PictureMask(), "###");
    EXPECT_EQ(numeric->RangeLo(), "3");
    EXPECT_EQ(numeric->RangeHi(), "700");

    numeric->Assign(*f.picture);
    EXPECT_EQ(numeric->DataType(), TNumericDataType::nftWord);
    EXPECT_EQ(numeric->PictureMask(), "###");
    EXPECT_EQ(numeric->RangeHi(), "700");
    EXPECT_EQ(numeric->TextMargin(), 5);
}

}  // namespace
}  // namespace nv
