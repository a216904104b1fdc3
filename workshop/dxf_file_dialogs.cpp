#include "workshop/dxf_file_dialogs.h"

#include "controls/misc/bound_dialog.h"
#include "platform/base/message_box.h"
#include "shell/core/html_help.h"
#include "workshop/workshop_dialogs.h"

namespace nv {

using namespace platform;

namespace {

int NumberEntry(TBoundDialog& d, int page, const std::string& label, std::string* field) {
    const int id = d.AddText(page, label, field);
    d.SetControlExit(id, [&d, id] { d.SetControlText(id, EvaluatedFieldText(d.ControlText(id))); });
    return id;
}

}  // namespace

bool TDXFSET::Execute(TDxfImportSettings& settings) {
    TDxfImportSettings s = settings;
    TBoundDialog d("DXF - Import");
    const int page = d.AddPage("Import");
    NumberEntry(d, page, "Cutting Tolerance", &s.CutTol);
    d.AddCheck(page, "Arc-Fit Splines", &s.ArcFit);
    d.AddCheck(page, "Replace Existing Geometry", &s.Replace);
    d.AddBottomButton("Help", [] { ShowHelpTopic("ImportDXF"); });
    d.Load();
    if (d.Exec() != mrOk) return false;
    settings = s;
    return true;
}

bool TTMGinDlg::Execute() {
    std::array<std::string, 4> f = fields_;
    TBoundDialog d("Symbol Placement");
    const int page = d.AddPage("Placement");
    NumberEntry(d, page, "Insertion Point -X- :", &f[0]);
    NumberEntry(d, page, "Insertion Point -Y- :", &f[1]);
    NumberEntry(d, page, "Rotation Angle :", &f[2]);
    NumberEntry(d, page, "Scale Factor :", &f[3]);
    d.AddBottomButton("Help", [] { ShowHelpTopic("Geometry_Workshop_Symbols"); });
    d.Load();
    if (d.Exec() != mrOk) return false;
    fields_ = f;
    return true;
}

TSymbolPlacement TTMGinDlg::GetPlacement() const {
    return {FieldValue(fields_[0]), FieldValue(fields_[1]), FieldValue(fields_[2]), FieldValue(fields_[3])};
}

}  // namespace nv
