#include "workshop/construction_dialogs.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "controls/misc/bound_dialog.h"
#include "platform/base/message_box.h"
#include "shell/core/html_help.h"
#include "shell/maths/wmathlib.h"
#include "workshop/workshop_dialogs.h"

namespace nv {

using namespace platform;

namespace {

int NumberField(TBoundDialog& d, int page, const std::string& label, std::string* field) {
    const int id = d.AddText(page, label, field);
    d.SetControlExit(id, [&d, id] { d.SetControlText(id, EvaluatedFieldText(d.ControlText(id))); });
    return id;
}

// A radio group; `store` holds which item is ticked, bound to the radios.
struct Radios {
    std::vector<int> ids;
    bool store[8] = {};
    void Set(int index) {
        for (int i = 0; i < 8; ++i) store[i] = i == index;
    }
    int Stored() const {
        for (int i = 0; i < 8; ++i)
            if (store[i]) return i;
        return 0;
    }
    void Add(TBoundDialog& d, int page, const std::string& caption, const std::vector<std::string>& items, int index) {
        Set(index);
        const int group = d.AddGroup(page, caption);
        for (size_t i = 0; i < items.size() && i < 8; ++i) ids.push_back(d.AddRadio(group, items[i], &store[i]));
    }
    // The ticked item as the dialog shows it.
    int Index(const TBoundDialog& d) const {
        for (size_t i = 0; i < ids.size(); ++i)
            if (d.ControlText(ids[i]) == "1") return int(i);
        return 0;
    }
};

Radios* MakeRadios(std::vector<std::unique_ptr<Radios>>& keep) {
    keep.push_back(std::make_unique<Radios>());
    return keep.back().get();
}

}  // namespace

// ---- Box ---------------------------------------------------------------------------

bool TGboxDlg::Execute() {
    std::string w = width_, h = height_, bx = baseX_, by = baseY_, size = size_, angle = angle_;
    TBoundDialog d("Box - Coordinates");
    const int page = d.AddPage("Box");
    NumberField(d, page, "Width:", &w);
    NumberField(d, page, "Height:", &h);
    NumberField(d, page, "Base -X- :", &bx);
    NumberField(d, page, "Base -Y- :", &by);
    std::vector<std::unique_ptr<Radios>> keep;
    Radios* base = MakeRadios(keep);
    Radios* shape = MakeRadios(keep);
    base->Add(d, page, "Base Point Defines", {"Corner Point of Box", "Center Point of Box"}, baseType_);
    shape->Add(d, page, "Corner Shape", {"Sharp", "Radius", "Chamfer"}, shape_);
    const int sizeId = NumberField(d, page, "Box Corner Radius/Chamfer :", &size);
    NumberField(d, page, "Base Angle :", &angle);
    int lastShape = shape_;
    d.OnEdited = [&] {
        const int s = shape->Index(d);
        if (s == lastShape) return;
        lastShape = s;
        // A rounded or chamfered corner needs a size.
        if (s != 0 && !(FieldValue(d.ControlText(sizeId)) > 0)) d.SetControlText(sizeId, "0.25000");
    };
    d.AddBottomButton("Help", [] { ShowHelpTopic("Geometry_Line_Box"); });
    d.Load();
    if (d.Exec() != mrOk) return false;
    width_ = w, height_ = h, baseX_ = bx, baseY_ = by, size_ = size, angle_ = angle;
    baseType_ = base->Stored();
    shape_ = shape->Stored();
    return true;
}

TBoxSpec TGboxDlg::Spec() const {
    TBoxSpec s;
    s.Width = FieldValue(width_);
    s.Height = FieldValue(height_);
    s.BaseX = FieldValue(baseX_);
    s.BaseY = FieldValue(baseY_);
    s.CentreBase = baseType_ == 1;
    s.Corner = TBoxSpec::TCorner(shape_);
    s.Size = shape_ == 0 ? 0 : FieldValue(size_);
    s.Angle = FieldValue(angle_);
    return s;
}

// ---- Polygon ------------------------------------------------------------------------

bool TPolygondlg::Execute() {
    int sides = sides_;
    std::string radius = radius_, flat = flat_, cx = cx_, cy = cy_;
    TBoundDialog d("Polygon Construction");
    const int page = d.AddPage("Polygon");
    d.AddSpin(page, "Number of Sides :", 3, MaxPolygonSides, &sides);
    std::vector<std::unique_ptr<Radios>> keep;
    Radios* known = MakeRadios(keep);
    Radios* describes = MakeRadios(keep);
    known->Add(d, page, "Known Data", {"Base Circle", "Flat Length"}, known_);
    const int circle = d.AddGroup(page, "Base Circle");
    const int radiusId = NumberField(d, circle, "Base Circle Radius :", &radius);
    describes->Add(d, circle, "Base Circle Describes:", {"Inscribed Circle", "Circumscribed Circle"}, describes_);
    const int flatGroup = d.AddGroup(page, "Flat Length");
    const int flatId = NumberField(d, flatGroup, "Flat Length :", &flat);
    NumberField(d, page, "Center -X-:", &cx);
    NumberField(d, page, "Center -Y-:", &cy);
    auto follow = [&] {
        const bool byFlat = known->Index(d) == 1;
        d.SetControlEnabled(radiusId, !byFlat);
        for (int id : describes->ids) d.SetControlEnabled(id, !byFlat);
        d.SetControlEnabled(flatId, byFlat);
    };
    d.OnEdited = follow;
    d.AddBottomButton("Help", [] { ShowHelpTopic("Geometry_Polygon"); });
    d.Load();
    follow();
    if (d.Exec() != mrOk) return false;
    sides_ = sides, radius_ = radius, flat_ = flat, cx_ = cx, cy_ = cy;
    known_ = known->Stored();
    describes_ = describes->Stored();
    return true;
}

TPolygonSpec TPolygondlg::Spec() const {
    TPolygonSpec s;
    s.Sides = sides_;
    s.FlatLength = known_ == 1;
    s.BaseRadius = FieldValue(radius_);
    s.Circumscribed = describes_ == 1;
    s.Flat = FieldValue(flat_);
    s.CX = FieldValue(cx_);
    s.CY = FieldValue(cy_);
    return s;
}

// ---- Copy ---------------------------------------------------------------------------

bool TCopydlg::Execute() {
    int copies = copies_, columns = columns_, rows = rows_;
    std::string x = x_, y = y_, angle = angle_;
    bool equally = equally_;
    TBoundDialog d(caption_);
    const int page = d.AddPage("Copy");
    std::vector<std::unique_ptr<Radios>> keep;
    Radios* type = MakeRadios(keep);
    type->Add(d, page, "Copy Type", {"Single Copy", "Circular Pattern", "Grid pattern"}, type_);
    const int xId = NumberField(d, page, "-X- Distance :", &x), yId = NumberField(d, page, "-Y- Distance :", &y);
    const int copiesId = d.AddSpin(page, "Number of Copies :", 1, 32767, &copies);
    const int angleId = NumberField(d, page, "Angle Between Copies :", &angle);
    const int equallyId = d.AddCheck(page, "Equally Spaced", &equally);
    const int colsId = d.AddSpin(page, "Number of Columns :", 1, 32767, &columns);
    const int rowsId = d.AddSpin(page, "Number of Rows :", 1, 32767, &rows);
    auto follow = [&] {
        const int t = type->Index(d);
        const bool circular = t == 1, grid = t == 2;
        d.SetControlCaption(xId, circular ? "-X- Center :" : "-X- Distance :");
        d.SetControlCaption(yId, circular ? "-Y- Center :" : "-Y- Distance :");
        for (int id : {copiesId, angleId, equallyId}) d.SetControlVisible(id, circular);
        for (int id : {colsId, rowsId}) d.SetControlVisible(id, grid);
        const bool spaced = d.ControlText(equallyId) == "1";
        if (spaced) {
            std::string text;
            FormatReal(false, text, 360.0 / (std::max(1, std::atoi(d.ControlText(copiesId).c_str())) + 1));
            if (d.ControlText(angleId) != text) d.SetControlText(angleId, text);
        }
        d.SetControlEnabled(angleId, !spaced);
    };
    d.OnEdited = follow;
    d.AddBottomButton("Help", [] { ShowHelpTopic("Modify_Copy"); });
    d.Load();
    follow();
    if (d.Exec() != mrOk) return false;
    copies_ = copies, columns_ = columns, rows_ = rows, x_ = x, y_ = y, angle_ = angle, equally_ = equally;
    type_ = type->Stored();
    return true;
}

TCopySpec TCopydlg::Spec() const {
    TCopySpec s;
    s.Type = TCopySpec::TType(type_);
    s.X = FieldValue(x_);
    s.Y = FieldValue(y_);
    s.Copies = type_ == 1 ? copies_ : 1;
    s.AngleDegrees = FieldValue(angle_);
    s.EquallySpaced = equally_;
    s.Columns = type_ == 2 ? columns_ : 1;
    s.Rows = type_ == 2 ? rows_ : 1;
    return s;
}

// ---- Deskew ---------------------------------------------------------------------------

bool TDeskewdlg::Execute() {
    std::string e1 = e1_, e2 = e2_;
    TBoundDialog d("Deskew & Scale");
    const int page = d.AddPage("Deskew");
    std::vector<std::unique_ptr<Radios>> keep;
    Radios* scale = MakeRadios(keep);
    Radios* deskew = MakeRadios(keep);
    scale->Add(d, page, "Scale Options",
               {"No Scaling", "Coordinates of a Known Point", "Known Distance To a Point", "Known Scale"}, scale_);
    deskew->Add(d, page, "Deskew (-X- Axis) Options", {"None", "Select -X- Axis Line", "Select -X- Axis Two Points"},
                deskew_);
    const int i1 = NumberField(d, page, "-X-", &e1), i2 = NumberField(d, page, "-Y-", &e2);
    auto follow = [&] {
        const int s = scale->Index(d);
        d.SetControlCaption(i1, s == 2 ? "Distance" : s == 3 ? "Scale" : "-X-");
        d.SetControlEnabled(i1, s != 0);
        d.SetControlEnabled(i2, s == 1);
    };
    d.OnEdited = follow;
    d.AddBottomButton("&Help", [] { ShowHelpTopic("Deskew___Scale"); });
    d.Load();
    follow();
    if (d.Exec() != mrOk) return false;
    e1_ = e1, e2_ = e2;
    scale_ = scale->Stored();
    deskew_ = deskew->Stored();
    return true;
}

TDeskewSpec TDeskewdlg::Spec() const {
    TDeskewSpec s;
    s.Scale = TDeskewSpec::TScale(scale_);
    s.E1 = FieldValue(e1_);
    s.E2 = FieldValue(e2_);
    return s;
}

// ---- Linearize ------------------------------------------------------------------------

bool TLinarcsdlg::Execute() {
    std::string t = tolerance_;
    TBoundDialog d("Linearize Arcs");
    const int page = d.AddPage("Linearize");
    NumberField(d, page, "Tolerance To Convert  Arcs to Lines", &t);
    d.AddBottomButton("Help", [] { ShowHelpTopic("Linearize_Arcs"); });
    d.Load();
    if (d.Exec() != mrOk) return false;
    tolerance_ = t;
    return true;
}

double TLinarcsdlg::Tolerance() const { return FieldValue(tolerance_); }

}  // namespace nv
