#pragma once
// The region a program cuts in the XY plane: the tool-centre path of its
// feed moves and arcs below a plane, swept by the tool radius, computed with
// Clipper as an oracle independent of the generators.
#include <clipper.hpp>

#include <cmath>
#include <vector>

#include "cam_test_kit.h"

namespace nv::test {

inline constexpr double kClipScale = 1e6;

inline ClipperLib::IntPoint ClipPoint(double x, double y) {
    return {static_cast<ClipperLib::cInt>(std::llround(x * kClipScale)),
            static_cast<ClipperLib::cInt>(std::llround(y * kClipScale))};
}

inline double ClipArea(const ClipperLib::Paths& paths) {
    double a = 0;
    for (const auto& p : paths) a += ClipperLib::Area(p);
    return a / (kClipScale * kClipScale);
}

// The tool-centre path of every feed move and arc whose start and end lie
// at or below cutZ, swept by the tool radius. The run starts at (x0, y0, z0).
inline ClipperLib::Paths CutRegion(const Rs274Run& run, double toolRadius, double cutZ, double x0 = 0,
                                   double y0 = 0, double z0 = 1e9) {
    ClipperLib::ClipperOffset offset(2.0, 2e-5 * kClipScale);
    ClipperLib::Path path;
    auto flush = [&] {
        if (!path.empty()) offset.AddPath(path, ClipperLib::jtRound, ClipperLib::etOpenRound);
        path.clear();
    };
    double x = x0, y = y0, z = z0;
    for (const Rs274Move& m : run.Moves) {
        const bool cuts = m.Kind != "rapid" && z <= cutZ + 1e-9 && m.Z <= cutZ + 1e-9;
        if (!cuts) {
            flush();
        } else {
            if (path.empty()) path.push_back(ClipPoint(x, y));
            if (m.Kind == "arc") {
                const double a0 = std::atan2(y - m.CY, x - m.CX);
                double a1 = std::atan2(m.Y - m.CY, m.X - m.CX);
                const double r = m.R0;
                double sweep = a1 - a0;
                const double twoPi = 2 * M_PI;
                if (m.Turns > 0) {
                    while (sweep <= 1e-9) sweep += twoPi;
                    sweep += (m.Turns - 1) * twoPi;
                } else {
                    while (sweep >= -1e-9) sweep -= twoPi;
                    sweep += (m.Turns + 1) * twoPi;
                }
                const double step = 2 * std::acos(1 - std::min(1.0, 2e-5 / std::max(r, 1e-9)));
                const int n = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / step)));
                for (int i = 1; i <= n; ++i) {
                    const double a = a0 + sweep * i / n;
                    path.push_back(ClipPoint(m.CX + r * std::cos(a), m.CY + r * std::sin(a)));
                }
            } else {
                path.push_back(ClipPoint(m.X, m.Y));
            }
        }
        x = m.X, y = m.Y, z = m.Z;
    }
    flush();
    ClipperLib::Paths swept;
    offset.Execute(swept, toolRadius * kClipScale);
    return swept;
}

inline ClipperLib::Path RectanglePath(double x0, double y0, double x1, double y1) {
    return {ClipPoint(x0, y0), ClipPoint(x1, y0), ClipPoint(x1, y1), ClipPoint(x0, y1)};
}

// A rectangle with rounded corners (radius 0: sharp), counter-clockwise.
inline ClipperLib::Path RoundedRectanglePath(double xc, double yc, double w, double h, double rc) {
    ClipperLib::Path p;
    const double cx[4] = {xc + w / 2 - rc, xc - w / 2 + rc, xc - w / 2 + rc, xc + w / 2 - rc};
    const double cy[4] = {yc - h / 2 + rc, yc - h / 2 + rc, yc + h / 2 - rc, yc + h / 2 - rc};
    // Corner order: lower right, lower left, upper left, upper right; walk
    // counter-clockwise through them in the order LR, UR, UL, LL.
    const int order[4] = {0, 3, 2, 1};
    const double from[4] = {-M_PI / 2, 0, M_PI / 2, M_PI};
    for (int k = 0; k < 4; ++k) {
        const int c = order[k];
        const int n = rc > 0 ? 90 : 1;
        for (int i = 0; i <= n; ++i) {
            const double a = from[k] + (M_PI / 2) * i / std::max(n, 1);
            p.push_back(ClipPoint(cx[c] + rc * std::cos(a), cy[c] + rc * std::sin(a)));
        }
    }
    return p;
}

inline ClipperLib::Path CirclePath(double xc, double yc, double r, int n = 720) {
    ClipperLib::Path p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        p.push_back(ClipPoint(xc + r * std::cos(a), yc + r * std::sin(a)));
    }
    return p;
}

// The area of a outside b.
inline double AreaOutside(const ClipperLib::Paths& a, const ClipperLib::Paths& b) {
    ClipperLib::Clipper c;
    c.AddPaths(a, ClipperLib::ptSubject, true);
    c.AddPaths(b, ClipperLib::ptClip, true);
    ClipperLib::Paths diff;
    c.Execute(ClipperLib::ctDifference, diff, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return ClipArea(diff);
}

inline ClipperLib::Paths Grown(const ClipperLib::Path& p, double by) {
    ClipperLib::ClipperOffset o(2.0, 2e-5 * kClipScale);
    o.AddPath(p, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    o.Execute(out, by * kClipScale);
    return out;
}

inline ClipperLib::Path Rotated(ClipperLib::Path p, double degrees, double cx, double cy) {
    const double a = degrees * M_PI / 180;
    for (auto& q : p) {
        const double x = q.X / kClipScale - cx, y = q.Y / kClipScale - cy;
        q = ClipPoint(cx + x * std::cos(a) - y * std::sin(a), cy + x * std::sin(a) + y * std::cos(a));
    }
    return p;
}

// rs274 prints four decimals: the cut is judged to within 2e-4.
inline constexpr double kCutSlack = 2e-4;

// The cut covers the target (but for a hole in it) and stays inside it
// grown by margin.
inline void ExpectCutCovers(const ClipperLib::Paths& cut, const ClipperLib::Path& target, double margin,
                            const ClipperLib::Path& hole = {}) {
    ClipperLib::Paths inner = Grown(target, -kCutSlack);
    if (!hole.empty()) {
        ClipperLib::Clipper c;
        c.AddPaths(inner, ClipperLib::ptSubject, true);
        c.AddPaths(Grown(hole, kCutSlack), ClipperLib::ptClip, true);
        c.Execute(ClipperLib::ctDifference, inner, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    }
    EXPECT_LT(AreaOutside(inner, cut), 1e-7) << "the cut leaves part of the target uncut";
    EXPECT_LT(AreaOutside(cut, Grown(target, margin + kCutSlack)), 1e-7) << "the cut reaches outside";
}

}  // namespace nv::test
