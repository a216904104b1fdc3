#pragma once
// The maths library: NC word numbers after a machine's number format, user
// text to numbers (a plain number, else an expression), numeric edit fields,
// scalar helpers and the shared constants. The expression language and the
// plane-geometry routines come with it.
#include <cstdint>
#include <string>

#include "shell/maths/expression_evaluator.h"
#include "shell/maths/plane_geometry.h"

namespace nv {

inline constexpr double PiValue = 3.141592653589793;
inline constexpr double TwoPi = 6.283185307179586;
inline constexpr double HalfPi = 1.5707963267948966;
inline constexpr double ThreeHalfPi = 4.71238898038469;
inline constexpr double DegToRad = 0.017453292519943295;
inline constexpr double RadToDeg = 57.29577951308232;
inline constexpr double InchPerMm = 0.039370078;
inline constexpr double MmPerInch = 25.4;
// Standard gravity, 9.80665 m/s^2, per minute squared: the unit of the
// accelerations that move timing and cut times are given in ("g").
inline constexpr double StandardGravityMmPerMin2 = 9806.65 * 3600.0;
inline constexpr double StandardGravityPerMin2(bool metric) {
    return metric ? StandardGravityMmPerMin2 : StandardGravityMmPerMin2 / MmPerInch;
}
// The mark of an undefined value (the angle of a zero vector, unset parameters).
inline constexpr double NoValue = -9999.0;
inline constexpr double NoDistance = -9999.9999;
inline constexpr double ZeroTolerance = 5e-5;
inline constexpr double IntersectTolerance = 5e-5;
inline constexpr int RealTextDecimals = 5;

// Number formats of an NC word: 1 decimal point, 2 leading zeros, 3 trailing
// zeros, 4 leading and trailing zeros, 5 whole number.
// The digits of an NC word (without its address letter).
std::string FormatNCNumber(int Mode, int IntDigits, int DecDigits, double Value);
// Reads an NC word back; a word whose digits are no number gives 0. A word
// written with a decimal point is read as written in every mode.
double ParseNCNumber(const std::string& Text, int Mode, int IntDigits, int DecDigits);

// User text to number: a plain number as it stands, else an expression
// rounded to 5 decimals. On failure a warning box and 0.
double EvaluateText(const std::string& Text);
// The same, telling the caller whether the text held a number: false (and
// Value 0) when it did not. Warn false leaves out the warning box.
bool TryEvaluateText(const std::string& Text, double& Value, bool Warn = true);

// What leaving a numeric edit field does to its text, without the control:
// the GUI's EvaluateEditField writes Text back on success, or shows the box
// (ShowEditFieldError) and gives the focus back to the field on failure.
struct TEditFieldEvaluation {
    double Value = 0;     // the value, not rounded; 0 on failure
    int Code = 0;         // 0 success, else the evaluator's error code
    int Position = 0;     // the error's 1-based position
    std::string Text;     // success: the value with 5 decimals; failure: the text as typed
    std::string Message;  // failure: the warning box's text; success: empty
};
inline constexpr int EditFieldHelpContext = 100;
TEditFieldEvaluation EvaluateEditFieldText(const std::string& Text);
// The warning box of a failed field: OK and Help, help context 100.
void ShowEditFieldError(const TEditFieldEvaluation& Evaluation);
// The message of an evaluator error code.
std::string ExpressionErrorMessage(int Code);

bool NearZero(double X);       // abs(X) < 5e-5
bool NearZeroLoose(double X);  // abs(X) <= 0.001
int SignOf(double X);
double MinReal(double A, double B);
double MaxReal(double A, double B);
int MinInteger(int A, int B);
int MaxInteger(int A, int B);
// Base to the power Exponent for a positive Base.
double RaiseToPower(double Base, double Exponent);
// X with 5 decimals; StripZeros deletes the trailing zeros and keeps the point.
void FormatReal(bool StripZeros, std::string& S, double X);
void IntegerToText(int N, std::string& S);
// The local time as "hh:mm:ss  mm/dd/yyyy" with the locale's separators.
void DateTimeStamp(std::string& S);
void UpperCaseInPlace(std::string& S);
// Deletes every blank and tab.
void StripBlanks(std::string& S);
void SwapReals(double& A, double& B);
void SwapSmallInts(int16_t& A, int16_t& B);

}  // namespace nv
