#include "workshop/core/workshop_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tests/support/test_support.h"

namespace nv {
namespace {

constexpr double kDeg = std::numbers::pi / 180;

// The window's side, scripted by each test.
struct Host : IWorkshopFileHost {
    std::optional<std::string> open, save;
    bool settingsOk = true, placementOk = true;
    TSymbolPlacement placement;
    TAnswer answer = aCancel;
    std::vector<std::string> errors, recent, removed, asked;
    int toolPathCleared = 0;
    std::optional<std::string> AskOpenDxf() override { return open; }
    std::optional<std::string> AskSaveDxf(const std::string& proposed) override {
        asked.push_back(proposed);
        return save;
    }
    bool AskImportSettings(TDxfImportSettings&) override { return settingsOk; }
    bool AskPlacement(TSymbolPlacement& p) override {
        p = placement;
        return placementOk;
    }
    TAnswer AskSaveChanges() override { return answer; }
    void ShowError(const std::string& t) override { errors.push_back(t); }
    void AddRecentFile(const std::string& p) override { recent.push_back(p); }
    void RemoveRecentFile(const std::string& p) override { removed.push_back(p); }
    void ClearToolPath() override { ++toolPathCleared; }
};

tgEntity Line(double x, double y, double xe, double ye) {
    tgEntity e;
    e.SetLine(x, y, 0, xe, ye, 0);
    return e;
}
tgEntity Arc(double x, double y, double r, double sa, double fa, bool ccw) {
    tgEntity e;
    e.SetArc(x, y, 0, r, sa * kDeg, fa * kDeg);
    e.SetCCW(ccw);
    return e;
}

TEST(WorkshopFiles, SaveDxfWritesTheSelectionOrEverything) {
    TWorkshopModel m;
    tgEntity p;
    p.SetPoint(1.5, -0.25, 0);
    m.Add(p);
    m.Add(Line(0, 0, 3, 4));
    m.Add(Arc(1, 1, 2, 0, 360, true));
    m.Add(Arc(0, 0, 1, 90, 0, false));  // clockwise from 90 to 0
    m.Add(Arc(0, 0, 1, 0, 90, true));
    EXPECT_EQ(WriteDXFEntity(m.Entity(0)),
              "  0\r\nPOINT\r\n  8\r\n0\r\n 10\r\n1.50000000\r\n 20\r\n-0.25000000\r\n 30\r\n0.00000000\r\n");
    EXPECT_EQ(WriteDXFEntity(m.Entity(1)),
              "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0.00000000\r\n 20\r\n0.00000000\r\n 11\r\n3.00000000\r\n 21\r\n4.00000000\r\n");
    EXPECT_EQ(WriteDXFEntity(m.Entity(2)),
              "  0\r\nCIRCLE\r\n  8\r\n0\r\n 10\r\n1.00000000\r\n 20\r\n1.00000000\r\n 40\r\n2.00000000\r\n");
    EXPECT_EQ(WriteDXFEntity(m.Entity(3)),
              "  0\r\nARC\r\n  8\r\n0\r\n 10\r\n0.00000000\r\n 20\r\n0.00000000\r\n 40\r\n1.00000000\r\n"
              " 50\r\n0.00000000\r\n 51\r\n90.00000000\r\n");
    const std::string all = WorkshopDxfText(m);
    EXPECT_EQ(all.substr(0, 29), "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n");
    EXPECT_EQ(all.substr(all.size() - 23), "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    EXPECT_EQ(ImportDxfText(all).Records.size(), 5u);
    m.SetSelected(1, true);
    m.SetSelected(3, true);
    const TDxfImport two = ImportDxfText(WorkshopDxfText(m));
    ASSERT_EQ(two.Records.size(), 2u);
    EXPECT_EQ(TmgLine(two.Records[0]), "2 7 0 0 0.000000 0.000000 0.0 3.000000 4.000000 0.0 0.0");
    EXPECT_EQ(TmgLine(two.Records[1]), "3 7 0 0 0.000000 0.000000 1.000000 0.0 0.0 0.000000 90.000000");

    // ezdxf reads our file back with the same geometry.
    test::TempDir dir;
    m.DeselectAll();
    test::WriteFile(dir.File("ours.dxf"), WorkshopDxfText(m));
    std::string out;
    ASSERT_EQ(test::RunProgram({test::Python3(), std::string(NV_SOURCE_DIR) + "/tests/geometry/dxf_oracle.py", "readback",
                                dir.File("ours.dxf")},
                               out),
              0)
        << out;
    EXPECT_EQ(out,
              "P 1.5 -0.25\n"
              "L 0 0 3 4\n"
              "A 1 1 2 0 360\n"
              "A 0 0 1 0 90\n"
              "A 0 0 1 0 90\n");
}

TEST(WorkshopFiles, OpeningChecksTheImportBeforeTouchingTheDrawing) {
    test::TempDir dir;
    TWorkshopModel m;
    m.Add(Line(5, 5, 6, 6));
    m.SetModified(true);
    Host h;
    TWorkshopFiles files(m, h);
    test::WriteFile(dir.File("a.dxf"), "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n 10\r\n1\r\n 20\r\n0\r\n 11\r\n2\r\n"
                                       " 21\r\n0\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    test::WriteFile(dir.File("b.dxf"), "AutoCAD Binary DXF\r\n");
    test::WriteFile(dir.File("notes.dxf"), "Just a line of plain text\n");
    // A binary file, a missing one, plain text, a cancelled dialog: with
    // "Replace Existing Geometry" on, the drawing and the tool path stay.
    ASSERT_TRUE(files.Settings().Replace);
    for (const std::string& name : {dir.File("b.dxf"), dir.File("none.dxf"), dir.File("notes.dxf")}) {
        h.open = name;
        EXPECT_FALSE(files.OpenDxf());
        EXPECT_EQ(m.Count(), 1);
        EXPECT_EQ(m.Entity(0).X(), 5.0);
        EXPECT_EQ(h.toolPathCleared, 0);
        EXPECT_EQ(files.Caption(), WorkshopCaption);
    }
    ASSERT_EQ(h.errors.size(), 3u);
    EXPECT_EQ(h.errors[2], dir.File("notes.dxf") + " is not a DXF drawing");
    h.open = dir.File("a.dxf");
    h.settingsOk = false;
    EXPECT_FALSE(files.OpenDxf());
    EXPECT_EQ(m.Count(), 1);
    EXPECT_EQ(files.Caption(), WorkshopCaption);
    // Added to the drawing without Replace, then replacing it.
    h.settingsOk = true;
    files.Settings().Replace = false;
    EXPECT_TRUE(files.OpenDxf());
    EXPECT_EQ(m.Count(), 2);
    EXPECT_EQ(h.toolPathCleared, 0);
    EXPECT_EQ(files.Caption(), dir.File("a.dxf"));
    files.Settings().Replace = true;
    EXPECT_TRUE(files.OpenDxf());
    ASSERT_EQ(m.Count(), 1);
    EXPECT_EQ(m.Entity(0).X(), 1.0);
    EXPECT_EQ(h.toolPathCleared, 1);
    EXPECT_TRUE(m.Modified());  // opening leaves the modified state as it was

    // A symbol at (10, 5), turned 90 degrees, twice the size.
    h.open = dir.File("a.dxf");
    h.placement = {10, 5, 90, 2};
    EXPECT_TRUE(files.InsertSymbol());
    ASSERT_EQ(m.Count(), 2);
    EXPECT_NEAR(m.Entity(1).X(), 10, 1e-12);
    EXPECT_NEAR(m.Entity(1).Y(), 7, 1e-12);
    EXPECT_NEAR(m.Entity(1).XE(), 10, 1e-12);
    EXPECT_NEAR(m.Entity(1).YE(), 9, 1e-12);
    h.placementOk = false;
    EXPECT_FALSE(files.InsertSymbol());
    EXPECT_EQ(m.Count(), 2);
}

TEST(WorkshopFiles, NewAsksToSaveAndACancelledSaveKeepsTheDrawing) {
    test::TempDir dir;
    TWorkshopModel m;
    m.Add(Line(0, 0, 1, 1));
    m.SetModified(true);
    Host h;
    TWorkshopFiles files(m, h);
    h.answer = IWorkshopFileHost::aYes;
    h.save.reset();  // the save dialog cancelled
    EXPECT_FALSE(files.New());
    EXPECT_EQ(m.Count(), 1);
    EXPECT_TRUE(m.Modified());
    h.answer = IWorkshopFileHost::aCancel;
    EXPECT_FALSE(files.New());
    EXPECT_EQ(m.Count(), 1);
    // Yes and a file: saved, then emptied.
    h.answer = IWorkshopFileHost::aYes;
    h.save = dir.File("saved.dxf");
    EXPECT_TRUE(files.New());
    EXPECT_EQ(m.Count(), 0);
    EXPECT_FALSE(m.Modified());
    EXPECT_EQ(files.Caption(), WorkshopCaption);
    EXPECT_EQ(ImportDxfText(test::ReadFile(dir.File("saved.dxf"))).Records.size(), 1u);
    // The next save proposes the saved file's name once it is the caption.
    m.Add(Line(0, 0, 2, 2));
    EXPECT_TRUE(files.SaveDxf());
    EXPECT_EQ(files.Caption(), dir.File("saved.dxf"));
    EXPECT_TRUE(files.SaveDxf());
    EXPECT_EQ(h.asked.back(), dir.File("saved.dxf"));
    // A folder that cannot be written: an error, the file as it was.
    h.save = dir.File("missing/x.dxf");
    EXPECT_FALSE(files.SaveDxf());
    EXPECT_FALSE(h.errors.empty());
}

TEST(WorkshopFiles, ARecentFileThatIsGoneLeavesTheList) {
    test::TempDir dir;
    TWorkshopModel m;
    m.Add(Line(5, 5, 6, 6));
    Host h;
    TWorkshopFiles files(m, h);
    EXPECT_FALSE(files.OpenRecentFile(dir.File("gone.dxf")));
    EXPECT_EQ(h.removed, std::vector<std::string>{dir.File("gone.dxf")});
    ASSERT_EQ(h.errors.size(), 1u);
    EXPECT_EQ(h.errors[0], "File not found: " + dir.File("gone.dxf"));
    EXPECT_EQ(m.Count(), 1);
    // One that is there moves to the top and replaces the drawing.
    test::WriteFile(dir.File("a.dxf"), WorkshopDxfText([] {
                        TWorkshopModel d;
                        d.Add(Line(1, 2, 3, 4));
                        return d;
                    }()));
    EXPECT_TRUE(files.OpenRecentFile(dir.File("a.dxf")));
    EXPECT_EQ(h.recent, std::vector<std::string>{dir.File("a.dxf")});
    ASSERT_EQ(m.Count(), 1);
    EXPECT_EQ(m.Entity(0).X(), 1.0);
    EXPECT_EQ(files.Caption(), dir.File("a.dxf"));
}

}  // namespace
}  // namespace nv
