#include "cam/core/drilling_patterns.h"

#include <cmath>

#include "geometry/ncpost.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

void BoltCircle(const TDrillingInput& in, std::vector<TCamPoint>& holes) {
    const int n = in.BoltHoles;
    const double r = in.BoltDiameter / 2;
    double a0 = in.FirstAngle * DegToRad;
    double a1 = a0 + TwoPi;
    if (!in.FullCircle) a1 = in.LastAngle * DegToRad;
    if (in.Clockwise && a0 < a1 && !NearZero(a0)) a0 += TwoPi;
    if (!in.Clockwise && a0 > a1) a1 += TwoPi;
    if (NearZero(a1 - a0)) a1 = a0 + TwoPi;
    const double dir = in.Clockwise ? -1 : 1;
    if (n <= 0) return;
    double step;
    if (NearZero(a1 - a0 - TwoPi)) step = TwoPi / n * dir;
    else step = n > 1 ? std::abs(a1 - a0) / (n - 1) * dir : 0;  // one hole: at the first angle
    for (int i = 1; i <= n; ++i) {
        const double a = a0 + (i - 1) * step;
        holes.push_back({in.BaseX + r * std::cos(a), in.BaseY + r * std::sin(a)});
    }
}

void Linear(const TDrillingInput& in, std::vector<TCamPoint>& holes) {
    const int n = in.LinearHoles;
    double pitch = in.Pitch, dir = in.LinearAngle * DegToRad;
    if (in.EndPointKnown) {
        pitch = n > 1 ? PointDistance(in.BaseX, in.BaseY, in.EndX, in.EndY) / (n - 1) : 0;
        dir = VectorAngle(in.EndX - in.BaseX, in.EndY - in.BaseY);
        if (dir == NoValue) dir = 0;
    }
    holes.push_back({in.BaseX, in.BaseY});
    for (int k = 2; k <= n; ++k)
        holes.push_back({in.BaseX + (k - 1) * pitch * std::cos(dir), in.BaseY + (k - 1) * pitch * std::sin(dir)});
}

void Place(const TDrillingInput& in, double angle, double x, double y, std::vector<TCamPoint>& holes) {
    RotatePoint(x, y, 0, 0, angle);
    holes.push_back({in.BaseX + x, in.BaseY + y});
}

void Grid(const TDrillingInput& in, std::vector<TCamPoint>& holes) {
    int nx = in.Columns, ny = in.Rows;
    double dx = in.ColumnPitch, dy = in.RowPitch, angle = in.GridAngle * DegToRad;
    if (!in.GridXFirst) {
        std::swap(nx, ny);
        std::swap(dx, dy);
        dy = -dy;
        angle += HalfPi;
    }
    for (int i = 1; i <= nx; ++i) Place(in, angle, (i - 1) * dx, 0, holes);
    double x = nx * dx;
    bool forward = dx < 0;
    for (int j = 2; j <= ny; ++j) {
        const double y = (j - 1) * dy;
        for (int i = 0; i < nx; ++i) {
            x += forward ? std::abs(dx) : -std::abs(dx);
            Place(in, angle, x, y, holes);
        }
        x += forward ? std::abs(dx) : -std::abs(dx);
        forward = !forward;
    }
}

void Rectangle(const TDrillingInput& in, std::vector<TCamPoint>& holes) {
    // A side of fewer than two holes still has its two corners.
    int nx = std::max(in.RectColumns, 2), ny = std::max(in.RectRows, 2);
    double dx = in.RectWidth / (nx - 1), dy = in.RectHeight / (ny - 1), angle = in.RectAngle * DegToRad;
    if (!in.RectXFirst) {
        std::swap(nx, ny);
        std::swap(dx, dy);
        dy = -dy;
        angle += HalfPi;
    }
    for (int i = 1; i <= nx; ++i) Place(in, angle, (i - 1) * dx, 0, holes);
    for (int j = 1; j <= ny - 1; ++j) Place(in, angle, (nx - 1) * dx, j * dy, holes);
    for (int i = nx - 1; i >= 1; --i) Place(in, angle, (i - 1) * dx, (ny - 1) * dy, holes);
    for (int j = ny - 2; j >= 1; --j) Place(in, angle, 0, j * dy, holes);
}

double HoleCount(const TDrillingInput& in) {
    switch (in.Pattern) {
        case 0: return std::max(in.BoltHoles, 0);
        case 1: return std::max(in.LinearHoles, 1);
        case 2: return in.Columns <= 0 ? 0 : double(in.Columns) * std::max(in.Rows, 1);
        default: return 2.0 * std::max(in.RectColumns, 2) + 2.0 * std::max(in.RectRows, 2) - 4;
    }
}

}  // namespace

std::vector<TCamPoint> DrillingHoles(const TDrillingInput& in) {
    std::vector<TCamPoint> holes;
    if (HoleCount(in) > kCamMaxMoves) return holes;
    switch (in.Pattern) {
        case 0: BoltCircle(in, holes); break;
        case 1: Linear(in, holes); break;
        case 2: Grid(in, holes); break;
        default: Rectangle(in, holes); break;
    }
    return holes;
}

std::string CheckDrillingInput(const TDrillingInput& in) {
    if (in.Pattern < 0 || in.Pattern > 3) return "Unknown drilling pattern";
    if (HoleCount(in) > kCamMaxMoves) return "The pattern has more than 1000000 holes";
    if (in.Cycle == 83 && in.Peck <= 0) return "The Peck must be above zero for a G83 cycle";
    return {};
}

TCamResult WriteDrillingProgram(const TDrillingInput& in, const std::string& machine, tncpost& post) {
    if (std::string m = CheckDrillingInput(in); !m.empty()) return {m};
    return RunPost([&] {
        SetMillMachine(post, machine);
        post.BeginProgram();
        for (const TCamPoint& h : DrillingHoles(in))
            post.DrillPoint(in.Cycle, h.X, h.Y, in.Depth, in.RapidPlane, in.Peck, in.Feed);
        post.CancelCycle();
        post.EndProgram();
    });
}

}  // namespace nv
