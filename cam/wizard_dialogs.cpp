#include "cam/wizard_dialogs.h"

#include "cam/wizard_form.h"

#include <functional>
#include <vector>

#include "cam/core/basic_motion.h"
#include "cam/core/drilling_patterns.h"
#include "cam/core/g76_cycle.h"
#include "cam/core/lathe_facing.h"
#include "cam/core/lathe_grooving.h"
#include "cam/wizard_form.h"
#include "cam/core/wizard_sketch.h"
#include "controls/misc/bound_dialog.h"
#include "geometry/ncpost.h"
#include "machine/core/setup_store.h"
#include "machine/numeric_edit.h"
#include "machine/setup_post_settings.h"
#include "platform/base/clipboard.h"
#include "platform/base/message_box.h"
#include "shell/core/html_help.h"
#include "shell/core/shared_vars.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

std::string Text(double v) { return FixedReal(v); }

}  // namespace

// ---- drilling patterns ------------------------------------------------------------------------

int ShowDrillingPatternsDialog() {
    static TDrillingInput in;
    static struct {
        std::string RapidPlane = "0.10000", Depth = "-0.50000", BaseX = "0.00000", BaseY = "0.00000",
                    Feed = "5.00000", Peck = "0.00000";
        std::string Diameter = "3.0", First = "0.0", Last = "180.0";
        std::string EndX = "1.0", EndY = "0.0", Pitch = "1.0", Angle = "0.0";
        std::string DistX = "1.0", DistY = "1.0", GridAngle = "0.0";
        std::string Width = "1.0", Height = "1.0", RectAngle = "0.0";
    } t;
    TWizardForm f("Drilling Patterns");
    TBoundDialog& d = f.d;
    // The pattern is the page shown; the cycle values below the pages hold for each.
    const int holes = d.AddPage("Pattern");
    const int bolt = d.AddPage("Bolt Circle", holes);
    d.AddSpin(bolt, "Number of Holes :", -1000000, 100000000, &in.BoltHoles);
    f.Number(bolt, "Bolt Circle Diameter :", &t.Diameter, &in.BoltDiameter);
    f.Number(bolt, "Angle of the First Hole :", &t.First, &in.FirstAngle);
    d.AddCheck(bolt, "Clockwise Direction", &in.Clockwise);
    const int full = d.AddCheck(bolt, "Holes Fill a Full Circle", &in.FullCircle);
    const int last = f.Number(bolt, "Angle of the Last Hole", &t.Last, &in.LastAngle);
    const int linear = d.AddPage("Linear", holes);
    d.AddSpin(linear, "Number of Holes :", -1000000, 100000000, &in.LinearHoles);
    d.AddCheck(linear, "End Point of Pattern is Known", &in.EndPointKnown);
    const int end = d.AddGroup(linear, "End Point");
    f.Number(end, "-X- End Point :", &t.EndX, &in.EndX);
    f.Number(end, "-Y- End Point :", &t.EndY, &in.EndY);
    const int polar = d.AddGroup(linear, "Distance / Angle");
    f.Number(polar, "Distance Between Holes :", &t.Pitch, &in.Pitch);
    f.Number(polar, "Base Angle of Holes :", &t.Angle, &in.LinearAngle);
    const int grid = d.AddPage("Grid", holes);
    d.AddSpin(grid, "Number of Columns :", -1000000, 100000000, &in.Columns);
    f.Number(grid, "Distance Between Columns :", &t.DistX, &in.ColumnPitch);
    d.AddSpin(grid, "Number of Rows :", -1000000, 100000000, &in.Rows);
    f.Number(grid, "Distance Between Rows :", &t.DistY, &in.RowPitch);
    f.Number(grid, "Base Angle of Grid :", &t.GridAngle, &in.GridAngle);
    d.AddCheck(grid, "Drill Along -X- First", &in.GridXFirst);
    const int rect = d.AddPage("Rectangle", holes);
    d.AddSpin(rect, "Number of Holes in -X- :", -1000000, 100000000, &in.RectColumns);
    f.Number(rect, "Distance Between Columns :", &t.Width, &in.RectWidth);
    d.AddSpin(rect, "Number of Holes in -Y- :", -1000000, 100000000, &in.RectRows);
    f.Number(rect, "Distance Between Rows :", &t.Height, &in.RectHeight);
    f.Number(rect, "Base Angle of Rectangle:", &t.RectAngle, &in.RectAngle);
    d.AddCheck(rect, "Drill Along -X- First", &in.RectXFirst);
    const int cycle = d.AddGroup(holes, "Cycle");
    d.AddSpin(cycle, "G Code", 0, 999, &in.Cycle);
    f.Number(cycle, "Rapid Plane", &t.RapidPlane, &in.RapidPlane);
    f.Number(cycle, "-Z- Depth", &t.Depth, &in.Depth);
    f.Number(cycle, "-X- Base: ", &t.BaseX, &in.BaseX);
    f.Number(cycle, "-Y- Base:", &t.BaseY, &in.BaseY);
    f.Number(cycle, "Feed: ", &t.Feed, &in.Feed);
    f.Number(cycle, "Peck:", &t.Peck, &in.Peck);
    f.Picture(holes, [] { return DrillingSketch(in); });
    const int patternPages[4] = {bolt, linear, grid, rect};
    d.OnPageChange = [&f, &d, holes, patternPages] {
        for (int i = 0; i < 4; ++i)
            if (d.ActivePage(holes) == patternPages[i]) in.Pattern = i;
        f.ShowPictures();
    };
    f.Help("DrillingPatterns");
    auto follow = [&d, last] { d.SetControlEnabled(last, !in.FullCircle); };
    (void)full;
    d.OnEdited = [&f, &d, follow] {
        d.Store();
        follow();
        f.ShowPictures();
    };
    d.OnOk = [&f] {
        if (!f.ReadNumbers()) return false;
        return WriteProgram([](tncpost& post) { return WriteDrillingProgram(in, CurrentMachine, post); });
    };
    d.Load();
    follow();
    d.SetActivePage(patternPages[in.Pattern >= 0 && in.Pattern <= 3 ? in.Pattern : 0]);
    f.ShowPictures();
    return d.Exec();
}

