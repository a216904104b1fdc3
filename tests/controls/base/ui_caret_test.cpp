#include <gtest/gtest.h>

#include "controls/base/ui_caret.h"
#include "platform/gui/caret.h"
#include "tests/platform/gui/gui_test_app.h"

namespace nv {
namespace {

using namespace platform;

class UiCaretTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::GuiApp();
        host = std::make_unique<TWinControl>(nullptr);
        host->SetBounds(0, 0, 100, 50);
        host->HandleNeeded();
    }
    void TearDown() override { DestroyCaret(); }
    std::unique_ptr<TWinControl> host;
};

TEST_F(UiCaretTest, ShapesSetTheirSizeAndPlaceInTheCell) {
    struct Case {
        TUiCaretShape shape;
        int w, h, offX, offY;
    } cases[] = {
        {TUiCaretShape::csBlock, 9, 15, 0, 0},
        {TUiCaretShape::csHalfBlock, 9, 7, 0, 8},   // half of 15, at the cell's bottom
        {TUiCaretShape::csVertLine, 2, 15, 0, 0},
        {TUiCaretShape::csHorzLine, 9, 2, 0, 13},
    };
    for (const Case& k : cases) {
        TUiSingleCaret caret(host.get());
        caret.SetCellHeight(15);
        caret.SetCellWidth(9);
        caret.CaretType()->SetShape(k.shape);
        EXPECT_EQ(caret.CaretType()->CaretWidth(), k.w) << int(k.shape);
        EXPECT_EQ(caret.CaretType()->CaretHeight(), k.h) << int(k.shape);
        EXPECT_EQ(caret.OffsetX(), k.offX) << int(k.shape);
        EXPECT_EQ(caret.OffsetY(), k.offY) << int(k.shape);
    }
    TUiCaret c;
    c.SetCaretWidth(0);
    EXPECT_EQ(c.CaretWidth(), 2);
    c.SetCaretHeight(-3);
    EXPECT_EQ(c.CaretHeight(), 10);
    c.SetAlign(TUiCaretAlign::caCenter);
    c.SetShape(TUiCaretShape::csHorzLine);
    EXPECT_EQ(c.Align(), TUiCaretAlign::caBottom);
}

TEST_F(UiCaretTest, LinkingDrivesTheSystemCaretAndItsBlinkTime) {
    SetCaretBlinkTime(530);
    TUiSingleCaret caret(host.get());
    caret.SetCellHeight(16);
    caret.SetCellWidth(8);
    caret.CaretType()->SetShape(TUiCaretShape::csHalfBlock);
    caret.CaretType()->SetBlinkTime(250);
    caret.SetPosition(30, 16);
    caret.SetVisible(true);
    EXPECT_EQ(GetCaretState().owner, 0u);  // not linked yet
    caret.SetLinked(true);
    CaretState s = GetCaretState();
    EXPECT_EQ(s.owner, host->Handle());
    EXPECT_EQ(s.width, 8);
    EXPECT_EQ(s.height, 8);
    EXPECT_EQ(s.pos, (TPoint{30, 24}));
    EXPECT_TRUE(s.visible);
    EXPECT_EQ(GetCaretBlinkTime(), 250u);
    caret.SetPosition(-1, 5);
    EXPECT_EQ(caret.X(), kCaretOffWindow);
    EXPECT_FALSE(GetCaretState().visible);  // outside the window
    caret.SetLinked(false);
    EXPECT_EQ(GetCaretBlinkTime(), 530u);
    EXPECT_EQ(GetCaretState().owner, 0u);

    // A blink time of 0 keeps the system's.
    caret.CaretType()->SetBlinkTime(0);
    caret.SetLinked(true);
    EXPECT_EQ(GetCaretBlinkTime(), 530u);
    caret.SetLinked(false);

    // A control without a window cannot link.
    TWinControl bare(nullptr);
    TUiSingleCaret none(&bare);
    none.SetLinked(true);
    EXPECT_FALSE(none.Linked());
}

TEST_F(UiCaretTest, HotSpotMattersOnlyForBitmapCarets) {
    TUiSingleCaret caret(host.get());
    caret.SetCellHeight(12);
    caret.CaretType()->SetBitmapHotSpotX(3);
    EXPECT_EQ(caret.CaretType()->BitmapHotSpotX(), 3);
    EXPECT_EQ(caret.OffsetX(), 0);
    TBitmap glyph(4, 6);
    caret.CaretType()->SetBitmap(&glyph);
    caret.CaretType()->SetShape(TUiCaretShape::csBitmap);
    EXPECT_EQ(caret.CaretType()->CaretWidth(), 4);
    EXPECT_EQ(caret.CaretType()->CaretHeight(), 6);
    EXPECT_EQ(caret.OffsetX(), -3);
    EXPECT_EQ(caret.OffsetY(), 3);
    caret.CaretType()->SetBitmapHotSpotY(1);
    EXPECT_EQ(caret.OffsetY(), 2);
}

TEST_F(UiCaretTest, SharedDescriptionsLiveUntilTheLastUserAndPairsSwitch) {
    auto* shared = new TUiCaret;
    shared->AddRef();  // the test's own reference
    {
        TUiSingleCaret a(host.get()), b(host.get());
        a.SetCaretType(shared);
        b.SetCaretType(shared);
        EXPECT_EQ(shared->RefCount(), 3);
    }
    EXPECT_EQ(shared->RefCount(), 1);
    shared->Release();

    TUiCaretPair pair(host.get());
    pair.SetCellHeight(14);
    pair.SetCellWidth(7);
    EXPECT_EQ(pair.CaretType(), pair.InsCaretType());
    EXPECT_EQ(pair.OvrCaretType()->Shape(), TUiCaretShape::csBlock);
    pair.SetVisible(true);
    pair.SetLinked(true);
    EXPECT_EQ(GetCaretState().width, 2);
    pair.SetInsertMode(false);
    CaretState s = GetCaretState();
    EXPECT_TRUE(pair.Linked());
    EXPECT_EQ(s.width, 7);
    EXPECT_EQ(s.height, 14);
    EXPECT_TRUE(s.visible);
    // A new overwrite look is taken at once while that mode is current.
    auto* thin = new TUiCaret;
    thin->SetShape(TUiCaretShape::csHorzLine);
    pair.SetOvrCaretType(thin);
    EXPECT_EQ(pair.CaretType(), thin);
    EXPECT_EQ(GetCaretState().height, 2);
}

}  // namespace
}  // namespace nv
