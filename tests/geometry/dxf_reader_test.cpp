#include "geometry/dxf_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_support.h"

namespace nv {
namespace {

using Groups = std::vector<std::pair<int, std::string>>;

// A DXF text from its groups, codes right-aligned in three places.
std::string Dxf(const Groups& groups, const char* eol = "\r\n") {
    std::string out;
    for (const auto& [code, value] : groups) {
        std::string c = std::to_string(code);
        while (c.size() < 3) c.insert(c.begin(), ' ');
        out += c + eol + value + eol;
    }
    return out;
}

Groups Section(const std::string& name, const Groups& body) {
    Groups g{{0, "SECTION"}, {2, name}};
    g.insert(g.end(), body.begin(), body.end());
    g.push_back({0, "ENDSEC"});
    return g;
}

Groups Join(std::initializer_list<Groups> parts) {
    Groups g;
    for (const Groups& p : parts) g.insert(g.end(), p.begin(), p.end());
    g.push_back({0, "EOF"});
    return g;
}

TDxfImport Import(const Groups& entities, const Groups& blocks = {}, const Groups& tables = {}) {
    Groups all;
    if (!tables.empty()) all = Section("TABLES", tables);
    if (!blocks.empty()) {
        Groups b = Section("BLOCKS", blocks);
        all.insert(all.end(), b.begin(), b.end());
    }
    Groups e = Section("ENTITIES", entities);
    all.insert(all.end(), e.begin(), e.end());
    all.push_back({0, "EOF"});
    return ImportDxfText(Dxf(all));
}

std::vector<std::string> Lines(const TDxfImport& imp) {
    std::vector<std::string> out;
    for (const TTmgRecord& r : imp.Records) out.push_back(TmgLine(r));
    return out;
}

bool Has(const std::vector<std::string>& v, const std::string& s) {
    for (const std::string& x : v)
        if (x == s) return true;
    return false;
}

TEST(DxfReader, EntitiesAsTheirTmgLines) {
    struct Case {
        const char* what;
        Groups entity;
        std::vector<std::string> lines;
    } cases[] = {
        {"circle", {{0, "CIRCLE"}, {8, "0"}, {10, "1"}, {20, "1"}, {30, "0"}, {40, "2"}},
         {"3 7 0 0 1.000000 1.000000 2.000000 0.0 0.0 0.000000 360.000000"}},
        {"arc seen from below",
         {{0, "ARC"}, {8, "0"}, {10, "3"}, {20, "0"}, {40, "1"}, {50, "0"}, {51, "90"}, {210, "0"}, {220, "0"}, {230, "-1"}},
         {"3 7 0 0 -3.000000 0.000000 1.000000 0.0 0.0 450.000000 540.000000"}},
        {"zero-length line", {{0, "LINE"}, {10, "1"}, {20, "1"}, {11, "1"}, {21, "1.00001"}}, {}},
        {"line with colour", {{0, "LINE"}, {8, "0"}, {62, "1"}, {10, "0"}, {20, "0"}, {11, "3"}, {21, "4"}},
         {"2 12 0 0 0.000000 0.000000 0.0 3.000000 4.000000 0.0 0.0"}},
        {"point", {{0, "POINT"}, {8, "3"}, {10, "1"}, {20, "2"}}, {"1 7 3 0 1.000000 2.000000 0.0 0.0 0.0 0.0 0.0"}},
        {"3dface of three corners",
         {{0, "3DFACE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "1"}, {22, "1"}, {13, "1"}, {23, "1"}},
         {"2 7 0 0 0.000000 0.000000 0.0 1.000000 0.000000 0.0 0.0", "2 7 0 0 1.000000 0.000000 0.0 1.000000 1.000000 0.0 0.0",
          "2 7 0 0 1.000000 1.000000 0.0 0.000000 0.000000 0.0 0.0"}},
        {"solid: corners 1, 2, 4, 3 round the outline",
         {{0, "SOLID"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "0"}, {22, "1"}, {13, "1"}, {23, "1"}},
         {"2 7 0 0 0.000000 0.000000 0.0 1.000000 0.000000 0.0 0.0", "2 7 0 0 1.000000 0.000000 0.0 1.000000 1.000000 0.0 0.0",
          "2 7 0 0 1.000000 1.000000 0.0 0.000000 1.000000 0.0 0.0", "2 7 0 0 0.000000 1.000000 0.0 0.000000 0.000000 0.0 0.0"}},
        {"half circle by bulge 1",
         {{0, "LWPOLYLINE"}, {90, "2"}, {70, "0"}, {10, "0"}, {20, "0"}, {42, "1"}, {10, "1"}, {20, "0"}},
         {"3 7 0 0 0.500000 0.000000 0.500000 0.0 0.0 180.000000 0.000000"}},
        {"half circle by bulge -1",
         {{0, "LWPOLYLINE"}, {90, "2"}, {70, "0"}, {10, "0"}, {20, "0"}, {42, "-1"}, {10, "1"}, {20, "0"}},
         {"3 7 0 0 0.500000 0.000000 0.500000 0.0 0.0 0.000000 180.000000"}},
    };
    for (const Case& k : cases) EXPECT_EQ(Lines(Import(k.entity)), k.lines) << k.what;
}

TEST(DxfReader, ClosedFlagsAreBitsWhateverTheSpacing) {
    for (const char* flag : {"1", "     1", "129", "9", "11", " 1 "}) {
        const TDxfImport imp = Import({{0, "LWPOLYLINE"}, {8, "L"}, {62, "3"}, {70, flag}, {10, "0"}, {20, "0"},
                                       {10, "1"}, {20, "0"}, {10, "1"}, {20, "1"}});
        EXPECT_EQ(imp.Records.size(), 3u) << flag;  // the closing segment too
        // The light polyline keeps its own colour.
        for (const TTmgRecord& r : imp.Records) EXPECT_EQ(r.Colour, 10);
    }
    EXPECT_EQ(Import({{0, "LWPOLYLINE"}, {70, "128"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}, {10, "1"}, {20, "1"}})
                  .Records.size(),
              2u);
}

TEST(DxfReader, LayersAreCountedFromTheFirst) {
    const Groups table{{0, "TABLE"}, {2, "LAYER"}, {70, "3"}, {0, "LAYER"}, {2, "0"}, {70, "0"}, {0, "LAYER"}, {2, "A"},
                       {0, "LAYER"}, {2, "B"}, {0, "ENDTAB"}};
    const TDxfImport imp = Import({{0, "POINT"}, {8, "A"}, {10, "0"}, {20, "0"}, {0, "POINT"}, {8, "0"}, {10, "0"},
                                   {20, "0"}, {0, "POINT"}, {8, "C"}, {10, "0"}, {20, "0"}, {0, "LWPOLYLINE"}, {8, "B"},
                                   {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}},
                                  {}, table);
    EXPECT_EQ(imp.Layers, 3);
    EXPECT_TRUE(Has(imp.Messages, "3 Layers Found"));
    ASSERT_EQ(imp.Records.size(), 4u);
    EXPECT_EQ(imp.Records[0].Layer, 1);
    EXPECT_EQ(imp.Records[1].Layer, 0);
    EXPECT_EQ(imp.Records[2].Layer, 3);
    EXPECT_EQ(imp.Records[3].Layer, 2);  // its own layer
    // One layer selected: only its entities (light polylines too).
    TDxfImportOptions one;
    one.Layers = "2";
    const TDxfImport only = ImportDxfText(
        Dxf(Join({Section("TABLES", table),
                  Section("ENTITIES", {{0, "POINT"}, {8, "A"}, {10, "0"}, {20, "0"}, {0, "LWPOLYLINE"}, {8, "B"},
                                       {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}, {0, "POINT"}, {8, "2"}, {10, "5"}, {20, "5"}})})),
        one);
    ASSERT_EQ(only.Records.size(), 2u);
    EXPECT_EQ(only.Records[0].Type, 2);
    EXPECT_EQ(only.Records[1].R[0], 5.0);
    // Paper-space entities are reported, not imported.
    const TDxfImport paper = Import({{0, "LINE"}, {67, "1"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
    EXPECT_TRUE(paper.Records.empty());
    EXPECT_EQ(paper.NotConverted.at("LINE (paper space)"), 1);
    // No layer table: no layer message.
    const TDxfImport bare = Import({{0, "POINT"}, {10, "0"}, {20, "0"}});
    EXPECT_EQ(bare.Layers, -1);
    for (const std::string& m : bare.Messages) EXPECT_EQ(m.find("Layers Found"), std::string::npos);
    EXPECT_EQ(bare.Version, "");
}

TEST(DxfReader, BlocksInsertedWithScaleRotationAndNesting) {
    const Groups blocks{
        {0, "BLOCK"}, {2, "B"}, {70, "0"}, {10, "1"}, {20, "1"}, {30, "0"},
        {0, "POINT"}, {10, "2"}, {20, "1"},
        {0, "ARC"}, {10, "1"}, {20, "1"}, {40, "1"}, {50, "0"}, {51, "90"},
        {0, "ENDBLK"},
        // A block name longer than twenty characters, and one that differs only past them.
        {0, "BLOCK"}, {2, "A-LONG-BLOCK-NAME-NUMBER-1"}, {10, "0"}, {20, "0"}, {0, "POINT"}, {10, "1"}, {20, "0"}, {0, "ENDBLK"},
        {0, "BLOCK"}, {2, "A-LONG-BLOCK-NAME-NUMBER-2"}, {10, "0"}, {20, "0"}, {0, "POINT"}, {10, "2"}, {20, "0"}, {0, "ENDBLK"},
        // Each level inserts the next one 1 to the right; L1 holds a point.
        {0, "BLOCK"}, {2, "L1"}, {10, "0"}, {20, "0"}, {0, "POINT"}, {10, "0"}, {20, "0"}, {0, "ENDBLK"},
        {0, "BLOCK"}, {2, "L2"}, {10, "0"}, {20, "0"}, {0, "INSERT"}, {2, "L1"}, {10, "1"}, {20, "0"}, {0, "ENDBLK"},
        {0, "BLOCK"}, {2, "L3"}, {10, "0"}, {20, "0"}, {0, "INSERT"}, {2, "L2"}, {10, "1"}, {20, "0"}, {0, "ENDBLK"},
        {0, "BLOCK"}, {2, "L4"}, {10, "0"}, {20, "0"}, {0, "INSERT"}, {2, "L3"}, {10, "1"}, {20, "0"}, {0, "ENDBLK"},
        {0, "BLOCK"}, {2, "L5"}, {10, "0"}, {20, "0"}, {0, "INSERT"}, {2, "L4"}, {10, "1"}, {20, "0"}, {0, "ENDBLK"},
        {0, "BLOCK"}, {2, "L6"}, {10, "0"}, {20, "0"}, {0, "INSERT"}, {2, "L5"}, {10, "1"}, {20, "0"}, {0, "ENDBLK"},
    };
    TDxfImport imp = Import({{0, "INSERT"}, {2, "B"}, {10, "10"}, {20, "0"}, {41, "2"}, {42, "2"}, {50, "90"}}, blocks);
    std::vector<std::string> l = Lines(imp);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], "1 7 0 0 10.000000 2.000000 0.0 0.0 0.0 0.0 0.0");
    EXPECT_EQ(l[1], "3 7 0 0 10.000000 0.000000 2.000000 0.0 0.0 90.000000 180.000000");
    EXPECT_EQ(imp.Blocks, 9);

    l = Lines(Import({{0, "INSERT"}, {2, "A-LONG-BLOCK-NAME-NUMBER-2"}, {10, "0"}, {20, "0"}}, blocks));
    EXPECT_EQ(l, (std::vector<std::string>{"1 7 0 0 2.000000 0.000000 0.0 0.0 0.0 0.0 0.0"}));

    // Five levels deep are inserted, a sixth is not (and is reported).
    l = Lines(Import({{0, "INSERT"}, {2, "L5"}, {10, "1"}, {20, "0"}}, blocks));
    EXPECT_EQ(l, (std::vector<std::string>{"1 7 0 0 5.000000 0.000000 0.0 0.0 0.0 0.0 0.0"}));
    imp = Import({{0, "INSERT"}, {2, "L6"}, {10, "1"}, {20, "0"}}, blocks);
    EXPECT_TRUE(imp.Records.empty());
    EXPECT_EQ(imp.NotConverted["INSERT (nested deeper than 5 levels)"], 1);

    // Unequal scales turn a block's arc into an ellipse of lines within the tolerance.
    imp = Import({{0, "INSERT"}, {2, "B"}, {10, "0"}, {20, "0"}, {41, "3"}, {42, "1"}}, blocks);
    ASSERT_GT(imp.Records.size(), 3u);
    for (size_t k = 1; k < imp.Records.size(); ++k) {
        const TTmgRecord& r = imp.Records[k];
        ASSERT_EQ(r.Type, 2);
        // Every end point lies on the ellipse (x/3)^2 + y^2 = 1: the centre is the base point.
        const double ex = r.R[3] / 3, ey = r.R[4];
        EXPECT_NEAR(ex * ex + ey * ey, 1.0, 1e-9);
    }
}

TEST(DxfReader, SplinesAreTheirCurves) {
    // A cubic with four control points and clamped knots is one Bezier piece.
    const Groups spline{{0, "SPLINE"}, {70, "8"}, {71, "3"}, {72, "8"}, {73, "4"}, {74, "0"},
                        {40, "0"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"}, {40, "1"},
                        {10, "0"}, {20, "0"}, {30, "0"}, {10, "1"}, {20, "2"}, {30, "0"},
                        {10, "3"}, {20, "2"}, {30, "0"}, {10, "4"}, {20, "0"}, {30, "0"}};
    TDxfImport imp = Import(spline);
    ASSERT_GT(imp.Records.size(), 3u);
    EXPECT_TRUE(Has(imp.Messages, "Spline Converted to Lines/Arcs"));
    double maxDev = 0;
    for (const TTmgRecord& r : imp.Records) {
        // Each end point on the Bezier curve: find t by x (monotone here) and compare y.
        const double x = r.R[3], y = r.R[4];
        double lo = 0, hi = 1;
        for (int i = 0; i < 60; ++i) {
            const double t = (lo + hi) / 2;
            const double bx = 3 * (1 - t) * (1 - t) * t * 1 + 3 * (1 - t) * t * t * 3 + t * t * t * 4;
            (bx < x ? lo : hi) = t;
        }
        const double t = (lo + hi) / 2;
        const double by = 3 * (1 - t) * (1 - t) * t * 2 + 3 * (1 - t) * t * t * 2;
        maxDev = std::max(maxDev, std::fabs(by - y));
    }
    EXPECT_LT(maxDev, 1e-9);
    EXPECT_EQ(imp.Records.front().R[0], 0.0);
    EXPECT_EQ(imp.Records.back().R[3], 4.0);

    // A count that does not match what follows is reported.
    Groups three = spline;
    three.resize(three.size() - 3);
    imp = Import(three);
    EXPECT_TRUE(Has(imp.Messages, "Spline # of Points Mis-Match"));
    // No points at all: skipped with its message.
    imp = Import({{0, "SPLINE"}, {73, "0"}});
    EXPECT_TRUE(imp.Records.empty());
    EXPECT_TRUE(Has(imp.Messages, "Spline Interpolation Data Missing from DXF file, Skipping"));
}

TEST(DxfReader, LineEndsBinaryFilesAndWhatCannotBeConverted) {
    const Groups g = Join({Section("ENTITIES", {{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "2"},
                                                {0, "MTEXT"}, {1, "note"}, {0, "HATCH"}, {0, "MTEXT"}})});
    const TDxfImport crlf = ImportDxfText(Dxf(g, "\r\n"));
    for (const char* eol : {"\n", "\r"}) {
        const TDxfImport other = ImportDxfText(Dxf(g, eol));
        EXPECT_EQ(Lines(other), Lines(crlf));
    }
    ASSERT_EQ(crlf.Records.size(), 1u);
    EXPECT_EQ(crlf.NotConverted.at("MTEXT"), 2);
    EXPECT_EQ(crlf.NotConverted.at("HATCH"), 1);
    EXPECT_TRUE(Has(crlf.Messages, "2 MTEXT Entities Not Converted"));
    EXPECT_TRUE(Has(crlf.Messages, "1 HATCH Entity Not Converted"));

    const TDxfImport binary = ImportDxfText("\r\nAutoCAD Binary DXF\r\n\x1a\x00 0\r\nLINE\r\n");
    EXPECT_EQ(binary.Result, dxfBinary);
    EXPECT_TRUE(Has(binary.Messages, "Binary DXF Files are Not Supported"));
    EXPECT_TRUE(binary.Records.empty());
}

// A file cut after a group code, before its value: the entity it cuts would
// come in with invented values (a circle of the default radius). It is
// dropped and the cut is told; what came before it stays.
TEST(DxfReader, AFileCutAfterAGroupCodeDropsTheCutEntity) {
    const Groups line = {{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "2"}};
    struct Case {
        const char* name;
        Groups cut;  // the last group loses its value
        const char* type;
    };
    const Case cases[] = {
        {"circle before its radius", {{0, "CIRCLE"}, {10, "5"}, {20, "5"}, {40, "2"}}, "CIRCLE"},
        {"arc before its end angle", {{0, "ARC"}, {10, "5"}, {20, "5"}, {40, "2"}, {50, "0"}, {51, "90"}}, "ARC"},
        {"light polyline before a vertex Y",
         {{0, "LWPOLYLINE"}, {90, "3"}, {10, "0"}, {20, "0"}, {10, "4"}, {20, "0"}, {10, "4"}, {20, "5"}}, "LWPOLYLINE"},
        {"polyline inside a vertex",
         {{0, "POLYLINE"}, {66, "1"}, {0, "VERTEX"}, {10, "0"}, {20, "0"}, {0, "VERTEX"}, {10, "3"}, {20, "0"},
          {0, "VERTEX"}, {10, "3"}, {20, "4"}}, "POLYLINE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Groups g = {{0, "SECTION"}, {2, "ENTITIES"}};
        g.insert(g.end(), line.begin(), line.end());
        g.insert(g.end(), c.cut.begin(), c.cut.end());
        std::string text = Dxf(g);
        text.erase(text.rfind("\r\n", text.size() - 3) + 2);  // the last group loses its value line
        const TDxfImport imp = ImportDxfText(text);
        ASSERT_EQ(imp.Records.size(), 1u) << ::testing::PrintToString(Lines(imp));
        EXPECT_EQ(imp.Records[0].Type, 2);
        EXPECT_TRUE(Has(imp.Messages, kDxfTruncated + std::string(c.type) + kDxfTruncatedTail))
            << ::testing::PrintToString(imp.Messages);
        // The same file complete imports the entity.
        g.push_back({0, c.type == std::string("POLYLINE") ? "SEQEND" : "ENDSEC"});
        const TDxfImport whole = ImportDxfText(Dxf(g));
        EXPECT_GT(whole.Records.size(), 1u);
        for (const std::string& m : whole.Messages) EXPECT_EQ(m.find(kDxfTruncated), std::string::npos);
    }
}

TEST(DxfReader, AFileWithoutGroupStructureIsRefused) {
    // Plain text, an empty file, a drawing's body without its section, another format.
    for (const char* text : {"Just a line of plain text\n", "", "\r\n\r\n", "hello\nworld\n",
                             "  0\nLINE\n 10\n1\n 20\n1\n", "%PDF-1.4\n%\xe2\xe3\n1 0 obj\n"}) {
        const TDxfImport imp = ImportDxfText(text);
        EXPECT_EQ(imp.Result, dxfNotDxf) << text;
        EXPECT_TRUE(imp.Records.empty());
        EXPECT_TRUE(Has(imp.Messages, "File is Not a DXF Drawing"));
    }
    // Comments and a byte-order mark before the first section are fine.
    const std::string body = Dxf(Join({Section("ENTITIES", {{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}})}));
    for (const std::string& lead : {std::string("999\r\nmade by hand\r\n"), std::string("\xEF\xBB\xBF")}) {
        const TDxfImport imp = ImportDxfText(lead + body);
        EXPECT_EQ(imp.Result, dxfDone);
        EXPECT_EQ(imp.Records.size(), 1u);
    }
}

TEST(DxfReader, ImportWritesTheTmgFileOnlyWhenItWorked) {
    test::TempDir dir;
    const std::string tmg = dir.File("OUT.TMG");
    int32_t result = -1;
    ImportDXF(dir.File("missing.dxf"), tmg, "*", result, false, 0.005f);
    EXPECT_EQ(result, dxfCannotOpen);
    test::WriteFile(dir.File("a.dxf"), Dxf(Join({Section("ENTITIES", {{0, "CIRCLE"}, {10, "1"}, {20, "1"}, {40, "2"}})})));
    ImportDXF(dir.File("a.dxf"), tmg, "*", result, false, 0.005f);
    EXPECT_EQ(result, dxfDone);
    EXPECT_EQ(test::ReadFile(tmg),
              "3 7 0 0 1.000000 1.000000 2.000000 0.0 0.0 0.000000 360.000000\r\n"
              "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\r\n");
    // A binary file leaves the old result alone; so does an output beyond the cap.
    test::WriteFile(dir.File("b.dxf"), "AutoCAD Binary DXF\r\n");
    ImportDXF(dir.File("b.dxf"), tmg, "*", result, false, 0.005f);
    EXPECT_EQ(result, dxfBinary);
    EXPECT_NE(test::ReadFile(tmg).find("3 7 0 0"), std::string::npos);
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

struct Expected {
    std::vector<std::array<double, 4>> lines;
    std::vector<std::array<double, 5>> arcs;
    std::vector<std::array<double, 2>> points;
    std::vector<std::vector<std::array<double, 2>>> curves;
};

std::vector<double> Numbers(std::string_view line) {
    std::vector<double> out;
    size_t p = 0;
    while (p < line.size()) {
        while (p < line.size() && line[p] == ' ') ++p;
        size_t e = p;
        while (e < line.size() && line[e] != ' ') ++e;
        if (e > p) {
            double v = 0;
            std::from_chars(line.data() + p, line.data() + e, v);
            out.push_back(v);
        }
        p = e;
    }
    return out;
}

Expected ReadExpected(const std::string& text) {
    Expected x;
    size_t p = 0;
    auto next = [&](std::string_view& line) {
        if (p >= text.size()) return false;
        size_t e = text.find('\n', p);
        if (e == std::string::npos) e = text.size();
        line = std::string_view(text).substr(p, e - p);
        p = e + 1;
        return true;
    };
    std::string_view line;
    while (next(line)) {
        if (line.empty()) continue;
        const std::vector<double> v = Numbers(line.substr(2));
        switch (line[0]) {
            case 'L': x.lines.push_back({v[0], v[1], v[2], v[3]}); break;
            case 'A': x.arcs.push_back({v[0], v[1], v[2], v[3], v[4]}); break;
            case 'P': x.points.push_back({v[0], v[1]}); break;
            case 'C': {
                x.curves.emplace_back();
                for (int k = 0; k < static_cast<int>(v[0]) && next(line); ++k) {
                    const std::vector<double> q = Numbers(line);
                    x.curves.back().push_back({q[0], q[1]});
                }
                break;
            }
            default: break;
        }
    }
    return x;
}

// Same direction of two angles in degrees.
bool SameAngle(double a, double b, double tol) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d) < tol;
}

double DistanceToPolyline(double x, double y, const std::vector<std::array<double, 2>>& poly) {
    double best = 1e300;
    for (size_t k = 1; k < poly.size(); ++k) {
        const double ax = poly[k - 1][0], ay = poly[k - 1][1], bx = poly[k][0], by = poly[k][1];
        const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
        double t = l2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / l2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(ax + t * dx - x, ay + t * dy - y));
    }
    return best;
}

// Every primitive ezdxf computes has its record, and what is left of ours
// lies on ezdxf's curves within the chord tolerance.
void CompareWithEzdxf(const TDxfImport& imp, const Expected& x, double tol, const std::string& name) {
    std::vector<bool> used(imp.Records.size(), false);
    const double eps = 1e-6;
    auto take = [&](auto match) {
        for (size_t i = 0; i < imp.Records.size(); ++i)
            if (!used[i] && match(imp.Records[i])) {
                used[i] = true;
                return true;
            }
        return false;
    };
    for (const auto& l : x.lines)
        EXPECT_TRUE(take([&](const TTmgRecord& r) {
            return r.Type == 2 && ((std::fabs(r.R[0] - l[0]) < eps && std::fabs(r.R[1] - l[1]) < eps &&
                                    std::fabs(r.R[3] - l[2]) < eps && std::fabs(r.R[4] - l[3]) < eps) ||
                                   (std::fabs(r.R[0] - l[2]) < eps && std::fabs(r.R[1] - l[3]) < eps &&
                                    std::fabs(r.R[3] - l[0]) < eps && std::fabs(r.R[4] - l[1]) < eps));
        })) << name << ": line " << l[0] << "," << l[1] << " " << l[2] << "," << l[3];
    for (const auto& a : x.arcs)
        EXPECT_TRUE(take([&](const TTmgRecord& r) {
            if (r.Type != 3 || std::fabs(r.R[0] - a[0]) > eps || std::fabs(r.R[1] - a[1]) > eps || std::fabs(r.R[2] - a[2]) > eps)
                return false;
            const bool full = std::fabs(a[4] - a[3] - 360) < 1e-9;
            if (full) return std::fabs(r.R[6] - r.R[5] - 360) < 1e-9;
            return SameAngle(r.R[5], a[3], 1e-6) && SameAngle(r.R[6], a[4], 1e-6);
        })) << name << ": arc " << a[0] << "," << a[1] << " r" << a[2] << " " << a[3] << ".." << a[4];
    for (const auto& p : x.points)
        EXPECT_TRUE(take([&](const TTmgRecord& r) {
            return r.Type == 1 && std::fabs(r.R[0] - p[0]) < eps && std::fabs(r.R[1] - p[1]) < eps;
        })) << name << ": point " << p[0] << "," << p[1];
    double curveLength = 0, ourLength = 0;
    for (const auto& c : x.curves)
        for (size_t k = 1; k < c.size(); ++k) curveLength += std::hypot(c[k][0] - c[k - 1][0], c[k][1] - c[k - 1][1]);
    for (size_t i = 0; i < imp.Records.size(); ++i) {
        if (used[i]) continue;
        const TTmgRecord& r = imp.Records[i];
        ASSERT_EQ(r.Type, 2) << name << ": " << TmgLine(r);
        ourLength += std::hypot(r.R[3] - r.R[0], r.R[4] - r.R[1]);
        double d0 = 1e300, d1 = 1e300, dm = 1e300;
        for (const auto& c : x.curves) {
            d0 = std::min(d0, DistanceToPolyline(r.R[0], r.R[1], c));
            d1 = std::min(d1, DistanceToPolyline(r.R[3], r.R[4], c));
            dm = std::min(dm, DistanceToPolyline((r.R[0] + r.R[3]) / 2, (r.R[1] + r.R[4]) / 2, c));
        }
        // Vertices on the curve (within 1e-3 of the tolerance), chords within the tolerance.
        EXPECT_LT(std::max(d0, d1), tol * 1e-3) << name << ": " << TmgLine(r);
        EXPECT_LT(dm, tol * (1 + 1e-3)) << name << ": " << TmgLine(r);
    }
    // The chords cover the curves: as long as them less what chords cut off,
    // and each curve's ends are ends of ours.
    EXPECT_LE(ourLength, curveLength + 1e-9) << name;
    EXPECT_GE(ourLength, curveLength * (1 - 2e-3)) << name;
    for (const auto& c : x.curves)
        for (const auto& end : {c.front(), c.back()}) {
            bool found = false;
            for (size_t i = 0; i < imp.Records.size() && !found; ++i) {
                const TTmgRecord& r = imp.Records[i];
                found = !used[i] && ((std::fabs(r.R[0] - end[0]) < 1e-6 && std::fabs(r.R[1] - end[1]) < 1e-6) ||
                                     (std::fabs(r.R[3] - end[0]) < 1e-6 && std::fabs(r.R[4] - end[1]) < 1e-6));
            }
            EXPECT_TRUE(found) << name << ": curve end " << end[0] << "," << end[1];
        }
}

TEST(DxfReader, FixturesImportWithTheGeometryEzdxfComputes) {
    test::TempDir dir;
    const double tol = 0.005;
    std::string out;
    ASSERT_EQ(test::RunProgram({test::Python3(), std::string(NV_TEST_DIR) + "/dxf_oracle.py", "generate",
                                dir.Path(), "0.005"},
                               out),
              0)
        << out;
    for (const char* name : {"basic_R12", "basic_R2000", "nested_R12", "nested_R2000", "curves_R2000"}) {
        const std::string dxf = test::ReadFile(dir.File(std::string(name) + ".dxf"));
        TDxfImportOptions o;
        o.Tolerance = tol;
        const TDxfImport imp = ImportDxfText(dxf, o);
        ASSERT_EQ(imp.Result, dxfDone) << name;
        EXPECT_TRUE(imp.NotConverted.empty()) << name;
        CompareWithEzdxf(imp, ReadExpected(test::ReadFile(dir.File(std::string(name) + ".expect"))), tol, name);
        if (std::string(name).find("R2000") != std::string::npos) EXPECT_EQ(imp.Version, "AC1015");
        else EXPECT_EQ(imp.Version, "AC1009");
    }
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

// AddressSanitizer reserves more address space than any cap allows.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kMutantMemory = 0;
#else
constexpr size_t kMutantMemory = size_t{2} << 30;
#endif

// Damaged and hostile variants of real drawings: each ends in a result,
// records within the cap, never a crash or an endless loop.
TEST(DxfReader, MutatedFilesGiveErrorsOnly) {
    test::TempDir dir;
    std::string out;
    ASSERT_EQ(test::RunProgram({test::Python3(), std::string(NV_TEST_DIR) + "/dxf_oracle.py", "generate", dir.Path(), "0.005"},
                               out),
              0)
        << out;
    std::vector<std::string> seeds;
    for (const char* name : {"basic_R12", "basic_R2000", "nested_R2000", "curves_R2000"})
        seeds.push_back(test::ReadFile(dir.File(std::string(name) + ".dxf")));
    const int status = test::RunBounded(
        [&] {
            uint64_t state = 0x9E3779B97F4A7C15ull;
            auto next = [&] {
                state ^= state << 13;
                state ^= state >> 7;
                state ^= state << 17;
                return state;
            };
            static const char* const kHostile[] = {"2147483647", "-2147483648", "99999999999999999999", "1e308", "-1e400",
                                                   "nan", "inf", "", "  ", "ENDSEC", "SECTION", "BLOCK", "INSERT",
                                                   "ENDBLK", "0", "-1", "3.4e39", "\x01\xff"};
            TDxfImportOptions o;
            o.MaxRecords = 200'000;
            for (int k = 0; k < 500; ++k) {
                std::string t = seeds[static_cast<size_t>(k) % seeds.size()];
                std::vector<std::string> lines;
                for (size_t p = 0; p < t.size();) {
                    size_t e = t.find('\n', p);
                    if (e == std::string::npos) e = t.size();
                    lines.push_back(t.substr(p, e - p));
                    p = e + 1;
                }
                const int edits = 1 + static_cast<int>(next() % 8);
                for (int i = 0; i < edits && !lines.empty(); ++i) {
                    const size_t at = next() % lines.size();
                    switch (next() % 6) {
                        case 0: lines.resize(at); break;                                          // truncated
                        case 1: lines[at] = kHostile[next() % std::size(kHostile)]; break;         // wrong value or code
                        case 2: lines.erase(lines.begin() + static_cast<long>(at)); break;         // a line lost
                        case 3: lines.insert(lines.begin() + static_cast<long>(at), lines[next() % lines.size()]); break;
                        case 4: {                                                                  // a huge count
                            const size_t code = at & ~size_t{1};
                            static const char* const kCounts[] = {" 90", " 73", " 72", " 70", " 71", " 74"};
                            if (code + 1 < lines.size()) {
                                lines[code] = kCounts[next() % std::size(kCounts)];
                                lines[code + 1] = "2147483647";
                            }
                            break;
                        }
                        default: {  // a block that inserts itself, many times over
                            const size_t code = at & ~size_t{1};
                            if (code + 1 < lines.size()) lines[code + 1] = lines[code + 1] == "MIDDLE" ? "OUTER" : lines[code + 1];
                            break;
                        }
                    }
                }
                std::string m;
                for (const std::string& l : lines) m += l + '\n';
                if (next() % 4 == 0 && !m.empty()) m.resize(next() % m.size());  // cut anywhere, even mid-line
                const TDxfImport imp = ImportDxfText(m, o);
                if (imp.Result != dxfDone && imp.Result != dxfTooLarge && imp.Result != dxfBinary && imp.Result != dxfNotDxf)
                    throw 1;
                if (imp.Records.size() > o.MaxRecords) throw 2;
                for (const TTmgRecord& r : imp.Records)
                    for (double v : r.R)
                        if (!std::isfinite(v)) throw 3;
            }
        },
        kMutantMemory, 120);
    EXPECT_EQ(status, 0);
}

TEST(DxfReader, SelfInsertingBlocksAndHugeArraysAreBounded) {
    const Groups blocks{{0, "BLOCK"}, {2, "SELF"}, {10, "0"}, {20, "0"}, {0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"},
                        {0, "INSERT"}, {2, "SELF"}, {10, "1"}, {20, "0"}, {70, "300"}, {71, "300"}, {44, "1"}, {45, "1"},
                        {0, "ENDBLK"}};
    const TDxfImport imp = Import({{0, "INSERT"}, {2, "SELF"}, {10, "0"}, {20, "0"}, {70, "100"}, {71, "100"}}, blocks);
    EXPECT_EQ(imp.Result, dxfTooLarge);
    EXPECT_TRUE(imp.Records.empty());
    EXPECT_TRUE(Has(imp.Messages, "Drawing Too Large, Import Stopped"));
}

// Hostile values, each ending in moments within a bounded memory: angles of
// 1e30 (turned into a sweep by fmod, not by adding turns), and arrays of
// nested inserts whose product passes the record cap, refused before any
// record is built (100 per level over five levels would be ten thousand
// million lines).
TEST(DxfReader, HostileAnglesAndFanOutsEndAtOnce) {
    const Groups line{{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}};
    Groups fan;
    for (int level = 1; level <= 5; ++level) {
        fan.insert(fan.end(), {{0, "BLOCK"}, {2, "B" + std::to_string(level)}, {10, "0"}, {20, "0"}});
        if (level == 5) fan.insert(fan.end(), line.begin(), line.end());
        else
            fan.insert(fan.end(), {{0, "INSERT"}, {2, "B" + std::to_string(level + 1)}, {10, "0"}, {20, "0"}, {70, "10"},
                                   {71, "10"}, {44, "1"}, {45, "1"}});
        fan.push_back({0, "ENDBLK"});
    }
    const Groups top{{0, "INSERT"}, {2, "B1"}, {10, "0"}, {20, "0"}, {70, "10"}, {71, "10"}, {44, "1"}, {45, "1"}};
    struct Case {
        const char* name;
        Groups entities, blocks;
        int result;
    } cases[] = {
        {"arc start 1e30", {{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "1e30"}, {51, "0"}}, {}, dxfDone},
        {"arc end -1e30", {{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "0"}, {51, "-1e30"}}, {}, dxfDone},
        {"arc below", {{0, "ARC"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"}, {50, "1e30"}, {51, "0"}, {210, "0"},
                       {220, "0.6"}, {230, "0.8"}}, {}, dxfDone},
        {"ellipse start 1e30", {{0, "ELLIPSE"}, {10, "0"}, {20, "0"}, {11, "2"}, {21, "0"}, {40, "0.5"}, {41, "1e30"},
                                {42, "1"}}, {}, dxfDone},
        {"scaled arc 1e30", {{0, "INSERT"}, {2, "A"}, {10, "0"}, {20, "0"}, {41, "2"}, {42, "1"}},
         {{0, "BLOCK"}, {2, "A"}, {10, "0"}, {20, "0"}, {0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "-1e30"},
          {51, "1e17"}, {0, "ENDBLK"}}, dxfDone},
        {"fan-out", top, fan, dxfTooLarge},
    };
    for (const Case& c : cases) {
        const int status = test::RunBounded(
            [&] {
                const TDxfImport imp = Import(c.entities, c.blocks);
                if (imp.Result != c.result) throw 1;
                for (const TTmgRecord& r : imp.Records)
                    for (double v : r.R)
                        if (!std::isfinite(v) || std::fabs(v) > 1e6) throw 2;
                if (c.result == dxfDone && imp.Records.empty()) throw 3;
            },
            kMutantMemory ? size_t{768} << 20 : 0, 30);
        EXPECT_EQ(status, 0) << c.name;
    }
    // An angle beyond a turn is that angle less whole turns.
    const TDxfImport arc = Import({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "730"}, {51, "-260"}});
    ASSERT_EQ(arc.Records.size(), 1u);
    EXPECT_NEAR(arc.Records[0].R[5], 10, 1e-9);
    EXPECT_NEAR(arc.Records[0].R[6], -260, 1e-9);
}

}  // namespace
}  // namespace nv
