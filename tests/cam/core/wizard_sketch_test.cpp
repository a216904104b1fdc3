// The wizards' pictures: the hole patterns draw the holes the input would
// drill, in drilling order; an input the generator refuses draws nothing
// and says why.
#include <gtest/gtest.h>

#include "cam/core/drilling_patterns.h"
#include "cam/core/wizard_sketch.h"

namespace nv {
namespace {

std::vector<TCamPoint> Holes(const TSketch& s) {
    std::vector<TCamPoint> out;
    for (const TSketch::TItem& i : s.Items)
        if (i.Kind == TSketch::TKind::Hole) out.push_back({i.X1, i.Y1});
    return out;
}

int Count(const TSketch& s, TSketch::TKind kind) {
    int n = 0;
    for (const TSketch::TItem& i : s.Items) n += i.Kind == kind;
    return n;
}

TEST(WizardSketch, APatternPictureDrawsTheHolesItsProgramDrills) {
    for (int pattern = 0; pattern < 4; ++pattern) {
        SCOPED_TRACE(pattern);
        TDrillingInput in;
        in.Pattern = pattern;
        in.BaseX = 2, in.BaseY = -1;
        const TSketch s = DrillingSketch(in);
        const std::vector<TCamPoint> want = DrillingHoles(in), got = Holes(s);
        ASSERT_EQ(got.size(), want.size());
        ASSERT_FALSE(want.empty());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i].X, want[i].X);
            EXPECT_DOUBLE_EQ(got[i].Y, want[i].Y);
        }
        // The order as dashes from hole to hole; the bolt circle only for its pattern.
        EXPECT_EQ(Count(s, TSketch::TKind::Dashed), static_cast<int>(want.size()) - 1);
        EXPECT_EQ(Count(s, TSketch::TKind::Circle), pattern == 0 ? 1 : 0);
        EXPECT_TRUE(s.Note.empty());
        double l = 0, b = 0, r = 0, t = 0;
        ASSERT_TRUE(s.Extents(l, b, r, t));
        EXPECT_LE(l, 2.0);
        EXPECT_GE(r, 2.0);
    }
}

TEST(WizardSketch, ARefusedOrHugePatternDrawsNothingAndSaysWhy) {
    TDrillingInput refused;
    refused.Cycle = 83, refused.Peck = 0;
    ASSERT_FALSE(CheckDrillingInput(refused).empty());
    const TSketch a = DrillingSketch(refused);
    EXPECT_TRUE(a.Items.empty());
    EXPECT_EQ(a.Note, CheckDrillingInput(refused));

    TDrillingInput huge;
    huge.Pattern = 2, huge.Columns = 100, huge.Rows = 100;
    const TSketch b = DrillingSketch(huge);
    EXPECT_TRUE(b.Items.empty());
    EXPECT_EQ(b.Note, "10000 holes");
}

}  // namespace
}  // namespace nv
