// The binary records read back by an independent decoder (python3 struct).
#include <gtest/gtest.h>

#include "platform/base/files.h"
#include "plotter/core/motion_file.h"
#include "plotter/core/operations.h"
#include "plotter/core/plot_state.h"
#include "tests/support/test_support.h"

namespace nv {
namespace {

TOperationRecord Op(int16_t number, float tool, float offset = 0, const std::string& name = "") {
    TOperationRecord r = OperationRecordTemplate;
    r.OpNumber = number;
    r.ToolNumber = tool;
    r.OffsetNumber = offset;
    r.Description1 = name;
    return r;
}

TEST(MotionFile, LatheRecordsAreReadByAStructDecoder) {
    test::TempDir dir;
    TPlotState s;
    s.Lathe = true;
    s.Motion.Create(dir.Path());
    EXPECT_NE(platform::ExtractFileName(s.Motion.FileName()).rfind("NCCA", 0), std::string::npos);
    // No operation for the tool: nothing is written.
    s.X = s.OldX = 1.0;
    s.OldZ = 0;
    s.Z = -2.0;
    s.WriteMotionRecord(MmLinear);
    EXPECT_EQ(s.Motion.Records(), 0);
    s.Operations.Slot(1) = Op(7, 12, 3);
    s.Operations.SetCurrentOperation(7);
    s.FeedPerRev = 0.012;
    s.Feed = 30;
    s.WriteMotionRecord(MmLinear);
    s.WriteMotionRecord(MmCW, -1.5, 1.0, 0.5);
    s.RPlane = 0.1;
    s.WriteMotionRecord(MmCycle, 0, 0, 0, 0.1);
    s.Motion.Flush();
    const std::string script = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert len(data) % 187 == 0, len(data)
for i in range(0, len(data), 187):
    f = struct.unpack('<B2xhhhB12d81x', data[i:i+187])
    assert data[i+106:i+187] == bytes(81)
    print(' '.join('%g' % v for v in f))
)";
    std::string out;
    ASSERT_EQ(test::RunPython(script, {s.Motion.FileName()}, out), 0) << out;
    // marker op spare spare type c1 c2 r e1 e2 e3 cycle s1 s2 s3 spare feed
    EXPECT_EQ(out,
              "1 7 -1 -1 1 0 0 0 -2 1 0 0 0 1 0 0 0.012\n"
              "1 7 -1 -1 2 -1.5 1 0.5 -2 1 0 0 0 1 0 0 30\n"
              "1 7 -1 -1 4 0 0 0 1 0 -2 0.1 1 0 0 0 30\n");
    EXPECT_EQ(platform::FileSize(s.Motion.FileName()), 3 * 187);
    s.Motion.Truncate();
    EXPECT_EQ(platform::FileSize(s.Motion.FileName()), 0);
    std::string name = s.Motion.FileName();
    s.Motion.Delete();
    EXPECT_FALSE(platform::FileExists(name));
}

TEST(MotionFile, ReadingRefusesAFileCutInARecord) {
    test::TempDir dir;
    TMotionFile f;
    f.Create(dir.Path());
    TMotionRecord r = MotionRecordTemplate;
    r.OperationNumber = 4;
    r.End3 = -0.25;
    f.Append(r);
    f.Append(r);
    f.Close();
    std::vector<TMotionRecord> got;
    std::string error;
    ASSERT_TRUE(ReadMotionFile(f.FileName(), got, error)) << error;
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].OperationNumber, 4);
    EXPECT_EQ(got[1].End3, -0.25);
    std::string bytes = test::ReadFile(f.FileName());
    test::WriteFile(f.FileName(), bytes.substr(0, 187 + 100));
    EXPECT_FALSE(ReadMotionFile(f.FileName(), got, error));
    EXPECT_NE(error.find("damaged"), std::string::npos);
    EXPECT_FALSE(ReadMotionFile(f.FileName(), got, error, 0));
}

TEST(Operations, FindByToolSkipsGapsAndSplitsLatheWords) {
    TOperationTable t;
    t.Slot(2) = Op(20, 4.6f);
    t.Slot(4) = Op(30, 12, 3);
    t.Slot(5) = Op(40, 1203);
    t.Slot(6) = Op(50, 12, 3);
    EXPECT_EQ(t.FindOperationByTool(5, false), 2);
    EXPECT_EQ(t.FindOperationByTool(1203, true), 4);    // tool 12 offset 3, the lower slot wins
    EXPECT_EQ(t.FindOperationByTool(1203, false), 5);
    EXPECT_EQ(t.FindOperationByTool(1204, true), -1);
    // The current operation is kept by its number through a sort.
    t.SetCurrentOperation(30);
    t.Slot(4).ColorIndex = 9;
    t.SortOperations();
    EXPECT_EQ(t.CurrentOperationColor(), 9);
    EXPECT_EQ(t.CurrentSlot(), 2);
}

