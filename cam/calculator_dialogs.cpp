#include "cam/calculator_dialogs.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "cam/core/drill_depth.h"
#include "cam/core/g76_cycle.h"
#include "cam/core/speed_feed.h"
#include "cam/core/text_engraving.h"
#include "cam/core/triangle_solver.h"
#include "cam/core/wizard_sketch.h"
#include "cam/wizard_form.h"
#include "controls/misc/bound_dialog.h"
#include "geometry/ncpost.h"
#include "machine/numeric_edit.h"
#include "platform/base/clipboard.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/base/process_start.h"
#include "shell/core/html_help.h"
#include "shell/core/shared_vars.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

std::string g_fontFolder;

// A field's number, 0 when it holds none (its exit handler has said so).
double Quiet(const std::string& text) {
    double v = 0;
    TryEvaluateText(text, v, false);
    return v;
}

// The index of the ticked radio of a group, 0 when none is.
int Ticked(const std::vector<bool>& radios) {
    for (size_t i = 0; i < radios.size(); ++i)
        if (radios[i]) return int(i);
    return 0;
}

}  // namespace

std::string EngraverFontFolder() { return g_fontFolder.empty() ? platform::ProgramFolder() : g_fontFolder; }

void SetEngraverFontFolder(const std::string& folder) {
    g_fontFolder = folder;
    if (!g_fontFolder.empty() && g_fontFolder.back() != '/') g_fontFolder += '/';
}

// ---- engraving --------------------------------------------------------------------------------

int ShowEngraverDialog() {
    static TEngraveInput in;
    static bool layout[3] = {true, false, false};
    static struct {
        std::string Height = "1.0", Width = "0.75", Space = "100.0", Angle = "0.0", Radius = "1.0", X = "0.0",
                    Y = "0.0", Depth = "-.05", Clear = "0.1", Feed = "5.0";
    } t;
    TWizardForm f("Ingraver");
    TBoundDialog& d = f.d;
    const int p = d.AddPage("Ingraver");
    d.AddText(p, "Text To Engrave", &in.Text);
    std::vector<std::string> fonts;
    for (const TEngraveFont& font : kEngraveFonts) fonts.push_back(font.Caption);
    const int font = d.AddCombo(p, "Font Style", fonts, &in.Font);
    const int type = d.AddGroup(p, "Text Type");
    const int linear = d.AddRadio(type, "Linear", &layout[0]);
    d.AddRadio(type, "CW - Arc", &layout[1]);
    d.AddRadio(type, "CCW - Arc", &layout[2]);
    const int height = f.Number(p, "Text Height", &t.Height, &in.Height);
    const int width = f.Number(p, "Width % of Height", &t.Width, &in.WidthFactor);
    const int space = f.Number(p, "% Space Between", &t.Space, &in.Spacing);
    const int angle = f.Number(p, "Text Base Angle", &t.Angle, &in.Angle);
    const int radius = f.Number(p, "Arc Radius", &t.Radius, &in.Radius);
    f.Number(p, "-X- Start/Center", &t.X, &in.StartX);
    f.Number(p, "-Y- Start/Center", &t.Y, &in.StartY);
    d.AddCheck(p, "Mirrored", &in.Mirrored);
    const int depth = f.Number(p, "-Z- Depth", &t.Depth, &in.Depth);
    const int clear = f.Number(p, "-Z- Clearance", &t.Clear, &in.Clearance);
    f.Number(p, "Feed", &t.Feed, &in.Feed);
    auto typeChanged = [&d, angle, radius] {
        const bool arc = !layout[0];
        d.SetControlCaption(angle, arc ? "Start Angle" : "Text Base Angle");
        d.SetControlEnabled(radius, arc);
    };
    d.AddBottomButton("&Defaults", [&d, font, linear, height, width, space, angle, radius, depth, clear, typeChanged] {
        d.SetControlText(font, kEngraveFonts[5].Caption);
        d.ClickButton(linear);
        d.SetControlText(height, FixedReal(0.5));
        d.SetControlText(width, "0.75");
        d.SetControlText(space, "100.0");
        d.SetControlText(angle, "0.0");
        d.SetControlText(radius, "2.0");
        d.SetControlText(depth, "-0.5");
        d.SetControlText(clear, "0.1");
        d.Store();
        typeChanged();
    });
    f.Help("INGRAVER");
    // The text on its base line or arc, and a sample of the font chosen.
    auto shown = [] {
        TEngraveInput v = in;
        v.Layout = Ticked({layout[0], layout[1], layout[2]});
        return v;
    };
    f.Picture(p, [shown] { return EngravingSketch(shown(), EngraverFontFolder()); });
    f.Picture(p, [shown] { return FontSampleSketch(shown(), EngraverFontFolder()); }, 260, 80);
    d.OnEdited = [&f, &d, typeChanged] {
        d.Store();
        typeChanged();
        f.ShowPictures();
    };
    d.OnOk = [&f] {
        if (!f.ReadNumbers()) return false;
        in.Layout = Ticked({layout[0], layout[1], layout[2]});
        const std::string folder = EngraverFontFolder();
        return WriteProgram(
            [&folder](tncpost& post) { return WriteEngravingProgram(in, folder, CurrentMachine, post); });
    };
    d.Load();
    typeChanged();
    f.ShowPictures();
    return d.Exec();
}

