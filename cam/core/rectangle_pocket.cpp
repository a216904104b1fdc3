#include "cam/core/rectangle_pocket.h"

#include <algorithm>
#include <cmath>

#include "cam/core/circular_pocket.h"
#include "geometry/ncpost.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

bool Roughs(const TRectanglePocketInput& in) { return in.Procedure != 1; }
bool Finishes(const TRectanglePocketInput& in) { return in.Procedure != 0; }

// The corner radius the passes use: a slot's ends are half circles; a
// rectangle whose corners just meet is accepted as one with half-round ends.
double CornerRadius(const TRectanglePocketInput& in) {
    if (in.Slot) return in.Height / 2;
    double rc = in.CornerRadius;
    if (NearZero(std::min(in.Width, in.Height) - 2 * rc)) rc -= 0.0005;
    return rc;
}

// The inset of the roughing rings' rectangle from the walls.
double RingInset(const TRectanglePocketInput& in) {
    const double rc = CornerRadius(in);
    return NearZero(rc) ? 0 : rc - 0.00005;
}

// The offsets (tool edge from the wall) of the contour passes of one level.
std::vector<double> ContourOffsets(const TRectanglePocketInput& in) {
    std::vector<double> offsets;
    double o = RingInset(in);
    do {
        o = std::max(o - in.Stepover, in.Stock);
        // A pass whose tool would reach past the opposite wall is left out:
        // the rings and the narrower passes cut that middle.
        if (in.ToolDiameter + o <= std::min(in.Width, in.Height) + ZeroTolerance) offsets.push_back(o);
    } while (o > in.Stock);
    return offsets;
}

std::vector<double> Levels(const TRectanglePocketInput& in) {
    if (!in.Levels) return {in.Depth};
    return PocketLevels(in.TopZ, std::fabs(in.LevelStep), in.Depth);
}

class TRectanglePocket {
public:
    TRectanglePocket(const TRectanglePocketInput& in, tncpost& post) : in_(in), post_(post) {}

    void Run() {
        double z = in_.Depth;
        if (Roughs(in_)) {
            const std::vector<TPocketRing> rings = RectanglePocketRings(in_);
            const std::vector<double> offsets = ContourOffsets(in_);
            for (double level : Levels(in_)) {
                z = level;
                Entry(z);
                for (const TPocketRing& ring : rings)
                    for (const TCamPoint& p : ring) Feed(p.X, p.Y, z);
                for (double o : offsets) ContourPass(o, z);
            }
        }
        if (Finishes(in_)) ContourPass(0, in_.Depth);
        post_.ZMove(true, in_.Clearance, in_.ZFeed);
    }

private:
    void Feed(double x, double y, double z) { post_.LinearMove(false, x, y, z, in_.Feed); }
    bool Ccw() const { return !in_.Clockwise; }

    void Entry(double z) {
        const double xc = in_.CentreX, yc = in_.CentreY;
        post_.LinearMove(true, xc, yc, in_.Clearance, in_.ZFeed);
        if (in_.HelicalEntry) {
            const double x = xc + (in_.ToolDiameter - in_.EntryDiameter) / 2;
            post_.LinearMove(true, x, yc, in_.Clearance, in_.ZFeed);
            post_.ArcMove(Ccw(), x, yc, z, xc, yc, in_.ZFeed);
        } else {
            post_.LinearMove(false, xc, yc, z, in_.ZFeed);
        }
    }

    // A corner from the tool's position to (x, y) about (cx, cy); a straight
    // move when the pass's corners are sharp.
    void Corner(bool sharp, double x, double y, double cx, double cy, double z) {
        if (sharp) Feed(x, y, z);
        else post_.ArcMove(Ccw(), x, y, z, cx, cy, in_.Feed);
    }

