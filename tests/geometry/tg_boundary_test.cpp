#include "geometry/tg_boundary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <numeric>
#include <vector>

#include "entity_builders.h"

namespace nv {
namespace {

using test::Arc;
using test::kPi;
using test::Line;

void Ends(const tgEntity& e, double& sx, double& sy, double& ex, double& ey) {
    double z;
    e.StartpointXYZ(sx, sy, z);
    e.EndpointXYZ(ex, ey, z);
}

// Each element starts where the one before it ends.
void ExpectLinked(const Tgboundary& b, double tol = 1e-9) {
    for (int i = 1; i < b.Count(); ++i) {
        double sx, sy, ex, ey, px, py, qx, qy;
        Ends(b.Items()[static_cast<size_t>(i - 1)], px, py, qx, qy);
        Ends(b.Items()[static_cast<size_t>(i)], sx, sy, ex, ey);
        EXPECT_NEAR(sx, qx, tol) << "element " << i;
        EXPECT_NEAR(sy, qy, tol) << "element " << i;
    }
}

TEST(Tgboundary, SquareChainsInAnyOrderAndDirection) {
    const tgEntity sides[4] = {Line(0, 0, 10, 0), Line(10, 0, 10, 10), Line(10, 10, 0, 10), Line(0, 10, 0, 0)};
    std::vector<int> order = {0, 1, 2, 3};
    int runs = 0;
    do {
        for (int flips = 0; flips < 16; flips += 5) {
            Tgboundary b;
            for (int k : order) {
                tgEntity e = sides[k];
                if (flips & (1 << k)) e.SwapEnds();
                b.Add(e);
            }
            b.Chain(10.02, 3);  // on the right side, nearer its lower end
            EXPECT_EQ(b.ChainCount(), 1);
            ASSERT_EQ(b.Count(), 4);
            ExpectLinked(b);
            const tgEntity& first = b.Items()[0];
            EXPECT_TRUE(first.SameAs(sides[1]));
            EXPECT_NEAR(first.Y(), 0, 1e-12);  // turned to start at its end nearer the pick
            ++runs;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(runs, 24 * 4);
}

TEST(Tgboundary, LinkToleranceIsStrict) {
    for (const auto& [gap, chains] : std::vector<std::pair<double, int>>{{0.009, 1}, {0.011, 2}}) {
        Tgboundary b;
        b.Add(Line(0, 0, 5, 0));
        b.Add(Line(5 + gap, 0, 5 + gap, 5));
        b.Chain(0, 0);
        EXPECT_EQ(b.ChainCount(), chains) << gap;
    }
    EXPECT_DOUBLE_EQ(GetLinkTolerance(), 0.01);
    EXPECT_DOUBLE_EQ(GetOnTolerance(), 0.05);
    EXPECT_DOUBLE_EQ(GetEndPointTolerance(), 0.01);
}

TEST(Tgboundary, TwoTrianglesAndCandidateOrder) {
    Tgboundary b;
    b.Add(Line(0, 0, 1, 0));
    b.Add(Line(1, 0, 0, 1));
    b.Add(Line(0, 1, 0, 0));
    b.Add(Line(5, 0, 6, 0));
    b.Add(Line(6, 0, 5, 1));
    b.Add(Line(5, 1, 5, 0));
    b.Chain(0, 0);
    EXPECT_EQ(b.ChainCount(), 2);
    EXPECT_TRUE(b.Items()[3].SameAs(Line(5, 0, 6, 0)));

    // Two candidates: the earlier one in the list wins, and a start point
    // wins over an end point.
    Tgboundary c;
    c.Add(Line(0, 0, 1, 0));
    c.Add(Line(2, 2, 1, 0));
    c.Add(Line(1, 0, 3, 3));
    c.Chain(0, 0);
    EXPECT_TRUE(c.Items()[1].SameAs(Line(1, 0, 2, 2)));
    EXPECT_DOUBLE_EQ(c.Items()[1].X(), 1);
}

TEST(Tgboundary, ArcsLinkedByTheirEndAreReversedNotComplemented) {
    // Half a slot: a line, then a counter-clockwise half circle given the
    // other way round, then the line back.
    Tgboundary b;
    b.Add(Line(0, 0, 10, 0));
    b.Add(Arc(10, 5, 5, kPi / 2, 3 * kPi / 2, false));  // clockwise from the top to the bottom
    b.Add(Line(10, 10, 0, 10));
    b.Chain(0, 0);
    ASSERT_EQ(b.ChainCount(), 1);
    ExpectLinked(b);
    const tgEntity& arc = b.Items()[1];
    EXPECT_TRUE(arc.CCW());
    EXPECT_NEAR(arc.ArcAngle(), kPi, 1e-12);
    EXPECT_TRUE(arc.IsOnXY(15, 5));  // still the right half
}

TEST(Tgboundary, CloseChain) {
    Tgboundary two;
    two.Add(Line(0, 0, 1, 0));
    two.Add(Line(5, 5, 6, 6));
    two.Chain(0, 0);
    EXPECT_FALSE(two.CloseChain());
    EXPECT_TRUE(two.Items()[0].SameAs(Line(0, 0, 1, 0)));

    Tgboundary sq;
    sq.Add(Line(0, 0, 10, 0));
    sq.Add(Line(10, 0, 10, 10));
    sq.Add(Line(10, 10, 0, 10));
    sq.Add(Line(0, 10, 0, 0));
    sq.Chain(0.01, 0.01);
    ASSERT_EQ(sq.ChainCount(), 1);
    std::vector<tgEntity> before = sq.Items();
    ASSERT_TRUE(sq.CloseChain());
    ASSERT_EQ(sq.Count(), 4);
    ExpectLinked(sq);
    // Reversed order, every line reversed: the former last element leads.
    for (size_t i = 0; i < 4; ++i) {
        tgEntity r = before[3 - i];
        r.SwapEnds();
        EXPECT_NEAR(sq.Items()[i].X(), r.X(), 1e-12) << i;
        EXPECT_NEAR(sq.Items()[i].Y(), r.Y(), 1e-12) << i;
    }
}

TEST(Tgboundary, CloseChainWithArcsKeepsTheirTravel) {
    // A slot with one end arc given clockwise the wrong way round.
    Tgboundary b;
    b.Add(Line(0, 0, 10, 0));
    b.Add(Arc(10, 3, 3, kPi / 2, 3 * kPi / 2, false));
    b.Add(Line(10, 6, 0, 6));
    b.Add(Arc(0, 3, 3, kPi / 2, 3 * kPi / 2));
    b.Chain(0, 0);
    ASSERT_EQ(b.ChainCount(), 1);
    ASSERT_TRUE(b.CloseChain());
    ASSERT_EQ(b.ChainCount(), 1);
    ExpectLinked(b);
    double sx, sy, ex, ey, fx, fy, gx, gy;
    Ends(b.Items().back(), sx, sy, ex, ey);
    Ends(b.Items().front(), fx, fy, gx, gy);
    EXPECT_NEAR(ex, fx, 1e-9);  // the loop closes
    EXPECT_NEAR(ey, fy, 1e-9);
    for (const auto& e : b.Items())
        if (e.IsArc()) {
            EXPECT_NEAR(e.ArcAngle(), kPi, 1e-9);  // half circles, never their complements
        }
}

// Chaining written plainly: every candidate from the position on, in list order.
std::vector<tgEntity> ReferenceChain(std::vector<tgEntity> items, double x, double y, int& chains) {
    chains = 0;
    tgEntity c;
    auto start = [&](size_t i, double px, double py) {
        ++chains;
        tgEntity p;
        p.SetPoint(px, py, 0);
        for (size_t k = i; k < items.size(); ++k)
            if (items[k].IsOn(p)) {
                std::swap(items[i], items[k]);
                break;
            }
        items[i].OrientFrom(px, py);
        items[i].EndPoint(c);
    };
    start(0, x, y);
    for (size_t pos = 1; pos < items.size(); ++pos) {
        bool filled = false;
        for (size_t q = pos; q < items.size() && !filled; ++q) {
            tgEntity s, f;
            items[q].StartPoint(s);
            items[q].EndPoint(f);
            if (std::hypot(c.X() - s.X(), c.Y() - s.Y()) < 0.01) {
                std::swap(items[pos], items[q]);
                c = f;
                filled = true;
            } else if (std::hypot(c.X() - f.X(), c.Y() - f.Y()) < 0.01) {
                std::swap(items[pos], items[q]);
                items[pos].SwapEnds();
                c = s;
                filled = true;
            }
        }
        if (!filled) start(pos, c.X(), c.Y());
    }
    return items;
}

TEST(Tgboundary, ChainingMatchesThePlainSearchOnRandomDrawings) {
    std::srand(3);
    for (int round = 0; round < 40; ++round) {
        // Segments between the nodes of a small grid: many candidates share ends.
        std::vector<tgEntity> items;
        const int count = 5 + std::rand() % 150;
        for (int k = 0; k < count; ++k) {
            const double x1 = std::rand() % 6, y1 = std::rand() % 6;
            const double x2 = x1 + (std::rand() % 3 - 1), y2 = y1 + (std::rand() % 3 - 1);
            if (x1 == x2 && y1 == y2) continue;
            if (std::rand() % 4 == 0) items.push_back(Arc((x1 + x2) / 2, (y1 + y2) / 2, std::hypot(x2 - x1, y2 - y1) / 2,
                                                          std::atan2(y1 - y2, x1 - x2), std::atan2(y2 - y1, x2 - x1),
                                                          std::rand() % 2 == 0));
            else items.push_back(Line(x1, y1, x2, y2));
        }
        if (items.empty()) continue;
        Tgboundary b;
        for (const auto& e : items) b.Add(e);
        b.Chain(0, 0);
        int chains = 0;
        const auto ref = ReferenceChain(items, 0, 0, chains);
        ASSERT_EQ(b.ChainCount(), chains) << round;
        ASSERT_EQ(b.Count(), static_cast<int>(ref.size()));
        for (size_t i = 0; i < ref.size(); ++i) {
            EXPECT_EQ(b.Items()[i].Kind(), ref[i].Kind()) << round << " " << i;
            EXPECT_EQ(b.Items()[i].X(), ref[i].X()) << round << " " << i;
            EXPECT_EQ(b.Items()[i].SA(), ref[i].SA()) << round << " " << i;
            EXPECT_EQ(b.Items()[i].CCW(), ref[i].CCW()) << round << " " << i;
        }
    }
}

TEST(Tgboundary, EmptyContourAndGetEntity) {
    Tgboundary b;
    b.Chain(0, 0);
    EXPECT_EQ(b.ChainCount(), 0);
    tgEntity e;
    EXPECT_FALSE(b.GetEntity(e, 0));
    b.Add(Line(0, 0, 1, 1));
    EXPECT_TRUE(b.GetEntity(e, 0));
    EXPECT_TRUE(e.SameAs(Line(0, 0, 1, 1)));
    EXPECT_FALSE(b.GetEntity(e, 1));
    EXPECT_EQ(b.Pack(), 1);
}

}  // namespace
}  // namespace nv
