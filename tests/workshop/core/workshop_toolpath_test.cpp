// The Tool Path menu on the workshop model: the cutting cycles' tool-path
// lists, the NC programs written from them (read back by LinuxCNC's rs274),
// and the optimisation's preview with its Yes and No.
#include "workshop/core/workshop_toolpath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace nv {
namespace {

tgEntity Line(double x, double y, double xe, double ye) {
    tgEntity e;
    e.SetLine(x, y, 0, xe, ye, 0);
    return e;
}

tgEntity Arc(double x, double y, double r, double sa, double fa, bool ccw) {
    tgEntity e;
    e.SetArc(x, y, 0, r, sa, fa);
    e.SetCCW(ccw);
    return e;
}

tgEntity Point(double x, double y) {
    tgEntity e;
    e.SetPoint(x, y, 0);
    return e;
}

void AddSquare(TWorkshopModel& m, double x, double y, double s) {
    m.Add(Line(x, y, x + s, y));
    m.Add(Line(x + s, y, x + s, y + s));
    m.Add(Line(x + s, y + s, x, y + s));
    m.Add(Line(x, y + s, x, y));
}

// The window's side, scripted: the dialogs' answers, the click, the answer
// to "Accept Changes", and what was asked.
class ScriptedHost : public TToolPathHost {
public:
    bool EditToolPathSettings(TToolPathSettings& s) override {
        if (!settingsOk) return false;
        s = settings;
        return true;
    }
    bool EditOptimizeOptions(TToolPathOptimizeOptions& o) override {
        ++optimizeDialogs;
        if (!optimizeOk) return false;
        o = options;
        return true;
    }
    bool AskStartPoint(const std::string& prompt, double& x, double& y) override {
        prompts.push_back(prompt);
        x = clickX;
        y = clickY;
        return clicked;
    }
    TOptimizeProgress* OpenProgress() override { return nullptr; }
    void CloseProgress() override {}
    void SetHideSelected(bool hide) override { hidden.push_back(hide); }
    bool AskAcceptChanges() override {
        ++questions;
        return accept;
    }

