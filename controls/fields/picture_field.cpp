#include "controls/fields/picture_field.h"

namespace nv {

TUiPictureField::TUiPictureField(TComponent* owner, const TUiIntlSup* intl)
    : TUiBaseEntryField(owner, std::make_unique<TUiPictureFieldModel>(intl)) {}

TUiPictureField::~TUiPictureField() = default;

void TUiPictureField::CreateWnd() {
    TUiBaseEntryField::CreateWnd();
    Model().WindowCreated();
}

void TUiPictureField::SetDataType(TPictureDataType t) {
    if (t == Model().DataType()) return;
    Model().SetDataType(t);
    if (HandleAllocated()) {
        Model().windowCreated = false;
        RecreateWnd();
    }
    Invalidate();
}

void TUiPictureField::SetPictureMask(const std::string& mask) {
    if (mask.empty() || mask == Model().Mask()) return;
    Model().SetPictureMask(mask);
    if (HandleAllocated()) RecreateWnd();
    Invalidate();
}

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
    const auto* s = dynamic_cast<const TUiPictureField*>(&source);
    if (s) SetDataType(s->DataType());
    TUiBaseEntryField::Assign(source);
    if (!s) return;
    SetEpoch(s->Epoch());
    SetInitDateTime(s->InitDateTime());
    SetPictureMask(s->PictureMask());
    SetMaxLength(s->MaxLength());
    // Through their texts, as the type reads them.
    SetRangeHi(s->RangeHi());
    SetRangeLo(s->RangeLo());
}

TUiNumericField::TUiNumericField(TComponent* owner, const TUiIntlSup* intl)
    : TUiBaseEntryField(owner, std::make_unique<TUiNumericFieldModel>(intl)) {}

TUiNumericField::~TUiNumericField() = default;

void TUiNumericField::CreateWnd() {
    TUiBaseEntryField::CreateWnd();
    Model().WindowCreated();
}

void TUiNumericField::SetDataType(TNumericDataType t) {
    if (t == Model().DataType()) return;
    Model().SetDataType(t);
    if (HandleAllocated()) {
        Model().windowCreated = false;
        RecreateWnd();
    }
    Invalidate();
}

void TUiNumericField::SetPictureMask(const std::string& mask) {
    if (mask.empty() || mask == Model().Mask()) return;
    Model().SetPictureMask(mask);
    if (HandleAllocated()) RecreateWnd();
    Invalidate();
}

void TUiNumericField::SetEditText(const std::string& text) {
    Model().MergeText(text);
    if (Model().focused) Model().LoadEntry();
    Invalidate();
}

void TUiNumericField::Assign(const TUiBaseEntryField& source) {
    const auto* s = dynamic_cast<const TUiNumericField*>(&source);
    if (s) SetDataType(s->DataType());
    TUiBaseEntryField::Assign(source);
    if (!s) return;
    SetPictureMask(s->PictureMask());
    SetRangeHi(s->RangeHi());
    SetRangeLo(s->RangeLo());
}

}  // namespace nv
