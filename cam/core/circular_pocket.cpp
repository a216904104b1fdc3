#include "cam/core/circular_pocket.h"

#include <algorithm>
#include <cmath>

#include "geometry/ncpost.h"
#include "shell/maths/wmathlib.h"

namespace nv {

std::vector<double> PocketLevels(double top, double step, double depth) {
    std::vector<double> levels;
    double z = top;
    for (;;) {
        z -= step;
        if (z <= depth) {
            levels.push_back(depth);
            return levels;
        }
        levels.push_back(z);
    }
}

namespace {

bool Roughs(const TCircularPocketInput& in) { return in.Procedure != 1; }
bool Finishes(const TCircularPocketInput& in) { return in.Procedure != 0; }

double LevelCount(double top, double step, double depth) { return std::max(0.0, (top - depth) / step) + 1; }

class TCircularPocket {
public:
    TCircularPocket(const TCircularPocketInput& in, tncpost& post) : in_(in), post_(post) {}

    void Run() {
        if (Roughs(in_)) {
            Approach();
            if (in_.Pattern == 2) {
                HelicalRough();
            } else {
                for (double z : RoughLevels()) RoughLevel(z);
            }
            if (in_.Procedure == 0) {
                Retract();
                return;
            }
            if (!in_.StayDown) Retract();
        } else {
            Approach();
        }
        FinishWall();
    }

private:
    double R() const { return in_.Radius - in_.ToolDiameter / 2; }
    // The tool-centre radius at which the tool fills the pilot hole.
    double P() const { return in_.PilotRadius - in_.ToolDiameter / 2; }
    std::vector<double> RoughLevels() const {
        if (!in_.RoughLevels) return {in_.Depth};
        return PocketLevels(in_.TopZ, std::fabs(in_.RoughStep), in_.Depth);
    }
    void Feed(double x, double y, double z, double feed) { post_.LinearMove(false, x, y, z, feed); }
    void Arc(double x, double cx, double feed) {
        post_.ArcMove(!in_.Clockwise, x, in_.CentreY, z_, cx, in_.CentreY, feed);
    }

    void Approach() {
        const double x = in_.Outward ? in_.CentreX : in_.CentreX + R();
        post_.LinearMove(true, x, in_.CentreY, in_.Clearance, in_.RoughFeed);
    }
    // Up to the clearance plane, off the wall by 0.001.
    void Retract() {
        double x = 0, y = 0, z = 0;
        post_.GetPosition(x, y, z);
        post_.LinearMove(true, x - 0.001, in_.CentreY, in_.Clearance, in_.RoughFeed);
    }

    // One ring of diameter d at the level; a helical ring descends to it
    // from where the tool is.
    void CircleRing(double feed, double d) {
        const double xc = in_.CentreX, s = in_.Stepover;
        if (!NearZero(in_.Draft)) d += 2 * std::tan(in_.Draft * DegToRad) * (z_ - in_.TopZ);
        Feed(xc + d / 2, in_.CentreY, helical_ ? post_.GetZ() : z_, feed);
        if (!spiral_) {
            Arc(xc + d / 2, xc, feed);
        } else if (in_.Outward) {
            Arc(xc - d / 2, xc, feed);
            Arc(xc + d / 2 + s, xc + s / 2, feed);
        } else {
            Arc(xc - d / 2, xc, feed);
            Arc(xc + d / 2 - s, xc - s / 2, feed);
        }
    }

    void RoughLevel(double z) {
        const double xc = in_.CentreX, yc = in_.CentreY, s = in_.Stepover;
        const double wall = R() - in_.Stock;
        z_ = z;
        helical_ = false;
        spiral_ = in_.Pattern == 1;
        if (in_.PlungeAtCentre) Feed(xc, yc, z, in_.ZFeed);
        if (in_.Outward) {
            Feed(std::max(xc + P(), xc), yc, z, in_.ZFeed);
            for (double r = P();; r += s) {
                if (spiral_ && r + s > wall) spiral_ = false;
                const bool last = r >= wall - ZeroTolerance;
                CircleRing(in_.RoughFeed, 2 * (last ? wall : r));
                if (last) break;
            }
            Feed(xc + P(), yc, z, in_.RoughFeed);
        } else {
            // From the wall allowance inward, the first ring a full circle
            // (a spiral's inner half would leave the wall uncut); the last
            // ring cleans the pilot hole's edge, never beyond the wall
            // allowance.
            const double edge = std::min(in_.PilotRadius + in_.Stock + in_.ToolDiameter / 2, wall);
            for (double r = wall;; r -= s) {
                const bool last = r < P() - ZeroTolerance;
                spiral_ = in_.Pattern == 1 && r != wall && !last;
                CircleRing(in_.RoughFeed, 2 * (last ? edge : r));
                if (last) break;
            }
        }
    }

