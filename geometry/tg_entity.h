#pragma once
// One 2-D geometry element of the kernel: blank, point, line or arc.
//
// Arc convention (binding for every operation): with the counter-clockwise
// flag set an arc runs counter-clockwise from its start angle SA to its final
// angle FA; with the flag clear it runs clockwise from SA to FA. So an arc
// always starts at SA and ends at FA, and reversing it swaps the angles and
// toggles the flag.
#include <cstdint>
#include <string>

namespace nv {

enum : uint8_t { tgBlank = 0, tgPoint = 1, tgLine = 2, tgArc = 3 };

// Kernel tolerances: point on element, chain link, end point.
double GetOnTolerance();
void SetOnTolerance(double value);
double GetLinkTolerance();
void SetLinkTolerance(double value);
double GetEndPointTolerance();
void SetEndPointTolerance(double value);

class tgEntity {
public:
    tgEntity() = default;

    // Construction, copying and flags.
    void Clear() { kind_ = tgBlank; }
    void SetPoint(double x, double y, double z);
    void SetLine(double x, double y, double z, double xe, double ye, double ze);
    void SetLineFromPoints(const tgEntity& p1, const tgEntity& p2);
    void SetArc(double x, double y, double z, double r, double sa, double fa);
    bool SetMovePoint(uint8_t b, double x, double y, double z, double a1, double a2, double a3);
    bool GetMovePoint(double& x, double& y, double& z, double& a1, double& a2, double& a3, uint8_t& b) const;
    bool IsMovePoint() const { return kind_ == tgPoint && (flags_ & 2) != 0; }
    bool SetDrillPoint(double x, double y, double z, double d1, double d2, double d3);
    bool IsDrillPoint() const { return (flags_ & 4) != 0; }
    void SetSelected(bool b) { SetFlag(1, b); }
    bool Selected() const { return (flags_ & 1) != 0; }
    void SetMoveFlag(bool b) { SetFlag(2, b); }
    bool MoveFlag() const { return (flags_ & 2) != 0; }
    void CopyTo(tgEntity& e) const { e = *this; }
    void Assign(const tgEntity& e) { *this = e; }
    void SetCCW(bool b) { ccw_ = b ? 1 : 0; }
    bool CCW() const { return ccw_ != 0; }
    uint8_t Flags() const { return flags_; }

    // Accessors (as stored, whatever the kind).
    uint8_t Kind() const { return kind_; }
    double X() const { return x_; }
    double Y() const { return y_; }
    double Z() const { return z_; }
    double XE() const { return xe_; }
    double YE() const { return ye_; }
    double ZE() const { return ze_; }
    double R() const { return xe_; }
    double SA() const { return ye_; }
    double FA() const { return ze_; }
    bool IsPoint() const { return kind_ == tgPoint; }
    bool IsLine() const { return kind_ == tgLine; }
    bool IsArc() const { return kind_ == tgArc; }
    bool IsDefined() const { return kind_ != tgBlank; }

    // Queries.
    void StartpointXYZ(double& x, double& y, double& z) const;
    void EndpointXYZ(double& x, double& y, double& z) const;
    void MidpointXYZ(double& x, double& y, double& z) const;
    void StartPoint(tgEntity& e) const;
    void EndPoint(tgEntity& e) const;
    void MiddlePoint(tgEntity& e) const;
    void PtonArcXyz(double& x, double& y, double& z, double angle) const;
    void PointOnArc(tgEntity& e, double angle) const;
    bool PointAtFraction(tgEntity& e, double t) const;
    double LineAngle() const;
    double ArcAngle() const;
    double Length() const;
    bool Fullcircle() const;
    void Extents(double& xmin, double& ymin, double& xmax, double& ymax) const;
    bool InsideExtents(double x, double y, double tol) const;
    double Distance(const tgEntity& e) const;
    double DistanceToPoint(double x, double y, double z) const;
    double AngleFrom(const tgEntity& e) const;
    bool SameAs(const tgEntity& e) const;
    bool IsOn(const tgEntity& p) const;
    bool IsOnXY(double x, double y) const;
    bool IsPointNear(const tgEntity& p) const;
    std::string KindName() const;
    std::string Description() const;

    // Changes.
    void Move(double dx, double dy, double dz);
    void Rotate(double cx, double cy, double angle);
    void Mirror(double px, double py, double angle);
    void MirrorLine(const tgEntity& l);
    void Scale(double cx, double cy, double factor);
    bool Offset(int side, double d);
    void SwapEnds();
    void OrientFrom(double x, double y);
    bool MakeCCW();
    void SwapArcAngles();
    bool Valid();
    bool Merge(const tgEntity& e);

private:
    void SetFlag(uint8_t bit, bool b) { flags_ = b ? (flags_ | bit) : (flags_ & ~bit); }
    // The counter-clockwise range that the arc covers: lo to hi.
    void ArcRange(double& lo, double& hi) const;
    void EntityError(const std::string& operation) const;

    uint8_t kind_ = tgBlank;
    double x_ = 0, y_ = 0, z_ = 0, xe_ = 0, ye_ = 0, ze_ = 0;
    uint8_t ccw_ = 1;
    uint8_t flags_ = 0;
};

// "1.50000": five decimals, no leading blanks.
std::string FormatCoord(double value);

}  // namespace nv
