#pragma once
// What every wizard's generator shares: the point type of its results, the
// bound on the size of a program, and the refusal that stops a run before any
// output is made.
#include <cstddef>
#include <initializer_list>
#include <string>

#include "geometry/ncpost.h"

namespace nv {

struct TCamPoint {
    double X = 0;
    double Y = 0;
};

// The most moves one wizard run may make; more is refused before output.
inline constexpr double kCamMaxMoves = 1'000'000;

// The outcome of a generator: empty Message when the program was written.
struct TCamResult {
    std::string Message;
    bool Ok() const { return Message.empty(); }
};

// Runs the writer's calls of one program; a program the writer refuses
// (a bad arc tolerance, too many lines) becomes the result's message.
template <class Moves>
TCamResult RunPost(Moves moves) {
    try {
        moves();
    } catch (const ENcPostError& e) {
        return {e.what()};
    }
    return {};
}

// Sets the machine and begins a lathe program: the arc tolerance asked,
// no tool value, the lathe compensation set to its plain mode.
void BeginLatheProgram(tncpost& post, const std::string& machine);

// The refusal of input with a value that is no finite number (NaN or
// infinite), from which no pass count or point can be worked out: empty when
// every value is finite.
std::string FiniteMessage(std::initializer_list<double> values);
inline constexpr const char* kNotFinite = "A value is no finite number";

// The refusal of a cutter stepover that would never advance the passes:
// empty when it is above zero.
std::string StepoverMessage(double stepover);

// Sets the machine and begins a mill program with the arc tolerance asked.
// A lathe machine is refused (ENcPostError) before anything is written: the
// writer would turn the program's X, Y and Z into lathe axes.
void BeginMillProgram(tncpost& post, const std::string& machine);
// Sets the machine and refuses a lathe in the same way, for the generators
// that begin their program themselves.
void SetMillMachine(tncpost& post, const std::string& machine);
inline constexpr const char* kMillOnLathe =
    "The current machine is a lathe: this wizard writes milling programs only. Select a mill machine first";

// Rounds to the nearest whole number, halves to the even one.
double RoundHalfEven(double x);

}  // namespace nv
