#include "controls/misc/spinner_core.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/number_format.h"

namespace nv::misc {

SpinPoints SpinPoints::For(int w, int h) {
    SpinPoints s;
    s.P[TL] = {0, 0};
    s.P[TR] = {w - 1, 0};
    s.P[BL] = {0, h - 1};
    s.P[BR] = {w - 1, h - 1};
    s.P[C] = {w / 2, h / 2};
    s.P[A] = {w / 3, h / 3};
    s.P[B] = {w / 3, 2 * h / 3};
    s.P[D] = {2 * w / 3, h / 3};
    s.P[E] = {2 * w / 3, 2 * h / 3};
    s.P[TM] = {w / 2, 0};
    s.P[BM] = {w / 2, h - 1};
    s.P[LM] = {0, h / 2};
    s.P[RM] = {w - 1, h / 2};
    s.P[T1] = {w / 4, 0};
    s.P[B1] = {w / 4, h - 1};
    s.P[T3] = {3 * w / 4, 0};
    s.P[B3] = {3 * w / 4, h - 1};
    return s;
}

bool SpinRegion::Contains(TPoint pixel) const {
    // Even-odd test of the pixel centre; the half-open crossing rule keeps
    // pixels on a shared edge in exactly one of two neighbouring regions.
    const double px = pixel.x + 0.5;
    const double py = pixel.y + 0.5;
    bool inside = false;
    const size_t n = Polygon.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const TPoint& a = Polygon[i];
        const TPoint& b = Polygon[j];
        if ((a.y > py) != (b.y > py)) {
            const double x = a.x + (py - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
            if (px < x) inside = !inside;
        }
    }
    return inside;
}

TRect SpinRegion::Bounds() const {
    if (Polygon.empty()) return {};
    TRect r{Polygon[0].x, Polygon[0].y, Polygon[0].x, Polygon[0].y};
    for (const TPoint& p : Polygon) {
        r.Left = std::min(r.Left, p.x);
        r.Top = std::min(r.Top, p.y);
        r.Right = std::max(r.Right, p.x);
        r.Bottom = std::max(r.Bottom, p.y);
    }
    return r;
}

SpinRegions SpinRegions::For(TUiSpinnerStyle style, const SpinPoints& s, int w, int h) {
    SpinRegions r;
    auto rect = [](int l, int t, int rr, int b) {
        return SpinRegion{{{l, t}, {rr, t}, {rr, b}, {l, b}}};
    };
    auto poly = [&](std::initializer_list<int> names) {
        SpinRegion g;
        for (int n : names) g.Polygon.push_back(s.P[n]);
        return g;
    };
    switch (style) {
        case stNormalVertical:
            r.Region[0] = rect(0, 0, w - 1, (h - 1) / 2);
            r.Region[1] = rect(0, (h - 1) / 2, w - 1, h - 1);
            break;
        case stNormalHorizontal:
            r.Region[0] = rect((w - 1) / 2, 0, w - 1, h - 1);
            r.Region[1] = rect(0, 0, (w - 1) / 2, h - 1);
            break;
        case stFourWay:
            r.Region[0] = poly({TL, TR, C});
            r.Region[1] = poly({BL, C, BR});
            r.Region[2] = poly({TL, C, BL});
            r.Region[3] = poly({TR, BR, C});
            break;
        case stStar:
            r.Region[0] = poly({TM, D, A});
            r.Region[1] = poly({BM, B, E});
            r.Region[2] = poly({LM, A, B});
            r.Region[3] = poly({RM, E, D});
            r.Region[4] = poly({A, D, E, B});
            break;
        case stDiagonalVertical:
            r.Region[0] = poly({TL, TR, BL});
            r.Region[1] = poly({BL, TR, BR});
            break;
        case stDiagonalHorizontal:
            r.Region[2] = poly({TL, TR, BL});
            r.Region[3] = poly({BL, TR, BR});
            break;
        case stDiagonalFourWay:
            r.Region[0] = poly({T1, T3, B1});
            r.Region[1] = poly({T3, B3, B1});
            r.Region[2] = poly({TL, T1, B1, BL});
            r.Region[3] = poly({T3, TR, BR, B3});
            break;
        case stPlainStar:
            r.Region[0] = poly({TM, D, C, A});
            r.Region[1] = poly({B, C, E, BM});
            r.Region[2] = poly({LM, A, C, B});
            r.Region[3] = poly({D, RM, E, C});
            break;
    }
    return r;
}

TUiSpinState RegionState(TUiSpinnerStyle style, int region) {
    static const TUiSpinState states[5] = {spUp, spDown, spLeft, spRight, spCenter};
    if (style == stNormalHorizontal && region == 0) return spRight;
    if (style == stNormalHorizontal && region == 1) return spLeft;
    return region >= 0 && region < 5 ? states[region] : spNone;
}

int StateRegion(TUiSpinnerStyle style, TUiSpinState state) {
    if (style == stNormalHorizontal) {
        if (state == spRight) return 0;
        if (state == spLeft) return 1;
        return -1;
    }
    switch (state) {
        case spUp: return 0;
        case spDown: return 1;
        case spLeft: return 2;
        case spRight: return 3;
        case spCenter: return 4;
        default: return -1;
    }
}

std::optional<std::string> StepEditText(const std::string& text, TUiSpinState state, double delta) {
    if (state != spUp && state != spDown) return std::nullopt;
    double v = 0;
    if (!platform::TryStrToFloat(text, v)) return std::nullopt;
    return platform::FloatToStr(state == spUp ? v + delta : v - delta);
}

void SpinnerCore::SetSize(int width, int height) {
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        points_ = SpinPoints::For(width, height);
    }
    UpdateHitRegions();
}

