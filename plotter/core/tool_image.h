#pragma once
// The wire-frame picture of a tool: an end mill or drill as a 3-D outline, a
// lathe insert with its holder as a flat outline. At most 200 elements
// (points, arcs, lines) in tool coordinates, built from one operation's shape
// values, moved by the transforms and drawn through a drawing object.
#include <array>
#include <cstddef>
#include <cstdint>

namespace nv {

class Trwindow;
class TPlotCanvas;
struct TOperationRecord;

constexpr int ToolImageCapacity = 200;

enum : uint8_t { TiNone = 0, TiPoint = 1, TiArc = 2, TiLine = 3 };

struct TToolImageEntity {
    uint8_t Flags[4] = {0, 0, 0, 0};
    uint8_t EntityType = TiNone;
    // Point: P1..P3 = x, y, z. Line: start P1..P3, end P4..P6. Arc: centre
    // P1..P3, start angle P4, end angle P5 (radians), radius P6.
    double P1 = 0, P2 = 0, P3 = 0, P4 = 0, P5 = 0, P6 = 0;
};

class TToolImage {
public:
    TToolImage() { ResetToolImage(); }

    void ResetToolImage();
    // Arcs take (centre x, y, z, radius, start, end). Beyond 200 elements an
    // element is dropped.
    void AddEntity(uint8_t type, double p1, double p2, double p3, double p4, double p5, double p6);
    void RotateToolImage(double angleDegrees, double cx, double cy);
    void TranslateToolImage(double dx, double dy);
    void MirrorToolImage(double x1, double y1, double x2, double y2);

    // kind 0 end mill (diameter, corner radius, length), 1 drill (diameter, -, length, tip angle).
    void BuildMillToolImage(int kind, double diameter, double cornerRadius, double length, double tipAngle,
                            double unused = 0);
    // kind 0..6 (tool shape - 2), orientation 0..5, the seven shape values.
    void BuildLatheToolImage(int kind, int orientation, const double values[7]);
    // The image of an operation's tool (end mill, drill or lathe shape).
    void BuildOperationToolImage(const TOperationRecord& op);

    void ToolImageExtents(double& xmin, double& ymin, double& xmax, double& ymax) const;
    // Draws with recording off; the current point ends at (x, y, z). The pen
    // is put in copy mode unless keepPenMode (the exclusive-or of an animated tool).
    void DrawToolImage(Trwindow& w, TPlotCanvas& c, double x, double y, double z, bool keepPenMode = false) const;

    int NextEntity() const { return next_; }
    const TToolImageEntity& Entity(int n) const { return items_[size_t(n - 1)]; }

private:
    void OrientationStep(int orientation);
    std::array<TToolImageEntity, ToolImageCapacity> items_;
    int next_ = 1;
};

}  // namespace nv
