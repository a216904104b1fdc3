#include "geometry/ncpost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "message_capture.h"
#include "platform/base/clipboard.h"
#include "platform/base/number_format.h"
#include "support/test_support.h"

namespace nv {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Writer {
    explicit Writer(TNcPostSettings s = {}) : source(std::move(s)), post(source) {
        post.SetMachine("TESTMILL");
        post.BeginProgram();
    }
    std::string Text() const {
        std::string t;
        for (const auto& l : post.Lines()) t += l + "\n";
        return t;
    }
    TFixedNcPostSettings source;
    tncpost post;
};

TNcPostSettings Lathe(int latheFormat) {
    TNcPostSettings s;
    s.MachineType = 1;
    s.LatheFormat = latheFormat;
    return s;
}

TEST(Tncpost, DrillingOnABoltCircle) {
    Writer w;
    for (int k = 0; k < 8; ++k) {
        const double a = -k * kPi / 4;
        w.post.DrillPoint(81, 1.5 * std::cos(a), 1.5 * std::sin(a), -0.5, 0.1, 0, 5);
    }
    w.post.CancelCycle();
    EXPECT_EQ(w.Text(),
              "G81X1.5Y0Z-.5R.1F5.\n"
              "X1.0607Y-1.0607\n"
              "X0Y-1.5\n"
              "X-1.0607Y-1.0607\n"
              "X-1.5Y0\n"
              "X-1.0607Y1.0607\n"
              "X0Y1.5\n"
              "X1.0607Y1.0607\n"
              "G80\n");
    EXPECT_EQ(w.source.LoadedMachine, "TESTMILL");
}

TEST(Tncpost, CannedCycleWords) {
    Writer w;
    w.post.DrillPoint(83, 1, 1, -1, 0.1, 0.25, 8);
    w.post.DrillPoint(83, 2, 1, -1, 0.1, 0.25, 8);   // same R and peck: neither repeats
    w.post.DrillPoint(83, 3, 1, -1, 0.2, 0.3, 8);    // both change
    w.post.DrillPoint(81, 4, 1, -1, 0.2, 0.5, 8);    // another cycle: Z and R again, no Q outside 83
    w.post.CancelCycle();
    w.post.DrillPoint(81, 5, 1, -1, 0.2, 0, 8);      // after the cancel: the cycle, Z and R again
    w.post.LinearMove(true, 5, 1, 1, 0);
    w.post.DrillPoint(83, 6, 1, -1, 0.2, 0.3, 8);    // after a move: Z, R and the same peck again
    EXPECT_EQ(w.Text(),
              "G83X1.Y1.Z-1.R.1Q.25F8.\n"
              "X2.\n"
              "X3.R.2Q.3\n"
              "G81X4.Z-1.R.2\n"
              "G80\n"
              "G81X5.Z-1.R.2\n"
              "G00Z1.\n"
              "G83X6.Z-1.R.2Q.3\n");
}

// After a hole the tool is back at a plane, not at the hole's depth: a
// move to that depth must still carry its Z.
TEST(Tncpost, AMoveAfterACycleWritesItsZ) {
    Writer w;
    w.post.DrillPoint(81, 1, 1, -0.5, 0.1, 0, 5);
    w.post.DrillPoint(81, 2, 1, -0.5, 0.1, 0, 5);  // within the cycle the depth stays modal
    w.post.CancelCycle();
    w.post.LinearMove(false, 2, 1, -0.5, 5);
    w.post.DrillPoint(81, 3, 1, -0.5, 0.1, 0, 5);
    w.post.LinearMove(true, 3, 1, -0.5, 0);  // a move right after a hole, no cancel
    EXPECT_EQ(w.Text(),
              "G81X1.Y1.Z-.5R.1F5.\n"
              "X2.\n"
              "G80\n"
              "G01Z-.5\n"
              "G81X3.Z-.5R.1\n"
              "G00Z-.5\n");
}

TEST(Tncpost, ModalMovesAndTexts) {
    Writer w;
    w.post.LinearMove(true, 1, 2, 0.1, 0);
    w.post.LinearMove(false, 1, 2, 0.1, 5);    // changes nothing: no block
    w.post.LinearMove(false, 1, 2, -0.25, 5);  // linear code and F
    w.post.LinearMove(false, 3, 2, -0.25, 7);  // feed change
    w.post.LinearMove(false, 3, 2, -0.25, 9);  // only the feed: nothing
    w.post.LinearMove(true, 3, 2, 1, 9);       // rapid: no F
    w.post.LinearMove(false, 4, 2, 1, 7);      // linear again; F 7 was the last written
    w.post.SetPendingText("M08");
    w.post.SetTextFirst();
    w.post.LinearMove(false, 4, 2, 1, 6);      // nothing moves, the text carries F
    w.post.SetTextFirst();
    w.post.ZMove(true, 2, 0);
    w.post.AddDwell(0.5);
    w.post.AddDwell(2);
    w.post.AddLine("(DONE)");
    EXPECT_EQ(w.Text(),
              "G00X1.Y2.Z.1\n"
              "G01Z-.25F5.\n"
              "X3.F7.\n"
              "G00Z1.\n"
              "G01X4.\n"
              "M08F6.\n"
              "G00M08Z2.\n"
              "G04P0.5\n"
              "G04P2.\n"
              "(DONE)\n");
}

TEST(Tncpost, FirstMoveWritesEveryCoordinateEvenTheOldSentinel) {
    Writer w;
    w.post.LinearMove(true, -1.2345, 0, -1.2345, 0);
    EXPECT_EQ(w.Text(), "G00X-1.2345Y0Z-1.2345\n");
}

TEST(Tncpost, IncrementalMode) {
    TNcPostSettings s;
    s.Absolute = false;
    Writer w(s);
    w.post.LinearMove(false, 1, 2, 0, 5);
    w.post.LinearMove(false, 1, 2, 0, 5);
    w.post.LinearMove(false, 0.5, 2, -1, 5);
    w.post.DrillPoint(81, 1, 2, -1, 0.5, 0, 5);
    w.post.DrillPoint(81, 2, 2, -1, 0.75, 0, 5);
    w.post.DrillPoint(81, 3, 2, -1, 0.75, 0, 5);
    w.post.LinearMove(true, 3, 2, 1, 0);
    // R counts from the level the cycle began at (-1), Z from R; a new R
    // moves the bottom too, so Z follows it. After a hole the tool is back
    // at the higher of that level and R (0.75).
    EXPECT_EQ(w.Text(), "G91\nG01X1.Y2.F5.\nX-.5Z-1.\nG98G81X.5Z-1.5R1.5\nX1.Z-1.75R1.75\nX1.\nG00Z.25\n");
    // A lathe reads G98 as feed per minute: its cycle carries no such word.
    TNcPostSettings l = Lathe(0);
    l.Absolute = false;
    Writer lathe(l);
    lathe.post.DrillPoint(83, 0, 0, -1, 0.1, 0.25, 3);
    EXPECT_EQ(lathe.Text(), "G91\nG83Z-1.1R.1Q.25F3.\n");
}

TEST(Tncpost, NumberFormatsInBlocks) {
    for (const auto& [kind, line] : std::vector<std::pair<int, std::string>>{
             {1, "G01X1.5Y.25F10."}, {2, "G01X0015Y00025F010"}, {3, "G01X15000Y2500F100000"}, {4, "G01X0015000Y0002500F0100000"}}) {
        TNcPostSettings s;
        s.NumberFormat = kind;
        Writer w(s);
        w.post.ZMove(true, 0, 0);
        w.post.LinearMove(false, 1.5, 0.25, 0, 10);
        ASSERT_EQ(w.post.Lines().size(), 2u);
        EXPECT_EQ(w.post.Lines()[1], line) << kind;
    }
    TNcPostSettings bad;
    bad.TrailingDigits = "four";
    TFixedNcPostSettings src(bad);
    tncpost p(src);
    EXPECT_THROW(p.BeginProgram(), platform::EConvertError);
}

// A value that is no number, or that the machine's format cannot carry, is
// refused with its reason and adds no line; the largest that fit are written.
TEST(Tncpost, ValuesTheFormatCannotCarryAreRefused) {
    const std::string nan = "A value that is no finite number cannot be written to the program";
    const struct {
        int kind, machine;  // number format kind; machine type (2 DXF)
        double x, feed;
        const char* error;  // empty: written
    } cases[] = {
        {1, 0, NAN, 10, nan.c_str()},
        {1, 0, 1, INFINITY, nan.c_str()},
        {1, 0, -INFINITY, 10, nan.c_str()},
        {1, 0, 1e300, 10, "The value 1E300 does not fit the machine's number format"},
        {1, 0, 1e11, 10, "The value 100000000000 does not fit the machine's number format"},
        {1, 0, 99999999999.9999, 10, ""},  // fifteen digits
        {3, 0, -1e12, 10, "The value -1000000000000 does not fit the machine's number format"},
        // Three leading digits: 1000 would be read as 100.0
        {2, 0, 1000, 10, "The value 1000 does not fit the machine's number format"},
        {4, 0, 1, 999.99996, "The value 999.99996 does not fit the machine's number format"},
        {2, 0, -999.9999, 10, ""},
        {1, 2, 1e10, 10, "The value 10000000000 does not fit the machine's number format"},
        {1, 2, NAN, 10, nan.c_str()},
        {1, 2, 9999999999.99999, 10, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " machine " << c.machine << " x " << c.x);
        TNcPostSettings s;
        s.NumberFormat = c.kind, s.MachineType = c.machine;
        Writer w(s);
        w.post.LinearMove(false, 0, 0, 0, 5);
        const size_t before = w.post.Lines().size();
        std::string error;
        try {
            w.post.LinearMove(false, c.x, 1, 0, c.feed);
        } catch (const ENcPostError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
        if (*c.error) EXPECT_EQ(w.post.Lines().size(), before);
        else EXPECT_GT(w.post.Lines().size(), before);
    }
    // Every other word goes the same way: centre, R, Q, F and a dwell.
    TNcPostSettings centres;
    centres.ArcType = 1;
    Writer w(centres);
    EXPECT_THROW(w.post.ArcMove(true, 1, 0, 0, -1e300, 0, 5), ENcPostError);
    EXPECT_THROW(w.post.DrillPoint(83, 0, 0, -1, NAN, 0.1, 5), ENcPostError);
    EXPECT_THROW(w.post.DrillPoint(83, 0, 0, -1, 0.1, 1e200, 5), ENcPostError);
    EXPECT_THROW(w.post.ZMove(false, 1, -INFINITY), ENcPostError);
    EXPECT_THROW(w.post.AddDwell(NAN), ENcPostError);
    // Nor is an arc measured from a centre that is no number, when it would
    // be cut into chords.
    TNcPostSettings chords;
    chords.ArcType = 6;
    Writer c(chords);
    c.post.LinearMove(false, 1, 0, 0, 5);
    EXPECT_THROW(c.post.ArcMove(true, 0, 1, 0, NAN, 0, 5), ENcPostError);
    EXPECT_THROW(c.post.ArcMove(true, 0, 1, 0, 0, 1e308, 5), ENcPostError);
    EXPECT_EQ(c.post.Lines().size(), 1u);
}

TEST(Tncpost, ArcWords) {
    struct Case {
        int arcType;
        bool ccw;
        double ex, ey;  // end of an arc about (1, 0) that starts at (2, 0)
        const char* line;
    };
    const Case cases[] = {
        {1, true, 2, 0, "G03I-1.J0F10."},                  // full circle: no X, Y words
        {5, true, 2, 0, "G03I-1.J0F10."},                  // R falls back to I, J for a full circle
        {1, false, 1, -1, "G02X1.Y-1.I-1.J0F10."},
        {2, false, 1, -1, "G02X1.Y-1.I1.J0F10."},
        {3, false, 1, -1, "G02X1.Y-1.I1.J0F10."},
        {4, false, 1, -1, "G02X1.Y-1.I1.J0F10."},
        {5, true, 1, 1, "G03X1.Y1.R1.F10."},               // 90 degrees
        {5, true, 1, -1, "G03X1.Y-1.R-1.F10."},            // 270 degrees
        {5, true, 0, 1e-9, "G03X0R1.F10."},                // 180 degrees (end Y differs by a hair)
        {0, true, 1, 1, "G03X1.Y1.F10."},
    };
    for (const auto& c : cases) {
        TNcPostSettings s;
        s.ArcType = c.arcType;
        Writer w(s);
        w.post.LinearMove(true, 2, 0, 0, 0);
        w.post.ArcMove(c.ccw, c.ex, c.ey, 0, 1, 0, 10);
        ASSERT_EQ(w.post.Lines().size(), 2u) << c.line;
        EXPECT_EQ(w.post.Lines()[1], c.line);
    }
    Writer w;
    w.post.LinearMove(true, 2, 0, 0, 0);
    w.post.ArcMove(true, 1, 0, 0, 1, 0, 10);  // radius 0: ignored
    EXPECT_EQ(w.post.Lines().size(), 1u);
}

TEST(Tncpost, LinearisedArcs) {
    TNcPostSettings s;
    s.ArcType = 6;
    Writer w(s);
    w.post.LinearMove(true, 1, 0, 0, 0);
    w.post.ArcMove(true, 0, 1, 0, 0, 0, 10);
    // arccos(0.99) is about 8.11 degrees: 11 chords, the first point writes nothing.
    ASSERT_EQ(w.post.Lines().size(), 12u);
    EXPECT_EQ(w.post.Lines()[1].substr(0, 3), "G01");
    EXPECT_EQ(w.post.Lines()[11], "X0Y1.");
    for (size_t i = 1; i < 12; ++i) {
        std::istringstream in(w.post.Lines()[i]);
        const std::string& l = w.post.Lines()[i];
        const auto xp = l.find('X'), yp = l.find('Y');
        ASSERT_NE(xp, std::string::npos);
        ASSERT_NE(yp, std::string::npos);
        const double x = platform::StrToFloat(l.substr(xp + 1, yp - xp - 1), '.'),
                     y = platform::StrToFloat(l.substr(yp + 1, l.find('F') - yp - 1), '.');
        EXPECT_NEAR(std::hypot(x, y), 1, 1e-4) << l;
    }
    // A clockwise quarter the other way round, with a helical Z.
    Writer h(s);
    h.post.LinearMove(true, 1, 0, 0, 0);
    h.post.ArcMove(false, 0, -1, -1, 0, 0, 10);
    EXPECT_EQ(h.post.Lines().size(), 12u);
    EXPECT_EQ(h.post.Lines().back(), "X0Y-1.Z-1.");

    // Tolerances that would divide by zero or explode are refused.
    Writer big(s);
    big.post.LinearMove(true, 0.001, 0, 0, 0);
    EXPECT_THROW(big.post.ArcMove(true, 0, 0.001, 0, 0, 0, 10), ENcPostError);  // tolerance above the diameter
    Writer tiny(s);
    tiny.post.SetArcTolerance(1e-15);
    tiny.post.LinearMove(true, 1, 0, 0, 0);
    EXPECT_THROW(tiny.post.ArcMove(true, 0, 1, 0, 0, 0, 10), ENcPostError);
    EXPECT_THROW(tiny.post.SetArcTolerance(0), ENcPostError);
    EXPECT_THROW(tiny.post.SetArcTolerance(-1), ENcPostError);
}

TEST(Tncpost, LatheMapping) {
    for (const auto& [format, line] : std::vector<std::pair<int, std::string>>{
             {0, "G01X1.5Z-1.F5."}, {1, "G01X.75Z-1.F5."}, {2, "G01X-.75Z-1.F5."}, {3, "G01X-1.5Z-1.F5."}}) {
        Writer w(Lathe(format));
        w.post.LinearMove(false, -1, 0.75, 0, 5);
        ASSERT_EQ(w.post.Lines().size(), 1u);
        EXPECT_EQ(w.post.Lines()[0], line);
        EXPECT_FALSE(w.post.IsMill());
    }
    // I carries the factor; K is axial.
    TNcPostSettings s = Lathe(0);
    s.ArcType = 1;
    Writer w(s);
    w.post.LinearMove(false, 0, 1, 0, 5);    // Z0, radius 1
    w.post.ArcMove(false, -1, 2, 0, -1, 1, 5);  // to Z-1, radius 2 about (Z-1, radius 1)
    ASSERT_EQ(w.post.Lines().size(), 2u);
    EXPECT_EQ(w.post.Lines()[1], "G02X4.Z-1.I0K-1.");
    // Compensation shifts the point.
    Writer c(Lathe(1));
    c.post.SetToolValue(0.1);
    c.post.SetLatheComp(true, 2);
    c.post.LinearMove(false, -1, 1, 0, 5);
    EXPECT_EQ(c.post.Lines()[0], "G01X1.1Z-1.1F5.");
}

TEST(Tncpost, Rotation) {
    Writer w;
    w.post.SetRotation(kPi / 2, 0, 0);
    w.post.LinearMove(false, 1, 0, 0, 5);
    EXPECT_EQ(w.post.Lines()[0], "G01X0Y1.Z0F5.");
    double x, y, z;
    w.post.GetPosition(x, y, z);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 1, 1e-12);
    // An arc is measured in the caller's frame and written rotated.
    TNcPostSettings s;
    s.ArcType = 4;
    Writer a(s);
    a.post.SetRotation(kPi / 2, 0, 0);
    a.post.LinearMove(true, 2, 0, 0, 0);
    a.post.ArcMove(true, 1, 1, 0, 1, 0, 10);
    EXPECT_EQ(a.post.Lines()[1], "G03X-1.Y1.I0J1.F10.");
}

TEST(Tncpost, ProgramSizeIsCapped) {
    Writer w;
    for (size_t i = 0; i < tncpost::kMaxProgramLines; ++i) w.post.AddLine("M01");
    EXPECT_THROW(w.post.AddLine("M01"), ENcPostError);
    EXPECT_EQ(w.post.Lines().size(), tncpost::kMaxProgramLines);
}

TEST(Tncpost, ClipboardHandOver) {
    Writer w;
    w.post.LinearMove(true, 1, 2, 3, 0);
    w.post.AddLine("M30");
    w.post.EndProgram();  // nothing for NC
    w.post.CopyToClipboard();
    EXPECT_EQ(platform::GetClipboardText(), "G00X1.Y2.Z3.\r\nM30\r\n");
}

TEST(Tncpost, ArcToleranceInputBox) {
    std::vector<std::string> asked;
    std::string answer;
    auto old = SetNcInputQuery([&](const std::string& caption, const std::string& prompt, std::string& value) {
        asked.push_back(caption + "|" + prompt + "|" + value);
        value = answer;
        return true;
    });
    TNcPostSettings s;
    Writer plain(s);
    plain.post.AskArcTolerance();
    EXPECT_TRUE(asked.empty());  // only for linearised arcs
    s.ArcType = 6;
    Writer w(s);
    answer = "0.005";
    w.post.AskArcTolerance();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Gode Generation|Enter the Tolerance for Linearized Arcs|0.01");
    EXPECT_DOUBLE_EQ(w.post.ArcTolerance(), 0.005);
    {
        test::MessageCapture boxes;
        for (const char* bad : {"0", "-1", "abc", ""}) {
            answer = bad;
            w.post.AskArcTolerance();
            EXPECT_DOUBLE_EQ(w.post.ArcTolerance(), 0.005) << bad;
        }
        EXPECT_EQ(boxes.texts.size(), 4u);
    }
    EXPECT_EQ(asked.back(), "Gode Generation|Enter the Tolerance for Linearized Arcs|0.005");
    // Cancel keeps the value.
    SetNcInputQuery([&](const std::string&, const std::string&, std::string& value) {
        value = "1";
        return false;
    });
    w.post.AskArcTolerance();
    EXPECT_DOUBLE_EQ(w.post.ArcTolerance(), 0.005);
    SetNcInputQuery(old);
}

TEST(Tncpost, DxfMachine) {
    TNcPostSettings s;
    s.MachineType = 2;
    Writer w(s);
    w.post.LinearMove(true, 1, 1, 0, 0);       // no entity, but the next line starts here
    w.post.LinearMove(false, 4, 1, -1, 5);
    w.post.ArcMove(true, 5, 2, -1, 4, 2, 5);   // counter-clockwise quarter about (4, 2)
    w.post.ArcMove(false, 7, 2, -1, 6, 2, 5);  // clockwise half about (6, 2)
    w.post.DrillPoint(81, 2.5, -3.25, -1, 0.1, 0, 5);
    w.post.CancelCycle();
    w.post.AddDwell(1);
    w.post.SetRotation(kPi / 2, 0, 0);
    w.post.LinearMove(true, 2, 0, 0, 0);
    w.post.ArcMove(true, 1, 1, 0, 1, 0, 5);    // rotated: centre (0, 1)
    w.post.EndProgram();
    const auto& l = w.post.Lines();
    ASSERT_GE(l.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 4), (std::vector<std::string>{"  0", "SECTION", "  2", "ENTITIES"}));
    EXPECT_EQ(std::vector<std::string>(l.end() - 4, l.end()), (std::vector<std::string>{"  0", "ENDSEC", "  0", "EOF"}));
    EXPECT_EQ(std::vector<std::string>(l.begin() + 4, l.begin() + 16),
              (std::vector<std::string>{"  0", "LINE", "  8", "0", " 10", "1.00000", " 20", "1.00000", " 11", "4.00000", " 21",
                                        "1.00000"}));
    for (const auto& line : l) EXPECT_NE(line.substr(0, 1), "G");

