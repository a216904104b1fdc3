#pragma once
// What the picture and numeric fields share without a window: the mask
// engine over a full-length edit text, the properties and ranges, the
// number conversions and checks (a value that the mask cannot show is out
// of range), stepping of numbers, caret and selection, restore, the
// display text and the focus arrival and departure of the edit form.
#include <cstdint>
#include <functional>
#include <string>

#include "controls/fields/field_value.h"
#include "controls/fields/picture_mask.h"
#include "controls/fields/simple_field_model.h"

namespace nv {

// What the engine asks of the control around it; `epoch` gives the
// controller's epoch year for a field without one of its own.
struct TUiPictureFieldHost : TUiSimpleFieldHost {
    std::function<int()> epoch;
};

class TUiPictureBaseModel {
public:
    explicit TUiPictureBaseModel(const TUiIntlSup* intl, int fieldKind);
    virtual ~TUiPictureBaseModel() = default;
    TUiPictureFieldHost host;

    // Properties.
    const std::string& PictureMask() const { return pictureMask_; }
    int MaxLength() const { return maxLength_; }
    int DecimalPlaces() const { return decimals_; }
    void SetDecimalPlaces(int n);
    TUiEntryFieldOptions Options() const { return options_; }
    void SetOptions(TUiEntryFieldOptions o);
    bool Has(TUiEntryFieldOption o) const { return options_.Contains(o); }
    char PadChar() const { return padChar_; }
    void SetPadChar(char c) { padChar_ = c ? c : ' '; }
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char c);
    bool Uninitialized() const { return uninitialized_; }
    void SetUninitialized(bool on) { uninitialized_ = on; }
    TZeroDisplay ZeroDisplay() const { return zeroDisplay_; }
    void SetZeroDisplay(TZeroDisplay z) { zeroDisplay_ = z; }
    double ZeroDisplayValue() const { return zeroValue_; }
    void SetZeroDisplayValue(double v) { zeroValue_ = v; }
    int Epoch() const { return epoch_; }
    void SetEpoch(int e);  // 0 (the controller's) or 1600..3999
    int EffectiveEpoch() const;

    std::string RangeHi() const;
    std::string RangeLo() const;
    void SetRangeHi(const std::string& text);  // EInvalidRangeValue
    void SetRangeLo(const std::string& text);
    const TRangeValue& RangeHiValue() const { return hi_; }
    const TRangeValue& RangeLoValue() const { return lo_; }

    // Value transfer: mode 0 answers the size, 1 gets, 2 sets. Setting a
    // number that the mask cannot show raises EEntryFieldError with the
    // range error (code 256) and leaves the text as it was.
    int DataSize() const { return Context().DataSize(); }
    int TransferValue(void* buffer, int mode);
    void SetValue(const void* buffer);  // nothing while OnUserValidation runs
    uint16_t ValidateAndGetValue(void* buffer);
    void SetEmptyValue();
    virtual uint16_t ValidateValue() = 0;
    virtual void StepValue(bool wrap, double delta) = 0;
    void IncrementValue(bool wrap, double delta) { StepValue(wrap, delta); }
    void DecrementValue(bool wrap, double delta) { StepValue(wrap, -delta); }
    virtual void DoEditCommand(uint16_t command, char ch = 0, const std::string& paste = {}, int x = 0,
                               bool shift = false) = 0;
    bool IsEmpty() const { return engine_.IsEmpty(text_); }
    bool IsReadOnly() const { return Has(TUiEntryFieldOption::efoReadOnly); }

    // Focus: arrival saves the restore text and places the caret; leaving
    // for another control of the form returns to the display form.
    virtual void FocusEnter();
    virtual void FocusLeave(bool leftForm);
    // Justifies a modified decimal text before validation.
    void JustifyBeforeValidation();
    void Restore();
    void SaveRestoreText() { restore_ = text_; hasRestore_ = true; }
    virtual void PlaceCaret();
    virtual void CaretToHome();
    virtual void CaretToEnd();
    virtual void SetCaretPosition(int pos);
    void SetSelection(int start, int end);
    void SetSelMessage(int start, int end);  // EM_SETSEL

    const std::string& Text() const { return text_; }
    // The plain text through the mask, and a plain text merged into it.
    std::string PlainText() const { return engine_.StripMask(text_); }
    void SetEditText(const std::string& plain);
    virtual std::string DisplayText() const;
    int Caret() const { return caret_; }
    int SelStart() const { return selStart_; }
    int SelEnd() const { return selEnd_; }
    int ActiveEnd() const { return activeEnd_; }
    std::string SelectedText() const;
    const TUiPictureMask& Engine() const { return engine_; }
    TUiNumberContext Context() const;
    uint8_t TypeCode() const { return type_; }
    int FieldKind() const { return kind_; }

    // Run-time states.
    bool focused = false;
    bool modified = false;
    bool everModified = false;
    bool errorShown = false;
    bool insertMode = true;
    bool charExpected = false;
    bool charAccepted = true;
    bool literalNext = false;
    bool gettingValue = false;
    bool settingValue = false;
    bool inUserValidation = false;
    bool windowCreated = false;
    bool editForm = false;

protected:
    const TUiIntlSup& Intl() const;
    // The mask and length in force; the positions are analysed again.
    void ApplyMask(const std::string& mask, int maxLength);
    // The number types: the value of the text (false when unreadable) and
    // the text of a value (false when the mask cannot show it).
    bool ReadNumber(long double& value) const;
    bool NumberToPlain(const uint8_t* buffer, std::string& plain) const;
    bool GetNumber(uint8_t* buffer) const;
    virtual void GetValue(uint8_t* buffer) = 0;
    virtual void PutValue(const uint8_t* buffer) = 0;  // throws on a value too wide
    void MergePlain(const std::string& plain, bool number);
    uint16_t ValidateNumber();
    bool StepNumber(bool wrap, double delta, uint8_t* buffer) const;
    void Reformat(const uint8_t* value);
    uint16_t UserValidation(uint16_t code);
    bool BaseOption(TUiBaseEFOption o) const;
    void Beep() const;
    void Changed() const;
    void Invalidate() const;
    void PositionCaret(bool scroll) const;
    void MoveToField(bool next) const;
    void RemoveBlanksOfOptions();
    void InstallDefaultRangeWhenEqual();

    const TUiIntlSup* intl_;
    int kind_;  // 1 picture, 2 numeric
    uint8_t type_ = 0;
    TUiPictureMask engine_;
    std::string pictureMask_;
    int maxLength_ = 15;
    int decimals_ = 0;
    TUiEntryFieldOptions options_;
    char padChar_ = ' ';
    char passwordChar_ = '*';
    bool uninitialized_ = false;
    TZeroDisplay zeroDisplay_ = TZeroDisplay::zdShow;
    double zeroValue_ = 0;
    int epoch_ = 0;
    TRangeValue lo_{}, hi_{};
    std::string text_;
    std::string restore_;
    bool hasRestore_ = false;
    int caret_ = 0;
    int selStart_ = 0, selEnd_ = 0, activeEnd_ = 0;
};

}  // namespace nv
