// The milling wizards' dialogs: facing, thread milling, circular and
// rectangular pockets. Each keeps its entries for the run; on OK every
// field is read and the input checked before anything is written, and an
// error keeps the dialog open with nothing handed over.
#include <string>

#include "cam/core/circular_pocket.h"
#include "cam/core/mill_facing.h"
#include "cam/core/rectangle_pocket.h"
#include "cam/core/thread_milling.h"
#include "cam/core/wizard_sketch.h"
#include "cam/wizard_dialogs.h"
#include "cam/wizard_form.h"
#include "cam/core/g76_cycle.h"
#include "machine/numeric_edit.h"
#include "platform/base/message_box.h"
#include "shell/core/shared_vars.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

std::string Text(double v) { return FixedReal(v); }

const char* const kProcedures[] = {"Rough Only", "Finish Only", "Rough & Finish"};

// The stepover field refuses a zero when it is left: the message, and the
// focus back in the field.
void StepoverExit(TBoundDialog& d, int stepover, int left) {
    d.SetControlExit(left, [&d, stepover, left] {
        EvaluateEditField(d, left);
        double s = 0;
        if (TryEvaluateText(d.ControlText(stepover), s, false) && NearZero(s)) {
            platform::MessageDlg("Cutter Stepover Cannot Be Zero", platform::MsgDlgType::mtWarning, platform::mbOK);
            d.FocusControl(stepover);
        }
    });
}

}  // namespace

// ---- mill facing ------------------------------------------------------------------------------

int ShowMillFacingDialog() {
    static TMillFacingInput in;
    static int shape = 0, direction = 0;
    static struct {
        std::string Tool = "1.0000", Width = "6.0000", Height = "4.0000", BaseX = "0.0000", BaseY = "0.0000",
                    Angle = "0.0000", Step = "0.5000", Clear = "0.1000", Depth = "-0.2500", Side = "0.1000",
                    Feed = "10.0000", Loop = "50.0000";
    } t;
    TWizardForm f("Mill Facing");
    TBoundDialog& d = f.d;
    const int p = d.AddPage("Mill Facing");
    d.AddCombo(p, "Basic Shape", {"Rectangle", "Circle"}, &shape);
    d.AddCombo(p, "Cutting Direction", {"Left/Right (X)", "Up/Down (Y)"}, &direction);
    f.Number(p, "Tool Diameter:", &t.Tool, &in.ToolDiameter);
    const int width = f.Number(p, "Width:", &t.Width, &in.Width);
    const int height = f.Number(p, "Height:", &t.Height, &in.Height);
    const int bx = f.Number(p, "Base -X-:", &t.BaseX, &in.BaseX);
    const int by = f.Number(p, "Base -Y-:", &t.BaseY, &in.BaseY);
    f.Number(p, "Base Angle:", &t.Angle, &in.BaseAngle);
    f.Number(p, "Stepover:", &t.Step, &in.Stepover);
    f.Number(p, "-Z- Clearance:", &t.Clear, &in.Clearance);
    f.Number(p, "-Z- Depth:", &t.Depth, &in.Depth);
    f.Number(p, "Side Clearance:", &t.Side, &in.SideClearance);
    f.Number(p, "Feed:", &t.Feed, &in.Feed);
    f.Number(p, "Loop Feed:", &t.Loop, &in.LoopFeed);
    auto labels = [&d, width, height, bx, by] {
        const bool circle = shape == 1;
        d.SetControlVisible(height, !circle);
        d.SetControlCaption(width, circle ? "Diameter:" : "Width:");
        d.SetControlCaption(bx, circle ? "Center -X-" : "Base -X-:");
        d.SetControlCaption(by, circle ? "Center -Y-" : "Base -Y-:");
    };
    // The face and the passes the input would cut.
    f.Picture(p, [] {
        TMillFacingInput v = in;
        v.Circle = shape == 1;
        v.AlongY = direction == 1;
        return MillFacingSketch(v);
    });
    d.OnEdited = [&f, &d, labels] {
        d.Store();
        labels();
        f.ShowPictures();
    };
    f.Help("MillFacing");
    d.OnOk = [&f] {
        if (!f.ReadNumbers()) return false;
        in.Circle = shape == 1;
        in.AlongY = direction == 1;
        return WriteProgram([](tncpost& post) { return WriteMillFacingProgram(in, CurrentMachine, post); });
    };
    d.Load();
    labels();
    f.ShowPictures();
    return d.Exec();
}