TEST(Operations, SortPutsEmptySlotsLast) {
    TOperationTable t;
    t.Slot(1) = Op(30, 1);
    t.Slot(3) = Op(10, 2);
    t.Slot(4) = Op(20, 3);
    t.SortOperations();
    EXPECT_EQ(t.Slot(1).OpNumber, 10);
    EXPECT_EQ(t.Slot(2).OpNumber, 20);
    EXPECT_EQ(t.Slot(3).OpNumber, 30);
    EXPECT_TRUE(t.Slot(4).Empty());
}

TEST(Operations, FilesKeepOperationsAfterAGapAndTheirPostFlags) {
    test::TempDir dir;
    const std::string file = dir.File("PART.OPF");
    TOperationTable t;
    t.Slot(1) = Op(1, 1, 0, "Roughing");
    t.Slot(2) = Op(2, 2);
    t.Slot(5) = Op(5, 5, 0, "Finish");
    t.Slot(5).PostFlags = 0;
    t.Slot(5).HomeZ = 2.5f;
    std::string error;
    ASSERT_TRUE(t.SaveOperationsFile(file, error)) << error;
    const std::string script = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert len(data) % 451 == 0
for i in range(0, len(data), 451):
    r = data[i:i+451]
    op, res, post, col, typ = struct.unpack('<hhBBB', r[:7])
    reals = struct.unpack('<30f', r[7:127])
    name = r[128:128 + r[127]].decode()
    print(op, res, post, col, typ, '%g %g %g %g' % (reals[0], reals[4], reals[12], reals[8]), name)
)";
    std::string out;
    ASSERT_EQ(test::RunPython(script, {file}, out), 0) << out;
    EXPECT_EQ(out,
              "1 -1 1 1 1 1 1 0 1 Roughing\n"
              "2 -1 1 1 1 2 1 0 1 \n"
              "5 -1 0 1 1 5 1 2.5 1 Finish\n");
    TOperationTable u;
    ASSERT_TRUE(u.LoadOperationsFile(file, error)) << error;
    EXPECT_EQ(u.UsedCount(), 3);
    EXPECT_EQ(u.Slot(3).Description1, "Finish");
    EXPECT_EQ(u.Slot(3).PostFlags, 0);
    EXPECT_TRUE(u.Slot(4).Empty());
}

TEST(Operations, DamagedOrOverfullFilesLeaveTheTableAlone) {
    test::TempDir dir;
    TOperationTable t;
    t.Slot(1) = Op(1, 1);
    std::string error;
    EXPECT_FALSE(t.LoadOperationsFile(dir.File("missing.opf"), error));
    EXPECT_EQ(error, "Error Opening Operation File");
    unsigned char rec[OperationRecordSize];
    EncodeOperationRecord(Op(9, 9), rec);
    std::string one(reinterpret_cast<char*>(rec), OperationRecordSize);
    test::WriteFile(dir.File("cut.opf"), one + one.substr(0, 100));
    EXPECT_FALSE(t.LoadOperationsFile(dir.File("cut.opf"), error));
    std::string many;
    for (int i = 0; i < 51; ++i) many += one;
    test::WriteFile(dir.File("many.opf"), many);
    EXPECT_FALSE(t.LoadOperationsFile(dir.File("many.opf"), error));
    EXPECT_NE(error.find("at most 50"), std::string::npos);
    EXPECT_EQ(t.Slot(1).OpNumber, 1);
    // A length byte beyond the field reads as the whole field.
    rec[127] = 200;
    TOperationRecord r = DecodeOperationRecord(rec);
    EXPECT_EQ(r.Description1.size(), 80u);
}

TEST(Operations, HistoryAddsNewNamesIgnoringCase) {
    test::TempDir dir;
    TOperationHistory h(dir.File("operationshistory.opf"));
    std::string error;
    ASSERT_TRUE(h.EnsureHistoryFile(error));
    EXPECT_EQ(platform::FileSize(h.FileName()), 0);
    TOperationTable t;
    t.Slot(1) = Op(1, 1, 0, "ROUGHING");
    t.Slot(2) = Op(2, 2, 0, "");
    ASSERT_TRUE(h.AddActiveOperations(t, error));
    t.Slot(1).Description1 = "Roughing";
    t.Slot(3) = Op(3, 3, 0, "Drill");
    t.Slot(4) = Op(4, 4, 0, "Drill");
    ASSERT_TRUE(h.AddActiveOperations(t, error));
    EXPECT_EQ(h.ListHistory(error), (std::vector<std::string>{"ROUGHING", "Drill", "Drill"}));
    EXPECT_EQ(h.GetSelectedOperation("Drill").OpNumber, 3);
    EXPECT_EQ(h.GetSelectedOperation("").OpNumber, -1);
    ASSERT_TRUE(h.RemoveFromHistory("Drill", error));
    EXPECT_EQ(h.ListHistory(error), (std::vector<std::string>{"ROUGHING", "Drill"}));
    EXPECT_EQ(h.GetSelectedOperation("Drill").OpNumber, 4);
}

}  // namespace
}  // namespace nv
