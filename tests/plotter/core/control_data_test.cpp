// The control data record, its summary and the DIF export, byte for byte,
// and the custom post variants' readings of a block.
#include "plotter/core/control_data.h"

#include <gtest/gtest.h>

#include "plot_harness.h"
#include "plotter/core/block_reader.h"

namespace nv {
namespace {

using test::Plot;

TEST(ControlData, BlockLineColumns) {
    TPlotState s;
    s.X = 1.5, s.Y = -2, s.Z = 0.25, s.SpindleSpeed = 1200, s.Feed = 12.5, s.ToolTime = 0.75, s.TimeMark = 0.5,
    s.FinishedTime = 2;
    const std::string numbers = "    1.50000   -2.00000    0.25000     1200    12.50   0.250     2.75\r\n";
    // Tabs and runs of blanks become one blank; the mode name ends in column 63.
    EXPECT_EQ(ControlDataBlockLine(s, "G1\t X1.5   Y-2", MmLinear), "G1 X1.5 Y-2" + std::string(46, ' ') + "Linear" + numbers);
    const std::string t54(54, 'A'), t55(55, 'A');
    EXPECT_EQ(ControlDataBlockLine(s, t54, MmLinear), t54 + std::string(3, ' ') + "Linear" + numbers);
    EXPECT_EQ(ControlDataBlockLine(s, t55, MmLinear), t55 + " \r\n" + std::string(57, ' ') + "Linear" + numbers);
    // A rapid shows "Rapid" for the feed; modes without a name are blanks.
    std::string rapid = ControlDataBlockLine(s, "X1", MmRapid);
    EXPECT_NE(rapid.find("     1200    Rapid   0.250"), std::string::npos);
    for (int mode : {6, 7, 15, 16, 17}) EXPECT_EQ(ControlDataModeName(mode), "      ") << mode;
    EXPECT_EQ(ControlDataModeName(MmMaxRpm), "Maxrpm");
    // Which columns a machine type has; metric machines get three decimals.
    struct Case {
        int type;
        bool y, z;
    } cases[] = {{2, true, true}, {3, true, false}, {6, false, false}};
    for (const Case& c : cases) {
        s.Params.PVI[1] = c.type;
        std::string line = ControlDataBlockLine(s, "X1", MmLinear);
        EXPECT_EQ(line.substr(74, 11), c.y ? "   -2.00000" : std::string(11, ' ')) << c.type;
        EXPECT_EQ(line.substr(85, 11), c.z ? "    0.25000" : std::string(11, ' ')) << c.type;
    }
    s.Metric = true;
    EXPECT_EQ(ControlDataBlockLine(s, "X1", MmLinear).substr(63, 11), "      1.500");
}

TEST(ControlData, RunWritesLinesToolChangesAndSummary) {
    Plot p;
    p.s.Params.PVR[57] = 0;
    p.s.Params.PVR[5] = 0;
    p.s.Params.PVR[7] = 60;  // a dollar a minute
    p.s.Params.PVR[8] = 2;
    TControlData data;
    data.Create(p.dir.Path());
    p.nc->ControlData = &data;
    p.host.restart = true;
    p.s.Settings.Skip = true;
    p.Run("T1 M6\nG1 X10 F10 S500\nT2 M6\nG1 X20 F5\nM30\n");
    const std::string text = data.Contents();
    EXPECT_NE(text.find(">>>>>>>>>>>>>>>>>>>>>>>>> Tool Change, Tool =      2 <<<<<<<<<<<<<<<<<<<<<<<<<\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("G1 X10 F10 S500"), std::string::npos);
    // Each tool's first block takes its own time (2 minutes at F5), not less this tool's total before it.
    EXPECT_NE(text.find("500     5.00   2.000     3.00\r\n"), std::string::npos);
    // After "Yes" to the restart question the summary closes the file.
    EXPECT_FALSE(data.IsOpen());
    EXPECT_NE(text.find(std::string(56, ' ') + "Program Summary\r\n\r\n"), std::string::npos);
    // Tools 1 (1 minute) and 2 (2 minutes); the stretch before T1 took no time: no row.
    EXPECT_NE(text.find(std::string(43, ' ') + "    1     500   10.00        1.00          1.00\r\n"), std::string::npos);
    EXPECT_NE(text.find(std::string(43, ' ') + "    2     500    5.00        2.00          3.00\r\n"), std::string::npos);
    EXPECT_NE(text.find("Total Machining Time = 00:03:00\r\n"), std::string::npos);
    EXPECT_NE(text.find("Machining Cost =     6.00 Dollars\r\n"), std::string::npos);
    // A program without tool change shows its tool; a stretch without time shows no row.
    TPlotState none;
    none.Tools.assign(2, TToolListEntry{});
    EXPECT_NE(ProgramSummaryText(none).find("----- ----\r\n" + std::string(44, ' ') + "====="), std::string::npos);
    none.Tools[1] = {7, 800, 4, 2.5, 2.5};
    none.FinishedTime = 2.5;
    EXPECT_NE(ProgramSummaryText(none).find(std::string(43, ' ') + "    7     800    4.00        2.50          2.50\r\n"),
              std::string::npos);
    // In the middle of a run the current tool's time so far is a row of its own and in the total.
    none.ToolNumber = 9, none.SpindleSpeed = 300, none.Feed = 2, none.ToolTime = 0.5;
    const std::string mid = ProgramSummaryText(none);
    EXPECT_NE(mid.find(std::string(43, ' ') + "    9     300    2.00        0.50          3.00\r\n"), std::string::npos);
    EXPECT_NE(mid.find("Total Machining Time = 00:03:00\r\n"), std::string::npos);
}

TEST(ControlData, DifTable) {
    std::vector<TToolListEntry> tools(1);
    const std::string header =
        "TABLE\r\n0,1\r\n\"\"\r\nVECTORS\r\n0,5\r\n\"\"\r\nTUPLES\r\n0,0\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n-1,0\r\nBOT\r\n"
        "1,0\r\n\"Tool\"\r\n1,0\r\n\"RPM\"\r\n1,0\r\n\"IPM\"\r\n1,0\r\n\"Time\"\r\n1,0\r\n\"Total\"\r\n";
    EXPECT_EQ(DifText(tools), header + "-1,0\r\nEOD\r\n");
    tools.push_back({0, 0, 0, 0.5, 0.5});
    tools.push_back({5, 1200, 12.5, 1.25, 1.75});
    tools.push_back({12345678, 100, 2, 3, 4.75});  // wider than the field: written in full
    std::string text = DifText(tools);
    EXPECT_NE(text.find("TUPLES\r\n0,4\r\n"), std::string::npos);  // the title and three tools
    EXPECT_NE(text.find("-1,0\r\nBOT\r\n0,     5\r\nV\r\n0,  1200\r\nV\r\n0, 12.50\r\nV\r\n0,  1.25\r\nV\r\n0,  1.75\r\nV\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("0,12345678\r\nV\r\n"), std::string::npos);
    EXPECT_NE(text.find("0,  0.50"), std::string::npos);  // the first stretch took time: a row
    std::vector<TToolListEntry> untimed = tools;
    untimed[1].ToolTime = 0;
    EXPECT_NE(DifText(untimed).find("TUPLES\r\n0,3\r\n"), std::string::npos);  // without time: none
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(ExportDIF(dir.Path() + "/t.dif", tools, error)) << error;
    std::string bytes;
    platform::ReadFileBytes(dir.Path() + "/t.dif", bytes);
    EXPECT_EQ(bytes, text);
    EXPECT_FALSE(ExportDIF(dir.Path() + "/missing/t.dif", tools, error));
    EXPECT_FALSE(error.empty());
}

TEST(CustomPost, VariantReadings) {
    const std::pair<const char*, const char*> marks[] = {
        {"X1.5/Y2.0", "U1.5Y2.0"}, {"X1 z3/", "X1 W3"}, {"X1 Y2 /", "X1 V2 "}, {"/X1", "X1"}};
    for (auto [in, out] : marks) {
        std::string t = in;
        MarkIncrementalAxes(t);
        EXPECT_EQ(t, out) << in;
    }
    // Variant 1: "(n)" texts name the motion, "/" marks incremental axes,
    // A and B give a polar arc about the centre start - R (cos A, sin A).
    Plot one;
    one.s.ControlVariant = 1;
    one.s.Params.PVS[24] = one.s.Params.PVS[25] = "";
    one.Run("(0) X1 Y0\n(1) X2 F10\n(1) X1/\n(2) A0 B90 R1 D0\n(2) A90 B180 R1\n");
    auto r = one.Records();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].MotionType, 0);
    EXPECT_EQ(r[1].MotionType, 1);
    EXPECT_EQ(r[2].End1, 3);  // X1/ is one more inch
    EXPECT_EQ(r[3].MotionType, 2);
    // From (3,0) with A0 R1: centre (2,0), end at 90 degrees (2,1).
    EXPECT_NEAR(r[3].Center1, 2, 1e-12);
    EXPECT_NEAR(r[3].Center2, 0, 1e-12);
    EXPECT_NEAR(r[3].End1, 2, 1e-12);
    EXPECT_NEAR(r[3].End2, 1, 1e-12);
    // Counter-clockwise from (2,1) with A90: the same centre, end at 180 degrees.
    EXPECT_EQ(r[4].MotionType, 3);
    EXPECT_NEAR(r[4].Center1, 2, 1e-12);
    EXPECT_NEAR(r[4].End1, 1, 1e-12);
    EXPECT_NEAR(r[4].End2, 0, 1e-12);
    // Variant 5: without a G word "/" is a rapid, "I" an arc (direction by turn), else a feed.
    Plot five;
    five.s.ControlVariant = 5;
    five.Run("G0 X1 Y0\nX2 F10\n/X3\nX2 Y1 I-1 J0\n");
    auto f = five.Records();
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[1].MotionType, 1);
    EXPECT_EQ(f[2].MotionType, 0);
    EXPECT_EQ(f[3].MotionType, 3);
    // Variant 7: M50 rapid, M57 feed.
    Plot seven;
    seven.s.ControlVariant = 7;
    seven.Run("G1 X1 F10\nM50 X2\nM57 X3\n");
    auto m = seven.Records();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[1].MotionType, 0);
    EXPECT_EQ(m[2].MotionType, 1);
    // Variant 6: the peck is the block's second Z word; without it, error 17.
    Plot six;
    six.s.ControlVariant = 6;
    six.s.Params.PVS[15] = "Z";
    six.Run("G0 X0 Y0 Z0.1\nG83 X1 Z-1 Z0.25 R0.1 F10\n");
    EXPECT_EQ(six.s.LastError, 0);
    Plot sixMissing;
    sixMissing.s.ControlVariant = 6;
    sixMissing.s.Params.PVS[15] = "Z";
    sixMissing.Run("G0 X0 Y0 Z0.1\nG83 X1 Z-1 R0.1 F10\n");
    EXPECT_EQ(sixMissing.s.LastError, 17);
}

}  // namespace
}  // namespace nv
