#pragma once
// Cells that hold a typed value (a number, a character, a string in a mask)
// and edit it with an entry field of the same kind as the dialogs use, so a
// cell formats, limits and validates exactly as a field does. Each cell owns
// two hidden fields for its whole life: a paint field that only turns values
// into display texts, and an edit field that becomes the in-place editor.
//
// A cell's data is the field's raw value as the value transfer lays it out
// (GetDataSize bytes). The cell never reads or writes more than the data's
// capacity: a buffer smaller than the layout is refused and logged.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/fields/base_field.h"
#include "controls/fields/picture_field.h"
#include "controls/fields/simple_field.h"
#include "controls/table/editing_cell.h"
#include "controls/table/text_cells.h"

namespace nv {

// Where the cells report what they cannot show in a message box (painting
// runs inside the paint message, a message box there would paint again
// under it). By default the line goes to the standard error stream.
using TUiCellLogEvent = std::function<void(const std::string& line)>;
TUiCellLogEvent& TableCellLog();
void LogTableCellError(const std::string& line);

class TUiTCBaseEntryField;

// The behaviour every in-place entry field shares, whatever its kind; the
// editor classes below forward to it from their message procedure.
class TUiTCFieldEditorLink {
public:
    TUiTCBaseEntryField* CellOwner = nullptr;

protected:
    // True when the message was handled here (it goes no further).
    bool FilterMessage(TUiBaseEntryField& field, Msg& msg);
    // Tab and Enter for a table that turns them into arrows.
    void AddDialogCodes(Msg& msg) const;
    // Leaving the field at its edges moves the grid instead of the focus.
    void PassArrow(bool next) const;
};

template <class Field>
class TUiTCFieldEditor : public Field, public TUiTCFieldEditorLink {
public:
    explicit TUiTCFieldEditor(TComponent* owner) : Field(owner) {}
    void WndProc(Msg& msg) override {
        if (FilterMessage(*this, msg)) return;
        Field::WndProc(msg);
        if (msg.id == platform::WM_GETDLGCODE) AddDialogCodes(msg);
    }

protected:
    void MoveToNextField() override { PassArrow(true); }
    void MoveToPrevField() override { PassArrow(false); }
};

class TUiTCSimpleFieldEdit : public TUiTCFieldEditor<TUiSimpleField> {
public:
    using TUiTCFieldEditor::TUiTCFieldEditor;
};
class TUiTCNumericFieldEdit : public TUiTCFieldEditor<TUiNumericField> {
public:
    using TUiTCFieldEditor::TUiTCFieldEditor;
};
class TUiTCPictureFieldEdit : public TUiTCFieldEditor<TUiPictureField> {
public:
    using TUiTCFieldEditor::TUiTCFieldEditor;
};

class TUiTCBaseEntryField : public TUiTCBaseString, public TUiCellFocusEvents {
public:
    explicit TUiTCBaseEntryField(TComponent* owner);
    ~TUiTCBaseEntryField() override;

    // The two fields; made by CreateFields (from the constructor of each kind).
    TUiBaseEntryField& EditField() const { return *editField_; }
    TUiBaseEntryField& PaintField() const { return *paintField_; }
    bool Editing() const { return editing_; }
    // The bytes of one cell's value.
    int DataSize() const { return editField_->GetDataSize(); }

    // Field properties: read from the edit field; editing-only ones are
    // written to it alone, display-relevant ones to both fields.
    TUiCaret* CaretIns() const { return editField_->CaretIns(); }
    void SetCaretIns(TUiCaret* c) { editField_->SetCaretIns(c); }
    TUiCaret* CaretOvr() const { return editField_->CaretOvr(); }
    void SetCaretOvr(TUiCaret* c) { editField_->SetCaretOvr(c); }
    platform::TColor ControlCharColor() const { return editField_->ControlCharColor(); }
    void SetControlCharColor(platform::TColor c) { editField_->SetControlCharColor(c); }
    int DecimalPlaces() const { return editField_->DecimalPlaces(); }
    void SetDecimalPlaces(int n);
    TUiEfColors& EFColors() { return editField_->EFColors(); }
    void SetEFColors(const TUiEfColors& colors) { editField_->EFColors().Assign(colors); }
    int MaxLength() const { return editField_->MaxLength(); }
    void SetMaxLength(int n);
    TUiEntryFieldOptions Options() const { return editField_->Options(); }
    void SetOptions(TUiEntryFieldOptions o);
    char PadChar() const { return editField_->PadChar(); }
    void SetPadChar(char c);
    char PasswordChar() const { return editField_->PasswordChar(); }
    void SetPasswordChar(char c);
    std::string RangeHi() const { return editField_->RangeHi(); }
    void SetRangeHi(const std::string& text) { editField_->SetRangeHi(text); }
    std::string RangeLo() const { return editField_->RangeLo(); }
    void SetRangeLo(const std::string& text) { editField_->SetRangeLo(text); }
    int TextMargin() const { return editField_->TextMargin(); }
    void SetTextMargin(int m) { editField_->SetTextMargin(m); }

