#pragma once
// The point value of the geometry code: three doubles, Z 0 for plane work.
// Routines whose signatures take separate coordinates or the fillet's
// two-double record keep them; everything else passes points as TGeoPoint.
namespace nv {

struct TGeoPoint {
    double X = 0, Y = 0, Z = 0;

    friend TGeoPoint operator+(const TGeoPoint& a, const TGeoPoint& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
    friend TGeoPoint operator-(const TGeoPoint& a, const TGeoPoint& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
    friend TGeoPoint operator*(double f, const TGeoPoint& a) { return {f * a.X, f * a.Y, f * a.Z}; }
    friend bool operator==(const TGeoPoint&, const TGeoPoint&) = default;
};

inline double Dot(const TGeoPoint& a, const TGeoPoint& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
inline double LengthSquared(const TGeoPoint& a) { return Dot(a, a); }
inline double DistanceSquared(const TGeoPoint& a, const TGeoPoint& b) { return LengthSquared(a - b); }

}  // namespace nv
