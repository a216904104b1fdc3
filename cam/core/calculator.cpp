#include "cam/core/calculator.h"

#include <cctype>
#include <cmath>

#include "platform/base/number_format.h"

namespace nv {

std::string TCalculator::Number(double v) const {
    std::string s = platform::FloatToStrF(v, platform::FloatFormat::ffFixed, 18, Decimals, '.');
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

std::string TCalculator::Display() const {
    if (error_) return "Error";
    return entry_.empty() ? Number(value_) : entry_;
}

std::string TCalculator::TapeText() const {
    std::string s;
    for (const std::string& l : tape_) s += l + "\r\n";
    return s;
}

void TCalculator::TapeLine(double v, const std::string& mark) {
    std::string n = platform::FloatToStrF(v, platform::FloatFormat::ffFixed, 18, Decimals, '.');
    if (n.size() < 16) n.insert(0, 16 - n.size(), ' ');
    tape_.push_back(n + " " + mark);
    while (int(tape_.size()) > MaxTape) tape_.pop_front();
}

void TCalculator::Digit(char c) {
    if (c == '.' && entry_.find('.') != std::string::npos) return;
    if (entry_.size() >= 18) return;
    if (entry_.empty() || entry_ == "0") entry_ = c == '.' ? "0." : std::string(1, c);
    else entry_ += c;
    std::string digits = entry_;
    if (digits.back() == '.') digits.pop_back();
    double v = 0;
    int code = 0;
    platform::Val(digits, v, code);
    if (code == 0) value_ = v;
}

void TCalculator::Apply() {
    const double r = value_;
    switch (pending_) {
        case '+': value_ = left_ + r; break;
        case '-': value_ = left_ - r; break;
        case '*': value_ = left_ * r; break;
        case '/':
            if (r == 0) {
                error_ = true;
                value_ = 0;
            } else {
                value_ = left_ / r;
            }
            break;
        default: break;
    }
    pending_ = 0;
}

void TCalculator::Operator(char op) {
    const bool typed = !entry_.empty();
    if (typed || !pending_) TapeLine(value_, std::string(1, op));
    if (typed && pending_) Apply();
    entry_.clear();
    left_ = value_;
    pending_ = op;
}

void TCalculator::Equals() {
    if (!pending_) return;
    TapeLine(value_, "=");
    Apply();
    entry_.clear();
    if (!error_) {
        TapeLine(value_, "*");
        tape_.push_back(std::string(16, TapeSeparator));
        while (int(tape_.size()) > MaxTape) tape_.pop_front();
    }
}

bool TCalculator::Press(const std::string& key) {
    if (key == "C" || key == "CE") {
        entry_.clear();
        value_ = 0;
        error_ = false;
        if (key == "C") {
            left_ = 0;
            pending_ = 0;
        }
        return true;
    }
    if (key == "CT") {
        tape_.clear();
        return true;
    }
    if (key == "MC" || key == "MR" || key == "MS" || key == "M+") {
        if (key == "MC") memory_ = 0;
        if (key == "MS") memory_ = value_;
        if (key == "M+") memory_ += value_;
        if (key == "MR") {
            value_ = memory_;
            error_ = false;
        }
        entry_.clear();
        return true;
    }
    // Everything else waits for C or CE after an error.
    const bool known = (key.size() == 1 && std::string("0123456789.+-*/=%").find(key[0]) != std::string::npos) ||
                       key == "+/-" || key == "Sqrt" || key == "1/x" || key == "Back";
    if (!known) return false;
    if (error_) return true;
    if (key.size() == 1 && (std::isdigit(static_cast<unsigned char>(key[0])) || key[0] == '.')) {
        Digit(key[0]);
    } else if (key == "+" || key == "-" || key == "*" || key == "/") {
        Operator(key[0]);
    } else if (key == "=") {
        Equals();
    } else if (key == "%") {
        // Of the operand before: 200 + 10 % is 200 + 20.
        value_ = pending_ ? left_ * value_ / 100 : value_ / 100;
        entry_.clear();
    } else if (key == "+/-") {
        if (!entry_.empty()) {
            entry_ = entry_[0] == '-' ? entry_.substr(1) : "-" + entry_;
        }
        value_ = -value_;
    } else if (key == "Sqrt") {
        if (value_ < 0) {
            error_ = true;
            value_ = 0;
        } else {
            value_ = std::sqrt(value_);
        }
        entry_.clear();
    } else if (key == "1/x") {
        if (value_ == 0) {
            error_ = true;
        } else {
            value_ = 1 / value_;
        }
        entry_.clear();
    } else if (key == "Back") {
        if (!entry_.empty()) {
            entry_.pop_back();
            if (entry_.empty() || entry_ == "-") {
                entry_.clear();
                value_ = 0;
            } else {
                double v = 0;
                int code = 0;
                platform::Val(entry_, v, code);
                value_ = v;
            }
        }
    }
    return true;
}

}  // namespace nv
