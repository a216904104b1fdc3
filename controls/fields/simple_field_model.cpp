#include "controls/fields/simple_field_model.h"

#include <cmath>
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

namespace {

constexpr const char* kAllowedMasks = "!#123456789ABEKLOXYabilx";

// The value v moved by step within lo..hi: from an end in the direction of
// delta to the other end when wrapping; false when it stays.
bool StepWithin(long double v, long double lo, long double hi, long double step, double delta, bool wrap,
                long double& n) {
    if ((delta < 0 && v <= lo) || (delta > 0 && v >= hi)) {
        if (!wrap) return false;
        n = delta < 0 ? hi : lo;
        return true;
    }
    n = std::clamp(v + step, lo, hi);
    return true;
}

}  // namespace

TUiSimpleFieldModel::TUiSimpleFieldModel(const TUiIntlSup* intl) : TUiBaseEntryFieldModel(TUiFieldKind::fkSimple, intl) {}

void TUiSimpleFieldModel::SetDataType(TSimpleDataType t) {
    if (uint8_t(t) > 13) throw EUiException(GetUiString(uistr::ParameterInvalid));
    if (t == dataType_) return;
    dataType_ = t;
    SetDataTypeCode(uint8_t(t));
    SetOptions(options_ + TUiEntryFieldOptions{O::efoCaretToEnd});
    SetDefaultRange();
    static const int kMax[14] = {15, 1, 1, 1, 11, 5, 6, 3, 4, 14, 14, 14, 14, 14};
    static const char kMask[14] = {'X', 'X', 'B', 'Y', 'i', '9', 'i', '9', 'i', '#', '#', '#', '#', 'i'};
    SetMaxLength(kMax[uint8_t(t)]);
    mask_ = std::string(1, kMask[uint8_t(t)]);
    decimals_ = 0;
    windowCreated = false;
    text_.clear();
    WindowCreated();
}

void TUiSimpleFieldModel::SetPictureMask(char c) {
    if (c == mask_[0]) return;
    if (!c || !std::strchr(kAllowedMasks, c)) throw EInvalidPictureMask(std::string(1, c));
    // The value survives the new mask.
    ReplacePictureMask(std::string(1, c));
}


int TUiSimpleFieldModel::TransferValue(void* buffer, int mode) {
    if (!buffer) return 0;
    const TUiNumberContext c = Context();
    const uint8_t t = TypeCode();
    auto* b = static_cast<uint8_t*>(buffer);
    if (mode == 1) {
        switch (t) {
            case 0:
                b[0] = uint8_t(std::min<size_t>(text_.size(), 255));
                std::memcpy(b + 1, text_.data(), b[0]);
                break;
            case 1: b[0] = text_.empty() ? 0 : uint8_t(text_[0]); break;
            case 2: b[0] = !text_.empty() && UpperChar(text_[0]) == Intl().TrueChar(); break;
            case 3: b[0] = !text_.empty() && UpperChar(text_[0]) == Intl().YesChar(); break;
            case 4: case 5: case 6: case 7: case 8: {
                int32_t v = 0;
                if (!ReadLongText(c, text_, v)) v = 0;
                std::memcpy(b, &v, size_t(c.DataSize()));
                break;
            }
            default: {
                long double v = 0;
                if (!ReadNumberText(text_, Intl().DecimalChar(), v)) v = 0;
                StoreFloatValue(t, v, b);
            }
        }
        return c.DataSize();
    }
    if (mode != 2) return c.DataSize();
    switch (t) {
        case 0: {
            std::string s(reinterpret_cast<const char*>(b + 1), b[0]);
            if (int(s.size()) > maxLength_) s.resize(size_t(maxLength_));
            for (char& ch : s) ForceCase(mask_[0], ch, char(255));
            text_ = s;
            break;
        }
        case 1: text_ = std::string(1, char(b[0])); break;
        case 2: text_ = std::string(1, b[0] ? Intl().TrueChar() : Intl().FalseChar()); break;
        case 3: text_ = std::string(1, b[0] ? Intl().YesChar() : Intl().NoChar()); break;
        case 4: case 5: case 6: case 7: case 8: {
            int32_t v = 0;
            if (t == 4) std::memcpy(&v, b, 4);
            else if (t == 5 || t == 6) {
                uint16_t w;
                std::memcpy(&w, b, 2);
                v = t == 5 ? int32_t(w) : int32_t(int16_t(w));
            }
            else if (t == 7) v = b[0];
            else v = int8_t(b[0]);
            text_ = LongToText(c, v);
            break;
        }
        default: {
            const long double v = LoadFloatValue(t, b);
            if (t == 13) {
                // Whole numbers keep the point in scientific form whatever the locale.
                text_ = RealToText(v, decimals_, maxLength_, false, '.');
            } else {
                text_ = RealToText(v, decimals_, maxLength_, mask_[0] == 'E', Intl().DecimalChar());
            }
            if (int(text_.size()) > maxLength_) text_.resize(size_t(maxLength_));
        }
    }
    return TUiBaseEntryFieldModel::TransferValue(buffer, 2);
}

