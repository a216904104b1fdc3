#pragma once
// The text geometry file ("TMG"): one entity a line, eleven blank-separated
// fields (type, colour, layer, 0, then seven reals), CR LF line ends, the end
// line "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0". Type 1 is a point at
// (r1, r2), type 2 a line from (r1, r2) to (r4, r5), type 3 a
// counter-clockwise arc about (r1, r2) of radius r3 from r6 to r7 degrees.
// Reals are written fixed with six decimals; the unused fields are "0.0".
#include <string>
#include <string_view>
#include <vector>

#include "geometry/geometry_error.h"

namespace nv {

struct TTmgRecord {
    int Type = 0;  // 1 point, 2 line, 3 arc
    int Colour = 1;
    int Layer = 0;
    double R[7] = {0, 0, 0, 0, 0, 0, 0};

    static TTmgRecord Point(int colour, int layer, double x, double y);
    static TTmgRecord Line(int colour, int layer, double x1, double y1, double x2, double y2);
    // Angles in degrees, counter-clockwise from start to end.
    static TTmgRecord Arc(int colour, int layer, double cx, double cy, double r, double startDeg, double endDeg);
};

// The record's line without its line end.
std::string TmgLine(const TTmgRecord& r);
extern const char* const kTmgEndLine;
// Every record's line and the end line, each ended by CR LF.
std::string TmgText(const std::vector<TTmgRecord>& records);

// Reads records until the end line or the end of the text: four integers and
// seven reals a record, any blanks or line breaks between them, the rest of
// the record's line skipped. Records of other types are consumed and left out.
// A field that is no number raises EGeometryError naming the line.
std::vector<TTmgRecord> ReadTmg(std::string_view text);

}  // namespace nv
