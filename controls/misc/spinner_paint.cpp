// Painting of the spinner and the flat spinner.
#include "controls/misc/flat_spinner.h"
#include "controls/misc/misc_paint.h"
#include "controls/misc/spinner.h"

namespace nv {

using namespace platform;
using misc::ArrowDirection;

namespace {

// Colours of the bevel lines of the spinner by edge kind: raised first and
// second line, pressed first and second line.
struct KindColours {
    TColor raised[2];
    TColor pressed[2];
};
const KindColours& SpinnerKindColours(int kind) {
    static const TColor H = clBtnHighlight, F = clBtnFace, S = clBtnShadow, WF = clWindowFrame;
    static const KindColours table[15] = {
        {{WF, WF}, {WF, WF}}, {{H, F}, {WF, S}},   {{WF, S}, {H, F}},    {{H, WF}, {WF, WF}},
        {{WF, WF}, {H, WF}},  {{H, WF}, {WF, WF}}, {{WF, WF}, {H, WF}},  {{H, F}, {WF, S}},
        {{WF, S}, {H, F}},    {{H, H}, {S, S}},    {{WF, WF}, {H, H}},   {{H, F}, {WF, S}},
        {{WF, S}, {H, F}},    {{H, WF}, {WF, WF}}, {{S, WF}, {F, WF}},
    };
    return table[kind < 0 || kind > 14 ? 0 : kind];
}

// The flat spinner's colour-table index of each line by edge kind.
const int kFlatKindIndex[15][2] = {{7, 7}, {4, 1}, {3, 2}, {4, 7}, {3, 7}, {4, 7}, {3, 7}, {4, 1},
                                   {3, 2}, {0, 0}, {3, 3}, {4, 1}, {3, 2}, {4, 7}, {2, 7}};

void DrawArrow(TCanvas& c, const TRect& r, bool pressed, ArrowDirection dir, TColor face, TColor arrow) {
    std::vector<TPoint> tri = misc::ArrowTriangle(r, dir);
    std::vector<TPoint> moved = tri;
    for (TPoint& p : moved) {
        ++p.x;
        ++p.y;
    }
    misc::FillPolygon(c, pressed ? tri : moved, face);
    misc::FillPolygon(c, pressed ? moved : tri, arrow);
}

ArrowDirection NormalArrow(TUiSpinnerStyle style, bool first) {
    if (style == stNormalHorizontal) return first ? misc::adRight : misc::adLeft;
    return first ? misc::adUp : misc::adDown;
}

bool InFirst(TUiSpinState s) { return s == spUp || s == spRight; }
bool InSecond(TUiSpinState s) { return s == spDown || s == spLeft; }

// The parts both spinners share for the polygon styles.
template <class EdgeColour>
void PaintPolygonStyle(TCanvas& c, const misc::SpinnerCore& core, bool full, TColor background, bool outline,
                       TColor face, TColor arrow, bool signedVertical, EdgeColour edgeColour) {
    const int w = core.Width(), h = core.Height();
    const misc::SpinPoints& pts = core.Points();
    const std::vector<misc::SpinButton> buttons = misc::StyleButtons(core.Style(), pts, w, h);
    auto drawEdge = [&](const misc::SpinEdge& e, bool pressed) {
        const int kind = misc::SwapSteepKind(e.Kind, pts.P[e.From], pts.P[e.To]);
        for (const misc::EdgeLine& l : misc::EdgeLines(pts.P[e.From], pts.P[e.To], e.Kind, w, signedVertical))
            misc::DrawLineInclusive(c, l.A, l.B, edgeColour(kind, l.ColourSlot, pressed));
    };
    auto drawButton = [&](TUiSpinState state, bool pressed) {
        for (const misc::SpinButton& b : buttons) {
            if (b.State != state) continue;
            if (b.HasArrow && core.showArrows) DrawArrow(c, b.ArrowRect, pressed, b.Direction, face, arrow);
            for (const misc::SpinEdge& e : b.Edges) drawEdge(e, pressed);
        }
    };
    if (full) {
        c.FillRect(TRect{0, 0, w - 1, h - 1}, background);
        if (outline)
            for (const misc::SpinEdge& e : misc::StyleOutline(core.Style())) drawEdge(e, false);
        for (const misc::SpinButton& b : buttons) drawButton(b.State, false);
    }
    if (core.Previous() != core.Current()) drawButton(core.Previous(), false);
    if (core.Active()) drawButton(core.Current(), true);
}

}  // namespace

void TUiSpinner::PaintButtons(TCanvas& c, bool full) {
    const misc::SpinnerCore& core = Core();
    const int w = core.Width(), h = core.Height();
    const TUiSpinnerStyle style = core.Style();
    if (style == stNormalVertical || style == stNormalHorizontal) {
        TRect first, second;
        misc::NormalFaces(style, w, h, first, second);
        const bool down = Clicked() && core.Active();
        const bool p1 = down && InFirst(core.Current());
        const bool p2 = down && InSecond(core.Current());
        misc::DrawButtonFace(c, first, p1);
        misc::DrawButtonFace(c, second, p2);
        if (core.showArrows) {
            DrawArrow(c, first, p1, NormalArrow(style, true), clBtnFace, clBtnText);
            DrawArrow(c, second, p2, NormalArrow(style, false), clBtnFace, clBtnText);
        }
        return;
    }
    const bool star = style == stStar || style == stPlainStar;
    PaintPolygonStyle(c, core, full, star ? SurroundColor() : clBtnFace, !star, clBtnFace, clBtnText, false,
                      [](int kind, int slot, bool pressed) {
                          const KindColours& k = SpinnerKindColours(kind);
                          return pressed ? k.pressed[slot] : k.raised[slot];
                      });
}

void TUiFlatSpinner::PaintButtons(TCanvas& c, bool full) {
    const misc::SpinnerCore& core = Core();
    const int w = core.Width(), h = core.Height();
    const TUiSpinnerStyle style = core.Style();
    // The colour table, rebuilt at every paint.
    TColor raised[8] = {highlight_, face_, shadow_, shadow_, highlight_, face_, face_, shadow_};
    TColor pressed[8] = {shadow_, shadow_, face_, highlight_, shadow_, face_, face_, shadow_};
    if (style == stNormalVertical || style == stNormalHorizontal) {
        TRect first, second;
        misc::NormalFaces(style, w, h, first, second);
        const bool down = Clicked() && core.Active();
        auto face = [&](const TRect& r, bool sunken) {
            c.FillRect(r, face_);
            misc::DrawPolyline(c, {{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}},
                               sunken ? shadow_ : highlight_);
            misc::DrawPolyline(c, {{r.Left, r.Bottom - 1}, {r.Right, r.Bottom - 1}, {r.Right, r.Top}},
                               sunken ? highlight_ : shadow_);
        };
        const bool p1 = down && InFirst(core.Current());
        const bool p2 = down && InSecond(core.Current());
        face(first, p1);
        face(second, p2);
        if (core.showArrows) {
            DrawArrow(c, first, p1, NormalArrow(style, true), face_, arrow_);
            DrawArrow(c, second, p2, NormalArrow(style, false), face_, arrow_);
        }
        return;
    }
    PaintPolygonStyle(c, core, full, face_, true, face_, arrow_, true, [&](int kind, int slot, bool isPressed) {
        const int index = kFlatKindIndex[kind < 0 || kind > 14 ? 0 : kind][slot];
        return isPressed ? pressed[index] : raised[index];
    });
}

}  // namespace nv