    void HelicalRough() {
        const double xc = in_.CentreX, yc = in_.CentreY, wall = R() - in_.Stock;
        helical_ = true;
        spiral_ = false;
        const std::vector<double> levels = RoughLevels();
        for (double r = P() + in_.Stepover;; r += in_.Stepover) {
            const bool last = r >= wall - ZeroTolerance;
            if (last) r = wall;
            for (double z : levels) {
                z_ = z;
                CircleRing(in_.RoughFeed, 2 * r);
            }
            CircleRing(in_.RoughFeed, 2 * r);  // flat at the depth
            Feed(xc + P(), yc, in_.Depth, in_.RoughFeed);
            double x = 0, y = 0, z = 0;
            post_.GetPosition(x, y, z);
            post_.LinearMove(true, x, yc, in_.Clearance, in_.RoughFeed);
            if (last) break;
        }
    }

    void FinishWall() {
        const double xc = in_.CentreX, yc = in_.CentreY, ff = in_.FinishFeed;
        helical_ = in_.HelicalFinish;
        spiral_ = false;
        if (in_.FinishLevels) {
            for (double z : PocketLevels(in_.TopZ, std::fabs(in_.FinishStep), in_.Depth)) {
                z_ = z;
                if (in_.PlungeAtCentre) Feed(xc, yc, z, in_.ZFeed);
                CircleRing(ff, 2 * R());
            }
            if (helical_) CircleRing(ff, 2 * R());
        } else {
            z_ = in_.Depth;
            if (in_.StayDown && Roughs(in_)) {
                CircleRing(ff, 2 * R());
            } else {
                // Down at the centre, the ring's feed takes the tool out to
                // the wall at the depth, as in levels: a rapid from there back
                // up to the wall's start would cross the stock and whatever
                // lies between a bored pilot hole and the wall.
                if (in_.PlungeAtCentre) Feed(xc, yc, in_.Depth, in_.ZFeed);
                else post_.LinearMove(true, xc + R(), yc, in_.Clearance, ff);
                CircleRing(ff, 2 * R());
                if (helical_) CircleRing(ff, 2 * R());
            }
        }
        Retract();
    }

    const TCircularPocketInput& in_;
    tncpost& post_;
    double z_ = 0;
    bool helical_ = false, spiral_ = false;
};

}  // namespace

std::string CheckCircularPocketInput(const TCircularPocketInput& in) {
    const double d = in.ToolDiameter;
    if (!(d > 0)) return "The Tool Diameter must be above zero";
    if (!(2 * in.Radius > d)) return "Tool Too Big to fit";
    const double r = in.Radius - d / 2, p = in.PilotRadius - d / 2;
    double moves = 0;
    if (Roughs(in)) {
        if (std::string m = StepoverMessage(in.Stepover); !m.empty()) return m;
        if (in.PilotRadius > in.Radius) return "Pilot Hole Too Big";
        if (!(r - in.Stock > 0)) return "Tool Too Big to fit";
        if (in.RoughLevels && NearZero(in.RoughStep)) return "The -Z- Depth Per Rough Pass Cannot Be Zero";
        const double levels = in.RoughLevels ? LevelCount(in.TopZ, std::fabs(in.RoughStep), in.Depth) : 1;
        const double rings = (r - in.Stock - std::min(p, 0.0)) / in.Stepover + 2;
        moves += rings * (levels + 2) * 3 + levels * 3;
    }
    if (Finishes(in)) {
        if (in.FinishLevels && NearZero(in.FinishStep)) return "The -Z- Depth Per Finish Pass Cannot Be Zero";
        moves += 3 * (in.FinishLevels ? LevelCount(in.TopZ, std::fabs(in.FinishStep), in.Depth) : 1) + 6;
    }
    if (!(moves <= kCamMaxMoves)) return "The pocket needs more than 1000000 moves";
    return {};
}

TCamResult WriteCircularPocketProgram(const TCircularPocketInput& in, const std::string& machine, tncpost& post) {
    if (std::string m = CheckCircularPocketInput(in); !m.empty()) return {m};
    return RunPost([&] {
        BeginMillProgram(post, machine);
        post.SetToolValue(in.ToolDiameter);
        TCircularPocket(in, post).Run();
        post.EndProgram();
    });
}

}  // namespace nv