void SpinnerCore::UpdateHitRegions() { regions_ = SpinRegions::For(style_, points_, width_, height_); }

TUiSpinState SpinnerCore::HitTest(TPoint p, bool clicked) const {
    if (!TRect{0, 0, width_, height_}.Contains(p)) return spOutside;
    if (!clicked) return spNone;
    for (int i = 0; i < 5; ++i)
        if (!regions_.Region[i].Empty() && regions_.Region[i].Contains(p)) return RegionState(style_, i);
    return spNone;
}

void SpinnerCore::ButtonPressed(SpinnerHost& host) {
    previous_ = current_;
    current_ = HitTest(host.CursorClientPos(), host.Clicked());
    active_ = true;
    Invalidate2(host);
    repeatCount_ = 0;
    nextDue_ = static_cast<int32_t>(host.TickCount()) - 1;
    try {
        Track(host);
    } catch (...) {
        ButtonReleased(host);
        throw;
    }
}

void SpinnerCore::Track(SpinnerHost& host) {
    DoOnClick(current_, host);
    if (current_ != spCenter && autoRepeat) {
        while (host.MouseButtonDown()) {
            if (autoRepeat) DoOnClick(current_, host);
            // Sleep until the next step is due or a message arrives, instead
            // of spinning through the message queue.
            uint32_t wait = kPollInterval;
            if (active_) {
                const int32_t left = nextDue_ - static_cast<int32_t>(host.TickCount()) + 1;
                wait = static_cast<uint32_t>(std::clamp<int32_t>(left, 1, static_cast<int32_t>(kPollInterval)));
            }
            host.WaitForMessages(wait);
            TUiSpinState s = HitTest(host.CursorClientPos(), host.Clicked());
            if (s != current_) {
                previous_ = current_;
                current_ = s == spCenter ? spNone : s;
                active_ = current_ > spNone;
                Invalidate2(host);
            }
        }
    } else {
        while (host.MouseButtonDown()) host.WaitForMessages(kPollInterval);
    }
    ButtonReleased(host);
}

void SpinnerCore::ButtonReleased(SpinnerHost& host) {
    previous_ = current_;
    current_ = spNone;
    active_ = false;
    Invalidate2(host);
    host.PaintButtons(false);
}

