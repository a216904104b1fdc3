#include "plotter/core/nc_interpreter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plot_harness.h"
#include "plotter/core/nc_errors.h"
#include "plotter/core/path_dxf.h"
#include "shell/maths/wmathlib.h"

namespace nv {
namespace {

using test::Plot;

TEST(NcInterpreter, CommentsAreRemovedWholeAndEndOfBlockCuts) {
    const std::pair<const char*, const char*> cases[] = {
        {"N10 (TOOL 3) G01 X1. (NOTE)", "N10  G01 X1. "},  // every comment goes
        {"(A) (TAKE Z) G1 Z1", "  G1 Z1"},
        {"G0 X1 $ Y2", "G0 X1 "},
        {"G1 X1 (OPEN", "G1 X1 "},
        {"X1) (NOTE)", "X1) "},
        {"IF [#1 < 2] G1 X4", "IF [#1 < 2] G1 X4"},
    };
    for (auto [in, out] : cases) {
        std::string b = in;
        StripComments(b, "(", ")", "$");
        EXPECT_EQ(b, out) << in;
    }
}

TEST(NcInterpreter, LettersInCommentsAndComparisonsInBlocks) {
    Plot p;
    p.Run("(A) (TAKE Z) G1 Z1 F10\nIF [#1 < 2] G1 X4\n<T2.5\nN5 <T3\n");
    auto r = p.Records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].End3, 1);  // Z1 of the block, not Z0 of "(TAKE Z)"
    EXPECT_EQ(r[1].End1, 4);  // a comparison does not drop the line
}

TEST(NcInterpreter, LinearMovesDrawAndRecord) {
    Plot p;
    p.s.Params.PVR[57] = 0;  // no acceleration
    p.s.Params.PVR[5] = 0;   // no tool change time
    p.Run("G1 X1 Y1 F10.\nG90 G0 X2 (two G words)\nG91 G1 X1\n");
    auto r = p.Records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].MotionType, 1);
    EXPECT_EQ(r[0].End1, 1);
    EXPECT_EQ(r[0].Feed, 10);
    EXPECT_EQ(r[1].MotionType, 0);
    EXPECT_EQ(r[2].End1, 3);
    EXPECT_NEAR(p.s.FinishedTime, std::sqrt(2.0) / 10 + 1.0 / 200 + 0.1, 1e-12);
    EXPECT_GE(p.c.lines.size(), 2u);
}

TEST(NcInterpreter, GCodesAreWholeWords) {
    // G04 is a dwell, not a move; G54..G59 select work offsets, G53 and G60 do not.
    Plot p;
    p.s.Params.PVR[57] = 0;
    p.s.Params.PVR[5] = 0;
    p.s.WorkOffsets[2][1] = 5;
    p.Run("G04 P30. X1.\nG55 G0 X1\nG53 X1\nG60 X2\n");
    auto r = p.Records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].End1, 6);  // X1 + G55's shift
    EXPECT_EQ(r[1].End1, 6);
    EXPECT_EQ(r[2].End1, 7);
    EXPECT_NEAR(p.s.FinishedTime, 0.5 + 6.0 / 200 + 1.0 / 200, 1e-12);  // with the half-minute dwell
}

TEST(NcInterpreter, IncrementalWordsTakeNoOffsets) {
    Plot p;
    p.s.WorkOffsets[1][1] = 10;
    p.Run("G54 G0 X1\nG91 X1\n");
    auto r = p.Records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].End1, 11);
    EXPECT_EQ(r[1].End1, 12);
}

TEST(NcInterpreter, TravelLimits) {
    Plot p;
    p.s.Settings.Limits = true;
    p.s.Params.PVR[10] = 10;
    p.Run("G0 X10\n");
    EXPECT_EQ(p.s.LastError, 0);
    p.Run("G0 X10.0001\n");
    EXPECT_EQ(p.s.LastError, NcXOver);
    EXPECT_EQ(NcErrorMessage(p.s.LastError, p.s), "-X- Axis over travel");
}

TEST(NcInterpreter, CircularCodesNotModal) {
    Plot p;
    p.s.Params.PVI[93] = 1;
    p.Run("G0 X1 Y0\nG3 X0 Y1 I-1 J0 F10\nX2\n");
    auto r = p.Records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[1].MotionType, 3);
    EXPECT_EQ(r[2].MotionType, 1);
}

