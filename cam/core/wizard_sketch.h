#pragma once
// The explanatory pictures of the wizards, as drawings in the wizard's own
// units: what each input means, and for the hole patterns the holes the
// current input would drill. The window that shows one scales it to fit.
#include <functional>
#include <string>
#include <vector>

#include "cam/core/cam_common.h"

namespace nv {

struct TDrillingInput;
struct TMillFacingInput;
struct TThreadMillingInput;
struct TCircularPocketInput;
struct TRectanglePocketInput;
struct TEngraveInput;
struct TDrillDepthInput;
struct TTriangle;

struct TSketch {
    enum class TKind { Line, Dashed, Circle, Hole, Label };
    struct TItem {
        TKind Kind;
        double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, R = 0;
        std::string Text;
        bool EndsAt = false;  // a label whose text ends at its point (left of it)
    };
    std::vector<TItem> Items;
    // A note for the whole picture (why nothing is drawn, say), empty when none.
    std::string Note;

    void Line(double x1, double y1, double x2, double y2) { Items.push_back({TKind::Line, x1, y1, x2, y2, 0, {}}); }
    void Dashed(double x1, double y1, double x2, double y2) {
        Items.push_back({TKind::Dashed, x1, y1, x2, y2, 0, {}});
    }
    void Circle(double cx, double cy, double r) { Items.push_back({TKind::Circle, cx, cy, 0, 0, r, {}}); }
    // A hole: a small ring of a fixed size on screen.
    void Hole(double x, double y) { Items.push_back({TKind::Hole, x, y, 0, 0, 0, {}}); }
    void Label(double x, double y, const std::string& text) { Items.push_back({TKind::Label, x, y, 0, 0, 0, text}); }
    // A label left of its point, for a point on the left of what it names.
    void LabelLeft(double x, double y, const std::string& text) {
        Items.push_back({TKind::Label, x, y, 0, 0, 0, text, true});
    }
    // A polyline through the points of an arc (angles in degrees, counter-clockwise from +X).
    void Arc(double cx, double cy, double r, double fromDeg, double toDeg);
    // The box around every item's points (circles by their radius); false when there are none.
    bool Extents(double& left, double& bottom, double& right, double& top) const;
};

// The most holes a pattern picture draws; more shows a note instead.
inline constexpr size_t kSketchMaxHoles = 5000;

// The holes of the input in drilling order, the base point, the bolt
// circle and the first hole's number; a refused input draws nothing and
// says why.
TSketch DrillingSketch(const TDrillingInput& in);
// The step of a Basic Motion page: 0 linear, 1 arc, 2 drilling, 3 offset
// corner, in mill or lathe terms.
TSketch BasicMotionSketch(int page, bool lathe);
TSketch LatheFacingSketch();
// By groove type: 0 on a diameter, 1 in a face, 2 part-off.
TSketch LatheGroovingSketch(int type);
TSketch ThreadCycleSketch(bool internal);

// The most moves a tool-path picture draws; more shows the outline and a note.
inline constexpr size_t kSketchMaxMoves = 20000;

// The tool path of a generated program as the writer puts it out for a
// plain mill: rapids dashed, feeds and arcs solid, seen from above (X, Y)
// or from the front (X, Z). Appended to the sketch; the refusal of the
// generator or the writer becomes the note.
void AddProgramPath(TSketch& s, const std::function<TCamResult(tncpost&)>& write, bool front = false);

// The face (rectangle or circle, turned by the base angle) and the passes
// the input would cut.
TSketch MillFacingSketch(const TMillFacingInput& in);
// The thread's circle and the tool path: from the front (the helix going
// down by the pitch from the top) or from above (entry and exit).
TSketch ThreadMillingSketch(const TThreadMillingInput& in, bool fromAbove);
// The pocket's wall, the pilot hole and the tool path.
TSketch CircularPocketSketch(const TCircularPocketInput& in);
// The pocket's outline (rounded rectangle or slot, turned) and the tool path.
TSketch RectanglePocketSketch(const TRectanglePocketInput& in);
// The engraved strokes on their base line or arc. fontFolder ends in '/'.
TSketch EngravingSketch(const TEngraveInput& in, const std::string& fontFolder);
// A sample of the input's font, one capital high.
TSketch FontSampleSketch(const TEngraveInput& in, const std::string& fontFolder);
// The drill (or centre drill) in the part at the depth the input gives,
// with its point angle and the depth written out.
TSketch DrillDepthSketch(const TDrillDepthInput& in);
// The solved triangle with its sides and angles named and measured; while
// the given parts solve none, the naming on a plain triangle and why.
TSketch TriangleSketch(const TTriangle& given);

}  // namespace nv
