#pragma once
// The simple field without a window: a text governed by one mask
// character, its typed value (string, character, Boolean, yes/no, five
// integer and five floating-point kinds) with ranges, the raw value
// transfer, per-type validation and stepping, and the edit commands that
// the controller's key tables produce, with caret and selection. The
// visible field hands it command words and paints what it holds.
#include <cstdint>
#include <functional>
#include <string>

#include "controls/base/ui_base.h"
#include "controls/fields/field_value.h"

namespace nv {

enum class TSimpleDataType : uint8_t {
    sftString, sftChar, sftBoolean, sftYesNo, sftLongInt, sftWord, sftInteger, sftByte, sftShortInt,
    sftReal, sftExtended, sftDouble, sftSingle, sftComp
};

// What the engine asks of the control around it.
struct TUiSimpleFieldHost {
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
};

class TUiSimpleFieldModel {
public:
    explicit TUiSimpleFieldModel(const TUiIntlSup* intl = nullptr);
    TUiSimpleFieldHost host;

    // Properties.
    TSimpleDataType DataType() const { return dataType_; }
    void SetDataType(TSimpleDataType t);  // per-type defaults; the value restarts empty
    char PictureMask() const { return mask_; }
    void SetPictureMask(char c);  // EInvalidPictureMask outside ! # 1..9 A B E K L O X Y a b i l x
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int n);  // 1..255, else ignored; the text is cut
    int DecimalPlaces() const { return decimals_; }
    void SetDecimalPlaces(int n) { decimals_ = n; }
    TUiEntryFieldOptions Options() const { return options_; }
    void SetOptions(TUiEntryFieldOptions o);
    bool Has(TUiEntryFieldOption o) const { return options_.Contains(o); }
    char PadChar() const { return padChar_; }
    void SetPadChar(char c) { padChar_ = c; }
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char c);
    bool Uninitialized() const { return uninitialized_; }
    void SetUninitialized(bool on) { uninitialized_ = on; }
    TZeroDisplay ZeroDisplay() const { return zeroDisplay_; }
    void SetZeroDisplay(TZeroDisplay z) { zeroDisplay_ = z; }
    double ZeroDisplayValue() const { return zeroValue_; }
    void SetZeroDisplayValue(double v) { zeroValue_ = v; }
    int Epoch() const { return epoch_; }
    void SetEpoch(int e, int controllerEpoch);  // 0 or 1600..3999; follows the controller when equal

    std::string RangeHi() const;
    std::string RangeLo() const;
    void SetRangeHi(const std::string& text);  // EInvalidRangeValue
    void SetRangeLo(const std::string& text);
    const TRangeValue& RangeHiValue() const { return hi_; }
    const TRangeValue& RangeLoValue() const { return lo_; }

    // Value transfer: mode 0 answers the size, 1 gets, 2 sets.
    int DataSize() const { return Context().DataSize(); }
    int TransferValue(void* buffer, int mode);
    void SetValue(const void* buffer);  // nothing while OnUserValidation runs
    uint16_t ValidateAndGetValue(void* buffer);
    void SetAsString(const std::string& value);  // EEntryFieldError 30180 on unreadable text
    // The first window creation sets the empty value; later ones keep it.
    void WindowCreated();
    void SetEmptyValue();

    // Validation.
    uint16_t ValidateValue();
    bool IsEmpty() const;
    bool IsReadOnly() const { return Has(TUiEntryFieldOption::efoReadOnly); }

    // Editing.
    void DoEditCommand(uint16_t command, char ch = 0, const std::string& paste = {}, int x = 0, bool shift = false);
    void StepValue(bool wrap, double delta);
    void IncrementValue(bool wrap, double delta) { StepValue(wrap, delta); }
    void DecrementValue(bool wrap, double delta) { StepValue(wrap, -delta); }
    void Restore();
    void SaveRestoreText() { restore_ = text_; hasRestore_ = true; }
    void PlaceCaret();
    void SetSelection(int start, int end);
    void SetSelMessage(int start, int end);  // EM_SETSEL: $FFFF start clears, 0..$FFFF all

    const std::string& Text() const { return text_; }
    void SetEditText(const std::string& t) { text_ = t.substr(0, size_t(maxLength_)); }
    std::string DisplayText() const;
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

    TUiNumberContext Context() const;
    uint8_t TypeCode() const { return uint8_t(dataType_); }
    static bool CharFitsMaskOf(char mask, char& ch, bool fix, char prev, const TUiIntlSup& intl);
    static void ForceCase(char mask, char& ch, char prev);

private:
    void TextCommand(uint16_t command, char ch, const std::string& paste, int x, bool shift);
    void CharCommand(uint16_t command, char ch, const std::string& paste, int x);
    bool AdvanceCheck(int position, uint16_t command);
    void ExtendSelection(int anchor);
    void WordLeft();
    void WordRight();
    void DeleteSelection(int& level);
    bool TypedCharFits(char& ch, char prev) const;
    void FinishCommand(int level);
    void Reformat(const void* value);
    bool BaseOption(TUiBaseEFOption o) const;
    void Beep() const;
    void Changed() const;
    const TUiIntlSup& Intl() const;

    const TUiIntlSup* intl_;
    TSimpleDataType dataType_ = TSimpleDataType::sftString;
    char mask_ = 'X';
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

}  // namespace nv