void SpinnerCore::DoOnClick(TUiSpinState state, SpinnerHost& host) {
    if (!active_ || !(HasTarget && HasTarget())) return;
    const int32_t now = static_cast<int32_t>(host.TickCount());
    if (!(now - nextDue_ > 0)) return;  // signed, so the tick counter may wrap
    if (Step) Step(state);
    const int interval = std::max(delayTime - acceleration_ * 10 * repeatCount_, kMinRepeatInterval);
    nextDue_ = static_cast<int32_t>(host.TickCount()) + interval;
    ++repeatCount_;
}

std::vector<TPoint> ArrowTriangle(const TRect& r, ArrowDirection dir) {
    const int w = r.Width();
    const int h = r.Height();
    const int s = (std::min(w, h) / 2) | 1;
    const int t = (s + 1) / 2;
    const bool vertical = dir == adUp || dir == adDown;
    const int aw = vertical ? s : t;
    const int ah = vertical ? t : s;
    const int x0 = r.Left + (w - aw) / 2;
    const int y0 = r.Top + (h - ah) / 2;
    switch (dir) {
        case adUp: return {{x0, y0 + t - 1}, {x0 + s - 1, y0 + t - 1}, {x0 + s / 2, y0}};
        case adDown: return {{x0, y0}, {x0 + s - 1, y0}, {x0 + s / 2, y0 + t - 1}};
        case adRight: return {{x0, y0}, {x0, y0 + s - 1}, {x0 + t - 1, y0 + s / 2}};
        case adLeft: return {{x0 + t - 1, y0}, {x0 + t - 1, y0 + s - 1}, {x0, y0 + s / 2}};
    }
    return {};
}

void NormalFaces(TUiSpinnerStyle style, int w, int h, TRect& first, TRect& second) {
    if (style == stNormalHorizontal) {
        first = {(w - 1) / 2, 0, w - 1, h};
        second = {0, 0, (w - 1) / 2, h};
    } else {
        first = {0, 0, w, (h - 1) / 2 + 1};
        second = {0, (h - 1) / 2 + 1, w, h};
    }
}

int SwapSteepKind(int kind, TPoint p, TPoint q) {
    const int dy = p.y - q.y;
    const int dx = p.x - q.x;
    bool steep;
    if (dx == 0)
        steep = dy > 0;  // a vertical edge running upward
    else
        steep = static_cast<double>(dy) / dx > 1.0;
    if (!steep) return kind;
    switch (kind) {
        case 3: return 4;
        case 4: return 3;
        case 5: return 6;
        case 6: return 5;
        case 7: return 8;
        case 8: return 7;
        case 9: return 10;
        case 10: return 9;
        case 11: return 12;
        case 12: return 11;
        case 13: return 14;
        case 14: return 13;
        default: return kind;
    }
}

EdgeKind EdgeKindInfo(int kind) {
    switch (kind) {
        case 0: return {{0, 0}, false, {false, false}, false};
        case 1: return {{0, 1}, true, {false, false}, false};
        case 2: return {{0, -1}, true, {false, false}, false};
        case 3: return {{1, 0}, true, {false, false}, false};
        case 4: return {{-1, 0}, true, {false, false}, false};
        case 5: return {{1, 0}, true, {true, true}, false};
        case 6: return {{-1, 0}, true, {true, true}, false};
        case 7: return {{1, 2}, true, {false, false}, false};
        case 8: return {{-1, -2}, true, {false, false}, false};
        case 9: return {{0, 0}, false, {false, false}, false};
        case 10: return {{0, 0}, false, {false, false}, false};
        case 11: return {{0, 0}, true, {false, false}, true};
        case 12: return {{0, 0}, true, {false, false}, true};
        case 13: return {{1, 0}, true, {true, false}, false};
        case 14: return {{-1, 0}, true, {true, false}, false};
        default: return {{0, 0}, false, {false, false}, false};
    }
}

