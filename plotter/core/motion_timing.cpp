// The time of each move: lines at the feed or at the machine's rapid
// feeds, the strokes of a punch, and the pecks of a drilling cycle.
#include <cmath>

#include "plotter/core/nc_errors.h"
#include "plotter/core/nc_interpreter.h"
#include "plotter/core/plot_parameters.h"
#include "plotter/core/plot_state.h"
#include "shell/maths/wmathlib.h"

namespace nv {

void TNcInterpreter::MoveTime() {
    const int mode = s_.Mode;
    if (mode >= 12 && mode <= 19) return;
    const int type = MachineKind(s_);
    deltaZ_ = s_.OldZ - s_.Z;
    if (mode != MmCW && mode != MmCCW) {
        // Every length is timed: micro-segments add up on surfacing programs.
        moveLength_ = type == kMachineLathe ? std::hypot(s_.X - s_.OldX, s_.Z - s_.OldZ)
                                            : std::hypot(s_.X - s_.OldX, s_.Y - s_.OldY);
    }
    moveLength_ = std::fabs(moveLength_);
    threeD_ = false;
    if (type == kMachineMill && mode != MmCycle && deltaZ_ != 0) {
        moveLength_ = std::sqrt((s_.X - s_.OldX) * (s_.X - s_.OldX) + (s_.Y - s_.OldY) * (s_.Y - s_.OldY) +
                                deltaZ_ * deltaZ_);
        threeD_ = true;
    }
    auto rate = [&](double feed, double length) { s_.ToolTime += s_.MoveTime(length, feed); };
    if (type == kMachineMill || type == kMachineEdm || type == kMachineFlame) {
        if (moveLength_ != 0 && mode != MmCycle) {
            if (mode != MmRapid && !goHome_) {
                if (s_.Feed > 0) rate(s_.Feed, moveLength_);
                else if (mode < 21 || mode > 23) Report(NcNoFeed);
            } else if (threeD_) {
                rate(s_.MeanRapid, moveLength_);
            } else {
                const double dx = std::fabs(s_.X - s_.OldX), dy = std::fabs(s_.Y - s_.OldY);
                if (dx == 0 && dy != 0) rate(RapidFeedY(s_), moveLength_);
                else if (dy == 0 && dx != 0) rate(RapidFeedX(s_), moveLength_);
                else if (dx != 0 && dy != 0) rate((RapidFeedX(s_) + RapidFeedY(s_)) / 2, moveLength_);
            }
        }
        if (mode == MmCycle) {
            rate(RapidFeedX(s_), moveLength_);
            if (fullRetract_) rate(RapidFeedZ(s_), 2 * std::fabs(initialZ_ - s_.RPlane));
            if (feedOut_) {
                if (s_.Feed > 0) rate(s_.Feed, cycleDepth_);
                else Report(NcNoFeed);
            } else {
                rate(RapidFeedZ(s_), cycleDepth_);
            }
            if (s_.BlockEnds()) return;
            if (peckCycle_) PeckTime();
            else if (s_.Feed > 0) rate(s_.Feed, cycleDepth_);
            else Report(NcNoFeed);
        }
    } else if (type == kMachinePunch) {
        if (moveLength_ != 0) {
            if (mode == MmCycle) {
                ++hitCount_;
                s_.ToolTime += s_.TimeFactor;
            } else if (s_.Feed > 0) {
                s_.ToolTime += moveLength_ / s_.Feed;
            } else {
                Report(NcNoFeed);
            }
        }
    } else if (type == kMachineLathe) {
        if (mode == MmRapid) {
            rate((RapidFeedX(s_) + RapidFeedZ(s_)) / 2, moveLength_);
            return;
        }
        if (mode == MmLinear || mode == MmCW || mode == MmCCW || mode == MmThread) {
            if (s_.Feed > 0) {
                if (s_.Css && (mode == MmCW || mode == MmCCW) && cssArcTime_ != 0) s_.ToolTime += std::fabs(cssArcTime_);
                else rate(s_.Feed, moveLength_);
            } else {
                Report(NcNoFeed);
            }
        }
    }
}

void TNcInterpreter::PeckTime() {
    double done = 0;
    const double clearance = CycleRapidPlane(s_);
    if (!(peck_ > 0) || NearZero(peck_)) return;
    // At most a million pecks are timed (a count past a long is no number to convert).
    const double pecks = cycleDepth_ / peck_;
    const long limit = pecks < 1000000 ? long(pecks) + 2 : 1000000;
    for (long i = 0; i < limit && i < 1000000; ++i) {
        done += peck_;
        s_.ToolTime += s_.MoveTime(peck_ + clearance, s_.Feed);
        s_.ToolTime += s_.MoveTime(done + clearance, DrillRapidZ(s_));
        if (done < cycleDepth_) s_.ToolTime += s_.MoveTime(done - clearance, DrillRapidZ(s_));
        if (done >= cycleDepth_) break;
    }
}

}  // namespace nv
