#include "cam/core/lathe_grooving.h"

#include <algorithm>
#include <cmath>

#include "geometry/ncpost.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

// The moves of one run, in (Z, R) with R a radius, through the writer's
// lathe mapping; keeps the tool's position for the pecks.
class TGroover {
public:
    TGroover(tncpost& post, const TLatheGroovingInput& in) : post_(post), in_(in) {}

    void Rapid(double z, double r) { Move(true, z, r); }
    void Feed(double z, double r) { Move(false, z, r); }
    void Arc(bool ccw, double z, double r, double cz, double cr) {
        post_.ArcMove(ccw, z, r, 0, cz, cr, in_.Feed);
        z_ = z;
        r_ = r;
    }
    void Dwell() {
        if (!NearZero(in_.Dwell)) post_.AddDwell(in_.Dwell);
    }
    void Plunge(bool pecking, double z, double r) {
        if (pecking) {
            const double z0 = z_, r0 = r_;
            const double l = std::hypot(z - z0, r - r0);
            const double a = std::atan2(r - r0, z - z0);
            for (double k = in_.PeckDepth; l > k; k += in_.PeckDepth) {
                Feed(z0 + k * std::cos(a), r0 + k * std::sin(a));
                if (!NearZero(in_.PeckRetract))
                    Feed(z0 + (k - in_.PeckRetract) * std::cos(a), r0 + (k - in_.PeckRetract) * std::sin(a));
            }
        }
        Feed(z, r);
    }
    double Z() const { return z_; }
    double R() const { return r_; }

private:
    void Move(bool rapid, double z, double r) {
        post_.LinearMove(rapid, z, r, 0, in_.Feed);
        z_ = z;
        r_ = r;
    }
    tncpost& post_;
    const TLatheGroovingInput& in_;
    double z_ = 0, r_ = 0;
};

int PlungeCount(double g, double w, double& step) {
    double n = RoundHalfEven(g / w) + 1;
    if (NearZero(g - w)) n = 1;
    step = g / n;
    return int(n);
}

void DiameterGroove(TGroover& t, const TLatheGroovingInput& in, int n, double step, double cr, double tr) {
    const double zr = in.Edit1, zl = in.Edit2, w = in.ToolWidth, clr = in.Clearance, rb = in.BottomRadius;
    const double rm = in.Edit3 / 2;
    const double rbot = in.Internal ? rm + in.Depth : rm - in.Depth;
    const double up = in.Internal ? -clr : clr;
    t.Rapid(in.FaceZ + std::abs(clr), in.Internal ? rm - std::abs(clr) : rm + std::abs(clr));
    double zp = in.FirstOption ? zr - w : zl;
    t.Rapid(zp, rm + up);
    for (int k = 1; k <= n; ++k) {
        t.Plunge(in.Peck, zp, rbot);
        t.Dwell();
        t.Rapid(zp, rm + up);
        if (k < n) {
            zp = in.FirstOption ? std::max(zr - w - k * step, zl) : std::min(zl + k * step, zr - w);
            t.Rapid(zp, rm + up);
        }
    }
    if (n > 1 || cr > 0) {
        const double rc = in.Internal ? rm + cr + tr : rm - cr - tr;
        const double bottom = in.Internal ? rbot - rb : rbot + rb;
        const double z1 = NearZero(cr) ? zl : zl - cr - tr;
        t.Rapid(z1, rm + up);
        t.Feed(z1, rm);
        if (cr > 0) {
            if (in.Chamfer) t.Feed(zl, rc);
            else t.Arc(in.Internal, zl, rc, z1, rc);
        }
        t.Plunge(false, t.Z(), bottom);
        t.Dwell();
        if (n > 1) t.Feed(t.Z() + 0.002, bottom);
        t.Rapid(t.Z(), rm + up);
        const double z2 = NearZero(cr) ? zr - w : zr - w + cr + tr;
        t.Rapid(z2, rm + up);
        t.Feed(z2, rm);
        if (cr > 0) {
            if (in.Chamfer) t.Feed(zr - w, rc);
            else t.Arc(!in.Internal, zr - w, rc, z2, rc);
        }
        t.Plunge(false, t.Z(), rbot);
        t.Dwell();
        t.Feed(zl + rb, rbot);
        if (n > 1) t.Feed(zl + rb + 0.002, rbot);
    }
    t.Rapid(t.Z(), rm + up);
    if (in.Internal) t.Rapid(in.FaceZ + std::abs(clr), rm + up);
}