void TUiSimpleFieldModel::WindowCreated() {
    uint8_t saved[260] = {};
    const bool keep = windowCreated;
    if (keep) TransferValue(saved, 1);
    ResetEditStates();
    const uint8_t t = TypeCode();
    bool equal;
    if (t <= 3) equal = lo_[0] == hi_[0];
    else if (IsIntegerType(t)) equal = RangeLong(lo_) == RangeLong(hi_);
    else if (t == 9) equal = RangeDouble(lo_) == RangeDouble(hi_);
    else equal = RangeExtended(lo_) == RangeExtended(hi_);
    if (t == 0 || equal) SetDefaultRange();
    SetEmptyValue();
    if (keep) TransferValue(saved, 2);
    windowCreated = true;
}

void TUiSimpleFieldModel::Reformat(const void* value) {
    if (focused && !gettingValue) TransferValue(const_cast<void*>(value), 2);
}

uint16_t TUiSimpleFieldModel::ValidateValue() {
    uint16_t code = 0;
    const uint8_t t = TypeCode();
    const TUiNumberContext c = Context();
    const char first = text_.empty() ? 0 : text_[0];
    if (t == 0) {
        if (Has(O::efoTrimBlanks) && focused && !gettingValue) {
            char buf[260] = {};
            std::strncpy(buf, text_.c_str(), 255);
            TrimBlanksText(buf);
            if (text_ != buf) {
                text_ = buf;
                SetCaret(caret_);
                if (host.invalidate) host.invalidate();
            }
        }
    } else if (t == 1) {
        if (lo_[0] != hi_[0] && (uint8_t(first) < lo_[0] || uint8_t(first) > hi_[0])) code = kErrRange;
    } else if (t == 2) {
        const char u = UpperChar(first);
        if (u != Intl().TrueChar() || !first) code = u == Intl().FalseChar() && first ? 0 : kErrRange;
    } else if (t == 3) {
        const char u = UpperChar(first);
        if (u != Intl().YesChar() || !first) code = u == Intl().NoChar() && first ? 0 : kErrRange;
    } else if (IsIntegerType(t)) {
        int32_t v;
        if (!ReadLongText(c, text_, v)) code = kErrInvalid;
        else if (v < RangeLong(lo_) || v > RangeLong(hi_)) code = kErrRange;
        else Reformat(&v);
    } else {
        long double v;
        if (!ReadNumberText(text_, Intl().DecimalChar(), v)) code = kErrInvalid;
        else if (t == 9) {
            const double d = double(v);
            if (d < RangeDouble(lo_) || d > RangeDouble(hi_)) code = kErrRange;
            else Reformat(&d);
        } else {
            if (t == 13) v = (long double)platform::RoundHalfEven(double(v));
            if (v < RangeExtended(lo_) || v > RangeExtended(hi_)) code = kErrRange;
            else {
                uint8_t buf[16] = {};
                StoreFloatValue(t, v, buf);
                Reformat(buf);
            }
        }
    }
    DoOnUserValidation(code);
    return code;
}

