#include "workshop/core/entity_properties.h"

#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

std::string Real(double v) {
    std::string s;
    FormatReal(false, s, v);
    return s;
}

double Number(const std::string& text) {
    double v = 0;
    if (!TryEvaluateText(text, v, false)) v = 0;
    return v;
}

}  // namespace

TPropertyKind PropertyKindOf(const tgEntity& e) {
    if (e.IsArc()) return pkArc;
    if (e.IsLine()) return pkLine;
    return pkPoint;
}

std::array<std::string, 5> PropertyCaptions(TPropertyKind kind) {
    switch (kind) {
        case pkLine: return {"-X- Start", "-Y- Start", "", "-X- End", "-Y- End"};
        case pkArc: return {"-X- Center", "-Y- Center", "Radius", "Start Angle", "End Angle"};
        default: return {"-X- Coordinate", "-Y- Coordinate", "", "", ""};
    }
}

TEntityFields PropertyFieldsOf(const tgEntity& e) {
    TEntityFields f;
    FillPropertyFields(f, e);
    return f;
}

void FillPropertyFields(TEntityFields& f, const tgEntity& e) {
    f.Kind = PropertyKindOf(e);
    f.Edit[0] = Real(e.X());
    f.Edit[1] = Real(e.Y());
    if (f.Kind == pkLine) {
        f.Edit[3] = Real(e.XE());
        f.Edit[4] = Real(e.YE());
    } else if (f.Kind == pkArc) {
        f.Edit[2] = Real(e.R());
        f.Edit[3] = Real(e.SA() * RadToDeg);
        f.Edit[4] = Real(e.FA() * RadToDeg);
        f.CounterClockwise = e.CCW();
    }
}

tgEntity EntityFromFields(const TEntityFields& f, TPropertyKind kind) {
    tgEntity e;
    const double x = Number(f.Edit[0]), y = Number(f.Edit[1]);
    switch (kind) {
        case pkLine: e.SetLine(x, y, 0, Number(f.Edit[3]), Number(f.Edit[4]), 0); break;
        case pkArc:
            e.SetArc(x, y, 0, Number(f.Edit[2]), Number(f.Edit[3]) * DegToRad, Number(f.Edit[4]) * DegToRad);
            e.SetCCW(f.CounterClockwise);
            break;
        default: e.SetPoint(x, y, 0); break;
    }
    return e;
}

TEntityMeasures PropertyMeasures(const tgEntity& e) {
    TEntityMeasures m;
    if (e.IsArc()) {
        m.ChangesLabel6 = false;
        m.Label7 = "Arc Angle :  " + Real(e.ArcAngle() * RadToDeg);
    } else if (e.IsLine()) {
        m.Label6 = "Length    :  " + Real(e.Length());
        m.Label7 = "Angle     :  " + Real(e.LineAngle() * RadToDeg);
    }
    return m;
}

void TEntityProperties::SetEntity(const tgEntity& e) {
    entity_ = e;
    entity_.SetSelected(false);
    fields_ = PropertyFieldsOf(entity_);
    Show();
}

void TEntityProperties::StoreFields() {
    entity_ = EntityFromFields(fields_, fields_.Kind);
    Show();
}

void TEntityProperties::ChooseKind(TPropertyKind kind) {
    TEntityFields f = fields_;
    // An arc chosen in the dialog runs counter-clockwise.
    if (kind == pkArc) f.CounterClockwise = true;
    entity_ = EntityFromFields(f, kind);
    // Rows the new kind does not show keep what they held.
    FillPropertyFields(fields_, entity_);
    Show();
}

void TEntityProperties::Show() {
    TEntityMeasures m = PropertyMeasures(entity_);
    if (!m.ChangesLabel6) m.Label6 = measures_.Label6;
    measures_ = m;
}

}  // namespace nv
