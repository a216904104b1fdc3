#pragma once
// The visible simple field: the entry-field base with the simple field's
// model (one mask character over the whole text, fourteen data types).
#include "controls/fields/base_field.h"
#include "controls/fields/simple_field_model.h"

namespace nv {

class TUiSimpleField : public TUiBaseEntryField {
public:
    explicit TUiSimpleField(TComponent* owner, const TUiIntlSup* intl = nullptr);
    ~TUiSimpleField() override;

    TUiSimpleFieldModel& Model() { return static_cast<TUiSimpleFieldModel&>(BaseModel()); }
    const TUiSimpleFieldModel& Model() const { return static_cast<const TUiSimpleFieldModel&>(BaseModel()); }

    TSimpleDataType DataType() const { return Model().DataType(); }
    // The type's defaults and range; a field with a window is made anew
    // and starts with the type's empty value.
    void SetDataType(TSimpleDataType t);
    char PictureMask() const { return Model().PictureMask(); }
    // EInvalidPictureMask for a character outside the allowed list; the
    // value survives the new mask.
    void SetPictureMask(char c);

    // From another simple field: its type, mask and ranges besides the
    // properties every field shares; from any other field those alone.
    void Assign(const TUiBaseEntryField& source) override;

protected:
    void CreateWnd() override;
};

}  // namespace nv