// ---- lathe facing -----------------------------------------------------------------------------

int ShowLatheFacingDialog() {
    static TLatheFacingInput in;
    static struct {
        std::string Large = "2.0", Small = "0.0", Stock = "0.0", Part = "0.0", StockFace = "0.25", Depth = "0.125",
                    Clearance = "0.1", Tool = ".03125", Feed = "0.0120";
    } t;
    TWizardForm f("Lathe Facing");
    TBoundDialog& d = f.d;
    const int p = d.AddPage("Lathe Facing");
    d.AddCheck(p, "Cut Toward Spindle Center Line", &in.TowardCentre);
    const int e1 = f.Number(p, "Largest Diameter :", &t.Large, &in.LargestDiameter);
    const int e2 = f.Number(p, "Smallest Diameter :", &t.Small, &in.SmallestDiameter);
    const int e3 = f.Number(p, "Stock Allowance :", &t.Stock, &in.StockAllowance);
    const int e4 = f.Number(p, "-Z- at Face of Part :", &t.Part, &in.PartFaceZ);
    const int e5 = f.Number(p, "-Z- at Face of Stock :", &t.StockFace, &in.StockFaceZ);
    const int e6 = f.Number(p, "Maximum Depth of Cut :", &t.Depth, &in.MaxDepth);
    const int e7 = f.Number(p, "Clearance Amount :", &t.Clearance, &in.Clearance);
    f.Number(p, "Tool Radius :", &t.Tool, &in.ToolRadius);
    f.Number(p, "Feed Rate :", &t.Feed, &in.Feed);
    f.Picture(p, [] { return LatheFacingSketch(); });
    d.AddBottomButton("&Defaults", [&d, e1, e2, e3, e4, e5, e6, e7] {
        d.SetControlText(e1, Text(2.0));
        d.SetControlText(e2, "0.0");
        d.SetControlText(e3, Text(0.01));
        d.SetControlText(e4, "0.0");
        d.SetControlText(e5, Text(0.25));
        d.SetControlText(e6, Text(0.125));
        d.SetControlText(e7, Text(0.1));
        in.TowardCentre = true;
        d.Store();
        d.Load();
    });
    f.Help("Lathe_Face");
    d.OnOk = [&f] {
        if (!f.ReadNumbers()) return false;
        return WriteProgram([](tncpost& post) { return WriteLatheFacingProgram(in, CurrentMachine, post); });
    };
    d.Load();
    f.ShowPictures();
    return d.Exec();
}

