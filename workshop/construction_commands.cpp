// The workshop's construction commands: each checks the selection, asks for
// its values and clicks, and hands them to the constructions of the model.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "shell/core/shared_vars.h"
#include "shell/maths/plane_geometry.h"
#include "shell/maths/wmathlib.h"
#include "workshop/construction_dialogs.h"
#include "workshop/workshop_command_kit.h"
#include "workshop/core/workshop_constructions.h"

namespace nv::workshop_commands {

namespace {

struct Dialogs {
    TGboxDlg Box;
    TPolygondlg Polygon;
    TCopydlg Copy;
    TDeskewdlg Deskew;
    TLinarcsdlg Linearize;
};

}  // namespace

void Commands::Constructions() {
    auto dialogs = std::make_shared<Dialogs>();
    // A check that failed is reported and ends the command.
    auto failed = [](const TWorkshopMessage& m) {
        if (m.Kind == TWorkshopMessage::None) return false;
        TArtWorkshop::Report(m);
        return true;
    };

    // ---- Lines and arcs ----
    Add("modify.extend_line", "&Modify", "Extend a Line", [this, failed] {
        if (failed(CheckExtendLine(m))) return;
        double x, y;
        if (!Point("Select Line End to Extend", x, y)) return;
        const tgEntity line = m.Entity(m.Selected(0));
        const bool start = ExtendMovesStart(line, x, y);
        double ax = start ? line.X() : line.XE(), ay = start ? line.Y() : line.YE(), bx, by;
        w.SetDrawingLoop(true);
        w.ShowPrompt("Extending a Line, Enter Approximate Length");
        if (w.DragLine(ax, ay, bx, by, false) && w.DrawingLoop()) ExtendLine(m, start, bx, by);
        w.ShowPrompt("");
        w.SetDrawingLoop(false);
        w.Redraw();
    }, "", true);
    Add("modify.fillet", "&Modify", "Fillet", [this, failed] {
        if (failed(CheckFillet(m))) return;
        double r;
        if (!Number("Radius/Size of the Fillet/Chamfer", r, 1.0)) return;
        Done(FilletSelected(m, r, false));
    });
    Add("modify.chamfer", "&Modify", "Chamfer", [this, failed] {
        if (failed(CheckFillet(m))) return;
        double r;
        if (!Number("Radius/Size of the Fillet/Chamfer", r, 1.0)) return;
        Done(FilletSelected(m, r, true));
    });
    auto typed = [this](const tgEntity& start) {
        TPropeditdlg& d = w.PropertiesDialog();
        d.SetEntity(start);
        if (!d.Execute()) return;
        tgEntity e;
        d.GetEntity(e);
        Done(m.AddTypedEntity(e));
    };
    Add("draw.line.coordinates", "&Draw/&Line", "Coordinates", [typed] {
        tgEntity l;
        l.SetLine(0, 0, 0, 1, 1, 0);
        typed(l);
    });
    Add("draw.line.perpendicular", "&Draw/&Line", "Perpendicular", [this] { Done(AddPerpendicular(m)); });
    Add("draw.line.polar", "&Draw/&Line", "Polar Coordinates", [this] {
        double sx, sy;
        if (!Polar(sx, sy)) return;
        Done(AddPolarLine(m, sx, sy, w.PolarDialog().Angle(), w.PolarDialog().Distance()));
    });
    Add("draw.line.tangent_one", "&Draw/&Line", "Tangent to One", [this, failed] {
        if (failed(CheckTangentToOne(m))) return;
        double degrees;
        if (!Number("Angle of the Line", degrees, 0)) return;
        double x = 0, y = 0;
        if (TangentToOneNeedsLocation(m)) {
            w.ShowPrompt("Select The Approximate Location");
            const bool ok = w.WaitForPoint(x, y);
            w.ShowPrompt("");
            if (!ok) return;
        }
        Done(AddTangentToOne(m, degrees, x, y));
    });
    Add("draw.arc.center_radius", "&Draw/&Arc", "Center and Radius", [this, failed] {
        if (failed(CheckCenterAndRadius(m))) return;
        double r;
        if (!Number("Radius of the Arc", r, 1.0)) return;
        Done(AddCenterAndRadius(m, r));
    });
    Add("draw.arc.center_tangent", "&Draw/&Arc", "Center and Tangent To", [this] { Done(AddCenterAndTangentTo(m)); });
    Add("draw.arc.coordinates", "&Draw/&Arc", "Coordinates", [typed] {
        tgEntity a;
        a.SetArc(0, 0, 0, 2.0, 0, 2 * std::numbers::pi);
        a.SetCCW(true);
        typed(a);
    });

    // ---- Tangents ----
    Add("draw.line.tangent_two", "&Draw/&Line", "Tangent to Two", [this, failed] {
        if (failed(CheckTangentLine(m))) return;
        double c1x = 0, c1y = 0, c2x, c2y;
        if (TangentLineNeedsFirstLocation(m)) {
            w.ShowPrompt("Select The Approximate Location on Arc #1");
            if (!w.WaitForPoint(c1x, c1y)) return w.ShowPrompt("");
        }
        w.ShowPrompt("Select The Approximate Location on Arc #2");
        const bool ok = w.WaitForPoint(c2x, c2y);
        w.ShowPrompt("");
        if (ok) Done(AddTangentLine(m, c1x, c1y, c2x, c2y));
    });
    Add("draw.arc.tangent_two", "&Draw/&Arc", "Tangent to Two", [this, failed] {
        if (failed(CheckTangentArc(m))) return;
        double r;
        if (!Number("Radius of Arc", r, 1.0)) return;
        const TTangentArcClicks k = TangentArcClicks(m);
        double c1x = 0, c1y = 0, c2x = 0, c2y = 0, ccx = 0, ccy = 0;
        auto click = [this](bool asked, const char* prompt, double& x, double& y) {
            if (!asked) return true;
            w.ShowPrompt(prompt);
            const bool ok = w.WaitForPoint(x, y);
            w.ShowPrompt("");
            return ok;
        };
        if (!click(k.NearFirst, "Select The Approximate Location Near Arc #1", c1x, c1y) ||
            !click(k.NearSecond, "Select The Approximate Location Near Arc #2", c2x, c2y) ||
            !click(k.Centre, "Select The Approximate Center of the Arc", ccx, ccy))
            return;
        Done(AddTangentArc(m, r, c1x, c1y, c2x, c2y, ccx, ccy));
    });

    // ---- Trim ----
    Add("modify.trim", "&Modify", "Trim Arc or Line", [this, failed] {
        w.ClearCancel();
        if (failed(CheckTrim(m))) return;
        const tgEntity edge1 = m.Entity(m.Selected(0));
        tgEntity edge2;
        if (m.SelectedCount() == 2) edge2 = m.Entity(m.Selected(1));
        w.ShowPrompt(std::string("Indicate Section to be Trimmed") + kEsc);
        tgEntity picked;
        int index;
        while (w.WaitForPick(picked, index) && !w.Cancelled()) {
            double x, y;
            w.LastClick(x, y);
            if (TrimPicked(m, edge1, edge2, index, x, y)) w.Redraw();
        }
        w.ShowPrompt("");
    });

    // ---- Boxes, polygons, copies ----
    Add("draw.box_coordinates", "&Draw", "Box - Coordinates", [this, dialogs] {
        if (!dialogs->Box.Execute()) return;
        Done(AddBox(m, dialogs->Box.Spec()));
    });
    Add("draw.polygons", "&Draw", "Polygons", [this, dialogs] {
        if (!dialogs->Polygon.Execute()) return;
        Done(AddPolygon(m, dialogs->Polygon.Spec()));
    });
    // Copies are shown at the drawing's extents and kept only when accepted.
    auto copy = [this, dialogs](bool toolPath) {
        std::vector<tgEntity>& path = w.ToolPath();
        if (toolPath && path.empty()) return TArtWorkshop::Report({TWorkshopMessage::Information, "First Generate a Tool Path"});
        if (!toolPath && m.Count() == 0)
            return TArtWorkshop::Report({TWorkshopMessage::Information, "There is no Geometry to Copy"});
        if (!toolPath && m.SelectedCount() == 0) m.SelectAll();
        dialogs->Copy.SetCaption(toolPath ? "Copy Tool Path" : "Copy Geometry");
        if (!dialogs->Copy.Execute()) return;
        std::vector<tgEntity> list = toolPath ? path : m.Entities();
        const size_t n0 = list.size();
        int appended = 0;
        TWorkshopMessage result = CopyPattern(list, !toolPath, dialogs->Copy.Spec(), appended);
        if (result.IsError()) return TArtWorkshop::Report(result);
        const int first = m.Count();
        if (toolPath) {
            path = list;
        } else {
            for (size_t i = n0; i < list.size(); ++i) {
                m.Add(list[i]);
                m.SetSelected(m.Count() - 1, list[i].Selected());
            }
        }
        TWorkshopModel pathExtents;
        for (const tgEntity& e : path) pathExtents.Add(e);
        w.View().Extents(m, pathExtents.Extents());
        w.ApplyView();
        if (MessageDlg("Accept Changes", MsgDlgType::mtConfirmation, mbYesNo) == mrYes) {
            if (appended > 0 && !toolPath) m.SetModified(true);
        } else {
            if (toolPath) path.resize(n0);
            else m.RemoveFrom(first);
            m.DeselectAll();
        }
        w.Redraw();
    };
    Add("modify.copy", "&Modify", "Copy", [copy] { copy(false); }, "", true);
    Add("toolpath.copy", "&Tool Path", "Copy Tool Path", [copy] { copy(true); });

    // ---- Deskew, origin, offset, linearize, curves ----
    Add("modify.deskew", "&Modify", "Deskew && Scale", [this, dialogs] {
        w.ClearCancel();
        TDeskewdlg& d = dialogs->Deskew;
        if (!d.Execute()) return;
        double ox, oy;
        if (!Point("Select Origin", ox, oy)) return;
        double theta = 0;
        if (d.DeskewOption() == 1) {
            for (;;) {
                w.ShowPrompt(std::string("Select Line for -X- Axis") + kEsc);
                tgEntity axis;
                int index;
                const bool ok = w.WaitForPick(axis, index);
                w.ShowPrompt("");
                if (!ok) return;
                if (!axis.IsLine()) continue;
                // The axis line turns with the selection.
                m.SetSelected(index, true);
                theta = axis.LineAngle();
                break;
            }
        } else if (d.DeskewOption() == 2) {
            double x1, y1, x2, y2;
            if (!Point("Select 1st Point on -X- Axis", x1, y1) || !Point("Select 2nd Point on -X- Axis", x2, y2)) return;
            if (NearZero(std::hypot(x2 - x1, y2 - y1))) {
                MessageDlg("Same Point Given Twice\r\nAssuming World -X- axis", MsgDlgType::mtError, mbOK);
            } else {
                tgEntity axis;
                axis.SetLine(x1, y1, 0, x2, y2, 0);
                theta = axis.LineAngle();
            }
        }
        const TDeskewSpec spec = d.Spec();
        double kx = ox, ky = oy;
        if (spec.Scale == TDeskewSpec::KnownPoint || spec.Scale == TDeskewSpec::KnownDistance) {
            if (!Point("Select Known Point", kx, ky)) return;
            RotatePoint(kx, ky, ox, oy, -theta);
        }
        double sx, sy;
        DeskewFactors(spec, ox, oy, kx, ky, sx, sy);
        DeskewSelected(m, w.ToolPath(), ox, oy, theta, sx, sy);
        w.Redraw();
    });
    Add("modify.new_origin", "&Modify", "Set New X/Y Origin", [this] {
        w.ClearCancel();
        double x, y;
        bool atStart;
        if (!Point("Select New Origin", x, y)) return;
        m.SnapToEndPoint(x, y, atStart);
        MoveOrigin(m, w.ToolPath(), x, y);
        w.Redraw();
    });
    auto offset = [this, failed] {
        if (failed(CheckOffset(m))) return;
        double d;
        if (!Number("Distance to Offset", d, 1.0)) return;
        Done(AddOffset(m, d));
    };
    Add("draw.line.offset", "&Draw/&Line", "Offset Line", offset);
    Add("draw.arc.offset", "&Draw/&Arc", "Offset Arc", offset);
    Add("modify.linearize", "&Modify", "Linearize Arcs", [this, dialogs] {
        w.ClearCancel();
        if (!dialogs->Linearize.Execute()) return;
        Done(LinearizeArcs(m, dialogs->Linearize.Tolerance()));
    });
    // Collects clicked curve points until the wait is cancelled (or the list is full).
    auto collect = [this](const char* prompt, std::vector<std::pair<double, double>>& points, size_t room) {
        w.ShowPrompt(prompt);
        double x, y;
        while (points.size() < room && w.WaitForPoint(x, y)) {
            points.push_back({x, y});
            tgEntity p;
            p.SetPoint(x, y, 0);
            w.DrawEntity(p, TColor(GColor));
        }
        w.ShowPrompt("");
    };
    Add("draw.curve", "&Draw", "Curve", [this, collect] {
        std::vector<std::pair<double, double>> points;
        collect("Select Curve Points,, Press <Esc> to Cancel", points, MaxCurvePoints);
        Done(AddCurve(m, points));
    }, "", true);
    Add("draw.connect_curve", "&Draw", "Connect - Curve", [this, collect] {
        m.BeginDrawGroup();
        double sx, sy, ex, ey;
        bool atStart;
        if (!Point("Select Start Point", sx, sy) || !Point("Select End Point", ex, ey)) return;
        m.SnapToEndPoint(sx, sy, atStart);
        m.SnapToEndPoint(ex, ey, atStart);
        std::vector<std::pair<double, double>> points{{sx, sy}};
        collect("Select Curve Points, Press <Esc> to Cancel", points, MaxCurvePoints - 1);
        points.push_back({ex, ey});
        if (points.size() < 4) return w.Redraw();
        Done(AddCurve(m, points));
    });

    // ---- Selection ----
    Add("edit.select_chain", "&Edit", "Select Chain", [this] { Done(SelectChain(m)); }, "Ctrl+S");
    Add("edit.select_all_arcs", "&Edit", "Select All Arcs", [this] { SelectAllArcs(m), w.Redraw(); });
    Add("edit.select_all_lines", "&Edit", "Select All Lines", [this] { SelectAllLines(m), w.Redraw(); });
}

}  // namespace nv::workshop_commands
