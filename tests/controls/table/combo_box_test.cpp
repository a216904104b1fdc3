// The owner-drawn combo box and the colour combo: the recent-items section,
// completion after the key delay (on a fake clock), the colour value and its
// survival of a re-created window, Esc, and the items as drawn.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/base/ui_base.h"
#include "controls/table/color_combo_box.h"
#include "platform/base/timer_service.h"
#include "platform/gui/qt_internal.h"
#include "tests/controls/misc/gui_fixture.h"

namespace nv {
namespace {

using namespace platform;
using misc::testing::Rgb;

std::vector<std::string> ItemsOf(const TComboBox& c) { return c.Items(); }

TEST(BaseComboBox, RecentItemsGoOnTopAndTheSectionKeepsItsLimit) {
    misc::testing::App();
    TForm form(nullptr);
    auto* combo = new TUiBaseComboBox(&form, &form, TComboBoxStyle::csDropDownList);
    for (const char* s : {"A", "B", "C", "D", "E"}) combo->AddItem(s);
    int selectionChanges = 0, changes = 0;
    combo->OnSelectionChange = [&] { ++selectionChanges; };
    combo->OnChange = [&] { ++changes; };
    auto choose = [&](const std::string& text) { combo->Pick(combo->FindStringExact(text, combo->MRUCount() - 1)); };
    for (const char* s : {"A", "B", "C", "D"}) choose(s);
    EXPECT_EQ(ItemsOf(*combo), (std::vector<std::string>{"D", "C", "B", "A", "B", "C", "D", "E"}));
    EXPECT_EQ(combo->MRUCount(), 3);
    EXPECT_EQ(combo->Text(), "D");
    EXPECT_EQ(combo->ItemIndex(), 6);  // the choice itself, below the section
    EXPECT_EQ(selectionChanges, 4);
    EXPECT_EQ(changes, 4);
    // The last recent item is taller by the separator's room.
    EXPECT_EQ(combo->MeasureItem(2), combo->MeasureItem(3) + 3);
    // Choosing C again moves it up without growing the section.
    choose("C");
    EXPECT_EQ(ItemsOf(*combo), (std::vector<std::string>{"C", "D", "B", "A", "B", "C", "D", "E"}));
    // Choosing from the section itself works the same way.
    combo->Pick(2);
    EXPECT_EQ(ItemsOf(*combo), (std::vector<std::string>{"B", "C", "D", "A", "B", "C", "D", "E"}));
    EXPECT_EQ(combo->Text(), "B");
}

TEST(BaseComboBox, TypedTextCompletesAfterTheKeyDelayButNotAfterBackspace) {
    misc::testing::App();
    FakeTimerService clock;
    SetTimerService(&clock);
    {
        TForm form(nullptr);
        new TUiController(&form);
        auto* combo = new TUiBaseComboBox(&form, &form, TComboBoxStyle::csDropDown);
        combo->AddItem("Red");
        combo->AddItem("Green");
        form.SetBounds(0, 0, 200, 80);
        combo->SetBounds(4, 4, 150, 24);
        form.Show();
        combo->SetFocus();
        QLineEdit* edit = static_cast<QComboBox*>(WidgetOf(*combo))->lineEdit();
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, "re");
        EXPECT_TRUE(combo->CompletionPending());
        clock.Advance(499);
        EXPECT_EQ(combo->Text(), "re");
        clock.Advance(1);
        EXPECT_EQ(combo->Text(), "Red");
        EXPECT_EQ(combo->SelStart(), 2);
        EXPECT_EQ(combo->SelLength(), 1);  // the completion, ready for overtyping
        // Deleting the completion and pausing does not complete again.
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(combo->Text(), "Re");  // the completion spells the item as it is
        clock.Advance(1000);
        EXPECT_EQ(combo->Text(), "Re");
        // A text no item begins with stays as typed.
        QTest::keyClicks(edit, "x");
        clock.Advance(500);
        EXPECT_EQ(combo->Text(), "Rex");
    }
    SetTimerService(nullptr);
}

struct ColourCase {
    TColor set;
    int index;  // -1: the selection stays
};

TEST(ColorComboBox, SelectedColourMatchesExactlyOrChangesNothing) {
    misc::testing::App();
    TForm form(nullptr);
    auto* combo = new TUiColorComboBox(&form, &form);
    ASSERT_EQ(combo->Count(), 16);
    EXPECT_EQ(combo->Item(9), "Red");
    EXPECT_EQ(combo->SelectedColor(), clBlack);  // Black until set
    int changes = 0;
    combo->OnChange = [&] { ++changes; };
    const ColourCase cases[] = {
        {0x0000FF, 9},    // red: blue is the high byte
        {0xFF0000, 12},   // blue
        {clWindow, -1},   // a system colour is no item
        {0x123456, -1},   // nor is any other value
        {0xFFFFFF, 15},
    };
    for (const ColourCase& c : cases) {
        const int before = combo->ItemIndex(), changesBefore = changes;
        combo->SetSelectedColor(c.set);
        if (c.index < 0) {
            EXPECT_EQ(combo->ItemIndex(), before) << std::hex << c.set;
            EXPECT_EQ(changes, changesBefore) << std::hex << c.set;
        } else {
            EXPECT_EQ(combo->ItemIndex(), c.index) << std::hex << c.set;
            EXPECT_EQ(combo->SelectedColor(), c.set);
            EXPECT_EQ(changes, changesBefore + 1);
        }
    }
}

TEST(ColorComboBox, TheChoiceSurvivesANewWindowAndEsc) {
    misc::testing::App();
    TForm form(nullptr);
    auto* combo = new TUiColorComboBox(&form, &form);
    form.SetBounds(0, 0, 200, 80);
    combo->SetBounds(4, 4, 111, 22);
    form.Show();
    combo->SetSelectedColor(0x008000);
    combo->SetItemHeight(20);  // re-creates the window
    EXPECT_EQ(combo->SelectedColor(), TColor(0x008000));
    EXPECT_EQ(combo->Count(), 16);
    combo->Font().SetHeight(-20);
    combo->FontChanged();
    EXPECT_EQ(combo->SelectedColor(), TColor(0x008000));
    // Esc in the closed box changes nothing.
    int changes = 0;
    combo->OnChange = [&] { ++changes; };
    combo->SetFocus();
    QTest::keyClick(WidgetOf(*combo), Qt::Key_Escape);
    EXPECT_EQ(combo->SelectedColor(), TColor(0x008000));
    EXPECT_EQ(changes, 0);
}

// A dialog's colour setting: set when it opens, chosen by the user, read
// back when it is accepted; the list never grows a recent section.
TEST(ColorComboBox, ADialogSetsPicksAndReadsBackItsColour) {
    misc::testing::App();
    struct Settings {
        TColor Background = 0x808000;
    } settings;
    TForm dialog(nullptr);
    auto* combo = new TUiColorComboBox(&dialog, &dialog);
    combo->SetBounds(8, 8, 111, 22);
    combo->SetSelectedColor(settings.Background);
    EXPECT_EQ(combo->Text(), "Teal");
    int selectionChanges = 0;
    combo->OnSelectionChange = [&] { ++selectionChanges; };
    combo->Pick(13);  // the user chooses Fuchsia
    settings.Background = combo->SelectedColor();
    EXPECT_EQ(settings.Background, TColor(0xFF00FF));
    EXPECT_EQ(selectionChanges, 1);
    EXPECT_EQ(combo->Count(), 16);
    EXPECT_EQ(combo->MRUCount(), 0);
}

TEST(ColorComboBox, ItemsShowTheirSwatch) {
    misc::testing::App();
    TForm form(nullptr);
    auto* combo = new TUiColorComboBox(&form, &form);
    TBitmap picture(200, 20);
    // Wide: the swatch fills what the widest name + "X" leaves.
    const TRect wide{0, 0, 200, 16};
    combo->DrawItem(picture.Canvas(), 9, wide, {});
    const int swatch = combo->SwatchWidth(200);
    EXPECT_GT(swatch, 25);
    EXPECT_EQ(picture.Canvas().Pixel(200 - swatch + 3, 8), Rgb(0x0000FF));
    EXPECT_EQ(picture.Canvas().Pixel(200 - swatch - 2, 8), Rgb(clWindow));
    // Narrow: at least 25 pixels, over the name.
    EXPECT_EQ(combo->SwatchWidth(40), 25);
    combo->DrawItem(picture.Canvas(), 12, TRect{0, 0, 40, 16}, {});
    EXPECT_EQ(picture.Canvas().Pixel(40 - 25 + 2, 8), Rgb(0xFF0000));
    // Without names the swatch runs from x = 1 to the right edge less one.
    combo->SetShowColorNames(false);
    combo->DrawItem(picture.Canvas(), 10, wide, {});
    EXPECT_EQ(picture.Canvas().Pixel(2, 8), Rgb(0x00FF00));
    EXPECT_EQ(picture.Canvas().Pixel(197, 8), Rgb(0x00FF00));
    EXPECT_NE(picture.Canvas().Pixel(199, 8), Rgb(0x00FF00));
    // The closed box shows the chosen colour's swatch through the toolkit's paint.
    combo->SetShowColorNames(true);
    combo->SetSelectedColor(0x00FFFF);
    form.SetBounds(0, 0, 200, 60);
    combo->SetBounds(4, 4, 150, 24);
    form.Show();
    const QImage shot = WidgetOf(*combo)->grab().toImage();
    int yellow = 0;
    for (int x = 0; x < shot.width(); ++x)
        if ((shot.pixel(x, shot.height() / 2) & 0xFFFFFF) == 0xFFFF00) ++yellow;
    EXPECT_GT(yellow, 10);
}

}  // namespace
}  // namespace nv
