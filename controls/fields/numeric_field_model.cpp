#include "controls/fields/numeric_field_model.h"

#include <algorithm>
#include <cstring>

#include "controls/fields/intl_sup.h"
#include "editor/base/ui_exceptions.h"
#include "editor/base/ui_string_ids.h"
#include "editor/base/ui_string_resource.h"

namespace nv {

using O = TUiEntryFieldOption;
using B = TUiBaseEFOption;

namespace {

// The field's width: the mask without its parenthesis and trailing-minus marks.
int FieldWidth(const std::string& mask) {
    int n = int(mask.size());
    if (mask.find('p') != std::string::npos) --n;
    if (mask.find('g') != std::string::npos) --n;
    return std::max(n, 1);
}

}  // namespace

TUiNumericFieldModel::TUiNumericFieldModel(const TUiIntlSup* intl) : TUiPictureBaseModel(TUiFieldKind::fkNumeric, intl) {
    SetDataTypeCode(132);
    SetDefaultRange();
    ApplyMask(DefaultMask(TNumericDataType::nftLongInt), 11);
    Layout();
    WindowCreated();
}

std::string TUiNumericFieldModel::DefaultMask(TNumericDataType t) {
    static const char* kMasks[10] = {"iiiiiiiiiii", "99999", "iiiiii", "999", "iiii", "##########", "##########",
                                     "##########", "##########", "iiiiiiiiii"};
    return kMasks[uint8_t(t)];
}

void TUiNumericFieldModel::Layout() {
    engine_.GetDigitLayout(width_, decimalsShown_);
    intDigits_ = decimalsShown_ ? width_ - decimalsShown_ - 1 : width_;
}

void TUiNumericFieldModel::SetDataType(TNumericDataType t) {
    if (uint8_t(t) > 9) throw EUiException(GetUiString(uistr::ParameterInvalid));
    if (uint8_t(t) + 4 == typeCode_) return;
    SetDataTypeCode(uint8_t(132 + uint8_t(t)));
    SetDefaultRange();
    decimals_ = 0;
    const std::string mask = DefaultMask(t);
    text_.clear();
    ApplyMask(mask, FieldWidth(mask));
    Layout();
    windowCreated = false;
    WindowCreated();
}

void TUiNumericFieldModel::SetPictureMask(const std::string& value) {
    if (value.empty() || value == mask_) return;
    const bool fraction = typeCode_ >= 9 && typeCode_ <= 12;
    if (fraction && value.find('.') != std::string::npos && value.find_first_of("9i") != std::string::npos)
        throw EInvalidPictureMask(value);
    const std::string plain = engine_.StripMask(text_);
    ApplyMask(value, FieldWidth(value));
    Layout();
    text_.assign(size_t(maxLength_), ' ');
    // A value the new mask cannot show leaves the field at zero.
    try {
        MergePlain(plain, true);
    } catch (const EEntryFieldError&) {
        MergePlain("0", false);
    }
    editForm = false;
    if (focused) LoadEntry();
}

void TUiNumericFieldModel::WindowCreated() {
    uint8_t saved[32] = {};
    const bool keep = windowCreated;
    if (keep) TransferValue(saved, 1);
    ResetEditStates();
    ClearEntry();
    editForm = false;
    InstallDefaultRangeWhenEqual();
    StartEmpty();
    if (keep) TransferValue(saved, 2);
    windowCreated = true;
}

int TUiNumericFieldModel::IntLength() const {
    const size_t dot = entry_.find('.');
    return (negative_ ? 1 : 0) + int(dot == std::string::npos ? entry_.size() : dot);
}

char TUiNumericFieldModel::DigitMask() const { return engine_.MaskAt(engine_.LastDataPosition()); }

void TUiNumericFieldModel::LoadEntry() {
    entry_ = TrimmedBlanks(engine_.StripMask(text_));
    negative_ = !entry_.empty() && entry_[0] == '-';
    if (negative_) entry_.erase(0, 1);
    // Zero in any form ("0", "0.00", "0000") is an empty entry, so the
    // first digit typed is the number's first digit and not a decimal.
    if (entry_.find_first_not_of("0.") == std::string::npos) ClearEntry();
}

void TUiNumericFieldModel::ClearEntry() {
    entry_.clear();
    negative_ = false;
}

void TUiNumericFieldModel::ClearAll() {
    ClearEntry();
    selStart_ = selEnd_ = 0;
    entryChanged_ = true;
}

bool TUiNumericFieldModel::AddChar(char c) {
    const int l = int(entry_.size());
    const int n = negative_ ? 1 : 0;
    const int intLen = IntLength();
    const bool maskDot = engine_.MaskHas('.');
    const bool hasDot = entry_.find('.') != std::string::npos;
    if (c == ' ') return false;
    if (c == '.' && (!maskDot || hasDot)) return false;
    if (c == '-') {
        if (negative_) {
            negative_ = false;
            return true;
        }
        negative_ = intLen < intDigits_ && l < width_;
        return negative_;
    }
    if (n + l < width_) {
        if (c == '0' && entry_.empty()) return true;  // no leading zeros
        if (maskDot && c != '.' && !hasDot && intLen >= intDigits_) return false;  // the integer part is full
        entry_ += c;
        return true;
    }
    if (width_ == 1 && c != '.') {
        entry_ = std::string(1, c);
        return true;
    }
    return false;
}

void TUiNumericFieldModel::BackspaceEntry() {
    if (!entry_.empty()) {
        entry_.pop_back();
        if (entry_ == "0") entry_.clear();
    } else if (negative_) {
        negative_ = false;
    }
    entryChanged_ = true;
}

void TUiNumericFieldModel::Render() {
    std::string t = entry_.empty() ? "0" : entry_;
    if (t[0] == '.') t.insert(0, "0");
    if (negative_) t.insert(0, "-");
    engine_.MergeIntoMask(text_, t);
    if (engine_.MaskHas('.')) AlignTyped();
}

void TUiNumericFieldModel::AlignTyped() {
    const size_t dot = entry_.find('.');
    const int typed = dot == std::string::npos ? -1 : int(entry_.size() - dot - 1);
    const int miss = typed < 0 ? decimalsShown_ + 1 : decimalsShown_ - typed;
    const int first = engine_.FirstEditPosition(), last = engine_.LastDataPosition();
    text_.resize(size_t(maxLength_), ' ');
    const int span = std::max(0, last - first + 1);
    if (miss > 0) {
        // The point and the zero-filled decimals not typed yet leave the right edge.
        const int n = std::min(miss, span);
        text_.erase(size_t(last - n + 1), size_t(n));
        text_.insert(size_t(first), size_t(n), ' ');
    } else if (miss < 0) {
        // More decimals than the mask shows: the rightmost characters.
        const int n = std::min(-miss, span);
        text_.erase(size_t(first), size_t(n));
        const std::string tail = entry_.substr(dot + 1 + size_t(decimalsShown_));
        text_.insert(size_t(last - n + 1), tail.substr(tail.size() - size_t(n)));
    }
    text_.resize(size_t(maxLength_), ' ');
}

void TUiNumericFieldModel::AdvanceForward(uint16_t command) {
    if ((command == 249 && BaseOption(B::efoAutoAdvanceChar)) || (command != 249 && BaseOption(B::efoAutoAdvanceLeftRight)))
        MoveToField(true);
}

void TUiNumericFieldModel::AdvanceBackward() {
    if (BaseOption(B::efoAutoAdvanceLeftRight)) MoveToField(false);
}

void TUiNumericFieldModel::TypeNumberChar(char ch) {
    charExpected = false;
    if (selStart_ != selEnd_ && uint8_t(ch) >= 32) ClearAll();
    const int n = negative_ ? 1 : 0;
    const int l = int(entry_.size());
    if (width_ >= n + l) {
        char c = ch;
        bool ok = true;
        if (c == Intl().DecimalChar()) c = '.';
        else if (c == '.') ok = false;
        if (ok && PictureCharFits(DigitMask(), c, true, char(255), Intl()) && AddChar(c)) {
            if (c != '-' && (negative_ ? 1 : 0) + int(entry_.size()) == width_) AdvanceForward(249);
            entryChanged_ = true;
        } else {
            Beep();
        }
        return;
    }
    const bool before = BaseOption(B::efoAutoAdvanceChar);
    AdvanceForward(249);
    if (!before) Beep();
}

void TUiNumericFieldModel::PasteNumber(const std::string& text) {
    if (selStart_ != selEnd_) ClearAll();
    const bool parens = engine_.MaskHas('p');
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '(' && parens && text.find(')', i + 1) != std::string::npos) c = '-';
        if (c == '-' && negative_) continue;
        if ((negative_ ? 1 : 0) + int(entry_.size()) > width_) continue;
        if (c == Intl().DecimalChar()) c = '.';
        else if (c == '.') continue;
        if (PictureCharFits(DigitMask(), c, true, char(255), Intl()) && AddChar(c)) entryChanged_ = true;
    }
}

