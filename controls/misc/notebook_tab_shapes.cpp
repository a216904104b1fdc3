#include "controls/misc/notebook_tab_shapes.h"

namespace nv::misc {

TabOutline TabOutlineFor(TUiTabOrientation o, const TRect& t, bool firstOrActive) {
    const int L = t.Left, T = t.Top, R = t.Right, B = t.Bottom;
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
                out.Lines.push_back({tlBlack, {{L, B - 2}, {L + 2, B}, {R, B}}});
                out.Lines.push_back({tlShadow, {{L + 1, B - 2}, {L + 2, B - 1}, {R, B - 1}}});
            } else {
                out.Lines.push_back({tlBlack, {{L, B - 3}, {L + 2, B - 1}, {R, B - 1}}});
                out.Lines.push_back({tlShadow, {{L + 1, B - 3}, {L + 2, B - 2}, {R, B - 2}}});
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

ActiveFrame ActiveFrameFor(TUiTabOrientation o, const TRect& t, int W, int H) {
    const int L = t.Left, T = t.Top, R = t.Right, B = t.Bottom;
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

TRect TabLabelRect(TUiTabOrientation o, const TRect& t, int b, int W, int H) {
    if (o == toTop || o == toBottom) {
        TRect r{t.Left + 6, t.Top + b, t.Right - 6, t.Bottom - b};
        if (r.Right > W - 2) r.Right = W - 14;
        return r;
    }
    TRect r{t.Left + b, t.Top + 6, t.Right - b, t.Bottom - 6};
    if (r.Bottom >= H - 2) r.Bottom = H - 14;
    return r;
}

int TabLabelOffset(TUiTabOrientation o, int tabHeight, int sampleHeight) {
    const int b = (tabHeight - sampleHeight) / 2;
    return (o == toTop || o == toBottom) ? b : b - 1;
}

std::vector<CornerCut> CornerCuts(TUiTabOrientation o, const TRect& t, bool leading) {
    const int L = t.Left, T = t.Top, R = t.Right, B = t.Bottom;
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

TRect ActiveTabRect(TUiTabOrientation o, const TRect& t) {
    switch (o) {
        case toTop: return {t.Left - 2, t.Top - 2, t.Right + 2, t.Bottom};
        case toBottom: return {t.Left - 2, t.Top, t.Right + 2, t.Bottom + 2};
        case toLeft: return {t.Left - 2, t.Top - 2, t.Right, t.Bottom + 1};
        case toRight: return {t.Left, t.Top - 2, t.Right + 2, t.Bottom + 2};
    }
    return t;
}

TRect TabFocusRect(TUiTabOrientation o, const TRect& r0) {
    TRect r = r0;
    switch (o) {
        case toTop:
            r.Top -= 2;
            r.Bottom -= 2;
            r.Left -= 4;
            r.Right += 4;
            break;
        case toBottom:
            r.Top += 2;
            r.Bottom -= 3;
            r.Left -= 4;
            r.Right += 4;
            break;
        case toRight:
            r.Right += 2;
            r.Left += 1;
            r.Top -= 4;
            r.Bottom += 4;
            break;
        case toLeft:
            r.Left += 4;
            r.Right -= 1;
            r.Top -= 4;
            r.Bottom += 4;
            break;
    }
    return r;
}

std::vector<TRect> TabBandBackground(TUiTabOrientation o, bool oldStyle, int N, int T, int W, int H) {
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