// ---- thread milling ---------------------------------------------------------------------------

int ShowThreadMillingDialog() {
    static TThreadMillingInput in;
    static struct {
        std::string Major = "1.0", Tool = "0.5", Feed = "5.0", X = "0.0", Y = "0.0", Clear = "0.1", Top = "0.0",
                    Taper = "0.0", Step = "1.0", Pitch = "0.0625", Stock = "0.0000";
        std::string Start = "0.00000", Radius = "0.375", Sweep = "30.00000", Lead = "0.25000";
    } t;
    TWizardForm f("Thread Milling");
    TBoundDialog& d = f.d;
    const int b = d.AddPage("Basics");
    f.Number(b, "Major Diameter :", &t.Major, &in.MajorDiameter);
    f.Number(b, "Tool Diameter :", &t.Tool, &in.ToolDiameter);
    f.Number(b, "Feed Rate :", &t.Feed, &in.Feed);
    f.Number(b, "-X- Origin :", &t.X, &in.OriginX);
    f.Number(b, "-Y- Origin :", &t.Y, &in.OriginY);
    f.Number(b, "-Z- Clearance Plane :", &t.Clear, &in.Clearance);
    const int top = f.Number(b, "-Z- at Top of Thread:", &t.Top, &in.TopZ);
    f.Number(b, "Taper Angle :", &t.Taper, &in.TaperAngle);
    f.Number(b, "Angular Step For Taper:", &t.Step, &in.StepAngle);
    d.AddSpin(b, "Number of Threads :", 0, 1000000, &in.Threads);
    const int pitch = f.Number(b, "Thread Pitch :", &t.Pitch, &in.Pitch);
    const int length = d.AddLabel(b, "");
    d.AddCheck(b, "Rough Pass", &in.RoughPass);
    const int stock = f.Number(b, "Stock:", &t.Stock, &in.Stock);
    d.AddCheck(b, "Mill Clockwise", &in.Clockwise);
    d.AddCheck(b, "Internal Thread", &in.Internal);
    const int e = d.AddPage("Entry/Exit");
    f.Number(e, "Start / Finish Angle:", &t.Start, &in.StartAngle);
    d.AddCheck(e, "Use Entry/Exit Arcs", &in.Arcs);
    const int group = d.AddGroup(e, "Entry/Exit Arcs");
    const int arc[] = {f.Number(group, "Arc In / Out Radius:", &t.Radius, &in.ArcRadius),
                       f.Number(group, "Entry/Exit Sweep Angle:", &t.Sweep, &in.Sweep),
                       f.Number(group, "Entry/Exit Line Length:", &t.Lead, &in.LeadLength),
                       d.AddCheck(group, "Use Cutter Compensation", &in.Compensation),
                       d.AddSpin(group, "Compensation Number  :", 0, 9999, &in.CompensationNumber)};
    auto follow = [&d, top, length, stock, arc] {
        d.SetControlCaption(top, in.Clockwise ? "-Z- at Top of Thread:" : "-Z- at Bottom of Thread:");
        double p = 0;
        TryEvaluateText(t.Pitch, p, false);
        d.SetControlCaption(length, "Total Length/Depth: " + Text(in.Threads * p));
        d.SetControlEnabled(stock, in.RoughPass);
        for (int id : arc) d.SetControlEnabled(id, in.Arcs);
    };
    // The helix from the front on the first page, the entry and exit from above on the second.
    f.Picture(b, [] { return ThreadMillingSketch(in, false); });
    f.Picture(e, [] { return ThreadMillingSketch(in, true); });
    d.SetControlExit(pitch, [&f, &d, pitch, follow] {
        EvaluateEditField(d, pitch);
        d.Store();
        follow();
        f.ShowPictures();
    });
    d.OnEdited = [&f, &d, follow] {
        d.Store();
        follow();
        f.ShowPictures();
    };
    f.Help("Thread_Milling");
    d.OnOk = [&f] {
        if (!f.ReadNumbers()) return false;
        return WriteProgram([](tncpost& post) { return WriteThreadMillingProgram(in, CurrentMachine, post); });
    };
    d.Load();
    follow();
    f.ShowPictures();
    return d.Exec();
}