void TUiNumericFieldModel::EditCommand(uint16_t command, char ch, const std::string& paste, int, bool) {
    bool repaint = selStart_ != selEnd_;
    entryChanged_ = false;
    if (command != 252) {
        if (!editForm) editForm = engine_.PrepareEditText(text_);
        literalNext = false;
    }
    charAccepted = false;
    enum { kCollapse, kLeave, kRepaint, kSkip } selection = kCollapse;
    const bool hasSel = selStart_ != selEnd_;
    switch (command) {
        case 1: case 10:
            if (hasSel) ClearAll();
            else BackspaceEntry();
            break;
        case 6:
            if (hasSel && host.copyText) host.copyText(SelectedText());
            selection = kLeave;
            break;
        case 7: case 16: case 42: break;
        case 8:
            if (hasSel) ClearAll();
            selection = kLeave;
            break;
        case 9: DecrementValue(true, 1.0); break;
        case 13:
            ClearEntry();
            entryChanged_ = true;
            break;
        case 14:
            if (hasSel) ClearAll();
            break;
        case 15:
            if (BaseOption(B::efoAutoAdvanceUpDown)) MoveToField(true);
            else if (!Has(O::efoArrowIncDec) || IsReadOnly()) AdvanceForward(command);
            else DecrementValue(true, 1.0);
            break;
        case 18: case 19: case 20: case 23: case 29: case 30:
            SetSelection(0, 255);
            selection = kRepaint;
            break;
        case 43: IncrementValue(true, 1.0); break;
        case 44:
            if (!Has(O::efoForceInsert) && !Has(O::efoForceOvertype)) insertMode = !insertMode;
            break;
        case 46: case 74: AdvanceBackward(); break;
        case 51:
            PasteNumber(paste);
            selection = kLeave;
            break;
        case 54:
            Restore();
            LoadEntry();
            selection = kRepaint;
            break;
        case 55: case 75: AdvanceForward(command); break;
        case 73:
            if (BaseOption(B::efoAutoAdvanceUpDown)) MoveToField(false);
            else if (Has(O::efoArrowIncDec) && !IsReadOnly()) IncrementValue(true, 1.0);
            else AdvanceBackward();
            break;
        case 249:
            if (!charExpected) return;
            TypeNumberChar(ch);
            break;
        case 250:
            selStart_ = selEnd_ = 0;
            selection = kLeave;
            break;
        case 252:
            charAccepted = charExpected = true;
            return;
        case 253:
            SetSelection(0, 255);
            selection = kRepaint;
            break;
        case 254: case 255: selection = kSkip; break;
        default:
            charAccepted = true;
            break;
    }
    if (selection != kSkip) {
        charExpected = false;
        if (selection == kRepaint) repaint = true;
        else if (selection == kCollapse) selStart_ = selEnd_ = 0;
    }
    CaretToEnd();
    if (entryChanged_) {
        Render();
        modified = everModified = true;
        Changed();
        repaint = true;
    }
    PositionCaret(true);
    if (repaint) Invalidate();
}