namespace {

// Places one bevel line from the edge p..q (q the end given second).
EdgeLine PlaceLine(TPoint p, TPoint q, int a, bool corner, int width, bool signedVertical, int slot) {
    bool swapped = p.x > q.x;
    TPoint l = swapped ? q : p;
    TPoint r = swapped ? p : q;
    const bool secondIsLeft = swapped;  // the end given second
    const int dy = l.y - r.y;
    const int dx = l.x - r.x;
    const bool vertical = dx == 0;
    // Slope class: e >= 0, |e| > 1, e == 0, e == +1 / -1.
    bool nonNegative, steep, flat, plusOne = false, minusOne = false;
    if (vertical) {
        nonNegative = dy > 0;
        steep = true;
        flat = false;
    } else {
        const double e = static_cast<double>(dy) / dx;
        nonNegative = e >= 0;
        steep = std::abs(e) > 1.0;
        flat = dy == 0;
        plusOne = dy == dx;
        minusOne = dy == -dx;
    }
    if (nonNegative && l.x > width / 2) a = -a;
    const int n = std::abs(a);
    if (steep) {
        l.x += a;
        r.x += a;
        if (vertical) {
            const int k = signedVertical ? a : n;
            if (l.y < r.y) {
                l.y += k;
                r.y -= k;
            } else {
                l.y -= k;
                r.y += k;
            }
        }
    } else if (flat) {
        l.y += a;
        r.y += a;
        l.x -= n;
        r.x += n;
    } else if ((plusOne || minusOne) && a != 0) {
        TPoint dl, dr, cl, cr;
        if (plusOne && a > 0) {
            dl = {2 * n, 3 * n}; dr = {-3 * n, -2 * n}; cl = {0, n}; cr = {-n, 0};
        } else if (plusOne) {
            dl = {3 * n, 2 * n}; dr = {-2 * n, -3 * n}; cl = {n, 0}; cr = {0, -n};
        } else if (a > 0) {
            dl = {3 * n, -2 * n}; dr = {-2 * n, 3 * n}; cl = {n, 0}; cr = {0, n};
        } else {
            dl = {2 * n, -3 * n}; dr = {-3 * n, 2 * n}; cl = {0, -n}; cr = {-n, 0};
        }
        const TPoint ml = (corner && secondIsLeft) ? cl : dl;
        const TPoint mr = (corner && !secondIsLeft) ? cr : dr;
        l = {l.x + ml.x, l.y + ml.y};
        r = {r.x + mr.x, r.y + mr.y};
    } else {
        l.y += a;
        r.y += a;
    }
    return {slot, l, r};
}

}  // namespace

std::vector<EdgeLine> EdgeLines(TPoint p, TPoint q, int kind, int width, bool signedVerticalShift) {
    kind = SwapSteepKind(kind, p, q);
    const EdgeKind k = EdgeKindInfo(kind);
    std::vector<EdgeLine> lines;
    const int count = k.SecondLine ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        if (k.EndShift) {
            const bool sameX = p.x == q.x;
            if (kind == 11) {
                p = {p.x + 1, p.y + 1};
                q = sameX ? TPoint{q.x + 1, q.y - 1} : TPoint{q.x - 1, q.y + 1};
            } else {
                p = sameX ? TPoint{p.x - 1, p.y + 1} : TPoint{p.x + 1, p.y - 1};
                q = {q.x - 1, q.y - 1};
            }
        }
        lines.push_back(PlaceLine(p, q, k.Shift[i], k.Corner[i], width, signedVerticalShift, i));
    }
    return lines;
}

