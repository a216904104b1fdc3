#pragma once
// The small calculator's engine: keys pressed one at a time, an entry being
// typed or a result shown, one pending operation, a memory and a paper tape
// of what was entered and computed.
#include <deque>
#include <string>

namespace nv {

class TCalculator {
public:
    // Keys: "0".."9", ".", "+", "-", "*", "/", "=", "%", "+/-", "Sqrt", "1/x",
    // "C" (all), "CE" (the entry), "Back", "MC", "MR", "MS", "M+", "CT" (clear tape).
    // False for a key it does not know.
    bool Press(const std::string& key);
    // The number on the display (full precision).
    double Value() const { return value_; }
    // The display's text: the entry as typed, or the value with at most
    // Decimals places; "Error" after a division by zero until C or CE.
    std::string Display() const;
    bool HasMemory() const { return memory_ != 0; }
    const std::deque<std::string>& Tape() const { return tape_; }
    std::string TapeText() const;  // lines ended by CR LF

    static constexpr int Decimals = 4;
    static constexpr int MaxTape = 9999;
    static constexpr char TapeSeparator = '_';

private:
    void Digit(char c);
    void Operator(char op);
    void Equals();
    void Apply();
    void TapeLine(double v, const std::string& mark);
    std::string Number(double v) const;

    std::string entry_;  // the digits being typed, empty when a value is shown
    double value_ = 0;   // the display's value
    double left_ = 0;    // the operand before the pending operator
    char pending_ = 0;   // '+', '-', '*', '/' or 0
    bool error_ = false;
    double memory_ = 0;
    std::deque<std::string> tape_;
};

}  // namespace nv