struct ArcCase {
    const char* program;
    double cx, cy, radius, length;
};

TEST(NcInterpreter, ArcCentresByEveryMethod) {
    const ArcCase cases[] = {
        {"G0 X1 Y0\nG3 X0 Y1 I-1 J0 F10\n", 0, 0, 1, HalfPi},
        {"G0 X1 Y0\nG3 X1 Y0 I-1 J0 F10\n", 0, 0, 1, TwoPi},      // end = start: full circle
        {"G0 X1 Y0\nG3 I-1. J0 F10\n", 0, 0, 1, TwoPi},            // no axis words
        // Radius words (method 5).
        {"G0 X0 Y0\nG2 X2 Y0 R1 F10\n", 1, 0, 1, PiValue},         // R half the chord: mid-chord
        {"G0 X0 Y0\nG2 X1 Y1 R1 F10\n", 1, 0, 1, HalfPi},
        {"G0 X0 Y0\nG3 X1 Y1 R-1 F10\n", 1, 0, 1, 3 * HalfPi},     // a negative R takes the long way
    };
    for (const auto& c : cases) {
        Plot p;
        if (std::string(c.program).find('R') != std::string::npos) p.s.Params.PVI[10] = 5;
        p.Run(c.program);
        auto r = p.Records();
        ASSERT_EQ(r.size(), 2u) << c.program;
        EXPECT_NEAR(r[1].Center1, c.cx, 1e-4) << c.program;
        EXPECT_NEAR(r[1].Center2, c.cy, 1e-4) << c.program;
        EXPECT_NEAR(r[1].Radius, c.radius, 1e-4) << c.program;
        EXPECT_NEAR(p.nc->ArcLength, c.length, 1e-3) << c.program;
    }
    // Method 2 (centre to tool), 4 (absolute centre) and 6 (polar) are computed too.
    const std::pair<int, const char*> methods[] = {
        {2, "G0 X1 Y0\nG3 X0 Y1 I1 J0 F10\n"}, {4, "G0 X1 Y0\nG3 X0 Y1 I0 J0 F10\n"},
        {6, "G0 X1 Y0\nG3 X0 Y1 R1 F10\n"}};
    for (auto [method, program] : methods) {
        Plot p;
        p.s.Params.PVI[10] = method;
        p.Run(program);
        auto r = p.Records();
        ASSERT_EQ(r.size(), 2u);
        EXPECT_NEAR(r[1].Center1, 0, 1e-4) << method;
        EXPECT_NEAR(r[1].Center2, 0, 1e-4) << method;
    }
}

TEST(NcInterpreter, ArcErrors) {
    Plot p;
    p.s.Params.PVI[78] = 0;
    p.Run("G0 X1 Y0\nG3 X-1 Y0 I-1 J0 F10\n");
    EXPECT_EQ(p.s.LastError, NcArcDegrees);
    EXPECT_EQ(NcErrorMessage(NcArcDegrees, p.s, 180), "Circular degree error  = 180.00000");
    Plot q;
    q.Run("G0 X1 Y0\nG3 X0 Y1.002 I-1 J0 F10\n");
    EXPECT_EQ(q.s.LastError, NcArcError);
}

TEST(NcInterpreter, ArcsOfEveryPlaneReachTheMotionFile) {
    Plot p;
    p.Run("G19 G0 Y1 Z0\nG3 Y0 Z1 J-1 K0 F10\n");
    auto r = p.Records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].MotionType, 3);
    EXPECT_NEAR(r[1].Center1, 0, 1e-9);  // Y of the centre
    EXPECT_NEAR(r[1].Radius, 1, 1e-9);
    // A lathe's XY arc keeps its centre and radius.
    Plot l(true);
    l.Run("G17 G0 X1 Y0\nG3 X0 Y1 I-1 J0 F.01\n");
    auto lr = l.Records();
    ASSERT_EQ(lr.size(), 2u);
    EXPECT_NEAR(lr[1].Radius, 1, 1e-9);
}

