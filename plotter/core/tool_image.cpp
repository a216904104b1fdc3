#include "plotter/core/tool_image.h"

#include <algorithm>
#include <cmath>

#include "plotter/core/operations.h"
#include "plotter/core/rwindow.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

struct Pt {
    double x = 0, y = 0;
};

Pt Polar(Pt c, double r, double a) { return {c.x + r * std::cos(a), c.y + r * std::sin(a)}; }

// The intersection of the line through p in direction a with the line through q1-q2.
bool Cut(Pt p, double a, Pt q1, Pt q2, Pt& out) {
    int code = 0;
    LineLineIntersection(code, p.x, p.y, p.x + std::cos(a), p.y + std::sin(a), q1.x, q1.y, q2.x, q2.y);
    if (code != 0) return false;
    out = {IntersectX1, IntersectY1};
    return true;
}

// Moves the segment by d to the right of its direction.
void OffsetSegment(Pt& a, Pt& b, double d) {
    double ang = std::atan2(b.y - a.y, b.x - a.x) - HalfPi;
    a = Polar(a, d, ang);
    b = Polar(b, d, ang);
}

}  // namespace

void TToolImage::ResetToolImage() {
    for (auto& e : items_) e.EntityType = TiNone;
    next_ = 1;
}

void TToolImage::AddEntity(uint8_t type, double p1, double p2, double p3, double p4, double p5, double p6) {
    if (next_ > ToolImageCapacity) return;
    TToolImageEntity& e = items_[size_t(next_ - 1)];
    e = TToolImageEntity{};
    e.EntityType = type;
    if (type == TiPoint) {
        e.P1 = p1, e.P2 = p2, e.P3 = p3;
    } else if (type == TiLine) {
        e.P1 = p1, e.P2 = p2, e.P3 = p3, e.P4 = p4, e.P5 = p5, e.P6 = p6;
    } else if (type == TiArc) {
        e.P1 = p1, e.P2 = p2, e.P3 = p3, e.P6 = p4, e.P4 = p5, e.P5 = p6;
    }
    ++next_;
}

void TToolImage::RotateToolImage(double angleDegrees, double cx, double cy) {
    const double a = angleDegrees * DegToRad;
    for (int n = 1; n < next_ && n <= ToolImageCapacity; ++n) {
        TToolImageEntity& e = items_[size_t(n - 1)];
        if (e.EntityType == TiPoint || e.EntityType == TiArc) {
            RotatePoint(e.P1, e.P2, cx, cy, a);
            // A partial arc turns with its centre, so it keeps meeting the edges drawn from its ends.
            if (e.EntityType == TiArc) {
                e.P4 += a;
                e.P5 += a;
            }
        } else if (e.EntityType == TiLine) {
            RotatePoint(e.P1, e.P2, cx, cy, a);
            RotatePoint(e.P4, e.P5, cx, cy, a);
        }
    }
}

void TToolImage::TranslateToolImage(double dx, double dy) {
    for (int n = 1; n < next_ && n <= ToolImageCapacity; ++n) {
        TToolImageEntity& e = items_[size_t(n - 1)];
        if (e.EntityType == TiPoint || e.EntityType == TiArc || e.EntityType == TiLine) {
            e.P1 += dx;
            e.P2 += dy;
        }
        if (e.EntityType == TiLine) {
            e.P4 += dx;
            e.P5 += dy;
        }
    }
}

void TToolImage::MirrorToolImage(double x1, double y1, double x2, double y2) {
    double a = VectorAngle(x2 - x1, y2 - y1);
    if (a == NoValue) return;
    const double lx = x1 + std::cos(a), ly = y1 + std::sin(a);
    auto mirror = [&](double& x, double& y) {
        double d = SignedLineDistance(x, y, x1, y1, lx, ly);
        x += 2 * d * std::cos(a + HalfPi);
        y += 2 * d * std::sin(a + HalfPi);
    };
    for (int n = 1; n < next_ && n <= ToolImageCapacity; ++n) {
        TToolImageEntity& e = items_[size_t(n - 1)];
        if (e.EntityType == TiPoint || e.EntityType == TiArc) {
            mirror(e.P1, e.P2);
            if (e.EntityType == TiArc) {
                // Reflected angles, exchanged so the arc still runs counter-clockwise.
                double start = 2 * a - e.P5, end = 2 * a - e.P4;
                e.P4 = start;
                e.P5 = end;
            }
        } else if (e.EntityType == TiLine) {
            mirror(e.P1, e.P2);
            mirror(e.P4, e.P5);
        }
    }
}

