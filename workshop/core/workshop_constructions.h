#pragma once
// The workshop's line and arc constructions, trimming, boxes, polygons and
// copy patterns, deskew and transforms, and tangents, each on the model
// without the window. The window checks the selection first (the Check
// routines), then asks for typed values and clicks and hands them here.
// A construction that finds no solution says so and adds nothing.
#include <vector>

#include "workshop/core/workshop_model.h"

namespace nv {

// ---- Line and arc constructions ----------------------------------------------

TWorkshopMessage CheckExtendLine(const TWorkshopModel& m);
// Whether a click at (x, y) moves the line's start (the nearer end; the start on a tie).
bool ExtendMovesStart(const tgEntity& line, double x, double y);
// Lengthens the selected line at its moving end by the distance from that end
// to (rx, ry); a moved start reverses the line (its start is the old end).
void ExtendLine(TWorkshopModel& m, bool movesStart, double rx, double ry);
TWorkshopMessage AddPerpendicular(TWorkshopModel& m);
TWorkshopMessage AddPolarLine(TWorkshopModel& m, double sx, double sy, double degrees, double distance);
TWorkshopMessage CheckTangentToOne(const TWorkshopModel& m);
bool TangentToOneNeedsLocation(const TWorkshopModel& m);
// A line of length 4 at `degrees` through the selected point, or tangent to
// the selected arc on the side of (cx, cy).
TWorkshopMessage AddTangentToOne(TWorkshopModel& m, double degrees, double cx, double cy);
TWorkshopMessage CheckCenterAndRadius(const TWorkshopModel& m);
TWorkshopMessage AddCenterAndRadius(TWorkshopModel& m, double radius);
TWorkshopMessage AddCenterAndTangentTo(TWorkshopModel& m);
TWorkshopMessage CheckFillet(const TWorkshopModel& m);
// Trims the two selected lines to a fillet arc (or a chamfer line) of `size`.
TWorkshopMessage FilletSelected(TWorkshopModel& m, double size, bool chamfer);

// ---- Trim to cutting edges ------------------------------------------------------

TWorkshopMessage CheckTrim(const TWorkshopModel& m);
// The trim solver: `target` becomes the kept piece, `extra` the second piece
// (blank when none). 0 when trimmed, 1 when no crossing cuts the target.
int TrimEntity(const tgEntity& edge1, const tgEntity& edge2, tgEntity& target, double px, double py, tgEntity& extra);
// One pick of the trim loop on entity `index` at (px, py); false when nothing changed.
bool TrimPicked(TWorkshopModel& m, const tgEntity& edge1, const tgEntity& edge2, int index, double px, double py);

// ---- Box, polygon and copy patterns -------------------------------------------

struct TBoxSpec {
    double Width = 6, Height = 4, BaseX = 0, BaseY = 0;
    bool CentreBase = false;
    enum TCorner { Sharp, Radius, Chamfer } Corner = Sharp;
    double Size = 0;    // corner radius or chamfer; 0 for Sharp
    double Angle = 0;   // degrees
};
TWorkshopMessage AddBox(TWorkshopModel& m, const TBoxSpec& spec);

struct TPolygonSpec {
    int Sides = 12;
    bool FlatLength = false;
    double BaseRadius = 1;
    bool Circumscribed = false;
    double Flat = 1;
    double CX = 0, CY = 0;
};
inline constexpr int MaxPolygonSides = 1000;
TWorkshopMessage AddPolygon(TWorkshopModel& m, const TPolygonSpec& spec);

struct TCopySpec {
    enum TType { Single, Circular, Grid } Type = Single;
    double X = 0, Y = 0;  // distance (single, grid) or centre (circular)
    int Copies = 1;
    double AngleDegrees = 45;
    bool EquallySpaced = false;
    int Columns = 1, Rows = 1;
};
// The most entities one copy command may add.
inline constexpr long long MaxCopiedEntities = 1000000;
// The angle between circular copies: 360 / (copies + 1) when equally spaced.
double CopyAngle(const TCopySpec& spec);
// Copies of the entities (all, or the selected ones) of `list` appended to it;
// `appended` counts them. Refused with a message when more than
// MaxCopiedEntities would be made or a count is below 1.
TWorkshopMessage CopyPattern(std::vector<tgEntity>& list, bool selectedOnly, const TCopySpec& spec, int& appended);

// ---- Deskew, origin, offset, linearize and curves -------------------------------

struct TDeskewSpec {
    enum TScale { NoScaling, KnownPoint, KnownDistance, KnownScale } Scale = KnownPoint;
    double E1 = 0, E2 = 0;
};
// The factors of a scale option for the origin O and the known point K
// (already turned by -theta about O): x and y apart.
void DeskewFactors(const TDeskewSpec& spec, double ox, double oy, double kx, double ky, double& sx, double& sy);
// Every selected entity turned by -theta about O, scaled by (sx, sy) about O
// and moved so that O becomes the origin; the tool path moves with it.
void DeskewSelected(TWorkshopModel& m, std::vector<tgEntity>& toolPath, double ox, double oy, double theta, double sx,
                    double sy);
// Moves the drawing and the tool path by minus the point.
void MoveOrigin(TWorkshopModel& m, std::vector<tgEntity>& toolPath, double x, double y);
TWorkshopMessage CheckOffset(const TWorkshopModel& m);
TWorkshopMessage AddOffset(TWorkshopModel& m, double distance);
// The step angle of Linearize for radius r and tolerance t.
double LinearizeStep(double r, double t);
TWorkshopMessage LinearizeArcs(TWorkshopModel& m, double tolerance);
// 49 lines through the Bezier curve of the points (3 to 125 of them).
inline constexpr int MaxCurvePoints = 125;
TWorkshopMessage AddCurve(TWorkshopModel& m, const std::vector<std::pair<double, double>>& points);
TWorkshopMessage SelectChain(TWorkshopModel& m);
void SelectAllArcs(TWorkshopModel& m);
void SelectAllLines(TWorkshopModel& m);

// ---- Tangents -----------------------------------------------------------------------

TWorkshopMessage CheckTangentLine(const TWorkshopModel& m);
// Whether the first entity of the tangent line (after ordering) is an arc
// that needs its own location click.
bool TangentLineNeedsFirstLocation(const TWorkshopModel& m);
TWorkshopMessage AddTangentLine(TWorkshopModel& m, double c1x, double c1y, double c2x, double c2y);

// The clicks Tangent to Two (arc) asks for, in order, by the kinds selected.
struct TTangentArcClicks {
    bool NearFirst = false;   // "Select The Approximate Location Near Arc #1"
    bool NearSecond = false;  // "... Near Arc #2"
    bool Centre = false;      // "Select The Approximate Center of the Arc"
};
TWorkshopMessage CheckTangentArc(const TWorkshopModel& m);
TTangentArcClicks TangentArcClicks(const TWorkshopModel& m);
// c1, c2: the clicks near the first and second entity (ignored when not
// asked); cc: the centre click.
TWorkshopMessage AddTangentArc(TWorkshopModel& m, double r, double c1x, double c1y, double c2x, double c2y, double ccx,
                               double ccy);

}  // namespace nv
