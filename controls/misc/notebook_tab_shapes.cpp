#include "controls/misc/notebook_tab_shapes.h"

namespace nv::misc {

TabOutline TabOutlineFor(TUiTabOrientation o, const Rect& t, bool firstOrActive) {
    const int L = t.left, T = t.top, R = t.right, B = t.bottom;
    switch (o) {
        case toTop:
            return {{{L, B}, {L, T + 2}, {L + 2, T}, {R - 4, T}, {R - 2, T + 2}, {R - 2, B}},
                    {{tlHighlight, {{L, B - 1}, {L, T + 2}, {L + 2, T}, {R - 2, T}}},
                     {tlBlack, {{R - 2, T + 1}, {R - 1, T + 2}, {R - 1, B}}},
                     {tlShadow, {{R - 2, T + 2}, {R - 2, B}}}}};
        case toBottom:
            return {{{L + 1, T}, {L + 1, B - 2}, {L + 3, B - 1}, {R - 3, B - 1}, {R - 1, B - 3}, {R - 1, T}},
                    {{tlHighlight, {{L, T + 1}, {L, B - 2}}},
                     {tlBlack, {{R - 1, T}, {R - 1, B - 2}, {R - 3, B}, {L + 2, B}, {L, B - 2}}},
                     {tlShadow, {{R - 2, T}, {R - 2, B - 2}, {R - 3, B - 1}, {L + 2, B - 1}, {L, B - 2}}}}};
        case toLeft: {
            TabOutline out{{{L + 2, T + 1}, {R, T + 1}, {R, B - 1}, {L + 2, B - 1}, {L, B - 2}, {L, T + 2}},
                           {{tlHighlight, {{L, B - 2}, {L, T + 2}, {L + 2, T}, {R, T}}}}};
            if (firstOrActive) {
                out.lines.push_back({tlBlack, {{L, B - 2}, {L + 2, B}, {R, B}}});
                out.lines.push_back({tlShadow, {{L + 1, B - 2}, {L + 2, B - 1}, {R, B - 1}}});
            } else {
                out.lines.push_back({tlBlack, {{L, B - 3}, {L + 2, B - 1}, {R, B - 1}}});
                out.lines.push_back({tlShadow, {{L + 1, B - 3}, {L + 2, B - 2}, {R, B - 2}}});
            }
            return out;
        }
        case toRight:
            return {{{L + 1, T}, {R - 2, T}, {R - 1, T + 2}, {R - 1, B - 3}, {R - 2, B - 1}, {L + 1, B - 1}},
                    {{tlHighlight, {{L + 1, T}, {R - 2, T}, {R, T + 2}}},
                     {tlBlack, {{R, T + 2}, {R, B - 2}, {R - 1, B - 2}, {R - 2, B - 1}, {L, B - 1}}},
                     {tlShadow, {{R - 1, T + 2}, {R - 1, B - 3}, {R - 2, B - 2}, {L, B - 2}}}}};
    }
    return {};
}

ActiveFrame ActiveFrameFor(TUiTabOrientation o, const Rect& t, int W, int H) {
    const int L = t.left, T = t.top, R = t.right, B = t.bottom;
    switch (o) {
        case toTop:
            return {{L, B, R, B + 1},
                    {{tlHighlight, {{L, B}, {0, B}, {0, H - 1}}},
                     {tlHighlight, {{R - 1, B}, {W - 2, B}}},
                     {tlBlack, {{0, H - 1}, {W - 1, H - 1}, {W - 1, B - 1}}},
                     {tlShadow, {{1, H - 2}, {W - 2, H - 2}, {W - 2, B - 1}}}},
                    {}};
        case toBottom:
            return {{L, T - 1, R, T},
                    {{tlBlack, {{L - 1, T}, {0, T}}},
                     {tlBlack, {{W - 1, 0}, {W - 1, T}, {R - 2, T}}},
                     {tlShadow, {{L - 1, T - 1}, {0, T - 1}}},
                     {tlShadow, {{W - 2, 1}, {W - 2, T - 1}, {R - 2, T - 1}}},
                     {tlHighlight, {{0, T}, {0, 0}, {W, 0}}},
                     {tlHighlight, {{L, T}, {L, B}}}},
                    {{tlShadow, {W - 2, T - 1}}, {tlNotebook, {L + 1, T}}}};
        case toLeft:
            return {{R - 1, T, R + 2, B},
                    {{tlBlack, {{R, H - 1}, {W - 1, H - 1}, {W - 1, 0}}},
                     {tlShadow, {{R, H - 2}, {W - 2, H - 2}, {W - 2, 0}}},
                     {tlHighlight, {{R, B}, {R, H - 1}}},
                     {tlHighlight, {{R - 1, T}, {R, T}, {R, 0}, {W, 0}}}},
                    {}};
        case toRight:
            return {{L - 1, T, L + 1, B},
                    {{tlBlack, {{L, 0}, {L, T}}},
                     {tlBlack, {{L, B - 1}, {L, H}}},
                     {tlBlack, {{0, H - 1}, {L, H - 1}}},
                     {tlShadow, {{L - 1, 0}, {L - 1, T - 1}}},
                     {tlShadow, {{L - 1, B}, {L - 1, H - 1}}},
                     {tlShadow, {{1, H - 2}, {L + 1, H - 2}}},
                     {tlHighlight, {{0, H - 1}, {0, 0}, {L + 1, 0}}}},
                    {}};
    }
    return {};
}

Rect TabLabelRect(TUiTabOrientation o, const Rect& t, int b, int W, int H) {
    if (o == toTop || o == toBottom) {
        Rect r{t.left + 6, t.top + b, t.right - 6, t.bottom - b};
        if (r.right > W - 2) r.right = W - 14;
        return r;
    }
    Rect r{t.left + b, t.top + 6, t.right - b, t.bottom - 6};
    if (r.bottom >= H - 2) r.bottom = H - 14;
    return r;
}

int TabLabelOffset(TUiTabOrientation o, int tabHeight, int sampleHeight) {
    const int b = (tabHeight - sampleHeight) / 2;
    return (o == toTop || o == toBottom) ? b : b - 1;
}

std::vector<CornerCut> CornerCuts(TUiTabOrientation o, const Rect& t, bool leading) {
    const int L = t.left, T = t.top, R = t.right, B = t.bottom;
    std::vector<CornerCut> cuts;
    switch (o) {
        case toTop:
            if (leading) cuts.push_back({{{L, T}, {L + 1, T}, {L, T + 1}}, {L, T - 1}});
            cuts.push_back({{{R, T}, {R - 2, T}, {R, T + 2}}, {R - 1, T - 1}});
            break;
        case toBottom:
            if (leading) cuts.push_back({{{L, B}, {L + 1, B}, {L, B - 1}}, {L, B + 1}});
            cuts.push_back({{{R, B}, {R - 2, B}, {R, B - 2}}, {R - 1, B + 1}});
            break;
        case toLeft:
            if (leading) cuts.push_back({{{L, T}, {L + 1, T}, {L, T + 1}}, {L - 1, T}});
            cuts.push_back({{{L, B}, {L, B - 2}, {L + 2, B}}, {L - 1, B - 1}});
            break;
        case toRight:
            if (leading) cuts.push_back({{{R, T}, {R - 1, T}, {R, T + 1}}, {R + 1, T}});
            cuts.push_back({{{R, B}, {R, B - 2}, {R - 2, B}}, {R + 1, B - 1}});
            break;
    }
    return cuts;
}

bool CutLeadingCorner(TUiTabOrientation o, bool firstRowPainted, bool firstInRow) {
    if (firstRowPainted) return true;
    if (o == toTop || o == toBottom) return !firstInRow;
    return firstInRow;
}

Rect ActiveTabRect(TUiTabOrientation o, const Rect& t) {
    switch (o) {
        case toTop: return {t.left - 2, t.top - 2, t.right + 2, t.bottom};
        case toBottom: return {t.left - 2, t.top, t.right + 2, t.bottom + 2};
        case toLeft: return {t.left - 2, t.top - 2, t.right, t.bottom + 1};
        case toRight: return {t.left, t.top - 2, t.right + 2, t.bottom + 2};
    }
    return t;
}

Rect TabFocusRect(TUiTabOrientation o, const Rect& r0) {
    Rect r = r0;
    switch (o) {
        case toTop:
            r.top -= 2;
            r.bottom -= 2;
            r.left -= 4;
            r.right += 4;
            break;
        case toBottom:
            r.top += 2;
            r.bottom -= 3;
            r.left -= 4;
            r.right += 4;
            break;
        case toRight:
            r.right += 2;
            r.left += 1;
            r.top -= 4;
            r.bottom += 4;
            break;
        case toLeft:
            r.left += 4;
            r.right -= 1;
            r.top -= 4;
            r.bottom += 4;
            break;
    }
    return r;
}

std::vector<Rect> TabBandBackground(TUiTabOrientation o, bool oldStyle, int N, int T, int W, int H) {
    const int band = N * T + 2;
    switch (o) {
        case toTop:
            if (oldStyle) return {{0, 0, 2, band}, {W - 2, 0, W, band}, {0, 0, W, 2}};
            return {{0, 2, W, band}, {0, 0, W, 2}};
        case toBottom:
            if (oldStyle) return {{0, H - band, 2, H}, {W - 2, H - band, W, H}, {0, H - 2, W, H}};
            return {{0, H - band, W, H}, {0, H - 2, W, H}};
        case toLeft:
            if (oldStyle) return {{0, 0, band, 2}, {0, H - 2, band, H}, {0, 0, 2, H}};
            return {{0, 0, band, H}, {0, 0, 2, H}};
        case toRight:
            // The end strips in both cases.
            if (oldStyle) return {{W - band, 0, W, 2}, {W - band, H - 2, W, H}, {W - 2, 0, W, H}};
            return {{W - band, 2, W, H}, {W - band, 0, W, 2}, {W - band, H - 2, W, H}, {W - 2, 0, W, H}};
    }
    return {};
}

}  // namespace nv::misc