    // The tool-centre path at r = D/2 + o from the walls. A corner radius
    // smaller than r gives sharp corners for this pass only: the user's
    // radius holds for every other pass.
    void ContourPass(double o, double z) {
        const double xc = in_.CentreX, yc = in_.CentreY, w2 = in_.Width / 2, h2 = in_.Height / 2;
        const double r = in_.ToolDiameter / 2 + o;
        double rc = CornerRadius(in_);
        const bool sharp = !(rc - r > 0);
        if (sharp) rc = r;
        const double xL = xc - w2 + r, xR = xc + w2 - r, yB = yc - h2 + r, yT = yc + h2 - r;
        const double left = xc - w2 + rc, right = xc + w2 - rc, low = yc - h2 + rc, high = yc + h2 - rc;
        const double p1x = in_.Clockwise ? right : left;
        if (in_.Procedure == 1) {
            post_.LinearMove(true, p1x, yB, in_.Clearance, in_.ZFeed);
            post_.ZMove(false, z, in_.ZFeed);
        } else {
            Feed(p1x, yB, z);
        }
        // Each side: along it to (sx, sy), then round the corner to (ex, ey)
        // about (cx, cy). A slot turns about each end by a half circle.
        struct Side {
            double sx, sy, ex, ey, cx, cy;
        };
        std::vector<Side> sides;
        if (in_.Slot) {
            const double first = in_.Clockwise ? left : right, second = in_.Clockwise ? right : left;
            sides = {{first, yB, first, yT, first, yc}, {second, yT, second, yB, second, yc}};
        } else if (in_.Clockwise) {
            sides = {{left, yB, xL, low, left, low},
                     {xL, high, left, yT, left, high},
                     {right, yT, xR, high, right, high},
                     {xR, low, right, yB, right, low}};
        } else {
            sides = {{right, yB, xR, low, right, low},
                     {xR, high, right, yT, right, high},
                     {left, yT, xL, high, left, high},
                     {xL, low, left, yB, left, low}};
        }
        for (const Side& e : sides) {
            Feed(e.sx, e.sy, z);
            Corner(sharp, e.ex, e.ey, e.cx, e.cy, z);
        }
    }

    const TRectanglePocketInput& in_;
    tncpost& post_;
};

}  // namespace

std::vector<TPocketRing> RectanglePocketRings(const TRectanglePocketInput& in) {
    std::vector<TPocketRing> rings;
    if (in.Slot) return rings;
    const double cr = RingInset(in);
    const double a = in.Width / 2 - cr, b = in.Height / 2 - cr;
    auto ring = [&](double m) {
        const double x0 = in.CentreX - (a - m), x1 = in.CentreX + (a - m);
        const double y0 = in.CentreY - (b - m), y1 = in.CentreY + (b - m);
        // Cut clockwise from the lower right corner, or counter-clockwise
        // from the lower left.
        if (in.Clockwise) rings.push_back({{x1, y0}, {x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
        else rings.push_back({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
    };
    // Rings from the outside in, while the next offset still fits inside
    // the inset rectangle.
    const double half = std::min(a, b);
    double m = in.ToolDiameter / 2 + in.Stock, last = -1;
    for (; half - m > ZeroTolerance; m += in.Stepover) ring(last = m);
    // An innermost ring wider than the tool would leave an island in the
    // middle: one more pass along the centre line cuts it.
    if (last >= 0 && half - last > in.ToolDiameter / 2 + ZeroTolerance) ring(half);
    std::reverse(rings.begin(), rings.end());
    return rings;
}

std::string CheckRectanglePocketInput(const TRectanglePocketInput& in) {
    const double d = in.ToolDiameter, small = std::min(in.Width, in.Height);
    if (!(d > 0)) return "The Tool Diameter must be above zero";
    if (in.Slot && in.Width < in.Height - ZeroTolerance) return "The Width of a Slot must not be less than its Height";
    if (!in.Slot) {
        if (!(in.CornerRadius >= 0)) return "The Corner Radius must not be negative";
        if (!(small - 2 * CornerRadius(in) > 0)) return "Corner Radius is Too Large To Fit";
    }
    if (!(small > d)) return "Tool Too Big to fit";
    double moves = 10;
    if (Roughs(in)) {
        if (std::string m = StepoverMessage(in.Stepover); !m.empty()) return m;
        if (!(small > d + 2 * in.Stock)) return "Tool Too Big to fit";
        if (in.Levels && NearZero(in.LevelStep)) return "The -Z- Depth Per Pass Cannot Be Zero";
        if (in.HelicalEntry) {
            if (!(in.EntryDiameter > d)) return "The Entry Diameter must be larger than the Tool Diameter";
            if (in.EntryDiameter > small) return "The Entry Diameter is Too Large To Fit";
        }
        const double levels =
            in.Levels ? std::max(0.0, (in.TopZ - in.Depth) / std::fabs(in.LevelStep)) + 1 : 1;
        const double rings = small / 2 / in.Stepover + 1;
        const double passes = (RingInset(in) - std::min(in.Stock, 0.0)) / in.Stepover + 2;
        moves += levels * (5 * rings + 9 * passes + 3);
    }
    if (!(moves <= kCamMaxMoves)) return "The pocket needs more than 1000000 moves";
    return {};
}

TCamResult WriteRectanglePocketProgram(const TRectanglePocketInput& in, const std::string& machine,
                                       tncpost& post) {
    if (std::string m = CheckRectanglePocketInput(in); !m.empty()) return {m};
    return RunPost([&] {
        BeginMillProgram(post, machine);
        post.SetRotation(in.BaseAngle * DegToRad, in.CentreX, in.CentreY);
        TRectanglePocket(in, post).Run();
        post.EndProgram();
    });
}

}  // namespace nv