TEST(NcInterpreter, LatheRecordsPutZFirst) {
    Plot l(true);
    l.Run("G0 X1. Z0\nG1 Z-2. F.01\n");
    auto r = l.Records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].Start1, 0);
    EXPECT_EQ(r[1].Start2, 1);
    EXPECT_EQ(r[1].End1, -2);
    EXPECT_EQ(r[1].End2, 1);
}

TEST(NcInterpreter, RepeatedHolesEachGetARecord) {
    Plot p;
    p.Run("G0 X0 Y0 Z0\nG91 G99 G81 X1 Z-0.5 R0 L3 F5\nG80\n");
    auto r = p.Records();
    ASSERT_EQ(r.size(), 4u);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(r[size_t(i)].MotionType, 4);
        EXPECT_EQ(r[size_t(i)].End1, i);
        EXPECT_EQ(r[size_t(i)].End3, -0.5);  // the same depth for every hole
        EXPECT_EQ(r[size_t(i)].CycleValue, 0);
    }
}

TEST(NcInterpreter, PeckCycleTimesFourPecks) {
    // Depth 1, peck 0.25, clearance 0.1, no acceleration: four pecks.
    Plot p;
    p.s.Params.PVR[57] = 0;
    p.s.Params.PVR[5] = 0;
    p.s.Params.PVR[53] = 0.1;
    p.s.Params.PVR[52] = 100;
    p.s.Params.PVR[16] = p.s.Params.PVR[17] = p.s.Params.PVR[18] = 100;
    p.Run("G0 X0 Y0 Z0\nG83 X0 Y0 Z-1 R0 Q0.25 F10\n");
    double feed = 0, rapid = 0;
    double done = 0;
    for (int i = 0; i < 4; ++i) {
        done += 0.25;
        feed += (0.25 + 0.1) / 10;
        rapid += (done + 0.1) / 100;
        if (done < 1) rapid += (done - 0.1) / 100;
    }
    const double expected = feed + rapid + 1.0 / 100;  // the pecks and the stroke out
    EXPECT_NEAR(p.s.FinishedTime, expected, 1e-9);
}

TEST(NcInterpreter, ThreadCycle) {
    Plot l(true);
    l.s.Params.PVR[57] = 0;
    l.s.Params.PVR[5] = 0;
    l.s.Params.PVR[16] = l.s.Params.PVR[18] = 100;
    l.Run("G0 X1 Z0\nS100 M3\nG76 X0.9 Z-1 K0.1 P0.05 Q0.01\n");
    // The rapid to the start, then 25 passes of a rapid and a stroke at lead x speed.
    EXPECT_NEAR(l.s.FinishedTime, 1.0 / 100 + 25 * (1.0 / 100 + 1.0 / (100 * 0.1)), 1e-12);
    Plot stopped(true);
    stopped.Run("G0 X1 Z0\nG76 X0.9 Z-1 K0.1\n");
    EXPECT_EQ(stopped.s.LastError, NcSpindleStopped);
    // Only a K word: nothing happens.
    Plot k(true);
    k.Run("G0 X1 Z0\nS100\nG76 K0.1\n");
    EXPECT_EQ(k.Records().size(), 1u);
}

TEST(NcInterpreter, RotaryMoveDrawsOneChordPerDegree) {
    Plot p;
    p.s.Params.PVR[57] = 0;
    p.s.Params.PVR[5] = 0;
    p.s.Params.PVR[54] = 5.0;
    p.Run("G1 Y1 F10\nA90\nA90\n");
    EXPECT_NEAR(p.s.FinishedTime, 0.1 + 90.0 / 360 * 5.0, 1e-12);  // the repeat adds nothing
    // The first move, 90 chords and the final line, then the repeat's one
    // step and final line (both of no length).
    EXPECT_EQ(p.c.lines.size(), 1u + 91u + 2u);
}

TEST(NcInterpreter, ToolChangesStopTheRunAndKeepEveryTool) {
    Plot p;
    p.s.Settings.Skip = false;
    p.Run("G0 X1\nT2 M6\nG0 X2\n");
    EXPECT_EQ(p.s.CurrentLine, 3);  // stopped after the tool change
    EXPECT_EQ(p.s.Tools.size(), 2u);
    p.nc->RunProgram();  // Run again: on with the next line
    EXPECT_EQ(p.s.X, 2);
    // More than 100 tools are all kept.
    Plot many;
    std::string program;
    for (int t = 1; t <= 120; ++t) program += "T" + std::to_string(t % 20) + " M6\nG0 X" + std::to_string(t) + "\n";
    many.Run(program);
    EXPECT_EQ(many.s.Tools.size(), 1u + 120u + 1u);
}

