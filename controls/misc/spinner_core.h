#pragma once
// What the spinner and the flat spinner share: the seventeen layout points,
// the button regions of the eight styles and the hit test, the press loop
// with its accelerating repeat, one spin step, and the geometry of the
// painting (faces, arrows, bevel edge lines). The window side is reached
// through SpinnerHost, so the loop runs on a fake clock in tests.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/misc/misc_types.h"

namespace nv {

enum TUiSpinState : uint8_t { spOutside, spNone, spUp, spDown, spLeft, spRight, spCenter };
using TUiFlatSpinState = TUiSpinState;

enum TUiSpinnerStyle {
    stNormalVertical,
    stNormalHorizontal,
    stFourWay,
    stStar,
    stDiagonalVertical,
    stDiagonalHorizontal,
    stDiagonalFourWay,
    stPlainStar
};
using TUiFlatSpinnerStyle = TUiSpinnerStyle;

namespace misc {

// The layout points P0..P16 (TL, TR, BL, BR, C, A, B, D, E, TM, BM, LM, RM,
// T1, B1, T3, B3).
struct SpinPoints {
    platform::TPoint P[17];
    static SpinPoints For(int width, int height);
};
enum SpinPointName { TL, TR, BL, BR, C, A, B, D, E, TM, BM, LM, RM, T1, B1, T3, B3 };

// A button region: a polygon filled with the alternate rule. A pixel
// belongs to it when its centre lies inside, so a rectangle (l, t, r, b)
// holds the pixels l..r-1 and t..b-1.
struct SpinRegion {
    std::vector<platform::TPoint> Polygon;
    bool Contains(platform::TPoint pixel) const;
    platform::TRect Bounds() const;  // right and bottom exclusive
    bool Empty() const { return Polygon.empty(); }
};

// The five regions of a style, in the order up, down, left, right, centre.
struct SpinRegions {
    SpinRegion Region[5];
    static SpinRegions For(TUiSpinnerStyle style, const SpinPoints& pts, int width, int height);
};

// The state reported for a press inside region i of a style.
TUiSpinState RegionState(TUiSpinnerStyle style, int region);
// The region index of a state (-1 for none).
int StateRegion(TUiSpinnerStyle style, TUiSpinState state);

// A plain edit box's text stepped by Delta: nothing for a text that is no
// number, or for a state other than up and down.
std::optional<std::string> StepEditText(const std::string& text, TUiSpinState state, double delta);

// What the press loop needs of the window and the application.
class SpinnerHost {
public:
    virtual ~SpinnerHost() = default;
    virtual uint32_t TickCount() = 0;
    virtual bool MouseButtonDown() = 0;  // the tracked button, read asynchronously
    virtual platform::TPoint CursorClientPos() = 0;
    virtual bool Clicked() = 0;  // the left button went down on the control and is not yet released
    // Runs pending messages, then waits for the next one at most timeoutMs.
    virtual void WaitForMessages(uint32_t timeoutMs) = 0;
    virtual void InvalidateButton(TUiSpinState state) = 0;
    virtual void PaintButtons(bool full) = 0;
};

// The steps the press loop makes; the control supplies what a step does.
class SpinnerCore {
public:
    // One step for the focused control and OnClick; set by the control.
    // Returns nothing; HasTarget tells whether any of them exists.
    std::function<void(TUiSpinState state)> Step;
    std::function<bool()> HasTarget;

    int Acceleration() const { return acceleration_; }
    void SetAcceleration(int v) {
        if (v <= 10) acceleration_ = v;
    }
    bool autoRepeat = true;
    int delayTime = 500;
    double delta = 1.0;
    bool wrapMode = true;
    bool showArrows = true;

    TUiSpinnerStyle Style() const { return style_; }
    void SetStyle(TUiSpinnerStyle s) {
        style_ = s;
        UpdateHitRegions();
    }
    // New bounds: the points follow when the size changed; the regions are rebuilt.
    void SetSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    const SpinPoints& Points() const { return points_; }
    const SpinRegions& Regions() const { return regions_; }
    void UpdateHitRegions();

    TUiSpinState HitTest(platform::TPoint client, bool clicked) const;
    TUiSpinState Current() const { return current_; }
    TUiSpinState Previous() const { return previous_; }
    bool Active() const { return active_; }
    int RepeatCount() const { return repeatCount_; }

    // The press: runs the tracking loop until the mouse button is released.
    // An exception from a step ends the press through ButtonReleased.
    void ButtonPressed(SpinnerHost& host);
    void ButtonReleased(SpinnerHost& host);
    // One spin step when due.
    void DoOnClick(TUiSpinState state, SpinnerHost& host);

    // The shortest gap between two repeats. The accelerating gap reaches 0
    // after a few seconds with the usual settings; from then on the steps
    // keep this rate instead of one on every pass of the loop.
    static constexpr int kMinRepeatInterval = 50;
    // The longest the loop waits for a message before it looks at the
    // mouse button again.
    static constexpr uint32_t kPollInterval = 50;

private:
    void Track(SpinnerHost& host);
    void Invalidate2(SpinnerHost& host) {
        host.InvalidateButton(previous_);
        host.InvalidateButton(current_);
    }

    int acceleration_ = 5;
    TUiSpinnerStyle style_ = stNormalVertical;
    int width_ = 0;
    int height_ = 0;
    SpinPoints points_ = SpinPoints::For(0, 0);
    SpinRegions regions_;
    TUiSpinState current_ = spNone;
    TUiSpinState previous_ = spOutside;
    bool active_ = false;
    int repeatCount_ = 0;
    int32_t nextDue_ = 0;
};

// Painting geometry.
enum ArrowDirection { adUp, adDown, adRight, adLeft };
// The arrow triangle centred in a rectangle.
std::vector<platform::TPoint> ArrowTriangle(const platform::TRect& r, ArrowDirection direction);
// The two faces of the normal styles (first: up or right; second: down or left).
void NormalFaces(TUiSpinnerStyle style, int width, int height, platform::TRect& first, platform::TRect& second);

// One bevel line of an edge: drawn from a to b including b.
struct EdgeLine {
    int ColourSlot;  // 0 first line, 1 second line
    platform::TPoint A, B;
};
// The lines of an edge from p to q of a kind 0..14 after the steep swap
// and the shifts. `signedVerticalShift`: a vertical steep line moves its
// ends by the signed shift toward each other (flat spinner) rather than by
// its size (spinner).
struct EdgeKind {
    int Shift[2];
    bool SecondLine;
    bool Corner[2];
    bool EndShift;  // kinds 11 and 12
};
int SwapSteepKind(int kind, platform::TPoint p, platform::TPoint q);
EdgeKind EdgeKindInfo(int kind);
std::vector<EdgeLine> EdgeLines(platform::TPoint p, platform::TPoint q, int kind, int width, bool signedVerticalShift);

// The buttons of a style for the polygon styles.
struct SpinEdge {
    int From, To, Kind;  // point names
};
struct SpinButton {
    TUiSpinState State;
    bool HasArrow;
    platform::TRect ArrowRect;
    ArrowDirection Direction;
    std::vector<SpinEdge> Edges;
};
std::vector<SpinButton> StyleButtons(TUiSpinnerStyle style, const SpinPoints& pts, int width, int height);
// Frame and divider edges drawn raised over the background.
std::vector<SpinEdge> StyleOutline(TUiSpinnerStyle style);

}  // namespace misc
}  // namespace nv
