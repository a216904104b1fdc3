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

    void AlongX() {
        const double s = in.Stepover, sc = in.SideClearance;
        const double left = in.BaseX - sc, right = in.BaseX + in.Width + sc, top = in.BaseY + in.Height;
        double y = in.BaseY + s - in.ToolDiameter / 2;
        post.LinearMove(true, right, y, in.Clearance, in.Feed);
        Feed(right, y);
        do {
            Feed(left, y);
            if (y + s > top) break;
            Loop(false, left, y + s, left, y + s / 2);
            y += s;
            Feed(right, y);
            Loop(true, right, y + s, right, y + s / 2);
            y += s;
        } while (y <= top);
    }

    void AlongY() {
        const double s = in.Stepover, sc = in.SideClearance;
        const double bottom = in.BaseY - sc, top = in.BaseY + in.Height + sc, right = in.BaseX + in.Width;
        double x = in.BaseX + s - in.ToolDiameter / 2;
        post.LinearMove(true, x, top, in.Clearance, in.Feed);
        Feed(x, top);
        do {
            Feed(x, bottom);
            if (x + s > right) break;
            Loop(true, x + s, bottom, x + s / 2, bottom);
            x += s;
            Feed(x, top);
            Loop(false, x + s, top, x + s / 2, top);
            x += s;
        } while (x <= right);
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
        post.SetMachine(machine);
        post.BeginProgram();
        post.AskArcTolerance();
        post.SetRotation(angle * DegToRad, in.BaseX, in.BaseY);
        TFacer f{in, post};
        if (in.Circle) f.Circle();
        else if (in.AlongY) f.AlongY();
        else f.AlongX();
        post.ZMove(true, in.Clearance, in.Feed);
        post.EndProgram();
    });
}

}  // namespace nv