std::string TUiSimpleFieldModel::DisplayText() const {
    std::string s = TUiBaseEntryFieldModel::DisplayText();
    if (s.empty()) return s;
    if (!uninitialized_ || focused) {
        if (Has(O::efoPasswordMode)) s.assign(s.size(), passwordChar_);
        if (padChar_ != ' ' && int(s.size()) < maxLength_) s.append(size_t(maxLength_) - s.size(), padChar_);
    } else {
        s.assign(s.size(), ' ');
    }
    return s;
}

void TUiSimpleFieldModel::EditCommand(uint16_t command, char ch, const std::string& paste, int x, bool shift) {
    if (TypeCode() == 0 || IsNumberType(TypeCode())) TextCommand(command, ch, paste, x, shift);
    else CharCommand(command, ch, paste, x);
}

bool TUiSimpleFieldModel::AdvanceCheck(int position, uint16_t command) {
    if (position < 0 && BaseOption(TUiBaseEFOption::efoAutoAdvanceLeftRight)) {
        if (host.moveToField) host.moveToField(false);
        return true;
    }
    if (position >= maxLength_ &&
        ((command == 249 && BaseOption(TUiBaseEFOption::efoAutoAdvanceChar)) ||
         (command != 249 && BaseOption(TUiBaseEFOption::efoAutoAdvanceLeftRight)))) {
        if (host.moveToField) host.moveToField(true);
        return true;
    }
    return false;
}

void TUiSimpleFieldModel::ExtendSelection(int anchor) {
    if (selStart_ == anchor) selStart_ = caret_;
    else selEnd_ = caret_;
    if (selStart_ > selEnd_) std::swap(selStart_, selEnd_);
}

void TUiSimpleFieldModel::WordLeft() {
    const int l = int(text_.size());
    int p = caret_;
    while (p > 0 && (p - 1 >= l || text_[size_t(p - 1)] == ' ')) --p;
    while (p > 0 && text_[size_t(p - 1)] != ' ') --p;
    caret_ = p;
}

void TUiSimpleFieldModel::WordRight() {
    const int l = int(text_.size());
    if (caret_ < l && text_[size_t(caret_)] != ' ') ++caret_;
    while (caret_ < l && text_[size_t(caret_)] != ' ') ++caret_;
    while (caret_ < l && text_[size_t(caret_)] == ' ') ++caret_;
}

void TUiSimpleFieldModel::DeleteSelection(int& level) {
    text_.erase(size_t(selStart_), size_t(selEnd_ - selStart_));
    caret_ = selStart_;
    selEnd_ = caret_;
    level = 10;
}

bool TUiSimpleFieldModel::TypedCharFits(char& ch, char prev) const {
    const bool number = IsNumberType(TypeCode());
    const char dec = Intl().DecimalChar();
    if (number) {
        if (ch == dec) ch = '.';
        else if (ch == '.') ch = 0;
    }
    if (uint8_t(ch) < 32 && !literalNext) return false;
    if (!CharFitsMaskOf(mask_[0], ch, true, prev, Intl())) return false;
    if (number && ch == '.') ch = dec;
    return true;
}

void TUiSimpleFieldModel::FinishCommand(int level) {
    if (host.positionCaret) host.positionCaret(true);
    if (level > 9) {
        modified = everModified = true;
        Changed();
    }
    if (level > 0 && host.invalidate) host.invalidate();
}

