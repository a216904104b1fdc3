#pragma once
// Rewriting the words of each block without following the tool path:
// arithmetic on chosen registers, feed and speed override, and laying a
// block out in columns.
#include <string>

#include "ncutil/core/nc_utility.h"

namespace nv {

enum class TArithOp { Add = 1, Subtract = 2, Multiply = 3, Divide = 4 };

struct TArithmeticOptions {
    std::string Regs = "XYZIJKR";  // characters whose words change (case-sensitive)
    double Amount = 1.0;
    TArithOp Op = TArithOp::Add;
};
// The dialog's check before it closes: a division by (nearly) zero is
// refused with this message, empty when the options are fine.
std::string ArithmeticOptionsError(const TArithmeticOptions& options);
std::string ArithmeticLine(std::string_view line, const TArithmeticOptions& options, const TNcConventions& conv);
TNcRunResult ArithmeticOnWords(TUiCustomEditor& editor, TNcProgress* progress, const TArithmeticOptions& options,
                               const TNcConventions& conv);

// The override slider's position (-50..+50) as a percentage: 100 + 8 p
// above the middle (up to 500 %), 100 + p below it (down to 50 %).
double OverridePercent(int position);
// The label beside a slider: the percentage, width 3, and "%".
std::string OverrideLabel(double percent);
std::string OverrideFeedSpeedLine(std::string_view line, double feedFactor, double speedFactor,
                                  const TNcConventions& conv);
TNcRunResult OverrideFeedSpeed(TUiCustomEditor& editor, TNcProgress* progress, double feedPercent,
                               double speedPercent, const TNcConventions& conv);

struct TMakeColumnsOptions {
    std::string Regorder = "NGXYZRFSTHM";
    int Width = 10;
};
std::string MakeColumnsLine(std::string_view line, const TMakeColumnsOptions& options, const TNcConventions& conv);
TNcRunResult MakeColumns(TUiCustomEditor& editor, TNcProgress* progress, const TMakeColumnsOptions& options,
                         const TNcConventions& conv);

}  // namespace nv
