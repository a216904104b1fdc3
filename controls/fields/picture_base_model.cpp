#include "controls/fields/picture_base_model.h"

#include <algorithm>
#include <cstring>

#include "controls/fields/intl_sup.h"
#include "editor/base/ui_dates.h"
#include "editor/base/ui_exceptions.h"
#include "platform/base/number_format.h"

namespace nv {

using O = TUiEntryFieldOption;

int32_t LoadLongValue(uint8_t type, const uint8_t* b) {
    switch (type) {
        case 5: case 6: {
            uint16_t w;
            std::memcpy(&w, b, 2);
            return type == 5 ? int32_t(w) : int32_t(int16_t(w));
        }
        case 7: return b[0];
        case 8: return int8_t(b[0]);
        default: {
            int32_t v;
            std::memcpy(&v, b, 4);
            return v;
        }
    }
}

void StoreLongValue(uint8_t type, int32_t value, uint8_t* b) {
    const int size = type == 5 || type == 6 ? 2 : type == 7 || type == 8 ? 1 : 4;
    std::memcpy(b, &value, size_t(size));
}

TUiPictureBaseModel::TUiPictureBaseModel(TUiFieldKind kind, const TUiIntlSup* intl)
    : TUiBaseEntryFieldModel(kind, intl), engine_(intl) {
    engine_.numericKind = kind == TUiFieldKind::fkNumeric;
}

int TUiPictureBaseModel::EpochYear() const {
    const int e = Epoch();
    return e ? e : CurrentCentury();
}

void TUiPictureBaseModel::ApplyMask(const std::string& mask, int maxLength) {
    mask_ = mask.substr(0, 255);
    if (mask_.empty()) mask_ = "X";
    maxLength_ = std::clamp(maxLength, 1, 255);
    engine_.SetMask(mask_, maxLength_);
    engine_.realType = IsFloatType(typeCode_);
    engine_.decimalPlaces = decimals_;
    AdjustOptions();
    if (int(text_.size()) != maxLength_) text_.resize(size_t(maxLength_), ' ');
    caret_ = std::min(caret_, maxLength_);
}

void TUiPictureBaseModel::AdjustOptions() {
    TUiBaseEntryFieldModel::AdjustOptions();
    // Literal positions fix where characters stand: nothing to trim or
    // justify unless the mask has data positions only.
    if (!engine_.WithoutLiterals()) options_ = options_ - TUiEntryFieldOptions{O::efoRightJustify, O::efoTrimBlanks};
    engine_.rightJustify = Has(O::efoRightJustify);
    engine_.decimalPlaces = decimals_;
}

void TUiPictureBaseModel::SetMaxLength(int n) {
    n = std::max(n, int(mask_.size()));
    if (n < 1 || n > 255 || n == maxLength_) return;
    const std::string plain = PlainText();
    ApplyMask(mask_, n);
    text_.assign(size_t(maxLength_), ' ');
    MergePlain(plain, false);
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

void TUiPictureBaseModel::InstallDefaultRangeWhenEqual() {
    bool equal;
    const uint8_t t = typeCode_;
    if (t <= 3) equal = lo_[0] == hi_[0];
    else if (IsIntegerType(t) || t >= 14) equal = RangeLong(lo_) == RangeLong(hi_);
    else if (t == 9) equal = RangeDouble(lo_) == RangeDouble(hi_);
    else equal = RangeExtended(lo_) == RangeExtended(hi_);
    if (t == 0 || equal) SetDefaultRange();
}

void TUiPictureBaseModel::StartEmpty() {
    try {
        SetEmptyValue();
    } catch (const EEntryFieldError&) {
        text_.clear();
        MergePlain({}, false);
    }
}

void TUiPictureBaseModel::MergePlain(const std::string& plain, bool number) {
    std::string out;
    const bool fits = engine_.MergeIntoMask(out, plain);
    if (number && !fits) throw EEntryFieldError(ErrorCodeText(kErrRange, {}), kErrRange);
    text_ = out;
}

void TUiPictureBaseModel::MergeText(const std::string& plain) { MergePlain(plain, false); }

int TUiPictureBaseModel::TransferValue(void* buffer, int mode) {
    if (!buffer) return 0;
    auto* b = static_cast<uint8_t*>(buffer);
    if (mode == 1) GetValue(b);
    if (mode == 2) {
        PutValue(b);
        editForm = false;
    }
    return TUiBaseEntryFieldModel::TransferValue(buffer, mode);
}

bool TUiPictureBaseModel::ReadNumber(long double& value) const {
    const std::string plain = PlainText();
    if (IsIntegerType(typeCode_)) {
        int32_t v;
        if (!ReadLongText(Context(), plain, v)) return false;
        value = v;
        return true;
    }
    if (!ReadNumberText(plain, Intl().DecimalChar(), value)) return false;
    if (typeCode_ == 13) value = (long double)platform::RoundHalfEven(double(value));
    return true;
}

void TUiPictureBaseModel::GetNumber(uint8_t* b) const {
    long double v = 0;
    if (!ReadNumber(v)) v = 0;
    if (IsIntegerType(typeCode_)) StoreLongValue(typeCode_, int32_t(v), b);
    else StoreFloatValue(typeCode_, v, b);
}

bool TUiPictureBaseModel::NumberToPlain(const uint8_t* b, std::string& plain) const {
    if (IsIntegerType(typeCode_)) {
        plain = LongToText(Context(), LoadLongValue(typeCode_, b));
    } else {
        const long double v = LoadFloatValue(typeCode_, b);
        int width, decimals;
        engine_.GetDigitLayout(width, decimals);
        plain = platform::FloatToStrF(double(v), platform::FloatFormat::ffFixed, 18, decimals, '.');
        // Beyond fixed notation no mask can show the value.
        if (plain.find_first_of("EeIN") != std::string::npos) return false;
        if (decimals_ != 0 && plain.find('.') != std::string::npos) {
            while (!plain.empty() && plain.back() == '0') plain.pop_back();
            if (!plain.empty() && plain.back() == '.') plain.pop_back();
        }
        plain = TrimmedBlanks(plain);
    }
    std::string probe;
    return engine_.MergeIntoMask(probe, plain);
}

void TUiPictureBaseModel::PutNumber(const uint8_t* b) {
    std::string plain;
    if (!NumberToPlain(b, plain)) throw EEntryFieldError(ErrorCodeText(kErrRange, {}), kErrRange);
    MergePlain(plain, true);
}

void TUiPictureBaseModel::Reformat(const uint8_t* value) {
    if (focused && !gettingValue) {
        TransferValue(const_cast<uint8_t*>(value), 2);
        Invalidate();
    }
}

uint16_t TUiPictureBaseModel::ValidateNumber() {
    long double v;
    if (!ReadNumber(v)) return kErrInvalid;
    uint8_t buf[16] = {};
    if (IsIntegerType(typeCode_)) {
        if (v < RangeLong(lo_) || v > RangeLong(hi_)) return kErrRange;
        StoreLongValue(typeCode_, int32_t(v), buf);
    } else if (typeCode_ == 9) {
        const double d = double(v);
        if (d < RangeDouble(lo_) || d > RangeDouble(hi_)) return kErrRange;
        StoreFloatValue(typeCode_, d, buf);
    } else {
        if (v < RangeExtended(lo_) || v > RangeExtended(hi_)) return kErrRange;
        StoreFloatValue(typeCode_, v, buf);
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
    if (IsIntegerType(typeCode_)) {
        lo = RangeLong(lo_);
        hi = RangeLong(hi_);
        step = (long double)platform::Trunc(delta);
    } else if (typeCode_ == 9) {
        lo = RangeDouble(lo_);
        hi = RangeDouble(hi_);
    } else {
        lo = RangeExtended(lo_);
        hi = RangeExtended(hi_);
    }
    if ((delta < 0 && v <= lo) || (delta > 0 && v >= hi)) {
        if (!wrap) return false;
        n = delta < 0 ? hi : lo;
    } else {
        n = std::clamp(v + step, lo, hi);
    }
    if (typeCode_ == 13) {
        const long double rlo = (long double)platform::RoundHalfEven(double(lo));
        const long double rhi = (long double)platform::RoundHalfEven(double(hi));
        n = std::clamp((long double)platform::RoundHalfEven(double(n)), rlo, rhi);
    }
    if (IsIntegerType(typeCode_)) StoreLongValue(typeCode_, int32_t(n), buf);
    else StoreFloatValue(typeCode_, n, buf);
    // A step the mask cannot show is no step.
    std::string plain;
    return NumberToPlain(buf, plain);
}

void TUiPictureBaseModel::JustifyBeforeValidation() {
    if (kind_ == TUiFieldKind::fkPicture && modified && engine_.DotPos() >= 0)
        engine_.JustifyDecimalText(text_, engine_.DotPos(), engine_.FirstEditPosition(), true, true,
                                   engine_.LastDataPosition());
}

void TUiPictureBaseModel::FocusArrived() { activeEnd_ = selEnd_; }

void TUiPictureBaseModel::FocusLeft(bool leftForm) {
    JustifyBeforeValidation();
    if (!leftForm && editForm) {
        editForm = false;
        engine_.RestoreDisplayText(text_);
        Invalidate();
    }
}

void TUiPictureBaseModel::Restore() {
    TUiBaseEntryFieldModel::Restore();
    editForm = false;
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

std::string TUiPictureBaseModel::DisplayText() const {
    const bool blankOut = uninitialized_ && !focused;
    std::string s = engine_.DisplayText(text_, blankOut, Has(O::efoPasswordMode) && passwordChar_, padChar_,
                                        passwordChar_);
    if (IsNumberType(typeCode_) && !focused &&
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