void TToolImage::BuildMillToolImage(int kind, double diameter, double B, double C, double A, double) {
    const double r = diameter / 2;
    if (kind == 0) {
        if (C > 0) {
            for (int t = 0; t < 360; t += 90) {
                double c = std::cos(t * DegToRad), s = std::sin(t * DegToRad);
                AddEntity(TiLine, r * c, r * s, B, r * c, r * s, B + C);
            }
            AddEntity(TiArc, 0, 0, B + C, r, 0, TwoPi);
        }
        AddEntity(TiArc, 0, 0, B, r, 0, TwoPi);
        if (B > 0 && B < r) AddEntity(TiArc, 0, 0, 0, r - B, 0, TwoPi);
        if (B > 0) {
            const double xc = r - B, step = 10 * DegToRad;
            for (int copy = 0; copy < 4; ++copy) {
                for (int i = 1; i >= -8; --i) {
                    double u1 = B * std::cos((i - 1) * step) + xc, z1 = B * std::sin((i - 1) * step) + B;
                    double u2 = B * std::cos(i * step) + xc, z2 = B * std::sin(i * step) + B;
                    switch (copy) {
                        case 0: AddEntity(TiLine, u1, 0, z1, u2, 0, z2); break;
                        case 1: AddEntity(TiLine, -u1, 0, z1, -u2, 0, z2); break;
                        case 2: AddEntity(TiLine, 0, u1, z1, 0, u2, z2); break;
                        default: AddEntity(TiLine, 0, -u1, z1, 0, -u2, z2); break;
                    }
                }
            }
        }
    } else if (kind == 1) {
        if (NearZero(A)) A = 118;
        const double h = r * TanChecked(HalfPi - A / 2 * DegToRad);
        if (C > 0) {
            AddEntity(TiArc, 0, 0, h, r, 0, TwoPi);
            AddEntity(TiArc, 0, 0, C, r, 0, TwoPi);
            for (int t = 0; t < 360; t += 45) {
                double c = std::cos(t * DegToRad), s = std::sin(t * DegToRad);
                AddEntity(TiLine, r * c, r * s, h, r * c, r * s, C);
                AddEntity(TiLine, 0, 0, 0, r * c, r * s, h);
            }
        }
    }
    RotateToolImage(10, 0, 0);
}

void TToolImage::OrientationStep(int orientation) {
    switch (orientation) {
        case 1: RotateToolImage(-90, 0, 0); break;
        case 3: MirrorToolImage(1, 0, 0, 0); break;
        case 4:
            RotateToolImage(-90, 0, 0);
            MirrorToolImage(1, 0, 0, 0);
            break;
        case 5:
            MirrorToolImage(1, 0, 0, 0);
            RotateToolImage(-90, 0, 0);
            break;
        default: break;
    }
}

