#include "cam/core/mill_facing.h"

#include <cmath>

#include "geometry/ncpost.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

// The passes a run makes before its loop ends, counted without writing.
double PassCount(const TMillFacingInput& in) {
    const double s = in.Stepover;
    if (in.Circle) return in.Width / s + 2;
    const double extent = in.AlongY ? in.Width : in.Height;
    return (extent - (s - in.ToolDiameter / 2)) / s + 2;
}

struct TFacer {
    const TMillFacingInput& in;
    tncpost& post;

    void Feed(double x, double y) { post.LinearMove(false, x, y, in.Depth, in.Feed); }
    void Loop(bool ccw, double x, double y, double cx, double cy) {
        post.ArcMove(ccw, x, y, in.Depth, cx, cy, in.LoopFeed);
    }

    // Half the length of the pass at offset y from the circle's centre: the
    // chord of the line nearer the centre decides, so that the tool covers
    // the circle between this pass and the next.
    double HalfLength(double y) const {
        const double r = in.Width / 2;
        const double d = y > 0 ? std::fabs(y) : std::fabs(y) - in.Stepover;
        if (std::fabs(d) > r || NearZero(std::fabs(d) - r)) return r / 4;
        return std::sqrt(r * r - d * d);
    }

    void Circle() {
        const double r = in.Width / 2, s = in.Stepover, sc = in.SideClearance;
        const double bx = in.BaseX, by = in.BaseY;
        double y = -r;
        double c = HalfLength(y);
        post.LinearMove(true, bx + c + sc, by + y, in.Clearance, in.Feed);
        Feed(bx + c + sc, by + y);
        do {
            c = HalfLength(y);
            Feed(bx - sc - c, by + y);
            if (y + s > r) break;
            Loop(false, bx - sc - c, by + y + s, bx - sc - c, by + y + s / 2);
            y += s;
            c = HalfLength(y);
            Feed(bx + c + sc, by + y);
            if (y >= r) break;
            Loop(true, bx + sc + c, by + y + s, bx + sc + c, by + y + s / 2);
            y += s;
        } while (y <= r);
    }

    // Passes along one axis (u), stepping along the other (v) from the
    // base: along X u is X, along Y u is Y, and the loops turn the other way.
    void Parallel(bool alongY) {
        const double s = in.Stepover, sc = in.SideClearance;
        const double u0 = (alongY ? in.BaseY : in.BaseX) - sc;
        const double u1 = (alongY ? in.BaseY + in.Height : in.BaseX + in.Width) + sc;
        const double vEnd = alongY ? in.BaseX + in.Width : in.BaseY + in.Height;
        auto at = [alongY](double u, double v, double& x, double& y) {
            x = alongY ? v : u;
            y = alongY ? u : v;
        };
        double x = 0, y = 0, cx = 0, cy = 0;
        auto feed = [&](double u, double v) {
            at(u, v, x, y);
            Feed(x, y);
        };
        // A loop at the pass end u from v to v + s, bulging outward.
        auto loop = [&](bool ccw, double u, double v) {
            at(u, v + s, x, y);
            at(u, v + s / 2, cx, cy);
            Loop(ccw != alongY, x, y, cx, cy);
        };
        const double r = in.ToolDiameter / 2;
        // The passes go on while the next one lies on the stock, and beyond
        // it while the last one's cut falls short of the far edge (a
        // stepover above the tool's radius), so that no strip stays uncut.
        auto more = [&](double last, double next) { return next <= vEnd || last + r < vEnd - ZeroTolerance; };
        double v = (alongY ? in.BaseX : in.BaseY) + s - r;
        at(u1, v, x, y);
        post.LinearMove(true, x, y, in.Clearance, in.Feed);
        feed(u1, v);
        for (;;) {
            feed(u0, v);
            if (!more(v, v + s)) break;
            loop(false, u0, v);
            v += s;
            feed(u1, v);
            // Made without a test: after the last pass it rises beyond the stock.
            loop(true, u1, v);
            const double last = v;
            v += s;
            if (!more(last, v)) break;
        }
    }
};

}  // namespace

std::string CheckMillFacingInput(const TMillFacingInput& in) {
    if (std::string m = StepoverMessage(in.Stepover); !m.empty()) return m;
    if (!(in.Width > 0) || (!in.Circle && !(in.Height > 0)))
        return in.Circle ? "The Diameter must be above zero" : "The Width and Height must be above zero";
    if (!in.Circle && !(in.ToolDiameter > 0)) return "The Tool Diameter must be above zero";
    // Each pass writes two blocks at most.
    if (!(PassCount(in) <= kCamMaxMoves / 2)) return "The facing needs more than 1000000 moves";
    return {};
}

TCamResult WriteMillFacingProgram(const TMillFacingInput& in, const std::string& machine, tncpost& post) {
    if (std::string m = CheckMillFacingInput(in); !m.empty()) return {m};
    return RunPost([&] {
        double angle = in.BaseAngle;
        // A circle is always cut along X and turned.
        if (in.Circle && in.AlongY) angle += 90;
        BeginMillProgram(post, machine);
        post.SetRotation(angle * DegToRad, in.BaseX, in.BaseY);
        TFacer f{in, post};
        if (in.Circle) f.Circle();
        else f.Parallel(in.AlongY);
        post.ZMove(true, in.Clearance, in.Feed);
        post.EndProgram();
    });
}

}  // namespace nv