void TUiSimpleFieldModel::TextCommand(uint16_t command, char ch, const std::string& paste, int x, bool shift) {
    const bool hasSel = selStart_ != selEnd_;
    int level = hasSel ? 1 : 0;
    const int anchor = caret_;
    const bool number = IsNumberType(TypeCode());
    if (command == 7) literalNext = true;
    else if (command != 249 && command != 252) literalNext = false;
    charAccepted = false;
    auto L = [&] { return int(text_.size()); };
    bool selectionCommand = false;
    bool keepSelection = false;
    switch (command) {
        case 1:
            if (hasSel) DeleteSelection(level);
            else if (caret_ > 0) {
                --caret_;
                text_.erase(size_t(caret_), 1);
                level += 10;
            }
            break;
        case 6:
            if (host.copyText && hasSel) host.copyText(SelectedText());
            keepSelection = true;
            break;
        case 8:
            if (hasSel) DeleteSelection(level);
            keepSelection = true;
            break;
        case 9: DecrementValue(true, 1); break;
        case 10:
            if (hasSel) DeleteSelection(level);
            else if (caret_ < L()) {
                text_.erase(size_t(caret_), 1);
                level += 10;
            }
            break;
        case 11:
            if (L() > 0) {
                text_.erase(0, size_t(caret_));
                caret_ = 0;
                level += 10;
            }
            break;
        case 12:
            if (caret_ < L()) {
                text_.resize(size_t(caret_));
                level += 10;
            }
            break;
        case 13:
            if (L() > 0) {
                text_.clear();
                caret_ = 0;
                level += 10;
            }
            break;
        case 14:
            if (hasSel) DeleteSelection(level);
            else if (caret_ < L()) {
                int e = caret_;
                while (e < L() && text_[size_t(e)] != ' ') ++e;
                while (e < L() && text_[size_t(e)] == ' ') ++e;
                text_.erase(size_t(caret_), size_t(e - caret_));
                level += 10;
            }
            break;
        case 15:
            if (BaseOption(TUiBaseEFOption::efoAutoAdvanceUpDown)) {
                if (host.moveToField) host.moveToField(true);
            } else if (!Has(O::efoArrowIncDec) || IsReadOnly()) {
                if (caret_ < L()) ++caret_;
                else AdvanceCheck(maxLength_, command);
            } else DecrementValue(true, 1);
            break;
        case 16: caret_ = L(); break;
        case 18: caret_ = L(); ExtendSelection(anchor); selectionCommand = true; break;
        case 19: caret_ = 0; ExtendSelection(anchor); selectionCommand = true; break;
        case 20:
        case 23:
        case 29:
        case 30: {
            const bool back = command == 20 || command == 29;
            if (back ? caret_ == 0 : caret_ >= L()) {
                if (host.positionCaret) host.positionCaret(true);
                charExpected = false;
                return;
            }
            if (command == 20) --caret_;
            else if (command == 23) ++caret_;
            else if (command == 29) WordLeft();
            else WordRight();
            ExtendSelection(anchor);
            selectionCommand = true;
            break;
        }
        case 42: caret_ = 0; break;
        case 43: IncrementValue(true, 1); break;
        case 44:
            if (!Has(O::efoForceInsert) && !Has(O::efoForceOvertype)) insertMode = !insertMode;
            break;
        case 46:
            if (caret_ > 0) --caret_;
            else AdvanceCheck(-1, command);
            break;
        case 51:
            if (hasSel) DeleteSelection(level);
            for (char c : paste) {
                if (number) {
                    if (c == '.' || c == ' ') c = 0;
                    else if (c == Intl().DecimalChar()) c = '.';
                }
                if (!CharFitsMaskOf(mask_[0], c, true, char(255), Intl())) continue;
                if (L() == maxLength_ && caret_ < L() && BaseOption(TUiBaseEFOption::efoInsertPushes)) text_.pop_back();
                if (L() < maxLength_) {
                    if (number && c == '.') c = Intl().DecimalChar();
                    text_.insert(size_t(caret_), 1, c);
                    ++caret_;
                    level = 10;
                }
            }
            keepSelection = true;
            break;
        case 54: Restore(); selectionCommand = true; break;
        case 55:
            if (caret_ < L()) ++caret_;
            else AdvanceCheck(maxLength_, command);
            break;
        case 73:
            if (BaseOption(TUiBaseEFOption::efoAutoAdvanceUpDown)) {
                if (host.moveToField) host.moveToField(false);
            } else if (!Has(O::efoArrowIncDec) || IsReadOnly()) {
                if (caret_ > 0) --caret_;
                else AdvanceCheck(-1, command);
            } else IncrementValue(true, 1);
            break;
        case 74:
            if (caret_ > 0) WordLeft();
            else AdvanceCheck(-1, command);
            break;
        case 75:
            if (caret_ < L()) WordRight();
            else AdvanceCheck(maxLength_, command);
            break;
        case 249: {
            if (!charExpected) break;
            char prev = caret_ > 0 ? text_[size_t(caret_ - 1)] : ' ';
            char c = ch;
            if (!TypedCharFits(c, prev)) {
                Beep();
                break;
            }
            charExpected = false;
            literalNext = false;
            if (hasSel) {
                DeleteSelection(level);
                prev = caret_ > 0 ? text_[size_t(caret_ - 1)] : ' ';
                c = ch;
                TypedCharFits(c, prev);
            }
            if (insertMode) {
                if (L() == maxLength_ && caret_ < L() && BaseOption(TUiBaseEFOption::efoInsertPushes)) text_.pop_back();
                if (L() < maxLength_) {
                    text_.insert(size_t(caret_), 1, c);
                    ++caret_;
                    level += 10;
                    AdvanceCheck(caret_, command);
                } else if (!AdvanceCheck(caret_, command)) Beep();
            } else if (caret_ == maxLength_) {
                if (!AdvanceCheck(caret_, command)) Beep();
            } else {
                if (caret_ < L()) text_[size_t(caret_)] = c;
                else text_.push_back(c);
                ++caret_;
                level += 10;
                AdvanceCheck(caret_, command);
            }
            break;
        }
        case 250:
            if (L() > 0) {
                caret_ = host.positionFromX ? host.positionFromX(x) : L();
                if (shift) {
                    if (hasSel) {
                        if (selStart_ < caret_) selEnd_ = caret_;
                        else selStart_ = caret_;
                    } else {
                        selStart_ = anchor;
                        selEnd_ = caret_;
                    }
                    if (selStart_ > selEnd_) std::swap(selStart_, selEnd_);
                    selectionCommand = true;
                } else {
                    selStart_ = selEnd_ = caret_;
                    if (host.positionCaret) host.positionCaret(false);
                }
            }
            keepSelection = true;
            break;
        case 251:
            if (L() > 0) {
                caret_ = host.positionFromX ? host.positionFromX(x) : L();
                ExtendSelection(anchor);
            }
            selectionCommand = true;
            break;
        case 252:
            charAccepted = true;
            charExpected = true;
            return;
        case 253:
            if (L() > 0) {
                caret_ = host.positionFromX ? host.positionFromX(x) : L();
                WordLeft();
                selStart_ = selEnd_ = caret_;
                const int a = caret_;
                WordRight();
                ExtendSelection(a);
            }
            selectionCommand = true;
            break;
        case 7:
        case 254:
        case 255: break;
        default: charAccepted = true; break;
    }
    charExpected = false;
    if (selectionCommand) ++level;
    else if (!keepSelection) selStart_ = selEnd_ = caret_;
    FinishCommand(level);
}

