#pragma once
// The profile machinery the lathe cycles share: a program line found by its
// sequence number, a stand-alone block parser that turns one line into a
// profile element, the 100-element profile table and its drawing, and the
// fixture model table that drawings are added to.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nv {

class TPlotState;
class Trwindow;
class TPlotCanvas;
class TProgramSource;

enum : uint8_t { PeFree = 0, PePoint = 1, PeArc = 2, PeLine = 3, PeText = 4 };

// One 2-D drawing element of the plot window. Lathe profiles: horizontal Z,
// vertical X, angles from +Z toward +X; elsewhere horizontal X, vertical Y.
struct TPlotEntity {
    int16_t Number = 0;
    uint8_t Color = 1, Layer = 0, Mark = 0, PenWidth = 1, Flag = 0;
    uint8_t Kind = PeFree;
    // Line: start p1 p2 p3, end p4 p5 p6. Arc: centre p1 p2, height p3,
    // start and end angle p4 p5, radius p6. Point: p1 p2 p3.
    double P1 = 0, P2 = 0, P3 = 0, P4 = 0, P5 = 0, P6 = 0;
    std::string Text;
};

constexpr int ProfileSize = 100;
constexpr int ModelSize = 2000;

// The first line (1-based) whose first column is "N" followed by the number's
// digits (leading zeros allowed); 0 when none.
int FindSequenceLine(const TProgramSource& program, int number);
// The number after the first occurrence of the letter, evaluated; with
// impliedDecimals > 0 a number without a point is divided by 10000.
bool ReadAddressValue(std::string_view letter, std::string_view text, double& value, int impliedDecimals);
// Removes the alternate message (PVS26) to the end, then the first message.
std::string StripLineComments(const TPlotState& s, std::string_view text);

class TLatheProfile {
public:
    std::array<TPlotEntity, ProfileSize> Profile{};
    std::vector<TPlotEntity> Model = std::vector<TPlotEntity>(ModelSize);

    void ClearProfile();
    // Parses one program line: on entry x, y, z hold the start point, on
    // return the end point; kind 0 rapid, 1 linear, 2 CW, 3 CCW, -1 no axis
    // value (kind stays as passed when the line has no motion code). G words
    // count as whole words: G1 is not G17, G04 is not G0. modal, when given,
    // receives the motion in force after the line even when kind is -1 (a
    // line "G01" alone sets the motion of the lines after it). G20 and G21
    // switch s.Metric, so that words without a point take the inch or the
    // metric digits from that line on.
    void ParseProfileBlock(TPlotState& s, int& kind, double& x, double& y, double& z, double& i, double& j,
                           double& k, double& radius, double& startAngle, double& endAngle,
                           std::string_view text, int* modal = nullptr) const;
    bool DrawProfile(Trwindow& w, TPlotCanvas& c, bool lathe, double dh, double dv) const;
    static void DrawEntity(Trwindow& w, TPlotCanvas& c, bool lathe, const TPlotEntity& e);
    // Stores the element in the first free model slot; a full table drops it.
    bool AddModelEntity(const TPlotEntity& e);
};

}  // namespace nv
