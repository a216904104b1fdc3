#pragma once
// What every entry field holds without a window: the edit text, the data
// type code and field kind, the picture mask, ranges with their text forms,
// the options with the rules of their setter, the raw value transfer with
// its set epilogue, the empty value, the display text, caret and selection,
// the restore copy, and the edit-command entry point that filters what a
// read-only field refuses. Each kind of field (simple, picture, numeric)
// implements the per-type conversion, validation, stepping and commands.
#include <cstdint>
#include <functional>
#include <string>

#include "controls/base/ui_base.h"
#include "controls/fields/field_value.h"

namespace nv {

// The field kinds, the top two bits of the data type code.
enum class TUiFieldKind : uint8_t { fkSimple = 0, fkPicture = 1, fkNumeric = 2 };

// What the model asks of the control around it.
struct TUiEntryFieldHost {
    std::function<TUiBaseEFOptions()> entryOptions;  // the controller's
    std::function<void()> beep;
    std::function<void()> changed;                 // OnChange
    std::function<void()> invalidate;
    std::function<void(bool scroll)> positionCaret;
    std::function<void(bool next)> moveToField;    // next (true) or previous control
    std::function<void(const std::string&)> copyText;  // to the clipboard
    std::function<int(int x)> positionFromX;
    std::function<void(uint16_t& code)> userValidation;
    std::function<void(uint16_t command)> userCommand;
    std::function<int()> epoch;  // the field's epoch with its event and the controller's
    std::function<bool()> loading;  // a form description is being read
};

class TUiBaseEntryFieldModel {
public:
    TUiBaseEntryFieldModel(TUiFieldKind kind, const TUiIntlSup* intl);
    virtual ~TUiBaseEntryFieldModel();
    TUiEntryFieldHost host;

    // The data type code: the field kind in the top two bits, the type below.
    TUiFieldKind Kind() const { return kind_; }
    uint8_t DataTypeCode() const { return uint8_t(uint8_t(kind_) << 6 | typeCode_); }
    uint8_t TypeCode() const { return typeCode_; }  // the low six bits
    // EUiException 30188 when the low six bits exceed 15.
    void SetDataTypeCode(uint8_t code);

    const std::string& Mask() const { return mask_; }
    // The mask's character at a position; at or beyond its end, its last.
    char MaskCharAt(int position) const;
    int MaxLength() const { return maxLength_; }
    // Accepted 1..255 and not below the mask's length (any value while
    // loading); the text is cut.
    virtual void SetMaxLength(int n);
    int DecimalPlaces() const { return decimals_; }
    // A byte: what lies outside 0..255 is held at the nearer end.
    void SetDecimalPlaces(int n) { decimals_ = n < 0 ? 0 : n > 255 ? 255 : n; }
    TUiEntryFieldOptions Options() const { return options_; }
    // Both force flags keep efoForceInsert; right-justified strings trim
    // their blanks; then AdjustOptions.
    void SetOptions(TUiEntryFieldOptions o);
    bool Has(TUiEntryFieldOption o) const { return options_.Contains(o); }
    // Removes what the kind and type cannot use.
    virtual void AdjustOptions();
    char PadChar() const { return padChar_; }
    void SetPadChar(char c) { padChar_ = c; }
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char c);  // #0 also ends the password mode
    bool Uninitialized() const { return uninitialized_; }
    void SetUninitialized(bool on);
    TZeroDisplay ZeroDisplay() const { return zeroDisplay_; }
    void SetZeroDisplay(TZeroDisplay z) { zeroDisplay_ = z; }
    double ZeroDisplayValue() const { return zeroValue_; }
    void SetZeroDisplayValue(double v) { zeroValue_ = v; }
    // The field's own epoch year (0 = none).
    int StoredEpoch() const { return epoch_; }
    // 0 or 1600..3999, else ignored; 0 is stored when the controller agrees.
    void SetEpoch(int e, int controllerEpoch);
    // The epoch the conversions use: the host's answer, else the stored one.
    int Epoch() const { return host.epoch ? host.epoch() : epoch_; }

    std::string RangeHi() const;
    std::string RangeLo() const;
    // EInvalidRangeValue with the type's message; nothing is stored while loading.
    void SetRangeHi(const std::string& text);
    void SetRangeLo(const std::string& text);
    const TRangeValue& RangeHiValue() const { return hi_; }
    const TRangeValue& RangeLoValue() const { return lo_; }
    void SetRangeHiValue(const TRangeValue& v) { hi_ = v; }
    void SetRangeLoValue(const TRangeValue& v) { lo_ = v; }
    void SetDefaultRange() { nv::SetDefaultRange(TypeCode(), lo_, hi_); }
    // Whether the ranges are stored with the form (not for string, Boolean, yes/no).
    bool RangesStored() const { return typeCode_ != 0 && typeCode_ != 2 && typeCode_ != 3; }

