// The mill's canned drilling cycles of the interpreter: the holes repeated
// along a step in incremental mode, the R plane and the modal depth, and
// each hole drawn, recorded and timed.
#include <cmath>

#include "plotter/core/block_reader.h"
#include "plotter/core/nc_interpreter.h"
#include "plotter/core/path_dxf.h"
#include "plotter/core/plot_parameters.h"
#include "plotter/core/plot_state.h"
#include "plotter/core/rwindow.h"

namespace nv {

void TNcInterpreter::DrillCycleBlock() {
    int count = 1;
    double stepX = 0, stepY = 0;
    bool found;
    if (!s_.Absolute && UsableLetter(RepeatLetter(s_))) {
        double l = Word(RepeatLetter(s_), found, WordFormat(s_), InchDigitsLeft(s_), InchDigitsRight(s_));
        if (found) {
            count = int(std::lround(l));
            if (count < 0) count = 0;
            if (count > 100000) count = 100000;  // a count read from the program is bounded
            // The X and Y words are the step between the holes; every hole
            // keeps the block's depth (a Z step would drill each hole deeper).
            double v = AxisWord(AxisLetter(s_, 0), found);
            if (found) stepX = v * ScaleX(s_);
            v = AxisWord(AxisLetter(s_, 1), found);
            if (found) stepY = v * ScaleY(s_);
        }
    }
    double v = UsableLetter(RapidPlaneLetter(s_)) ? AxisWord(RapidPlaneLetter(s_), found) : (found = false, 0.0);
    if (found) {
        axisSeen_ = true;
        s_.RPlane = v * ScaleZ(s_) + offZ_;
    }
    v = AxisWord(ZLetter(s_), found);
    if (found) {
        axisSeen_ = true;
        s_.Z = v * ScaleZ(s_) + offZ_;
        if (!s_.Absolute) s_.Z += s_.OldZ - offZ_;
        cycleBottom_ = s_.Z;
    } else {
        s_.Z = cycleBottom_;  // the depth is modal
    }
    if (CycleStartPlaneCode(s_) == 0 && cycleStarted_) {
        s_.RPlane = s_.OldZ;
        cycleStarted_ = false;
    }
    if (CincinnatiCyclesCode(s_) == 0 && cycleStarted_) {
        s_.Z = s_.RPlane + s_.Z;
        s_.RPlane += 0.1;
        cycleStarted_ = false;
    }
    cycleDepth_ = std::fabs(s_.Z - s_.RPlane);
    const double bottom = s_.Z;
    for (int h = 0; h < count; ++h) {
        if (fullRetract_) RapidLine(s_.X, s_.Y, initialZ_);
        RapidLine(s_.X, s_.Y, s_.RPlane);
        ToolAt(s_.X, s_.Y, s_.RPlane);
        w_.SetLineStyle(c_, 0);
        w_.DrawCross(c_, s_.X, s_.Y, s_.RPlane);
        Draw(s_.X, s_.Y, s_.Z);
        ToolAt(s_.X, s_.Y, s_.Z);
        RapidLine(s_.X, s_.Y, s_.RPlane);
        ToolAt(s_.X, s_.Y, s_.RPlane);
        if (fullRetract_) RapidLine(s_.X, s_.Y, initialZ_);
        // Each hole is its own record.
        s_.WriteMotionRecord(MmCycle, 0, 0, 0, s_.RPlane);
        if (Dxf) Dxf->WriteEntity(4, s_.X, s_.Y, s_.Z, 0, 0, 0);
        if (h + 1 < count) {
            MoveTime();
            s_.OldX = s_.X, s_.OldY = s_.Y;
            s_.X += stepX;
            s_.Y += stepY;
        }
    }
    s_.Z = bottom;
}

}  // namespace nv
