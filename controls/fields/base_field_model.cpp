#include "controls/fields/base_field_model.h"

#include <algorithm>
#include <cstring>

#include "controls/fields/intl_sup.h"
#include "editor/base/ui_exceptions.h"
#include "editor/base/ui_string_ids.h"
#include "editor/base/ui_string_resource.h"
#include "editor/base/ui_text.h"
#include "platform/base/number_format.h"
#include "platform/base/strings.h"

namespace nv {

using O = TUiEntryFieldOption;
using Opts = TUiEntryFieldOptions;

namespace {

bool InLetters(char c) {
    const unsigned char u = uint8_t(c);
    if (c == ' ' || c == ',' || c == '-' || c == '.') return true;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return u >= 128 && platform::IsCharAlpha1252(u);
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void StoreFloatValue(uint8_t t, long double v, uint8_t* b) {
    if (t == 9 || t == 11) {
        const double d = double(v);
        std::memcpy(b, &d, 8);
    } else if (t == 12) {
        const float f = float(v);
        std::memcpy(b, &f, 4);
    } else if (t == 10) {
        std::memcpy(b, ToExtendedBytes(v).data(), 10);
    } else {
        const int64_t i = platform::RoundHalfEven(double(v));
        std::memcpy(b, &i, 8);
    }
}

long double LoadFloatValue(uint8_t t, const uint8_t* b) {
    if (t == 9 || t == 11) {
        double d;
        std::memcpy(&d, b, 8);
        return d;
    }
    if (t == 12) {
        float f;
        std::memcpy(&f, b, 4);
        return f;
    }
    if (t == 10) return FromExtendedBytes(b);
    int64_t i;
    std::memcpy(&i, b, 8);
    return (long double)i;
}

TUiBaseEntryFieldModel::TUiBaseEntryFieldModel(TUiFieldKind kind, const TUiIntlSup* intl)
    : intl_(intl), kind_(kind) {
    options_ = {O::efoCaretToEnd, O::efoTrimBlanks};
}

TUiBaseEntryFieldModel::~TUiBaseEntryFieldModel() = default;

const TUiIntlSup& TUiBaseEntryFieldModel::Intl() const { return intl_ ? *intl_ : TUiIntlSup::Shared(); }

void TUiBaseEntryFieldModel::SetDataTypeCode(uint8_t code) {
    if ((code & 0x3F) > 15) throw EUiException(GetUiString(uistr::ParameterInvalid));
    typeCode_ = code & 0x3F;
}

TUiNumberContext TUiBaseEntryFieldModel::Context() const {
    TUiNumberContext c;
    c.dataType = TypeCode();
    c.mask = mask_;
    c.maxLength = maxLength_;
    c.decimalPlaces = decimals_;
    c.epoch = Epoch();
    c.intl = &Intl();
    return c;
}

char TUiBaseEntryFieldModel::MaskCharAt(int position) const {
    if (mask_.empty()) return 0;
    if (position < 0) position = 0;
    return position < int(mask_.size()) ? mask_[size_t(position)] : mask_.back();
}

void TUiBaseEntryFieldModel::SetMaxLength(int n) {
    if (n == maxLength_) return;
    if (!Loading() && (n < 1 || n > 255 || n < int(mask_.size()))) return;
    maxLength_ = n;
    if (int(text_.size()) > n) text_.resize(size_t(n));
    SetCaret(caret_);
}

void TUiBaseEntryFieldModel::SetOptions(Opts o) {
    if (o != options_) {
        if (o.Contains(O::efoForceInsert)) o = o - Opts{O::efoForceOvertype};
        if (o.Contains(O::efoForceOvertype)) o = o - Opts{O::efoForceInsert};
        if (o.Contains(O::efoRightJustify) && TypeCode() == 0) o = o + Opts{O::efoTrimBlanks};
        options_ = o;
    }
    AdjustOptions();
}

void TUiBaseEntryFieldModel::AdjustOptions() {
    if (Loading()) return;
    const uint8_t t = TypeCode();
    Opts o = options_;
    if (kind_ == TUiFieldKind::fkNumeric) {
        o = o - Opts{O::efoCaretToEnd, O::efoForceInsert, O::efoRightAlign, O::efoRightJustify, O::efoStripLiterals,
                     O::efoTrimBlanks};
    } else if (t >= 1 && t <= 3) {
        o = o - Opts{O::efoCaretToEnd, O::efoForceInsert, O::efoRightJustify, O::efoStripLiterals, O::efoTrimBlanks};
    } else if (kind_ == TUiFieldKind::fkSimple) {
        if (t == 0) o = o - Opts{O::efoRightJustify, O::efoStripLiterals};
        else o = o - Opts{O::efoRightJustify, O::efoStripLiterals, O::efoTrimBlanks};
    } else if (IsNumberType(t)) {
        o = o - Opts{O::efoStripLiterals, O::efoTrimBlanks};
    } else if (t == 14 || t == 15) {
        o = o - Opts{O::efoRightJustify, O::efoStripLiterals, O::efoTrimBlanks};
    }
    options_ = o;
    if (designing && Has(O::efoInputRequired) && t >= 1 && t <= 13) uninitialized_ = true;
}

void TUiBaseEntryFieldModel::SetPasswordChar(char c) {
    passwordChar_ = c;
    if (!c) options_ = options_ - Opts{O::efoPasswordMode};
}

void TUiBaseEntryFieldModel::SetUninitialized(bool on) {
    uninitialized_ = on;
    AdjustOptions();
}

void TUiBaseEntryFieldModel::SetEpoch(int e, int controllerEpoch) {
    if (e != epoch_ && (e == 0 || (e >= 1600 && e <= 3999))) epoch_ = e;
    if (controllerEpoch != 0 && controllerEpoch == epoch_) epoch_ = 0;
}

std::string TUiBaseEntryFieldModel::RangeHi() const { return RangeToText(Context(), hi_); }
std::string TUiBaseEntryFieldModel::RangeLo() const { return RangeToText(Context(), lo_); }

void TUiBaseEntryFieldModel::SetRangeHi(const std::string& text) {
    if (Loading()) return;
    TRangeValue v;
    if (!TextToRange(Context(), text, v)) throw EInvalidRangeValue(TypeCode());
    hi_ = v;
}
void TUiBaseEntryFieldModel::SetRangeLo(const std::string& text) {
    if (Loading()) return;
    TRangeValue v;
    if (!TextToRange(Context(), text, v)) throw EInvalidRangeValue(TypeCode());
    lo_ = v;
}

bool TUiBaseEntryFieldModel::BaseOption(TUiBaseEFOption o) const {
    return host.entryOptions && host.entryOptions().Contains(o);
}
void TUiBaseEntryFieldModel::Beep() const {
    if (BaseOption(TUiBaseEFOption::efoBeepOnError) && host.beep) host.beep();
}
void TUiBaseEntryFieldModel::Changed() const {
    if (!settingValue && host.changed) host.changed();
}

int TUiBaseEntryFieldModel::DataSize() const { return ComputeDataSize(); }

int TUiBaseEntryFieldModel::ComputeDataSize() const {
    if (TypeCode() == 0 && kind_ == TUiFieldKind::fkPicture && Has(O::efoStripLiterals)) {
        static const char* kData = "!#123456789ABDEHKLMNOSXYabdhilmnstxy$,";
        int literals = 0;
        for (char c : mask_)
            if (!std::strchr(kData, c)) ++literals;
        return maxLength_ - literals + 1;
    }
    return Context().DataSize();
}

int TUiBaseEntryFieldModel::TransferValue(void* buffer, int mode) {
    if (mode == 2 && buffer) {
        // The set epilogue: a value set is a fresh start for the edit state.
        if (focused) {
            PlaceCaret();
            if (host.positionCaret) host.positionCaret(true);
            if (!gettingValue) SetSelection(0, 255);
        } else {
            errorShown = false;
        }
        modified = false;
        everModified = false;
        if (host.invalidate) host.invalidate();
    }
    return DataSize();
}

void TUiBaseEntryFieldModel::SetValue(const void* buffer) {
    if (inUserValidation) return;
    if (TypeCode() > 15) throw EUiException(GetUiString(uistr::ParameterInvalid));
    settingValue = true;
    try {
        TransferValue(const_cast<void*>(buffer), 2);
    } catch (...) {
        settingValue = false;
        throw;
    }
    settingValue = false;
}

uint16_t TUiBaseEntryFieldModel::ValidateAndGetValue(void* buffer) {
    gettingValue = true;
    uint16_t code;
    try {
        code = ValidateValue();
        if (code == 0) TransferValue(buffer, 1);
    } catch (...) {
        gettingValue = false;
        throw;
    }
    gettingValue = false;
    return code;
}

void TUiBaseEntryFieldModel::SetAsString(const std::string& value) {
    if (inUserValidation) return;
    const uint8_t t = TypeCode();
    uint8_t buf[260] = {};
    if (t == 0) {
        buf[0] = uint8_t(std::min<size_t>(value.size(), 255));
        std::memcpy(buf + 1, value.data(), buf[0]);
    } else if (t == 2 || t == 3) {
        const char c = value.empty() ? 0 : UpperChar(value[0]);
        buf[0] = !value.empty() && (c == Intl().TrueChar() || c == Intl().YesChar());
    } else {
        TRangeValue v;
        if (!TextToRange(Context(), value, v)) throw EEntryFieldError(GetUiString(uistr::ValueNotValidForType));
        if (t == 1) buf[0] = v[0];
        else if (IsIntegerType(t) || t == 14 || t == 15) std::memcpy(buf, v.data(), 4);  // narrowed by the layout's width
        else if (t == 9) std::memcpy(buf, v.data(), 8);
        else StoreFloatValue(t, RangeExtended(v), buf);
    }
    SetValue(buf);
}

void TUiBaseEntryFieldModel::SetAsDate(int32_t day) {
    if (TypeCode() != 14) throw EInvalidDataType();
    SetValue(&day);
}

void TUiBaseEntryFieldModel::SetAsTime(int32_t seconds) {
    if (TypeCode() != 15) throw EInvalidDataType();
    SetValue(&seconds);
}

void TUiBaseEntryFieldModel::SetEmptyValue() {
    if (designing) return;
    uint8_t buf[260] = {};
    const uint8_t t = TypeCode();
    if (t == 1) buf[0] = (lo_[0] > ' ' || hi_[0] < ' ') ? lo_[0] : ' ';
    else if (IsIntegerType(t)) {
        const int32_t v = (RangeLong(lo_) > 0 || RangeLong(hi_) < 0) ? RangeLong(lo_) : 0;
        std::memcpy(buf, &v, 4);
    } else if (t == 9) {
        const double v = (RangeDouble(lo_) > 0 || RangeDouble(hi_) < 0) ? RangeDouble(lo_) : 0;
        std::memcpy(buf, &v, 8);
    } else if (IsFloatType(t)) {
        const long double v = (RangeExtended(lo_) > 0 || RangeExtended(hi_) < 0) ? RangeExtended(lo_) : 0;
        StoreFloatValue(t, v, buf);
    } else if (t == 14 || t == 15) {
        const int32_t none = -1;
        std::memcpy(buf, &none, 4);
    }
    TransferValue(buf, 2);
}

void TUiBaseEntryFieldModel::ReplacePictureMask(const std::string& mask) {
    if (mask.empty()) return;
    const std::string m = mask.substr(0, 255);
    if (Loading()) {
        mask_ = m;
        return;
    }
    uint8_t scratch[260] = {};
    TransferValue(scratch, 1);
    mask_ = m;
    TransferValue(scratch, 2);
}

std::string TUiBaseEntryFieldModel::SampleText() const {
    if (kind_ == TUiFieldKind::fkSimple) return std::string(size_t(maxLength_), mask_.empty() ? 'X' : mask_[0]);
    return mask_.substr(0, size_t(maxLength_));
}

void TUiBaseEntryFieldModel::ResetEditStates() {
    caret_ = selStart_ = selEnd_ = 0;
    insertMode = true;
    charAccepted = true;
    charExpected = literalNext = false;
}

bool TUiBaseEntryFieldModel::IsEmpty() const { return text_.find_first_not_of(' ') == std::string::npos; }

void TUiBaseEntryFieldModel::DoOnUserValidation(uint16_t& code) {
    if (inUserValidation || !host.userValidation) return;
    inUserValidation = true;
    try {
        host.userValidation(code);
    } catch (...) {
        inUserValidation = false;
        throw;
    }
    inUserValidation = false;
}

void TUiBaseEntryFieldModel::ForceCase(char mask, char& ch, char prev) {
    switch (mask) {
        case '!': case 'A': case 'B': case 'E': case 'K': case 'N': case 'Y': ch = UpperChar(ch); break;
        case 'L': case 'l': ch = LowerChar(ch); break;
        case 'x':
            if (prev == ' ' || prev == '-') ch = UpperChar(ch);
            break;
        default: break;
    }
}

bool TUiBaseEntryFieldModel::CharFitsMaskOf(char mask, char& ch, bool fix, char prev, const TUiIntlSup& intl) {
    if (ch == 0) return false;
    if (fix) ForceCase(mask, ch, prev);
    const char c = ch;
    switch (mask) {
        case '#': return IsDigit(c) || c == ' ' || c == '-' || c == '.';
        case '9': case 'D': case 'd': case 'H': case 'h': case 'M': case 'm': case 'S': case 's': case 'y':
            return IsDigit(c) || c == ' ';
        case 'A': case 'a': case 'l': case 'N': case 'n': return InLetters(c);
        case 'B': return c == intl.TrueChar() || c == intl.FalseChar();
        case 'Y': return c == intl.YesChar() || c == intl.NoChar();
        case 'b': return c == '0' || c == '1' || c == ' ';
        case 'E': return IsDigit(c) || c == '+' || c == 'E' || c == ' ' || c == '-' || c == '.';
        case 'i': return IsDigit(c) || c == ' ' || c == '-';
        case 'K': return IsDigit(c) || (c >= 'A' && c <= 'F') || c == ' ';
        case 'O': return (c >= '0' && c <= '7') || c == ' ';
        default: return true;  // ! L X x t and the user classes (every character #1..#255)
    }
}

void TUiBaseEntryFieldModel::PlaceCaret() {
    if (Has(O::efoCaretToEnd)) CaretToEnd();
    else CaretToHome();
}

void TUiBaseEntryFieldModel::SetEditText(const std::string& t) {
    text_ = t.substr(0, size_t(std::max(0, maxLength_)));
    const int l = int(text_.size());
    caret_ = std::clamp(caret_, 0, l);
    selStart_ = std::clamp(selStart_, 0, l);
    selEnd_ = std::clamp(selEnd_, selStart_, l);
}

void TUiBaseEntryFieldModel::SetSelection(int start, int end) {
    if (end < start) return;
    const int l = int(text_.size());
    selStart_ = std::clamp(start, 0, l);
    selEnd_ = std::clamp(end, 0, l);
    // A numeric field selects all of its text or nothing.
    if (kind_ == TUiFieldKind::fkNumeric && selStart_ != selEnd_) {
        selStart_ = 0;
        selEnd_ = l;
    }
}

void TUiBaseEntryFieldModel::SetSelMessage(int start, int end) {
    if (start == 0xFFFF) selStart_ = selEnd_ = 0;
    else if (start == 0 && end == 0xFFFF) SetSelection(0, 255);
    else if (end >= start) SetSelection(start, end);
    if (host.invalidate) host.invalidate();
}

std::string TUiBaseEntryFieldModel::SelectedText() const {
    const int l = int(text_.size());
    const int a = std::clamp(selStart_, 0, l), b = std::clamp(selEnd_, 0, l);
    if (b <= a) return {};
    return text_.substr(size_t(a), size_t(b - a));
}

std::string TUiBaseEntryFieldModel::DisplayText() const {
    std::string s = text_;
    for (char& c : s)
        if (uint8_t(c) < 32) c = char(c + 64);
    const uint8_t t = TypeCode();
    if (IsNumberType(t) && !focused &&
        (zeroDisplay_ == TZeroDisplay::zdHide ||
         (zeroDisplay_ == TZeroDisplay::zdHideUntilModified && !modified && !everModified))) {
        long double v;
        if (ReadNumberText(PlainText(), Intl().DecimalChar(), v) && double(v) == zeroValue_) s.assign(s.size(), ' ');
    }
    return s;
}

void TUiBaseEntryFieldModel::Restore() {
    if (!hasRestore_) return;
    text_ = restore_;
    PlaceCaret();
    SetSelection(0, 255);
    modified = false;
    if (host.invalidate) host.invalidate();
    Changed();
}

void TUiBaseEntryFieldModel::DoEditCommand(uint16_t command, char ch, const std::string& paste, int x, bool shift) {
    if (command == 249 && ch == 0) return;
    if (IsReadOnly()) {
        static const uint16_t kRefused[] = {1, 7, 8, 9, 10, 11, 12, 13, 14, 43, 51, 54, 249};
        for (uint16_t r : kRefused)
            if (r == command) {
                Beep();
                return;
            }
    }
    if (command >= 256) {
        if (host.userCommand) host.userCommand(command);
        command = 254;
    }
    EditCommand(command, ch, paste, x, shift);
}

}  // namespace nv
