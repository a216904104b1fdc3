// The solids-verifier export: stock sizes from motion records and the solid
// file's statements, against values worked out by hand.
#include "plotter/core/solids_export.h"

#include <gtest/gtest.h>

namespace nv {
namespace {

TMotionRecord Move(int op, int type, double e1, double e2, double e3, double feed = 0) {
    TMotionRecord r;
    r.OperationNumber = int16_t(op);
    r.MotionType = uint8_t(type);
    r.End1 = e1, r.End2 = e2, r.End3 = e3, r.Feed = feed;
    return r;
}

TOperationRecord Op(int number, int tool, bool posted = true) {
    TOperationRecord op;
    op.OpNumber = int16_t(number);
    op.ToolNumber = float(tool);
    op.ToolDiameter = 0.5f;
    op.Speed = 1200;
    op.Feed = 10;
    op.PostFlags = posted ? 1 : 0;
    return op;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t e = text.find("\r\n", start);
        out.push_back(text.substr(start, e - start));
        start = e + 2;
    }
    return out;
}

TEST(SolidsExport, StockExtents) {
    std::vector<TMotionRecord> r{Move(10, 0, 0, 0, 1.0), Move(10, 1, 2, 3, -0.5), Move(-1, 1, 50, 50, 50)};
    TSolidStock mill;
    mill.Edit[7] = 0.5;
    CalculateSolidExtents(r, mill);
    EXPECT_DOUBLE_EQ(mill.Edit[1], -0.5);
    EXPECT_DOUBLE_EQ(mill.Edit[2], -0.5);
    EXPECT_DOUBLE_EQ(mill.Edit[3], 0.9);  // a rapid to Z1 counts as Z .9
    EXPECT_DOUBLE_EQ(mill.Edit[4], 3.0);
    EXPECT_DOUBLE_EQ(mill.Edit[5], 4.0);
    EXPECT_DOUBLE_EQ(mill.Edit[6], -1.0 - 0.9);
    // Turning leaves rapids out: only the feed to (2, 3).
    TSolidStock turn;
    turn.Turning = true;
    turn.Edit[7] = 0.5;
    turn.Edit[1] = 7;
    CalculateSolidExtents(r, turn);
    EXPECT_DOUBLE_EQ(turn.Edit[1], 7);
    EXPECT_DOUBLE_EQ(turn.Edit[2], 0.5);
    EXPECT_DOUBLE_EQ(turn.Edit[3], 6.5);
}

TEST(SolidsExport, SolidFileStatements) {
    TSolidFileWriter w;
    w.PartName = "PART.NC";
    w.Operations[0] = Op(10, 1);
    w.Operations[1] = Op(20, 2, false);
    w.Operations[2] = Op(30, 3);
    TMotionRecord arc0 = Move(10, 2, 1, 1, 0);  // radius 0: nothing
    std::vector<TMotionRecord> r{Move(10, 0, 1, 1, 1), Move(10, 1, 2, 1, 0, 10), Move(10, 1, 3, 1, 0, 10), arc0,
                                 Move(20, 1, 9, 9, 9, 5), Move(30, 1, 4, 4, 0, 8)};
    TSolidStock stock;
    stock.Edit = {0, 0, 0, 1, 4, 3, -1, 0.5};
    auto lines = Lines(w.SolidFileText(r, stock));
    const std::vector<std::string> expected{
        "PARTNO/PART.NC", "NSIDES/22", "CBOX/0.00000,0.00000,1.00000,4.00000,3.00000,0.00000",
        "CUTTER/ 0.50000,0.00000,0,0,0,0,0.00000", "LOADTL/ 1", "SPINDL/ 1200,  CLW", "FEDRAT/10.0000, IPM",
        "FROM/0.00000,0.00000,0.00000",
        // The first move of the run with its start, one FEDRAT for the same feed twice.
        "RAPID", "GOTO/0.00000,0.00000,0.00000", "RAPID", "GOTO/1.00000,1.00000,1.00000", "FEDRAT/10.0000",
        "GOTO/2.00000,1.00000,0.00000", "GOTO/3.00000,1.00000,0.00000",
        // Operation 20 is not posted: its move is consumed without a line; 30 follows.
        "CUTTER/ 0.50000,0.00000,0,0,0,0,0.00000", "LOADTL/ 3", "SPINDL/ 1200,  CLW", "FEDRAT/10.0000, IPM",
        "FROM/0.00000,0.00000,0.00000", "FEDRAT/8.0000", "GOTO/0.00000,0.00000,0.00000", "GOTO/4.00000,4.00000,0.00000",
        "FINI"};
    EXPECT_EQ(lines, expected);
    // Turning stock Face 0, Length 2, Diameter 3.
    TSolidStock cyl;
    cyl.Turning = true;
    cyl.Edit = {0, 0, 2, 3, 0, 0, 0, 0.5};
    auto t = Lines(w.SolidFileText(r, cyl));
    EXPECT_EQ(t[2], "CYL/0.0,0.0,0.00000,0.0,0.0,-2.00000,1.50000");
    // A grooving insert narrower than 0.0021 is defined as 0.0021 wide.
    TSolidFileWriter g;
    TOperationRecord groove = Op(10, 1);
    groove.OpType = 0;
    groove.ToolShape = 7;
    groove.LatheComp = 1;
    groove.ShapeParam4 = 0.001f;
    g.Operations[0] = groove;
    auto gl = Lines(g.SolidFileText({Move(10, 1, -1, 0, 0)}, cyl));
    EXPECT_EQ(gl[3], "PPRINT/TURN GROOVE 0.0021 0.0000 0.0000 90.0000");
    EXPECT_EQ(gl.back(), "FINI");
    // No records: no file text at all.
    EXPECT_TRUE(w.SolidFileText({}, stock).empty());
}

TEST(Operations, ToolShapeDescriptions) {
    TOperationRecord op;
    op.ToolDiameter = 0.5f;
    op.ShapeParam1 = 80, op.ShapeParam2 = 118, op.ShapeParam4 = 0.25f, op.ShapeParam5 = 3, op.ShapeParam7 = 0.5f;
    const std::pair<int, const char*> cases[] = {
        {0, "0.5 Diameter Standard End Mill"}, {1, "0.5 Diameter Drill 118. Tip Angle"},
        {2, "80. Degree Diamond, 0.5 I.C., 118. Lead Angle"}, {5, "Round, 0.5 I.C."},
        {7, "Grooving, 80. Wide"}, {8, "0.25 Diameter Drill 3. Long, 80. Tip Angle"}, {9, "Tool Shape Not Defined"}};
    for (auto [shape, text] : cases) {
        op.ToolShape = float(shape);
        EXPECT_EQ(ToolShapeDescription(op), text) << shape;
    }
    op.ToolShape = 0;
    op.CornerRadius = 0.1f;
    EXPECT_EQ(ToolShapeDescription(op), "0.5 Diameter Bull Nose End Mill");
    op.CornerRadius = 0.25f;
    EXPECT_EQ(ToolShapeDescription(op), "0.5 Diameter Ball Nose End Mill");
}

}  // namespace
}  // namespace nv
