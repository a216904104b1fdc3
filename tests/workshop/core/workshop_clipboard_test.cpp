#include "workshop/core/workshop_clipboard.h"

#include <gtest/gtest.h>

#include <numbers>

#include "workshop/core/workshop_model.h"

namespace nv {
namespace {

std::vector<tgEntity> Parse(const std::string& text, TClipboardParse expected) {
    std::vector<tgEntity> out;
    std::string error;
    EXPECT_EQ(ParseWorkshopClipboard(text, out, error), expected) << text;
    EXPECT_EQ(error.empty(), expected != TClipboardParse::Malformed) << error;
    return out;
}

TEST(WorkshopClipboard, CopyWritesDescriptionsAboutTheSelectionCentre) {
    TWorkshopModel m;
    EXPECT_EQ(WorkshopClipboardText(m), "*** VKW Geometry ***\r\n");
    tgEntity l, p;
    l.SetLine(1, 1, 0, 3, 2, 0);
    p.SetPoint(9, 9, 0);
    m.Add(l);
    m.Add(p);
    m.SetSelected(0, true);
    EXPECT_EQ(WorkshopClipboardText(m),
              "*** VKW Geometry ***\r\nLine   X-1.00000 Y-0.50000 Z0.00000 XE1.00000 YE0.50000 ZE0.00000\r\n");
    m.DeselectAll();
    m.SetSelected(1, true);
    EXPECT_EQ(WorkshopClipboardText(m), "*** VKW Geometry ***\r\nPoint  X0.00000 Y0.00000 Z0.00000\r\n");
}

TEST(WorkshopClipboard, CopyThenPasteAtTheCentreGivesTheSameEntities) {
    TWorkshopModel m;
    tgEntity e;
    e.SetLine(1, 1, 0, 3, 2, 0);
    m.Add(e);
    e.SetArc(2, 2, 0, 1.5, 0.25, 2.0);
    e.SetCCW(false);
    m.Add(e);
    e.SetPoint(-4, 7, 0);
    m.Add(e);
    m.SelectAll();
    double cx = 0, cy = 0;
    SelectionCentre(m, cx, cy);
    const std::vector<tgEntity> pasted = Parse(WorkshopClipboardText(m), TClipboardParse::Geometry);
    ASSERT_EQ(pasted.size(), 3u);
    TWorkshopModel target;
    target.Paste(pasted, cx, cy);
    EXPECT_TRUE(target.Modified());
    for (int i = 0; i < 3; ++i) {
        const tgEntity& a = m.Entity(i);
        const tgEntity& b = target.Entity(i);
        EXPECT_FALSE(b.Selected());
        EXPECT_EQ(a.Description(), b.Description());
    }
    EXPECT_EQ(target.DrawGroupSize(), 0);
}

TEST(WorkshopClipboard, PasteReadsHandEditedText) {
    const std::string h = "*** VKW Geometry ***\r\n";
    auto v = Parse(h + "Line   X0 Y0 Z0 XE2*3 YE1 ZE0\r\n", TClipboardParse::Geometry);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_DOUBLE_EQ(v[0].XE(), 6);
    EXPECT_DOUBLE_EQ(v[0].X(), 0);  // "X" is the start X, not the one of "XE"
    // Missing values are 0, other lines are skipped, lone LF ends a line.
    v = Parse(h + "Point  Y2\nBlank Entity\nnotes\r\nArcCCW X1 Y1 R2 SA90 FA180", TClipboardParse::Geometry);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_DOUBLE_EQ(v[0].X(), 0);
    EXPECT_DOUBLE_EQ(v[0].Y(), 2);
    ASSERT_TRUE(v[1].IsArc());
    EXPECT_TRUE(v[1].CCW());
    EXPECT_DOUBLE_EQ(v[1].R(), 2);
    EXPECT_NEAR(v[1].SA(), std::numbers::pi / 2, 1e-12);
    v = Parse(h + "ArcCw  X1 Y1 Z0 R2 SA90 FA0\r\n", TClipboardParse::Geometry);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_FALSE(v[0].CCW());
}

TEST(WorkshopClipboard, ForeignAndMalformedTextPastesNothing) {
    const std::string h = "*** VKW Geometry ***\r\n";
    for (const char* text : {"", "hello world", "*** VKW Geometry *** extra\r\nPoint  X1", " *** VKW Geometry ***"})
        EXPECT_TRUE(Parse(text, TClipboardParse::Foreign).empty());
    const std::string bad[] = {
        h + "Point  X1 Y2\r\nLine   X0 Y0 Z0 XE(1 YE0 ZE0\r\n",
        h + "Point  Xabc Y0 Z0\r\n",
        h + "Point  X1/0\r\n",
        h + "Point  X" + std::string(300, '1') + "\r\n",
    };
    for (const std::string& text : bad) EXPECT_TRUE(Parse(text, TClipboardParse::Malformed).empty());
    std::string many = h;
    for (size_t i = 0; i <= WorkshopClipboardMaxEntities; ++i) many += "Point\n";
    EXPECT_TRUE(Parse(many, TClipboardParse::Malformed).empty());
}

}  // namespace
}  // namespace nv
