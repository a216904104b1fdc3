#include "workshop/toolpath_dialogs.h"

#include <array>

#include "controls/misc/bound_dialog.h"
#include "platform/gui/check_box.h"
#include "shell/core/html_help.h"
#include "workshop/workshop_dialogs.h"

namespace nv {

using namespace platform;

namespace {

int NumberRow(TBoundDialog& d, int page, const std::string& label, std::string* field) {
    const int id = d.AddText(page, label, field);
    d.SetControlExit(id, [&d, id] { d.SetControlText(id, EvaluatedFieldText(d.ControlText(id))); });
    return id;
}

void Tick(TBoundDialog& d, int id, bool on) { static_cast<TCheckBox*>(d.Control(id))->SetChecked(on); }

}  // namespace

// ---- Create Tool Path -----------------------------------------------------------

const char* const Tctpdlg::kCycles[5] = {"Cut Boundary (Mill)", "Cut All Entities (Mill)",
                                          "Drill All Points/Arcs (Mill)", "OD Turn (Lathe)", "ID Bore (Lathe)"};
const char* const Tctpdlg::kCompensations[3] = {"None", "Left (G41)", "Right (G42)"};

Tctpdlg::TLayout Tctpdlg::LayoutFor(int cycle) {
    TLayout l;
    l.ToolCaption = "Tool Diameter :";
    l.FeedCaption = "Feedrate :";
    l.FinalCaption = "Lift -Z- When Done";
    switch (cycle) {
        case ccCutAllEntities:
            l.Compensation = l.Tool = l.Reverse = false;
            l.LiftBetween = true;
            break;
        case ccDrillAll:
            l.Compensation = l.Tool = l.Reverse = l.FinalBox = false;
            l.FeedCaption = "Peck Depth :";
            break;
        case ccOdTurn:
        case ccIdBore:
            l.Heights = l.Reverse = false;
            l.ToolCaption = "Tool Radius :";
            l.FinalCaption = "Use Tool Point Comp";
            break;
        default:
            break;
    }
    return l;
}

double Tctpdlg::GetToolValue() const { return FieldValue(tool_); }
double Tctpdlg::GetFeed() const { return FieldValue(feed_); }

TToolPathSettings Tctpdlg::GetSettings() const {
    TToolPathSettings s;
    s.Tool = FieldValue(tool_);
    s.Clearance = FieldValue(clear_);
    s.Depth = FieldValue(depth_);
    s.Feed = FieldValue(feed_);
    s.ZFeed = FieldValue(zfeed_);
    s.Compensation = comp_;
    s.Cycle = cycle_;
    s.LiftBetween = lift_;
    s.FinalBox = final_;
    s.Reverse = reverse_;
    return s;
}

bool Tctpdlg::Execute() {
    std::array<bool, 5> cycles{};
    std::array<bool, 3> comps{};
    cycles[static_cast<size_t>(cycle_)] = true;
    comps[static_cast<size_t>(comp_)] = true;
    std::string tool = tool_, clear = clear_, depth = depth_, feed = feed_, zfeed = zfeed_;
    bool lift = lift_, final = final_, reverse = reverse_, chosen = chosen_;

    TBoundDialog d("Create Tool Path");
    const int page = d.AddPage("Tool Path");
    const int cycleGroup = d.AddGroup(page, "Cutting Cycle");
    std::array<int, 5> cycleIds{};
    for (size_t k = 0; k < 5; ++k) cycleIds[k] = d.AddRadio(cycleGroup, kCycles[k], &cycles[k]);
    const int compGroup = d.AddGroup(page, "Cutter Compensation");
    std::array<int, 3> compIds{};
    for (size_t k = 0; k < 3; ++k) compIds[k] = d.AddRadio(compGroup, kCompensations[k], &comps[k]);
    const int toolId = NumberRow(d, page, "Tool Diameter :", &tool);
    const int clearId = NumberRow(d, page, "-Z- Clearance Plane:", &clear);
    const int depthId = NumberRow(d, page, "-Z- Cutting Depth:", &depth);
    const int feedId = NumberRow(d, page, chosen ? "Feedrate :" : "Feedrate:", &feed);
    const int zfeedId = NumberRow(d, page, "-Z- Feedrate:", &zfeed);
    const int liftId = d.AddCheck(page, "Lift the Tool Between NON-Adjacent Entities ", &lift);
    const int finalId = d.AddCheck(page, "Lift -Z- When Done", &final);
    const int reverseId = d.AddCheck(page, "Reverse Direction", &reverse);
    d.AddBottomButton("Help", [] { ShowHelpTopic("GenerateToolPath"); });

    int shown = cycle_;
    auto cycleNow = [&] {
        for (size_t k = 0; k < 5; ++k)
            if (d.ControlText(cycleIds[k]) == "1") return static_cast<int>(k);
        return shown;
    };
    // What the cycle shows; hidden rows keep their values.
    auto layout = [&](int cycle) {
        const TLayout l = LayoutFor(cycle);
        d.SetGroupVisible(compGroup, l.Compensation);
        d.SetControlVisible(toolId, l.Tool);
        d.SetControlCaption(toolId, l.ToolCaption);
        for (int id : {clearId, depthId, zfeedId}) d.SetControlVisible(id, l.Heights);
        d.SetControlVisible(liftId, l.LiftBetween);
        d.SetControlVisible(finalId, l.FinalBox);
        d.SetControlCaption(finalId, l.FinalCaption);
        d.SetControlVisible(reverseId, l.Reverse);
    };
    d.OnEdited = [&] {
        const int cycle = cycleNow();
        if (cycle == shown) return;
        shown = cycle;
        chosen = true;
        const TLayout l = LayoutFor(cycle);
        d.SetControlCaption(feedId, l.FeedCaption);
        if (cycle == ccDrillAll) d.SetControlText(feedId, "0.0");
        if (cycle == ccOdTurn || cycle == ccIdBore) {
            const size_t side = cycle == ccOdTurn ? 2 : 1;
            for (size_t k = 0; k < 3; ++k) Tick(d, compIds[k], k == side);
        }
        layout(cycle);
    };
    d.Load();
    layout(cycle_);
    if (d.Exec() != mrOk) return false;
    for (size_t k = 0; k < 5; ++k)
        if (cycles[k]) cycle_ = static_cast<int>(k);
    for (size_t k = 0; k < 3; ++k)
        if (comps[k]) comp_ = static_cast<int>(k);
    tool_ = tool, clear_ = clear, depth_ = depth, feed_ = feed, zfeed_ = zfeed;
    lift_ = lift, final_ = final, reverse_ = reverse, chosen_ = chosen;
    return true;
}

// ---- Optimize Tool Path -----------------------------------------------------------

TToolPathOptimizeOptions TTpathoptdlg::GetOptions() const {
    TToolPathOptimizeOptions o;
    o.DeleteDuplicates = duplicates_;
    o.MergeSimilar = merge_;
    o.LinkTolerance = FieldValue(link_);
    o.ForceEndPointMatch = force_;
    o.BridgeGaps = bridge_;
    o.Simplify = simplify_;
    o.SimplifyTolerance = FieldValue(simplifyTol_);
    o.BezierFit = bezier_;
    o.BezierLength = FieldValue(length_);
    o.BezierSpacing = FieldValue(spacing_);
    o.ArcFit = arcs_;
    o.ArcTolerance = FieldValue(arcTol_);
    return o;
}

bool TTpathoptdlg::Execute() {
    bool duplicates = duplicates_, merge = merge_, force = force_, bridge = bridge_, simplify = simplify_,
         bezier = bezier_, arcs = arcs_;
    std::string link = link_, simplifyTol = simplifyTol_, length = length_, spacing = spacing_, arcTol = arcTol_;

    TBoundDialog d("Optimize Tool Path");
    const int page = d.AddPage("Optimize");
    d.AddCheck(page, "Delete Duplicate/Bad Entities", &duplicates);
    d.AddCheck(page, "Merge Similar Entities", &merge);
    NumberRow(d, page, "End Point Connection Tolerance :", &link);
    d.AddCheck(page, "Force End Point Match", &force);
    d.AddCheck(page, "Bridge Endpoint Gaps", &bridge);
    const int simpleId = d.AddCheck(page, "Simplify Polygons       Tolerance", &simplify);
    const int simpleTolId = NumberRow(d, page, "", &simplifyTol);
    const int bezierId = d.AddCheck(page, "Bezier Fit Entities Shorter Than :", &bezier);
    const int lengthId = NumberRow(d, page, "", &length);
    const int spacingId = NumberRow(d, page, "Bezier Fit Tolerance : ", &spacing);
    const int arcsId = d.AddCheck(page, "Arc Fit Bezier Curves   Tolerance :", &arcs);
    const int arcTolId = NumberRow(d, page, "", &arcTol);
    d.AddBottomButton("Help", [] { ShowHelpTopic("Geometry_Workshop_Optimize"); });
    auto follow = [&] {
        const bool b = d.ControlText(bezierId) == "1";
        d.SetControlEnabled(simpleTolId, d.ControlText(simpleId) == "1");
        d.SetControlEnabled(lengthId, b);
        d.SetControlEnabled(spacingId, b);
        d.SetControlEnabled(arcsId, b);
        d.SetControlEnabled(arcTolId, b && d.ControlText(arcsId) == "1");
    };
    d.OnEdited = follow;
    d.Load();
    follow();
    if (d.Exec() != mrOk) return false;
    duplicates_ = duplicates, merge_ = merge, force_ = force, bridge_ = bridge, simplify_ = simplify;
    bezier_ = bezier, arcs_ = arcs;
    link_ = link, simplifyTol_ = simplifyTol, length_ = length, spacing_ = spacing, arcTol_ = arcTol;
    return true;
}

}  // namespace nv