// ---- lathe grooving ---------------------------------------------------------------------------

int ShowLatheGroovingDialog() {
    static TLatheGroovingInput in;
    static struct {
        std::string E1 = "0.0", E2 = "-1.0", E3 = "2.0", Depth = "0.5", Corner = "0.0625", Bottom = "0.1250",
                    Width = "0.25", ToolCorner = "0.003", Clearance = "0.1", Dwell = "0", Feed = "0.0080",
                    Face = "0.0", Peck = "0.25", Back = "0.002";
    } t;
    TWizardForm f("Lathe Grooving");
    TBoundDialog& d = f.d;
    const int p = d.AddPage("Groove");
    const int type = d.AddCombo(p, "Groove Type",
                                {"Straight Groove on the Diameter", "Straight Groove on the Face", "Part Off Cycle"},
                                &in.Type);
    const int l1 = f.Number(p, "Right Side of Groove in -Z- :", &t.E1, &in.Edit1);
    const int l2 = f.Number(p, "Left Side of Groove in -Z- :", &t.E2, &in.Edit2);
    const int l3 = f.Number(p, "Major Diameter", &t.E3, &in.Edit3);
    const int l4 = f.Number(p, "Groove Depth:", &t.Depth, &in.Depth);
    const int cb1 = d.AddCheck(p, "Rough Right to Left", &in.FirstOption);
    const int cb2 = d.AddCheck(p, "Internal Groove", &in.Internal);
    const int l10 = f.Number(p, "-Z- Face", &t.Face, &in.FaceZ);
    const int l11 = f.Number(p, "Groove Bottom Radius:", &t.Bottom, &in.BottomRadius);
    f.Picture(p, [] { return LatheGroovingSketch(in.Type); });
    const int tool = d.AddPage("Tool");
    f.Number(tool, "Groove Corner Radius/Chamfer:", &t.Corner, &in.Corner);
    d.AddCheck(tool, "Chamfer", &in.Chamfer);
    f.Number(tool, "Tool Width :", &t.Width, &in.ToolWidth);
    f.Number(tool, "Tool Corner Radius :", &t.ToolCorner, &in.ToolCorner);
    f.Number(tool, "Clearance Amount :", &t.Clearance, &in.Clearance);
    f.Number(tool, "Dwell Time at Groove Bottom :", &t.Dwell, &in.Dwell);
    f.Number(tool, "Feed Rate:", &t.Feed, &in.Feed);
    d.AddCheck(tool, "Peck Grooving", &in.Peck);
    f.Number(tool, "Peck Depth:", &t.Peck, &in.PeckDepth);
    f.Number(tool, "Peck Retract:", &t.Back, &in.PeckRetract);
    auto labels = [&d, l1, l2, l3, l4, cb1, cb2, l10, l11] {
        static const char* const k1[] = {"Right Side of Groove in -Z- :", "Large Dia. of Groove :",
                                         "Large Dia. of Cut Off:"};
        static const char* const k2[] = {"Left Side of Groove in -Z- :", "Small Dia. of Groove :",
                                         "Small Dia. of Cut Off:"};
        static const char* const k3[] = {"Major Diameter", "-Z- Value of Face", "Right Side of Cut Off Tool"};
        const int k = in.Type < 0 || in.Type > 2 ? 0 : in.Type;
        d.SetControlCaption(l1, k1[k]);
        d.SetControlCaption(l2, k2[k]);
        d.SetControlCaption(l3, k3[k]);
        d.SetControlVisible(l4, k != 2);
        d.SetControlCaption(cb1, k == 0 ? "Rough Right to Left" : k == 1 ? "Start at Small Diameter" : "");
        d.SetControlVisible(cb1, k != 2);
        d.SetControlVisible(cb2, k == 0);
        d.SetControlVisible(l10, k == 0);
        d.SetControlVisible(l11, k == 0);
    };
    d.OnEdited = [&f, &d, type, labels] {
        (void)type;
        d.Store();
        labels();
        f.ShowPictures();
    };
    d.AddBottomButton("&Defaults", [&d, labels] {
        t.E1 = "0.0", t.E2 = "-1.0", t.E3 = "2.0", t.Depth = "0.5", t.Corner = "0.0625", t.Width = "0.250";
        t.ToolCorner = "0.003", t.Clearance = "0.1", t.Dwell = "0.0", t.Peck = "0.2500", t.Back = "0.0020";
        in.Type = 0, in.FirstOption = true, in.Internal = false, in.Peck = false;
        d.Load();
        labels();
    });
    f.Help("LatheGrooving");
    d.OnOk = [&f] {
        if (!f.ReadNumbers()) return false;
        return WriteProgram([](tncpost& post) { return WriteLatheGroovingProgram(in, CurrentMachine, post); });
    };
    d.Load();
    labels();
    f.ShowPictures();
    return d.Exec();
}