// ---- circular pocket --------------------------------------------------------------------------

int ShowCircularPocketDialog() {
    static TCircularPocketInput in;
    static int direction = 1, finish = 0;
    static struct {
        std::string Tool = "0.5", Depth = "-0.5", Step = "0.25", Clear = "0.1", Stock = "0.0", Pilot = "0.375",
                    Draft = "0.0", ZFeed = "1.0", Rough = "2.0", Finish = "3.0", X = "0.0000", Y = "0.0000",
                    Radius = "2.0000", Top = "0.0", RoughStep = "0.25", FinishStep = "0.25";
    } t;
    TWizardForm f("Circular Pocketing / Hole Bore");
    TBoundDialog& d = f.d;
    const int p = d.AddPage("Pocket");
    const int proc = d.AddCombo(p, "Cutting Procedure", {kProcedures[0], kProcedures[1], kProcedures[2]}, &in.Procedure);
    d.AddCombo(p, "Cutting Direction", {"CW", "CCW"}, &direction);
    const int pattern = d.AddCombo(p, "Roughing Pattern", {"Concentric Circles", "Spiral of Arcs", "Helical"}, &in.Pattern);
    const int finishOpt = d.AddCombo(p, "Finish Options", {"Circular", "Helical"}, &finish);
    f.Number(p, "Tool Diameter :", &t.Tool, &in.ToolDiameter);
    const int depth = f.Number(p, "-Z- Cutting Depth :", &t.Depth, &in.Depth);
    const int step = f.Number(p, "Cutter Stepover :", &t.Step, &in.Stepover);
    const int clear = f.Number(p, "-Z- Clearance Plane :", &t.Clear, &in.Clearance);
    const int stock = f.Number(p, "Stock Allowance :", &t.Stock, &in.Stock);
    const int pilot = f.Number(p, "Pilot Hole Radius : ", &t.Pilot, &in.PilotRadius);
    const int draft = f.Number(p, "Draft Angle :", &t.Draft, &in.Draft);
    const int zfeed = f.Number(p, "-Z- Feed:", &t.ZFeed, &in.ZFeed);
    const int rough = f.Number(p, "Rough Feed :", &t.Rough, &in.RoughFeed);
    const int fin = f.Number(p, "Finish Feed :", &t.Finish, &in.FinishFeed);
    f.Number(p, "-X- Center :", &t.X, &in.CentreX);
    f.Number(p, "-Y- Center :", &t.Y, &in.CentreY);
    f.Number(p, "Radius :", &t.Radius, &in.Radius);
    const int o = d.AddPage("Options");
    const int levels = d.AddGroup(o, "Multiple Depths");
    d.AddCheck(levels, "Rough Using Multiple Depths", &in.RoughLevels);
    d.AddCheck(levels, "Finish Using Multiple Depths", &in.FinishLevels);
    const int top = f.Number(levels, "Top of Pocket in -Z-", &t.Top, &in.TopZ);
    const int roughStep = f.Number(levels, "-Z- Depth Per Rough Pass", &t.RoughStep, &in.RoughStep);
    const int finishStep = f.Number(levels, "-Z- Depth Per Finish Pass", &t.FinishStep, &in.FinishStep);
    d.AddCheck(o, "Rough from Center Outward", &in.Outward);
    d.AddCheck(o, "First Plunge on Circle Center", &in.PlungeAtCentre);
    d.AddCheck(o, "Stay Down Between Rough && Finish", &in.StayDown);
    StepoverExit(d, step, step);
    StepoverExit(d, step, rough);
    auto follow = [&d, pattern, finishOpt, top, roughStep, finishStep] {
        d.SetControlEnabled(pattern, in.Procedure != 1);
        d.SetControlEnabled(finishOpt, in.Procedure != 0);
        // The top is where either kind of levels starts.
        d.SetControlEnabled(top, in.RoughLevels || in.FinishLevels);
        d.SetControlEnabled(roughStep, in.RoughLevels);
        d.SetControlEnabled(finishStep, in.FinishLevels);
    };
    // The wall, the pilot hole and the path of the procedure chosen.
    f.Picture(p, [] {
        TCircularPocketInput v = in;
        v.Clockwise = direction == 0;
        v.HelicalFinish = finish == 1;
        return CircularPocketSketch(v);
    });
    d.OnEdited = [&f, &d, follow] {
        d.Store();
        follow();
        f.ShowPictures();
    };
    d.AddBottomButton("&Defaults", [&d, proc, clear, depth, roughStep, top, step, stock, pilot, draft, rough, fin,
                                     zfeed, follow] {
        d.SetControlText(proc, kProcedures[2]);
        const std::pair<int, const char*> texts[] = {{clear, "0.1"},  {depth, "-0.5"}, {roughStep, "-0.25"},
                                                     {top, "0.0"},    {step, "0.25"},  {stock, "0.0"},
                                                     {pilot, "0.375"}, {draft, "0.0"}, {rough, "5.0"},
                                                     {fin, "2.0"},    {zfeed, "1.0"}};
        for (const auto& [id, text] : texts) d.SetControlText(id, text);
        d.Store();
        follow();
    });
    f.Help("Circular_pocketing");
    d.OnOk = [&f] {
        if (!f.ReadNumbers()) return false;
        in.Clockwise = direction == 0;
        in.HelicalFinish = finish == 1;
        return WriteProgram([](tncpost& post) { return WriteCircularPocketProgram(in, CurrentMachine, post); });
    };
    d.Load();
    follow();
    f.ShowPictures();
    return d.Exec();
}

