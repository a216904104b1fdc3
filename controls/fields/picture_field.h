#pragma once
// The visible picture and numeric fields: the entry-field base with the
// picture field's model (sixteen types in a picture mask) and with the
// numeric field's calculator-style model.
#include "controls/fields/base_field.h"
#include "controls/fields/numeric_field_model.h"
#include "controls/fields/picture_field_model.h"

namespace nv {

class TUiPictureField : public TUiBaseEntryField {
public:
    explicit TUiPictureField(TComponent* owner, const TUiIntlSup* intl = nullptr);
    ~TUiPictureField() override;

    TUiPictureFieldModel& Model() { return static_cast<TUiPictureFieldModel&>(BaseModel()); }
    const TUiPictureFieldModel& Model() const { return static_cast<const TUiPictureFieldModel&>(BaseModel()); }

    TPictureDataType DataType() const { return Model().DataType(); }
    // The type's default mask, length and range; a field with a window is
    // made anew and starts with the type's empty value.
    void SetDataType(TPictureDataType t);
    const std::string& PictureMask() const { return Model().Mask(); }
    // The value survives a new mask; EInvalidPictureMask for a '.' in the
    // mask of a type without a fraction.
    void SetPictureMask(const std::string& mask);
    bool InitDateTime() const { return Model().InitDateTime(); }
    void SetInitDateTime(bool on);
    // The caret on the nearest editable position at or before `position`.
    void SetCaretPosition(int position);
    // A plain text laid out in the mask.
    void SetEditText(const std::string& text);

    // From another picture field: its type, mask, ranges and date settings
    // besides what every field shares.
    void Assign(const TUiBaseEntryField& source) override;

protected:
    void CreateWnd() override;
};

class TUiNumericField : public TUiBaseEntryField {
public:
    explicit TUiNumericField(TComponent* owner, const TUiIntlSup* intl = nullptr);
    ~TUiNumericField() override;

    TUiNumericFieldModel& Model() { return static_cast<TUiNumericFieldModel&>(BaseModel()); }
    const TUiNumericFieldModel& Model() const { return static_cast<const TUiNumericFieldModel&>(BaseModel()); }

    TNumericDataType DataType() const { return Model().DataType(); }
    void SetDataType(TNumericDataType t);
    const std::string& PictureMask() const { return Model().Mask(); }
    // EInvalidPictureMask for a fraction type combining '.' with '9' or 'i'.
    void SetPictureMask(const std::string& mask);
    // A plain number text laid out in the mask.
    void SetEditText(const std::string& text);

    void Assign(const TUiBaseEntryField& source) override;

protected:
    void CreateWnd() override;
};

}  // namespace nv