// ---- thread cycle -----------------------------------------------------------------------------

namespace {

std::vector<std::string> MemoLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\n';
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (i < text.size() || !line.empty()) lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // Blank lines at the end are no lines of the cycle.
    while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string::npos) lines.pop_back();
    return lines;
}

std::string MemoText(const std::vector<std::string>& lines) {
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) s += (i ? "\r\n" : "") + lines[i];
    return s;
}

}  // namespace

int ShowThreadCycleDialog() {
    static TG76Fields fields;
    static int oldDialect = 0, newDialect = 2;
    std::string oldCycle = MemoText(MemoLines(platform::GetClipboardText())), newCycle;
    oldDialect = 0, newDialect = 2, fields.SingleLineOption = 0;
    int mode = fields.RadiusMode ? 1 : 0, kind = fields.Internal ? 1 : 0;
    double unused[15] = {};
    TWizardForm f("Thread Cycle Insert/Update");
    TBoundDialog& d = f.d;
    const int p = d.AddPage("Thread");
    int ids[15] = {};
    for (int i = 1; i <= 14; ++i) ids[i] = f.Number(p, kG76Labels[i], &fields.P[i], &unused[i]);
    const int reg = d.AddText(p, "Pitch Register:", &fields.PitchRegister, 1);
    d.SetControlExit(reg, [&d, reg] {
        if (d.ControlText(reg).empty()) d.SetControlText(reg, "F");
    });
    const std::vector<std::string> names(kThreadDialectNames, kThreadDialectNames + kThreadDialectCount);
    const int options = d.AddPage("Options");
    d.AddCombo(options, "Single Line Option",
               {"Single Edge Constant Area", "Dual Edge Constant Area", "Single Edge Constant Depth",
                "Dual Edge Constant Depth"},
               &fields.SingleLineOption);
    const int kindId = d.AddCombo(options, "Thread Type", {"External", "Internal"}, &kind);
    d.AddCombo(options, "Mode", {"Diameter", "Radius"}, &mode);
    d.AddCheck(options, "Rapid To Start", &fields.RapidToStart);
    f.Picture(options, [&d, kindId] { return ThreadCycleSketch(d.ControlText(kindId) == "Internal"); });
    d.OnEdited = [&f] { f.ShowPictures(); };
    const int cycles = d.AddPage("Cycles");
    const int oldGroup = d.AddGroup(cycles, "Existing Thread Cycle");
    d.AddCombo(oldGroup, "Dialect", names, &oldDialect);
    const int oldMemo = d.AddMemo(oldGroup, "", &oldCycle);
    const int newGroup = d.AddGroup(cycles, "New Thread Cycle");
    d.AddCombo(newGroup, "Dialect", names, &newDialect);
    const int newMemo = d.AddMemo(newGroup, "", &newCycle);
    auto sync = [&] {
        d.Store();
        fields.Internal = kind == 1;
        fields.RadiusMode = mode == 1;
    };
    auto generate = [&]() -> bool {
        sync();
        const TG76Output out = GenerateThreadCycle(fields, static_cast<TThreadDialect>(newDialect));
        if (!out.Message.empty()) {
            ShowCamError(out.Message);
            return false;
        }
        newCycle = MemoText(out.Lines);
        d.Load();
        return true;
    };
    d.AddButton(cycles, "Import", [&] {
        sync();
        const std::string m =
            ImportThreadCycle(MemoLines(oldCycle), static_cast<TThreadDialect>(oldDialect), fields);
        if (!m.empty()) {
            platform::MessageDlg(m, platform::MsgDlgType::mtError, platform::mbOK);
            return;
        }
        d.Load();
    });
    d.AddButton(cycles, "Generate", [&] { generate(); });
    d.AddButton(p, "Calculate UN/ISO Thread Depth", [&] {
        sync();
        d.SetControlText(ids[4], UnIsoThreadDepth(fields));
    });
    d.AddButton(p, "ANSI Pipe Taper", [&] { d.SetControlText(ids[3], "-1.7833"); });
    (void)oldMemo;
    (void)newMemo;
    f.Help("Threadcycle");
    d.OnOk = [&] {
        // OK without Generate writes the cycle of the fields: never an
        // empty text over the selected cycle.
        if (MemoLines(newCycle).empty() && !generate()) return false;
        const std::vector<std::string> lines = MemoLines(newCycle);
        if (lines.empty()) return false;
        platform::SetClipboardText(MemoText(lines));
        return true;
    };
    d.Load();
    f.ShowPictures();
    return d.Exec();
}

