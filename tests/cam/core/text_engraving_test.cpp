// Text engraving: the strokes of the generated fonts against the Hershey
// glyphs they came from (read here on their own), the placement on a line,
// on both arcs and mirrored, the refusals, the font reader's checks of a
// damaged file, and the program read back by rs274.
#include "cam/core/text_engraving.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "cam/core/stroke_font.h"
#include "cam_test_kit.h"
#include "geometry/ncpost.h"
#include "shell/maths/wmathlib.h"

namespace nv {
namespace {

const std::string kFonts = NV_STROKE_FONT_DIR;

// One Hershey glyph as the source file gives it: points in its own units,
// y downwards, with the pen lifted before each point marked so.
struct HersheyGlyph {
    int left = 0, right = 0;
    std::vector<std::tuple<bool, int, int>> points;  // draw, x, y
};

std::vector<HersheyGlyph> ReadHershey(const std::string& name) {
    std::ifstream in(std::string(NV_HERSHEY_DIR) + name + ".jhf");
    std::vector<HersheyGlyph> glyphs;
    std::string line;
    while (std::getline(in, line)) {
        const int n = std::stoi(line.substr(5, 3));
        const std::string d = line.substr(8);
        HersheyGlyph g;
        g.left = d[0] - 'R';
        g.right = d[1] - 'R';
        bool draw = false;
        for (int i = 1; i < n; ++i) {
            if (d.substr(2 * size_t(i), 2) == " R") {
                draw = false;
                continue;
            }
            g.points.emplace_back(draw, d[2 * i] - 'R', d[2 * i + 1] - 'R');
            draw = true;
        }
        glyphs.push_back(g);
    }
    return glyphs;
}

// The text's strokes in the linear layout from the Hershey source: x from
// the glyph's leftmost extent, y up from the foot of "H", scaled by
// H k / cap on y and by wf on top on x, cap being the font's capital height
// stretched by k to whole units (so that the capitals stand H high).
std::vector<TEngraveStroke> ExpectedStrokes(const std::string& jhf, const std::string& text, double h, double k,
                                            double wf, double spacing, double x0, double y0) {
    const auto glyphs = ReadHershey(jhf);
    int top = 1000, foot = -1000;
    for (const auto& [draw, x, y] : glyphs['H' - 32].points) {
        top = std::min(top, y);
        foot = std::max(foot, y);
    }
    const double s = h * k / std::lround((foot - top) * k);
    std::vector<TEngraveStroke> out;
    double advance = 0;
    for (char c : text) {
        const HersheyGlyph& g = glyphs[size_t(c - 32)];
        int left = g.left;
        for (const auto& p : g.points) left = std::min(left, std::get<1>(p));
        for (const auto& [draw, x, y] : g.points)
            out.push_back({draw, x0 + (advance + x - left) * wf * s, y0 + (foot - y) * s});
        advance += std::nearbyint((g.right - left) * spacing / 100);
    }
    return out;
}

void ExpectSameStrokes(const std::vector<TEngraveStroke>& got, const std::vector<TEngraveStroke>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].Draw, want[i].Draw) << i;
        EXPECT_NEAR(got[i].X, want[i].X, 1e-9) << i;
        EXPECT_NEAR(got[i].Y, want[i].Y, 1e-9) << i;
    }
}

