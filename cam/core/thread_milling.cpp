#include "cam/core/thread_milling.h"

#include <algorithm>
#include <cmath>

#include "geometry/ncpost.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

bool Tapered(const TThreadMillingInput& in) { return !NearZero(in.TaperAngle); }

// Feed moves per turn of a tapered thread.
double StepsPerTurn(const TThreadMillingInput& in) {
    const double n = std::round(TwoPi / (in.StepAngle * DegToRad));
    return n < 1 ? 360 : n;
}

class TThreadMill {
public:
    TThreadMill(const TThreadMillingInput& in, tncpost& post) : in_(in), post_(post) {}

    void Run() {
        if (in_.RoughPass) Pass(in_.MajorDiameter / 2 + (in_.Internal ? -in_.Stock : in_.Stock));
        Pass(in_.MajorDiameter / 2);
    }

private:
    double Rho(double rm) const { return in_.Internal ? rm - rt_ : rm + rt_; }
    // The entry or exit arc's centre, for the thread radius rm.
    double ArcCentreX(double rm) const { return in_.OriginX + Rho(rm) + (in_.Internal ? -ra_ : ra_); }
    // Where the entry (exit) arc starts (ends); sign +1 for the entry, -1 for the exit.
    void ArcEnd(double rm, double sign, double& x, double& y) const {
        const double kx = ArcCentreX(rm), sw = in_.Sweep * DegToRad;
        const double a = in_.Internal ? -sw : PiValue + sw;
        x = kx + ra_ * std::cos(a);
        double dy = ra_ * std::sin(a);
        if (in_.Clockwise) dy = -dy;
        y = in_.OriginY + sign * dy;
    }
    bool ArcCcw() const { return !((in_.Clockwise && in_.Internal) || (!in_.Clockwise && !in_.Internal)); }
    double Lead() const { return in_.Internal ? -in_.LeadLength : in_.LeadLength; }
    void Feed(double x, double y, double z) { post_.LinearMove(false, x, y, z, in_.Feed); }

    void Pass(double rm) {
        const double xo = in_.OriginX, yo = in_.OriginY, zc = in_.Clearance, zt = in_.TopZ;
        const double tx = xo + Rho(rm), ty = yo;
        if (in_.Arcs) {
            double ax = 0, ay = 0;
            ArcEnd(rm, 1, ax, ay);
            post_.LinearMove(true, ax + Lead(), ay, zc, in_.Feed);
            Feed(ax + Lead(), ay, zt);
            // The side that keeps the offset of a worn or oversized tool off
            // the thread: milling clockwise inside a hole, or counter-clockwise
            // round a stud, the material lies to the left of the path and the
            // tool goes to its right (side 2); the other two to the left.
            if (in_.Compensation) Compensation(in_.Clockwise == in_.Internal ? 2 : 1);
            Feed(ax, ay, zt);
            if (!NearZero(in_.Sweep)) post_.ArcMove(ArcCcw(), tx, ty, zt, ArcCentreX(rm), yo, in_.Feed);
        } else if (in_.Internal) {
            post_.LinearMove(true, xo, yo, zc, in_.Feed);
            Feed(xo, yo, zt);
            Feed(tx, ty, zt);
        } else {
            post_.LinearMove(true, xo + rm + rt_, yo, zc, in_.Feed);
            Feed(xo + rm + rt_, yo, zt);
        }
        const double zEnd = zt - in_.Threads * in_.Pitch;
        if (!Tapered(in_)) {
            for (int k = 1; k <= in_.Threads; ++k)
                post_.ArcMove(!in_.Clockwise, tx, ty, zt - k * in_.Pitch, xo, yo, in_.Feed);
        } else {
            // The step divides a turn evenly, so that each turn descends by
            // exactly one pitch and ends where the thread started, on the
            // line of the exit.
            const int steps = int(StepsPerTurn(in_));
            const double step = TwoPi / steps;
            const double dr = std::tan(in_.TaperAngle * DegToRad) * in_.Pitch / steps;
            const double dz = in_.Pitch / steps;
            for (int k = 1; k <= in_.Threads; ++k) {
                for (int j = 1; j <= steps; ++j) {
                    rm -= dr;
                    const double a = in_.Clockwise ? TwoPi - j * step : j * step;
                    const double z = zt - (k - 1) * in_.Pitch - j * dz;
                    Feed(xo + Rho(rm) * std::cos(a), yo + Rho(rm) * std::sin(a), z);
                }
            }
        }
        if (in_.Arcs) {
            double bx = 0, by = 0;
            ArcEnd(rm, -1, bx, by);
            if (!NearZero(in_.Sweep)) post_.ArcMove(ArcCcw(), bx, by, zEnd, ArcCentreX(rm), yo, in_.Feed);
            if (in_.Compensation) {
                post_.SetPendingText("G40");
                post_.SetTextFirst();
            }
            Feed(bx + Lead(), by, zEnd);
            post_.LinearMove(true, bx + Lead(), by, zc, in_.Feed);
        } else {
            // An external thread is left outward by the clearance plane's
            // height above the thread, never inward into the part.
            const double x = in_.Internal ? xo : xo + rm + rt_ + (zc - zt);
            Feed(x, yo, zEnd);
            post_.LinearMove(true, x, yo, zc, in_.Feed);
        }
    }

