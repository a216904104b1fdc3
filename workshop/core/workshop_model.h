#pragma once
// The geometry workshop's drawing without its window: the entity list, the
// selection bits, the group the last construction drew, the modified state,
// the edit commands and the point constructions and inquiries. The window
// asks the user for clicks and values and forwards them here.
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/tg_entity.h"

namespace nv {

// The outcome of a command that reports to the user: nothing, an error box or
// an information box with Text.
struct TWorkshopMessage {
    enum TKind { None, Error, Information };
    TKind Kind = None;
    std::string Text;
    bool IsError() const { return Kind == Error; }
};

// Extents of a set of entities; Empty when the set holds none.
struct TWorkshopExtents {
    bool Empty = true;
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

inline constexpr const char* SelectFirstMessage = "Select Entities to modify first";

class TWorkshopModel {
public:
    // The drawing.
    int Count() const { return static_cast<int>(entities_.size()); }
    const tgEntity& Entity(int i) const { return entities_.at(static_cast<size_t>(i)); }
    const std::vector<tgEntity>& Entities() const { return entities_; }
    // Appends a copy of e, unselected.
    void Add(const tgEntity& e);
    // Empties the drawing (New): no entities, no drawn group, unmodified.
    void Clear();
    // Replaces entity i by e, keeping its place and selection bit.
    void Replace(int i, const tgEntity& e);

    bool Modified() const { return modified_; }
    void SetModified(bool b) { modified_ = b; }

    // Extents of every entity, or of the selected ones.
    TWorkshopExtents Extents(bool selectedOnly = false) const;

    // Selection.
    int SelectedCount() const;
    // Index of the n-th (0-based) selected entity in list order, -1 when none.
    int Selected(int n = 0) const;
    bool IsSelected(int i) const { return Entity(i).Selected(); }
    void SetSelected(int i, bool b) { entities_.at(static_cast<size_t>(i)).SetSelected(b); }
    void SelectAll();
    void DeselectAll();
    void InvertSelection();
    void SelectAllPoints();
    // Selects every entity whose extents lie inside the window (corners in
    // any order, bounds included); the others keep their state.
    void SelectWindow(double x1, double y1, double x2, double y2);
    // A pick on entity i: a plain pick selects only it, a toggle pick flips it.
    void Pick(int i, bool toggle);
    // The entity nearest (x, y) within tol, -1 when none is that close.
    int EntityNear(double x, double y, double tol) const;
    // The window's pick: among the entities whose extents grown by zone hold
    // (x, y), the one nearest to it (the earlier on ties); -1 when none.
    int PickCandidate(double x, double y, double zone) const;

    // Edits of the selection. Each returns false (changing nothing) when
    // nothing is selected; the window then shows SelectFirstMessage.
    bool MoveSelected(double dx, double dy, double dz);
    bool RotateSelected(double cx, double cy, double degrees);
    bool ScaleSelected(double cx, double cy, double factor);
    // Mirrors every selected entity about the line `mirror`; an entity that
    // is no line makes the kernel report once per selected entity.
    bool MirrorSelected(const tgEntity& mirror);
    // Every arc of the drawing, selected or not, made counter-clockwise.
    bool SetAllArcsCCW();
    // Removes the selected entities; returns how many went.
    int DeleteSelected();
    // Removes entity i (the later ones move up).
    void RemoveAt(int i);
    // Removes every entity from index `first` on (the end of the list).
    void RemoveFrom(int first);
    // Appends pasted entities moved by (ox, oy), unselected.
    void Paste(const std::vector<tgEntity>& entities, double ox, double oy);

    // The group of entities the last construction added. Begin forgets the
    // previous group; End takes every entity added since Begin as the group.
    // The group is kept by identity, so deletions, pastes and appends in
    // between never make other entities part of it.
    void BeginDrawGroup();
    void EndDrawGroup();
    // Removes what is left of the last drawn group; false when there is none.
    bool RemoveLastDrawGroup();
    int DrawGroupSize() const { return static_cast<int>(group_.size()); }