void TToolImage::BuildLatheToolImage(int kind, int orientation, const double v[7]) {
    auto line = [this](Pt a, Pt b) { AddEntity(TiLine, a.x, a.y, 0, b.x, b.y, 0); };
    auto arc = [this](Pt c, double r, double a0, double a1) { AddEntity(TiArc, c.x, c.y, 0, r, a0, a1); };
    if (kind < 0 || kind > 6) return;
    if (kind <= 2) {
        const double A = v[0] * DegToRad, Rl = v[1] * DegToRad, E = v[2], R = v[3], HL = v[4], HW = v[5],
                     IC = v[6];
        const Pt c{R, R};
        arc(c, R, PiValue + Rl, TwoPi - A + Rl);
        Pt S1 = Polar(c, R, TwoPi - A + Rl), Pa;
        if (!Cut(S1, HalfPi - A + Rl, {HW, 0}, {HW, 1}, Pa)) Pa = S1;
        line(S1, Pa);
        line(Pa, {Pa.x, HL});
        line({Pa.x, HL}, {E, HL});
        Pt S2 = Polar(c, R, PiValue + Rl), Pb, Pc, second;
        bool haveB = Cut(S2, HalfPi + Rl, {E, 0}, {E, 1}, Pb);
        bool haveC = Cut(S2, HalfPi + Rl, {0, HW}, {1, HW}, Pc);
        if (haveC && Pc.x < E) {
            line(S2, Pc);
            line(Pc, {E, HW});
            line({E, HW}, {E, HL});
            second = Pc;
        } else {
            if (!haveB) Pb = S2;
            line(S2, Pb);
            line(Pb, {E, HL});
            second = Pb;
        }
        Pt a1 = S1, a2 = Pa, b1 = S2, b2 = second;
        OffsetSegment(a1, a2, -IC / 2);
        OffsetSegment(b1, b2, IC / 2);
        int code = 0;
        LineLineIntersection(code, a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y);
        if (code == 0) arc({IntersectX1, IntersectY1}, IC / 2, 0, TwoPi);
        OrientationStep(orientation);
    } else if (kind == 3) {
        const double Rl = v[1] * DegToRad, E = v[2], R = v[3], HL = v[4], HW = v[5];
        const Pt c{R, R};
        arc(c, R, 0, TwoPi);
        int code = 0;
        LineCircleIntersection(code, E, 0, E, 1, R, R, R);
        if (code == 0) {
            Pt Q = IntersectY1 >= IntersectY2 ? Pt{IntersectX1, IntersectY1} : Pt{IntersectX2, IntersectY2};
            line(Q, {Q.x, HL});
            line({Q.x, HL}, {HW, HL});
        }
        Pt T = Polar(c, R, ThreeHalfPi + Rl), P;
        if (Cut(T, Rl, {HW, 0}, {HW, 1}, P)) {
            line(T, P);
            line(P, {P.x, HL});
        }
        OrientationStep(orientation);
    } else if (kind == 4) {
        const double W = v[0], E = v[2], I = v[3], HL = v[4], HW = v[5];
        const double A = NearZero(v[1]) ? 60 : v[1];
        const double h = I * TanChecked(HalfPi - A / 2 * DegToRad);
        if (orientation == 1 || orientation == 4) {
            const Pt pts[] = {{0, 0}, {0, HW - h}, {I, HW}, {W, HW - h}, {W, HW - E}, {HL, HW - E}, {HL, 0}, {0, 0}};
            for (int i = 0; i < 7; ++i) line(pts[i], pts[i + 1]);
            TranslateToolImage(0, -HW);
            if (orientation == 4) MirrorToolImage(1, 0, 0, 0);
        } else {
            const Pt pts[] = {{0, h}, {0, HL}, {HW, HL}, {HW, E}, {W, E}, {W, h}, {I, 0}, {0, h}};
            for (int i = 0; i < 7; ++i) line(pts[i], pts[i + 1]);
            if (orientation == 3) MirrorToolImage(1, 0, 0, 0);
            if (orientation == 5) {
                MirrorToolImage(1, 0, 0, 0);
                RotateToolImage(-90, 0, 0);
            }
        }
    } else if (kind == 5) {
        const double W = v[0], E = v[2], R = v[3], HL = v[4], HW = v[5];
        if (orientation == 1 || orientation == 4) {
            line({0, 0}, {0, HW - R});
            if (R > 0) arc({R, HW - R}, R, HalfPi, PiValue);
            if (2 * R < W) line({R, HW}, {W - R, HW});
            if (R > 0) arc({W - R, HW - R}, R, 0, HalfPi);
            const Pt pts[] = {{W, HW - R}, {W, HW - E}, {HL, HW - E}, {HL, 0}, {0, 0}};
            for (int i = 0; i < 4; ++i) line(pts[i], pts[i + 1]);
            TranslateToolImage(0, -HW);
            if (orientation == 4) MirrorToolImage(1, 0, 0, 0);
        } else {
            const Pt pts[] = {{0, R}, {0, HL}, {HW, HL}, {HW, E}, {W, E}, {W, R}};
            for (int i = 0; i < 5; ++i) line(pts[i], pts[i + 1]);
            if (R > 0) arc({W - R, R}, R, ThreeHalfPi, TwoPi);
            if (2 * R < W) line({W - R, 0}, {R, 0});
            if (R > 0) arc({R, R}, R, PiValue, ThreeHalfPi);
            if (orientation == 3) MirrorToolImage(1, 0, 0, 0);
            if (orientation == 5) {
                MirrorToolImage(1, 0, 0, 0);
                RotateToolImage(-90, 0, 0);
            }
        }
    } else {
        const double A = NearZero(v[0]) ? 118 : v[0];
        const double r = v[3] / 2, L = v[4];
        const double h = r * TanChecked(HalfPi - A / 2 * DegToRad);
        line({0, 0}, {h, r});
        line({0, 0}, {h, -r});
        line({h, r}, {h, -r});
        line({h, r}, {L, r});
        line({h, -r}, {L, -r});
        arc({L, r / 2}, r / 2, ThreeHalfPi, TwoPi);
        arc({L, r / 2}, r / 2, 0, HalfPi);
        arc({L, -r / 2}, r / 2, HalfPi, ThreeHalfPi);
    }
}

