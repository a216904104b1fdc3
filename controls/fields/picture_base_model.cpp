#include "controls/fields/picture_base_model.h"

#include <algorithm>
#include <cstring>

#include "controls/fields/field_transfer.h"
#include "controls/fields/intl_sup.h"
#include "editor/base/ui_dates.h"
#include "editor/base/ui_exceptions.h"
#include "platform/base/number_format.h"

namespace nv {

using O = TUiEntryFieldOption;

TUiPictureBaseModel::TUiPictureBaseModel(const TUiIntlSup* intl, int fieldKind)
    : intl_(intl), kind_(fieldKind), engine_(intl) {
    options_ = {O::efoCaretToEnd, O::efoTrimBlanks};
    engine_.numericKind = fieldKind == 2;
}

const TUiIntlSup& TUiPictureBaseModel::Intl() const { return intl_ ? *intl_ : TUiIntlSup::Shared(); }

TUiNumberContext TUiPictureBaseModel::Context() const {
    TUiNumberContext c;
    c.dataType = type_;
    c.mask = pictureMask_;
    c.maxLength = maxLength_;
    c.decimalPlaces = decimals_;
    c.epoch = EffectiveEpoch();
    c.intl = &Intl();
    return c;
}

void TUiPictureBaseModel::ApplyMask(const std::string& mask, int maxLength) {
    maxLength_ = std::clamp(maxLength, 1, 255);
    engine_.SetMask(mask, maxLength_);
    engine_.realType = IsFloatType(type_);
    engine_.decimalPlaces = decimals_;
    engine_.rightJustify = Has(O::efoRightJustify);
    RemoveBlanksOfOptions();
    if (int(text_.size()) != maxLength_) text_.resize(size_t(maxLength_), ' ');
    caret_ = std::min(caret_, maxLength_);
}

void TUiPictureBaseModel::RemoveBlanksOfOptions() {
    // Literal positions fix where characters stand: nothing to trim or
    // justify, except a string over a mask of data positions only.
    if (!engine_.WithoutLiterals() && !(kind_ == 1 && type_ == 0 && engine_.WithoutLiterals()))
        options_ = options_ - TUiEntryFieldOptions{O::efoRightJustify, O::efoTrimBlanks};
    if (kind_ == 2) options_ = options_ - TUiEntryFieldOptions{O::efoRightJustify, O::efoTrimBlanks};
    engine_.rightJustify = Has(O::efoRightJustify);
}

void TUiPictureBaseModel::SetDecimalPlaces(int n) {
    decimals_ = std::clamp(n, 0, 16);
    engine_.decimalPlaces = decimals_;
}

void TUiPictureBaseModel::SetOptions(TUiEntryFieldOptions o) {
    if (o.Contains(O::efoForceInsert) && !options_.Contains(O::efoForceInsert)) o = o - TUiEntryFieldOptions{O::efoForceOvertype};
    if (o.Contains(O::efoForceOvertype) && !options_.Contains(O::efoForceOvertype)) o = o - TUiEntryFieldOptions{O::efoForceInsert};
    if (o.Contains(O::efoForceInsert) && o.Contains(O::efoForceOvertype)) o = o - TUiEntryFieldOptions{O::efoForceOvertype};
    options_ = o;
    RemoveBlanksOfOptions();
}

void TUiPictureBaseModel::SetPasswordChar(char c) {
    passwordChar_ = c;
    if (!c) options_ = options_ - TUiEntryFieldOptions{O::efoPasswordMode};
}

void TUiPictureBaseModel::SetEpoch(int e) {
    if (e == 0 || (e >= kMinDateYear && e <= kMaxDateYear)) epoch_ = e;
}

int TUiPictureBaseModel::EffectiveEpoch() const {
    if (epoch_) return epoch_;
    if (host.epoch) return host.epoch();
    return CurrentCentury();
}

std::string TUiPictureBaseModel::RangeHi() const { return RangeToText(Context(), hi_); }
std::string TUiPictureBaseModel::RangeLo() const { return RangeToText(Context(), lo_); }

void TUiPictureBaseModel::SetRangeHi(const std::string& text) {
    TRangeValue v;
    if (!TextToRange(Context(), text, v)) throw EInvalidRangeValue(type_);
    hi_ = v;
}
void TUiPictureBaseModel::SetRangeLo(const std::string& text) {
    TRangeValue v;
    if (!TextToRange(Context(), text, v)) throw EInvalidRangeValue(type_);
    lo_ = v;
}

void TUiPictureBaseModel::InstallDefaultRangeWhenEqual() {
    bool equal;
    if (type_ <= 3) equal = lo_[0] == hi_[0];
    else if (IsIntegerType(type_) || type_ >= 14) equal = RangeLong(lo_) == RangeLong(hi_);
    else if (type_ == 9) equal = RangeDouble(lo_) == RangeDouble(hi_);
    else equal = RangeExtended(lo_) == RangeExtended(hi_);
    if (type_ == 0 || equal) SetDefaultRange(type_, lo_, hi_);
}

bool TUiPictureBaseModel::BaseOption(TUiBaseEFOption o) const {
    return host.entryOptions && host.entryOptions().Contains(o);
}
void TUiPictureBaseModel::Beep() const {
    if (BaseOption(TUiBaseEFOption::efoBeepOnError) && host.beep) host.beep();
}
void TUiPictureBaseModel::Changed() const {
    if (!settingValue && host.changed) host.changed();
}
void TUiPictureBaseModel::Invalidate() const {
    if (host.invalidate) host.invalidate();
}
void TUiPictureBaseModel::PositionCaret(bool scroll) const {
    if (host.positionCaret) host.positionCaret(scroll);
}
void TUiPictureBaseModel::MoveToField(bool next) const {
    if (host.moveToField) host.moveToField(next);
}

void TUiPictureBaseModel::MergePlain(const std::string& plain, bool number) {
    std::string out;
    const bool fits = engine_.MergeIntoMask(out, plain);
    if (number && !fits) throw EEntryFieldError(ErrorCodeText(kErrRange, {}), kErrRange);
    text_ = out;
}

void TUiPictureBaseModel::SetEditText(const std::string& plain) { MergePlain(plain, false); }

bool TUiPictureBaseModel::ReadNumber(long double& value) const {
    const std::string plain = PlainText();
    if (IsIntegerType(type_)) {
        int32_t v;
        if (!ReadLongText(Context(), plain, v)) return false;
        value = v;
        return true;
    }
    if (!ReadNumberText(plain, Intl().DecimalChar(), value)) return false;
    if (type_ == 13) value = (long double)platform::RoundHalfEven(double(value));
    return true;
}

bool TUiPictureBaseModel::GetNumber(uint8_t* b) const {
    long double v = 0;
    const bool ok = ReadNumber(v);
    if (!ok) v = 0;
    if (IsIntegerType(type_)) StoreLongValue(type_, int32_t(v), b);
    else StoreFloatValue(type_, v, b);
    return ok;
}

bool TUiPictureBaseModel::NumberToPlain(const uint8_t* b, std::string& plain) const {
    if (IsIntegerType(type_)) {
        plain = LongToText(Context(), LoadLongValue(type_, b));
    } else {
        const long double v = LoadFloatValue(type_, b);
        int width, decimals;
        engine_.GetDigitLayout(width, decimals);
        plain = platform::FloatToStrF(double(v), platform::FloatFormat::ffFixed, 18, decimals, '.');
        // Beyond fixed notation no mask can show the value.
        if (plain.find_first_of("EeIN") != std::string::npos) return false;
        if (decimals_ != 0) {
            if (plain.find('.') != std::string::npos) {
                while (!plain.empty() && plain.back() == '0') plain.pop_back();
                if (!plain.empty() && plain.back() == '.') plain.pop_back();
            }
        }
        const size_t a = plain.find_first_not_of(' ');
        plain = a == std::string::npos ? std::string() : plain.substr(a, plain.find_last_not_of(' ') - a + 1);
    }
    std::string probe;
    return engine_.MergeIntoMask(probe, plain);
}

int TUiPictureBaseModel::TransferValue(void* buffer, int mode) {
    if (!buffer) return 0;
    auto* b = static_cast<uint8_t*>(buffer);
    if (mode == 1) GetValue(b);
    if (mode != 2) return DataSize();
    PutValue(b);
    if (focused) {
        PlaceCaret();
        PositionCaret(true);
        if (!gettingValue) SetSelection(0, 255);
    } else {
        errorShown = false;
    }
    modified = false;
    everModified = false;
    Invalidate();
    return DataSize();
}

void TUiPictureBaseModel::SetValue(const void* buffer) {
    if (inUserValidation) return;
    settingValue = true;
    try {
        TransferValue(const_cast<void*>(buffer), 2);
    } catch (...) {
        settingValue = false;
        throw;
    }
    settingValue = false;
}

uint16_t TUiPictureBaseModel::ValidateAndGetValue(void* buffer) {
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

void TUiPictureBaseModel::SetEmptyValue() {
    uint8_t buf[260] = {};
    const uint8_t t = type_;
    if (t == 1) buf[0] = (lo_[0] > ' ' || hi_[0] < ' ') ? lo_[0] : ' ';
    else if (t == 14 || t == 15) StoreLongValue(t, -1, buf);
    else if (IsIntegerType(t)) {
        const int32_t v = (RangeLong(lo_) > 0 || RangeLong(hi_) < 0) ? RangeLong(lo_) : 0;
        StoreLongValue(t, v, buf);
    } else if (t == 9) {
        const double v = (RangeDouble(lo_) > 0 || RangeDouble(hi_) < 0) ? RangeDouble(lo_) : 0;
        StoreFloatValue(t, v, buf);
    } else if (IsFloatType(t)) {
        const long double v = (RangeExtended(lo_) > 0 || RangeExtended(hi_) < 0) ? RangeExtended(lo_) : 0;
        StoreFloatValue(t, v, buf);
    }
    try {
        TransferValue(buf, 2);
    } catch (const EEntryFieldError&) {
        // A range end the mask cannot show: the field starts blank.
        text_.clear();
        MergePlain({}, false);
    }
}

void TUiPictureBaseModel::Reformat(const uint8_t* value) {
    if (focused && !gettingValue) {
        TransferValue(const_cast<uint8_t*>(value), 2);
        Invalidate();
    }
}

uint16_t TUiPictureBaseModel::UserValidation(uint16_t code) {
    if (!inUserValidation && host.userValidation) {
        inUserValidation = true;
        try {
            host.userValidation(code);
        } catch (...) {
            inUserValidation = false;
            throw;
        }
        inUserValidation = false;
    }
    return code;
}

uint16_t TUiPictureBaseModel::ValidateNumber() {
    long double v;
    if (!ReadNumber(v)) return kErrInvalid;
    uint8_t buf[16] = {};
    if (IsIntegerType(type_)) {
        if (v < RangeLong(lo_) || v > RangeLong(hi_)) return kErrRange;
        StoreLongValue(type_, int32_t(v), buf);
    } else if (type_ == 9) {
        const double d = double(v);
        if (d < RangeDouble(lo_) || d > RangeDouble(hi_)) return kErrRange;
        StoreFloatValue(type_, d, buf);
    } else {
        if (v < RangeExtended(lo_) || v > RangeExtended(hi_)) return kErrRange;
        StoreFloatValue(type_, v, buf);
    }
    std::string plain;
    if (!NumberToPlain(buf, plain)) return kErrRange;  // the mask cannot show it
    Reformat(buf);
    return 0;
}

bool TUiPictureBaseModel::StepNumber(bool wrap, double delta, uint8_t* buf) const {
    long double v;
    if (!ReadNumber(v)) return false;
    long double lo, hi, step = delta, n;
    if (IsIntegerType(type_)) {
        lo = RangeLong(lo_);
        hi = RangeLong(hi_);
        step = (long double)platform::Trunc(delta);
    } else if (type_ == 9) {
        lo = RangeDouble(lo_);
        hi = RangeDouble(hi_);
    } else {
        lo = RangeExtended(lo_);
        hi = RangeExtended(hi_);
    }
    if (!StepNumberWithin(v, lo, hi, step, delta, wrap, n)) return false;
    if (type_ == 13) {
        const long double rlo = (long double)platform::RoundHalfEven(double(lo));
        const long double rhi = (long double)platform::RoundHalfEven(double(hi));
        n = std::clamp((long double)platform::RoundHalfEven(double(n)), rlo, rhi);
    }
    if (IsIntegerType(type_)) StoreLongValue(type_, int32_t(n), buf);
    else StoreFloatValue(type_, n, buf);
    // A step the mask cannot show is no step.
    std::string plain;
    return NumberToPlain(buf, plain);
}

void TUiPictureBaseModel::JustifyBeforeValidation() {
    if (kind_ == 1 && modified && engine_.DotPos() >= 0)
        engine_.JustifyDecimalText(text_, engine_.DotPos(), engine_.FirstEditPosition(), true, true,
                                   engine_.LastDataPosition());
}

void TUiPictureBaseModel::FocusEnter() {
    focused = true;
    SaveRestoreText();
    PlaceCaret();
    activeEnd_ = selEnd_;
}

void TUiPictureBaseModel::FocusLeave(bool leftForm) {
    JustifyBeforeValidation();
    focused = false;
    if (!leftForm && editForm) {
        editForm = false;
        engine_.RestoreDisplayText(text_);
        Invalidate();
    }
}

void TUiPictureBaseModel::Restore() {
    if (!hasRestore_) return;
    text_ = restore_;
    editForm = false;
    PlaceCaret();
    SetSelection(0, 255);
    modified = false;
    Invalidate();
    Changed();
}

void TUiPictureBaseModel::PlaceCaret() {
    if (Has(O::efoCaretToEnd)) CaretToEnd();
    else CaretToHome();
}

void TUiPictureBaseModel::CaretToHome() { caret_ = engine_.FirstEditPosition(); }

void TUiPictureBaseModel::CaretToEnd() {
    caret_ = engine_.TextEndPosition(text_);
    const int last = engine_.LastDataPosition();
    while (caret_ < last && engine_.IsLiteralPos(caret_)) ++caret_;
}

void TUiPictureBaseModel::SetCaretPosition(int pos) {
    if (!focused) return;
    caret_ = engine_.CaretPositionFor(pos);
    PositionCaret(true);
}

void TUiPictureBaseModel::SetSelection(int start, int end) {
    if (end < start) return;
    selStart_ = std::min(start, maxLength_);
    selEnd_ = std::min(end, maxLength_);
}

void TUiPictureBaseModel::SetSelMessage(int start, int end) {
    if (start == 0xFFFF) selStart_ = selEnd_ = 0;
    else if (start == 0 && end == 0xFFFF) SetSelection(0, 255);
    else if (end >= start) SetSelection(start, end);
    activeEnd_ = selEnd_;
    Invalidate();
}

std::string TUiPictureBaseModel::SelectedText() const {
    const int a = std::min(selStart_, int(text_.size())), e = std::min(selEnd_, int(text_.size()));
    return e > a ? text_.substr(size_t(a), size_t(e - a)) : std::string();
}

std::string TUiPictureBaseModel::DisplayText() const {
    const bool blankOut = uninitialized_ && !focused;
    std::string s = engine_.DisplayText(text_, blankOut, Has(O::efoPasswordMode) && passwordChar_, padChar_,
                                        passwordChar_);
    if (IsNumberType(type_) && !focused &&
        (zeroDisplay_ == TZeroDisplay::zdHide ||
         (zeroDisplay_ == TZeroDisplay::zdHideUntilModified && !modified && !everModified))) {
        long double v;
        if (ReadNumber(v) && double(v) == zeroValue_) s.assign(s.size(), ' ');
    }
    for (char& c : s)
        if (uint8_t(c) < 32) c = char(c + 64);
    return s;
}

}  // namespace nv
