#pragma once
// The triangle solver: a triangle completed from three of its six parts
// (sides A, B, C and the opposite angles a, b, c in degrees, at least one
// side), reported with its perimeter, area and the diameters of its
// inscribed and circumscribed circles.
#include <string>

namespace nv {

struct TTriangle {
    double Side[3] = {0, 0, 0};   // A, B, C
    double Angle[3] = {0, 0, 0};  // a, b, c in degrees
};

enum TTriangleError {
    teNone = 0,
    teNoSide = 1,
    teTooFewValues = 2,
    teBadSides = 3,
    teBadAngles = 4,
    teNoTriangle = 5,
};
std::string TriangleErrorMessage(int code);

// Solves from the given parts (0 = not given, signs ignored); teNone and the
// whole triangle, or the error. Of the two triangles that two sides and the
// angle opposite the shorter one can form, the one with the obtuse angle is
// taken; data that form none give teNoTriangle.
int SolveTriangle(const TTriangle& given, TTriangle& solved);
// The report of a solved triangle, lines ended by CR LF.
std::string TriangleReport(const TTriangle& t);

}  // namespace nv
