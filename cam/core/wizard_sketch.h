#pragma once
// The explanatory pictures of the wizards, as drawings in the wizard's own
// units: what each input means, and for the hole patterns the holes the
// current input would drill. The window that shows one scales it to fit.
#include <string>
#include <vector>

namespace nv {

struct TDrillingInput;

struct TSketch {
    enum class TKind { Line, Dashed, Circle, Hole, Label };
    struct TItem {
        TKind Kind;
        double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, R = 0;
        std::string Text;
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

}  // namespace nv
