#include "workshop/core/easy_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/base/files.h"
#include "platform/base/number_format.h"
#include "tests/support/test_support.h"

namespace nv {
namespace {

constexpr double kDeg = 180 / 3.14159265358979323846;

// A number in five decimals, whatever the C locale says.
std::string F(double v) {
    if (std::fabs(v) < 5e-6) v = 0;
    return platform::ExactFixed(v, 5);
}

// An element in five decimals, arc angles in degrees: "L x y xe ye" or "A cx cy r sa fa".
std::string Text(const tgEntity& e) {
    if (e.IsLine()) return "L " + F(e.X()) + " " + F(e.Y()) + " " + F(e.XE()) + " " + F(e.YE());
    return "A " + F(e.X()) + " " + F(e.Y()) + " " + F(e.R()) + " " + F(e.SA() * kDeg) + " " + F(e.FA() * kDeg);
}

std::vector<std::string> Texts(const std::vector<tgEntity>& elements) {
    std::vector<std::string> out;
    for (const tgEntity& e : elements) out.push_back(Text(e));
    return out;
}

struct Row {
    int32_t type;
    const char* text;
};

TEasyGeometry Table(bool lathe, const std::vector<Row>& rows) {
    TEasyGeometry g;
    g.SetLatheMode(lathe);
    int k = 1;
    for (const Row& r : rows) g.SetRow(k++, r.type, r.text);
    EXPECT_TRUE(g.EvaluateRows().empty());
    return g;
}

struct ProfileCase {
    const char* name;
    bool lathe;
    double first, second;
    std::vector<Row> rows;
    std::vector<std::string> elements;
};

// Every coordinate below is worked out by hand from the rows.
TEST(EasyGeometry, ProfilesGiveTheirLinesAndTangentCorners) {
    const double s2 = std::sqrt(2.0);
    // Mill: a 45 degree taper to X 2, then a radius 1 into the horizontal
    // line to X 5: the centre lies 1 below Y 2 and 1 from the line y = x.
    const std::string line45 = "L 0.00000 0.00000 " + F(1 + s2 / 2) + " " + F(1 + s2 / 2);
    const std::string arc45 = "A " + F(1 + s2) + " 1.00000 1.00000 90.00000 135.00000";
    const std::string foot45 = "L " + F(1 + s2) + " 2.00000 5.00000 2.00000";
    const ProfileCase cases[] = {
        {"lathe steps", true, 0, 0.5, {{ezFirst, "-1"}, {ezSecond, "2"}, {ezFirst, "-2"}, {ezNone, "0"}},
         {"L 0.00000 0.50000 -1.00000 0.50000", "L -1.00000 0.50000 -1.00000 1.00000",
          "L -1.00000 1.00000 -2.00000 1.00000"}},
        {"lathe fillet", true, 0, 0.5, {{ezFirst, "-1"}, {ezFillet, ".1"}, {ezSecond, "2"}, {ezFirst, "-2"}},
         {"L 0.00000 0.50000 -0.90000 0.50000", "A -0.90000 0.60000 0.10000 180.00000 270.00000",
          "L -1.00000 0.60000 -1.00000 1.00000", "L -1.00000 1.00000 -2.00000 1.00000"}},
        {"lathe chamfer", true, 0, 0.5, {{ezFirst, "-1"}, {ezSecond, "2"}, {ezChamfer, ".25"}, {ezFirst, "-2"}},
         {"L 0.00000 0.50000 -1.00000 0.50000", "L -1.00000 0.50000 -1.00000 0.75000",
          "L -1.00000 0.75000 -1.25000 1.00000", "L -1.25000 1.00000 -2.00000 1.00000"}},
        {"mill fillet and chamfer", false, 0, 0,
         {{ezFirst, "2"}, {ezFillet, ".5"}, {ezSecond, "1"}, {ezChamfer, ".25"}, {ezFirst, "0"}},
         {"L 0.00000 0.00000 1.50000 0.00000", "A 1.50000 0.50000 0.50000 270.00000 0.00000",
          "L 2.00000 0.50000 2.00000 0.75000", "L 2.00000 0.75000 1.75000 1.00000",
          "L 1.75000 1.00000 0.00000 1.00000"}},
        {"mill taper then fillet", false, 0, 0, {{ezTaper, "45"}, {ezFirst, "2"}, {ezFillet, "1"}, {ezFirst, "5"}},
         {line45, arc45, foot45}},
        // The taper's end is a radius: the next step keeps it (1.5), not half of it.
        {"lathe taper", true, 0, 1, {{ezTaper, "45"}, {ezSecond, "3"}, {ezFirst, "2"}},
         {"L 0.00000 1.00000 0.50000 1.50000", "L 0.50000 1.50000 2.00000 1.50000"}},
        {"lathe taper to a shoulder", true, 0, 1, {{ezTaper, "45"}, {ezFirst, "1"}, {ezSecond, "6"}},
         {"L 0.00000 1.00000 1.00000 2.00000", "L 1.00000 2.00000 1.00000 3.00000"}},
        // A fillet before a taper rounds the corner into the taper's line.
        {"mill fillet into a taper", false, 0, 0, {{ezFirst, "2"}, {ezFillet, "1"}, {ezTaper, "90"}, {ezSecond, "3"}},
         {"L 0.00000 0.00000 1.00000 0.00000", "A 1.00000 1.00000 1.00000 270.00000 0.00000",
          "L 2.00000 1.00000 2.00000 3.00000"}},
    };
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TEasyGeometry g = Table(c.lathe, c.rows);
        const TEzBuild b = g.Build(c.first, c.second);
        EXPECT_EQ(b.StoppedAt, 0) << b.Error;
        EXPECT_EQ(Texts(b.Elements), c.elements);
        // Each element meets the next one (an arc of a clockwise corner runs
        // from the later line back to the earlier one).
        for (size_t i = 1; i < b.Elements.size(); ++i) {
            double p[2][2][3];
            for (int j = 0; j < 2; ++j) {
                b.Elements[i - 1 + j].StartpointXYZ(p[j][0][0], p[j][0][1], p[j][0][2]);
                b.Elements[i - 1 + j].EndpointXYZ(p[j][1][0], p[j][1][1], p[j][1][2]);
            }
            double gap = 1e9;
            for (int u = 0; u < 2; ++u)
                for (int v = 0; v < 2; ++v)
                    gap = std::min(gap, std::hypot(p[0][u][0] - p[1][v][0], p[0][u][1] - p[1][v][1]));
            EXPECT_LT(gap, 1e-9) << i;
        }
    }
}

TEST(EasyGeometry, ARowThatCannotBeFollowedSaysWhichAndWhy) {
    struct Case {
        bool lathe;
        std::vector<Row> rows;
        int stoppedAt;
        std::string error;
        size_t elements;
    } cases[] = {
        {false, {{ezSecond, "1"}, {ezSecond, "2"}}, 2, "Row 2: Cannot do (Y-COORD) Horizontal to Horizontal Lines", 1},
        {false, {{ezFirst, "1"}, {ezFirst, "2"}}, 2, "Row 2: Cannot do a (X-COORD) Vertical to Vertical Lines", 1},
        {true, {{ezSecond, "1"}, {ezSecond, "2"}}, 2, "Row 2: Cannot do Diameter to Diameter", 1},
        {true, {{ezFirst, "-1"}, {ezFirst, "-2"}}, 2, "Row 2: Cannot do a Shoulder into a Shoulder", 1},
        {true, {{ezFirst, "-1"}, {ezFillet, ".1"}, {ezChamfer, ".1"}, {ezSecond, "2"}}, 3,
         "Row 3: Cannot do a Fillet or Chamfer after a Fillet or Chamfer", 1},
        {true, {{ezTaper, "30"}, {ezTaper, "40"}}, 2, "Row 2: Cannot do a Taper into a Taper", 0},
        // Corners that do not fit keep the lines unrounded and stop there.
        {false, {{ezFirst, "1"}, {ezFillet, "2"}, {ezSecond, "1"}, {ezFirst, "5"}}, 2,
         "Row 2: the fillet radius 2.00000 does not fit its corner", 2},
        {false, {{ezFirst, "1"}, {ezChamfer, "1.5"}, {ezSecond, "1"}}, 2,
         "Row 2: the chamfer distance 1.50000 is longer than its lines", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const TEasyGeometry g = Table(c.lathe, c.rows);
        const TEzBuild b = g.Build(0, 0);
        EXPECT_EQ(b.StoppedAt, c.stoppedAt);
        EXPECT_EQ(b.Error, c.error);
        EXPECT_EQ(b.Elements.size(), c.elements);
    }
    // Rows that draw nothing are told too, without stopping the build.
    TEasyGeometry g = Table(false, {{ezTaper, "0"}, {ezSecond, "5"}, {ezFirst, "3"}, {ezTaper, "10"}, {ezNone, "0"}});
    const TEzBuild b = g.Build(0, 0);
    EXPECT_EQ(b.StoppedAt, 0);
    EXPECT_EQ(Texts(b.Elements), std::vector<std::string>{"L 0.00000 0.00000 3.00000 0.00000"});
    EXPECT_EQ(b.Notes, (std::vector<std::string>{"Row 1: the taper never meets the line of row 2",
                                                 "Row 4: the taper is not followed by a step and draws nothing"}));
}

TEST(EasyGeometry, RowsAreEvaluatedInsertedAndDeleted) {
    TEasyGeometry g;
    g.SetRow(1, ezFirst, "1.5");
    g.SetRow(2, ezSecond, "2*3");
    g.SetRow(3, ezFillet, "abc");
    g.SetRow(4, ezNone, "junk");  // an end row's text is not used
    EXPECT_EQ(g.EvaluateRows(), std::vector<std::string>{"Row 3: \"ABC\" is no number"});
    EXPECT_EQ(g.Row(1).Text, "1.50000");
    EXPECT_EQ(g.Row(2).Value, 6.0);
    EXPECT_EQ(g.Row(2).Text, "6.00000");
    EXPECT_EQ(g.Row(3).Value, 0.0);

    for (int k = 1; k <= EzRowCount; ++k) g.SetRow(k, ezFirst, std::to_string(k));
    g.EvaluateRows();
    g.InsertRow(2);
    EXPECT_EQ(g.Row(2).Type, ezNone);
    EXPECT_EQ(g.Row(3).Value, 2.0);
    EXPECT_EQ(g.Row(50).Value, 49.0);  // row 50 fell off
    g.DeleteRow(2);
    g.DeleteRow(1);
    EXPECT_EQ(g.Row(1).Value, 2.0);
    EXPECT_EQ(g.Row(48).Value, 49.0);
    EXPECT_EQ(g.Row(49).Type, ezNone);
    EXPECT_EQ(g.Row(50).Type, ezNone);
    EXPECT_EQ(g.Row(50).Text, "0.00000");
    g.SetRow(1, ezFirst, std::string(60, '1'));
    EXPECT_EQ(g.Row(1).Text.size(), EzMaxTextLength);
}

TEST(EasyGeometry, EzgFilesRoundTripAndDamageIsRefused) {
    TEasyGeometry g = Table(true, {{ezSecond, "1.5"}, {ezFillet, "0.125"}, {ezFirst, "-2.25"}, {ezNone, "0"}});
    const std::string text = g.SaveText();
    const std::string head = "0 1.50000\r\n2 0.12500\r\n1 -2.25000\r\n5 0.00000\r\n5 0.00000\r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 50);

    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(g.SaveFile(dir.File("part.EZG"), error)) << error;
    TEasyGeometry h;
    h.SetRow(7, ezTaper, "30");
    ASSERT_TRUE(h.LoadFile(dir.File("part.EZG"), error)) << error;
    EXPECT_EQ(h.SaveText(), text);
    EXPECT_EQ(h.Row(3).Text, "-2.25000");
    EXPECT_EQ(h.Row(7).Type, ezNone);  // emptied by the load

    // Reading stops after the first end row; what follows is not looked at.
    ASSERT_TRUE(h.LoadText("1 -1 comment\n0 2\n5 0\n0 oops\n", error)) << error;
    EXPECT_EQ(h.Row(1).Value, -1.0);
    EXPECT_EQ(h.Row(2).Type, ezSecond);
    EXPECT_EQ(h.Row(3).Type, ezNone);
    // A short file leaves the rows after it empty.
    ASSERT_TRUE(h.LoadText("4 30.00000\r\n", error));
    EXPECT_EQ(h.Row(1).Type, ezTaper);
    EXPECT_EQ(h.Row(2).Type, ezNone);

    const std::pair<const char*, const char*> damaged[] = {
        {"", "The file holds no rows"},
        {"1 -1\n7 2\n", "Line 2 is no feature row (a type 0 to 5 and a value)"},
        {"1 -1\nx 2\n", "Line 2 is no feature row (a type 0 to 5 and a value)"},
        {"1\n", "Line 1 is no feature row (a type 0 to 5 and a value)"},
        {"1 nan\n", "Line 1 is no feature row (a type 0 to 5 and a value)"},
        {"1 1e999\n", "Line 1 is no feature row (a type 0 to 5 and a value)"},
        {"1 1e58\n", "Line 1 is no feature row (a type 0 to 5 and a value)"},
        {"\x01\x02\xff\n", "Line 1 is no feature row (a type 0 to 5 and a value)"},
    };
    for (const auto& [bytes, why] : damaged) {
        SCOPED_TRACE(why);
        error.clear();
        EXPECT_FALSE(h.LoadText(bytes, error));
        EXPECT_EQ(error, why);
        EXPECT_EQ(h.Row(1).Type, ezTaper);  // the table as it was
    }
    test::WriteFile(dir.File("big.EZG"), std::string(100000, '1'));
    EXPECT_FALSE(h.LoadFile(dir.File("big.EZG"), error));
    EXPECT_NE(error.find("too large"), std::string::npos);
    EXPECT_FALSE(h.LoadFile(dir.File("none.EZG"), error));
    EXPECT_EQ(error, "Cannot open file " + dir.File("none.EZG"));
    EXPECT_EQ(h.Row(1).Type, ezTaper);
}

// A value whose five-decimal text would not fit an entry is refused where it
// is typed, and the file never holds what it could not give back.
TEST(EasyGeometry, ValuesTooLargeForAnEntryAreRefused) {
    const struct {
        const char* typed;
        const char* error;  // empty: kept, with its text
        const char* text;
    } cases[] = {
        {"1e30", "", "1000000000000000019884624838656.00000"},
        {"-1e34", "Row 1: \"-1E34\" is too large for a feature", "-1E34"},
        {"1e58", "Row 1: \"1E58\" is too large for a feature", "1E58"},
        {"1e300", "Row 1: \"1E300\" is too large for a feature", "1E300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TEasyGeometry g;
        g.SetRow(1, ezFirst, c.typed);
        const std::vector<std::string> errors = g.EvaluateRows();
        EXPECT_EQ(errors, *c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
        EXPECT_EQ(g.Row(1).Text, c.text);
        // What is saved loads back as it was.
        TEasyGeometry h;
        std::string error;
        ASSERT_TRUE(h.LoadText(g.SaveText(), error)) << error;
        EXPECT_EQ(h.SaveText(), g.SaveText());
    }
    // A value set in the table by other means is not written.
    test::TempDir dir;
    TEasyGeometry g;
    g.Row(3).Value = 1e58;
    std::string error;
    EXPECT_FALSE(g.SaveFile(dir.File("huge.EZG"), error));
    EXPECT_EQ(error, "Row 3: the value cannot be written to an easy-geometry file");
    EXPECT_FALSE(platform::FileExists(dir.File("huge.EZG")));
}

TEST(EasyGeometry, ThePreviewWindowComesFromTheGeometry) {
    // Beyond the old +-1000 bounds the window still holds the whole profile.
    TEasyGeometry g = Table(false, {{ezFirst, "3000"}, {ezSecond, "2500"}});
    const TEzBuild far = g.Build(2000, 2000);
    ASSERT_EQ(far.Elements.size(), 2u);
    const TEzWindow w = TEasyGeometry::PreviewWindow(far.Elements);
    EXPECT_DOUBLE_EQ(w.XMin, 1950);
    EXPECT_DOUBLE_EQ(w.XMax, 3050);
    EXPECT_DOUBLE_EQ(w.YMin, 1950);
    EXPECT_DOUBLE_EQ(w.YMax, 2550);
    // Arcs count; an empty profile shows the window at creation.
    tgEntity circle;
    circle.SetArc(0, 0, 0, 1, 0, 0);
    const TEzWindow c = TEasyGeometry::PreviewWindow({circle});
    EXPECT_DOUBLE_EQ(c.XMin, -1.1);
    EXPECT_DOUBLE_EQ(c.YMax, 1.1);
    const TEzWindow e = TEasyGeometry::PreviewWindow({});
    EXPECT_EQ(e.XMin, -10);
    EXPECT_EQ(e.YMax, 10);
}

TEST(EasyGeometry, TheDxfHandOverIsReadBackByEzdxf) {
    TEasyGeometry g = Table(true, {{ezFirst, "-1"}, {ezFillet, ".1"}, {ezSecond, "2"}, {ezFirst, "-2"}});
    std::vector<tgEntity> elements = g.Build(0, 0.5).Elements;
    tgEntity circle;
    circle.SetArc(3, 4, 0, 0.5, 1, 1);
    elements.push_back(circle);
    test::TempDir dir;
    test::WriteFile(dir.File("EZGEOM.DXF"), EzDxfText(elements));
    std::string out;
    ASSERT_EQ(test::RunPython("import sys, ezdxf\n"
                              "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
                              "    t, d = e.dxftype(), e.dxf\n"
                              "    if t == 'LINE': print('L %.5f %.5f %.5f %.5f' % (d.start.x, d.start.y, d.end.x, d.end.y))\n"
                              "    elif t == 'ARC': print('A %.5f %.5f %.5f %.5f %.5f' % (d.center.x, d.center.y, d.radius,"
                              " d.start_angle, d.end_angle))\n"
                              "    else: print('%s %.5f %.5f %.5f %s' % (t, d.center.x, d.center.y, d.radius, d.layer))\n",
                              {dir.File("EZGEOM.DXF")}, out),
              0)
        << out;
    EXPECT_EQ(out,
              "L 0.00000 0.50000 -0.90000 0.50000\n"
              "A -0.90000 0.60000 0.10000 180.00000 270.00000\n"
              "L -1.00000 0.60000 -1.00000 1.00000\n"
              "L -1.00000 1.00000 -2.00000 1.00000\n"
              "CIRCLE 3.00000 4.00000 0.50000 0\n");
}

}  // namespace
}  // namespace nv