// ---- speed and feed ---------------------------------------------------------------------------

int ShowSpeedFeedDialog() {
    static TSpeedFeedFields s;
    static bool mode[2] = {true, false}, units[2] = {true, false};
    TWizardForm f("Speed & Feed Calculator");
    TBoundDialog& d = f.d;
    const int p = d.AddPage("Speed and Feed");
    const int modes = d.AddGroup(p, "Mode");
    d.AddRadio(modes, "Milling", &mode[0]);
    d.AddRadio(modes, "Turning", &mode[1]);
    const int unitGroup = d.AddGroup(p, "Units");
    d.AddRadio(unitGroup, "Inch", &units[0]);
    d.AddRadio(unitGroup, "Metric", &units[1]);
    std::map<int, int> cases;  // field -> recalculation
    auto field = [&d, &cases](int page, const std::string& label, std::string* text, int kase) {
        const int id = d.AddText(page, label, text);
        cases[id] = kase;
        return id;
    };
    const int diameter = field(p, "Tool Diameter", &s.Diameter, sfFromSurfaceSpeed);
    const int teethGroup = d.AddGroup(p, "");
    const int teeth = field(teethGroup, "Number of Teeth", &s.Teeth, sfFromSurfaceSpeed);
    const int chipGroup = d.AddGroup(p, "");
    field(chipGroup, "Chip Load Per Tooth", &s.ChipLoad, 0);
    field(p, "RPM", &s.Rpm, sfFromRpm);
    const int fpm = field(p, "FPM", &s.SurfaceSpeed, sfFromSurfaceSpeed);
    const int ipm = field(p, "IPM", &s.FeedPerMinute, sfFromFeed);
    const int ipr = field(p, "IPR", &s.FeedPerRev, sfFromFeedPerRev);
    field(p, "Cut Length", &s.CutLength, sfFromSurfaceSpeed);
    field(p, "Acceleration (g)", &s.Acceleration, sfFromSurfaceSpeed);
    const int thinning = d.AddGroup(p, "Chip Thinning");
    field(thinning, "Radial Depth of Cut", &s.RadialDepth, 0);
    field(thinning, "Adjusted Chip Load", &s.AdjustedChipLoad, 0);
    field(thinning, "Adjusted IPM", &s.AdjustedFeed, 0);
    const int time = d.AddLabel(p, s.CutTime);
    for (const auto& [id, kase] : cases) {
        d.SetControlExit(id, [&d, id = id, kase = kase, time] {
            EvaluateEditField(d, id);
            d.Store();
            if (kase == 0) return;
            const TSpeedFeedFields before = s;
            if (const std::string m = RecalculateSpeedFeed(s, kase); !m.empty()) {
                s = before;
                ShowCamError(m);
                return;
            }
            d.Load();
            d.SetControlCaption(time, s.CutTime);
        });
    }
    // Mode and units relabel the fields; nothing is recalculated.
    static bool wasTurning = false;
    wasTurning = mode[1];
    auto relabel = [&d, diameter, teeth, teethGroup, chipGroup, fpm, ipm, ipr] {
        s.Metric = units[1];
        s.Turning = mode[1];
        d.SetControlCaption(fpm, s.Metric ? "M/min" : "FPM");
        d.SetControlCaption(ipm, s.Metric ? "MM/min" : "IPM");
        d.SetControlCaption(ipr, s.Metric ? "MM/rev" : "IPR");
        d.SetControlCaption(diameter, s.Turning ? "Turned Diameter" : "Tool Diameter");
        if (s.Turning && !wasTurning) {
            s.Teeth = "1.0";
            s.ChipLoad = s.FeedPerRev;
            d.Load();
        }
        wasTurning = s.Turning;
        d.SetGroupVisible(teethGroup, !s.Turning);
        d.SetGroupVisible(chipGroup, !s.Turning);
        d.SetControlEnabled(teeth, !s.Turning);
    };
    d.OnEdited = [&d, relabel] {
        const bool m0 = mode[1], u0 = units[1];
        d.Store();
        if (mode[1] != m0 || units[1] != u0 || mode[1] != s.Turning || units[1] != s.Metric) relabel();
    };
    d.AddBottomButton("&Help", [] { ShowHelpContext(10048); });
    d.OnOk = [] {
        platform::SetClipboardText(SpeedFeedReport(s));
        return true;
    };
    d.Load();
    relabel();
    return d.Exec();
}