    // "RangeHigh" and "RangeLow" of a stored cell: always written, whatever
    // the data type, as the edit field's ten raw bytes.
    std::string WriteRangeHigh() const { return editField_->WriteRangeHigh(); }
    std::string WriteRangeLow() const { return editField_->WriteRangeLow(); }
    void ReadRangeHigh(const std::string& text) { editField_->ReadRangeHigh(text); }
    void ReadRangeLow(const std::string& text) { editField_->ReadRangeLow(text); }

    // The text a cell with this data shows: the paint field's display text,
    // cut to 255 characters, without leading or trailing blanks and control
    // characters. Empty without data or when the data is too small.
    std::string DisplayText(TUiCellData data);

    // Handed to the edit field when editing starts.
    TValidationErrorEvent OnError;
    TUserCommandEvent OnUserCommand;
    TUserValidationEvent OnUserValidation;
    // OnEnter and OnExit too.

    // The cell protocol.
    TWinControl* GetEditorControl() const override { return editField_; }
    WindowHandle GetEditorWindow() const override;
    void HideEditor() override;
    void ShowEditorAt(const TRect& cellRect) override;
    void PaintCell(TCanvas& canvas, const TRect& cellRect, int rowNum, int colNum, const TUiCellAttributes& cellAttr,
                   TUiCellData data) override;
    bool CanStopEditing(bool saveValue) override;
    void SaveEditedData(TUiCellData data) override;
    // SaveEditedData with its answer: false when nothing was written (no
    // data, a buffer smaller than the value, or contents that fail their
    // validation, which is then reported through the field).
    bool SaveEditedValue(TUiCellData data);
    void StartEditing(int rowNum, int colNum, const TRect& cellRect, const TUiCellAttributes& cellAttr,
                      TUiTblEditorStyle cellStyle, TUiCellData data) override;
    void StopEditing(bool saveValue, TUiCellData data) override;
    void Notification(TComponent* c, TOperation op) override;

protected:
    // A hidden field of the cell's kind, owned by `owner` and linked to the cell.
    virtual TUiBaseEntryField* CreateEditField(TComponent* owner) = 0;
    // Makes the two fields; each kind calls it from its constructor.
    void CreateFields();
    // Both fields, for the display-relevant settings.
    template <class F>
    void ForBoth(F&& f) {
        f(*editField_);
        f(*paintField_);
        Changed();
    }

private:
    // Whether the data holds a whole value; logs when it is too small.
    bool Fits(TUiCellData data, const char* what) const;
    TUiController* TableController() const;
    // The cell's events become the edit field's (or the field forgets them).
    void HandEvents(bool on);

    TUiBaseEntryField* editField_ = nullptr;
    TUiBaseEntryField* paintField_ = nullptr;
    // The value being edited, with room beyond the value's size so that no
    // layout of any field kind reaches past it.
    std::vector<uint8_t> buffer_;
    uint16_t bufferSize_ = 0;
    bool editing_ = false;
};

class TUiTCSimpleField : public TUiTCBaseEntryField {
public:
    explicit TUiTCSimpleField(TComponent* owner);
    TUiSimpleField& Edit() const { return static_cast<TUiSimpleField&>(EditField()); }
    TSimpleDataType DataType() const { return Edit().DataType(); }
    void SetDataType(TSimpleDataType t);
    char PictureMask() const { return Edit().PictureMask(); }
    void SetPictureMask(char c);

protected:
    TUiBaseEntryField* CreateEditField(TComponent* owner) override;
};

class TUiTCNumericField : public TUiTCBaseEntryField {
public:
    explicit TUiTCNumericField(TComponent* owner);
    TUiNumericField& Edit() const { return static_cast<TUiNumericField&>(EditField()); }
    TNumericDataType DataType() const { return Edit().DataType(); }
    void SetDataType(TNumericDataType t);
    const std::string& PictureMask() const { return Edit().PictureMask(); }
    void SetPictureMask(const std::string& mask);

protected:
    TUiBaseEntryField* CreateEditField(TComponent* owner) override;
};

class TUiTCPictureField : public TUiTCBaseEntryField {
public:
    explicit TUiTCPictureField(TComponent* owner);
    TUiPictureField& Edit() const { return static_cast<TUiPictureField&>(EditField()); }
    TPictureDataType DataType() const { return Edit().DataType(); }
    void SetDataType(TPictureDataType t);
    int Epoch() const { return Edit().BaseModel().StoredEpoch(); }
    void SetEpoch(int e);
    const std::string& PictureMask() const { return Edit().PictureMask(); }
    // Both fields' windows are made anew with the mask.
    void SetPictureMask(const std::string& mask);

protected:
    TUiBaseEntryField* CreateEditField(TComponent* owner) override;
};

}  // namespace nv
