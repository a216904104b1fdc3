#include "platform/base/set.h"

#include <gtest/gtest.h>

namespace nv::platform {
namespace {

enum class Flow { dtr, rts, dsr, cts };
using FlowSet = Set<Flow>;

TEST(SetTest, BitsFollowTheValuesAndTheOperatorsCombineThem) {
    FlowSet a{Flow::rts, Flow::cts};
    EXPECT_EQ(a.Bits(), 0b1010u);
    EXPECT_TRUE(a.Contains(Flow::rts));
    EXPECT_FALSE(a.Contains(Flow::dtr));
    EXPECT_TRUE(FlowSet{}.Empty());
    EXPECT_EQ(FlowSet::FromBits(0b0101), (FlowSet{Flow::dtr, Flow::dsr}));

    FlowSet b{Flow::dtr, Flow::rts};
    EXPECT_EQ((a + b).Bits(), 0b1011u);
    EXPECT_EQ((a * b).Bits(), 0b0010u);
    EXPECT_EQ((a - b).Bits(), 0b1000u);
    a.Exclude(Flow::cts).Include(Flow::dsr);
    EXPECT_EQ(a, (FlowSet{Flow::rts, Flow::dsr}));
    a -= FlowSet{Flow::rts};
    EXPECT_NE(a, b);
    EXPECT_EQ(a.Bits(), 0b0100u);

    // Subset, as [ssShift] <= Shift reads.
    EXPECT_TRUE(FlowSet{Flow::dsr} <= a);
    EXPECT_TRUE(FlowSet{} <= a);
    EXPECT_FALSE((FlowSet{Flow::dsr, Flow::cts}) <= a);
}

}  // namespace
}  // namespace nv::platform