void TUiSimpleFieldModel::CharCommand(uint16_t command, char ch, const std::string& paste, int x) {
    const bool hasSel = selStart_ != selEnd_;
    int level = hasSel ? 1 : 0;
    if (command != 7 && command != 252) caret_ = 0;
    if (command == 7) literalNext = true;
    else if (command != 249 && command != 252) literalNext = false;
    charAccepted = false;
    bool raise = false;
    switch (command) {
        case 6:
            if (host.copyText && hasSel) host.copyText(SelectedText());
            break;
        case 9: DecrementValue(true, 1); break;
        case 15:
            if (BaseOption(TUiBaseEFOption::efoAutoAdvanceUpDown)) {
                if (host.moveToField) host.moveToField(true);
            } else AdvanceCheck(maxLength_, command);
            break;
        case 18: case 23: case 30: selEnd_ = std::min(1, int(text_.size())); raise = true; break;
        case 43: IncrementValue(true, 1); break;
        case 46: case 74: AdvanceCheck(-1, command); break;
        case 51:
            for (char c : paste)
                if (CharFitsMaskOf(mask_[0], c, true, char(255), Intl())) {
                    text_ = std::string(1, c);
                    level += 10;
                    break;
                }
            break;
        case 54: Restore(); raise = true; break;
        case 55: case 75: AdvanceCheck(maxLength_, command); break;
        case 73:
            if (BaseOption(TUiBaseEFOption::efoAutoAdvanceUpDown)) {
                if (host.moveToField) host.moveToField(false);
            } else AdvanceCheck(-1, command);
            break;
        case 249:
            if (charExpected) {
                char c = ch;
                const bool fits = (uint8_t(c) >= 32 || literalNext) && CharFitsMaskOf(mask_[0], c, true, ' ', Intl());
                if (fits) {
                    text_ = std::string(1, c);
                    level += 10;
                    AdvanceCheck(maxLength_, command);
                } else Beep();
            }
            charExpected = literalNext = false;
            break;
        case 251:
            if (!host.positionFromX || host.positionFromX(x) <= 0) selEnd_ = 0;
            else selEnd_ = std::min(1, int(text_.size()));
            raise = true;
            break;
        case 253: selEnd_ = std::min(1, int(text_.size())); raise = true; break;
        case 252:
            charAccepted = charExpected = true;
            return;
        case 7: case 19: case 20: case 29: case 250: case 254: case 255: break;
        default: charAccepted = true; break;
    }
    charExpected = false;
    if (raise) ++level;
    else selStart_ = selEnd_ = 0;
    FinishCommand(level);
}

