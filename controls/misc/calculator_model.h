#pragma once
// The desk calculator without its window: the operand-stack engine, the paper
// tape's lines and the key logic that turns each button into entry editing,
// engine work, display text and tape lines. Operators act at once, left to
// right, with no precedence (2 + 3 * 4 = gives 20), as on an adding machine.
// The control (calculator.h) lays out and paints what this holds.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/drawing_types.h"
#include "platform/base/set.h"

namespace nv {

enum TUiCalculatorButton {
    cbNone, cbClearTape, cbBack, cbClearEntry, cbClear, cbAdd, cbSub, cbMul, cbDiv,
    cb0, cb1, cb2, cb3, cb4, cb5, cb6, cb7, cb8, cb9,
    cbDecimal, cbEqual, cbInvert, cbChangeSign, cbPercent, cbSqrt,
    cbMemClear, cbMemRecall, cbMemStore, cbMemAdd, cbMemSub,
};
constexpr int kCalcButtonCount = cbMemSub + 1;

enum TUiCalculatorOption {
    coShowItemCount, coShowMemoryButtons, coShowClearTapeButton, coShowTape, coShowSeparatePercent,
};
using TUiCalculatorOptions = platform::Set<TUiCalculatorOption>;

// The engine's operation codes (one byte each; above 13 is refused).
enum TUiCalcOperation : uint8_t {
    coNone, coAdd, coSubtract, coMultiply, coDivide, coEquals, coReciprocal, coPercent, coSquareRoot,
    coMemClear, coMemRecall, coMemStore, coMemAdd, coMemSubtract,
};

// An arithmetic fault or an entry that does not read as a number.
struct TUiCalcError {};

class TUiCustomCalculatorEngine {
public:
    enum : uint8_t { csReady = 1, csError = 2, csNewEntry = 4 };
    virtual ~TUiCustomCalculatorEngine() = default;

    virtual bool AddOperand(uint8_t operation, long double value) = 0;
    virtual bool AddOperation(uint8_t operation) = 0;

    void Clear();
    void PushOperand(long double value);
    long double PopOperand();
    long double TopOperand() const { return stack_[0]; }
    long double Operand(int index) const { return stack_[index]; }
    // Throws TUiCalcError on division by zero, the root of a negative number
    // or an overflow.
    void Evaluate(uint8_t operation);
    // MC, M+ and M- on a value of the caller's, leaving the operand stack as
    // it is: a memory key pressed while an operation is pending must not
    // put an extra operand under it. A fault while adding clears memory.
    void MemoryOperation(uint8_t operation, long double value);

    int Decimals() const { return decimals_; }
    // Held within -18..18, the most places the display formats: fixed-point
    // entry starts from as many zeros as the negative count asks for.
    void SetDecimals(int d) { decimals_ = d < -18 ? -18 : d > 18 ? 18 : d; }
    bool SeparatePercent() const { return separatePercent_; }
    void SetSeparatePercent(bool v) { separatePercent_ = v; }
    uint8_t LastOperation() const { return lastOperation_; }
    int OperationCount() const { return operationCount_; }
    long double Memory() const { return memory_; }
    void SetMemory(long double m) { memory_ = m; }
    uint8_t State() const { return state_; }
    void SetState(uint8_t s) { state_ = s; }
    bool Ready() const { return (state_ & csReady) != 0; }
    bool InError() const { return (state_ & csError) != 0; }
    bool NewEntry() const { return (state_ & csNewEntry) != 0; }

protected:
    int decimals_ = 0;
    bool separatePercent_ = false;
    uint8_t lastOperation_ = coNone;
    int operationCount_ = 0;
    long double memory_ = 0;
    long double stack_[4] = {0, 0, 0, 0};
    uint8_t state_ = 0;
};

class TUiBasicCalculatorEngine : public TUiCustomCalculatorEngine {
public:
    bool AddOperand(uint8_t operation, long double value) override;
    bool AddOperation(uint8_t operation) override;
};

// The tape's printed lines. A fresh tape holds 30 blank lines so that new
// lines appear at the bottom; each print drops a leading blank line, and
// once none is left the tape grows.
class TUiCalcTape {
public:
    static constexpr int kBlankLines = 30;
    explicit TUiCalcTape(int operatorWidth = 2) : operatorWidth_(operatorWidth) {}

    const std::vector<std::string>& Lines() const { return lines_; }
    int LineCount() const { return static_cast<int>(lines_.size()); }
    int CharWidth() const { return charWidth_; }
    // A changed width realigns the printed lines.
    void SetCharWidth(int width);
    int PaperLimit() const { return paperLimit_; }
    void SetPaperLimit(int limit) { paperLimit_ = limit; }
    bool Initialised() const { return initialised_; }