// ---- drill depth ------------------------------------------------------------------------------

int ShowDrillDepthDialog() {
    static int typeIndex = 0, drillIndex = -1, firstDrill = 0;
    static TDrillDepthInput in;
    static struct {
        std::string Diameter = "0.37500", Tip = "118.0", Value = "-0.5", Top = "0.0", Extra = "0.0";
    } t;
    static const char* const kValueCaptions[] = {"Absolute -Z- Position to Drill To :", "Chamfer Diameter :",
                                                 "Center Drill Hole Diameter :", "Depth for Full Diameter :",
                                                 "Depth to Drill Through :"};
    TWizardForm f("Drill Depth Calculator");
    TBoundDialog& d = f.d;
    const int p = d.AddPage("Drill Depth");
    const int type = d.AddCombo(p, "Specify Depth By:",
                                {"Absolute -Z- Location", "Chamfer Diameter", "Center-Drill", "Full Depth", "Through"},
                                &typeIndex);
    const int diameter = f.Number(p, "Tool Diameter:", &t.Diameter, &in.ToolDiameter);
    const int tip = f.Number(p, "Drill Tip Angle :", &t.Tip, &in.TipAngle);
    const int value = f.Number(p, kValueCaptions[0], &t.Value, &in.Value);
    const int top = f.Number(p, "-Z- Top of Part:", &t.Top, &in.Top);
    const int extra = f.Number(p, "Additional -Z-:", &t.Extra, &in.Extra);
    const int group = d.AddGroup(p, "Center Drill Information");
    const int drills = d.AddCombo(group, "", {}, &drillIndex);
    d.AddLabel(group, "Note: Only Center Drills Large / Small Enough to generate the Hole Diameter Speficied Above "
                      "Will be Shown");
    const int result = d.AddLabel(p, "Z-0.5000");
    // The depth from the fields as they stand; the reason where there is none.
    auto compute = [&f](double& z) {
        f.d.Store();
        in.ToolDiameter = Quiet(t.Diameter);
        in.TipAngle = Quiet(t.Tip);
        in.Value = Quiet(t.Value);
        in.Top = Quiet(t.Top);
        in.Extra = Quiet(t.Extra);
        in.Type = typeIndex + 1;
        in.Drill = drillIndex >= 0 ? firstDrill + drillIndex : -2;
        return ComputeDrillDepth(in, z);
    };
    // The drill at the depth found, with its point angle.
    f.Picture(p, [compute] {
        double z = 0;
        compute(z);
        return DrillDepthSketch(in);
    }, 380, 200);
    auto showDepth = [&f, &d, compute, result] {
        double z = 0;
        const std::string m = compute(z);
        d.SetControlCaption(result, m.empty() ? "Z" + FixedReal(z) : m);
        f.ShowPictures();
    };
    auto fillDrills = [&d, drills, value] {
        d.Store();
        t.Value = FixedReal(std::fabs(Quiet(t.Value)));
        d.SetControlText(value, t.Value);
        const std::vector<std::string> items = CenterDrillItems(Quiet(t.Value), firstDrill);
        drillIndex = items.empty() ? -1 : 0;
        d.SetComboItems(drills, items, drillIndex);
        if (items.empty()) ShowCamError(kNoCenterDrillMessage);
    };
    auto typeChanged = [&d, drills, extra, value, fillDrills, showDepth] {
        d.Store();
        d.SetControlVisible(extra, typeIndex == ddThrough - 1);
        d.SetControlEnabled(drills, typeIndex == ddCenterDrill - 1);
        d.SetControlCaption(value, kValueCaptions[typeIndex]);
        if (typeIndex == ddCenterDrill - 1) fillDrills();
        showDepth();
    };
    for (int id : {diameter, top, extra}) {
        d.SetControlExit(id, [&d, id, showDepth] {
            EvaluateEditField(d, id);
            showDepth();
        });
    }
    d.SetControlExit(value, [&d, value, drills, fillDrills, showDepth] {
        EvaluateEditField(d, value);
        if (typeIndex == ddCenterDrill - 1) {
            fillDrills();
        } else {
            drillIndex = -1;
            d.SetComboItems(drills, {}, -1);
        }
        showDepth();
    });
    d.SetControlExit(tip, [&d, tip, showDepth] {
        if (EvaluateEditField(d, tip) <= 0) {
            platform::MessageDlg("Tip Angle Must be Greater than Zero", platform::MsgDlgType::mtWarning,
                                 platform::mbOK);
            d.FocusControl(tip);
        }
        showDepth();
    });
    static int lastType = -1;
    lastType = typeIndex;
    d.OnEdited = [&d, typeChanged, showDepth] {
        d.Store();
        if (typeIndex != lastType) {
            lastType = typeIndex;
            typeChanged();
        } else {
            showDepth();
        }
    };
    d.AddBottomButton("&Defaults", [&d, type, diameter, tip, value] {
        d.SetControlText(type, "Absolute -Z- Location");
        d.SetControlText(diameter, "0.250000");
        d.SetControlText(tip, "118.0");
        d.SetControlText(value, FixedReal(-0.5));
    });
    f.Help("DrillDepthCalculator");
    d.OnOk = [&f, compute] {
        if (!f.ReadNumbers()) return false;
        double z = 0;
        if (const std::string m = compute(z); !m.empty()) {
            ShowCamError(m);
            return false;
        }
        platform::SetClipboardText(FixedReal(z));
        return true;
    };
    d.Load();
    typeChanged();
    return d.Exec();
}

