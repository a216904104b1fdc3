#include "workshop/workshop_dialogs.h"

#include <cmath>

#include "controls/misc/bound_dialog.h"
#include "platform/base/message_box.h"
#include "platform/gui/button.h"
#include "platform/gui/component.h"
#include "platform/gui/static_text.h"
#include "shell/core/html_help.h"
#include "shell/maths/wmathlib.h"

namespace nv {

using namespace platform;

std::string EvaluatedFieldText(const std::string& text) {
    TEditFieldEvaluation e = EvaluateEditFieldText(text);
    if (e.Code != 0) ShowEditFieldError(e);
    return e.Text;
}

double FieldValue(const std::string& text) {
    double v = 0;
    if (!TryEvaluateText(text, v, false)) v = 0;
    return v;
}

namespace {

std::string Real(double v) {
    std::string s;
    FormatReal(false, s, v);
    return s;
}

// A number field: evaluated and rewritten when it is left.
int NumberField(TBoundDialog& d, int page, const std::string& label, std::string* field) {
    const int id = d.AddText(page, label, field);
    d.SetControlExit(id, [&d, id] { d.SetControlText(id, EvaluatedFieldText(d.ControlText(id))); });
    return id;
}

void HelpButton(TBoundDialog& d, const char* topic) {
    d.AddBottomButton("Help", [topic] { ShowHelpTopic(topic); });
}

}  // namespace

// ---- Coordinate Entry --------------------------------------------------------

void TGetCoordsDlg::ResetFields() {
    prompt_ = " ";
    third_ = "-Z- Coordinate";
    thirdVisible_ = true;
    values_ = {"0.00000", "0.00000", "0.00000"};
}

void TGetCoordsDlg::SetMoveMode() {
    ResetFields();
    thirdVisible_ = false;
}

void TGetCoordsDlg::SetRotateMode() {
    ResetFields();
    third_ = "Rotation Angle";
}

void TGetCoordsDlg::SetScaleMode() {
    ResetFields();
    third_ = "New Scale";
}

void TGetCoordsDlg::SetValues(double x, double y, double z) { values_ = {Real(x), Real(y), Real(z)}; }

void TGetCoordsDlg::GetValues(double& x, double& y, double& z) const {
    x = FieldValue(values_[0]);
    y = FieldValue(values_[1]);
    z = FieldValue(values_[2]);
}

bool TGetCoordsDlg::Execute() {
    std::array<std::string, 3> v = values_;
    TBoundDialog d("Coordinate Entry");
    const int page = d.AddPage("Coordinates");
    d.AddLabel(page, prompt_);
    NumberField(d, page, "-X- Coordinate", &v[0]);
    NumberField(d, page, "-Y- Coordinate", &v[1]);
    const int z = NumberField(d, page, third_, &v[2]);
    d.SetControlVisible(z, thirdVisible_);
    HelpButton(d, "Geometry_Workshop_Modify_Menu");
    d.Load();
    if (d.Exec() != mrOk) return false;
    values_ = v;
    return true;
}

// ---- Edit Entity Properties ------------------------------------------------------

bool TPropeditdlg::Execute() {
    TEntityProperties m = model_;
    TBoundDialog d("Edit Entity Properties");
    const int page = d.AddPage("Entity");
    const int group = d.AddGroup(page, "Entity Type");
    bool kinds[3] = {false, false, false};
    int radios[3];
    const char* kindNames[3] = {"Point", "Line", "Arc"};
    for (int k = 0; k < 3; ++k) radios[k] = d.AddRadio(group, kindNames[k], &kinds[k]);
    std::array<std::string, 5> texts = m.Fields().Edit;
    std::array<int, 5> edits{};
    for (size_t i = 0; i < 5; ++i) edits[i] = d.AddText(page, PropertyCaptions(pkArc)[i], &texts[i]);
    bool ccw = m.Fields().CounterClockwise;
    const int check = d.AddCheck(page, "Counter Clockwise", &ccw);
    const int label6 = d.AddLabel(page, ""), label7 = d.AddLabel(page, "");
    bool filling = false;
    // The rows of the entity's kind, its values and its measures.
    auto show = [&] {
        filling = true;
        const TEntityFields& f = m.Fields();
        const auto captions = PropertyCaptions(f.Kind);
        for (size_t i = 0; i < 5; ++i) {
            d.SetControlVisible(edits[i], !captions[i].empty());
            if (!captions[i].empty()) d.SetControlCaption(edits[i], captions[i]);
            d.SetControlText(edits[i], f.Edit[i]);
        }
        d.SetControlVisible(check, f.Kind == pkArc);
        for (int k = 0; k < 3; ++k) kinds[k] = k == f.Kind;
        ccw = f.CounterClockwise;
        texts = f.Edit;
        d.Load();
        d.SetControlCaption(label6, m.Measures().Label6);
        d.SetControlCaption(label7, m.Measures().Label7);
        filling = false;
    };
    auto readFields = [&] {
        for (size_t i = 0; i < 5; ++i) m.SetField(int(i), d.ControlText(edits[i]));
        m.SetCounterClockwise(d.ControlText(check) == "1");
    };
    for (size_t i = 0; i < 5; ++i)
        d.SetControlExit(edits[i], [&, i] {
            if (!d.ControlText(edits[i]).empty()) d.SetControlText(edits[i], EvaluatedFieldText(d.ControlText(edits[i])));
            readFields();
            m.StoreFields();
            show();
        });
    d.OnEdited = [&] {
        if (filling) return;
        for (int k = 0; k < 3; ++k)
            if (d.ControlText(radios[k]) == "1" && k != m.Fields().Kind) {
                readFields();
                m.ChooseKind(TPropertyKind(k));
                show();
                return;
            }
    };
    d.OnOk = [&] {
        readFields();
        m.StoreFields();
        return true;
    };
    HelpButton(d, "Geometry_Workshop_Edit_Properties");
    show();
    if (d.Exec() != mrOk) return false;
    model_ = m;
    return true;
}

// ---- Polar Coordinates ----------------------------------------------------------

void TGetPolarDlg::StartPoint(double& x, double& y) const {
    x = FieldValue(xs_);
    y = FieldValue(ys_);
}

void TGetPolarDlg::EndPoint(double& x, double& y) const {
    StartPoint(x, y);
    const double a = Angle() * DegToRad, d = Distance();
    x += d * std::cos(a);
    y += d * std::sin(a);
}

double TGetPolarDlg::Angle() const { return FieldValue(angle_); }
double TGetPolarDlg::Distance() const { return FieldValue(distance_); }

void TGetPolarDlg::SetStart(double x, double y) {
    xs_ = Real(x);
    ys_ = Real(y);
}

bool TGetPolarDlg::Execute() {
    std::string xs = xs_, ys = ys_, angle = angle_, distance = distance_;
    bool select = selectStart_;
    TBoundDialog d("Polar Coordinates");
    const int page = d.AddPage("Polar");
    const int ix = NumberField(d, page, "-X- Start", &xs), iy = NumberField(d, page, "-Y- Start", &ys);
    NumberField(d, page, "Angle", &angle);
    NumberField(d, page, "Distance", &distance);
    const int check = d.AddCheck(page, "Select Start Point", &select);
    auto follow = [&] {
        const bool on = d.ControlText(check) == "1";
        d.SetControlEnabled(ix, !on);
        d.SetControlEnabled(iy, !on);
    };
    d.OnEdited = follow;
    HelpButton(d, "Polarentry");
    d.Load();
    follow();
    if (d.Exec() != mrOk) return false;
    xs_ = xs, ys_ = ys, angle_ = angle, distance_ = distance, selectStart_ = select;
    return true;
}

// ---- Cross Hatching --------------------------------------------------------------

double TXhatchdlg::GetAngle() const { return FieldValue(angle_); }
double TXhatchdlg::GetDistance() const { return FieldValue(distance_); }
double TXhatchdlg::GetTolerance() const { return FieldValue(tolerance_); }
void TXhatchdlg::SetTolerance(double tolerance) { tolerance_ = Real(tolerance); }

bool TXhatchdlg::Execute() {
    std::string angle = angle_, distance = distance_, tolerance = tolerance_;
    TBoundDialog d("Cross Hatching");
    const int page = d.AddPage("Cross Hatch");
    NumberField(d, page, "Cross Hatch Angle", &angle);
    NumberField(d, page, "Cross Hatch Distance", &distance);
    NumberField(d, page, "End Point Tolerance", &tolerance);
    HelpButton(d, "Geometry_Workshop_Xhatch");
    d.Load();
    if (d.Exec() != mrOk) return false;
    angle_ = angle, distance_ = distance, tolerance_ = tolerance;
    return true;
}

// ---- Information ------------------------------------------------------------------

struct TInfoDlg::Impl {
    TForm form;
    std::vector<TStaticText*> values;
    bool placed = false;
};

const std::vector<std::string>& TInfoDlg::Labels() {
    static const std::vector<std::string> labels = {
        "Minimum -X-  :", "Minimum -Y-  :", "Maximum -X-  :", "Maximum -Y-  :", "Center in -X-  :",
        "Center in -Y-  :", "Number of Lines  :", "Number of Arcs :", "Total Lines / Arcs :", "Total Length :",
        "Longest Line  :", "Shortest Line  :", "Average Line Length :", "Largest Arc Radius  :",
        "Smallest Arc Radius  :"};
    return labels;
}

TInfoDlg::TInfoDlg() : impl_(std::make_unique<Impl>()) {
    TForm& f = impl_->form;
    f.SetCaption("Information");
    const int rowHeight = 20, labelWidth = 150;
    int y = 8;
    for (const std::string& label : Labels()) {
        auto* l = new TStaticText(&f, &f, label);
        l->SetBounds(8, y, labelWidth, rowHeight);
        auto* v = new TStaticText(&f, &f, "Calculating");
        v->SetShowAccelChar(false);
        v->SetBounds(16 + labelWidth, y, 150, rowHeight);
        impl_->values.push_back(v);
        y += rowHeight;
    }
    auto* ok = new TButton(&f, &f, "OK");
    ok->SetBounds(60, y + 8, 75, 25);
    ok->OnClick = [this] { Close(); };
    auto* help = new TButton(&f, &f, "Help");
    help->SetBounds(150, y + 8, 75, 25);
    help->OnClick = [] { ShowHelpTopic("Geometry_Workshop"); };
    f.SetBounds(0, 0, 330, y + 48);
}

TInfoDlg::~TInfoDlg() = default;

void TInfoDlg::SetCaption(const std::string& caption) { impl_->form.SetCaption(caption); }
std::string TInfoDlg::Caption() const { return impl_->form.Caption(); }

void TInfoDlg::ShowCalculating() {
    for (TStaticText* v : impl_->values) v->SetCaption("Calculating");
}

void TInfoDlg::ShowValues(const std::vector<std::string>& values) {
    for (size_t i = 0; i < impl_->values.size(); ++i) impl_->values[i]->SetCaption(i < values.size() ? values[i] : "");
}

void TInfoDlg::Show() {
    // A dialog of the OK-bottom family: centred on the screen the first
    // time, then where the user leaves it.
    if (!impl_->placed) impl_->form.CentreOnScreen();
    impl_->placed = true;
    impl_->form.SetVisible(true);
    impl_->form.TWindow::Show();
}

void TInfoDlg::Close() {
    impl_->form.SetVisible(false);
    impl_->form.Hide();
}

bool TInfoDlg::Visible() const { return impl_->form.TWindow::Visible(); }

TForm& TInfoDlg::Form() { return impl_->form; }

std::string TInfoDlg::Value(int index) const { return impl_->values.at(size_t(index))->Caption(); }

}  // namespace nv