    // Moves (x, y) to the entity end point nearest to it (start before end,
    // earlier entities first on ties); the origin on an empty drawing.
    // Returns the entity's index (-1 when empty) and which end matched.
    int SnapToEndPoint(double& x, double& y, bool& atStart) const;

    // Point constructions: each begins and ends a drawn group.
    TWorkshopMessage AddArcCenter();
    // Cursor: a point at the click; clicked false for a cancelled wait.
    TWorkshopMessage AddCursorPoint(bool clicked, double x, double y);
    // End of: a point at the end point nearest the click.
    TWorkshopMessage AddEndOfPoint(bool clicked, double x, double y);
    // Whether Intersection needs a click near the wanted point (an arc is
    // among the two selected entities).
    bool IntersectionNeedsLocation() const;
    TWorkshopMessage AddIntersection(double nearX = 0, double nearY = 0);
    TWorkshopMessage AddMidPoint();
    // On Arc: checks the selection before the angle is asked.
    TWorkshopMessage CheckSingleArc() const;
    TWorkshopMessage AddPointOnArc(double degrees);
    // Polar: start + distance along the angle (degrees).
    TWorkshopMessage AddPolarPoint(double sx, double sy, double degrees, double distance);
    // Coordinates (and any typed entity): appends e as a drawn group.
    TWorkshopMessage AddTypedEntity(const tgEntity& e);

    // Drawing by cursor: the window opens the group, appends what each drag
    // gives and closes the group when the user ends the loop.
    void AppendDrawn(const tgEntity& e);
    // Box: four lines (A.x, A.y)-(A.x, B.y)-(B.x, B.y)-(B.x, A.y)-(A.x, A.y).
    void AppendBox(double ax, double ay, double bx, double by);
    // Connect: a line between the end points nearest the two clicks.
    void AppendConnectLine(double x1, double y1, double x2, double y2);
    // Three Points: the arc from the start through the mid point to the end,
    // each snapped to the nearest end point.
    TWorkshopMessage AppendArcThrough(double sx, double sy, double ex, double ey, double mx, double my);

    // Cross hatching of the selected lines and arcs (at least three selected,
    // else nothing): parallel lines at `degrees`, `distance` apart, while the
    // kernel's end-point tolerance is `tolerance`. Each hatch line runs from
    // its largest crossing to the next, pairwise.
    TWorkshopMessage CrossHatch(double degrees, double distance, double tolerance);

    // Inquiries.
    TWorkshopMessage AngleOfLine() const;
    TWorkshopMessage DistanceBetween() const;
    TWorkshopMessage InfoOnEntity() const;
    TWorkshopMessage EndPointNear(double x, double y) const;

    struct TDrawingInformation {
        TWorkshopExtents Extents;
        int Lines = 0, Arcs = 0;
        double TotalLength = 0;
        double LongestLine = 0, ShortestLine = 0, AverageLine = 0;  // meaningful when Lines > 0
        double LargestRadius = 0, SmallestRadius = 0;               // meaningful when Arcs > 0
    };
    TDrawingInformation DrawingInformation() const;
    // The values of the information window in the order of its labels; a value
    // with nothing to measure (no entities, no lines, no arcs) reads "-".
    static std::vector<std::string> InformationTexts(const TDrawingInformation& info);

private:
    TWorkshopMessage AddConstructed(const tgEntity& e);
    template <class F>
    bool ForSelected(F f);
    void Erase(const std::vector<bool>& gone);

    std::vector<tgEntity> entities_;
    std::vector<uint64_t> ids_;  // one per entity, never reused
    uint64_t nextId_ = 1;
    uint64_t groupStart_ = 0;
    bool groupOpen_ = false;
    std::vector<uint64_t> group_;
    bool modified_ = false;
};

}  // namespace nv
