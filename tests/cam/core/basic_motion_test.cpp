// The basic motion wizard: its field solvers, the moves of each page, the
// offset corner's errors that add nothing, and rs274 running a program of
// every kind of step.
#include "cam/core/basic_motion.h"

#include <cmath>

#include "cam_test_kit.h"

namespace nv {
namespace {

TEST(BasicMotion, PolarFieldsFollowThePoint) {
    double x = 0, y = 0, d = 0, a = 0;
    XYFromPolar(5, 53.13010, false, x, y);
    EXPECT_NEAR(x, 3, 5e-6);
    EXPECT_NEAR(y, 4, 5e-6);
    PolarFromXY(1, 2, true, d, a);  // lathe: X 1, Z 2, the angle from Z
    EXPECT_NEAR(d, 2.23607, 5e-6);
    EXPECT_NEAR(a, 26.56505, 5e-6);
    PolarFromXY(0, 0, false, d, a);
    EXPECT_EQ(a, 0);
}

TEST(BasicMotion, ArcFieldsFollowTheFieldLeft) {
    TArcFields f;
    EXPECT_EQ(SolveArcFields(f, 5), "");
    f.Radius = 4;
    EXPECT_EQ(SolveArcFields(f, 5), "");
    EXPECT_NEAR(f.StartX, 4, 1e-12);
    EXPECT_NEAR(f.EndY, 4, 1e-12);
    TArcFields g;
    g.StartX = 5;
    EXPECT_EQ(SolveArcFields(g, 1), "Warning,Bad Circular: Start Radius =5.00000 End Radius =3.00000");
    EXPECT_EQ(g.StartAngle, 0);
    g.StartX = 0, g.StartY = -3;
    SolveArcFields(g, 2);
    EXPECT_NEAR(g.StartAngle, 270, 1e-9);
}

TEST(BasicMotion, OffsetErrorsAddNothing) {
    struct Case {
        void (*set)(TOffsetStep&);
        const char* message;
    };
    const Case cases[] = {
        {[](TOffsetStep& s) { s.EX = 2, s.EY = 2; }, "Points form a Straight Line"},
        {[](TOffsetStep& s) { s.EX = 2, s.EY = 2, s.Fillet = true; }, "Points form a Straight Line"},
        // The path turns right at M: on the left (G41) the tool is outside,
        // so the inside corner is the right side's.
        {[](TOffsetStep& s) { s.Right = true, s.Fillet = true, s.FilletRadius = 0.1; },
         "Tool To Big for Specified Fillet"},
    };
    for (const Case& c : cases) {
        TFixedNcPostSettings settings(test::MillSettings());
        tncpost post(settings);
        TBasicMotion motion(post, "M", false);
        TOffsetStep s;
        c.set(s);
        EXPECT_EQ(motion.Offset(s).Message, c.message);
        EXPECT_TRUE(post.Lines().empty()) << test::Joined(post.Lines());
    }
    // The same fillet on the outside of the corner is made.
    TFixedNcPostSettings settings(test::MillSettings());
    tncpost post(settings);
    TBasicMotion motion(post, "M", false);
    TOffsetStep s;
    s.Fillet = true, s.FilletRadius = 0.1;
    EXPECT_TRUE(motion.Offset(s).Ok());
}

// A value the writer cannot write refuses the whole step: none of its moves
// is kept, and the next step goes on from the program as it was.
TEST(BasicMotion, AValueTheWriterRefusesAddsNoHalfStep) {
    const struct {
        const char* name;
        void (*step)(TBasicMotion&);
    } cases[] = {
        {"arc to no number", [](TBasicMotion& m) { TArcFields a; a.EndX = NAN; m.Circular(true, a, 5); }},
        {"huge arc centre", [](TBasicMotion& m) { TArcFields a; a.CentreX = -1e300; m.Circular(true, a, 5); }},
        {"offset to a far end", [](TBasicMotion& m) { TOffsetStep o; o.EX = 1e300; m.Offset(o); }},
        {"huge line", [](TBasicMotion& m) { m.Linear(false, 1, 2, 1e200, 5); }},
        {"drill at infinity", [](TBasicMotion& m) { m.Drill(0, INFINITY, 0, 0.1, -1, 0, 5); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFixedNcPostSettings settings(test::MillSettings());
        tncpost post(settings);
        TBasicMotion motion(post, "M", false);
        motion.Linear(true, 0.5, 0.5, 1, 0);
        const std::vector<std::string> before = post.Lines();
        EXPECT_THROW(c.step(motion), ENcPostError);
        EXPECT_EQ(post.Lines(), before);
        // The first corner still starts with the move to the offset start.
        ASSERT_TRUE(motion.Offset(TOffsetStep{}).Ok());
        ASSERT_EQ(post.Lines().size(), before.size() + 3) << test::Joined(post.Lines());
        EXPECT_EQ(post.Lines()[before.size()], "G01X-.1326Y.1326Z0F1.");
    }
}

TEST(BasicMotion, StepsOfEveryPageRunInRs274) {
    TFixedNcPostSettings settings(test::MillSettings());
    tncpost post(settings);
    TBasicMotion motion(post, "M", false);
    motion.Linear(true, 0, 0, 0.5, 0);
    motion.Linear(false, 1, 2, 0, 10);
    motion.Circular(true, TArcFields{}, 10);
    TArcFields cw;
    cw.StartX = 0, cw.StartY = 3, cw.EndX = 3, cw.EndY = 0;
    motion.Circular(false, cw, 10);
    motion.Drill(1, 5, 4, 0.1, -0.5, 0.1, 5);
    motion.Drill(3, 0, 0, 0, 0, 0, 0);
    TOffsetStep s;  // defaults: left, no fillet, done
    ASSERT_TRUE(motion.Offset(s).Ok());
    TOffsetStep second = s;
    second.SX = 1, second.SY = 1, second.MX = 2, second.MY = 1.5, second.EX = 3, second.EY = 0, second.Fillet = true;
    ASSERT_TRUE(motion.Offset(second).Ok());
    const std::string text = motion.Finish();
    EXPECT_NE(text.find("\r\nG80\r\nG01"), std::string::npos) << text;
    // A cycle after the cancel carries its code, depth and plane again.
    TFixedNcPostSettings again(test::MillSettings());
    tncpost post2(again);
    TBasicMotion cycles(post2, "M", false);
    cycles.Drill(0, 1, 1, 0.1, -0.5, 0, 5);
    cycles.Drill(3, 0, 0, 0, 0, 0, 0);
    cycles.Drill(0, 2, 1, 0.1, -0.5, 0, 5);
    EXPECT_EQ(post2.Lines(), (std::vector<std::string>{"G81X1.Y1.Z-.5R.1F5.", "G80", "G81X2.Z-.5R.1"}));
    const auto run = test::RunRs274("G17 G20 G90", post.Lines());
    test::ExpectSoundRun(run);
    // The first offset move goes to S shifted 0.1875 to the left of S-M.
    const double k = 0.1875 / std::sqrt(2.0);
    bool start = false;
    for (const auto& m : run.Moves)
        if (m.Kind == "feed" && std::abs(m.X + k) < 1e-4 && std::abs(m.Y - k) < 1e-4) start = true;
    EXPECT_TRUE(start) << text;
    // Only the first offset step has the move to the offset start.
    int arcs = 0;
    for (const auto& m : run.Moves) arcs += m.Kind == "arc";
    EXPECT_EQ(arcs, 3);
}

TEST(BasicMotion, LatheModePassesZThenX) {
    TFixedNcPostSettings settings(test::LatheSettings(1));
    tncpost post(settings);
    TBasicMotion motion(post, "L", true);
    motion.Linear(false, 1, 2, 7, 0.01);
    motion.Drill(0, 3, 3, 0.1, -0.5, 0, 0.01);
    // Drilled on the centre line along Z, as a lathe's live cycle does.
    const auto run = test::RunRs274("G17 G20 G90", post.Lines());
    EXPECT_TRUE(run.Errors.empty()) << test::Joined(post.Lines());
    ASSERT_FALSE(run.Moves.empty());
    EXPECT_NEAR(run.Moves[0].X, 1, 1e-4);
    EXPECT_NEAR(run.Moves[0].Z, 2, 1e-4);
}

}  // namespace
}  // namespace nv