    w.post.CopyToClipboard();
    test::TempDir dir;
    test::WriteFile(dir.File("out.dxf"), platform::GetClipboardText());
    const char* script = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
doc.audit()
for e in doc.modelspace():
    t = e.dxftype()
    if t == 'LINE':
        print('LINE', e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y, e.dxf.layer)
    elif t == 'ARC':
        print('ARC', e.dxf.center.x, e.dxf.center.y, e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle, e.dxf.layer)
    elif t == 'POINT':
        print('POINT', e.dxf.location.x, e.dxf.location.y, e.dxf.layer)
)";
    std::string out;
    ASSERT_EQ(test::RunPython(script, {dir.File("out.dxf")}, out), 0) << out;
    std::istringstream in(out);
    struct Expect {
        std::string type;
        std::vector<double> v;
    };
    const std::vector<Expect> expect = {
        {"LINE", {1, 1, 4, 1}},
        {"ARC", {4, 2, 1, 270, 0}},
        {"ARC", {6, 2, 1, 0, 180}},  // clockwise: 50 is the end, 51 the start
        {"POINT", {2.5, -3.25}},
        {"ARC", {0, 1, 1, 90, 180}},
    };
    for (const auto& e : expect) {
        std::string type, layer;
        ASSERT_TRUE(in >> type) << out;
        EXPECT_EQ(type, e.type);
        for (double v : e.v) {
            double got;
            ASSERT_TRUE(in >> got);
            EXPECT_NEAR(got, v, 1e-5) << type;
        }
        in >> layer;
        EXPECT_EQ(layer, "0");
    }
    std::string extra;
    EXPECT_FALSE(in >> extra) << extra;
}

}  // namespace
}  // namespace nv