TEST(NcInterpreter, CommentOnlyBlocksDoNotWaitOrRecord) {
    Plot p;
    p.s.SetRunSpeed(50);
    int waits = 0;
    p.host.onPump = [&] {
        ++waits;
        p.s.RunTick();
    };
    p.Run("(ONLY A COMMENT)\n(ANOTHER)\n");
    EXPECT_TRUE(p.Records().empty());
    EXPECT_EQ(p.nc->BlockCount(), 0);
}

TEST(NcInterpreter, ZeroDivisorsAreReported) {
    Plot p;
    p.Run("G5 P10\n");  // a dwell in revolutions at speed 0
    EXPECT_EQ(p.s.LastError, NcZeroDivisor);
    Plot q;
    q.Run("<D10\n");  // a distance at feed 0
    EXPECT_EQ(q.s.LastError, NcZeroDivisor);
    EXPECT_TRUE(std::isfinite(q.s.FinishedTime));
}

TEST(NcInterpreter, RunDuringARunDoesNotNest) {
    Plot p;
    int nested = 0;
    p.host.onPump = [&] {
        if (p.nc->Running()) {
            p.nc->RunProgram();  // a Run button pressed meanwhile
            ++nested;
        }
    };
    std::string program;
    for (int i = 0; i < 2000; ++i) program += "G1 X" + std::to_string(i % 7) + " F10\n";
    p.Run(program);
    EXPECT_GT(nested, 0);
    EXPECT_EQ(p.Records().size(), 2000u);
}

TEST(NcInterpreter, EndOfProgramAndExtents) {
    Plot p;
    p.host.restart = true;
    p.Run("G0 X5 Y2\nG1 X-3 Y4 F10\n");
    EXPECT_EQ(p.host.questions, 1);
    EXPECT_TRUE(p.Records().empty());  // a restart empties the motion file
    // Zoom to extents runs silently, and the question comes back afterwards.
    p.nc->RunForExtents();
    EXPECT_EQ(p.host.questions, 1);
    double a, b, c, d;
    p.w.GetWindow(a, b, c, d);
    EXPECT_LE(a, -3);
    EXPECT_GE(c, 5);
    EXPECT_FALSE(p.nc->Silent);
    p.nc->RunProgram();
    EXPECT_EQ(p.host.questions, 2);
}

TEST(NcInterpreter, CornerRounding) {
    Plot p;
    p.Run("G0 X0 Y0\nG1 X1 Y0 ,R0.25 F10\nG1 X1 Y1\n");
    auto r = p.Records();
    // The rapid, the first move to T1, the fillet, the rest to the end.
    ASSERT_GE(r.size(), 4u);
    bool arc = false;
    for (const auto& m : r) {
        if (m.MotionType != 3) continue;
        arc = true;
        EXPECT_NEAR(m.Center1, 0.75, 1e-9);
        EXPECT_NEAR(m.Center2, 0.25, 1e-9);
        EXPECT_NEAR(m.Start1, 0.75, 1e-9);
        EXPECT_NEAR(m.End1, 1, 1e-9);
        EXPECT_NEAR(m.End2, 0.25, 1e-9);
    }
    EXPECT_TRUE(arc);
    EXPECT_NEAR(r.back().End2, 1, 1e-9);
}

