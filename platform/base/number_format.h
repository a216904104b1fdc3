#pragma once
// The class library's number conversions: FloatToStrF and friends with their
// half-up rounding of the decimal expansion, banker's rounding for Round, and
// the Pascal Val routine with its error position.
#include <cstdint>
#include <string>
#include <string_view>

namespace nv::platform {

enum class FloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };

// Round to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int64_t RoundHalfEven(double x);
// Truncation toward zero, the integer part and the fraction, as in Pascal.
// Trunc and RoundHalfEven hold values beyond the 64-bit range at its ends
// and give 0 for NaN.
int64_t Trunc(double x);
double Int(double x);
double Frac(double x);

// Decimal separator 0 means the process-wide setting (DefaultFormatSettings).
std::string FloatToStrF(double value, FloatFormat format, int precision, int digits, char decimalSeparator = 0);
// FloatToStrF(value, ffGeneral, 15, 0).
std::string FloatToStr(double value, char decimalSeparator = 0);
// Format strings of the class library: '0', '#', '.', ',', 'E+'/'E-', quoted
// literals and up to three sections separated by ';'.
std::string FormatFloat(std::string_view format, double value, char decimalSeparator = 0);
std::string IntToStr(int64_t value);
// Fixed point with `decimals` decimals (0 to 60) exactly as std::to_chars
// rounds the binary value, with '.' whatever the locale; every finite double
// fits, however large. Non-finite values give "NAN", "INF" and "-INF": a
// caller that writes a file refuses them first.
std::string ExactFixed(double value, int decimals);
std::string IntToHex(uint64_t value, int digits);

// Text to number in the class library's way: blanks around the number are
// allowed, the decimal separator is the given one (0: process-wide setting).
bool TryStrToFloat(std::string_view s, double& value, char decimalSeparator = 0);
double StrToFloat(std::string_view s, char decimalSeparator = 0);  // EConvertError
double StrToFloatDef(std::string_view s, double def, char decimalSeparator = 0);
// Integers: optional leading blanks, a sign, decimal digits or hex with '$'
// or "0x"; nothing may follow.
bool TryStrToInt(std::string_view s, int& value);
int StrToInt(std::string_view s);  // EConvertError "'s' is not a valid integer value"
int StrToIntDef(std::string_view s, int def);
bool TryStrToInt64(std::string_view s, int64_t& value);

// Pascal Val for reals: leading blanks skipped, then [sign] digits [. digits]
// [E [sign] digits]. code is 0 on success, else the 1-based position of the
// first byte that does not fit (the length + 1 when the text ends early).
void Val(std::string_view s, double& value, int& code);
// Pascal Val for integers (decimal, '$' and 0x hex).
void Val(std::string_view s, int& value, int& code);

// The decimal expansion of |value| with 18 significant digits: digits (no
// leading zeros, exactly 18) and exponent such that value = 0.d1d2... * 10^exp.
// Zero gives digits "0" and exponent 0.
struct DecimalExpansion {
    std::string digits;
    int exponent = 0;
    bool negative = false;
};
DecimalExpansion ToDecimal(double value);

}  // namespace nv::platform