TEST(TextEngraving, StrokesAreTheHersheyGlyphsScaledAndPlaced) {
    struct Case {
        int font;
        const char* jhf;
        const char* text;
        double spacing;
    };
    // Simplex, the slanted Italic (glyphs reaching left of their edge) and
    // Gothic; a spacing of 50 halves each advance in whole font units.
    const Case cases[] = {{5, "rowmans", "AB", 100}, {3, "timesi", "Aj", 100}, {2, "gothiceng", "Hg", 100},
                          {5, "rowmans", "A B", 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TEngraveInput in;
        in.Text = c.text;
        in.Font = c.font;
        in.Height = 0.5;
        in.Spacing = c.spacing;
        in.StartX = 1;
        in.StartY = 2;
        std::vector<TEngraveStroke> got;
        ASSERT_TRUE(EngraveStrokes(in, kFonts, got).Ok());
        ExpectSameStrokes(got, ExpectedStrokes(c.jhf, c.text, 0.5, kEngraveFonts[c.font].K, 0.75, c.spacing, 1, 2));
    }
}

// The text height is the height of the capitals: exactly where k times the
// glyphs' capital height is a whole number of units, else within half a unit.
TEST(TextEngraving, CapitalsStandAtTheTextHeight) {
    for (int font = 0; font < kEngraveFontCount; ++font) {
        SCOPED_TRACE(kEngraveFonts[font].Caption);
        TEngraveInput in;
        in.Text = "H";
        in.Font = font;
        in.Height = 0.25;
        std::vector<TEngraveStroke> got;
        ASSERT_TRUE(EngraveStrokes(in, kFonts, got).Ok());
        double low = 1e9, high = -1e9;
        for (const TEngraveStroke& p : got) {
            low = std::min(low, p.Y);
            high = std::max(high, p.Y);
        }
        const double units = 21 * kEngraveFonts[font].K;  // Hershey capitals are 21 units high
        const double tolerance = std::fabs(units - std::nearbyint(units)) < 1e-9 ? 1e-12 : 0.25 * 0.5 / units;
        EXPECT_NEAR(low, 0, 1e-12);
        EXPECT_NEAR(high, 0.25, tolerance);
    }
}

// A rotated base line turns the strokes about the start point; mirrored,
// they are reflected across the line through it perpendicular to the base.
TEST(TextEngraving, RotatedAndMirroredLines) {
    TEngraveInput in;
    in.Text = "R7";
    in.StartX = 1;
    in.StartY = -1;
    std::vector<TEngraveStroke> flat, turned, mirrored;
    ASSERT_TRUE(EngraveStrokes(in, kFonts, flat).Ok());
    in.Angle = 30;
    ASSERT_TRUE(EngraveStrokes(in, kFonts, turned).Ok());
    in.Mirrored = true;
    ASSERT_TRUE(EngraveStrokes(in, kFonts, mirrored).Ok());
    ASSERT_EQ(flat.size(), turned.size());
    ASSERT_EQ(flat.size(), mirrored.size());
    const double a = 30 * DegToRad;
    for (size_t i = 0; i < flat.size(); ++i) {
        const double dx = flat[i].X - 1, dy = flat[i].Y + 1;
        // Along the base line u, across it v.
        const double u = dx, v = dy;
        EXPECT_NEAR(turned[i].X, 1 + u * std::cos(a) - v * std::sin(a), 1e-9);
        EXPECT_NEAR(turned[i].Y, -1 + u * std::sin(a) + v * std::cos(a), 1e-9);
        EXPECT_NEAR(mirrored[i].X, 1 - u * std::cos(a) - v * std::sin(a), 1e-9);
        EXPECT_NEAR(mirrored[i].Y, -1 - u * std::sin(a) + v * std::cos(a), 1e-9);
    }
}

// On an arc the base-line distance becomes arc length from the start angle
// and the height a change of radius: clockwise with the letters outward,
// counter-clockwise with their tops towards the centre. Mirrored arc text
// is reflected across the vertical line through the centre.
TEST(TextEngraving, ArcsKeepTheAdvanceAlongTheArc) {
    TEngraveInput in;
    in.Text = "AB";
    std::vector<TEngraveStroke> flat;
    ASSERT_TRUE(EngraveStrokes(in, kFonts, flat).Ok());
    struct Case {
        int layout;
        double radius;
        bool mirrored;
    };
    for (const Case& c : {Case{elClockwiseArc, 2, false}, Case{elCounterClockwiseArc, -2, false},
                          Case{elClockwiseArc, -2, true}, Case{elCounterClockwiseArc, 2, true}}) {
        SCOPED_TRACE(c.layout * 10 + c.mirrored);
        in.Layout = c.layout;
        in.Radius = c.radius;
        in.Angle = 90;
        in.StartX = 3;
        in.StartY = 4;
        in.Mirrored = c.mirrored;
        std::vector<TEngraveStroke> bent;
        ASSERT_TRUE(EngraveStrokes(in, kFonts, bent).Ok());
        ASSERT_EQ(bent.size(), flat.size());
        const bool cw = c.layout == elClockwiseArc;
        for (size_t i = 0; i < flat.size(); ++i) {
            const double r = cw ? 2 + flat[i].Y : 2 - flat[i].Y;
            double a = 90 * DegToRad + (cw ? -1 : 1) * flat[i].X / 2;
            if (c.mirrored) a = PiValue - a;
            EXPECT_NEAR(bent[i].X, 3 + r * std::cos(a), 1e-9) << i;
            EXPECT_NEAR(bent[i].Y, 4 + r * std::sin(a), 1e-9) << i;
        }
    }
}

TEST(TextEngraving, RefusalsAndLimits) {
    struct Case {
        const char* text;
        double height, width, radius;
        int layout;
        const char* message;
    };
    const Case cases[] = {
        {"", 1, 0.75, 1, elLinear, "No Engraving Text Specified"},
        {"A", 0.00004, 0.75, 1, elLinear, "Text Height/Width Cannot be Zero"},
        {"A", 1, 0, 1, elLinear, "Text Height/Width Cannot be Zero"},
        {"A", 1, 0.75, 0, elClockwiseArc, "Arc Radius Cannot be Zero"},
        {"A", 1, 0.75, 0, elLinear, ""},  // a line has no radius
        {"A", -1, 0.75, 1, elLinear, "Text Height/Width Must be Greater than Zero"},
        {"A", 1, -0.75, 1, elLinear, "Text Height/Width Must be Greater than Zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TEngraveInput in;
        in.Text = c.text;
        in.Height = c.height;
        in.WidthFactor = c.width;
        in.Radius = c.radius;
        in.Layout = c.layout;
        std::vector<TEngraveStroke> s;
        EXPECT_EQ(EngraveStrokes(in, kFonts, s).Message, c.message);
    }
    TEngraveInput in;
    std::vector<TEngraveStroke> s;
    test::TempDir empty;
    EXPECT_EQ(EngraveStrokes(in, empty.Path() + "/", s).Message, "The Font File (*.CHR) is Missing");
    // The first 80 characters are engraved; codes the font lacks are left
    // out without an advance.
    std::vector<TEngraveStroke> cut, full;
    in.Text = std::string(80, 'I');
    ASSERT_TRUE(EngraveStrokes(in, kFonts, full).Ok());
    in.Text = std::string(80, 'I') + "W";
    ASSERT_TRUE(EngraveStrokes(in, kFonts, cut).Ok());
    ExpectSameStrokes(cut, full);
    in.Text = "A\x01\xE9" "B";
    ASSERT_TRUE(EngraveStrokes(in, kFonts, cut).Ok());
    in.Text = "AB";
    ASSERT_TRUE(EngraveStrokes(in, kFonts, full).Ok());
    ExpectSameStrokes(cut, full);
}

// Every font of the list is there and has its capitals.
TEST(TextEngraving, EveryFontLoads) {
    for (const TEngraveFont& f : kEngraveFonts) {
        SCOPED_TRACE(f.File);
        TStrokeFont font;
        ASSERT_EQ(font.Load(kFonts + f.File + ".CHR"), "");
        EXPECT_EQ(font.First(), 32);
        EXPECT_EQ(font.Count(), 96);
        EXPECT_GT(font.Cap(), 0);
        EXPECT_FALSE(font.Strokes('A').empty());
        EXPECT_TRUE(font.Strokes(' ').empty());
        EXPECT_GT(font.Width(' '), 0);
    }
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A damaged file is refused by what is wrong with it, never read past its
// end; strokes without an end pair stop at the file's end.
TEST(TextEngraving, DamagedFontFilesAreRefused) {
    const std::string good = ReadAll(kFonts + "SIMP.CHR");
    ASSERT_GT(good.size(), 0x90u + 3 * 96);
    auto with = [&good](size_t at, std::initializer_list<int> bytes) {
        std::string b = good;
        for (int v : bytes) b[at++] = char(v);
        return b;
    };
    const size_t offsetOfA = 0x90 + 2 * ('A' - 32);
    struct Case {
        std::string bytes;
        const char* damage;
    };
    const Case cases[] = {
        {good.substr(0, 0x8F), "its header is cut short"},
        {with(0x81, {0, 0}), "it holds no characters"},
        {with(0x81, {0xFF, 0xFF}), "its tables run past the end of the file"},
        {with(0x88, {0}), "its capital height is zero"},
        {with(offsetOfA, {0xFF, 0xFF}), "the strokes of character 34 lie past the end of the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        TStrokeFont f;
        EXPECT_EQ(f.Parse(c.bytes, "X.CHR"), std::string("The Font File X.CHR is damaged: ") + c.damage);
        EXPECT_FALSE(f.Has('A'));
    }
    // The last glyph with its end pair cut off: its strokes run to the end.
    TStrokeFont f;
    ASSERT_EQ(f.Parse(good.substr(0, good.size() - 2), "X.CHR"), "");
    TStrokeFont whole;
    ASSERT_EQ(whole.Parse(good, "X.CHR"), "");
    EXPECT_EQ(f.Strokes(127).size(), whole.Strokes(127).size());
    // One more odd byte after a cut: no half pair is read.
    ASSERT_EQ(f.Parse(good.substr(0, good.size() - 3), "X.CHR"), "");
    EXPECT_EQ(f.Strokes(127).size() + 1, whole.Strokes(127).size());
}

// The program: rapid moves at the clearance height between strokes, feed
// moves at the depth along them, and the tool back at the clearance at the
// end; rs274 runs it and draws exactly the strokes.
TEST(TextEngraving, ProgramDrawsTheStrokesInRs274) {
    TEngraveInput in;
    in.Text = "I";
    in.Font = 5;  // Simplex
    in.StartX = 1;
    TFixedNcPostSettings settings(test::MillSettings());
    {
        tncpost post(settings);
        ASSERT_TRUE(WriteEngravingProgram(in, kFonts, "M", post).Ok());
        // "I" of Simplex: one stroke from the top of the capitals (1 high)
        // down to the base line, 4 of its 21 units x .75 from the edge.
        EXPECT_EQ(test::Joined(post.Lines()), "G00X1.1429Y1.Z.1\nG01Z-.05F5.\nY0\nG00Z.1\n");
    }
    in.Text = "AB8";
    tncpost post(settings);
    ASSERT_TRUE(WriteEngravingProgram(in, kFonts, "M", post).Ok());
    std::vector<TEngraveStroke> strokes;
    ASSERT_TRUE(EngraveStrokes(in, kFonts, strokes).Ok());
    const auto run = test::RunRs274("G17 G20 G90", post.Lines());
    test::ExpectSoundRun(run);
    for (const auto& m : run.Moves) EXPECT_NEAR(m.Z, m.Kind == "rapid" ? 0.1 : -0.05, 1e-4) << m.Kind;
    // Every draw point is the end of a feed move at the depth, in order.
    size_t at = 0;
    for (const TEngraveStroke& s : strokes) {
        if (!s.Draw) continue;
        while (at < run.Moves.size() &&
               !(run.Moves[at].Kind == "feed" && std::fabs(run.Moves[at].X - s.X) < 1e-4 &&
                 std::fabs(run.Moves[at].Y - s.Y) < 1e-4 && std::fabs(run.Moves[at].Z + 0.05) < 1e-4))
            ++at;
        ASSERT_LT(at, run.Moves.size()) << "draw to " << s.X << " " << s.Y;
    }
    EXPECT_NEAR(run.Moves.back().Z, 0.1, 1e-4);
}

}  // namespace
}  // namespace nv