TEST(PathDxf, EntitiesAndACompleteFileAtEveryStep) {
    test::TempDir dir;
    const std::string name = dir.File("path.dxf");
    TPathDxf dxf;
    dxf.Open(name);
    std::string text = test::ReadFile(name);
    EXPECT_EQ(text.rfind("  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE\r\n  2\r\nLTYPE\r\n 70\r\n     4\r\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 23), "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    dxf.WriteEntity(2, 0, 0, 0, 1, 0, HalfPi);
    dxf.WriteEntity(0, 1, 2, 3, 4, 5, 6);
    dxf.WriteEntity(3, 0, 0, 0, 2, 0, TwoPi);
    dxf.WriteEntity(8, 0, 0, 0, 0, 0, 0);  // a dwell: nothing
    text = test::ReadFile(name);
    EXPECT_NE(text.find("ARC\r\n  8\r\n0\r\n 10\r\n0.000000000000\r\n 20\r\n0.000000000000\r\n 30\r\n0.000000000000\r\n"
                        " 40\r\n1.000000000000\r\n 50\r\n90.000000000000\r\n 51\r\n0.000000000000\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("LINE\r\n  8\r\n0\r\n  6\r\nDASHED\r\n 10\r\n1.000000000000"), std::string::npos);
    EXPECT_NE(text.find("CIRCLE"), std::string::npos);
    const std::string script = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    t = e.dxftype()
    if t == 'LINE': print(t, e.dxf.linetype if e.dxf.hasattr('linetype') else '-', tuple(e.dxf.start), tuple(e.dxf.end))
    elif t == 'ARC': print(t, e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle)
    else: print(t, e.dxf.radius)
)";
    std::string out;
    ASSERT_EQ(test::RunPython(script, {name}, out), 0) << out;
    EXPECT_EQ(out, "ARC 1.0 90.0 0.0\nLINE DASHED (1.0, 2.0, 3.0) (4.0, 5.0, 6.0)\nCIRCLE 2.0\n");
    dxf.Close();
    EXPECT_EQ(test::ReadFile(name), text);
}

// Blocks from hostile programs: each is drawn in moments and with a bounded
// number of segments, whatever its numbers.
TEST(NcInterpreter, HostileBlocksStayBounded) {
    const std::string huge(400, '9');  // past the largest double
    struct Case {
        const char* name;
        std::string program;
        size_t maxLines;
    } cases[] = {
        // A rotary word of four thousand million degrees.
        {"rotary", "G1 X1 F10\nG1 B4000011111\n", 36000 + 4},
        // Full circles of radius 1e12 to 1e14: their chords at the drawing
        // tolerance would be tens of millions.
        {"circle 1e12", "G0 X1000000000000 Y0\nG2 X1000000000000 Y0 I-1000000000000 J0\n", 20000 + 4},
        {"circle 5e12", "G0 X5000000000000 Y0\nG2 X5000000000000 Y0 I-5000000000000 J0\n", 20000 + 4},
        {"circle 2e13", "G0 X20000000000000 Y0\nG2 X20000000000000 Y0 I-20000000000000 J0\n", 20000 + 4},
        {"circle 1e14", "G0 X100000000000000 Y0\nG2 X100000000000000 Y0 I-100000000000000 J0\n", 20000 + 4},
        // Centres and ends past the reals: the arc's angles are no numbers.
        {"infinite centre", "G2 X1 Y0 I" + huge + " J" + huge + "\n", 20000 + 4},
        {"infinite end", "G0 X" + huge + "\nG3 X-" + huge + " Y1 I1 J1\n", 20000 + 4},
        // A move at a feed near zero takes more minutes than a 64-bit
        // integer holds.
        {"endless time", "G1 Z-200000000000000001111 F0.001\n", 8},
        // A peck cycle of more pecks than a long counts.
        {"pecks", "G0 X0 Y0 Z1\nG83 X1 Y1 Z-" + std::string(97, '4') + " R0.1 Q1 F10\n", 100},
    };
    for (const Case& c : cases) {
        const int status = test::RunBounded(
            [&] {
                Plot p;
                p.RecordPath();  // every segment is recorded, also those outside the window
                p.Run(c.program);
                if (p.w.DisplayListRecords() > int64_t(3 * c.maxLines)) throw 1;
                const TReadoutTexts t = p.s.ReadoutTexts();
                if (t.T.find('-') != std::string::npos || t.TT.find('-') != std::string::npos) throw 2;
            },
            size_t{1} << 30, 60, size_t{64} << 20);
        EXPECT_EQ(status, 0) << c.name;
    }
}

// A block with more G words than any fixed count: every one is read (the
// last switches to incremental, so the second X1 moves on to X2).
TEST(NcInterpreter, EveryGWordOfABlockIsRead) {
    std::string block;
    for (int i = 0; i < 70; ++i) block += "G90 ";
    Plot p;
    p.Run(block + "G91 G1 X1 F10\nX1\n");
    EXPECT_DOUBLE_EQ(p.s.X, 2.0);
}

// ---- The error dialog during a run -----------------------------------------

// The operator at the error dialog: each showing takes the next answer (and
// the corrected line with Retry); the editor lines written back are kept.
class Operator : public TErrorDialogHost {
public:
    struct Answer {
        TErrorChoice Choice;
        std::string Line;
    };
    std::vector<Answer> answers;
    std::vector<std::string> shown;  // the messages, in order
    std::vector<std::string> lines;  // the line text each showing had
    TErrorChoice ShowError(TErrorDialogData& d) override {
        shown.push_back(d.Message);
        lines.push_back(d.Line);
        if (shown.size() > answers.size()) return TErrorChoice::Abort;
        const Answer& a = answers[shown.size() - 1];
        if (a.Choice == TErrorChoice::Retry) d.Line = a.Line;
        return a.Choice;
    }
    void ReplaceEditorLine(int line, const std::string& text) override { replaced.push_back({line, text}); }
    std::vector<std::pair<int, std::string>> replaced;
};

struct OperatorHost : test::ScriptedHost {
    Operator op;
    TErrorDialogHost* ErrorHost() override { return &op; }
};

struct DialogPlot : Plot {
    OperatorHost opHost;
    DialogPlot() {
        s.Settings.Edit = true;
        nc = std::make_unique<TNcInterpreter>(s, w, c, lines, opHost);
    }
};

TEST(NcInterpreter, RetryKeepsTheModalFeed) {
    DialogPlot p;
    p.s.Params.PVI[78] = 0;  // 90 degrees a block
    // The half circle is corrected into a quarter; the feed set two blocks before still holds.
    p.opHost.op.answers = {{TErrorChoice::Retry, "G3 X10 Y10 I0 J10 (FIXED)"}};
    p.Run("G0 X0 Y0\nG1 X0 Y0 F100\nG2 X0 Y20 I0 J10 (HALF)\nG1 X20\nG1 Y0\n");
    ASSERT_EQ(p.opHost.op.shown.size(), 1u) << p.opHost.op.shown.back();
    EXPECT_EQ(p.opHost.op.shown[0].rfind("Circular degree error", 0), 0u);
    ASSERT_EQ(p.opHost.op.replaced.size(), 1u);
    EXPECT_EQ(p.opHost.op.replaced[0], (std::pair<int, std::string>{3, "G3 X10 Y10 I0 J10 (FIXED)"}));
    EXPECT_EQ(p.s.X, 20);
    EXPECT_EQ(p.s.Y, 0);
    EXPECT_EQ(p.s.Feed, 100);
}

TEST(NcInterpreter, OneAbortEndsTheBlocksErrors) {
    DialogPlot p;
    p.s.Params.PVI[78] = 0;
    // Over 90 degrees and a radius that does not meet the end: two faults, one dialog.
    p.opHost.op.answers = {{TErrorChoice::Abort, ""}};
    p.Run("G0 X0 Y0\nG1 X0 Y0 F100\nG2 X0 Y25 I0 J10\nG1 X20\n");
    ASSERT_EQ(p.opHost.op.shown.size(), 1u) << p.opHost.op.shown.back();
    EXPECT_TRUE(p.s.StopAfterBlock);
    EXPECT_EQ(p.s.X, 0);
    EXPECT_EQ(p.s.Y, 0);
    // Ignore goes on to the block's next fault.
    DialogPlot q;
    q.s.Params.PVI[78] = 0;
    q.opHost.op.answers = {{TErrorChoice::Ignore, ""}, {TErrorChoice::Ignore, ""}};
    q.Run("G0 X0 Y0\nG1 X0 Y0 F100\nG2 X0 Y25 I0 J10\nG1 X20\n");
    EXPECT_EQ(q.opHost.op.shown.size(), 2u);
    EXPECT_EQ(q.s.X, 20);
}

TEST(NcInterpreter, ANewMachinePlotsRadiusArcsWithoutErrors) {
    DialogPlot p;
    p.s.Params.SetNewMachine();
    // Half circles by radius and by centre words, and a full circle.
    p.Run("G0 X25 Y60\nG1 X25 Y60 F100\nG2 X25. Y100. R20.\nG1 X75\nG2 X75 Y60 I0 J-20\n"
          "G3 X75 Y60 I0 J10\nG1 X25\n");
    EXPECT_TRUE(p.opHost.op.shown.empty()) << p.opHost.op.shown.front();
    EXPECT_EQ(p.s.X, 25);
    EXPECT_EQ(p.s.Y, 60);
}

TEST(NcInterpreter, ABlockWithoutArcWordsMovesNothingInArcMode) {
    // The blocks after the last arc (an end code, a feed, a spindle word, the
    // arc code alone) stay put, on a mill and on a lathe (X words diameters);
    // centre words alone still cut a full circle.
    struct Case {
        bool lathe;
        const char* arcs;
        const char* tail;
        size_t records;
    };
    const Case cases[] = {
        {false, "G0 X0 Y0\nG2 X20 Y20 R20 F100\n", "M30\n", 2},
        {false, "G0 X0 Y0\nG3 X-20 Y20 I-20 J0 F100\n", "F200\nS500 M3\nG3\nM30\n", 2},
        {false, "G0 X1 Y0\nG3 X0 Y1 I-1 J0 F100\nG3 I0 J-1\n", "M30\n", 3},
        {true, "G18 G0 X50 Z-20\nG2 X60. Z-25. R5. F100\n", "M30\n", 2},
        {true, "G18 G0 X50 Z-20\nG2 X60 Z-25 I5 K0 F100\n", "M5\nM30\n", 2},
    };
    auto plot = [](const Case& c, const std::string& program, DialogPlot& p) {
        p.s.Params.SetNewMachine();
        if (c.lathe) {
            p.s.Params.PVI[1] = 2;
            p.s.Params.PVR[1] = p.s.Params.PVR[38] = 0.5;
            p.s.Lathe = true;
        }
        p.s.ResetMachineState();
        p.Run(program);
    };
    for (const Case& c : cases) {
        const std::string program = std::string(c.arcs) + c.tail;
        DialogPlot p;
        plot(c, program, p);
        EXPECT_TRUE(p.opHost.op.shown.empty()) << program << ": " << p.opHost.op.shown.front();
        EXPECT_EQ(p.Records().size(), c.records) << program;
        // Nor does the arc's time count again.
        DialogPlot q;
        plot(c, c.arcs, q);
        EXPECT_NEAR(p.s.FinishedTime, q.s.FinishedTime, 1e-9) << program;
    }
}

TEST(NcInterpreter, ALatheSetUpForItsSpindlePlotsRadiusArcsAtItsFeedPerRevolution) {
    DialogPlot p;
    p.s.Params.SetNewMachine();
    // As the plotter setup leaves a metric lathe: X words are diameters (scale
    // 0.5), one spindle range to 4000, its rapids.
    p.s.Params.PVI[1] = 2;
    p.s.Params.PVR[1] = 0.5;
    p.s.Params.PVI[20] = 1;
    p.s.Params.PVI[79] = 1;
    p.s.Params.PVR[22] = 4000;
    p.s.Params.PVR[16] = p.s.Params.PVR[18] = 20000;
    p.s.Lathe = true;
    p.s.ResetMachineState();
    p.Run("G21 G18 G95 S1500 M3\nG0 X20 Z2\nG1 Z0 F0.2\nG1 X30\nG3 X40 Z-5 R5\nG1 Z-30\n"
          "G2 X50 Z-35 R5\nG0 X100 Z50\n");
    EXPECT_TRUE(p.opHost.op.shown.empty()) << p.opHost.op.shown.front();
    EXPECT_EQ(p.s.SpindleSpeed, 1500);  // not held at a first range of 500
    EXPECT_DOUBLE_EQ(p.s.Feed, 300);    // 0.2 a revolution at 1500
    EXPECT_EQ(p.s.X, 50);  // the radius of a diameter of 100
    // About 50 mm of cutting at 300 mm a minute, and the rapids in a second or two.
    EXPECT_GT(p.s.FinishedTime, 0.1);
    EXPECT_LT(p.s.FinishedTime, 0.3) << p.s.FinishedTime;
}

}  // namespace
}  // namespace nv