uint16_t TUiNumericFieldModel::ValidateValue() {
    uint16_t code = ValidateNumber();
    DoOnUserValidation(code);
    return code;
}

void TUiNumericFieldModel::StepValue(bool wrap, double delta) {
    if (!focused) return;
    uint8_t buf[16] = {};
    if (StepNumber(wrap, delta, buf)) {
        TransferValue(buf, 2);
        LoadEntry();
        modified = everModified = true;
        Changed();
        Invalidate();
    }
    PositionCaret(false);
}

void TUiNumericFieldModel::CaretToHome() { caret_ = engine_.LastDataPosition() + 1; }
void TUiNumericFieldModel::CaretToEnd() { caret_ = engine_.LastDataPosition() + 1; }

void TUiNumericFieldModel::FocusArrived() {
    TUiPictureBaseModel::FocusArrived();
    LoadEntry();
    CaretToEnd();
}

void TUiNumericFieldModel::FocusLeft(bool leftForm) {
    TUiPictureBaseModel::FocusLeft(leftForm);
    if (!leftForm) ClearEntry();
}

void TUiNumericFieldModel::Restore() {
    TUiPictureBaseModel::Restore();
    CaretToEnd();
}

std::string TUiNumericFieldModel::DisplayText() const {
    std::string s = TUiPictureBaseModel::DisplayText();
    if (uninitialized_ && !focused) return s;
    // The marks after the field's positions: ')' of parentheses, the trailing minus.
    const size_t p = mask_.find('p'), g = mask_.find('g');
    std::string shown = s;
    if (mask_.size() > shown.size()) shown.append(mask_.substr(shown.size()));
    for (size_t i = s.size(); i < shown.size(); ++i) shown[i] = ' ';
    const size_t minus = s.find('-');
    const bool negative = minus != std::string::npos && s.find_first_not_of(' ') != std::string::npos &&
                          IsNumberType(typeCode_);
    if (p != std::string::npos && p < shown.size()) {
        if (negative) {
            shown[minus] = '(';
            shown[p] = ')';
        } else {
            shown[p] = ' ';
        }
    }
    if (g != std::string::npos && g < shown.size()) {
        if (negative && shown[minus] == '-') {
            shown[g] = '-';
            const int first = engine_.FirstEditPosition();
            if (int(minus) == first) {
                shown[minus] = ' ';
            } else {
                shown.erase(minus, 1);
                shown.insert(size_t(first), 1, ' ');
            }
        } else {
            shown[g] = ' ';
        }
    }
    return TrimmedBlanks(shown);
}

}  // namespace nv