// ---- rectangle and slot pocket ----------------------------------------------------------------

int ShowRectanglePocketDialog() {
    static TRectanglePocketInput in;
    static int shape = 0, direction = 0;
    static struct {
        std::string Depth = "-0.5", Clear = "0.1", ZFeed = "2.0", Angle = "0.0000", Tool = "0.3750", Step = "0.25",
                    Stock = "0.0", Feed = "4.0", X = "0.0000", Y = "0.0000", Radius = "0.5000", Width = "6.0000",
                    Height = "4.0000", Top = "0.0", ZStep = "0.25", Entry = "0.75000";
    } t;
    TWizardForm f("Rectangle Pocketing");
    TBoundDialog& d = f.d;
    const int p = d.AddPage("Pocket");
    d.AddCombo(p, "Pocket Shape", {"Rectangle", "Slot"}, &shape);
    const int proc = d.AddCombo(p, "Cutting Procedure", {kProcedures[0], kProcedures[1], kProcedures[2]}, &in.Procedure);
    d.AddCombo(p, "Cutting Direction", {"CW", "CCW"}, &direction);
    const int depth = f.Number(p, "-Z- Cutting Depth :", &t.Depth, &in.Depth);
    const int clear = f.Number(p, "-Z- Clearance Plane :", &t.Clear, &in.Clearance);
    const int zfeed = f.Number(p, "-Z- Motion Feedrate :", &t.ZFeed, &in.ZFeed);
    f.Number(p, "Base Angle :", &t.Angle, &in.BaseAngle);
    const int tool = f.Number(p, "Tool Diameter: :", &t.Tool, &in.ToolDiameter);
    const int step = f.Number(p, "Cutter Stepover :", &t.Step, &in.Stepover);
    const int stock = f.Number(p, "Stock Allowance :", &t.Stock, &in.Stock);
    const int feed = f.Number(p, "Cutting Feedrate :", &t.Feed, &in.Feed);
    f.Number(p, "-X- Center :", &t.X, &in.CentreX);
    f.Number(p, "-Y- Center :", &t.Y, &in.CentreY);
    const int radius = f.Number(p, "Corner Radius :", &t.Radius, &in.CornerRadius);
    const int width = f.Number(p, "Width :", &t.Width, &in.Width);
    const int height = f.Number(p, "Height :", &t.Height, &in.Height);
    const int o = d.AddPage("Options");
    const int levels = d.AddGroup(o, "Multiple Depths");
    const int useLevels = d.AddCheck(levels, "Cut Using Multiple Depths", &in.Levels);
    const int top = f.Number(levels, "Top of Pocket in -Z-", &t.Top, &in.TopZ);
    const int zstep = f.Number(levels, "-Z- Depth Per Pass", &t.ZStep, &in.LevelStep);
    const int helix = d.AddGroup(o, "Helical Entry");
    d.AddCheck(helix, "Use Helical Entry", &in.HelicalEntry);
    const int entry = f.Number(helix, "Entry Diameter:", &t.Entry, &in.EntryDiameter);
    (void)width;
    // A slot's ends are half circles: its corner radius is half its height.
    auto shapeUpdate = [&d, radius, height] {
        const bool slot = shape == 1;
        d.SetControlEnabled(radius, !slot);
        if (slot) {
            double h = 0;
            TryEvaluateText(d.ControlText(height), h, false);
            d.SetControlText(radius, Text(h / 2));
        }
    };
    for (int id : {depth, clear, zfeed, tool, stock, feed, radius, width, height, top, zstep, entry})
        d.SetControlExit(id, [&d, id, shapeUpdate] {
            EvaluateEditField(d, id);
            shapeUpdate();
        });
    StepoverExit(d, step, step);
    // The outline of the shape and the path cutting it.
    f.Picture(p, [] {
        TRectanglePocketInput v = in;
        v.Slot = shape == 1;
        v.Clockwise = direction == 0;
        return RectanglePocketSketch(v);
    });
    d.OnEdited = [&f, &d, shapeUpdate] {
        const int was = shape;
        d.Store();
        if (shape != was) shapeUpdate();
        f.ShowPictures();
    };
    d.AddBottomButton("&Defaults", [&d, proc, useLevels, step, entry, tool, clear, depth, zstep, top, feed, zfeed,
                                     stock] {
        double dia = 0;
        TryEvaluateText(d.ControlText(tool), dia, false);
        d.SetControlText(proc, kProcedures[0]);
        in.Levels = false;
        d.Store();
        d.Load();
        (void)useLevels;
        const std::pair<int, std::string> texts[] = {{step, Text(0.75 * dia)}, {entry, Text(2 * dia)},
                                                     {clear, "0.1"},           {depth, "-0.5"},
                                                     {zstep, "0.25"},          {top, "0.0"},
                                                     {feed, "10.00"},          {zfeed, "8.0"},
                                                     {stock, "0.0"}};
        for (const auto& [id, text] : texts) d.SetControlText(id, text);
        d.Store();
    });
    f.Help("RectanglePocket");
    d.OnOk = [&f] {
        if (!f.ReadNumbers()) return false;
        in.Slot = shape == 1;
        in.Clockwise = direction == 0;
        return WriteProgram([](tncpost& post) { return WriteRectanglePocketProgram(in, CurrentMachine, post); });
    };
    d.Load();
    shapeUpdate();
    f.ShowPictures();
    return d.Exec();
}

}  // namespace nv