    void Compensation(int side) {
        post_.SetPendingText((side == 1 ? "G41D" : "G42D") + std::to_string(in_.CompensationNumber));
        post_.SetTextFirst();
    }

    const TThreadMillingInput& in_;
    tncpost& post_;
    const double rt_ = in_.ToolDiameter / 2;
    const double ra_ = in_.ArcRadius - rt_;
};

}  // namespace

std::string CheckThreadMillingInput(const TThreadMillingInput& in) {
    const double rt = in.ToolDiameter / 2;
    if (!(in.ToolDiameter > 0)) return "The Tool Diameter must be above zero";
    // The arc radius only matters when the arcs are used (its field is
    // disabled otherwise).
    if (in.Arcs && !(in.ArcRadius > rt)) return "Arc In/Out radius must be greater than Tool Radius";
    if (in.Threads < 1) return "The Number of Threads must be at least 1";
    if (!(in.Clearance > in.TopZ)) return "The -Z- Clearance Plane must lie above the thread";
    if (!(in.Pitch > 0)) return "The Thread Pitch must be above zero";
    if (!(in.MajorDiameter > 0)) return "The Major Diameter must be above zero";
    if (!(std::fabs(in.TaperAngle) < 90)) return "The Taper Angle must lie between -90 and 90 degrees";
    // The thread's smallest radius: the rough pass's, at the narrow end of a taper.
    double rm = in.MajorDiameter / 2;
    if (in.RoughPass) rm = std::min(rm, rm + (in.Internal ? -in.Stock : in.Stock));
    double moves = in.Threads;
    if (Tapered(in)) {
        if (!(in.StepAngle * DegToRad >= ZeroTolerance)) return "The Angular Step For Taper must be above zero";
        moves *= StepsPerTurn(in);
        rm -= std::max(0.0, std::tan(in.TaperAngle * DegToRad)) * in.Pitch * in.Threads;
    }
    if (in.Internal && !(rm - rt > ZeroTolerance)) return "Tool Too Big to fit";
    if (!in.Internal && !(rm > ZeroTolerance)) return "The Taper Angle is too large for the thread";
    if (!(moves * (in.RoughPass ? 2 : 1) <= kCamMaxMoves)) return "The thread milling needs more than 1000000 moves";
    return {};
}

TCamResult WriteThreadMillingProgram(const TThreadMillingInput& in, const std::string& machine, tncpost& post) {
    if (std::string m = CheckThreadMillingInput(in); !m.empty()) return {m};
    return RunPost([&] {
        BeginMillProgram(post, machine);
        post.SetToolValue(in.ToolDiameter);
        post.SetRotation(in.StartAngle * DegToRad, in.OriginX, in.OriginY);
        TThreadMill(in, post).Run();
        post.EndProgram();
    });
}

}  // namespace nv