// ---- basic motion -----------------------------------------------------------------------------

int ShowBasicMotionDialog() {
    static struct {
        int LinearMode = 0;
        std::string X = "0.0000", Y = "0.0000", Z = "0.0000", Distance = "0.0000", Angle = "0.0000", Feed = "0.0000";
        int CircMode = 1;
        std::string SX = "3.0000", SY = "0.0000", EX = "0.0000", EY = "3.0000", CX = "0.0000", CY = "0.0000",
                    R = "3.0000", SA = "0.0000", EA = "90.0000", CFeed = "0.0000";
        int DrillMode = 0;
        std::string DX = "0.0000", DY = "0.0000", DDist = "0.0000", DAngle = "0.0000", RPlane = "0.1000",
                    Depth = "0.0000", DFeed = "0.0000", Peck = "0.0000";
        int Side = 0;
        std::string OS[6] = {"0.0000", "0.0000", "1.0000", "1.0000", "2.0000", "1.5000"};
        std::string Tool = "0.3750", Fillet = "0.5000", OFeed = "1.0000";
        bool UseFillet = false, Done = true;
        int Page = 0;
    } s;
    bool lathe = PostSettingsFromStore(ZVXSetupDlg()).MachineType == 1;
    TSetupStorePostSettings source(ZVXSetupDlg());
    tncpost post(source);
    TBasicMotion motion(post, CurrentMachine, lathe);
    std::string program;
    double v[40] = {};
    TWizardForm f("Insert Basic Motion Codes");
    TBoundDialog& d = f.d;
    d.SetOkCaption("Done");
    const int lin = d.AddPage("Linear/Rapid");
    d.AddCheck(lin, "Lathe Mode", &lathe);
    d.AddCombo(lin, "Mode", {"Linear", "Rapid"}, &s.LinearMode);
    const int x1 = f.Number(lin, "-X-", &s.X, &v[0]);
    const int y1 = f.Number(lin, "-Y-", &s.Y, &v[1]);
    const int z1 = f.Number(lin, "-Z-", &s.Z, &v[2]);
    const int dist = f.Number(lin, "Distance:", &s.Distance, &v[3]);
    const int ang = f.Number(lin, "Angle:", &s.Angle, &v[4]);
    f.Number(lin, "Feed:", &s.Feed, &v[5]);
    const int circ = d.AddPage("CW/CCW");
    d.AddCombo(circ, "Mode", {"CW", "CCW"}, &s.CircMode);
    std::string* arcText[9] = {&s.SX, &s.SY, &s.EX, &s.EY, &s.R, &s.CX, &s.CY, &s.SA, &s.EA};
    const char* arcLabel[9] = {"-X- Start", "-Y- Start", "-X- End",  "-Y- End",  "Radius",
                               "-X- Center", "-Y- Center", "Start Angle", "End Angle"};
    int arcIds[9] = {};
    for (int i = 0; i < 9; ++i) arcIds[i] = f.Number(circ, arcLabel[i], arcText[i], &v[6 + i]);
    f.Number(circ, "Feed:", &s.CFeed, &v[15]);
    const int warning = d.AddLabel(circ, "");
    const int drill = d.AddPage("Drill/Tap");
    d.AddCombo(drill, "Mode", {"G81 Drill", "G83 Deep Drill", "G84 Tapping", "G80 Cancel"}, &s.DrillMode);
    const int dx = f.Number(drill, "-X-", &s.DX, &v[16]);
    const int dy = f.Number(drill, "-Y-", &s.DY, &v[17]);
    const int ddist = f.Number(drill, "Distance:", &s.DDist, &v[18]);
    const int dang = f.Number(drill, "Angle:", &s.DAngle, &v[19]);
    f.Number(drill, "Rapid Plane:", &s.RPlane, &v[20]);
    f.Number(drill, "-Z- Depth:", &s.Depth, &v[21]);
    const int dfeed = f.Number(drill, "Feed:", &s.DFeed, &v[22]);
    const int peck = f.Number(drill, "Peck Depth:", &s.Peck, &v[23]);
    const int off = d.AddPage("Offset");
    d.AddCombo(off, "Offset Side", {"Left   (G41)", "Right (G42)"}, &s.Side);
    const char* offLabel[6] = {"-X- Start", "-Y- Start", "-X- Mid", "-Y- Mid", "-X- End", "-Y- End"};
    int offIds[6] = {};
    for (int i = 0; i < 6; ++i) offIds[i] = f.Number(off, offLabel[i], &s.OS[i], &v[24 + i]);
    const int toolId = f.Number(off, "Tool Diameter :", &s.Tool, &v[30]);
    d.AddCheck(off, "Fillet Radius :", &s.UseFillet);
    f.Number(off, "Fillet Radius", &s.Fillet, &v[31]);
    f.Number(off, "Feed :", &s.OFeed, &v[32]);
    d.AddCheck(off, "Done Entering Points", &s.Done);
    d.AddButton(off, "Add New End Point", [&] {
        d.Store();
        s.OS[0] = s.OS[2], s.OS[1] = s.OS[3], s.OS[2] = s.OS[4], s.OS[3] = s.OS[5];
        d.Load();
    });
    f.Picture(lin, [&lathe] { return BasicMotionSketch(0, lathe); });
    f.Picture(circ, [&lathe] { return BasicMotionSketch(1, lathe); });
    f.Picture(drill, [&lathe] { return BasicMotionSketch(2, lathe); });
    f.Picture(off, [&lathe] { return BasicMotionSketch(3, lathe); });
    const int code = d.AddPage("NC-Code");
    d.AddMemo(code, "", &program);
    // The page shown is the step Next adds; the program's own page adds none.
    const int stepPages[4] = {lin, circ, drill, off};
    auto stepOfPage = [&]() {
        const int shown = d.ActivePage();
        for (int i = 0; i < 4; ++i)
            if (stepPages[i] == shown) return i;
        return -1;
    };
    auto value = [&d](int id) {
        double x = 0;
        TryEvaluateText(d.ControlText(id), x, false);
        return x;
    };
    // The polar fields follow the point, the point the polar fields.
    auto polar = [&](int ix, int iy, int id, int ia) {
        double dd = 0, aa = 0;
        PolarFromXY(value(ix), value(iy), lathe, dd, aa);
        d.SetControlText(id, Text(dd));
        d.SetControlText(ia, Text(aa));
    };
    auto cartesian = [&](int ix, int iy, int id, int ia) {
        double xx = 0, yy = 0;
        XYFromPolar(value(id), value(ia), lathe, xx, yy);
        d.SetControlText(ix, Text(xx));
        d.SetControlText(iy, Text(yy));
    };
    for (int id : {x1, y1, z1})
        d.SetControlExit(id, [&, id] { EvaluateEditField(d, id), polar(x1, y1, dist, ang); });
    for (int id : {dist, ang})
        d.SetControlExit(id, [&, id] { EvaluateEditField(d, id), cartesian(x1, y1, dist, ang); });
    for (int id : {dx, dy})
        d.SetControlExit(id, [&, id] { EvaluateEditField(d, id), polar(dx, dy, ddist, dang); });
    for (int id : {ddist, dang})
        d.SetControlExit(id, [&, id] { EvaluateEditField(d, id), cartesian(dx, dy, ddist, dang); });
    for (int i = 0; i < 9; ++i)
        d.SetControlExit(arcIds[i], [&, i] {
            EvaluateEditField(d, arcIds[i]);
            TArcFields a;
            double* slot[9] = {&a.StartX, &a.StartY, &a.EndX, &a.EndY, &a.Radius, &a.CentreX, &a.CentreY,
                               &a.StartAngle, &a.EndAngle};
            for (int k = 0; k < 9; ++k) *slot[k] = value(arcIds[k]);
            d.SetControlCaption(warning, SolveArcFields(a, i + 1));
            for (int k = 0; k < 9; ++k) d.SetControlText(arcIds[k], Text(*slot[k]));
        });
    // Lathe mode: the first field of each point pair carries Z, the second X.
    auto relabel = [&] {
        d.SetControlVisible(z1, !lathe);
        d.SetControlCaption(y1, lathe ? "-Z-" : "-Y-");
        const char* const millArc[] = {"-X- Start", "-Y- Start", "-X- End", "-Y- End", "", "-X- Center", "-Y- Center"};
        const char* const latheArc[] = {"-Z- Start", "-X- Start", "-Z- End", "-X- End", "", "-Z- Center", "-X- Center"};
        for (int i = 0; i < 7; ++i)
            if (i != 4) d.SetControlCaption(arcIds[i], lathe ? latheArc[i] : millArc[i]);
        for (int id : {dx, dy, ddist, dang}) d.SetControlVisible(id, !lathe);
        const char* const latheOff[] = {"-Z- Start", "-X- Start", "-Z- Mid", "-X- Mid", "-Z- End", "-X- End"};
        for (int i = 0; i < 6; ++i) d.SetControlCaption(offIds[i], lathe ? latheOff[i] : offLabel[i]);
        d.SetControlCaption(toolId, lathe ? "Tool Radius :" : "Tool Diameter :");
        f.ShowPictures();
    };
    // The peck depth belongs to the deep drilling cycle alone, and a tap
    // feeds by its pitch; the cancel leaves the fields as they are.
    auto drillMode = [&] {
        if (s.DrillMode > 2) return;
        d.SetControlVisible(peck, s.DrillMode == 1);
        d.SetControlCaption(dfeed, s.DrillMode == 2 ? "Pitch:" : "Feed:");
    };
    d.OnEdited = [&] {
        const bool was = lathe;
        const int wasMode = s.DrillMode;
        d.Store();
        if (lathe != was) relabel();
        if (s.DrillMode != wasMode) drillMode();
    };
    const int next = d.AddBottomButton("&Next", [&] {
        const int page = stepOfPage();
        if (page < 0) return;
        d.Store();
        if (!f.ReadNumbers()) return;
        motion.SetLathe(lathe);
        TCamResult r = RunPost([&] {
            switch (page) {
                case 0: motion.Linear(s.LinearMode == 1, v[0], v[1], v[2], v[5]); break;
                case 1: {
                    TArcFields a{v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14]};
                    motion.Circular(s.CircMode == 1, a, v[15]);
                    break;
                }
                case 2: motion.Drill(s.DrillMode, v[16], v[17], v[20], v[21], v[23], v[22]); break;
                default: {
                    post.AskArcTolerance();
                    TOffsetStep o;
                    o.Right = s.Side == 1;
                    o.SX = v[24], o.SY = v[25], o.MX = v[26], o.MY = v[27], o.EX = v[28], o.EY = v[29];
                    o.Tool = v[30], o.Fillet = s.UseFillet, o.FilletRadius = v[31], o.Feed = v[32];
                    o.DoneEntering = s.Done;
                    const TCamResult step = motion.Offset(o);
                    if (!step.Ok()) throw ENcPostError(step.Message);
                }
            }
        });
        // An error adds nothing and keeps every step entered so far.
        if (!r.Ok()) return ShowCamError(r.Message);
        program = motion.Text();
        d.Load();
        d.SetActivePage(code);
    });
    f.Help("BasicMotion");
    d.OnOk = [&] {
        if (post.Lines().empty()) {
            ShowCamError("No motion was entered: press \"Next\" to add each move");
            return false;
        }
        platform::SetClipboardText(motion.Finish());
        return true;
    };
    d.OnPageChange = [&] {
        if (stepOfPage() == 2) drillMode();
    };
    d.Load();
    relabel();
    drillMode();
    d.SetDefaultButton(next);
    // It opens on the page last used for a step.
    d.SetActivePage(stepPages[s.Page >= 0 && s.Page <= 3 ? s.Page : 0]);
    const int result = d.Exec();
    s.Page = stepOfPage() >= 0 ? stepOfPage() : 0;
    return result;
}

}  // namespace nv
