// The fixture drawing reader on small DXF files written here, the model's
// drawing, the SVG copy surface and the printed control-data report's pages.
#include "plotter/core/fixture_dxf.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plot_harness.h"
#include "plotter/core/control_data.h"
#include "plotter/core/svg_canvas.h"
#include "shell/maths/wmathlib.h"

namespace nv {
namespace {

// An ENTITIES section of the given entities, each "NAME\ncode\nvalue...".
std::string Dxf(const std::vector<std::string>& entities, const char* eol = "\r\n") {
    std::string body = "0\nSECTION\n2\nENTITIES\n";
    for (const std::string& e : entities) body += "0\n" + e;
    body += "0\nENDSEC\n0\nEOF\n";
    std::string out;
    for (char ch : body) {
        if (ch == '\n') out += eol;
        else out += ch;
    }
    return out;
}

struct Model {
    TLatheProfile table;
    TFixtureModel m{table};
    const TPlotEntity& At(size_t n) const { return table.Model[n]; }
};

void Load(Model& f, const std::string& text, const TFixtureDxfOptions& o = {}, bool lathe = false) {
    std::string error;
    ASSERT_TRUE(f.m.LoadFixtureText(text, o, lathe, error)) << error;
}

TEST(FixtureDxf, EntitiesTransformsLayersAndColours) {
    Model f;
    TFixtureDxfOptions o;
    o.Rotation = 90;
    o.XBase = 1;
    o.XOffset = 10;
    o.ZOffset = -0.5;
    Load(f,
         Dxf({"POINT\n8\n0\n10\n2\n20\n0\n30\n0\n",
              "CIRCLE\n8\nWALL\n10\n0\n20\n0\n40\n2\n",
              "ARC\n62\n3\n10\n1\n20\n1\n40\n1\n50\n30\n51\n30\n",
              "LINE\n62\n256\n10\n0\n20\n0\n11\n1\n21\n0\n",
              "TEXT\n10\n0\n20\n0\n40\n0.5\n1\n45%%127 CHAMFER\n",
              "3DFACE\n10\n0\n20\n0\n11\n1\n21\n0\n12\n1\n22\n1\n13\n0\n23\n1\n"},
             "\n"),
         o);
    // Rotated 90 degrees about (1, 0): (2, 0) goes to (1, 1), then the
    // offsets; every entity lies at the Z offset in the dialog's colour.
    EXPECT_EQ(f.At(0).Kind, PePoint);
    EXPECT_NEAR(f.At(0).P1, 11, 1e-12);
    EXPECT_NEAR(f.At(0).P2, 1, 1e-12);
    EXPECT_NEAR(f.At(0).P3, -0.5, 1e-12);
    // A circle is an arc from the rotation angle round to it again.
    EXPECT_EQ(f.At(1).Kind, PeArc);
    EXPECT_NEAR(f.At(1).P4, HalfPi, 1e-12);
    EXPECT_NEAR(f.At(1).P5, HalfPi + TwoPi, 1e-12);
    EXPECT_NEAR(f.At(1).P6, 2, 1e-12);
    // Equal arc angles make a full circle too.
    EXPECT_NEAR(f.At(2).P5 - f.At(2).P4, TwoPi, 1e-12);
    EXPECT_EQ(f.At(3).Kind, PeLine);
    EXPECT_NEAR(f.At(3).P6, -0.5, 1e-12);
    // Texts are no geometry; a 3-D face is its four edges.
    for (size_t n = 4; n < 8; ++n) EXPECT_EQ(f.At(n).Kind, PeLine) << n;
    EXPECT_EQ(f.m.Count(), 8);
    for (size_t n = 0; n < 8; ++n) EXPECT_EQ(f.At(n).Color, 9) << n;
    EXPECT_TRUE(f.m.ShowModel);
    // Look-up by kind and running number.
    ASSERT_NE(f.m.FetchFixtureEntity(PeLine, 2), nullptr);
    EXPECT_EQ(f.m.FetchFixtureEntity(PeLine, 99), nullptr);

    // A layer filter by number: WALL (no layer table) reads as layer 0.
    Model layered;
    TFixtureDxfOptions only;
    only.AllLayers = false;
    only.Layer = 0;
    Load(layered, Dxf({"POINT\n8\nWALL\n10\n1\n20\n1\n", "POINT\n8\n5\n10\n2\n20\n2\n"}), only);
    EXPECT_EQ(layered.m.Count(), 1);
    EXPECT_NEAR(layered.At(0).P1, 1, 1e-12);
    // On a lathe the drawing's X runs along Z and its Y along X.
    Model lathe;
    Load(lathe, Dxf({"LINE\n10\n1\n20\n2\n11\n3\n21\n4\n"}), {}, true);
    EXPECT_NEAR(lathe.At(0).P1, 2, 1e-12);
    EXPECT_NEAR(lathe.At(0).P2, 0, 1e-12);
    EXPECT_NEAR(lathe.At(0).P3, 1, 1e-12);
    EXPECT_NEAR(lathe.At(0).P6, 3, 1e-12);
}

TEST(FixtureDxf, PolylinesAndBlocksAreMovedLikeEverythingElse) {
    TFixtureDxfOptions o;
    o.XOffset = 5;
    Model square;
    Load(square, Dxf({"LWPOLYLINE\n90\n4\n70\n     1\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n10\n0\n20\n1\n"}),
         o);
    ASSERT_EQ(square.m.Count(), 4);  // closed (the flag read as a number): the fourth side back to the start
    for (size_t n = 0; n < 4; ++n) EXPECT_EQ(square.At(n).Kind, PeLine);
    EXPECT_NEAR(square.At(0).P1, 5, 1e-12);
    EXPECT_NEAR(square.At(3).P4, 5, 1e-12);
    EXPECT_NEAR(square.At(3).P5, 0, 1e-12);
    // Bulge 1 on the first vertex: a half circle from (0,0) to (2,0) about (1,0).
    Model bulge;
    Load(bulge, Dxf({"LWPOLYLINE\n90\n2\n70\n0\n10\n0\n20\n0\n42\n1\n10\n2\n20\n0\n"}), o);
    ASSERT_EQ(bulge.m.Count(), 1);
    EXPECT_EQ(bulge.At(0).Kind, PeArc);
    EXPECT_NEAR(bulge.At(0).P1, 6, 1e-9);
    EXPECT_NEAR(bulge.At(0).P2, 0, 1e-9);
    EXPECT_NEAR(bulge.At(0).P6, 1, 1e-9);
    // A block inserted at (10, 0) twice its size.
    Model block;
    std::string text = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nPIN\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n"
                       "0\nENDBLK\n0\nENDSEC\n";
    text += Dxf({"INSERT\n2\nPIN\n10\n10\n20\n0\n41\n2\n42\n2\n"}, "\n");
    Load(block, text, o);
    ASSERT_EQ(block.m.Count(), 1);
    EXPECT_NEAR(block.At(0).P1, 15, 1e-12);
    EXPECT_NEAR(block.At(0).P4, 17, 1e-12);
}

TEST(FixtureDxf, FilesFullTablesAndDrawing) {
    test::TempDir dir;
    Model f;
    std::string error;
    // A missing file changes nothing; LF-only files read as well as CR LF ones.
    EXPECT_TRUE(f.m.LoadFixtureDXF(dir.File("none.dxf"), {}, false, error));
    EXPECT_FALSE(f.m.ShowModel);
    test::WriteFile(dir.File("a.dxf"), Dxf({"LINE\n10\n0\n20\n0\n11\n1\n21\n1\n"}, "\n"));
    ASSERT_TRUE(f.m.LoadFixtureDXF(dir.File("a.dxf"), {}, false, error)) << error;
    EXPECT_EQ(f.m.Count(), 1);
    // A second import adds a second copy with the next number.
    ASSERT_TRUE(f.m.LoadFixtureDXF(dir.File("a.dxf"), {}, false, error));
    EXPECT_EQ(f.At(1).Number, 2);
    // A file that is no drawing is refused with the reason; the table stays.
    test::WriteFile(dir.File("notes.dxf"), "Just a line of plain text\n");
    EXPECT_FALSE(f.m.LoadFixtureDXF(dir.File("notes.dxf"), {}, false, error));
    EXPECT_EQ(error, "\"" + dir.File("notes.dxf") + "\": File is Not a DXF Drawing");
    EXPECT_EQ(f.m.Count(), 2);
    // More than the table holds: the import keeps what fits and says so.
    std::vector<std::string> many(2100, "POINT\n10\n1\n20\n1\n");
    Model full;
    EXPECT_FALSE(full.m.LoadFixtureText(Dxf(many), {}, false, error));
    EXPECT_EQ(error, "The fixture table is full (1999 elements): the rest of the drawing was not read");
    EXPECT_TRUE(full.m.Full());
    EXPECT_EQ(full.m.Count(), 1999);
    // The next import starts on an empty table and reads its drawing.
    Load(full, Dxf({"LINE\n10\n0\n20\n0\n11\n1\n21\n1\n"}, "\n"));
    EXPECT_FALSE(full.m.Full());
    EXPECT_EQ(full.m.Count(), 1);
    EXPECT_EQ(full.At(0).Number, 1);
    // Drawn: both lines on the canvas.
    test::Plot p;
    p.w.SetWindow(-2, -2, 2, 2);
    p.w.SetViewport(p.c);
    f.m.DrawFixtureModel(p.w, p.c, false);
    EXPECT_EQ(p.c.lines.size(), 2u);
}

TEST(SvgCanvas, PathsRectsAndText) {
    TSvgPlotCanvas svg(100, 50);
    svg.FillRect({0, 0, 100, 50}, 0xffffff);
    svg.SetPenColor(0x0000ff);  // red in the 0x00BBGGRR layout
    svg.MoveTo(1, 2);
    svg.LineTo(10, 20);
    svg.LineTo(30, 20);
    svg.SetPenStyle(TPlotPenStyle::Dash);
    svg.LineTo(40, 40);
    svg.TextOut(5, 5, "A<B & \xe9", "Arial", 10, 0);
    const std::string s = svg.Svg();
    EXPECT_NE(s.find("viewBox=\"0 0 100 50\""), std::string::npos);
    EXPECT_NE(s.find("<path fill=\"none\" stroke=\"#ff0000\" stroke-width=\"1\" d=\"M1 2L10 20L30 20\"/>"),
              std::string::npos);
    EXPECT_NE(s.find("stroke-dasharray=\"6 3\" d=\"M30 20L40 40\""), std::string::npos);
    EXPECT_NE(s.find(">A&lt;B &amp; \xc3\xa9</text>"), std::string::npos);
}

TEST(ControlDataReport, PagesCarryTheHeader) {
    std::string text;
    for (int n = 1; n <= 30; ++n) text += "N" + std::to_string(n) + " X1\r\n";
    auto pages = ControlDataReportPages(text, "PART.NC", "/m/LATHE1.MCH", false, "10:00:00  01/02/2026", 20);
    ASSERT_EQ(pages.size(), 3u);  // 13 lines after the 7 header lines, then 13 and 4
    EXPECT_EQ(pages[0].size(), 20u);
    EXPECT_EQ(pages[0][0], std::string(132, '*'));
    EXPECT_EQ(pages[0][1], "File    : " + std::string(8, ' ') + "PART.NC" + std::string(34, ' ') +
                               "10:00:00  01/02/2026" + std::string(16, ' ') + "Page  1");
    EXPECT_EQ(pages[0][2], "Machine : LATHE1.MCH");
    EXPECT_EQ(pages[0][3].size(), 131u);
    EXPECT_NE(pages[0][4].find("RPM      IPM     Time     Time"), std::string::npos);
    EXPECT_EQ(pages[0][7], "N1 X1");
    EXPECT_NE(pages[2][1].find("Page  3"), std::string::npos);
    EXPECT_EQ(pages[2].back(), "N30 X1");
    auto metric = ControlDataReportPages("", "P", "M", true, "", 20);
    ASSERT_EQ(metric.size(), 1u);
    EXPECT_NE(metric[0][4].find("MPM"), std::string::npos);
}

}  // namespace
}  // namespace nv