    // Value transfer: mode 0 answers the size, 1 gets, 2 sets. The base
    // answers the size and, for mode 2, runs the set epilogue; a kind
    // converts between the buffer and the text first.
    int DataSize() const;
    virtual int TransferValue(void* buffer, int mode);
    void SetValue(const void* buffer);  // nothing while OnUserValidation runs
    uint16_t ValidateAndGetValue(void* buffer);
    // EEntryFieldError 30180 on unreadable text.
    virtual void SetAsString(const std::string& value);
    // EInvalidDataType when the type is not date (time).
    void SetAsDate(int32_t day);
    void SetAsTime(int32_t seconds);
    void SetEmptyValue();
    // Replaces the picture mask keeping the value (an empty mask is ignored).
    void ReplacePictureMask(const std::string& mask);
    // The design-time text: the mask cut to MaxLength (a simple field
    // repeats its one character).
    std::string SampleText() const;

    // Validation.
    virtual uint16_t ValidateValue() = 0;
    virtual bool IsEmpty() const;
    virtual bool IsReadOnly() const { return Has(TUiEntryFieldOption::efoReadOnly); }
    // Fires OnUserValidation (once, never nested) with SetValue blocked.
    void DoOnUserValidation(uint16_t& code);

    // Editing. DoEditCommand is the entry point of every command.
    void DoEditCommand(uint16_t command, char ch = 0, const std::string& paste = {}, int x = 0, bool shift = false);
    virtual void StepValue(bool wrap, double delta) = 0;
    void IncrementValue(bool wrap, double delta) { StepValue(wrap, delta); }
    void DecrementValue(bool wrap, double delta) { StepValue(wrap, -delta); }
    virtual void Restore();
    bool HasRestoreText() const { return hasRestore_; }
    void SaveRestoreText() { restore_ = text_; hasRestore_ = true; }
    virtual int FirstEditPosition() const { return 0; }
    virtual void CaretToEnd() { caret_ = int(text_.size()); }
    virtual void CaretToHome() { caret_ = 0; }
    virtual void PlaceCaret();
    void SetSelection(int start, int end);
    void SetSelMessage(int start, int end);  // EM_SETSEL: $FFFF start clears, 0..$FFFF all

    const std::string& Text() const { return text_; }
    // Caret and selection stay within the new text.
    void SetEditText(const std::string& t);
    // The text without mask literals (the whole text here).
    virtual std::string PlainText() const { return text_; }
    // Control characters shown 64 codes higher, hidden zeros.
    virtual std::string DisplayText() const;
    int Caret() const { return caret_; }
    void SetCaret(int c) { caret_ = c < 0 ? 0 : c > int(text_.size()) ? int(text_.size()) : c; }
    int SelStart() const { return selStart_; }
    int SelEnd() const { return selEnd_; }
    std::string SelectedText() const;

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
    bool loading = false;  // a form description is being read (without a host)
    bool Loading() const { return host.loading ? host.loading() : loading; }
    bool designing = false;

    TUiNumberContext Context() const;
    // Mask characters: what each accepts and how it forces case.
    static bool CharFitsMaskOf(char mask, char& ch, bool fix, char prev, const TUiIntlSup& intl);
    static void ForceCase(char mask, char& ch, char prev);
    bool CharFitsMask(char mask, char& ch, bool fix, char prev) const { return CharFitsMaskOf(mask, ch, fix, prev, Intl()); }
    const TUiIntlSup& Intl() const;

    // The window was made: states, caret and selection reset.
    void ResetEditStates();
    // After the focus arrived (caret and selection placed), and after it
    // left (`leftForm`: for a window outside the form).
    virtual void FocusArrived() {}
    virtual void FocusLeft(bool leftForm) { (void)leftForm; }

protected:
    virtual void EditCommand(uint16_t command, char ch, const std::string& paste, int x, bool shift) = 0;
    // The bytes of the value; a picture string field with efoStripLiterals
    // leaves out the mask's literal positions.
    virtual int ComputeDataSize() const;
    bool BaseOption(TUiBaseEFOption o) const;
    void Beep() const;
    void Changed() const;

    const TUiIntlSup* intl_;
    TUiFieldKind kind_;
    uint8_t typeCode_ = 0;
    std::string mask_ = "X";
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
    int selStart_ = 0, selEnd_ = 0;
};

// A floating-point value in the transfer layout of its type (real and
// double 64-bit, single 32-bit, extended 80-bit, comp the nearest 64-bit
// whole number), and back.
void StoreFloatValue(uint8_t type, long double v, uint8_t* buffer);
long double LoadFloatValue(uint8_t type, const uint8_t* buffer);

}  // namespace nv
