#pragma once
// The arithmetic expression language of every numeric field: numbers, the
// four operators and '^', brackets of three kinds, implied products, function
// and constant names, '!' for the factorial and a '%' that marks millimetres.
#include <array>
#include <string>

namespace nv {

// Flags of the evaluation in progress, reset at the start of every call. The
// checked functions below raise them when other code calls them directly too.
extern bool ExprDefined;
extern bool ExprDivByZero;
extern bool ExprTooLarge;
extern bool ExprComplex;
extern bool ExprPercent;

// The names the language knows, tried in this order (the first that matches
// the text wins, so SQRT is found before SQR and SINH before SIN).
extern const std::array<const char*, 28> ExprFunctionNames;

// Brackets and function arguments nest at most this deep; a deeper bracket
// gives code 3 at that bracket, a deeper function argument code 7, so that no
// text can exhaust the stack.
constexpr int ExprNestingLimit = 100;

// Evaluates Text. Code 0 is success (Position 0); otherwise Code is 1..9
// (illegal character, syntax, parentheses, number format, illegal function,
// undefined, too large, complex, division by zero), Position the 1-based place
// of the error and the result 0.
double EvaluateExpression(const std::string& Text, int& Code, int& Position);

// The B-macro language's evaluator: the same grammar over its own names
// (ROUND, FIX and FUP besides those above), with the trigonometric
// functions in degrees. ROUND takes halves to the even neighbour; FUP takes
// a number with a fraction to the next whole number away from zero.
double EvaluateMacroExpression(const std::string& Text, int& Code, int& Position);
// The message of a macro evaluator's error code ("Illegal character" ...).
std::string MacroEvalErrorText(int Code);

// Error-checked functions: they raise ExprComplex or ExprDivByZero and give 0
// instead of a value outside the reals.
double ArcSinChecked(double X);
double ArcCosChecked(double X);
double TanChecked(double X);

}  // namespace nv
