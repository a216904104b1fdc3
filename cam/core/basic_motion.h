#pragma once
// The basic motion wizard's program, built one step at a time: straight
// moves, arcs, drilling and tapping cycles and corners of a cutter-offset
// path; and the polar and arc field solvers of its pages.
#include <functional>
#include <string>

#include "cam/core/cam_common.h"

namespace nv {

class tncpost;

// Distance and angle (degrees) of (x, y) from the origin; in lathe mode the
// pair is (X, Z) and the angle is measured from the Z axis.
void PolarFromXY(double x, double y, bool lathe, double& distance, double& angle);
void XYFromPolar(double distance, double angle, bool lathe, double& x, double& y);

// The arc page's nine fields (angles in degrees).
struct TArcFields {
    double StartX = 3, StartY = 0, EndX = 0, EndY = 3, Radius = 3, CentreX = 0, CentreY = 0;
    double StartAngle = 0, EndAngle = 90;
};
// After the field of code 1..9 (start X, start Y, end X, end Y, radius,
// centre X, centre Y, start angle, end angle) was changed: the dependent
// fields follow. Returns the warning line (empty for a sound arc).
std::string SolveArcFields(TArcFields& f, int code);

struct TOffsetStep {
    bool Right = false;  // G42, else G41
    double SX = 0, SY = 0, MX = 1, MY = 1, EX = 2, EY = 1.5;
    double Tool = 0.375;  // a diameter in mill mode, a radius in lathe mode
    bool Fillet = false;
    double FilletRadius = 0.5;
    double Feed = 1;
    bool DoneEntering = true;
};

class TBasicMotion {
public:
    // Sets the machine and begins the program.
    TBasicMotion(tncpost& post, const std::string& machine, bool lathe);
    void SetLathe(bool lathe) { lathe_ = lathe; }
    // Mill: X, Y, Z. Lathe: first the X field, then the Z field.
    void Linear(bool rapid, double a, double b, double c, double feed);
    void Circular(bool ccw, const TArcFields& f, double feed);
    // Mode 0 G81, 1 G83, 2 G84, 3 the cancel line.
    void Drill(int mode, double x, double y, double rapidPlane, double depth, double peck, double feed);
    // One corner; on an error nothing is added and the message is returned.
    // Each step throws ENcPostError for a value the writer cannot write, and
    // then adds nothing.
    TCamResult Offset(const TOffsetStep& s);
    // The program so far, ended as a copy (the writer keeps going).
    std::string Text() const;
    // Ends the program; its text.
    std::string Finish();

private:
    // The moves of one step, made on a copy of the writer first: a value the
    // writer refuses (ENcPostError) then adds nothing, not half a step.
    void Step(const std::function<void(tncpost&)>& moves);

    tncpost& post_;
    bool lathe_;
    bool firstOffset_ = true;
};

}  // namespace nv
