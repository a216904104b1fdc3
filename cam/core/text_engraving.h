#pragma once
// Text engraving with the stroke fonts: a line of text laid out in a font,
// scaled to the capital height, placed on a straight base line at an angle
// or bent onto a clockwise or counter-clockwise arc, optionally mirrored,
// and written as rapid moves at the clearance height and feed moves at the
// engraving depth.
#include <string>
#include <vector>

#include "cam/core/cam_common.h"
#include "cam/core/engrave_fonts.h"

namespace nv {

class tncpost;

inline constexpr int kEngraveMaxText = 80;  // characters used of the text

enum TEngraveLayout { elLinear = 0, elClockwiseArc = 1, elCounterClockwiseArc = 2 };

struct TEngraveInput {
    std::string Text = "ABCDEFG";
    int Font = 0;  // index into kEngraveFonts
    int Layout = elLinear;
    double Height = 1.0, WidthFactor = 0.75, Spacing = 100.0;
    double Angle = 0.0;  // base angle (linear) or start angle (arc), degrees
    double Radius = 1.0;
    double StartX = 0.0, StartY = 0.0;  // start of the base line, or the arc's centre
    bool Mirrored = false;
    double Depth = -0.05, Clearance = 0.1, Feed = 5.0;
};

struct TEngraveStroke {
    bool Draw = false;  // false: a move with the pen up
    double X = 0, Y = 0;
};

// The strokes of the text in program coordinates (placed, rotated and
// mirrored), or the message that refuses the input. fontFolder ends in '/'.
TCamResult EngraveStrokes(const TEngraveInput& in, const std::string& fontFolder,
                          std::vector<TEngraveStroke>& strokes);
// The whole program: the strokes as moves of the writer, ending at the
// clearance height.
TCamResult WriteEngravingProgram(const TEngraveInput& in, const std::string& fontFolder,
                                 const std::string& machine, tncpost& post);

}  // namespace nv