    void InitialiseOnce();
    void Reset();
    void AddLine(const std::string& value, const std::string& operatorText);
    void AddCountLine(const std::string& text);
    void AddSeparator(char c);
    void ClearLines();
    void Realign();
    // The line drawn in red (a negative value) and whether its last column
    // carries the paper-end mark.
    bool Negative(int index) const;
    bool PaperMarked(int index) const;
    // The number a double click on the line brings back: nothing for a
    // blank line, a count line or a rule. text is the number as printed.
    std::optional<long double> Recall(int index, char decimalSeparator, std::string* text = nullptr) const;

private:
    void Feed();
    int operatorWidth_;
    int charWidth_ = 20;
    int paperLimit_ = 9999;
    bool initialised_ = false;
    std::vector<std::string> lines_;
};

// Where the control puts its display, tape and buttons. Buttons are
// painted by the control from this one table.
struct TUiCalcLayout {
    int Gap = 0;
    int Margin = 0;
    platform::TRect Display;
    platform::TRect Tape;  // empty without the tape
    int TapeCharWidth = 0;
    platform::TRect Buttons[kCalcButtonCount];
    bool Visible[kCalcButtonCount] = {};
};

// width is the control's width (it picks the gap and margin); the rest is
// the client area, the display row's height, the tape's height and the
// character width of the display font.
TUiCalcLayout LayoutCalculator(int width, int clientWidth, int clientHeight, TUiCalculatorOptions options,
                               int displayHeight, int tapeHeight, int charWidth);

// The key logic of the calculator control, driven button by button.
class TUiCalculatorModel {
public:
    TUiCalculatorModel();

    std::function<void()> OnBeep;
    std::function<void()> OnDisplayChanged;
    std::function<void()> OnMemoryChanged;  // the MC and MR keys change colour
    std::function<void()> OnTapeChanged;
    std::function<void(TUiCalculatorButton)> OnButtonPressed;

    void PressButton(TUiCalculatorButton button);
    // A typed character, as the keyboard and pasted or assigned text give it.
    // False when the character is no calculator key.
    bool PressChar(char c);
    // The button a typed character stands for (cbNone: no calculator key).
    TUiCalculatorButton CharButton(char c) const;
    // Clears and types every calculator character of text in order.
    void TypeText(const std::string& text);
    void ClearAll();
    // A double click on a tape line: shows and takes the printed number.
    bool RecallTapeLine(int index);

    int Decimals() const { return engine_.Decimals(); }
    void SetDecimals(int d) { engine_.SetDecimals(d); }
    TUiCalculatorOptions Options() const { return options_; }
    void SetOptions(TUiCalculatorOptions o);
    char TapeSeparatorChar() const { return separator_; }
    void SetTapeSeparatorChar(char c) { separator_ = c; }
    char DecimalSeparator() const { return decimalSeparator_; }
    void SetDecimalSeparator(char c) { decimalSeparator_ = c; }

    long double DisplayValue() const { return displayValue_; }
    // The display caption: right-aligned over the tape's width with the two
    // blanks of the operator column.
    const std::string& DisplayText() const { return displayText_; }
    const std::string& EntryText() const { return entryText_; }
    long double Memory() const { return engine_.Memory(); }
    void SetMemory(long double m);
    TUiCalculatorButton LastButton() const { return lastButton_; }
    TUiCalcTape& Tape() { return tape_; }
    const TUiCalcTape& Tape() const { return tape_; }
    TUiBasicCalculatorEngine& Engine() { return engine_; }

    std::string FormatValue(long double x) const;
    void SetDisplayText(const std::string& s);
    void SetDisplayValue(long double x);
    static const char* ButtonCaption(TUiCalculatorButton b);  // fixed captions; table ones from the string table
    static uint8_t ButtonOperation(TUiCalculatorButton b);
    static const char* ButtonTapeText(TUiCalculatorButton b);

private:
    void CommonStep(TUiCalculatorButton& b, TUiCalculatorButton last);
    void OwnAction(TUiCalculatorButton b);
    void PressOperator(TUiCalculatorButton b);
    void ShowError();
    void Digit(TUiCalculatorButton b);
    void DecimalKey();
    void Back();
    void ChangeSign();
    long double ReadNumber(const std::string& text) const;
    void TapeChanged() {
        if (OnTapeChanged) OnTapeChanged();
    }

    TUiBasicCalculatorEngine engine_;
    TUiCalcTape tape_;
    TUiCalculatorOptions options_;
    char separator_ = '_';
    char decimalSeparator_ = '.';
    long double displayValue_ = 0;
    std::string displayText_;
    std::string entryText_ = "0";
    long double operandValue_ = 0;
    bool decimalTyped_ = false;
    bool negativePending_ = false;
    TUiCalculatorButton lastButton_ = cbNone;
};

}  // namespace nv
