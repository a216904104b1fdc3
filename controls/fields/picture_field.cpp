#include "controls/fields/picture_field.h"

namespace nv {

namespace {

// A new data type starts the window anew with the type's empty value.
template <typename Field, typename Type>
void ChangeDataType(Field& field, Type t) {
    if (t == field.Model().DataType()) return;
    field.Model().SetDataType(t);
    if (field.HandleAllocated()) {
        field.Model().windowCreated = false;
        field.RecreateWnd();
    }
    field.Invalidate();
}

// A new mask keeps the value and makes the window anew.
template <typename Field>
void ChangeMask(Field& field, const std::string& mask) {
    if (mask.empty() || mask == field.Model().Mask()) return;
    field.Model().SetPictureMask(mask);
    if (field.HandleAllocated()) field.RecreateWnd();
    field.Invalidate();
}

}  // namespace

TUiPictureField::TUiPictureField(TComponent* owner, const TUiIntlSup* intl)
    : TUiBaseEntryField(owner, std::make_unique<TUiPictureFieldModel>(intl)) {}

TUiPictureField::~TUiPictureField() = default;

void TUiPictureField::CreateWnd() {
    TUiBaseEntryField::CreateWnd();
    Model().WindowCreated();
}

void TUiPictureField::SetDataType(TPictureDataType t) { ChangeDataType(*this, t); }

void TUiPictureField::SetPictureMask(const std::string& mask) { ChangeMask(*this, mask); }

void TUiPictureField::SetInitDateTime(bool on) {
    Model().SetInitDateTime(on);
    Invalidate();
}

void TUiPictureField::SetCaretPosition(int position) {
    Model().SetCaretPosition(position);
    PositionCaret(true);
}

void TUiPictureField::SetEditText(const std::string& text) {
    Model().MergeText(text);
    Invalidate();
}

void TUiPictureField::Assign(const TUiBaseEntryField& source) {
    AssignSameKind(*this, source, [this](const TUiPictureField& s) {
        SetEpoch(s.Epoch());
        SetInitDateTime(s.InitDateTime());
        SetPictureMask(s.PictureMask());
        SetMaxLength(s.MaxLength());
    });
}

TUiNumericField::TUiNumericField(TComponent* owner, const TUiIntlSup* intl)
    : TUiBaseEntryField(owner, std::make_unique<TUiNumericFieldModel>(intl)) {}

TUiNumericField::~TUiNumericField() = default;

void TUiNumericField::CreateWnd() {
    TUiBaseEntryField::CreateWnd();
    Model().WindowCreated();
}

void TUiNumericField::SetDataType(TNumericDataType t) { ChangeDataType(*this, t); }

void TUiNumericField::SetPictureMask(const std::string& mask) { ChangeMask(*this, mask); }

void TUiNumericField::SetEditText(const std::string& text) {
    Model().MergeText(text);
    if (Model().focused) Model().LoadEntry();
    Invalidate();
}

void TUiNumericField::Assign(const TUiBaseEntryField& source) {
    AssignSameKind(*this, source, [this](const TUiNumericField& s) { SetPictureMask(s.PictureMask()); });
}

}  // namespace nv