void TToolImage::BuildOperationToolImage(const TOperationRecord& op) {
    ResetToolImage();
    const int shape = int(std::lround(op.ToolShape));
    if (shape == 0) {
        BuildMillToolImage(0, op.ToolDiameter, op.CornerRadius, op.ShapeParam1, 0);
    } else if (shape == 1) {
        BuildMillToolImage(1, op.ToolDiameter, 0, op.ShapeParam1, op.ShapeParam2);
    } else {
        const double v[7] = {op.ShapeParam1, op.ShapeParam2, op.ShapeParam3, op.ShapeParam4,
                             op.ShapeParam5, op.ShapeParam6, op.ShapeParam7};
        BuildLatheToolImage(shape - 2, int(std::lround(op.LatheComp)) - 1, v);
    }
}

void TToolImage::ToolImageExtents(double& xmin, double& ymin, double& xmax, double& ymax) const {
    if (next_ <= 1) {
        xmin = ymin = -1;
        xmax = ymax = 5;
        return;
    }
    xmin = ymin = 1000;
    xmax = ymax = -1000;
    for (int n = 1; n < next_ && n <= ToolImageCapacity; ++n) {
        const TToolImageEntity& e = items_[size_t(n - 1)];
        if (e.EntityType == TiLine) {
            xmin = std::min({xmin, e.P1, e.P4});
            xmax = std::max({xmax, e.P1, e.P4});
            ymin = std::min({ymin, e.P2, e.P5});
            ymax = std::max({ymax, e.P2, e.P5});
        } else if (e.EntityType == TiArc) {
            double a, b, c, d;
            ArcExtents(a, b, c, e.P1, e.P2, std::fabs(e.P6), e.P4, e.P5, d);
            xmin = std::min(xmin, a);
            ymin = std::min(ymin, b);
            xmax = std::max(xmax, c);
            ymax = std::max(ymax, d);
        }
    }
    xmax *= 1.1;
    ymax *= 1.1;
    xmin = NearZero(xmin) ? -0.1 : xmin * 0.9;
    ymin = NearZero(ymin) ? -0.1 : ymin * 0.9;
}

void TToolImage::DrawToolImage(Trwindow& w, TPlotCanvas& c, double x, double y, double z, bool keepPenMode) const {
    w.SetRecording(false);
    if (!keepPenMode) c.SetPenMode(TPlotPenMode::Copy);
    w.SetLineStyle(c, 0);
    for (int n = 1; n <= ToolImageCapacity; ++n) {
        const TToolImageEntity& e = items_[size_t(n - 1)];
        if (e.EntityType == TiNone) break;
        if (e.EntityType == TiPoint) {
            w.DrawCross(c, x + e.P1, y + e.P2, z + e.P3);
        } else if (e.EntityType == TiLine) {
            w.MoveTo(c, x + e.P1, y + e.P2, z + e.P3);
            w.LineTo(c, x + e.P4, y + e.P5, z + e.P6);
        } else if (e.EntityType == TiArc) {
            w.DrawArc(c, true, x + e.P1, y + e.P2, e.P6, e.P4, e.P5, z + e.P3, 0);
        }
    }
    if (!keepPenMode) c.SetPenMode(TPlotPenMode::Copy);
    w.SetRecording(false);
    w.MoveTo(c, x, y, z);
}

}  // namespace nv
