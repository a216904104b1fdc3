#include "cam/core/cam_common.h"

#include <cmath>

namespace nv {

void BeginLatheProgram(tncpost& post, const std::string& machine) {
    post.SetMachine(machine);
    post.BeginProgram();
    post.AskArcTolerance();
    post.SetToolValue(0.0);
    post.SetLatheComp(false, 1);
    post.ClearLatheComp(false);
}

void SetMillMachine(tncpost& post, const std::string& machine) {
    post.SetMachine(machine);
    if (post.LatheMachine()) throw ENcPostError(kMillOnLathe);
}

void BeginMillProgram(tncpost& post, const std::string& machine) {
    SetMillMachine(post, machine);
    post.BeginProgram();
    post.AskArcTolerance();
}

std::string FiniteMessage(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return kNotFinite;
    return {};
}

std::string StepoverMessage(double stepover) {
    if (std::fabs(stepover) < 5e-5) return "Cutter Stepover Cannot Be Zero";
    if (!(stepover > 0)) return "Cutter Stepover Cannot Be Negative";
    return {};
}

double RoundHalfEven(double x) {
    const double f = std::floor(x);
    const double d = x - f;
    if (d > 0.5) return f + 1;
    if (d < 0.5) return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

}  // namespace nv
