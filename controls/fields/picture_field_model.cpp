#include "controls/fields/picture_field_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "controls/fields/intl_sup.h"
#include "editor/base/ui_dates.h"
#include "editor/base/ui_exceptions.h"
#include "editor/base/ui_string_ids.h"
#include "editor/base/ui_string_resource.h"
#include "editor/base/ui_text.h"
#include "platform/base/number_format.h"

namespace nv {

using O = TUiEntryFieldOption;
using B = TUiBaseEFOption;

namespace {

constexpr int32_t kLastDay = 876581;  // 3999-12-31

}  // namespace

TUiPictureFieldModel::TUiPictureFieldModel(const TUiIntlSup* intl) : TUiPictureBaseModel(TUiFieldKind::fkPicture, intl) {
    SetDataTypeCode(64);
    ApplyMask(DefaultMask(TPictureDataType::pftString, Intl()), 15);
    WindowCreated();
}

std::string TUiPictureFieldModel::DefaultMask(TPictureDataType t, const TUiIntlSup& intl) {
    static const char* kMasks[14] = {"XXXXXXXXXXXXXXX", "X", "B", "Y", "iiiiiiiiiii", "99999", "iiiiii", "999",
                                     "iiii", "##########", "##########", "##########", "##########", "iiiiiiiiii"};
    if (t == TPictureDataType::pftDate)
        return intl.BuildDatePicture(intl.ShortDatePicture().find("yyyy") != std::string::npos);
    if (t == TPictureDataType::pftTime) return intl.BuildTimePicture(false);
    return kMasks[uint8_t(t)];
}

void TUiPictureFieldModel::SetDataType(TPictureDataType t) {
    if (uint8_t(t) > 15) throw EUiException(GetUiString(uistr::ParameterInvalid));
    if (uint8_t(t) == typeCode_) return;
    SetDataTypeCode(uint8_t(64 + uint8_t(t)));
    SetDefaultRange();
    decimals_ = 0;
    const std::string mask = DefaultMask(t, Intl());
    SetOptions(options_ + TUiEntryFieldOptions{O::efoCaretToEnd});
    text_.clear();
    ApplyMask(mask, int(mask.size()));
    windowCreated = false;
    WindowCreated();
}

void TUiPictureFieldModel::SetPictureMask(const std::string& value) {
    if (value.empty() || value == mask_) return;
    if (value.find('.') != std::string::npos && !(typeCode_ >= 9 && typeCode_ <= 12)) throw EInvalidPictureMask(value);
    std::string mask = value.substr(0, 255);
    // The parenthesis and trailing-minus marks belong to the numeric field.
    for (char mark : {'p', 'g'}) {
        const size_t at = mask.find(mark);
        if (at != std::string::npos) mask.erase(at, 1);
    }
    if (mask.empty()) return;
    std::string plain = PlainText();
    if (editForm) {
        const size_t at = plain.find(Intl().DecimalChar());
        if (at != std::string::npos && engine_.MaskHas('.')) plain[at] = '.';
    }
    editForm = false;
    // The field takes the mask's length, as a form's designer sets it; a
    // longer MaxLength set afterwards repeats the mask's last character.
    ApplyMask(mask, int(mask.size()));
    text_.assign(size_t(maxLength_), ' ');
    MergePlain(plain, false);
}

void TUiPictureFieldModel::SetInitDateTime(bool on) {
    initDateTime_ = on;
    if (typeCode_ == 14) on ? SetAsDate(TodayDayNumber()) : SetEmptyValue();
    else if (typeCode_ == 15) on ? SetAsTime(NowSeconds()) : SetEmptyValue();
}

void TUiPictureFieldModel::WindowCreated() {
    uint8_t saved[260] = {};
    const bool keep = windowCreated;
    if (keep) TransferValue(saved, 1);
    ResetEditStates();
    activeEnd_ = 0;
    editForm = false;
    InstallDefaultRangeWhenEqual();
    StartEmpty();
    if (!keep && initDateTime_) {
        if (typeCode_ == 14) SetAsDate(TodayDayNumber());
        if (typeCode_ == 15) SetAsTime(NowSeconds());
    }
    if (keep) TransferValue(saved, 2);
    windowCreated = true;
}

int32_t TUiPictureFieldModel::AsDate() const {
    return Intl().DateStringToDate(mask_, text_.substr(0, mask_.size()), EpochYear());
}

int32_t TUiPictureFieldModel::AsTime() const {
    return Intl().TimeStringToTime(mask_, text_.substr(0, mask_.size()));
}

void TUiPictureFieldModel::GetValue(uint8_t* b) {
    const std::string plain = PlainText();
    const char first = plain.empty() ? 0 : plain[0];
    switch (typeCode_) {
        case 0: {
            std::string s;
            if (!(Has(O::efoTrimBlanks) && IsEmpty())) {
                s = Has(O::efoStripLiterals) ? engine_.CopyDataChars(text_) : text_;
                if (Has(O::efoTrimBlanks)) s = TrimmedBlanks(s);
            }
            b[0] = uint8_t(std::min<size_t>(s.size(), 255));
            std::memcpy(b + 1, s.data(), b[0]);
            break;
        }
        case 1: b[0] = uint8_t(first); break;
        case 2: b[0] = first && UpperChar(first) == Intl().TrueChar(); break;
        case 3: b[0] = first && UpperChar(first) == Intl().YesChar(); break;
        case 14: StoreLongValue(14, AsDate(), b); break;
        case 15: StoreLongValue(15, AsTime(), b); break;
        default: GetNumber(b);
    }
}

void TUiPictureFieldModel::PutValue(const uint8_t* b) {
    editForm = false;
    switch (typeCode_) {
        case 0: {
            std::string s(reinterpret_cast<const char*>(b + 1), b[0]);
            if (int(s.size()) == maxLength_) text_ = s;  // a full display text
            else MergePlain(s.substr(0, size_t(maxLength_)), false);
            break;
        }
        case 1: MergePlain(b[0] ? std::string(1, char(b[0])) : std::string(), false); break;
        case 2: MergePlain(std::string(1, b[0] ? Intl().TrueChar() : Intl().FalseChar()), false); break;
        case 3: MergePlain(std::string(1, b[0] ? Intl().YesChar() : Intl().NoChar()), false); break;
        case 14:
        case 15: {
            const int32_t v = LoadLongValue(typeCode_, b);
            text_ = typeCode_ == 14 ? Intl().DateToDateString(mask_, v, false)
                                : Intl().TimeToTimeString(mask_, v, false);
            text_.resize(size_t(maxLength_), ' ');
            break;
        }
        default: {
            std::string plain;
            if (!NumberToPlain(b, plain)) throw EEntryFieldError(ErrorCodeText(kErrRange, {}), kErrRange);
            MergePlain(plain, true);
        }
    }
}

void TUiPictureFieldModel::SetAsString(const std::string& value) {
    if (inUserValidation) return;
    uint8_t buf[260] = {};
    if (typeCode_ == 14 || typeCode_ == 15) {
        int32_t v = -1;
        if (value.size() == mask_.size())
            v = typeCode_ == 14 ? Intl().DateStringToDate(mask_, value, EpochYear())
                            : Intl().TimeStringToTime(mask_, value);
        StoreLongValue(typeCode_, v, buf);
    } else if (typeCode_ == 0) {
        buf[0] = uint8_t(std::min<size_t>(value.size(), 255));
        std::memcpy(buf + 1, value.data(), buf[0]);
    } else if (typeCode_ == 2 || typeCode_ == 3) {
        const char c = value.empty() ? 0 : UpperChar(value[0]);
        buf[0] = c && (c == Intl().TrueChar() || c == Intl().YesChar());
    } else {
        TRangeValue v;
        if (!TextToRange(Context(), value, v)) throw EEntryFieldError(GetUiString(uistr::ValueNotValidForType));
        if (typeCode_ == 1) buf[0] = v[0];
        else if (IsIntegerType(typeCode_)) StoreLongValue(typeCode_, RangeLong(v), buf);
        else if (typeCode_ == 9) std::memcpy(buf, v.data(), 8);
        else StoreFloatValue(typeCode_, RangeExtended(v), buf);
    }
    SetValue(buf);
}

uint16_t TUiPictureFieldModel::ValidateValue() {
    uint16_t code = 0;
    JustifyBeforeValidation();
    const std::string plain = PlainText();
    const char first = plain.empty() ? 0 : plain[0];
    switch (typeCode_) {
        case 0:
            if (Has(O::efoTrimBlanks) && focused && !gettingValue) {
                const std::string was = text_;
                MergePlain(TrimmedBlanks(plain), false);
                if (text_ != was) Invalidate();
            }
            break;
        case 1:
            if (lo_[0] != hi_[0] && (uint8_t(first) < lo_[0] || uint8_t(first) > hi_[0])) code = kErrRange;
            break;
        case 2: {
            const char u = UpperChar(first);
            if (!first || (u != Intl().TrueChar() && u != Intl().FalseChar())) code = kErrRange;
            break;
        }
        case 3: {
            const char u = UpperChar(first);
            if (!first || (u != Intl().YesChar() && u != Intl().NoChar())) code = kErrRange;
            break;
        }
        case 14: {
            const std::string t = text_.substr(0, mask_.size());
            if (Intl().DateStringIsBlank(mask_, t)) break;
            const int32_t d = AsDate();
            if (d == kBadDate) code = kErrDate;
            else if (RangeLong(hi_) != 0 && (d < RangeLong(lo_) || d > RangeLong(hi_))) code = kErrRange;
            else {
                uint8_t b[4];
                StoreLongValue(14, d, b);
                Reformat(b);
            }
            break;
        }
        case 15: {
            const std::string t = text_.substr(0, mask_.size());
            int h, m, s;
            if (!Intl().TimeStringToHMS(mask_, t, h, m, s)) {
                bool blank = true;
                for (size_t i = 0; i < t.size(); ++i)
                    if (std::strchr("hHmMsS", mask_[i]) && t[i] != ' ') blank = false;
                if (blank) break;
            }
            const int32_t v = AsTime();
            if (v == kBadTime) code = kErrTime;
            else if (RangeLong(hi_) != 0 && (v < RangeLong(lo_) || v > RangeLong(hi_))) code = kErrRange;
            else {
                uint8_t b[4];
                StoreLongValue(15, v, b);
                Reformat(b);
            }
            break;
        }
        default: code = ValidateNumber();
    }
    DoOnUserValidation(code);
    return code;
}

char TUiPictureFieldModel::MaskCharAtCaret() const {
    int p = caret_;
    if (engine_.IsLiteralPos(p) && p > 0) --p;
    return engine_.MaskAt(p);
}

void TUiPictureFieldModel::StepChar(bool wrap, double delta, uint8_t* buf, bool& stepped) {
    uint8_t lo = lo_[0], hi = hi_[0];
    if (lo == hi) {
        lo = 1;
        hi = 255;
    }
    if (delta == 0) return;
    const std::string plain = PlainText();
    const uint8_t cur = plain.empty() ? 0 : uint8_t(plain[0]);
    if (!wrap && ((cur == lo && delta < 0) || (cur == hi && delta > 0))) return;
    const char m = engine_.MaskAt(engine_.FirstEditPosition());
    uint8_t c = cur;
    // Delta's sign chooses the direction; one full cycle of the codes at
    // most, so a range that no character of the mask fits changes nothing.
    for (int n = 0; n < 256; ++n) {
        c = uint8_t(delta > 0 ? c + 1 : c - 1);
        char forced = char(c);
        ForcePictureCase(m, forced, ' ');
        if (forced != char(c) || !PictureCharFits(m, forced, false, ' ', Intl())) continue;
        if (c < lo || c > hi) {
            if (!wrap) return;
            continue;
        }
        buf[0] = c;
        stepped = true;
        return;
    }
}

bool TUiPictureFieldModel::StepDate(bool wrap, double delta) {
    const int32_t v = AsDate();
    if (v == kBadDate) return false;
    int day, month, year;
    DMYFromDayNumber(v, day, month, year);
    const char m = MaskCharAtCaret();
    const int amount = int(platform::Trunc(delta));
    int unit;  // 0 days, 1 months, 2 years
    if (m == 'D' || m == 'd') unit = 0;
    else if (m == 'M' || m == 'N' || m == 'm' || m == 'n') unit = 1;
    else if (m == 'y') unit = 2;
    else return false;
    int32_t lo = RangeLong(lo_), hi = RangeLong(hi_);
    if (hi == 0) {
        lo = 0;
        hi = kLastDay;
    }
    int64_t n;
    if (unit == 0) n = int64_t(v) + amount;
    else {
        n = unit == 1 ? AddMonthsYears(v, amount, 0) : AddMonthsYears(v, 0, amount);
        // Beyond the calendar: past the end in the direction of the step.
        if (n == kBadDate) n = amount < 0 ? int64_t(lo) - 1 : int64_t(hi) + 1;
    }
    auto onDay = [&](int d, int mo, int y) {
        while (d > 1 && !IsValidDate(d, mo, y, 0)) --d;
        return DayNumberFromDMY(d, mo, y, 0);
    };
    if (n < lo || n > hi) {
        if (!wrap) return false;
        const bool below = n < lo;
        const int32_t end = below ? hi : lo;
        if (unit == 0) n = end;
        else {
            int ed, em, ey;
            DMYFromDayNumber(end, ed, em, ey);
            n = unit == 1 ? onDay(day, em, ey) : onDay(day, month, ey);
            for (int guard = 0; guard < 5000 && n != kBadDate && (below ? n > hi : n < lo); ++guard)
                n = unit == 1 ? AddMonthsYears(int32_t(n), below ? -1 : 1, 0)
                              : AddMonthsYears(int32_t(n), 0, below ? -1 : 1);
            if (n == kBadDate || n < lo || n > hi) return false;
        }
    }
    text_ = Intl().DateToDateString(mask_, int32_t(n), false);
    text_.resize(size_t(maxLength_), ' ');
    return true;
}

bool TUiPictureFieldModel::StepTime(bool wrap, double delta) {
    const int32_t v = AsTime();
    if (v == kBadTime) return false;
    const char m = MaskCharAtCaret();
    const int n = int(uint8_t(std::llabs(platform::Trunc(delta))));
    int64_t seconds;
    if (m == 'H' || m == 'h') seconds = int64_t(n) * 3600;
    else if (m == 'M' || m == 'm') seconds = int64_t(n) * 60;
    else if (m == 'S' || m == 's') seconds = n;
    else if (m == 't') seconds = int64_t(uint8_t(12 * n)) * 3600;
    else return false;
    const int32_t hi = RangeLong(hi_) != 0 ? RangeLong(hi_) : 86399;
    const int32_t lo = RangeLong(hi_) != 0 ? RangeLong(lo_) : 0;
    const int64_t raw = delta >= 0 ? int64_t(v) + seconds : int64_t(v) - seconds;
    const int32_t w = int32_t(((raw % 86400) + 86400) % 86400);
    // Passing midnight needs Wrap; leaving the range is refused either way.
    const bool wrapped = delta >= 0 ? w < v : w > v;
    if (w < lo || w > hi || (wrapped && !wrap)) return false;
    text_ = Intl().TimeToTimeString(mask_, w, false);
    text_.resize(size_t(maxLength_), ' ');
    return true;
}

void TUiPictureFieldModel::StepValue(bool wrap, double delta) {
    if (!focused) return;
    uint8_t buf[260] = {};
    bool stepped = false;
    bool written = false;
    if (typeCode_ == 0) return;
    if (typeCode_ == 1) StepChar(wrap, delta, buf, stepped);
    else if (typeCode_ == 2 || typeCode_ == 3) {
        const std::string plain = PlainText();
        const char u = plain.empty() ? 0 : UpperChar(plain[0]);
        buf[0] = typeCode_ == 2 ? u != Intl().TrueChar() : u != Intl().YesChar();
        stepped = true;
    } else if (typeCode_ == 14 || typeCode_ == 15) {
        written = typeCode_ == 14 ? StepDate(wrap, delta) : StepTime(wrap, delta);
        if (written) SetSelection(0, 255);
    } else {
        stepped = StepNumber(wrap, delta, buf);
    }
    if (stepped) {
        TransferValue(buf, 2);
        written = true;
    }
    if (written) {
        editForm = engine_.PrepareEditText(text_);
        modified = everModified = true;
        Changed();
        Invalidate();
    }
    PositionCaret(false);
}

void TUiPictureFieldModel::FocusArrived() {
    TUiPictureBaseModel::FocusArrived();
    if (typeCode_ >= 1 && typeCode_ <= 3) caret_ = engine_.FirstEditPosition();
}

// ---- editing ---------------------------------------------------------------

int TUiPictureFieldModel::RightOverLiterals(int p, int limit) const {
    while (p < limit && engine_.IsLiteralPos(p)) ++p;
    return p;
}

int TUiPictureFieldModel::LeftOverLiterals(int p) const {
    while (p > first_ && engine_.IsLiteralPos(p)) --p;
    return p;
}

int TUiPictureFieldModel::PositionFromX(int x) const {
    const int p = host.positionFromX ? host.positionFromX(x) : x;
    return std::clamp(p, 0, maxLength_);
}

char TUiPictureFieldModel::PasteMaskChar(int p) const {
    const char m = engine_.MaskAt(p);
    if (m == '$' || m == ',') return engine_.MaskAt(last_);
    if (uint8_t(m) >= 241 && uint8_t(m) <= 248) {
        std::string s(1, m), out;
        TUiPictureMask one(&Intl());
        one.SetMask(s, 1);
        one.MergeIntoMask(out, {});
        return out[0];
    }
    return m;
}

bool TUiPictureFieldModel::AutoAdvance(int p, uint16_t command, bool single) {
    if (p < first_ && BaseOption(B::efoAutoAdvanceLeftRight)) {
        MoveToField(false);
        return true;
    }
    const bool beyond = single ? p > first_ : p > last_;
    if (beyond && ((command == 249 && BaseOption(B::efoAutoAdvanceChar)) ||
                   (command != 249 && BaseOption(B::efoAutoAdvanceLeftRight)))) {
        MoveToField(true);
        return true;
    }
    return false;
}

void TUiPictureFieldModel::DeleteAtCaret() {
    if (caret_ > last_) return;
    const int re = engine_.RunEnd(caret_, last_);
    text_.erase(size_t(caret_), 1);
    text_.insert(size_t(re), 1, ' ');
    textEnd_ = engine_.TextEndPosition(text_);
    changed_ = true;
}

bool TUiPictureFieldModel::InsertChar(char c, bool beep) {
    if (caret_ > last_) return false;
    const int re = engine_.RunEnd(caret_, last_);
    if (!BaseOption(B::efoInsertPushes) && text_[size_t(re)] != ' ') {
        if (beep) Beep();
        return false;
    }
    if (engine_.IsLiteralPos(caret_ + 1) || caret_ == re) {
        text_[size_t(caret_)] = c;
    } else {
        text_.erase(size_t(re), 1);
        text_.insert(size_t(caret_), 1, c);
    }
    changed_ = true;
    caret_ = RightOverLiterals(caret_ + 1, last_ + 1);
    return true;
}

void TUiPictureFieldModel::DeleteSelection() {
    if (selEnd_ < first_ || selStart_ > last_) return;
    const int a = std::max(selStart_, 0), e = std::min(selEnd_, maxLength_);
    for (int p = a; p < e; ++p)
        if (!engine_.IsLiteralPos(p)) text_[size_t(p)] = ' ';
    caret_ = std::min(selEnd_, last_ + 1);
    while (caret_ > first_ && engine_.IsLiteralPos(caret_)) --caret_;
    const int rs = engine_.RunStart(caret_, first_);
    if (a < rs) {
        DeleteToRunStart();
    } else if (a < caret_) {
        const int re = engine_.RunEnd(caret_, last_);
        const int n = caret_ - a;
        text_.erase(size_t(a), size_t(n));
        text_.insert(size_t(re - n + 1), size_t(n), ' ');
    }
    textEnd_ = engine_.TextEndPosition(text_);
    caret_ = std::max(RightOverLiterals(a, last_ + 1), first_);
    selStart_ = selEnd_ = activeEnd_ = caret_;
    changed_ = true;
}

void TUiPictureFieldModel::DeleteToRunStart() {
    const int rs = engine_.RunStart(std::min(caret_, last_ + 1), first_);
    if (caret_ <= rs) return;
    const int re = engine_.RunEnd(rs, last_);
    const int n = std::min(caret_, re + 1) - rs;
    text_.erase(size_t(rs), size_t(n));
    text_.insert(size_t(re - n + 1), size_t(n), ' ');
    caret_ = rs;
    changed_ = true;
}

void TUiPictureFieldModel::DeleteToRunEnd() {
    if (caret_ > last_) return;
    const int re = engine_.RunEnd(caret_, last_);
    if (caret_ == re) return;
    for (int p = caret_; p <= re; ++p) text_[size_t(p)] = ' ';
    changed_ = true;
}

void TUiPictureFieldModel::DeleteWordRight() {
    if (caret_ > last_) return;
    const int re = engine_.RunEnd(caret_, last_);
    int p = caret_;
    while (p <= re && text_[size_t(p)] != ' ') ++p;
    while (p <= re && text_[size_t(p)] == ' ') ++p;
    const int n = p - caret_;
    if (n == 0) return;
    text_.erase(size_t(caret_), size_t(n));
    text_.insert(size_t(re - n + 1), size_t(n), ' ');
    changed_ = true;
}

void TUiPictureFieldModel::WordLeft(uint16_t command) {
    if (caret_ <= first_) {
        AutoAdvance(-1, command);
        return;
    }
    caret_ = LeftOverLiterals(caret_ - 1);
    const int rs = engine_.RunStart(caret_, first_);
    while (caret_ > rs && (caret_ >= textEnd_ || text_[size_t(caret_)] == ' ')) --caret_;
    while (caret_ > rs && text_[size_t(caret_ - 1)] != ' ') --caret_;
}

void TUiPictureFieldModel::WordRight(uint16_t command) {
    if (caret_ < textEnd_) {
        const int re = engine_.RunEnd(caret_, last_);
        if (text_[size_t(caret_)] != ' ') ++caret_;
        while (caret_ <= re && text_[size_t(caret_)] != ' ') ++caret_;
        while (caret_ <= re && text_[size_t(caret_)] == ' ') ++caret_;
        if (caret_ < last_) caret_ = RightOverLiterals(caret_, last_);
        else caret_ = std::min(caret_, textEnd_);
        return;
    }
    caret_ = std::min(caret_, last_);
    caret_ = engine_.RunEnd(caret_, last_) + 1;
    if (caret_ < last_) caret_ = RightOverLiterals(caret_, last_);
    else if (AutoAdvance(caret_ + (caret_ > last_ ? 0 : 1), command)) caret_ = std::min(caret_, last_ + 1);
    caret_ = std::min(caret_, last_ + 1);
}

void TUiPictureFieldModel::NextRun() {
    if (caret_ < textEnd_) {
        caret_ = engine_.RunEnd(caret_, last_) + 1;
        if (caret_ < last_) caret_ = RightOverLiterals(caret_, last_);
        else caret_ = textEnd_;
        return;
    }
    caret_ = engine_.RunEnd(std::min(caret_, last_), last_) + 1;
    if (caret_ < last_) caret_ = RightOverLiterals(caret_, last_);
    caret_ = std::min(caret_, last_ + 1);
}

bool TUiPictureFieldModel::CheckTypedChar(char& c, bool literal) const {
    const bool number = IsNumberType(typeCode_);
    const char dec = Intl().DecimalChar();
    if (number) {
        if (c == dec) c = '.';
        else if (c == '.') return false;
    }
    if (uint8_t(c) < 32 && !literal) return false;
    char m = engine_.MaskAt(caret_);
    if (m == '$' || m == ',') m = engine_.MaskAt(last_);
    const char prev = caret_ == engine_.RunStart(caret_, first_) ? ' ' : text_[size_t(caret_ - 1)];
    if (!PictureCharFits(m, c, true, prev, Intl())) return false;
    if (number && c == '.') c = dec;
    return true;
}

void TUiPictureFieldModel::TypeChar(char ch) {
    const bool literal = literalNext;
    literalNext = false;
    if (!charExpected) return;
    charExpected = false;
    const bool hasSel = selStart_ != selEnd_;
    char c = ch;
    if (hasSel && CheckTypedChar(c, literal)) DeleteSelection();
    if (dot_ >= 0 && ch == Intl().DecimalChar() && IsFloatType(typeCode_) == true) {
        engine_.JustifyDecimalText(text_, dot_, first_, false, true, last_);
        caret_ = dot_ + 1;
        repaint_ = changed_ = true;
        return;
    }
    if (caret_ <= last_) {
        c = ch;
        if (CheckTypedChar(c, literal)) {
            if (insertMode) InsertChar(c, true);
            else {
                text_[size_t(caret_)] = c;
                caret_ = RightOverLiterals(caret_ + 1, last_ + 1);
                changed_ = true;
            }
            AutoAdvance(caret_, 249);
        } else {
            const bool dateSep = typeCode_ == 14 && ch == Intl().DateSeparator();
            const bool timeSep = typeCode_ == 15 && ch == Intl().TimeSeparator();
            if (dateSep || timeSep) {
                const int rs = engine_.RunStart(std::min(caret_, last_), first_);
                const int re = engine_.RunEnd(rs, last_);
                if (!TrimmedBlanks(text_.substr(size_t(rs), size_t(re - rs + 1))).empty()) NextRun();
            } else {
                Beep();
            }
        }
        return;
    }
    if (!AutoAdvance(caret_, 249)) Beep();
}

void TUiPictureFieldModel::Paste(const std::string& text) {
    int p = selStart_;
    if (selStart_ != selEnd_) DeleteSelection();
    size_t i = 0;
    while (i < text.size() && p < maxLength_ &&
           ((text[i] == ' ' && p < engine_.SemiLiteralCount()) ||
            (engine_.IsLiteralPos(p) && PasteMaskChar(p) == text[i]))) {
        ++i;
        ++p;
    }
    caret_ = std::max(RightOverLiterals(p, last_ + 1), first_);
    const bool number = IsNumberType(typeCode_) || engine_.IsNumberMask();
    const char dec = Intl().DecimalChar();
    for (; i < text.size() && caret_ <= last_; ++i) {
        char c = text[i];
        if (number && c == ' ') continue;
        if (dot_ >= 0) {
            if (c == dec) {
                if (caret_ <= dot_) {
                    engine_.JustifyDecimalText(text_, dot_, first_, false, true, last_);
                    caret_ = dot_ + 1;
                    changed_ = true;
                }
                continue;
            }
            if (c == '.') continue;
        }
        if (!PictureCharFits(PasteMaskChar(caret_), c, true, char(255), Intl())) continue;
        const int at = caret_;
        if (!InsertChar(c, false)) continue;
        for (int q = at + 1; q < caret_ && engine_.IsLiteralPos(q) && i + 1 < text.size() && text[i + 1] == PasteMaskChar(q);
             ++q)
            ++i;
    }
}

void TUiPictureFieldModel::InsertNow(bool date) {
    const bool all = selStart_ == 0 && selEnd_ >= maxLength_;
    if (selStart_ != selEnd_ && !all) caret_ = std::max(RightOverLiterals(selStart_, last_ + 1), first_);
    std::string now = date ? Intl().DateToDateString(mask_, TodayDayNumber(), false)
                           : Intl().TimeToTimeString(mask_, NowSeconds(), false);
    now.resize(size_t(maxLength_), ' ');
    if (all) {
        text_ = now;
        CaretToEnd();
    } else if (caret_ <= last_) {
        const int rs = engine_.RunStart(caret_, first_), re = engine_.RunEnd(caret_, last_);
        for (int q = rs; q <= re; ++q) text_[size_t(q)] = now[size_t(q)];
    }
    textEnd_ = engine_.TextEndPosition(text_);
    NextRun();
    changed_ = true;
}

int TUiPictureFieldModel::WordStartOf(int p) const {
    while (p > 0 && p < int(text_.size()) && text_[size_t(p)] == ' ') --p;
    while (p > 0 && text_[size_t(p - 1)] != ' ') --p;
    return p;
}

int TUiPictureFieldModel::WordEndOf(int p) const {
    while (p < maxLength_ && text_[size_t(p)] != ' ') ++p;
    while (p < maxLength_ && text_[size_t(p)] == ' ') ++p;
    return p;
}

void TUiPictureFieldModel::Extend(int activeBefore) {
    // The active end may stand one past the text (Shift+End); the
    // selection itself ends with the text.
    const int end = std::min(activeEnd_, maxLength_);
    if (selStart_ == std::min(activeBefore, maxLength_)) selStart_ = end;
    else selEnd_ = end;
    if (selStart_ > selEnd_) std::swap(selStart_, selEnd_);
}

void TUiPictureFieldModel::CaretFollows(int d) {
    caret_ = activeEnd_;
    if (caret_ < first_) caret_ = first_;
    else if (caret_ > last_) caret_ = last_ + 1;
    else
        while (caret_ >= first_ && caret_ <= last_ && engine_.IsLiteralPos(caret_)) caret_ += d;
    caret_ = std::clamp(caret_, first_, last_ + 1);
}

void TUiPictureFieldModel::LimitCaretToText() {
    int l = textEnd_;
    while (l < last_ && engine_.IsLiteralPos(l)) ++l;
    if (l < caret_) caret_ = l;
}

void TUiPictureFieldModel::MouseDown(int x, bool shift, int caretBefore) {
    const int before = activeEnd_;
    activeEnd_ = PositionFromX(x);
    if (shift) {
        if (selStart_ != selEnd_) {
            if (selStart_ < activeEnd_) selEnd_ = activeEnd_;
            else selStart_ = activeEnd_;
        } else {
            selStart_ = caretBefore;
            selEnd_ = activeEnd_;
        }
        if (selStart_ > selEnd_) std::swap(selStart_, selEnd_);
        CaretFollows(activeEnd_ < before ? 1 : -1);
        repaint_ = true;
    } else {
        selStart_ = selEnd_ = activeEnd_;
        CaretFollows(1);
        LimitCaretToText();
        selStart_ = selEnd_ = activeEnd_ = caret_;
        PositionCaret(false);
    }
}

void TUiPictureFieldModel::MouseMove(int x) {
    const int before = activeEnd_;
    activeEnd_ = PositionFromX(x);
    Extend(before);
    CaretFollows(activeEnd_ < before ? 1 : -1);
    if (selStart_ == selEnd_) LimitCaretToText();
}

void TUiPictureFieldModel::DoubleClick(int x) {
    if (typeCode_ >= 9 && typeCode_ <= 12) {
        SetSelection(0, 255);
    } else {
        const int p = std::min(PositionFromX(x), maxLength_ - 1);
        selStart_ = WordStartOf(p);
        selEnd_ = WordEndOf(p);
    }
    activeEnd_ = selEnd_;
    CaretFollows(-1);
}

void TUiPictureFieldModel::EditCommand(uint16_t command, char ch, const std::string& paste, int x, bool shift) {
    // Commands work on every position: a text set raw from outside is
    // brought to the field's length first.
    if (int(text_.size()) != maxLength_) text_.resize(size_t(maxLength_), ' ');
    if (typeCode_ >= 1 && typeCode_ <= 3) SingleCommand(command, ch, paste, x);
    else FullCommand(command, ch, paste, x, shift);
}

void TUiPictureFieldModel::FullCommand(uint16_t command, char ch, const std::string& paste, int x, bool shift) {
    const bool hasSel = selStart_ != selEnd_;
    repaint_ = hasSel;
    changed_ = false;
    const int caretBefore = caret_;
    const int activeBefore = activeEnd_;
    if (command == 7) literalNext = true;
    else if (command != 252 && !editForm) {
        editForm = engine_.PrepareEditText(text_);
        if (editForm) Invalidate();
    }
    if (command != 7 && command != 249 && command != 252) literalNext = false;
    charAccepted = false;
    first_ = engine_.FirstEditPosition();
    last_ = engine_.LastDataPosition();
    textEnd_ = engine_.TextEndPosition(text_);
    dot_ = engine_.DotPos();
    if (dot_ > last_) dot_ = -1;

    enum { kCollapse, kLeave, kRepaint, kSkip } selection = kCollapse;
    bool noRepaint = false;
    switch (command) {
        case 1:
            if (hasSel) DeleteSelection();
            else if (caret_ > first_) {
                caret_ = LeftOverLiterals(caret_ - 1);
                if (caret_ < textEnd_) DeleteAtCaret();
            }
            break;
        case 4: if (typeCode_ == 14) InsertNow(true); break;
        case 5: if (typeCode_ == 15) InsertNow(false); break;
        case 6:
            if (hasSel && host.copyText) host.copyText(SelectedText());
            selection = kLeave;
            break;
        case 8:
            if (hasSel) DeleteSelection();
            selection = kLeave;
            break;
        case 9: DecrementValue(true, 1.0); break;
        case 10:
            if (hasSel) DeleteSelection();
            else if (caret_ < textEnd_) DeleteAtCaret();
            break;
        case 11: DeleteToRunStart(); break;
        case 12: DeleteToRunEnd(); break;
        case 13:
            CaretToHome();
            for (int p = caret_; p <= last_; ++p)
                if (!engine_.IsLiteralPos(p)) text_[size_t(p)] = ' ';
            changed_ = true;
            break;
        case 14:
            if (hasSel) DeleteSelection();
            else if (caret_ < textEnd_) DeleteWordRight();
            break;
        case 15:
            if (BaseOption(B::efoAutoAdvanceUpDown)) MoveToField(true);
            else if (!Has(O::efoArrowIncDec) || IsReadOnly()) {
                if (caret_ > last_) AutoAdvance(last_ + 1, command);
                else caret_ = RightOverLiterals(caret_ + 1, last_ + 1);
            } else DecrementValue(true, 1.0);
            break;
        case 16: CaretToEnd(); break;
        case 18:
            CaretToEnd();
            activeEnd_ = maxLength_ + 1;
            Extend(activeBefore);
            selection = kRepaint;
            break;
        case 19:
            activeEnd_ = 0;
            caret_ = first_;
            Extend(activeBefore);
            selection = kRepaint;
            break;
        case 20:
        case 29:
            if (activeEnd_ <= 0) {
                noRepaint = true;
                selection = kSkip;
                break;
            }
            --activeEnd_;
            if (command == 29) {
                activeEnd_ = WordStartOf(std::min(activeEnd_, maxLength_ - 1));
                Extend(activeBefore);
                CaretFollows(1);
            } else {
                CaretFollows(1);
                Extend(activeBefore);
            }
            selection = kRepaint;
            break;
        case 23:
        case 30:
            if (activeEnd_ >= maxLength_) {
                noRepaint = true;
                selection = kSkip;
                break;
            }
            ++activeEnd_;
            if (command == 30) {
                activeEnd_ = WordEndOf(activeEnd_);
                Extend(activeBefore);
                CaretFollows(-1);
            } else {
                CaretFollows(-1);
                Extend(activeBefore);
            }
            selection = kRepaint;
            break;
        case 42: caret_ = first_; break;
        case 43: IncrementValue(true, 1.0); break;
        case 44:
            if (!Has(O::efoForceInsert) && !Has(O::efoForceOvertype)) insertMode = !insertMode;
            break;
        case 46:
            if (caret_ > first_) caret_ = LeftOverLiterals(caret_ - 1);
            else AutoAdvance(-1, command);
            break;
        case 51:
            Paste(paste);
            selection = kLeave;
            break;
        case 54:
            Restore();
            editForm = false;
            selection = kRepaint;
            break;
        case 55:
            if (caret_ > last_) AutoAdvance(last_ + 1, command);
            else caret_ = RightOverLiterals(caret_ + 1, last_ + 1);
            break;
        case 73:
            if (BaseOption(B::efoAutoAdvanceUpDown)) MoveToField(false);
            else if (!Has(O::efoArrowIncDec) || IsReadOnly()) {
                if (caret_ > first_) caret_ = LeftOverLiterals(caret_ - 1);
                else AutoAdvance(-1, command);
            } else IncrementValue(true, 1.0);
            break;
        case 74: WordLeft(command); break;
        case 75: WordRight(command); break;
        case 249: TypeChar(ch); break;
        case 250:
            MouseDown(x, shift, caretBefore);
            selection = kLeave;
            break;
        case 251:
            MouseMove(x);
            selection = kRepaint;
            break;
        case 252:
            charAccepted = charExpected = true;
            return;
        case 253:
            DoubleClick(x);
            selection = kRepaint;
            break;
        case 7: case 254: case 255: selection = kSkip; break;
        default:
            charAccepted = true;
            selection = kSkip;
            break;
    }
    if (selection != kSkip) {
        charExpected = false;
        if (selection == kRepaint) repaint_ = true;
        else if (selection == kCollapse) selStart_ = selEnd_ = activeEnd_ = caret_;
    }
    if (dot_ >= 0 && IsFloatType(typeCode_)) {
        if (caretBefore < dot_ && dot_ < caret_) {
            engine_.JustifyDecimalText(text_, dot_, first_, false, true, last_);
            repaint_ = true;
        } else if (caretBefore > dot_ && dot_ > caret_) {
            engine_.JustifyDecimalText(text_, dot_, first_, true, false, last_);
            repaint_ = true;
        }
    }
    PositionCaret(true);
    if (changed_) {
        modified = everModified = true;
        Changed();
    }
    if (noRepaint && !changed_) return;
    if (repaint_ || changed_) Invalidate();
}

void TUiPictureFieldModel::SingleCommand(uint16_t command, char ch, const std::string& paste, int x) {
    const bool hasSel = selStart_ != selEnd_;
    repaint_ = hasSel;
    changed_ = false;
    first_ = engine_.FirstEditPosition();
    last_ = engine_.LastDataPosition();
    const int activeBefore = activeEnd_;
    if (command == 7) literalNext = true;
    else if (command != 252) caret_ = first_;
    if (command != 7 && command != 249 && command != 252) literalNext = false;
    charAccepted = false;
    bool skip = false, keep = false;
    switch (command) {
        case 9: DecrementValue(true, 1.0); break;
        case 10: case 250: break;
        case 15:
            if (BaseOption(B::efoAutoAdvanceUpDown)) MoveToField(true);
            else AutoAdvance(maxLength_, command, true);
            break;
        case 18: case 30: activeEnd_ = maxLength_ + 1; Extend(activeBefore); keep = true; break;
        case 19: case 29: activeEnd_ = 0; Extend(activeBefore); keep = true; break;
        case 20:
            if (activeEnd_ > 0) {
                --activeEnd_;
                Extend(activeBefore);
            }
            keep = true;
            break;
        case 23:
            if (activeEnd_ < maxLength_) {
                ++activeEnd_;
                Extend(activeBefore);
            }
            keep = true;
            break;
        case 43: IncrementValue(true, 1.0); break;
        case 46: case 74: AutoAdvance(-1, command, true); break;
        case 51: {
            size_t i = 0;
            if (int(paste.size()) == maxLength_ && !paste.empty() && paste[0] == text_[0]) i = size_t(first_);
            for (; i < paste.size(); ++i) {
                char c = paste[i];
                if (PictureCharFits(engine_.MaskAt(first_), c, true, char(255), Intl())) {
                    text_[size_t(first_)] = c;
                    changed_ = true;
                    break;
                }
            }
            break;
        }
        case 54: Restore(); keep = true; break;
        case 55: case 75: AutoAdvance(maxLength_, command, true); break;
        case 73:
            if (BaseOption(B::efoAutoAdvanceUpDown)) MoveToField(false);
            else AutoAdvance(-1, command, true);
            break;
        case 249:
            if (charExpected) {
                char c = ch;
                if ((uint8_t(c) >= 32 || literalNext) && PictureCharFits(engine_.MaskAt(first_), c, true, ' ', Intl())) {
                    text_[size_t(first_)] = c;
                    changed_ = true;
                    AutoAdvance(first_ + 1, command, true);
                } else {
                    Beep();
                }
            }
            charExpected = literalNext = false;
            break;
        case 251:
            activeEnd_ = PositionFromX(x);
            Extend(activeBefore);
            keep = true;
            break;
        case 252:
            charAccepted = charExpected = true;
            return;
        case 253: SetSelection(0, 255); keep = true; break;
        case 7: case 254: case 255: skip = true; break;
        default:
            charAccepted = true;
            skip = true;
            break;
    }
    if (!skip) {
        charExpected = false;
        if (keep) repaint_ = true;
        else selStart_ = selEnd_ = activeEnd_ = caret_;
    }
    PositionCaret(true);
    if (changed_) {
        modified = everModified = true;
        Changed();
    }
    if (repaint_ || changed_) Invalidate();
}

}  // namespace nv