// ---- triangle solver --------------------------------------------------------------------------

int ShowTriangleDialog() {
    static TTriangle given;
    static std::string text[6] = {"0.0", "0.0", "0.0", "0.0", "0.0", "0.0"};
    TWizardForm f("Triangle Solutions");
    TBoundDialog& d = f.d;
    const int p = d.AddPage("Triangle");
    const char* const names[6] = {"Side \"A\"", "Side \"B\"", "Side \"C\"", "Angle \"a\"", "Angle \"b\"",
                                  "Angle \"c\""};
    int first = 0;
    for (int i = 0; i < 6; ++i) {
        const int id = f.Number(p, names[i], &text[i], i < 3 ? &given.Side[i] : &given.Angle[i - 3]);
        if (i == 0) first = id;
    }
    d.AddLabel(p, "Angle a lies opposite side A, b opposite B, c opposite C.");
    // The naming, and the triangle itself once the parts given solve one.
    f.Picture(p, [] { return TriangleSketch(given); }, 380, 200);
    d.OnEdited = [&f, &d] {
        d.Store();
        f.ShowPictures();
    };
    d.AddBottomButton("&Help", [] { ShowHelpContext(104); });
    d.OnOk = [&f] {
        if (!f.ReadNumbers()) return false;
        TTriangle solved;
        if (const int code = SolveTriangle(given, solved); code != teNone) {
            ShowCamError(TriangleErrorMessage(code));
            return false;
        }
        platform::SetClipboardText(TriangleReport(solved));
        return true;
    };
    d.Load();
    f.ShowPictures();
    d.FocusControl(first);
    return d.Exec();
}

bool StartSystemCalculator() {
    // The desktops' calculators, the most common first.
    for (const char* program : {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"})
        if (platform::StartProcess({program}, "") == 0) return true;
    return false;
}

}  // namespace nv
