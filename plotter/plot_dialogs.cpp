#include "plotter/plot_dialogs.h"

#include "controls/misc/bound_dialog.h"
#include "controls/misc/spinner.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/base/number_format.h"
#include "plotter/core/plot_helpers.h"
#include "shell/core/html_help.h"
#include "shell/maths/wmathlib.h"

namespace nv {



namespace {

std::string Four(double v) { return platform::FloatToStrF(v, platform::FloatFormat::ffFixed, 15, 4, '.'); }

double Number(const std::string& text) {
    double v = 0;
    if (!TryEvaluateText(text, v, false)) v = 0;
    return v;
}

}  // namespace

bool ShowPlotConfigWarning(const std::string& text) {
    TBoundDialog d("Error");
    int page = d.AddPage("Error");
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        d.AddLabel(page, text.substr(at, end - at));
        at = end + 2;
    }
    bool setup = false;
    d.HideStandardButtons();
    d.AddBottomButton("OK", [&d] { d.Close(platform::mrOk); });
    // The way to the setup from here: without it a new machine could not plot.
    d.AddBottomButton("&Setup...", [&] {
        setup = true;
        d.Close(platform::mrOk);
    });
    d.AddBottomButton("Help", [] { ShowHelpTopic("PlotSetuperror"); });
    d.Exec();
    return setup;
}

bool ShowDxfImportOptions(TFixtureDxfOptions& o) {
    bool all = o.AllLayers;
    int colour = std::clamp(o.Color, 1, 15);
    std::string layer = o.AllLayers ? std::string() : std::to_string(o.Layer);
    std::string texts[6] = {Four(o.XOffset), Four(o.YOffset), Four(o.ZOffset),
                            Four(o.Rotation), Four(o.XBase), Four(o.YBase)};
    for (std::string& t : texts)
        if (t == "0.0000") t = "0.0";
    TBoundDialog d("DXF Import");
    int page = d.AddPage("Options");
    d.AddCheck(page, "All Layers", &all);
    d.AddText(page, "Layer", &layer);
    const char* labels[6] = {"X Offset", "Y Offset", "Z Offset", "Rotation Angle", "X Base", "Y Base"};
    for (int n = 0; n < 6; ++n) d.AddText(page, labels[n], &texts[n]);
    d.AddSpin(page, "Color", 1, 15, &colour);
    d.OnOk = [&d, &all, &layer, &texts] {
        d.Store();
        int v = 0;
        if (!all && !platform::TryStrToInt(layer, v)) {
            platform::MessageDlg("'" + layer + "' is not a valid integer value", platform::MsgDlgType::mtError,
                                 platform::mbOK);
            return false;
        }
        for (std::string& t : texts) {
            double value = 0;
            if (!TryEvaluateText(t.empty() ? std::string("0") : t, value, false)) {
                platform::MessageDlg("Error in Expression: " + t, platform::MsgDlgType::mtError, platform::mbOK);
                return false;
            }
        }
        return true;
    };
    d.Load();
    if (d.Exec() != 1) return false;
    d.Store();
    o.AllLayers = all;
    if (!all) platform::TryStrToInt(layer, o.Layer);
    o.Color = colour;
    double* fields[6] = {&o.XOffset, &o.YOffset, &o.ZOffset, &o.Rotation, &o.XBase, &o.YBase};
    for (int n = 0; n < 6; ++n) *fields[n] = Number(texts[n]);
    return true;
}

bool ShowPlotOptions(TPlotState& state) {
    TPlotSettings s = state.Settings;
    TBoundDialog d("Plotter Options");
    int general = d.AddPage("General");
    d.AddCheck(general, "Edit Mode (Stop on Errors)", &s.Edit);
    d.AddCheck(general, "Limit Checking", &s.Limits);
    d.AddCheck(general, "Sub Program Mode", &s.Sub);
    d.AddCheck(general, "Use Rotary Positions", &s.UseRotary);
    d.AddCheck(general, "Check Roughing Canned Cycles", &s.ChkCyc);
    int display = d.AddPage("Display");
    d.AddCheck(display, "Direction Arrows", &s.Arrows);
    d.AddCheck(display, "Show Dashed Lines for Rapid", &s.Dash);
    d.AddCheck(display, "Show Ruler", &s.Ruler);
    d.AddCheck(display, "Show Axis", &s.Axis);
    d.AddCheck(display, "Black Background", &s.BlackBack);
    d.AddCheck(display, "Show Grid", &s.Grid);
    d.AddSpin(display, "Set Rapid Color", 0, 15, &s.RapColor);
    int offsets = d.AddPage("Work Offsets");
    const char* axes[6] = {"-X-", "-Y-", "-Z-", "-A-", "-B-", "-C-"};
    std::string texts[6][6];
    int ids[6][6];
    for (int n = 0; n < 6; ++n) {
        int group = d.AddGroup(offsets, "G" + std::to_string(54 + n));
        for (int a = 0; a < 6; ++a) {
            texts[n][a] = Four(state.WorkOffsets[size_t(n + 1)][size_t(a + 1)]);
            ids[n][a] = d.AddText(group, axes[a], &texts[n][a]);
            // Each field is evaluated when it is left and shown with four decimals.
            d.SetControlExit(ids[n][a], [&d, id = ids[n][a]] { d.SetControlText(id, Four(Number(d.ControlText(id)))); });
        }
    }
    d.AddButton(offsets, "Clear", [&] {
        for (int n = 0; n < 6; ++n)
            for (int a = 0; a < 6; ++a) d.SetControlText(ids[n][a], Four(0));
    });
    d.AddBottomButton("Help", [] { ShowHelpTopic("PlotSetup"); });
    d.Load();
    if (d.Exec() != platform::mrOk) return false;
    for (int n = 0; n < 6; ++n)
        for (int a = 0; a < 6; ++a) state.WorkOffsets[size_t(n + 1)][size_t(a + 1)] = Number(texts[n][a]);
    state.Settings = s;
    return true;
}