    TToolPathSettings settings;
    TToolPathOptimizeOptions options;
    bool settingsOk = true, optimizeOk = true, clicked = true, accept = true;
    double clickX = 0.05, clickY = -0.05;
    std::vector<std::string> prompts;
    std::vector<bool> hidden;
    int optimizeDialogs = 0, questions = 0;
};

// A mill with the writer's defaults: decimal points, no trailing zeros, I and
// J relative to the start.
struct Program {
    Program() : post(source) { source.Settings.ArcType = 1; }
    std::string Text() const {
        std::string t;
        for (const auto& l : post.Lines()) t += l + "\n";
        return t;
    }
    TFixedNcPostSettings source;
    tncpost post;
};

std::string Generate(TWorkshopModel& m, ScriptedHost& host, std::vector<tgEntity>& path, TWorkshopMessage& msg) {
    TToolPathSettings s;
    TToolPathOptimizeOptions o;
    msg = GenerateToolPath(m, s, o, host, path);
    Program p;
    if (!path.empty()) {
        EXPECT_FALSE(WriteToolPathProgram(path, host.settings, "MILL", p.post).IsError());
    }
    return p.Text();
}

TEST(WorkshopToolPath, SquareCutOnItsLineAndOffsetInside) {
    struct Case {
        const char* name;
        int compensation;
        const char* program;
    };
    const Case cases[] = {
        {"no compensation", 0,
         "G00X0Y0Z.1\nG01Z-.5F4.\nX2.F8.\nY2.\nX0\nY0\nG00Z.1\n"},
        {"left (G41), diameter .5", 1,
         "G00X0Y0Z.1\nX.25Y.25\nG01Z-.5F4.\nX1.75F8.\nY1.75\nX.25\nY.25\nG00Z.1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TWorkshopModel m;
        AddSquare(m, 0, 0, 2);
        ScriptedHost host;
        host.settings.Compensation = c.compensation;
        std::vector<tgEntity> path;
        TWorkshopMessage msg;
        const std::string text = Generate(m, host, path, msg);
        EXPECT_FALSE(msg.IsError()) << msg.Text;
        EXPECT_NE(text.find(c.program), std::string::npos) << text;
        EXPECT_EQ(m.SelectedCount(), 4);  // nothing was selected: everything was
        for (const auto& e : path) EXPECT_FALSE(e.Selected());
        EXPECT_EQ(host.prompts, std::vector<std::string>{kStartPointPrompt});
    }
}

TEST(WorkshopToolPath, BoundaryRefusals) {
    {
        TWorkshopModel m;
        AddSquare(m, 0, 0, 1);
        AddSquare(m, 3, 0, 1);
        ScriptedHost host;
        std::vector<tgEntity> path;
        TWorkshopMessage msg;
        Generate(m, host, path, msg);
        EXPECT_EQ(msg.Text, kMoreThanOneBoundary);
        EXPECT_EQ(msg.Text.rfind("Error More than one boundary selected\r\nSelect ", 0), 0u);
        EXPECT_TRUE(path.empty());
    }
    {
        // A cancelled start click cancels: nothing, and no message.
        TWorkshopModel m;
        AddSquare(m, 0, 0, 1);
        ScriptedHost host;
        host.clicked = false;
        std::vector<tgEntity> path;
        TWorkshopMessage msg;
        Generate(m, host, path, msg);
        EXPECT_EQ(msg.Kind, TWorkshopMessage::None);
        EXPECT_TRUE(path.empty());
    }
    {
        // A cancelled dialog leaves the list empty.
        TWorkshopModel m;
        AddSquare(m, 0, 0, 1);
        ScriptedHost host;
        host.settingsOk = false;
        std::vector<tgEntity> path = {Point(1, 1)};
        TWorkshopMessage msg;
        Generate(m, host, path, msg);
        EXPECT_TRUE(path.empty());
        EXPECT_TRUE(host.prompts.empty());
    }
    {
        // A tool wider than the pocket: the offset's own message.
        TWorkshopModel m;
        AddSquare(m, 0, 0, 1);
        ScriptedHost host;
        host.settings.Compensation = 1;
        host.settings.Tool = 3;
        std::vector<tgEntity> path;
        TWorkshopMessage msg;
        Generate(m, host, path, msg);
        EXPECT_TRUE(msg.IsError());
        EXPECT_TRUE(path.empty());
    }
}

// Two 2 x 2 pockets joined by a neck .3 wide: a tool of .5 cuts both
// pockets, lifting between them, and says the offset fell apart; a turning
// cycle refuses the split profile.
TEST(WorkshopToolPath, OffsetThatFallsApartCutsEveryPiece) {
    const double pts[][2] = {{0, 0}, {2, 0}, {2, .85}, {3, .85}, {3, 0}, {5, 0}, {5, 2},
                             {3, 2}, {3, 1.15}, {2, 1.15}, {2, 2}, {0, 2}};
    for (int cycle : {ccCutBoundary, ccIdBore}) {
        SCOPED_TRACE(cycle);
        TWorkshopModel m;
        for (int k = 0; k < 12; ++k) m.Add(Line(pts[k][0], pts[k][1], pts[(k + 1) % 12][0], pts[(k + 1) % 12][1]));
        ScriptedHost host;
        host.settings.Compensation = 1;
        host.settings.Cycle = cycle;
        host.settings.Tool = cycle == ccCutBoundary ? .5 : .25;
        std::vector<tgEntity> path;
        TWorkshopMessage msg;
        TToolPathSettings s;
        TToolPathOptimizeOptions o;
        msg = GenerateToolPath(m, s, o, host, path);
        EXPECT_NE(msg.Text.find(kOffsetInPieces + std::string("2 pieces")), std::string::npos) << msg.Text;
        if (cycle == ccIdBore) {
            EXPECT_TRUE(msg.IsError());
            EXPECT_TRUE(path.empty());
            continue;
        }
        EXPECT_FALSE(msg.IsError());
        // Both pockets are cut, each a closed loop at .25 from its walls,
        // and the tool lifts between them.
        double xmin[2] = {1e9, 1e9}, xmax[2] = {-1e9, -1e9};
        for (const auto& e : path) {
            if (e.IsMovePoint()) continue;
            double x, y, z;
            e.StartpointXYZ(x, y, z);
            const int piece = x < 2.5 ? 0 : 1;
            double a, b, c, d;
            e.Extents(a, b, c, d);
            xmin[piece] = std::min(xmin[piece], a);
            xmax[piece] = std::max(xmax[piece], c);
        }
        // (Each pocket bulges a little toward the neck, round its corners.)
        EXPECT_NEAR(xmin[0], .25, 1e-9);
        EXPECT_GT(xmax[0], 1.75);
        EXPECT_LT(xmax[0], 2);
        EXPECT_GT(xmin[1], 3);
        EXPECT_LT(xmin[1], 3.25);
        EXPECT_NEAR(xmax[1], 4.75, 1e-9);
        Program p;
        ASSERT_FALSE(WriteToolPathProgram(path, host.settings, "MILL", p.post).IsError());
        const std::string text = p.Text();
        // Down to the depth once per pocket, up to the clearance plane between.
        size_t plunges = 0;
        for (size_t at = text.find("Z-.5"); at != std::string::npos; at = text.find("Z-.5", at + 1)) ++plunges;
        EXPECT_EQ(plunges, 2u) << text;
        EXPECT_NE(text.find("G00Z.1\n"), std::string::npos) << text;
    }
}

TEST(WorkshopToolPath, CutAllEntitiesLiftsOrLinksBetweenThem) {
    for (bool lift : {true, false}) {
        SCOPED_TRACE(lift);
        TWorkshopModel m;
        m.Add(Line(0, 0, 1, 0));
        m.Add(Line(2, 0, 3, 0));
        ScriptedHost host;
        host.settings.Cycle = ccCutAllEntities;
        host.settings.LiftBetween = lift;
        host.clickX = 0;
        host.clickY = 0;
        host.options.MergeSimilar = false;  // the two lines lie in line within the merge reach
        std::vector<tgEntity> path;
        TWorkshopMessage msg;
        const std::string text = Generate(m, host, path, msg);
        EXPECT_EQ(host.optimizeDialogs, 1);
        EXPECT_EQ(host.questions, 1);
        if (lift) {
            EXPECT_NE(text.find("G00X0Y0Z.1\nG01Z-.5F4.\nX1.F8.\nG00Z.1\nX2.\nG01Z-.5F4.\nX3.F8.\nG00Z.1\n"),
                      std::string::npos)
                << text;
        } else {
            EXPECT_NE(text.find("G00X0Y0Z.1\nG01Z-.5F4.\nX1.F8.\nX2.\nX3.\nG00Z.1\n"), std::string::npos) << text;
        }
    }
    // No to the optimisation's question leaves nothing selected: no tool path.
    TWorkshopModel m;
    m.Add(Line(0, 0, 1, 0));
    ScriptedHost host;
    host.settings.Cycle = ccCutAllEntities;
    host.accept = false;
    std::vector<tgEntity> path;
    TWorkshopMessage msg;
    Generate(m, host, path, msg);
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(m.Count(), 1);
}

TEST(WorkshopToolPath, DrillingEveryPointAndArcCentre) {
    struct Case {
        double peck;
        const char* program;
    };
    const Case cases[] = {
        {0, "G81X1.Y1.Z-.5R.1F4.\nX3.Y2.\nG80\n"},
        {0.1, "G83X1.Y1.Z-.5R.1Q.1F4.\nX3.Y2.\nG80\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.peck);
        TWorkshopModel m;
        m.Add(Point(1, 1));
        m.Add(Line(5, 5, 6, 6));  // lines are not drilled
        m.Add(Arc(3, 2, 0.5, 0, 1, true));
        ScriptedHost host;
        host.settings.Cycle = ccDrillAll;
        host.settings.Feed = c.peck;
        host.clickX = 0;
        host.clickY = 0;
        std::vector<tgEntity> path;
        TWorkshopMessage msg;
        const std::string text = Generate(m, host, path, msg);
        ASSERT_EQ(path.size(), 2u);
        EXPECT_NE(text.find(c.program), std::string::npos) << text;
    }
}

TEST(WorkshopToolPath, OptimisationPreviewAcceptedOrRejected) {
    auto drawing = [] {
        TWorkshopModel m;
        for (int k = 0; k < 50; ++k) m.Add(Line(0.004 * k, 0, 0.004 * (k + 1), 0));
        m.Add(Line(0.2, 0, 1.2, 0));
        m.Add(Point(5, 5));  // not selected: stays as it is
        for (int i = 0; i < 51; ++i) m.SetSelected(i, true);
        m.SetModified(false);
        return m;
    };
    TToolPathOptimizeOptions o;
    ScriptedHost host;
    host.options.MergeSimilar = false;
    host.options.BezierFit = true;
    host.clickX = host.clickY = 0;

    TWorkshopModel yes = drawing();
    EXPECT_FALSE(OptimizeGeometry(yes, o, host).IsError());
    ASSERT_EQ(yes.Count(), 1 + 20);  // 19 curve lines and the long one replace the 51
    EXPECT_TRUE(yes.Entity(0).IsPoint());
    EXPECT_EQ(yes.SelectedCount(), 20);
    for (int i = 1; i < yes.Count(); ++i) EXPECT_FALSE(yes.Entity(i).MoveFlag());
    EXPECT_TRUE(yes.Modified());
    EXPECT_EQ(host.hidden, (std::vector<bool>{true, false}));
    EXPECT_EQ(host.prompts.back(), kOptimizeStartPrompt);

    TWorkshopModel no = drawing();
    const TWorkshopModel before = drawing();
    host.accept = false;
    EXPECT_FALSE(OptimizeGeometry(no, o, host).IsError());
    ASSERT_EQ(no.Count(), before.Count());
    for (int i = 0; i < no.Count(); ++i) {
        EXPECT_TRUE(no.Entity(i).SameAs(before.Entity(i)));
        EXPECT_FALSE(no.IsSelected(i));
    }
    EXPECT_FALSE(no.Modified());

    TWorkshopModel none;
    none.Add(Line(0, 0, 1, 0));
    EXPECT_EQ(OptimizeGeometry(none, o, host).Text, kSelectGeometryToOptimize);
    host.clicked = false;  // a cancelled click changes nothing
    TWorkshopModel cancelled = drawing();
    const int questions = host.questions;
    EXPECT_EQ(OptimizeGeometry(cancelled, o, host).Kind, TWorkshopMessage::None);
    EXPECT_EQ(cancelled.Count(), 52);
    EXPECT_EQ(host.questions, questions);
}

TEST(WorkshopToolPath, EmptyListMessages) {
    Program p;
    EXPECT_EQ(WriteToolPathProgram({}, {}, "MILL", p.post).Text, kToolPathNotCreated);
    TWorkshopModel::TDrawingInformation info;
    EXPECT_EQ(ToolPathInformation({}, info).Text, kToolPathNotGenerated);
    EXPECT_FALSE(ToolPathInformation({Line(0, 0, 3, 4)}, info).IsError());
    EXPECT_EQ(info.Lines, 1);
    EXPECT_DOUBLE_EQ(info.TotalLength, 5);
}

// rs274 reads the program and its moves end where the tool path says, its
// arcs about the centres the path gives, each arc's start and end the same
// distance from the centre.
TEST(WorkshopToolPath, ProgramsRunInRs274) {
    struct Case {
        const char* name;
        int cycle, compensation;
        bool reverse;
    };
    const Case cases[] = {
        {"slot outside, right", ccCutBoundary, 2, false},
        {"slot inside, left, reversed", ccCutBoundary, 1, true},
        {"slot on its line", ccCutBoundary, 0, false},
        {"every entity, lifting", ccCutAllEntities, 0, false},
    };
    const double pi = 3.14159265358979323846;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TWorkshopModel m;
        m.Add(Line(0, 0, 4, 0));
        m.Add(Arc(4, 1, 1, 1.5 * pi, 0.5 * pi, true));
        m.Add(Line(4, 2, 0, 2));
        m.Add(Arc(0, 1, 1, 0.5 * pi, 1.5 * pi, true));
        if (c.cycle == ccCutAllEntities) m.Add(Arc(8, 8, 1, 0.2, 2.5, false));
        ScriptedHost host;
        host.settings.Cycle = c.cycle;
        host.settings.Compensation = c.compensation;
        host.settings.Reverse = c.reverse;
        host.clickX = host.clickY = 0;
        std::vector<tgEntity> path;
        TWorkshopMessage msg;
        const std::string text = Generate(m, host, path, msg);
        ASSERT_FALSE(path.empty()) << msg.Text;

        test::TempDir dir;
        test::WriteFile(dir.File("part.nc"), text + "M2\n");
        // What the path says, move by move: "rapid|feed x y z" and "arc x y cx cy".
        std::ofstream want(dir.File("want.txt"));
        want.precision(12);
        double depth = 0;
        for (const auto& e : path) {
            double x, y, z;
            if (e.IsMovePoint()) {
                depth = e.Z();
                want << (e.CCW() ? "rapid " : "feed ") << e.X() << ' ' << e.Y() << ' '
                     << (e.CCW() ? e.ZE() : depth) << '\n';
            } else if (e.IsLine()) {
                want << "feed " << e.X() << ' ' << e.Y() << ' ' << depth << '\n';
                want << "feed " << e.XE() << ' ' << e.YE() << ' ' << depth << '\n';
            } else if (e.IsArc()) {
                e.EndpointXYZ(x, y, z);
                want << "arc " << x << ' ' << y << ' ' << e.X() << ' ' << e.Y() << ' ' << (e.CCW() ? 1 : -1) << '\n';
            }
        }
        want.close();
        std::string out;
        EXPECT_EQ(test::RunProgram({test::Python3(), std::string(NV_TEST_DIR) + "/toolpath_rs274_check.py",
                                    dir.File("part.nc"), dir.File("want.txt"), dir.File("rs274.txt")},
                                   out),
                  0)
            << out << text;
        EXPECT_EQ(out.rfind("OK ", 0), 0u) << out;
        // The check sees a path that is off.
        std::ofstream(dir.File("off.txt")) << "feed 0 0 0.1\narc 1 1 5 5 1\n";
        EXPECT_NE(test::RunProgram({test::Python3(), std::string(NV_TEST_DIR) + "/toolpath_rs274_check.py",
                                    dir.File("part.nc"), dir.File("off.txt"), dir.File("rs274.txt")},
                                   out),
                  0);
    }
}

}  // namespace
}  // namespace nv
