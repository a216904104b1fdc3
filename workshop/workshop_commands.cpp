#include "workshop/workshop_commands.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "platform/base/clipboard.h"
#include "platform/base/message_box.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/menu.h"
#include "plotter/core/plot_helpers.h"
#include "shell/core/html_help.h"
#include "shell/core/shared_vars.h"
#include "workshop/workshop_window.h"
#include "workshop/workshop_command_kit.h"
#include "workshop/core/workshop_clipboard.h"

namespace nv {

using namespace platform;

namespace workshop_commands {

void Commands::File() {
    RegisterWorkshopFileCommands(w, r);
    TCommand& info = Add(
        "file.information", "&File", "&Drawing Information",
        [this] {
            TInfoDlg& d = w.InfoDialog();
            d.SetCaption("Drawing Information");
            d.ShowCalculating();
            d.Show();
            d.ShowValues(TWorkshopModel::InformationTexts(m.DrawingInformation()));
        },
        "", true);
    Button(info, "Info", "Information", 50);
    TCommand& exit = Add("file.exit", "&File", "E&xit", [this] { w.SetModalResult(mrCancel); }, "", true);
    Button(exit, "Exit", "Exit Art Workshop", 99);
}

void Commands::Edit() {
    Button(Add("edit.select_all", "&Edit", "Select ALL", [this] { m.SelectAll(), w.Redraw(); }, "Ctrl+A"), "All",
           "Select All", 20);
    Add("edit.deselect_all", "&Edit", "Deselect ALL", [this] { m.DeselectAll(), w.Redraw(); });
    TCommand& window = Add(
        "edit.select_window", "&Edit", "Select &Window",
        [this] {
            double ax = 0, ay = 0, bx, by;
            if (!w.DragRectangle(ax, ay, bx, by, true)) return;
            m.SelectWindow(ax, ay, bx, by);
            w.Redraw();
        },
        "Ctrl+W");
    Button(window, "Window", "Select by Window", 21);
    Add("edit.invert_selection", "&Edit", "Invert Current Selection", [this] { m.InvertSelection(), w.Redraw(); });
    Add("edit.select_all_points", "&Edit", "Select All Points", [this] { m.SelectAllPoints(), w.Redraw(); });
    r.Reserve("edit.select_chain", "&Edit");
    TCommand& del = Add(
        "edit.delete", "&Edit", "&Delete", [this] { m.DeleteSelected(), w.Redraw(); }, "Del", true);
    Button(del, "Delete", "Delete Selected", 22);
    Add("edit.cut", "&Edit", "Cu&t", [this] {
        SetClipboardText(WorkshopClipboardText(m));
        m.DeleteSelected();
        w.Redraw();
    });
    Add("edit.copy", "&Edit", "C&opy", [this] { SetClipboardText(WorkshopClipboardText(m)); });
    Add("edit.paste", "&Edit", "&Paste", [this] {
        std::vector<tgEntity> entities;
        std::string error;
        switch (ParseWorkshopClipboard(GetClipboardText(), entities, error)) {
            case TClipboardParse::Foreign: return;
            case TClipboardParse::Malformed: MessageDlg(error, MsgDlgType::mtError, mbOK); return;
            case TClipboardParse::Geometry: break;
        }
        double x, y;
        if (!Point("Select Origin for Paste", x, y)) return;
        m.Paste(entities, x, y);
        w.Redraw();
    });
    TCommand& props = Add(
        "edit.properties", "&Edit", "Properties",
        [this] {
            const int i = m.Selected(0);
            TPropeditdlg& d = w.PropertiesDialog();
            d.SetEntity(m.Entity(i));
            if (d.Execute()) {
                tgEntity e;
                d.GetEntity(e);
                tgEntity before = m.Entity(i);
                before.SetSelected(false);
                e.SetSelected(false);
                if (e.Kind() != before.Kind() || e.Description() != before.Description() || e.CCW() != before.CCW()) {
                    m.Replace(i, e);
                    m.SetModified(true);
                }
            }
            w.Redraw();
        },
        "", true);
    props.Enabled = [this] { return m.SelectedCount() == 1; };
    Add("edit.copy_tool_path", "&Edit", "Copy Tool Path to Clipboard", [this] {
        std::string text;
        for (const tgEntity& e : w.ToolPath()) text += e.Description() + "\r\n";
        SetClipboardText(text);
    });
}

void Commands::Draw() {
    // The repeated drawing commands run until a wait is cancelled.
    auto loop = [this](const char* prompt, std::function<bool()> once) {
        m.BeginDrawGroup();
        w.SetDrawingLoop(true);
        w.ShowPrompt(prompt);
        while (w.DrawingLoop() && once()) {
        }
        w.ShowPrompt("");
        w.SetDrawingLoop(false);
        m.EndDrawGroup();
    };
    Add("draw.line.cursor", "&Draw/&Line", "Cursor", [this, loop] {
        loop("Drawing a Line, Press <Esc> when Done", [this] {
            double ax = 0, ay = 0, bx, by;
            if (!w.DragLine(ax, ay, bx, by, true)) return false;
            tgEntity e;
            e.SetLine(ax, ay, 0, bx, by, 0);
            m.AppendDrawn(e);
            w.DrawEntity(e, TColor(GColor));
            return true;
        });
    });
    Add("draw.line.connect", "&Draw/&Line", "&Connect", [this] {
        m.BeginDrawGroup();
        w.ClearCancel();
        double x1, y1, x2, y2;
        while (Point("Select Start Point", x1, y1) && Point("Select End Point", x2, y2)) {
            m.AppendConnectLine(x1, y1, x2, y2);
            w.Redraw();
        }
        m.EndDrawGroup();
    });
    Add("draw.arc.cursor", "&Draw/&Arc", "Cursor", [this, loop] {
        auto radius = std::make_shared<double>(0);
        loop("Drawing an Arc, Press <Esc> when Done", [this, radius] {
            double cx, cy;
            if (!w.WaitForPoint(cx, cy) || !w.DragCircle(*radius, cx, cy)) return false;
            tgEntity e;
            e.SetArc(cx, cy, 0, *radius, 0, 2 * std::numbers::pi);
            e.SetCCW(true);
            m.AppendDrawn(e);
            w.DrawEntity(e, TColor(GColor));
            return true;
        });
    });
    Add("draw.arc.three_points", "&Draw/&Arc", "Three Points", [this] {
        m.BeginDrawGroup();
        w.ClearCancel();
        double sx, sy, ex, ey, mx, my;
        while (Point("Select Start Point", sx, sy) && Point("Select End Point", ex, ey) &&
               Point("Select Mid Point", mx, my)) {
            TWorkshopMessage msg = m.AppendArcThrough(sx, sy, ex, ey, mx, my);
            Done(msg);
        }
        m.EndDrawGroup();
    });
    Add("draw.box", "&Draw", "&Box - Cursor", [this, loop] {
        loop("Drawing a Box, Press <Esc> when Done", [this] {
            double ax = 0, ay = 0, bx, by;
            if (!w.DragRectangle(ax, ay, bx, by, true)) return false;
            m.AppendBox(ax, ay, bx, by);
            w.Redraw();
            return true;
        });
    });
    Add("draw.cross_hatch", "&Draw", "&Cross Hatch", [this] {
        if (m.SelectedCount() < 3) {
            m.BeginDrawGroup();
            return;
        }
        TXhatchdlg& d = w.HatchDialog();
        d.SetTolerance(GetEndPointTolerance());
        if (!d.Execute()) return;
        Done(m.CrossHatch(d.GetAngle(), d.GetDistance(), d.GetTolerance()));
    });
    Add("draw.delete_last", "&Draw", "Delete Last Drawn", [this] { m.RemoveLastDrawGroup(), w.Redraw(); }, "F7", true);
}

void Commands::Points() {
    const char* menu = "&Draw/&Point";
    Add("draw.point.arc_center", menu, "Arc Center", [this] { Done(m.AddArcCenter()); });
    Add("draw.point.cursor", menu, "Cursor", [this] {
        double x = 0, y = 0;
        const bool ok = Point("Select Cursor Point", x, y);
        Done(m.AddCursorPoint(ok, x, y));
    });
    Add("draw.point.coordinates", menu, "Coordinates", [this] {
        tgEntity p;
        p.SetPoint(0, 0, 0);
        TPropeditdlg& d = w.PropertiesDialog();
        d.SetEntity(p);
        if (!d.Execute()) return;
        d.GetEntity(p);
        Done(m.AddTypedEntity(p));
    });
    Add("draw.point.end_of", menu, "End of", [this] {
        double x = 0, y = 0;
        const bool ok = Point("Select Point Near The End", x, y);
        Done(m.AddEndOfPoint(ok, x, y));
    });
    Add("draw.point.intersection", menu, "Intersection", [this] {
        double x = 0, y = 0;
        if (m.SelectedCount() == 2 && m.IntersectionNeedsLocation() &&
            !Point("Select Point Near The Intersection", x, y))
            return;
        Done(m.AddIntersection(x, y));
    });
    Add("draw.point.mid_point", menu, "Mid Point", [this] { Done(m.AddMidPoint()); });
    Add("draw.point.on_arc", menu, "On Arc", [this] {
        TWorkshopMessage check = m.CheckSingleArc();
        if (check.IsError()) {
            m.BeginDrawGroup();
            TArtWorkshop::Report(check);
            return;
        }
        double degrees = 0;
        if (!Number("Angle on Arc", degrees, 0)) return;
        Done(m.AddPointOnArc(degrees));
    });
    Add("draw.point.polar", menu, "Polar Coordinates", [this] {
        double sx, sy;
        if (!Polar(sx, sy)) return;
        Done(m.AddPolarPoint(sx, sy, w.PolarDialog().Angle(), w.PolarDialog().Distance()));
    });
}

void Commands::Modify() {
    Add("modify.move", "&Modify", "M&ove", [this] {
        if (!NeedSelection()) return;
        TGetCoordsDlg& d = w.CoordsDialog();
        d.SetMoveMode();
        d.SetPrompt("Amount to Translate");
        double x, y, z;
        if (d.Execute()) {
            d.GetValues(x, y, z);
            m.MoveSelected(x, y, z);
        }
        w.Redraw();
        w.ShowPrompt("");
    });
    Add("modify.mirror", "&Modify", "&Mirror", [this] {
        if (!NeedSelection()) return;
        w.ClearCancel();
        w.ShowPrompt(std::string("Select Mirror Line") + kEsc);
        tgEntity line;
        int index;
        if (w.WaitForPick(line, index)) m.MirrorSelected(line);
        w.Redraw();
        w.ShowPrompt("");
    });
    Add("modify.rotate", "&Modify", "&Rotate", [this] {
        if (!NeedSelection()) return;
        w.ClearCancel();
        TGetCoordsDlg& d = w.CoordsDialog();
        d.SetRotateMode();
        d.SetPrompt("Base/Amount of Rotation");
        double x, y, a;
        if (d.Execute()) {
            d.GetValues(x, y, a);
            m.RotateSelected(x, y, a);
        }
        w.Redraw();
        w.ShowPrompt("");
    });
    Add("modify.scale", "&Modify", "&Scale", [this] {
        if (!NeedSelection()) return;
        w.ClearCancel();
        TGetCoordsDlg& d = w.CoordsDialog();
        d.SetScaleMode();
        d.SetPrompt("Base/Amount To Scale");
        d.SetValues(0, 0, 1);
        double x, y, f;
        if (d.Execute()) {
            d.GetValues(x, y, f);
            m.ScaleSelected(x, y, f);
        }
        w.Redraw();
    });
    Add("modify.arcs_ccw", "&Modify", "Set All Arcs &CCW", [this] {
        if (!NeedSelection()) return;
        m.SetAllArcsCCW();
        w.Redraw();
    });
}

void Commands::Inquire() {
    Add("inquire.angle", "&Inquire", "Angle of a Line", [this] { TArtWorkshop::Report(m.AngleOfLine()); });
    Add("inquire.distance", "&Inquire", "Distance Between Two Entities",
        [this] { TArtWorkshop::Report(m.DistanceBetween()); });
    Add("inquire.info", "&Inquire", "Info on an Entity", [this] { TArtWorkshop::Report(m.InfoOnEntity()); });
    Add("inquire.end_point", "&Inquire", "End Point Near Cursor", [this] {
        double x, y;
        for (;;) {
            w.ShowPrompt(std::string("Select Near Enitity") + kEsc);
            if (!w.WaitForPoint(x, y)) break;
            TArtWorkshop::Report(m.EndPointNear(x, y));
        }
        w.ShowPrompt("");
    });
}

void Commands::ViewMenu() {
    const char* menu = "&View";
    Add("view.default", menu, "&Default", [this] { w.View().Default(), w.ApplyView(); });
    TCommand& extents = Add(
        "view.extents", menu, "E&xtents",
        [this] {
            TWorkshopModel path;
            for (const tgEntity& e : w.ToolPath()) path.Add(e);
            if (w.View().Extents(m, path.Extents())) w.ApplyView();
        },
        "Ctrl+E");
    Button(extents, "Extents", "View Extents", 62);
    TCommand& zoom = Add(
        "view.zoom", menu, "&Zoom",
        [this] {
            w.View().BeginZoom();
            double ax = 0, ay = 0, bx, by;
            if (!w.DragRectangle(ax, ay, bx, by, true)) return;
            w.View().SetZoom(ax, ay, bx, by);
            w.ApplyView();
        },
        "Ctrl+Z");
    Button(zoom, "Zoom", "Zoom In", 60);
    Add("view.zoom_out", menu, "Zoom &Out", [this] { w.View().ZoomOut(), w.ApplyView(); });
    TCommand& previous = Add("view.previous", menu, "&Previous", [this] {
        w.Drawing().SetPerspective(false, 0, 0, 0);
        w.View().Previous();
        w.ApplyView();
    });
    Button(previous, "Previous", "Zoom Previous", 61);
    Add("view.redraw", menu, "&Redraw", [this] { w.Redraw(); }, "F5", true);
    Add("view.axis", menu, "&Axis", [this] {
        w.SetAxisShown(!w.AxisShown());
        if (TMenuItem* item = w.Item("view.axis")) item->SetChecked(w.AxisShown());
    }).Checked = [this] { return w.AxisShown(); };
    TCommand& mode = Add("view.selection_mode", menu, "Entity Selection Mode", [this] { w.CancelMode(); }, "", true);
    Button(mode, "Select", "Entity Selection Mode", 70);
}

bool Commands::Polar(double& sx, double& sy) {
    TGetPolarDlg& d = w.PolarDialog();
    if (!d.Execute()) return false;
    if (d.SelectStartPoint()) {
        double x, y;
        bool atStart;
        if (!Point("Select Start Location", x, y)) return false;
        m.SnapToEndPoint(x, y, atStart);
        d.SetStart(x, y);
    }
    d.StartPoint(sx, sy);
    return true;
}

bool Commands::Number(const std::string& prompt, double& value, double defaultValue) {
    BoxPrompt box;
    return InputNumber(box, prompt, value, defaultValue);
}

}  // namespace workshop_commands

using workshop_commands::Commands;

void RegisterWorkshopWindowCommands(TArtWorkshop& window, TCommandRegistry& registry) {
    for (const char* menu : {"&File", "&Edit", "&Insert", "&Draw", "&Modify", "&Inquire", "&Tool Path", "&View", "&Help"})
        registry.DeclareMenu(menu);
    auto shared = std::make_shared<Commands>(window, registry);
    Commands& c = *shared;
    c.File();
    c.Edit();
    RegisterEasyGeometryCommands(window, registry);
    c.Draw();
    c.Points();
    c.Modify();
    c.Inquire();
    c.ViewMenu();
    RegisterToolPathCommands(window, registry);
    c.Constructions();
    Commands::Button(c.Add("help.workshop", "&Help", "&Help On Geometry Workshop",
                           [] { ShowHelpTopic("Geometry_Workshop"); }),
                     "Help", "Help On Art Workshop", 90);
}

void RegisterWorkshopCommands(TCommandRegistry& registry, std::function<TArtWorkshop&()> workshop,
                              std::function<void()> handedOver) {
    TCommand c;
    c.Id = "calc.geometry_workshop";
    c.Menu = "&Calculators";
    c.Caption = "Geometry Workshop";
    c.Shortcut = "Ctrl+G";
    c.Run = [workshop, handedOver] {
        if (workshop().Execute() == platform::mrOk && handedOver) handedOver();
    };
    registry.Register(std::move(c));
}

}  // namespace nv