bool Show3DViewSetup(TEyeSetup& eye) {
    TEyeSetup e = eye;
    std::string x, y, z;
    TBoundDialog d("3D View Setup");
    int page = d.AddPage("Eye");
    int ix = d.AddText(page, "X - Eye", &x), iy = d.AddText(page, "Y - Eye", &y), iz = d.AddText(page, "Z - Eye", &z);
    auto show = [&] {
        FormatReal(false, x, e.X);
        FormatReal(false, y, e.Y);
        FormatReal(false, z, e.Z);
        d.SetControlText(ix, x);
        d.SetControlText(iy, y);
        d.SetControlText(iz, z);
    };
    auto read = [&] {
        e.X = Number(d.ControlText(ix));
        e.Y = Number(d.ControlText(iy));
        e.Z = Number(d.ControlText(iz));
    };
    for (int id : {ix, iy, iz}) d.SetControlExit(id, [&] {
        read();
        show();
    });
    int preset = 0;
    d.AddCombo(page, "View", {"Isometric", "Right Side", "Left Side", "Front", "Back", "Top"}, &preset);
    d.AddButton(page, "Apply View", [&] {
        static const char* names[6] = {"Isometric", "Right Side", "Left Side", "Front", "Back", "Top"};
        d.Store();
        e.Preset(names[std::clamp(preset, 0, 5)]);
        show();
    });
    // The star spinner turns the eye by its step: up and down the polar
    // angle, left and right the azimuth (a star with a centre button gives
    // the default view there, as the "Default" button does).
    auto* star = new TUiSpinner(d.ControlOwner());
    star->SetName("UiSpinner1");
    star->SetStyle(stPlainStar);
    star->SetBounds(0, 0, 49, 49);
    star->SetMaximumSize(49, 49);
    star->SetHint("Rotate View, Center Button for Default");
    star->SetDelta(5.0);
    star->SetAcceleration(5);
    star->SetAutoRepeat(true);
    star->SetDelayTime(500);
    star->SetWrapMode(true);
    star->OnClick = [&](TUiSpinner&, TUiSpinState state, double delta, bool) {
        read();
        if (state == spUp) e.Spin(1, 0, delta);
        else if (state == spDown) e.Spin(-1, 0, delta);
        else if (state == spLeft) e.Spin(0, -1, delta);
        else if (state == spRight) e.Spin(0, 1, delta);
        else if (state == spCenter) e.Default();
        show();
    };
    d.AddCustom(page, "", star, nullptr, nullptr);
    d.AddButton(page, "Nearer", [&] { read(), e.Nearer(), show(); });
    d.AddButton(page, "Farther", [&] { read(), e.Farther(), show(); });
    d.AddButton(page, "Default", [&] { e.Default(), show(); });
    d.AddBottomButton("Help", [] { ShowHelpContext(10025); });
    FormatReal(false, x, e.X);
    FormatReal(false, y, e.Y);
    FormatReal(false, z, e.Z);
    d.Load();
    if (d.Exec() != platform::mrOk) return false;
    read();
    eye = e;
    return true;
}

bool ChooseStandardColor(int& index) {
    int i = std::clamp(index, 0, 15);
    TBoundDialog d("Standard Colors");
    int page = d.AddPage("Color");
    d.AddSpin(page, "Color index (0 black .. 15 white)", 0, 15, &i);
    d.AddBottomButton("Help", [] { ShowHelpTopic("PlotColor"); });
    d.Load();
    if (d.Exec() != platform::mrOk) return false;
    index = i;
    return true;
}

}  // namespace nv