std::vector<SpinButton> StyleButtons(TUiSpinnerStyle style, const SpinPoints& s, int w, int h) {
    const auto& P = s.P;
    switch (style) {
        case stFourWay:
            return {
                {spUp, true, {0, 0, w, h / 3}, adUp, {{TL, TR, 1}, {TR, C, 6}, {TL, C, 6}}},
                {spDown, true, {0, h - h / 3, w, h}, adDown, {{BL, BR, 2}, {BL, C, 5}, {BR, C, 5}}},
                {spLeft, true, {0, 0, w / 3, h}, adLeft, {{TL, BL, 1}, {BL, C, 6}, {TL, C, 5}}},
                {spRight, true, {w - w / 3, 0, w, h}, adRight, {{TR, BR, 2}, {TR, C, 5}, {BR, C, 6}}},
            };
        case stStar:
            return {
                {spUp, true, {P[A].x, 0, P[D].x, P[A].y}, adUp, {{TM, D, 9}, {D, A, 10}, {TM, A, 9}}},
                {spDown, true, {P[B].x, P[B].y, P[E].x, P[BM].y}, adDown, {{BM, B, 10}, {E, B, 9}, {BM, E, 10}}},
                {spLeft, true, {0, P[A].y, P[A].x, P[B].y}, adLeft, {{LM, A, 9}, {A, B, 10}, {B, LM, 10}}},
                {spRight, true, {P[D].x, P[D].y, P[RM].x, P[E].y}, adRight, {{D, E, 9}, {RM, D, 9}, {E, RM, 10}}},
                {spCenter, false, {}, adUp, {{A, D, 11}, {A, B, 11}, {D, E, 12}, {B, E, 12}}},
            };
        case stDiagonalVertical:
        case stDiagonalHorizontal: {
            const bool v = style == stDiagonalVertical;
            return {
                {v ? spUp : spLeft, true, {0, 0, w / 2, h / 2}, v ? adUp : adLeft, {{TL, TR, 1}, {TL, BL, 1}, {BL, TR, 4}}},
                {v ? spDown : spRight, true, {(w + 1) / 2, (h + 1) / 2, w, h}, v ? adDown : adRight,
                 {{BL, BR, 2}, {TR, BR, 2}, {BL, TR, 3}}},
            };
        }
        case stDiagonalFourWay:
            return {
                {spUp, true, {w / 4, 0, w / 2, h / 2}, adUp, {{T1, T3, 1}, {T1, B1, 7}, {B1, T3, 4}}},
                {spDown, true, {w / 2, (h + 1) / 2, 3 * w / 4, h}, adDown, {{B3, B1, 2}, {T3, B3, 8}, {B1, T3, 3}}},
                {spLeft, true, {0, 0, w / 4, h}, adLeft, {{TL, T1, 1}, {TL, BL, 1}, {T1, B1, 2}, {BL, B1, 2}}},
                {spRight, true, {3 * w / 4, 0, w, h}, adRight, {{T3, TR, 1}, {T3, B3, 1}, {TR, BR, 2}, {B3, BR, 2}}},
            };
        case stPlainStar:
            return {
                {spUp, true, {P[A].x, 0, P[D].x, P[C].y}, adUp, {{TM, D, 9}, {D, C, 14}, {C, A, 14}, {TM, A, 9}}},
                {spDown, true, {P[B].x, P[C].y, P[E].x, P[BM].y}, adDown,
                 {{BM, B, 10}, {C, B, 13}, {E, C, 13}, {BM, E, 10}}},
                {spLeft, true, {0, P[A].y, P[C].x, P[B].y}, adLeft, {{LM, A, 9}, {A, C, 13}, {C, B, 14}, {B, LM, 10}}},
                {spRight, true, {P[C].x, P[D].y, P[RM].x, P[E].y}, adRight,
                 {{C, D, 13}, {D, RM, 9}, {RM, E, 10}, {E, C, 14}}},
            };
        case stNormalVertical:
        case stNormalHorizontal: break;
    }
    return {};
}

std::vector<SpinEdge> StyleOutline(TUiSpinnerStyle style) {
    switch (style) {
        case stFourWay: return {{TL, BR, 0}, {BL, TR, 0}, {BL, TL, 1}, {TL, TR, 1}, {BL, BR, 2}, {BR, TR, 2}};
        case stDiagonalVertical:
        case stDiagonalHorizontal: return {{BL, TR, 0}, {BL, TL, 1}, {TL, TR, 1}, {BL, BR, 2}, {BR, TR, 2}};
        case stDiagonalFourWay: return {{B1, T3, 0}, {BL, TL, 1}, {TL, TR, 1}, {BL, BR, 2}, {BR, TR, 2}};
        default: return {};
    }
}

}  // namespace nv::misc
