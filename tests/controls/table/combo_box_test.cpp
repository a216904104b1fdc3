// The owner-drawn combo box and the colour combo: the recent-items section,
// completion after the key delay (on a fake clock), the colour value and its
// survival of a re-created window, Esc, and the items as drawn.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include "controls/base/ui_base.h"
#include "controls/table/color_combo_box.h"
#include "editor/base/ui_timer_pool.h"
#include "platform/base/timer_service.h"
#include "platform/gui/application.h"
#include "platform/gui/edit.h"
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

// A form with its controller, a colour combo and an edit that holds the
// focus, on a fake clock; the mouse is moved by real toolkit events, and the
// cursor position the hot-track trigger asks for follows it.
class HotTrackTest : public ::testing::Test {
protected:
    void SetUp() override {
        misc::testing::App();
        SetTimerService(&clock);
        form = std::make_unique<TForm>(nullptr);
        form->SetName("Props");
        controller = new TUiController(form.get());
        form->SetBounds(0, 0, 260, 120);
        other = new TEdit(form.get(), form.get());
        other->SetBounds(4, 60, 100, 22);
        combo = new TUiColorComboBox(form.get(), form.get());
        combo->SetName("EdColor");
        combo->SetBounds(120, 30, 111, 22);
        form->Show();
        QWidget* top = WidgetOf(*form);
        top->activateWindow();
        (void)QTest::qWaitForWindowExposed(top);
        other->SetFocus();
        Pump();
        SetInputStateForTesting(nullptr, [this] { return cursor; });
    }
    void TearDown() override {
        SetInputStateForTesting(nullptr, nullptr);
        form.reset();
        SetTimerService(nullptr);
    }
    static void Pump() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    // A real mouse move to a point of the combo (or of the form when outside it).
    void MoveTo(int x, int y, bool onCombo) {
        const TPoint screen = onCombo ? combo->ClientToScreen({x, y}) : form->ClientToScreen({x, y});
        cursor = screen;
        QWindow* window = WidgetOf(*form)->windowHandle();
        QTest::mouseMove(window, window->mapFromGlobal(QPoint(screen.x, screen.y)));
        Pump();
    }
    QImage Shot() { return WidgetOf(*combo)->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    static TColor At(const QImage& img, int x, int y) { return TColor(img.pixel(x, y) & 0xFFFFFF); }
    // A colour as the toolkit shows it.
    static TColor Shown(TColor c) { return TColor(ToQColor(c).rgb() & 0xFFFFFF); }
    static int DifferentPixels(const QImage& a, const QImage& b) {
        if (a.size() != b.size()) return -1;
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
        return n;
    }

    FakeTimerService clock;
    std::unique_ptr<TForm> form;
    TUiController* controller = nullptr;
    TEdit* other = nullptr;
    TUiColorComboBox* combo = nullptr;
    TPoint cursor{0, 0};
};

TEST_F(HotTrackTest, HotLookFollowsTheMouseInAndOut) {
    TUiHTColors colours;
    colours.Highlight = 0x00FF00;
    colours.Shadow = 0x0000FF;
    combo->SetHotTrackColors(colours);
    const int triggers = controller->TimerPool().TriggerCount();
    combo->SetHotTrack(true);
    ASSERT_GE(combo->HotTrackTrigger(), 0);
    EXPECT_EQ(controller->TimerPool().TriggerCount(), triggers + 1);
    EXPECT_EQ(controller->TimerPool().TriggerInterval(combo->HotTrackTrigger()), 55u);  // the pool's least
    MoveTo(2, 2, false);
    Pump();
    const int w = combo->Width(), h = combo->Height();
    // Flat: no frame, the button area in the box's colour, a black arrow.
    QImage flat = Shot();
    EXPECT_EQ(At(flat, 1, h / 2), Shown(clWindow));
    EXPECT_EQ(At(flat, w - 2, h / 2), Shown(clWindow));
    EXPECT_EQ(At(flat, w - 15 + 5, h / 2), Shown(clBlack));
    EXPECT_EQ(At(flat, w - 15 + 1, 5), Shown(clWindow));
    // The chosen colour's swatch inside.
    EXPECT_EQ(At(flat, w - 15 - 6, h / 2), Shown(clBlack));
    combo->SetSelectedColor(0x00FFFF);
    Pump();
    flat = Shot();
    EXPECT_EQ(At(flat, w - 15 - 6, h / 2), Shown(0x00FFFF));

    // The mouse comes over the box: raised, with the frame in the hot colours.
    MoveTo(20, 10, true);
    EXPECT_TRUE(combo->Hot());
    QImage hot = Shot();
    EXPECT_EQ(At(hot, 1, h / 2), Shown(0x0000FF));      // shadow left
    EXPECT_EQ(At(hot, w / 2, 1), Shown(0x0000FF));      // and top
    EXPECT_EQ(At(hot, w - 2, h / 2), Shown(0x00FF00));  // highlight right
    EXPECT_EQ(At(hot, w / 2, h - 2), Shown(0x00FF00));  // and bottom
    EXPECT_EQ(At(hot, w - 15 + 3, 6), Shown(clBtnFace));  // the button's face
    // The trigger finds the mouse still there.
    clock.Advance(200);
    Pump();
    EXPECT_TRUE(combo->Hot());

    // Out again: hot until the trigger looks, then flat.
    MoveTo(2, 2, false);
    EXPECT_TRUE(combo->Hot());
    clock.Advance(55);
    Pump();
    EXPECT_FALSE(combo->Hot());
    QImage after = Shot();
    EXPECT_EQ(At(after, 1, h / 2), Shown(clWindow));
    EXPECT_EQ(At(after, w - 2, h / 2), Shown(clWindow));

    // The focus raises it too; switching hot tracking off gives the trigger back.
    combo->SetFocus();
    Pump();
    EXPECT_EQ(At(Shot(), 1, h / 2), Shown(0x0000FF));
    combo->SetHotTrack(false);
    EXPECT_EQ(combo->HotTrackTrigger(), -1);
    EXPECT_EQ(controller->TimerPool().TriggerCount(), triggers);
}

// The program's colour combos: no hot tracking, a hot-track border and no
// edge lines; they look the same with the mouse over them or not, and keep
// no trigger.
TEST_F(HotTrackTest, TheProgramsColourCombosLookAsOrdinaryOwnerDrawnBoxes) {
    EXPECT_FALSE(combo->HotTrack());
    EXPECT_TRUE(combo->HotTrackBorder());
    EXPECT_FALSE(combo->Borders().LeftBorder().Enabled());
    EXPECT_EQ(combo->Borders().LeftBorder().PenWidth(), 2);
    EXPECT_TRUE(combo->Ctl3D());
    EXPECT_EQ(combo->HotTrackColors().Highlight, clBtnHighlight);
    EXPECT_EQ(combo->HotTrackColors().Shadow, clBtnShadow);
    EXPECT_FALSE(combo->LabelInfo().Visible());
    EXPECT_EQ(combo->About(), "v3.06");
    const int triggers = controller->TimerPool().TriggerCount();
    TUiHTColors colours;
    colours.Highlight = 0x00FF00;
    colours.Shadow = 0x0000FF;
    combo->SetHotTrackColors(colours);  // would show, were the box ever hot
    combo->SetSelectedColor(0x0000FF);
    // Today's look: the platform's owner-drawn box with the combo's items.
    auto* plain = new TComboBox(form.get(), form.get(), TComboBoxStyle::csOwnerDrawFixed);
    plain->SetBounds(120, 60, 111, 22);
    plain->SetItems(combo->Items());
    plain->SetItemIndex(9);
    plain->OnDrawItem = [this](TComboBox*, TCanvas& canvas, int index, const TRect& r, TOwnerDrawState state) {
        combo->DrawItem(canvas, index, r, state);
    };
    // Both boxes had the mouse over them and lost it: the toolkit shows neither hovered.
    MoveTo(20, 10, true);
    MoveTo(140, 70, false);
    MoveTo(2, 2, false);
    const QImage away = Shot();
    EXPECT_EQ(DifferentPixels(away, WidgetOf(*plain)->grab().toImage()), 0);
    MoveTo(20, 10, true);
    EXPECT_FALSE(combo->Hot());
    const QImage over = Shot();
    clock.Advance(200);
    Pump();
    EXPECT_FALSE(combo->Hot());
    EXPECT_EQ(combo->HotTrackTrigger(), -1);
    EXPECT_EQ(controller->TimerPool().TriggerCount(), triggers);
    // No hot frame, with the mouse over it or not, and the red swatch as before.
    for (const QImage* img : {&away, &over}) {
        const int h = img->height(), w = img->width();
        EXPECT_NE(At(*img, 1, h / 2), Shown(0x0000FF));
        EXPECT_NE(At(*img, w - 2, h / 2), Shown(0x00FF00));
        int red = 0;
        for (int x = 0; x < w; ++x) red += At(*img, x, h / 2) == 0xFF0000;
        EXPECT_GT(red, 10);
    }
}

TEST_F(HotTrackTest, BordersTurnHotTrackingOnAndAreDrawnLeftOfTheButton) {
    TUiBorder& left = combo->Borders().LeftBorder();
    TUiBorder& top = combo->Borders().TopBorder();
    left.SetPenColor(0x0000FF);
    top.SetPenColor(0xFF0000);
    left.SetEnabled(true);
    EXPECT_TRUE(combo->HotTrack());
    EXPECT_FALSE(combo->HotTrackBorder());
    EXPECT_FALSE(combo->Ctl3D());
    EXPECT_GE(combo->HotTrackTrigger(), 0);
    top.SetEnabled(true);
    Pump();
    const int w = combo->Width(), h = combo->Height();
    QImage img = Shot();
    EXPECT_EQ(At(img, 1, h / 2), Shown(0x0000FF));  // left, pen width 2 at x = 1
    EXPECT_EQ(At(img, w / 2, 1), Shown(0xFF0000));  // top, up to the button
    EXPECT_NE(At(img, w - 17 + 3, 1), Shown(0xFF0000));
    // Without any, hot tracking goes off and Ctl3D comes back.
    left.SetEnabled(false);
    top.SetEnabled(false);
    EXPECT_FALSE(combo->HotTrack());
    EXPECT_TRUE(combo->Ctl3D());
    EXPECT_EQ(combo->HotTrackTrigger(), -1);
    // HotTrackBorder disables the edge lines and stays on.
    left.SetEnabled(true);
    combo->SetHotTrackBorder(true);
    EXPECT_TRUE(combo->HotTrackBorder());
    EXPECT_FALSE(left.Enabled());
    EXPECT_TRUE(combo->Ctl3D());
}

TEST_F(HotTrackTest, AfterEnterAfterExitAndTheMouseWheel) {
    std::vector<std::string> events;
    combo->AfterEnter = [&] { events.push_back("after enter"); };
    combo->AfterExit = [&] { events.push_back("after exit"); };
    combo->SetFocus();
    EXPECT_TRUE(events.empty());  // posted: after the focus change is done
    Pump();
    EXPECT_EQ(events, std::vector<std::string>{"after enter"});
    other->SetFocus();
    Pump();
    EXPECT_EQ(events, (std::vector<std::string>{"after enter", "after exit"}));

    // The same for a box with an edit part, whose edit holds the focus.
    auto* editable = new TUiBaseComboBox(form.get(), form.get(), TComboBoxStyle::csDropDown);
    editable->SetBounds(120, 80, 111, 22);
    editable->AfterEnter = [&] { events.push_back("edit enter"); };
    editable->AfterExit = [&] { events.push_back("edit exit"); };
    events.clear();
    editable->SetFocus();
    Pump();
    QTest::keyClicks(QApplication::focusWidget(), "a");
    other->SetFocus();
    Pump();
    EXPECT_EQ(events, (std::vector<std::string>{"edit enter", "edit exit"}));
    EXPECT_EQ(editable->Text(), "a");

    TShiftState shift;
    int delta = 0, x = -1, y = -1;
    combo->OnMouseWheel = [&](TComponent* sender, TShiftState s, int16_t d, int16_t px, int16_t py) {
        EXPECT_EQ(sender, combo);
        shift = s;
        delta = d;
        x = px;
        y = py;
    };
    QWidget* box = WidgetOf(*combo);
    const QPoint local(10, 8), global = box->mapToGlobal(local);
    QWheelEvent wheel(local, global, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(box, &wheel);
    EXPECT_EQ(delta, -120);
    EXPECT_TRUE(shift.Contains(TShiftStateValue::ssCtrl));
    EXPECT_EQ(x, global.x());
    EXPECT_EQ(y, global.y());
}

TEST_F(HotTrackTest, TheAttachedLabelStandsAboveAndFollows) {
    combo->LabelInfo().SetVisible(true);
    Pump();
    TUiAttachedLabel* label = combo->LabelInfo().Label();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Name(), "EdColorLabel1");  // the family's unique name
    EXPECT_EQ(label->Caption(), "EdColorLabel1");
    EXPECT_EQ(label->Left(), combo->Left());
    EXPECT_EQ(label->Top() + label->Height(), combo->Top());
    combo->LabelInfo().SetOffsets(5, -2);
    Pump();
    EXPECT_EQ(label->Left(), combo->Left() + 5);
    combo->SetBounds(130, 40, 111, 22);
    Pump();

    EXPECT_EQ(label->Left(), 135);
    EXPECT_EQ(label->Top() + label->Height(), 38);
    combo->LabelInfo().SetVisible(false);
    EXPECT_EQ(combo->LabelInfo().Label(), nullptr);
}

}  // namespace
}  // namespace nv
