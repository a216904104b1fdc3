#include "ncutil/utility_dialogs.h"

#include "machine/numeric_edit.h"
#include "platform/base/message_box.h"
#include "platform/base/number_format.h"
#include "controls/misc/bound_dialog.h"
#include "controls/misc/fs_folder_dialog.h"
#include "platform/gui/common_dialogs.h"
#include "shell/core/html_help.h"
#include "shell/maths/wmathlib.h"

namespace nv {

using platform::MessageDlg;
using platform::MsgDlgType;

namespace {

void Help(TBoundDialog& d, unsigned context) {
    d.AddBottomButton("&Help", [context] { ShowHelpContext(context); });
}
void HelpTopic(TBoundDialog& d, const std::string& topic) {
    d.AddBottomButton("&Help", [topic] { ShowHelpTopic(topic); });
}

void Error(const std::string& text) { MessageDlg(text, MsgDlgType::mtError, platform::mbOK); }

// Runs the dialog on copies of the values; OK (and only OK) keeps them.
template <typename T>
bool Edit(T& values, TBoundDialog& d, T& work) {
    d.Load();
    if (d.Exec() != platform::mrOk) return false;
    values = work;
    return true;
}

}  // namespace

TNcUtilitySession& NcUtilitySession() {
    static TNcUtilitySession s;
    return s;
}

void EditUtilityOptions(TZVXSetupDlg& store, const TNcUtilityOptions& options) {
    bool edited = store.SettingsModified;
    store.Edit().Utility = options;
    store.SettingsModified = edited;
}

TResequenceOptions ResequenceOptionsOf(const TNcUtilityOptions& o, const TNcUtilitySession& s) {
    return ResequenceOptionsFrom(o.snum, o.nincr, o.maxdig, o.Seqchrs, o.skpchrs, o.lzeros, s.ToolsOnly, s.Recalc,
                                 s.Remove);
}

TReformatOptions ReformatOptionsOf(const TNcUtilityOptions& o, const TNcUtilitySession& s) {
    TReformatOptions r;
    r.Regs = o.ReformatRegs;
    r.Cbrefreg = o.Cbrefreg;
    r.Cbgcode = o.Cbgcode;
    r.Cbcmt = o.Cbcmt;
    r.Cbusesub = o.Cbusesub;
    r.CBMixok = s.MixOk;
    for (int i = 0; i < ReformatSubstitutionRows; ++i)
        r.Substitutions[static_cast<size_t>(i)] = {o.SubstOld[static_cast<size_t>(i + 1)],
                                                   o.SubstNew[static_cast<size_t>(i + 1)]};
    return r;
}

TArithmeticOptions ArithmeticOptionsOf(const TNcUtilityOptions& o) {
    TArithmeticOptions a;
    a.Regs = o.ArithRegs;
    a.Amount = EvaluateText(o.Amount);
    a.Op = static_cast<TArithOp>(std::clamp(o.AroPpr, 1, 4));
    return a;
}

TMakeColumnsOptions MakeColumnsOptionsOf(const TNcUtilityOptions& o) {
    return {o.Regorder, platform::StrToInt(o.tabw)};
}

TLineBeginEndOptions LineBeginEndOptionsOf(const TNcUtilityOptions& o) { return {o.Bfrom, o.Bto, o.Efrom, o.Eto}; }

bool ShowResequenceDialog(TNcUtilityOptions& o, TNcUtilitySession& s) {
    TNcUtilityOptions wo = o;
    TNcUtilitySession ws = s;
    TBoundDialog d(ResequenceCaption);
    std::vector<int> numbering;
    int page = AddResequenceRows(d, wo, numbering);
    numbering.push_back(d.AddCheck(page, "Sequence Tool Numbers Only", &ws.ToolsOnly));
    numbering.push_back(d.AddCheck(page, "Recalculate G70..75, GOTO, M97", &ws.Recalc));
    d.AddCheck(page, "Remove ALL Sequence Numbers", &ws.Remove);
    auto states = [&] {
        for (int id : numbering) d.SetControlEnabled(id, !ws.Remove);
    };
    d.OnEdited = [&] {
        d.Store();
        states();
    };
    d.OnOk = [&] {
        try {
            ResequenceOptionsOf(wo, ws);
        } catch (const platform::Exception& e) {
            Error(e.Message());
            return false;
        }
        return true;
    };
    d.Load();
    states();
    if (d.Exec() != platform::mrOk) return false;
    o = wo;
    s = ws;
    return true;
}

bool ShowReformatDialog(TNcUtilityOptions& o, TNcUtilitySession& s, const std::vector<std::string>& machines,
                        const std::string& current) {
    TNcUtilityOptions wo = o;
    TNcUtilitySession ws = s;
    TBoundDialog d(ReformatCaption);
    TReformatRows rows(d, wo, machines);
    d.AddCheck(rows.Page(), "Allow Mixed Decimal/Trailing", &ws.MixOk);
    d.OnEdited = [&] {
        d.Store();
        rows.States();
    };
    d.OnOk = [&] {
        if (rows.Target().empty()) {
            Error("Select the New Machine");
            return false;
        }
        if (rows.Target() == current) {
            Error("Current Machine && New Machine Are the Same");
            return false;
        }
        return true;
    };
    d.Load();
    rows.States();
    if (d.Exec() != platform::mrOk) return false;
    wo.ReformatTarget = rows.Target();
    o = wo;
    s = ws;
    return true;
}

bool ShowArithmeticDialog(TNcUtilityOptions& o) {
    TNcUtilityOptions wo = o;
    TBoundDialog d(ArithmeticCaption);
    TArithmeticRows rows(d, wo);
    d.OnOk = [&] {
        wo.AroPpr = rows.Operation();
        double amountValue = 0;
        if (!TryEvaluateText(wo.Amount, amountValue)) return false;
        std::string refusal = ArithmeticOptionsError({wo.ArithRegs, amountValue, static_cast<TArithOp>(wo.AroPpr)});
        if (!refusal.empty()) Error(refusal);
        return refusal.empty();
    };
    return Edit(o, d, wo);
}

bool ShowFeedSpeedDialog(TNcUtilitySession& s) {
    TNcUtilitySession ws = s;
    ws.FeedPosition = ws.SpeedPosition = 0;  // each showing starts at 100 %
    TBoundDialog d("Feed / Speed Override");
    int page = d.AddPage("Override");
    // Each slider with its percentage label below it.
    d.AddSlider(page, "Feed Rate Override", -50, 50, &ws.FeedPosition);
    int flab = d.AddLabel(page, "100%");
    d.AddSlider(page, "Spindle Speed Override", -50, 50, &ws.SpeedPosition);
    int slab = d.AddLabel(page, "100%");
    d.OnEdited = [&] {
        d.Store();
        d.SetControlCaption(flab, OverrideLabel(OverridePercent(ws.FeedPosition)));
        d.SetControlCaption(slab, OverrideLabel(OverridePercent(ws.SpeedPosition)));
    };
    Help(d, FeedSpeedHelpContext);
    return Edit(s, d, ws);
}

bool ShowMakeColumnsDialog(TNcUtilityOptions& o) {
    TNcUtilityOptions wo = o;
    TBoundDialog d(MakeColumnsCaption);
    AddMakeColumnsRows(d, wo);
    d.OnOk = [&] {
        int w;
        if (platform::TryStrToInt(wo.tabw, w)) return true;
        Error("'" + wo.tabw + "' is not a valid integer value");
        return false;
    };
    return Edit(o, d, wo);
}

bool ShowSpacesDialog(TNcUtilitySession& s) {
    TNcUtilitySession ws = s;
    bool remove = !ws.AddSpaces;
    TBoundDialog d("Add / Remove Spaces");
    int page = d.AddPage("Spaces");
    int group = d.AddGroup(page, "Add / Remove Spaces");
    d.AddRadio(group, "Remove Spaces Between Registers", &remove);
    d.AddRadio(group, "Add Spaces Between Registers", &ws.AddSpaces);
    Help(d, SpacesHelpContext);
    return Edit(s, d, ws);
}

bool ShowLineBeginEndDialog(TNcUtilityOptions& o) {
    TNcUtilityOptions wo = o;
    TBoundDialog d(LineBeginEndCaption);
    AddLineBeginEndRows(d, wo);
    return Edit(o, d, wo);
}

bool ShowSwapDialog(TNcUtilitySession& s) {
    TNcUtilitySession ws = s;
    TBoundDialog d("Swap Text (Exchange)");
    int page = d.AddPage("Swap");
    d.AddText(page, "Swap:", &ws.SwapA);
    d.AddText(page, "WIth:", &ws.SwapB);
    d.AddCheck(page, "Match Case", &ws.SwapMatchCase);
    d.OnOk = [&] {
        std::string refusal = SwapOptionsError({ws.SwapA, ws.SwapB, ws.SwapMatchCase});
        if (!refusal.empty()) Error(refusal);
        return refusal.empty();
    };
    HelpTopic(d, "Swaper");
    return Edit(s, d, ws);
}

bool ShowCleanupDialog(TNcUtilityOptions& o) {
    TNcUtilityOptions wo = o;
    TBoundDialog d(CleanupCaption);
    AddCleanupRows(d, wo);
    return Edit(o, d, wo);
}

bool ShowSplitterDialog(TNcUtilitySession& s) {
    TNcUtilitySession ws = s;
    bool ask = ws.Split.Mode != 2, always = ws.Split.Mode == 2;
    TBoundDialog d("File Splitter");
    int page = d.AddPage("Split");
    int group = d.AddGroup(page, "Splitting Options");
    d.AddRadio(group, "Split to Files (Ask Before Overwrite)", &ask);
    d.AddRadio(group, "Split to Files (Always Overwrite)", &always);
    int folder = d.AddText(page, "Output Folder", &ws.Split.Folder);
    d.AddButton(page, "...", [&] {
        std::string f = d.ControlText(folder);
        if (BrowseForFolder("Output Folder", f)) d.SetControlText(folder, f);
    });
    d.AddText(page, "Output File Extension ", &ws.Split.Ext);
    d.AddText(page, "Output File Prefix", &ws.Split.Prefix);
    d.AddText(page, "Output File Suffix", &ws.Split.Suffix);
    d.OnOk = [&] {
        ws.Split.Mode = always ? 2 : 1;
        return true;
    };
    Help(d, SplitterHelpContext);
    return Edit(s, d, ws);
}

TTransformOptions TransformOptionsOf(const TNcUtilitySession& s) {
    TTransformOptions o;
    o.Op = static_cast<TTransformOp>(std::clamp(s.TransformOp, 0, 3));
    const std::string* v = s.Values[static_cast<int>(o.Op)];
    o.V1 = EvaluateText(v[0]);
    o.V2 = EvaluateText(v[1]);
    o.V3 = EvaluateText(v[2]);
    o.Plane = s.Plane;
    o.InputAbsolute = s.InputAbsolute;
    o.OutputAbsolute = s.OutputAbsolute;
    o.StartPosition = s.StartPosition;
    o.StartX = EvaluateText(s.Start[0]);
    o.StartY = EvaluateText(s.Start[1]);
    o.StartZ = EvaluateText(s.Start[2]);
    return o;
}

bool ShowTransformDialog(TNcUtilitySession& s) {
    TNcUtilitySession ws = s;
    TBoundDialog d("Rotate / Mirror / Scale / Translate / Abs / Inc");
    int page = d.AddPage("Transform");
    d.AddCombo(page, "Operation", {"Rotate", "Mirror", "Scale", "Translate"}, &ws.TransformOp);
    const char* labels[4][3] = {{"-X-Center", "-Y-Center", "Angle:"},
                                {"-X-Center", "-Y-Center", "Angle:"},
                                {"-X-Center", "-Y-Center", "Scale"},
                                {"-X- Offset", "-Y-Offset", "-Z- Offset"}};
    const char* groups[4] = {"Rotate", "Mirror", "Scale", "Translate"};
    int centreLabels[3][2] = {};
    for (int op = 0; op < 4; ++op) {
        int g = d.AddGroup(page, groups[op]);
        for (int k = 0; k < 3; ++k) {
            int id = d.AddText(g, labels[op][k], &ws.Values[op][k]);
            d.SetControlExit(id, [&d, id] { EvaluateEditField(d, id); });
            if (op < 3 && k < 2) centreLabels[op][k] = id;
        }
    }
    bool inInc = !ws.InputAbsolute, outInc = !ws.OutputAbsolute;
    int in = d.AddGroup(page, "Input Mode");
    d.AddRadio(in, "Abs", &ws.InputAbsolute);
    d.AddRadio(in, "Inc", &inInc);
    int out = d.AddGroup(page, "Output Mode");
    d.AddRadio(out, "Abs", &ws.OutputAbsolute);
    d.AddRadio(out, "Inc", &outInc);
    bool planes[3] = {ws.Plane == 1, ws.Plane == 2, ws.Plane == 3};
    int plane = d.AddGroup(page, "Plane");
    d.AddRadio(plane, "XY Plane", &planes[0]);
    d.AddRadio(plane, "XZ Plane (lathe)", &planes[1]);
    d.AddRadio(plane, "YZ Plane", &planes[2]);
    int startBox = d.AddCheck(page, "Define Start Position", &ws.StartPosition);
    int starts[3];
    const char* startLabels[3] = {"-X- Start", "-Y-Start", "-Z- Start"};
    for (int k = 0; k < 3; ++k) {
        starts[k] = d.AddText(page, startLabels[k], &ws.Start[k]);
        int id = starts[k];
        d.SetControlExit(id, [&d, id] { EvaluateEditField(d, id); });
    }
    // An incremental program needs its start; the centre labels follow the plane.
    auto update = [&] {
        if (inInc && !ws.StartPosition) {
            ws.StartPosition = true;
            d.Load();
        }
        for (int k = 0; k < 3; ++k) d.SetControlEnabled(starts[k], ws.StartPosition);
        static const char* names[4][2] = {{"", ""}, {"-X- Center", "-Y- Center"}, {"-X- Center", "-Z- Center"},
                                           {"-Y- Center", "-Z- Center"}};
        int p = planes[1] ? 2 : planes[2] ? 3 : 1;
        for (int op = 0; op < 3; ++op)
            for (int k = 0; k < 2; ++k) d.SetControlCaption(centreLabels[op][k], names[p][k]);
        (void)startBox;
    };
    d.OnEdited = [&] {
        d.Store();
        update();
    };
    d.OnOk = [&] {
        ws.InputAbsolute = !inInc;
        ws.OutputAbsolute = !outInc;
        ws.Plane = planes[1] ? 2 : planes[2] ? 3 : 1;
        std::string refusal = TransformOptionsError(TransformOptionsOf(ws));
        if (!refusal.empty()) Error(refusal);
        return refusal.empty();
    };
    HelpTopic(d, "RotateMirrorScaleTranslate");
    d.Load();
    update();
    if (d.Exec() != platform::mrOk) return false;
    s = ws;
    return true;
}

}  // namespace nv