void FaceGroove(TGroover& t, const TLatheGroovingInput& in, int n, double step, double cr, double tr) {
    const double r1 = std::min(in.Edit1, in.Edit2) / 2, r2 = std::max(in.Edit1, in.Edit2) / 2;
    const double zf = in.Edit3, w = in.ToolWidth, clr = in.Clearance, depth = in.Depth;
    double rp = in.FirstOption ? r1 : r2 - w;
    t.Rapid(zf + clr, rp);
    for (int k = 1; k <= n; ++k) {
        t.Plunge(in.Peck, zf - depth, rp);
        t.Dwell();
        t.Rapid(zf + clr, rp);
        if (k < n) {
            rp = in.FirstOption ? std::min(r1 + k * step, r2 - w) : std::max(r2 - w - k * step, r1);
            t.Rapid(zf + clr, rp);
        }
    }
    const double ro = NearZero(cr) ? r2 - w : r2 - w + cr + tr;
    t.Rapid(zf + clr, ro);
    if (cr > 0) {
        t.Feed(zf, ro);
        if (in.Chamfer) t.Feed(zf - cr - tr, r2 - w);
        else t.Arc(false, zf - cr - tr, r2 - w, zf - cr - tr, ro);
    }
    t.Feed(zf - depth, t.R());
    t.Dwell();
    if (!NearZero(t.R() - r1)) t.Feed(zf - depth, r1);
    t.Rapid(zf + clr, r1);
    const double ri = NearZero(cr) ? r1 : r1 - cr - tr;
    t.Rapid(zf + clr, ri);
    if (cr > 0) {
        t.Feed(zf, ri);
        if (in.Chamfer) t.Feed(zf - cr - tr, r1);
        else t.Arc(true, zf - cr - tr, r1, zf - cr - tr, ri);
    }
    t.Plunge(in.Peck, zf - depth, t.R());
    t.Dwell();
    t.Rapid(zf + clr, r1);
}

void PartOff(TGroover& t, const TLatheGroovingInput& in, double cr, double tr) {
    const double rmax = in.Edit1 / 2, rmin = in.Edit2 / 2, clr = in.Clearance;
    const double zc = in.Edit3 - in.ToolWidth;
    t.Rapid(zc, rmax + clr);
    if (!NearZero(cr)) {
        t.Feed(zc, rmax - cr);
        t.Rapid(zc, rmax + clr);
        t.Rapid(zc + cr + tr, rmax + clr);
        t.Feed(zc + cr + tr, rmax);
        if (cr > 0) {
            if (in.Chamfer) t.Feed(zc, rmax - cr - tr);
            else t.Arc(true, zc, rmax - cr - tr, zc + cr + tr, rmax - cr - tr);
        }
    }
    t.Plunge(in.Peck, t.Z(), rmin);
    t.Dwell();
    t.Rapid(t.Z(), rmax + clr);
}

}  // namespace

TCamResult WriteLatheGroovingProgram(const TLatheGroovingInput& in, const std::string& machine, tncpost& post) {
    if (in.Type < 0 || in.Type > 2) return {"Unknown groove type"};
    if (std::string m = FiniteMessage({in.Edit1, in.Edit2, in.Edit3, in.Depth, in.Corner, in.BottomRadius,
                                       in.ToolWidth, in.ToolCorner, in.Clearance, in.Dwell, in.Feed, in.FaceZ,
                                       in.PeckDepth, in.PeckRetract});
        !m.empty())
        return {m};
    if (in.Peck && in.PeckDepth <= 0) return {"The Peck Depth must be above zero"};
    if (in.Peck && (in.PeckRetract < 0 || in.PeckRetract >= in.PeckDepth))
        return {"The Peck Retract must be below the Peck Depth"};
    int n = 1;
    double step = 0;
    if (in.Type != 2) {
        const double g = in.Type == 0 ? std::abs(in.Edit2 - in.Edit1) : std::abs(in.Edit1 - in.Edit2) / 2;
        if (in.ToolWidth <= 0) return {"Zero width Groove Tool"};
        if (in.Type == 0 && NearZero(g)) return {"Zero width Groove"};
        if (!(NearZero(g - in.ToolWidth) || g >= in.ToolWidth)) return {"Tool to big to fit"};
        // Finite values may still overflow to a quotient that is no number.
        if (!(g / in.ToolWidth <= kCamMaxMoves / 4)) return {"The groove needs more than 1000000 moves"};
        n = PlungeCount(g, in.ToolWidth, step);
    }
    if (in.Peck) {
        // Every plunge is at most the whole depth or diameter.
        const double longest = std::abs(in.Depth) + std::abs(in.Edit1) + std::abs(in.Edit2) + std::abs(in.Clearance);
        if (!(longest / in.PeckDepth * (n + 2) <= kCamMaxMoves / 2)) return {"The pecking needs more than 1000000 moves"};
    }
    const double cr = in.Corner;
    const double tr = NearZero(cr) ? 0 : in.ToolCorner;
    return RunPost([&] {
        BeginLatheProgram(post, machine);
        TGroover t(post, in);
        switch (in.Type) {
            case 0: DiameterGroove(t, in, n, step, cr, tr); break;
            case 1: FaceGroove(t, in, n, step, cr, tr); break;
            default: PartOff(t, in, cr, tr); break;
        }
        post.EndProgram();
    });
}

}  // namespace nv
