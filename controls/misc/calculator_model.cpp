#include "controls/misc/calculator_model.h"

#include <charconv>
#include <cmath>

namespace nv {

namespace {

void CheckFinite(long double x) {
    if (!std::isfinite(x)) throw TUiCalcError{};
}

std::string TrimLeft(const std::string& s) {
    size_t i = s.find_first_not_of(' ');
    return i == std::string::npos ? std::string() : s.substr(i);
}

std::string Trim(const std::string& s) {
    std::string t = TrimLeft(s);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

bool IsArithmetic(TUiCalculatorButton b) { return b == cbAdd || b == cbSub || b == cbMul || b == cbDiv; }

// The text as a number with '.' or the given separator as the decimal point,
// independent of the C locale; the whole text must be the number.
std::optional<long double> ParseNumber(std::string text, char decimalSeparator) {
    text = Trim(text);
    for (char& c : text)
        if (c == decimalSeparator) c = '.';
    if (text.empty()) return std::nullopt;
    long double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

// ---- engine ----

void TUiCustomCalculatorEngine::Clear() {
    for (long double& e : stack_) e = 0;
    lastOperation_ = coNone;
    operationCount_ = 0;
    state_ = csReady | csNewEntry;
}

void TUiCustomCalculatorEngine::PushOperand(long double value) {
    for (int i = 3; i > 0; --i) stack_[i] = stack_[i - 1];
    stack_[0] = value;
}

long double TUiCustomCalculatorEngine::PopOperand() {
    long double top = stack_[0];
    for (int i = 0; i < 3; ++i) stack_[i] = stack_[i + 1];
    stack_[3] = 0;
    return top;
}

void TUiCustomCalculatorEngine::Evaluate(uint8_t operation) {
    if (!Ready()) return;
    switch (operation) {
        case coAdd:
        case coSubtract:
        case coMultiply:
        case coDivide: {
            long double a = stack_[1], b = stack_[0], r = 0;
            if (operation == coAdd) r = a + b;
            else if (operation == coSubtract) r = a - b;
            else if (operation == coMultiply) r = a * b;
            else {
                if (b == 0) throw TUiCalcError{};
                r = a / b;
            }
            CheckFinite(r);
            stack_[1] = r;
            PopOperand();
            break;
        }
        case coReciprocal:
            if (stack_[0] == 0) throw TUiCalcError{};
            stack_[0] = 1 / stack_[0];
            CheckFinite(stack_[0]);
            break;
        case coSquareRoot:
            if (stack_[0] < 0) throw TUiCalcError{};
            stack_[0] = std::sqrt(stack_[0]);
            break;
        case coPercent:
            if (lastOperation_ == coAdd || lastOperation_ == coSubtract) stack_[0] = stack_[0] / 100 * stack_[1];
            else stack_[0] = stack_[0] / 100;
            CheckFinite(stack_[0]);
            state_ = csReady | csNewEntry;
            break;
        case coMemClear: memory_ = 0; break;
        case coMemRecall:
            stack_[0] = memory_;
            state_ = csReady | csNewEntry;
            break;
        case coMemStore:
            memory_ = stack_[0];
            state_ |= csNewEntry;
            break;
        case coMemAdd:
        case coMemSubtract: MemoryOperation(operation, stack_[0]); break;
        default: break;
    }
}

void TUiCustomCalculatorEngine::MemoryOperation(uint8_t operation, long double value) {
    if (!Ready()) return;
    if (operation == coMemClear) {
        memory_ = 0;
        return;
    }
    if (operation != coMemAdd && operation != coMemSubtract) return;
    long double m = operation == coMemAdd ? memory_ + value : memory_ - value;
    if (!std::isfinite(m)) {
        memory_ = 0;
        return;
    }
    memory_ = m;
    state_ |= csNewEntry;
}

bool TUiBasicCalculatorEngine::AddOperand(uint8_t operation, long double value) {
    if (operation == coNone || !Ready()) return false;
    PushOperand(value);
    return true;
}

bool TUiBasicCalculatorEngine::AddOperation(uint8_t operation) {
    if (!Ready() || operation > coMemSubtract) return false;
    const uint8_t last = lastOperation_;
    switch (operation) {
        case coNone: return true;
        case coAdd:
        case coSubtract:
            Evaluate(last);
            state_ = csReady | csNewEntry;
            operationCount_ = (last == coAdd || last == coSubtract) ? operationCount_ + 1 : 1;
            lastOperation_ = operation;
            return true;
        case coMultiply:
        case coDivide:
            Evaluate(last);
            state_ = csReady | csNewEntry;
            operationCount_ = last == operation ? operationCount_ + 1 : 1;
            lastOperation_ = operation;
            return true;
        case coEquals:
            state_ |= csNewEntry;
            if (last != coNone) {
                Evaluate(last);
                state_ = csReady | csNewEntry;
                lastOperation_ = last == coEquals ? coNone : coEquals;
            }
            return true;
        case coReciprocal:
        case coSquareRoot:
        case coMemRecall: Evaluate(operation); return true;
        case coPercent:
            Evaluate(coPercent);
            if (!separatePercent_) {
                Evaluate(last);
                state_ = csReady | csNewEntry;
                lastOperation_ = coEquals;
            }
            operationCount_ = 0;
            return true;
        default: Evaluate(operation); return false;  // memory keys: the display stays
    }
}

// ---- tape ----

void TUiCalcTape::SetCharWidth(int width) {
    if (width == charWidth_) return;
    charWidth_ = width;
    Realign();
}

void TUiCalcTape::InitialiseOnce() {
    if (initialised_) return;
    Reset();
    initialised_ = true;
}

void TUiCalcTape::Reset() { lines_.assign(kBlankLines, std::string()); }

void TUiCalcTape::Feed() {
    if (!lines_.empty() && lines_.front().empty()) lines_.erase(lines_.begin());
}

void TUiCalcTape::AddLine(const std::string& value, const std::string& operatorText) {
    InitialiseOnce();
    int blanks = charWidth_ - static_cast<int>(value.size()) - operatorWidth_;
    lines_.push_back(std::string(std::max(0, blanks), ' ') + value + " " + operatorText);
    Feed();
}

void TUiCalcTape::AddCountLine(const std::string& text) {
    InitialiseOnce();
    lines_.push_back(text);
    Feed();
}

void TUiCalcTape::AddSeparator(char c) {
    InitialiseOnce();
    lines_.push_back(std::string(std::max(0, charWidth_), c));
    Feed();
}

void TUiCalcTape::ClearLines() {
    for (std::string& l : lines_) l.clear();
}

void TUiCalcTape::Realign() {
    for (std::string& line : lines_) {
        if (Trim(line).empty()) continue;
        const int d = charWidth_ - static_cast<int>(line.size());
        const bool rule = line.find_first_not_of(line[0]) == std::string::npos && !(line[0] >= '0' && line[0] <= '9');
        if (line[0] == ' ') {
            if (d >= 0) line.insert(0, static_cast<size_t>(d), ' ');
            else if (line.compare(0, static_cast<size_t>(-d), std::string(static_cast<size_t>(-d), ' ')) == 0)
                line.erase(0, static_cast<size_t>(-d));
        } else if (rule) {
            if (d >= 0) line.append(static_cast<size_t>(d), line[0]);
        } else if (line.size() > 1 && line[0] == '0' && line[1] == '.') {
            if (d >= 0) line.insert(0, static_cast<size_t>(d), ' ');
        }
    }
}

bool TUiCalcTape::Negative(int index) const {
    if (index < 0 || index >= LineCount()) return false;
    std::string t = Trim(lines_[static_cast<size_t>(index)]);
    return !t.empty() && t[0] == '-';
}

bool TUiCalcTape::PaperMarked(int index) const {
    if (index < paperLimit_ || index >= LineCount()) return false;
    int first = -1;
    for (int i = 0; i <= index; ++i)
        if (!Trim(lines_[static_cast<size_t>(i)]).empty()) {
            first = i;
            break;
        }
    return first >= 0 && index - first >= paperLimit_;
}

std::optional<long double> TUiCalcTape::Recall(int index, char decimalSeparator, std::string* text) const {
    if (index < 0 || index >= LineCount()) return std::nullopt;
    const std::string& line = lines_[static_cast<size_t>(index)];
    if (line.empty() || line.size() < 3) return std::nullopt;
    if (line[0] == '0' && line[1] != '.' && line[1] != decimalSeparator) return std::nullopt;  // a count line
    std::string number = line.substr(0, line.size() - 2);
    auto v = ParseNumber(number, decimalSeparator);
    if (v && text) *text = TrimLeft(number);
    return v;
}

// ---- key logic ----

TUiCalculatorModel::TUiCalculatorModel() {
    options_ = {coShowItemCount, coShowMemoryButtons};
    engine_.SetDecimals(2);
    ClearAll();
}

void TUiCalculatorModel::SetOptions(TUiCalculatorOptions o) {
    options_ = o;
    engine_.SetSeparatePercent(o.Contains(coShowSeparatePercent));
}

const char* TUiCalculatorModel::ButtonCaption(TUiCalculatorButton b) {
    static const char* const captions[kCalcButtonCount] = {
        "", "CT", "Back", "CE", "C", "+", "-", "*", "/", "0", "1", "2", "3", "4", "5",
        "6", "7", "8", "9", ".", "=", "1/x", "+/-", "%", "Sqrt", "MC", "MR", "MS", "M+", "M-"};
    return captions[b];
}

uint8_t TUiCalculatorModel::ButtonOperation(TUiCalculatorButton b) {
    switch (b) {
        case cbAdd: return coAdd;
        case cbSub: return coSubtract;
        case cbMul: return coMultiply;
        case cbDiv: return coDivide;
        case cbEqual: return coEquals;
        case cbInvert: return coReciprocal;
        case cbPercent: return coPercent;
        case cbSqrt: return coSquareRoot;
        case cbMemClear: return coMemClear;
        case cbMemRecall: return coMemRecall;
        case cbMemStore: return coMemStore;
        case cbMemAdd: return coMemAdd;
        case cbMemSub: return coMemSubtract;
        default: return coNone;
    }
}

const char* TUiCalculatorModel::ButtonTapeText(TUiCalculatorButton b) {
    switch (b) {
        case cbNone: return "  ";
        case cbAdd: return "+";
        case cbSub: return "-";
        case cbMul: return "*";
        case cbDiv: return "/";
        case cbEqual: return "=";
        case cbPercent: return "%";
        default: return "";
    }
}

std::string TUiCalculatorModel::FormatValue(long double x) const {
    char buf[128];
    std::to_chars_result r;
    const int d = engine_.Decimals();
    if (x == 0) x = 0;  // a negative zero shows as zero
    if (d == 0) r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 6);
    else r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, d < -18 || d > 18 ? 18 : d < 0 ? -d : d);
    if (r.ec != std::errc()) throw TUiCalcError{};
    std::string s(buf, r.ptr);
    for (char& c : s)
        if (c == '.') c = decimalSeparator_;
    return s;
}

void TUiCalculatorModel::SetDisplayText(const std::string& s) {
    int blanks = tape_.CharWidth() - static_cast<int>(s.size()) - 2;
    displayText_ = std::string(std::max(0, blanks), ' ') + s + "  ";
    if (OnDisplayChanged) OnDisplayChanged();
}

void TUiCalculatorModel::SetDisplayValue(long double x) {
    displayValue_ = x;
    // A value too long for the display (a huge number with many decimals)
    // shows the error display rather than escaping to the caller.
    try {
        SetDisplayText(FormatValue(x));
    } catch (const TUiCalcError&) {
        ShowError();
    }
}

void TUiCalculatorModel::SetMemory(long double m) {
    if (m == engine_.Memory()) return;
    engine_.SetMemory(m);
    if (OnMemoryChanged) OnMemoryChanged();
}

void TUiCalculatorModel::ShowError() {
    SetDisplayText("****** ");
    engine_.SetState(TUiCustomCalculatorEngine::csError);
    if (OnBeep) OnBeep();
}

long double TUiCalculatorModel::ReadNumber(const std::string& text) const {
    // An entry with nothing typed yet (after CE, or a lone sign) is zero.
    std::string t = Trim(text);
    if (t.empty() || t == "-") return 0;
    auto v = ParseNumber(t, decimalSeparator_);
    if (!v) throw TUiCalcError{};
    return *v;
}

void TUiCalculatorModel::ClearAll() {
    engine_.Clear();
    operandValue_ = 0;
    SetDisplayValue(0);
    entryText_ = "0";
    negativePending_ = false;
    decimalTyped_ = false;
    tape_.InitialiseOnce();
    SetDisplayText("0");
}

void TUiCalculatorModel::PressButton(TUiCalculatorButton button) {
    const long double memoryBefore = engine_.Memory();
    TUiCalculatorButton b = button;
    try {
        CommonStep(b, lastButton_);
        OwnAction(b);
    } catch (const TUiCalcError&) {
        ShowError();
    }
    if (engine_.Memory() != memoryBefore && OnMemoryChanged) OnMemoryChanged();
    lastButton_ = b;
    if (OnButtonPressed) OnButtonPressed(b);
}

void TUiCalculatorModel::CommonStep(TUiCalculatorButton& b, TUiCalculatorButton last) {
    if (b == cbClear && last != cbClear) {
        ClearAll();
        tape_.AddSeparator(separator_);
        TapeChanged();
    }
    if (engine_.InError()) {
        if (OnBeep) OnBeep();
        return;
    }
    if (b == cbEqual && (last == cbNone || last == cbClear)) {
        b = cbClear;
        ClearAll();
        return;
    }
    // "=" after a total keeps the total rather than clearing it or printing
    // it again.
    if (b == cbEqual && last == cbEqual) return;
    if (last == cbPercent && (IsArithmetic(b) || b == cbEqual)) {
        PressOperator(b);
        return;
    }
    if ((last == cbEqual || last == cbMemRecall) && IsArithmetic(b)) {
        if (engine_.AddOperand(ButtonOperation(b), ReadNumber(entryText_))) {
            PressOperator(b);
            return;
        }
    }
    if (b == cbMemStore) {
        if (last != cbEqual) PressOperator(b);
        SetMemory(displayValue_);
        return;
    }
    if (b == cbMemClear || b == cbMemAdd || b == cbMemSub) {
        engine_.MemoryOperation(ButtonOperation(b), operandValue_);
        return;
    }
    if (engine_.AddOperand(ButtonOperation(b), operandValue_)) {
        PressOperator(b);
        if (b == cbEqual || b == cbInvert || b == cbSqrt || b == cbMemRecall) operandValue_ = engine_.PopOperand();
    }
}

void TUiCalculatorModel::PressOperator(TUiCalculatorButton b) {
    if (!engine_.Ready()) return;
    try {
        if (!engine_.AddOperation(ButtonOperation(b))) return;
        SetDisplayValue(engine_.TopOperand());
        if (IsArithmetic(b) || b == cbEqual || b == cbPercent) {
            const std::string value = IsArithmetic(b) && b == lastButton_ ? FormatValue(operandValue_) : entryText_;
            tape_.AddLine(value, ButtonTapeText(b));
            if (b == cbEqual && engine_.LastOperation() == coEquals) {
                if (options_.Contains(coShowItemCount)) {
                    std::string count = std::to_string(engine_.OperationCount() + 1);
                    if (count.size() < 3) count.insert(0, 3 - count.size(), '0');
                    tape_.AddCountLine(count);
                }
                tape_.AddLine(FormatValue(displayValue_), "*");
                tape_.AddSeparator(separator_);
            }
            TapeChanged();
        }
        entryText_ = FormatValue(displayValue_);
    } catch (const TUiCalcError&) {
        ShowError();
    }
}

void TUiCalculatorModel::OwnAction(TUiCalculatorButton b) {
    switch (b) {
        case cbClearTape:
            tape_.ClearLines();
            TapeChanged();
            break;
        case cbBack: Back(); break;
        case cbClearEntry:
            entryText_.clear();
            operandValue_ = 0;
            negativePending_ = false;
            SetDisplayValue(0);
            break;
        case cbDecimal: DecimalKey(); break;
        case cbChangeSign: ChangeSign(); break;
        default:
            if (b >= cb0 && b <= cb9) Digit(b);
            break;
    }
}

void TUiCalculatorModel::Digit(TUiCalculatorButton b) {
    if (engine_.LastOperation() == coEquals) ClearAll();
    const int d = engine_.Decimals();
    if (engine_.NewEntry()) {
        entryText_ = d < 0 ? std::string("0") + decimalSeparator_ + std::string(static_cast<size_t>(-d), '0') : "";
        decimalTyped_ = false;
    }
    entryText_ += static_cast<char>('0' + (b - cb0));
    if (negativePending_) {
        entryText_.insert(0, "-");
        negativePending_ = false;
    }
    size_t q = entryText_.find(decimalSeparator_);
    if (d < 0 && !decimalTyped_ && q != std::string::npos && q + 1 < entryText_.size()) {
        // Fixed-point entry: each digit moves the separator one place right.
        std::string sign;
        std::string s = entryText_;
        if (s[0] == '-') {
            sign = "-";
            s.erase(0, 1);
            --q;
        }
        const std::string head = s[0] == '0' ? s.substr(1, q - 1) : s.substr(0, q);
        s = head + s[q + 1] + decimalSeparator_ + s.substr(q + 2);
        entryText_ = sign + s;
    }
    operandValue_ = ReadNumber(entryText_);
    if (operandValue_ != 0 || entryText_.find(decimalSeparator_) != std::string::npos) {
        displayValue_ = operandValue_;
        SetDisplayText(entryText_);
        engine_.SetState(TUiCustomCalculatorEngine::csReady);
    } else {
        entryText_ = "0";
        SetDisplayValue(operandValue_);
        engine_.SetState(TUiCustomCalculatorEngine::csReady | TUiCustomCalculatorEngine::csNewEntry);
    }
}

void TUiCalculatorModel::DecimalKey() {
    if (engine_.NewEntry()) {
        entryText_ = std::string("0") + decimalSeparator_;
        SetDisplayText(entryText_);
        decimalTyped_ = true;
        engine_.SetState(TUiCustomCalculatorEngine::csReady);
    }
    if (entryText_.find(decimalSeparator_) == std::string::npos) {
        entryText_ += decimalSeparator_;
        if (entryText_[0] == decimalSeparator_) entryText_.insert(0, "0");
        operandValue_ = ReadNumber(entryText_);
        SetDisplayText(entryText_);
        engine_.SetState(TUiCustomCalculatorEngine::csReady);
        decimalTyped_ = true;
    }
}

void TUiCalculatorModel::Back() {
    const std::string trimmed = Trim(entryText_);
    if (trimmed == "-") {  // a sign waiting for its digits
        entryText_.clear();
        operandValue_ = 0;
        negativePending_ = false;
        SetDisplayValue(0);
        engine_.SetState(TUiCustomCalculatorEngine::csReady | TUiCustomCalculatorEngine::csNewEntry);
        return;
    }
    if (ReadNumber(entryText_) == 0) return;
    if (entryText_.size() <= 1) {
        operandValue_ = 0;
        negativePending_ = false;
        SetDisplayValue(0);
        engine_.SetState(TUiCustomCalculatorEngine::csReady | TUiCustomCalculatorEngine::csNewEntry);
        return;
    }
    std::string s = entryText_;
    size_t q = s.find(decimalSeparator_);
    if (engine_.Decimals() < 0 && !decimalTyped_ && q != std::string::npos) {
        std::string sign;
        if (s[0] == '-') {
            sign = "-";
            s.erase(0, 1);
            --q;
        }
        if (q >= 1) {
            s = "0" + s.substr(0, q - 1) + decimalSeparator_ + s[q - 1] + s.substr(q + 1);
            if (s.size() > 1 && s[0] == '0' && s[1] != decimalSeparator_) s.erase(0, 1);
        }
        s = sign + s;
    }
    s.pop_back();
    entryText_ = s;
    operandValue_ = ReadNumber(entryText_);
    SetDisplayText(entryText_);
}

void TUiCalculatorModel::ChangeSign() {
    if (entryText_.empty() || entryText_ == "-") {
        operandValue_ = 0;
        negativePending_ = !negativePending_;
        SetDisplayValue(0);
        entryText_ = negativePending_ ? "-" : "";
        engine_.SetState(TUiCustomCalculatorEngine::csReady | TUiCustomCalculatorEngine::csNewEntry);
        return;
    }
    if (entryText_[0] == '-') entryText_.erase(0, 1);
    else entryText_.insert(0, "-");
    operandValue_ = ReadNumber(entryText_);
    SetDisplayText(entryText_);
    SetDisplayValue(operandValue_);
}

bool TUiCalculatorModel::PressChar(char c) {
    TUiCalculatorButton b = CharButton(c);
    if (b == cbNone) return false;
    PressButton(b);
    return true;
}

TUiCalculatorButton TUiCalculatorModel::CharButton(char c) const {
    TUiCalculatorButton b = cbNone;
    if (c >= '0' && c <= '9') b = static_cast<TUiCalculatorButton>(cb0 + (c - '0'));
    else if (c == '.' || c == decimalSeparator_) b = cbDecimal;
    else {
        switch (c) {
            case '+': b = cbAdd; break;
            case '-': b = cbSub; break;
            case '*': b = cbMul; break;
            case '/': b = cbDiv; break;
            case '=':
            case '\r': b = cbEqual; break;
            case '%': b = cbPercent; break;
            case '@': b = cbSqrt; break;
            case 'r': b = cbInvert; break;
            case 0x08: b = cbBack; break;
            case 0x1B: b = cbClear; break;
            case 0x14: b = cbClearTape; break;   // Ctrl+T
            case 0x0C: b = cbMemClear; break;    // Ctrl+L
            case 0x12: b = cbMemRecall; break;   // Ctrl+R
            case 0x10: b = cbMemAdd; break;      // Ctrl+P
            case 0x13: b = cbMemSub; break;      // Ctrl+S
            default: break;
        }
    }
    return b;
}

void TUiCalculatorModel::TypeText(const std::string& text) {
    ClearAll();
    for (char c : text) {
        bool calculatorChar = (c >= '0' && c <= '9') || c == decimalSeparator_ ||
                              std::string_view("%*+-./=").find(c) != std::string_view::npos;
        if (calculatorChar) PressChar(c);
    }
}

bool TUiCalculatorModel::RecallTapeLine(int index) {
    std::string text;
    auto v = tape_.Recall(index, decimalSeparator_, &text);
    if (!v) return false;
    // The recalled number becomes the entry; the next operator or "=" takes
    // it as its operand, so nothing is pushed here (a push while an
    // operation is pending would make that operation use the number twice).
    displayValue_ = *v;
    SetDisplayValue(*v);
    operandValue_ = *v;
    entryText_ = text;
    return true;
}

TUiCalcLayout LayoutCalculator(int width, int clientWidth, int clientHeight, TUiCalculatorOptions options,
                               int displayHeight, int tapeHeight, int charWidth) {
    TUiCalcLayout l;
    const bool memory = options.Contains(coShowMemoryButtons);
    const bool clearTape = options.Contains(coShowClearTapeButton);
    const bool tape = options.Contains(coShowTape);
    const int cw = clientWidth;
    int g = width <= 200 ? 2 : 4;
    int m = width <= 200 ? 4 : 6;
    l.Gap = g;
    int x = m;
    int w = 0;
    if (memory) {
        w = (cw - 3 * m - 4 * g) / 6;
        x = cw - 2 * m - 6 * w - 4 * g;  // the rounding remainder goes beside the memory column
    } else {
        w = (cw - 2 * m - 4 * g) / 5;
        int t = (cw - 2 * m - 4 * g) / 6;
        if (t >= 4) m += 2;
        else if (t >= 2) m += 1;
    }
    l.Margin = m;
    int top = 2 * m + displayHeight + (tape ? m + tapeHeight : 0);
    int h = (clientHeight - top - m - 4 * g) / 5;
    int y0 = clientHeight - m - 5 * h - 4 * g;
    auto rowTop = [&](int r) { return y0 + r * (h + g); };
    int lw = clearTape ? (5 * w + g) / 4 : (4 * w + g) / 3;
    int pw = memory ? 6 * w + x + 4 * g : 5 * w + 4 * g;
    if (tape) pw -= 18;
    if (tape) {
        l.Tape = {m, m, m + pw + 18, m + tapeHeight};
        l.Display = {m + 2, tapeHeight + 2 * m, m + 2 + pw, tapeHeight + 2 * m + displayHeight};
    } else {
        l.Display = {m, m, m + pw, m + displayHeight};
    }
    const int c = std::max(1, charWidth);
    l.TapeCharWidth = tape ? (l.Tape.Right - l.Tape.Left - 18 - c / 2) / c : (pw - c / 2) / c;
    for (bool& v : l.Visible) v = true;
    l.Visible[cbNone] = false;
    auto place = [&](TUiCalculatorButton b, int left, int r, int bw) {
        l.Buttons[b] = {left, rowTop(r), left + bw, rowTop(r) + h};
    };
    const TUiCalculatorButton memoryColumn[] = {cbMemClear, cbMemRecall, cbMemStore, cbMemAdd, cbMemSub};
    for (int r = 0; r < 5; ++r) {
        if (memory) place(memoryColumn[r], m, r, w);
        else l.Visible[memoryColumn[r]] = false;
    }
    int tx = memory ? (clearTape ? w + m + x : 2 * w + x + m + g) : (clearTape ? m : w + m + g);
    if (!clearTape) l.Visible[cbClearTape] = false;
    const int rest = clearTape ? 5 * (w + g) - 4 * (lw + g) : 4 * (w + g) - 3 * (lw + g);
    std::vector<std::pair<TUiCalculatorButton, int>> topRow;
    if (clearTape) topRow = {{cbClearTape, 3}, {cbBack, 2}, {cbClearEntry, 1}, {cbClear, 0}};
    else topRow = {{cbBack, 2}, {cbClearEntry, 1}, {cbClear, 0}};
    for (auto [b, need] : topRow) {
        place(b, tx, 0, lw);
        tx += lw + g;
        if (need > 0 && rest >= need) tx += 1;
    }
    const TUiCalculatorButton rows[4][5] = {{cb7, cb8, cb9, cbDiv, cbSqrt},
                                            {cb4, cb5, cb6, cbMul, cbPercent},
                                            {cb1, cb2, cb3, cbSub, cbInvert},
                                            {cb0, cbChangeSign, cbDecimal, cbAdd, cbEqual}};
    const int x0 = memory ? m + w + x : m;
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < 5; ++i) place(rows[r][i], x0 + i * (w + g), r + 1, w);
    return l;
}

}  // namespace nv
