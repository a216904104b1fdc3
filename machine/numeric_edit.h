#pragma once
// Numeric edit boxes accept arithmetic expressions: leaving one evaluates its
// text and writes the value back with 5 decimals, or shows the error (help
// context 100) and gives the box the focus again, keeping what was typed.
namespace nv {
namespace platform {
class TEdit;
}  // namespace platform
class TBoundDialog;

// The value (not rounded); 0 after an error.
double EvaluateEditField(platform::TEdit& Edit);
// The same on a text control of a bound dialog.
double EvaluateEditField(TBoundDialog& Dialog, int Control);

}  // namespace nv