void TUiSimpleFieldModel::StepValue(bool wrap, double delta) {
    if (!focused) return;
    const uint8_t t = TypeCode();
    uint8_t buf[260] = {};
    bool stepped = false;
    if (t == 0) {
        return;
    } else if (t == 1) {
        uint8_t lo = lo_[0], hi = hi_[0];
        if (lo == hi) {
            lo = 1;
            hi = 255;
        }
        const uint8_t cur = text_.empty() ? 0 : uint8_t(text_[0]);
        if (!wrap && ((cur == lo && delta < 0) || (cur == hi && delta > 0))) return;
        uint8_t c = cur;
        // One full cycle of the codes at most: a range that no character of
        // the mask fits leaves the value as it was.
        for (int n = 0; n < 256; ++n) {
            c = uint8_t(delta > 0 ? c + 1 : c - 1);
            if (c < lo || c > hi) {
                if (!wrap) return;
                continue;
            }
            char probe = char(c);
            if (CharFitsMaskOf(mask_[0], probe, true, ' ', Intl()) && probe == char(c)) {
                buf[0] = c;
                stepped = true;
                break;
            }
        }
    } else if (t == 2 || t == 3) {
        const char u = text_.empty() ? 0 : UpperChar(text_[0]);
        buf[0] = t == 2 ? u != Intl().TrueChar() : u != Intl().YesChar();
        stepped = true;
    } else if (IsIntegerType(t)) {
        int32_t v;
        if (!ReadLongText(Context(), text_, v)) return;
        long double n;
        if (!StepWithin(v, RangeLong(lo_), RangeLong(hi_), (long double)platform::RoundHalfEven(delta), delta, wrap, n))
            return;
        const int32_t n32 = int32_t(n);
        std::memcpy(buf, &n32, 4);
        stepped = true;
    } else {
        long double v;
        if (!ReadNumberText(text_, Intl().DecimalChar(), v)) return;
        const long double lo = t == 9 ? RangeDouble(lo_) : RangeExtended(lo_);
        const long double hi = t == 9 ? RangeDouble(hi_) : RangeExtended(hi_);
        long double n;
        if (!StepWithin(v, lo, hi, delta, delta, wrap, n)) return;
        if (t == 13) n = std::clamp((long double)platform::RoundHalfEven(double(n)), lo, hi);
        StoreFloatValue(t, n, buf);
        stepped = true;
    }
    if (stepped) {
        TransferValue(buf, 2);
        modified = everModified = true;
        Changed();
    }
    if (host.positionCaret) host.positionCaret(false);
}

}  // namespace nv
