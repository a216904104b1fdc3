#include "controls/fields/simple_field.h"

namespace nv {

TUiSimpleField::TUiSimpleField(TComponent* owner, const TUiIntlSup* intl)
    : TUiBaseEntryField(owner, std::make_unique<TUiSimpleFieldModel>(intl)) {}

TUiSimpleField::~TUiSimpleField() = default;

void TUiSimpleField::CreateWnd() {
    TUiBaseEntryField::CreateWnd();
    Model().WindowCreated();
}

void TUiSimpleField::SetDataType(TSimpleDataType t) {
    if (t == Model().DataType()) return;
    Model().SetDataType(t);
    if (HandleAllocated()) {
        Model().windowCreated = false;
        RecreateWnd();
    }
    Invalidate();
}

void TUiSimpleField::SetPictureMask(char c) {
    if (c == Model().PictureMask()) return;
    Model().SetPictureMask(c);
    RecreateWnd();
}

void TUiSimpleField::Assign(const TUiBaseEntryField& source) {
    AssignSameKind(*this, source, [this](const TUiSimpleField& s) { SetPictureMask(s.PictureMask()); });
}

}  // namespace nv
