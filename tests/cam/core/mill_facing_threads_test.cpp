// Mill facing and thread milling: the defaults' programs line by line, the
// refusals that come before any output, and every program read back by
// rs274: no errors, arcs on their circles, and the face cut all over.
#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "cam/core/circular_pocket.h"
#include "cam/core/drilling_patterns.h"
#include "cam/core/mill_facing.h"
#include "cam/core/rectangle_pocket.h"
#include "cam/core/text_engraving.h"
#include "cam/core/thread_milling.h"
#include "cut_region.h"
#include "shell/maths/wmathlib.h"

namespace nv {
namespace {


std::vector<std::string> Facing(const TMillFacingInput& in) { return test::MillProgram(in, WriteMillFacingProgram); }
std::vector<std::string> Threads(const TThreadMillingInput& in) {
    return test::MillProgram(in, WriteThreadMillingProgram);
}

TEST(MillFacing, DefaultsFaceTheRectangleInNinePasses) {
    const std::vector<std::string> want = {
        "G00X6.1Y0Z.1", "G01Z-.25F10.", "X-.1",  "G02Y.5I0J.25F50.", "G01X6.1F10.", "G03Y1.I0J.25F50.",
        "G01X-.1F10.", "G02Y1.5I0J.25F50.", "G01X6.1F10.", "G03Y2.I0J.25F50.", "G01X-.1F10.",
        "G02Y2.5I0J.25F50.", "G01X6.1F10.", "G03Y3.I0J.25F50.", "G01X-.1F10.", "G02Y3.5I0J.25F50.",
        "G01X6.1F10.", "G03Y4.I0J.25F50.", "G01X-.1F10.", "G00Z.1"};
    EXPECT_EQ(Facing({}), want) << test::Joined(Facing({}));
}

// Each shape and direction: rs274 reads the program, the passes cut the
// whole face, and the tool stays within the side clearance and the loops
// (half a stepover) beyond it.
TEST(MillFacing, EveryPatternFacesItsShape) {
    struct Case {
        const char* name;
        void (*set)(TMillFacingInput&);
    };
    const Case cases[] = {
        {"defaults", [](TMillFacingInput&) {}},
        {"up and down", [](TMillFacingInput& in) { in.AlongY = true; }},
        {"height 3.7", [](TMillFacingInput& in) { in.Height = 3.7; }},
        {"offset base, small tool", [](TMillFacingInput& in) { in.BaseX = 2, in.BaseY = -1, in.ToolDiameter = 0.75; }},
        {"circle", [](TMillFacingInput& in) { in.Circle = true; }},
        {"circle up and down at 15", [](TMillFacingInput& in) { in.Circle = true, in.AlongY = true, in.BaseAngle = 15; }},
        {"circle off centre", [](TMillFacingInput& in) { in.Circle = true, in.Width = 3, in.BaseX = 1, in.BaseY = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMillFacingInput in;
        c.set(in);
        const auto run = test::RunRs274("G17 G20 G90", Facing(in));
        test::ExpectSoundRun(run);
        for (const auto& m : run.Moves) {
            if (m.Kind != "rapid") {
                EXPECT_NEAR(m.Z, in.Depth, 1e-9);
            }
        }
        const ClipperLib::Paths cut = test::CutRegion(run, in.ToolDiameter / 2, in.Depth);
        const double margin = in.ToolDiameter / 2 + in.SideClearance + in.Stepover;
        if (in.Circle) {
            test::ExpectCutCovers(cut, test::CirclePath(in.BaseX, in.BaseY, in.Width / 2), margin);
        } else {
            test::ExpectCutCovers(cut, test::RectanglePath(in.BaseX, in.BaseY, in.BaseX + in.Width, in.BaseY + in.Height),
                                  margin);
        }
    }
}

// How far (px, py) lies from the tool-centre path of the run's feed moves
// and arcs at depth z.
double DistanceToCut(const test::Rs274Run& run, double z, double px, double py) {
    double best = INFINITY, x = 0, y = 0, zNow = 1e9;
    auto toPoint = [&](double qx, double qy) { return std::hypot(px - qx, py - qy); };
    for (const auto& m : run.Moves) {
        if (m.Kind != "rapid" && std::fabs(zNow - z) < 1e-9 && std::fabs(m.Z - z) < 1e-9) {
            if (m.Kind == "arc") {
                const double a0 = std::atan2(y - m.CY, x - m.CX);
                const double ap = std::atan2(py - m.CY, px - m.CX);
                double sweep = std::atan2(m.Y - m.CY, m.X - m.CX) - a0, into = ap - a0;
                // Both measured in the arc's own sense, 0 to 2 pi.
                const double sense = m.Turns > 0 ? 1 : -1;
                sweep = std::fmod(sense * sweep + 4 * M_PI, 2 * M_PI);
                if (sweep < 1e-9) sweep = 2 * M_PI;
                into = std::fmod(sense * into + 4 * M_PI, 2 * M_PI);
                best = std::min(best, into <= sweep ? std::fabs(toPoint(m.CX, m.CY) - m.R0)
                                                    : std::min(toPoint(x, y), toPoint(m.X, m.Y)));
            } else {
                const double dx = m.X - x, dy = m.Y - y, len2 = dx * dx + dy * dy;
                const double t = len2 > 0 ? std::clamp(((px - x) * dx + (py - y) * dy) / len2, 0.0, 1.0) : 0;
                best = std::min(best, toPoint(x + t * dx, y + t * dy));
            }
        }
        x = m.X, y = m.Y, zNow = m.Z;
    }
    return best;
}

// However the stepover divides the face, every point of a grid over it lies
// within the tool's reach of a cut: a stepover above the tool's radius makes
// one more pass beyond the far edge instead of leaving a strip there.
TEST(MillFacing, EveryStepoverReachesTheFarEdge) {
    const struct {
        const char* header;
        double k;  // the size of an inch in the program's unit
    } units[] = {{"G17 G20 G90", 1}, {"G17 G21 G90", 25.4}};
    for (const auto& u : units) {
        for (bool alongY : {false, true}) {
            for (double fraction : {0.1, 0.25, 0.37, 0.5, 0.63, 0.8, 0.95}) {
                SCOPED_TRACE(testing::Message() << u.header << (alongY ? " along Y" : " along X") << ", stepover "
                                                << std::lround(fraction * 100) << "% of the tool");
                TMillFacingInput in;
                in.ToolDiameter = u.k, in.Width = 6 * u.k, in.Height = 4.2 * u.k, in.Stepover = fraction * u.k;
                in.Clearance = 0.1 * u.k, in.Depth = -0.25 * u.k, in.SideClearance = 0.1 * u.k;
                in.AlongY = alongY;
                const auto run = test::RunRs274(u.header, Facing(in));
                test::ExpectSoundRun(run);
                int missed = 0;
                std::ostringstream first;
                for (int i = 0; i <= 60; ++i) {
                    for (int j = 0; j <= 42; ++j) {
                        const double px = in.Width * i / 60, py = in.Height * j / 42;
                        const double d = DistanceToCut(run, in.Depth, px, py);
                        if (!(d <= in.ToolDiameter / 2 + test::kCutSlack) && missed++ == 0) {
                            first << "(" << px << ", " << py << ") lies " << d << " from the cut";
                        }
                    }
                }
                EXPECT_EQ(missed, 0) << first.str();
            }
        }
    }
}

TEST(MillFacing, PatternsPlacedAsTheDialogSays) {
    // A height of 3.7: after the pass at Y 3.5 the loop still rises to Y 4.
    TMillFacingInput tall;
    tall.Height = 3.7;
    const auto lines = Facing(tall);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "G03Y4.I0J.25F50.");
    EXPECT_EQ(lines.back(), "G00Z.1");
    // Up and down: passes along Y, the first loop counter-clockwise below
    // the stock.
    TMillFacingInput y;
    y.AlongY = true;
    const auto ly = Facing(y);
    ASSERT_GE(ly.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(ly.begin(), ly.begin() + 5),
              (std::vector<std::string>{"G00X0Y4.1Z.1", "G01Z-.25F10.", "Y-.1", "G03X.5I.25J0F50.", "G01Y4.1F10."}));
    EXPECT_EQ(ly[5], "G02X1.I.25J0F50.");
    // A circle of diameter 6: the first pass at Y -3 with half length
    // sqrt(9 - 2.5^2) and the side clearance.
    TMillFacingInput circle;
    circle.Circle = true;
    EXPECT_EQ(Facing(circle).front(), "G00X1.7583Y-3.Z.1");
    // A base angle turns every point of the defaults about the base point;
    // a circle cut up and down is the circle along X turned by 90 degrees.
    const struct {
        TMillFacingInput turned, plain;
        double angle;
    } turns[] = {{[] { TMillFacingInput in; in.BaseAngle = 30; return in; }(), {}, 30},
                 {[] { TMillFacingInput in; in.Circle = true, in.AlongY = true, in.BaseAngle = 10; return in; }(),
                  circle, 100}};
    for (const auto& t : turns) {
        const auto a = test::RunRs274("G17 G20 G90", Facing(t.turned));
        const auto b = test::RunRs274("G17 G20 G90", Facing(t.plain));
        ASSERT_EQ(a.Moves.size(), b.Moves.size());
        const double r = t.angle * M_PI / 180;
        for (size_t i = 0; i < a.Moves.size(); ++i) {
            EXPECT_NEAR(a.Moves[i].X, b.Moves[i].X * std::cos(r) - b.Moves[i].Y * std::sin(r), 2e-4) << i;
            EXPECT_NEAR(a.Moves[i].Y, b.Moves[i].X * std::sin(r) + b.Moves[i].Y * std::cos(r), 2e-4) << i;
        }
    }
}

TEST(MillFacing, RefusesBeforeAnyOutput) {
    const test::TRefusal<TMillFacingInput> cases[] = {
        {[](TMillFacingInput& in) { in.Stepover = 0; }, "Cutter Stepover Cannot Be Zero"},
        {[](TMillFacingInput& in) { in.Stepover = -0.5; }, "Cutter Stepover Cannot Be Negative"},
        {[](TMillFacingInput& in) { in.Circle = true, in.Stepover = -0.5; }, "Cutter Stepover Cannot Be Negative"},
        {[](TMillFacingInput& in) { in.Height = 100, in.Stepover = 1e-4; }, "The facing needs more than 1000000 moves"},
        {[](TMillFacingInput& in) { in.Circle = true, in.Width = 1e3; in.Stepover = 1e-3; },
         "The facing needs more than 1000000 moves"},
        {[](TMillFacingInput& in) { in.Height = 0; }, "The Width and Height must be above zero"},
        {[](TMillFacingInput& in) { in.ToolDiameter = 0; }, "The Tool Diameter must be above zero"},
    };
    test::ExpectRefusals(cases, WriteMillFacingProgram);
}

// ---- thread milling ---------------------------------------------------------------------------

TEST(ThreadMilling, DefaultsMillSixteenClockwiseTurns) {
    std::vector<std::string> want = {"G00X0Y0Z.1", "G01Z0F5.", "X.25"};
    for (int k = 1; k <= 16; ++k) {
        want.push_back((k == 1 ? "G02Z" : "Z") + FormatNCNumber(1, 3, 4, -k * 0.0625) + "I-.25J0");
    }
    want.push_back("G01X0");
    want.push_back("G00Z.1");
    EXPECT_EQ(Threads({}), want) << test::Joined(Threads({}));
    EXPECT_EQ(want[18], "Z-1.I-.25J0");
}

// The thread's turns as rs274 reads them: every helical turn (or, tapered,
// every turn of feed moves) descends by one pitch on the thread's radius.
TEST(ThreadMilling, Rs274MillsEveryKindOfThread) {
    struct Case {
        const char* name;
        void (*set)(TThreadMillingInput&);
        std::vector<double> rho;  // tool-centre radius of each pass's first turn
    };
    const Case cases[] = {
        {"defaults", [](TThreadMillingInput&) {}, {0.25}},
        {"external", [](TThreadMillingInput& in) { in.Internal = false; }, {0.75}},
        {"rough pass", [](TThreadMillingInput& in) { in.RoughPass = true, in.Stock = 0.01; }, {0.24, 0.25}},
        {"external rough counter-clockwise",
         [](TThreadMillingInput& in) { in.Internal = false, in.Clockwise = false, in.RoughPass = true, in.Stock = 0.02; },
         {0.77, 0.75}},
        // rs274's tool 1 has radius 0.0625; G42 on a clockwise internal
        // thread offsets it toward the centre.
        {"arcs and compensation", [](TThreadMillingInput& in) { in.Arcs = true, in.Compensation = true; }, {0.1875}},
        {"external arcs counter-clockwise",
         [](TThreadMillingInput& in) { in.Arcs = true, in.Internal = false, in.Clockwise = false; }, {0.75}},
        {"tapered", [](TThreadMillingInput& in) { in.TaperAngle = 1.79, in.Threads = 4; }, {0.25}},
        {"tapered with arcs, 7 degree steps, at 90",
         [](TThreadMillingInput& in) { in.TaperAngle = 1.79, in.StepAngle = 7, in.Arcs = true, in.StartAngle = 90; },
         {0.25}},
        {"start angle 90 off centre",
         [](TThreadMillingInput& in) { in.StartAngle = 90, in.OriginX = 1, in.OriginY = -2; }, {0.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TThreadMillingInput in;
        c.set(in);
        const auto run = test::RunRs274("G17 G20 G90", Threads(in));
        test::ExpectSoundRun(run);
        const bool tapered = in.TaperAngle != 0;
        const double dr = tapered ? std::tan(in.TaperAngle * M_PI / 180) * in.Pitch : 0;
        // Each pass: its thread moves in order, found by their Z below the top.
        size_t i = 0;
        for (double rho : c.rho) {
            const int perTurn = tapered ? int(std::lround(360 / in.StepAngle)) : 1;
            while (i < run.Moves.size() && run.Moves[i].Z < in.TopZ - 1e-6) ++i;
            while (i < run.Moves.size() && !(run.Moves[i].Z < in.TopZ - 1e-6)) ++i;
            ASSERT_LE(i + in.Threads * perTurn, run.Moves.size());
            for (int k = 1; k <= in.Threads; ++k) {
                for (int j = 1; j <= perTurn; ++j) {
                    const auto& m = run.Moves[i++];
                    const double z = in.TopZ - (k - 1) * in.Pitch - j * in.Pitch / perTurn;
                    ASSERT_NEAR(m.Z, z, 1e-4) << k << " " << j;
                    const double r = rho - ((k - 1) * perTurn + j) * dr / perTurn;
                    EXPECT_NEAR(std::hypot(m.X - in.OriginX, m.Y - in.OriginY), r, 2e-4) << k << " " << j;
                    if (!tapered) {
                        EXPECT_EQ(m.Kind, "arc");
                        EXPECT_EQ(m.Turns, in.Clockwise ? -1 : 1);
                        EXPECT_NEAR(m.CX, in.OriginX, 1e-4);
                    }
                }
            }
            // The last turn ends where the thread started, at the start angle.
            const auto& end = run.Moves[i - 1];
            const double a = in.StartAngle * M_PI / 180;
            EXPECT_NEAR(std::atan2(end.Y - in.OriginY, end.X - in.OriginX), std::atan2(std::sin(a), std::cos(a)), 1e-3);
        }
        // Back at the clearance plane at the end.
        EXPECT_NEAR(run.Moves.back().Z, in.Clearance, 1e-9);
    }
}

TEST(ThreadMilling, EntryAndExitAsTheDialogSays) {
    // External: the exit moves out by the clearance before the retract.
    TThreadMillingInput ext;
    ext.Internal = false;
    const auto e = Threads(ext);
    EXPECT_EQ(e[e.size() - 2], "G01X.85");
    // Below the part's top the exit still moves outward, by the clearance
    // plane's height above the thread.
    ext.TopZ = -1, ext.Clearance = -0.9;
    const auto low = Threads(ext);
    EXPECT_EQ(low[low.size() - 2], "G01X.85");
    EXPECT_EQ(low.back(), "G00Z-.9");
    // Arcs, clockwise internal: the lead line from A' to A, the compensation
    // words at the start of the block to A, cancelled before the lead out.
    TThreadMillingInput arcs;
    arcs.Arcs = arcs.Compensation = true;
    const auto a = Threads(arcs);
    ASSERT_GE(a.size(), 5u);
    EXPECT_EQ(a[0], "G00X-.0167Y.0625Z.1");
    EXPECT_EQ(a[2], "G42D1X.2333");
    EXPECT_EQ(a[3], "G02X.25Y0I-.1083J-.0625");
    // The exit arc ends on A's mirror image.
    EXPECT_EQ(a[a.size() - 3], "X.2333Y-.0625I-.125J0");
    EXPECT_EQ(a[a.size() - 2], "G01G40X-.0167");
    // A start angle of 90 turns the whole path: T at (0, 0.25).
    TThreadMillingInput turned;
    turned.StartAngle = 90;
    EXPECT_EQ(Threads(turned)[2], "Y.25");
}

// Compensation puts the tool's offset away from the thread, whichever way it
// is milled: rs274's tool 1 (radius 0.0625) draws every turn of an internal
// thread nearer the centre and of an external one farther out.
TEST(ThreadMilling, CompensationKeepsTheToolOffTheThread) {
    const struct {
        bool internal, clockwise;
        const char* words;
        double rho;
    } cases[] = {{true, true, "G42D1", 0.25 - 0.0625},
                 {true, false, "G41D1", 0.25 - 0.0625},
                 {false, true, "G41D1", 0.75 + 0.0625},
                 {false, false, "G42D1", 0.75 + 0.0625}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.internal ? "internal " : "external ") + (c.clockwise ? "clockwise" : "counter-clockwise"));
        TThreadMillingInput in;
        in.Arcs = in.Compensation = true;
        in.Internal = c.internal, in.Clockwise = c.clockwise;
        const auto lines = Threads(in);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[2].substr(0, 5), c.words) << test::Joined(lines);
        const auto run = test::RunRs274("G17 G20 G90", lines);
        test::ExpectSoundRun(run);
        int turns = 0;
        for (const auto& m : run.Moves) {
            if (m.Kind == "arc" && std::hypot(m.CX, m.CY) < 1e-4 && m.Z < in.TopZ - 1e-6) {
                ++turns;
                EXPECT_NEAR(m.R1, c.rho, 2e-4) << "turn ending at Z " << m.Z;
            }
        }
        EXPECT_EQ(turns, in.Threads);
    }
}

TEST(ThreadMilling, RefusesBeforeAnyOutput) {
    const test::TRefusal<TThreadMillingInput> cases[] = {
        {[](TThreadMillingInput& in) { in.Arcs = true, in.ArcRadius = 0.25; },
         "Arc In/Out radius must be greater than Tool Radius"},
        {[](TThreadMillingInput& in) { in.ToolDiameter = 1.0; }, "Tool Too Big to fit"},
        {[](TThreadMillingInput& in) { in.RoughPass = true, in.Stock = 0.25; }, "Tool Too Big to fit"},
        {[](TThreadMillingInput& in) { in.TaperAngle = 45; }, "Tool Too Big to fit"},
        {[](TThreadMillingInput& in) { in.Internal = false, in.TaperAngle = 60; },
         "The Taper Angle is too large for the thread"},
        {[](TThreadMillingInput& in) { in.TaperAngle = 90; }, "The Taper Angle must lie between -90 and 90 degrees"},
        {[](TThreadMillingInput& in) { in.Threads = 0; }, "The Number of Threads must be at least 1"},
        {[](TThreadMillingInput& in) { in.Pitch = 0; }, "The Thread Pitch must be above zero"},
        {[](TThreadMillingInput& in) { in.TopZ = 0.1; }, "The -Z- Clearance Plane must lie above the thread"},
        {[](TThreadMillingInput& in) { in.TaperAngle = 1, in.StepAngle = 0; },
         "The Angular Step For Taper must be above zero"},
        {[](TThreadMillingInput& in) { in.TaperAngle = 1, in.StepAngle = 0.004; },
         "The thread milling needs more than 1000000 moves"},
        {[](TThreadMillingInput& in) { in.ToolDiameter = 0; }, "The Tool Diameter must be above zero"},
    };
    test::ExpectRefusals(cases, WriteThreadMillingProgram);
    // The arc radius does not matter while the arcs are off.
    TThreadMillingInput noArcs;
    noArcs.ArcRadius = 0.25;
    EXPECT_EQ(CheckThreadMillingInput(noArcs), "");
}

// On a lathe machine the writer would turn X, Y and Z into lathe axes: the
// milling generators refuse it, naming why, before writing a line; the same
// input on a mill (and in incremental mode, where the writer's first line
// comes at once) is written.
TEST(MillWizards, ALatheMachineIsRefusedBeforeAnyOutput) {
    using Write = std::function<TCamResult(tncpost&)>;
    const std::pair<const char*, Write> writers[] = {
        {"facing", [](tncpost& p) { return WriteMillFacingProgram(TMillFacingInput{}, "L", p); }},
        {"thread milling", [](tncpost& p) { return WriteThreadMillingProgram(TThreadMillingInput{}, "L", p); }},
        {"circular pocket", [](tncpost& p) { return WriteCircularPocketProgram(TCircularPocketInput{}, "L", p); }},
        {"rectangle pocket", [](tncpost& p) { return WriteRectanglePocketProgram(TRectanglePocketInput{}, "L", p); }},
        {"drilling", [](tncpost& p) { return WriteDrillingProgram(TDrillingInput{}, "L", p); }},
        {"engraving",
         [](tncpost& p) {
             TEngraveInput in;
             in.Text = "A";
             return WriteEngravingProgram(in, NV_STROKE_FONT_DIR, "L", p);
         }},
    };
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        TNcPostSettings lathe = test::LatheSettings();
        lathe.Absolute = false;
        TFixedNcPostSettings onLathe(lathe);
        tncpost refused(onLathe);
        EXPECT_EQ(write(refused).Message, kMillOnLathe);
        EXPECT_TRUE(refused.Lines().empty());
        TNcPostSettings mill = test::MillSettings();
        mill.Absolute = false;
        TFixedNcPostSettings onMill(mill);
        tncpost written(onMill);
        EXPECT_TRUE(write(written).Ok());
        EXPECT_GT(written.Lines().size(), 1u);
    }
}

}  // namespace
}  // namespace nv
