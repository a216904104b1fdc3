// The lathe canned cycles of the interpreter: peck drilling on the spindle
// axis, OD/ID and face grooving, finishing and pattern-repeating passes over
// a profile given between two sequence numbers, and rough turning or facing
// of the region between the start point and that profile.
#include <algorithm>
#include <cmath>

#include "platform/base/number_format.h"
#include "plotter/core/block_reader.h"
#include "plotter/core/control_data.h"
#include "plotter/core/nc_errors.h"
#include "plotter/core/nc_interpreter.h"
#include "plotter/core/plot_parameters.h"
#include "plotter/core/plot_state.h"
#include "plotter/core/rwindow.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

constexpr double Tiny = 5e-5;

// A profile or closing segment in profile coordinates (horizontal Z, vertical X).
struct TSegment {
    double H1, V1, H2, V2;
};

// The elements as straight segments; arcs as chords of at most half a degree.
std::vector<TSegment> Segments(const TLatheProfile& p) {
    std::vector<TSegment> out;
    for (const TPlotEntity& e : p.Profile) {
        if (e.Kind == PeLine) {
            out.push_back({e.P1, e.P2, e.P4, e.P5});
        } else if (e.Kind == PeArc) {
            const double R = std::fabs(e.P6);
            double a0 = e.P4, a1 = e.P5;
            if (a1 < a0) a1 += TwoPi;
            const int steps = std::clamp(int(std::ceil((a1 - a0) / (0.5 * DegToRad))), 1, 100000);
            double h = e.P1 + R * std::cos(a0), v = e.P2 + R * std::sin(a0);
            for (int n = 1; n <= steps; ++n) {
                const double t = a0 + (a1 - a0) * n / steps;
                const double h2 = e.P1 + R * std::cos(t), v2 = e.P2 + R * std::sin(t);
                out.push_back({h, v, h2, v2});
                h = h2, v = v2;
            }
        }
    }
    return out;
}

TPlotEntity LineElement(int number, int colour, double h1, double v1, double h2, double v2) {
    TPlotEntity e;
    e.Number = int16_t(number);
    e.Color = uint8_t(colour);
    e.Kind = PeLine;
    e.P1 = h1, e.P2 = v1, e.P4 = h2, e.P5 = v2;
    return e;
}

}  // namespace

void TNcInterpreter::CycleWait() {
    if (!Silent && !s_.FastPass)
        s_.WaitRunTick([this] { host_.PumpMessages(); }, [this] { return Closing || s_.RunState == RsStop; });
}

void TNcInterpreter::WriteControlLine(std::string_view text, int mode) {
    if (ControlData) ControlData->WriteBlockLine(s_, text, mode);
}

void TNcInterpreter::CycleReturnRapid(double x, double z) {
    double ox, oy, oz;
    s_.RotaryTransform(profileEndV_, 0, profileEndH_, ox, oy, oz);
    w_.MoveTo(c_, ox, oy, oz);
    s_.AddMoveTime(true, profileEndH_, profileEndV_, z, x);
    RapidLine(x, 0, z);
}

// ---- Drilling --------------------------------------------------------------

void TNcInterpreter::LatheDrillCycle() {
    const std::string zLetter = ZLetter(s_);
    if (!BlockHas(s_.BlockText, zLetter)) return;  // nothing to drill
    bool found = false;
    const int f = WordFormat(s_);
    const int l = WordDigitsLeft(s_), r = WordDigitsRight(s_);
    double v = Word(zLetter, found, f, l, r);
    if (s_.BlockEnds()) return;
    const double startZ = s_.OldZ;
    if (found) {
        v *= ScaleZ(s_);
        s_.Z = v + offZ_ + (s_.Absolute ? 0 : s_.OldZ);
    }
    const std::string peckLetter = FirstPassDepthLetter(s_);
    double peck = UsableLetter(peckLetter) ? Word(peckLetter, found, 2, l, r) : (found = false, 0.0);
    if (!found || std::fabs(peck) < Tiny) peck = 1.0;
    peck = std::fabs(peck);
    const double depth = std::fabs(startZ - s_.Z);
    int64_t pecks = platform::RoundHalfEven(std::min(depth / peck, 1e6));
    if (pecks == 0) pecks = 1;
    if (NearZero(s_.SpindleSpeed)) {
        Report(NcSpindleStopped);
        s_.Z = startZ;
        return;
    }
    double feed = s_.SpindleSpeed * s_.FeedPerRev;
    if (NearZero(feed)) feed = 1.0;
    s_.ToolTime += double(pecks) * s_.MoveTime(depth, RapidFeedZ(s_)) + double(pecks) * s_.MoveTime(peck, feed);
    w_.SetLineStyle(c_, 3);
    Draw(s_.X, 0, startZ);
    ToolAt(s_.X, 0, startZ);
    w_.SetLineStyle(c_, 0);
    Draw(s_.X, 0, s_.Z);
    ToolAt(s_.X, 0, s_.Z);
    w_.SetLineStyle(c_, 3);
    Draw(s_.X, 0, startZ);
    ToolAt(s_.X, 0, startZ);
    w_.SetLineStyle(c_, 0);
    // The drill comes back out: the tool stands at the start level again.
    s_.Z = startZ;
}

// ---- Grooving --------------------------------------------------------------

void TNcInterpreter::LatheGrooveCycle(bool face) {
    const std::string& b = s_.BlockText;
    if (twoLineMarker_ == 0 && !BlockHas(b, "X") && !BlockHas(b, "Z") && !BlockHas(b, "U") && !BlockHas(b, "W")) {
        twoLineMarker_ = 74;  // the first line of the two-line form
        return;
    }
    double v = 0;
    double x = ReadAddressValue("X", b, v, 1) ? v * ScaleX(s_) : 0;
    double z = ReadAddressValue("Z", b, v, 1) ? v : s_.Z;
    double u = ReadAddressValue("U", b, v, 1) ? v * ScaleX(s_) : 0;
    double w = ReadAddressValue("W", b, v, 1) ? v : 0;
    const double endX = x + u, endZ = z + w;
    double stepX = 0, stepZ = 0;
    if (twoLineMarker_ == 74) {
        stepX = ReadAddressValue("P", b, v, 1) ? v : 0;
        stepZ = ReadAddressValue("Q", b, v, 1) ? v : 0;
    } else {
        stepX = ReadAddressValue("I", b, v, 1) ? v : 0;
        stepZ = ReadAddressValue("K", b, v, 1) ? v : 0;
    }
    const double startX = s_.X, startZ = s_.Z;
    // Face grooves plunge along Z stepping in X; OD/ID grooves the other way.
    const double from = face ? startX : startZ, to = face ? endX : endZ;
    const double step = std::fabs(face ? stepX : stepZ);
    const bool decreasing = from > to;
    double level = decreasing ? from + step : from - step;
    const int colour = w_.GetColorIndex();
    auto point = [&](double lev, bool atEnd, double& px, double& pz) {
        if (face) px = lev, pz = atEnd ? endZ : startZ;
        else px = atEnd ? endX : startX, pz = lev;
    };
    auto place = [&](double px, double pz) {
        if (!toolImage_) return;
        double ox, oy, oz;
        s_.RotaryTransform(px, 0, pz, ox, oy, oz);
        // The outline moves the drawing position: the pen goes back to where it was.
        double cx, cy, cz;
        w_.CurrentPoint(cx, cy, cz);
        const bool rec = w_.Recording();
        w_.SetRecording(false);
        s_.ShowToolAt(w_, c_, ox, oy, oz, s_.Settings.ATool, false);
        w_.MoveTo(c_, cx, cy, cz);
        w_.SetRecording(rec);
    };
    int passes = 0;
    for (;;) {
        if (++passes > 10000) {
            if (!host_.AskYesNo("More then 10,000 cuts, continue?")) break;
            passes = 0;
        }
        if (Closing || s_.RunState == RsStop) break;
        level = decreasing ? std::max(level - step, to) : std::min(level + step, to);
        double px, pz;
        point(level, false, px, pz);
        w_.SetColorIndex(c_, s_.Settings.RapColor);
        w_.SetLineStyle(c_, 3);
        Draw(px, 0, pz);
        place(px, pz);
        CycleWait();
        w_.SetColorIndex(c_, colour);
        w_.SetLineStyle(c_, 0);
        double ex, ez;
        point(level, true, ex, ez);
        place(ex, ez);
        Draw(ex, 0, ez);
        CycleWait();
        place(px, pz);
        Draw(px, 0, pz);
        CycleWait();
        if (toolImage_) {
            double ox, oy, oz;
            s_.RotaryTransform(ex, 0, ez, ox, oy, oz);
            w_.MoveTo(c_, ox, oy, oz);
            Draw(px, 0, pz);
        }
        if (std::fabs(level - to) < Tiny) break;
    }
    if (face) s_.X = endX, s_.Z = startZ;
    else s_.X = startX, s_.Z = endZ;
    twoLineMarker_ = 0;
}

// ---- Profiles --------------------------------------------------------------

bool TNcInterpreter::CycleLines(bool quietWhenMissing, int& startLine, int& endLine, int& resume, bool messages) {
    int type = RoughingCycleType(s_);
    if (type < 1 || type > 3) type = 1;
    auto message = [&](const char* text) {
        if (messages) host_.ShowMessage(text);
    };
    bool found = false;
    int startNumber = 0, endNumber = 0;
    if (type != 3) {
        double p = Word("P", found, 0, 0, 5);
        if (!found) {
            if (!quietWhenMissing) message("START Sequence Number \"P\" Not Specified");
            return false;
        }
        double q = Word("Q", found, 0, 0, 5);
        if (!found) {
            if (!quietWhenMissing) message("END Sequence Number \"Q\" Not Specified");
            return false;
        }
        startNumber = int(std::clamp(p, -2e9, 2e9));
        endNumber = int(std::clamp(q, -2e9, 2e9));
    } else {
        double n = Word("N", found, 0, 0, 5);
        if (!found) {
            if (!quietWhenMissing) message("START Sequence Number \"N\" Not Specified");
            return false;
        }
        startNumber = int(std::clamp(n, -2e9, 2e9));
    }
    startLine = FindSequenceLine(program_, startNumber);
    if (startLine == 0) {
        message("Rough Profile Start Line not Found");
        return false;
    }
    if (type != 3) {
        endLine = FindSequenceLine(program_, endNumber);
    } else {
        endLine = 0;
        for (int n = startLine + 1; n <= program_.LineCount(); ++n)
            if (BlockHas(program_.Line(n), "G80")) {
                endLine = n;
                break;
            }
    }
    if (endLine == 0) {
        message("Rough Profile End Line not Found");
        return false;
    }
    const int blockLine = s_.CurrentLine - 1;
    resume = blockLine >= endLine ? s_.CurrentLine : endLine + 1;
    return true;
}

int TNcInterpreter::ReadProfile(int startLine, int endLine, int first, bool timed, bool stripLines) {
    int count = first - 1;
    int kind = 0;
    double x = s_.X, y = 0, z = s_.Z;
    bool any = false;
    profilePoints_.clear();
    for (int n = startLine; n <= endLine; ++n) {
        std::string text(program_.Line(n));
        if (stripLines) {
            text = StripLineComments(s_, text);
            if (text.find_first_not_of(" \t") == std::string::npos) continue;
        }
        if (count >= ProfileSize) break;  // at most a table of elements
        const double px = x, pz = z;
        double i = 0, j = 0, k = 0, radius = 0, a0 = 0, a1 = 0;
        y = 0;
        int modal = kind;
        Profiles.ParseProfileBlock(s_, kind, x, y, z, i, j, k, radius, a0, a1, text, &modal);
        double f = 0;
        if (ReadAddressValue("F", StripLineComments(s_, text), f, 1)) {
            s_.FeedPerRev = f;
            s_.Feed = s_.SpindleSpeed * s_.FeedPerRev;
        }
        if (kind < 0) {
            // No axis value (a lone F word, a comment): no element, and the
            // motion in force stays for the lines after it.
            kind = modal;
            continue;
        }
        if (kind == 0) continue;  // rapid lines are no elements
        ++count;
        TPlotEntity& e = Profiles.Profile[size_t(count - 1)];
        e = TPlotEntity{};
        e.Number = int16_t(count);
        e.Color = uint8_t(w_.GetColorIndex());
        double length = 0;
        if (kind == 1) {
            e.Kind = PeLine;
            e.P1 = pz, e.P2 = px, e.P4 = z, e.P5 = x;
            length = std::hypot(z - pz, x - px);
        } else if (kind == 2 || kind == 3) {
            e.Kind = PeArc;
            e.P1 = k, e.P2 = i, e.P4 = a0, e.P5 = a1, e.P6 = radius;
            length = (a1 - a0) * radius;
        } else {
            continue;  // no axis value: the slot stays empty
        }
        if (!any) {
            profileStartH_ = pz, profileStartV_ = px;
            profilePoints_.push_back(pz), profilePoints_.push_back(px);
            any = true;
        }
        profileEndH_ = z, profileEndV_ = x;
        profilePoints_.push_back(z), profilePoints_.push_back(x);
        // Timed at the element's own turning radius (its start X), so that
        // constant surface speed gives the speed the machine would turn at.
        if (timed) s_.AddMoveLength(false, length, px);
    }
    if (!any) profileStartH_ = profileEndH_ = s_.Z, profileStartV_ = profileEndV_ = s_.X;
    return count;
}

void TNcInterpreter::LatheFinishCycle() {
    s_.Plane = 1;
    int startLine = 0, endLine = 0, resume = 0;
    if (!CycleLines(false, startLine, endLine, resume)) return;
    const double sx = s_.X, sz = s_.Z;
    Profiles.ClearProfile();
    ReadProfile(startLine, endLine, 1, true, false);
    const int colour = w_.GetColorIndex();
    Profiles.DrawProfile(w_, c_, true, 0, 0);
    w_.SetColorIndex(c_, colour);
    // Back to the start point, where the cycle leaves the tool.
    CycleReturnRapid(sx, sz);
    Profiles.ClearProfile();
    s_.CurrentLine = resume;
    twoLineMarker_ = 0;
}

void TNcInterpreter::LathePatternCycle() {
    const double sx = s_.X, sy = s_.Y, sz = s_.Z;
    s_.Plane = 1;
    bool found = false;
    Word("P", found, 0, 0, 5);
    if (!found) return;
    Word("Q", found, 0, 0, 5);
    if (!found) return;
    const int f = PatternCycleFormat(s_);
    const int l = WordDigitsLeft(s_), r = WordDigitsRight(s_);
    double relief = Word("I", found, f, l, r);
    if (!found) {
        if (!host_.AskOkCancel("Total Depth of cut \"I\" Not Found")) return;
        relief = 0.05;
    }
    double d = Word("D", found, f, l, r);
    if (!found) {
        if (!host_.AskOkCancel("Number of passes \"D\" Not Found")) return;
        d = 2;
    }
    // A count read from the program is bounded, and never zero (no division by it).
    const int passes = int(std::clamp<int64_t>(platform::RoundHalfEven(std::clamp(d, -1e6, 1e6)), 1, 1000));
    int startLine = 0, endLine = 0, resume = 0;
    if (!CycleLines(true, startLine, endLine, resume, false)) return;
    Profiles.ClearProfile();
    ReadProfile(startLine, endLine, 1, true, false);
    CycleReturnRapid(sx, sz);
    const int colour = w_.GetColorIndex();
    const double step = relief / passes;
    for (int k = passes; k >= 1; --k) Profiles.DrawProfile(w_, c_, true, k * step, k * step);
    w_.SetColorIndex(c_, colour);
    Profiles.ClearProfile();
    w_.SetLineStyle(c_, 0);
    Draw(sx, sy, sz);
    s_.CurrentLine = resume;
    twoLineMarker_ = 0;
}

// ---- Roughing --------------------------------------------------------------

void TNcInterpreter::LatheRoughCycle(bool facing) {
    s_.Plane = 1;
    int type = RoughingCycleType(s_);
    if (type < 1 || type > 3) type = 1;
    const std::string letter = UsableLetter(RoughingDepthLetter(s_)) ? RoughingDepthLetter(s_) : std::string("D");
    double v = 0;
    if (type != 3 && twoLineMarker_ == 0 && !BlockHas(s_.BlockText, "P") && !BlockHas(s_.BlockText, "Q")) {
        // The first line of a two-line cycle: only the depth of cut.
        ReadAddressValue(letter, s_.BlockText, v, 1);
        storedDepth_ = std::fabs(v);
        twoLineMarker_ = 71;
        return;
    }
    int startLine = 0, endLine = 0, resume = 0;
    if (!CycleLines(false, startLine, endLine, resume)) {
        twoLineMarker_ = 0;
        return;
    }
    double depth = storedDepth_;
    if (NearZero(depth)) {
        if (ReadAddressValue(letter, s_.BlockText, v, RoughingDepthFormat(s_))) {
            depth = std::fabs(v);
        } else {
            if (!host_.AskOkCancel("Depth of cut \"" + letter + "\" Not Found")) {
                twoLineMarker_ = 0;
                return;
            }
            depth = 0.05;
        }
    }
    const double sx = s_.X, sz = s_.Z;
    const std::string blockLine(s_.LineText);
    const std::string_view first = program_.Line(startLine);
    const bool typeTwo = RoughingTypeTwoCode(s_) == 0 && BlockHas(first, "X") && BlockHas(first, "Z");
    Profiles.ClearProfile();
    // Element 1 is kept for the closing line.
    const int last = ReadProfile(startLine, endLine, 2, false, true);
    s_.CurrentLine = resume;
    twoLineMarker_ = 0;
    if (last < 2) {
        Profiles.ClearProfile();
        return;
    }
    // The region between the start point and the profile: turning closes it
    // along the start Z and the profile's end Z up to the start X, facing
    // along the start X and the profile's end X out to the start Z.
    const int colour = w_.GetColorIndex();
    if (!facing) {
        Profiles.Profile[0] = LineElement(1, colour, sz, profileStartV_, sz, sx);
        if (std::fabs(profileEndV_ - sx) >= Tiny && last < ProfileSize)
            Profiles.Profile[size_t(last)] = LineElement(last + 1, colour, profileEndH_, profileEndV_, profileEndH_, sx);
    } else {
        Profiles.Profile[0] = LineElement(1, colour, profileStartH_, sx, sz, sx);
        if (std::fabs(profileEndH_ - sz) >= Tiny && last < ProfileSize)
            Profiles.Profile[size_t(last)] = LineElement(last + 1, colour, profileEndH_, profileEndV_, sz, profileEndV_);
    }
    Profiles.DrawProfile(w_, c_, true, 0, 0);
    w_.SetColorIndex(c_, colour);

    // Scan levels across the region: X levels for turning, Z levels for facing.
    const std::vector<TSegment> segments = Segments(Profiles);
    auto along = [&](const TSegment& g, double& a1, double& b1, double& a2, double& b2) {
        // a: the scan coordinate (levels), b: the coordinate along a cut.
        if (!facing) a1 = g.V1, b1 = g.H1, a2 = g.V2, b2 = g.H2;
        else a1 = g.H1, b1 = g.V1, a2 = g.H2, b2 = g.V2;
    };
    double lo = 1e300, hi = -1e300;
    for (const TSegment& g : segments) {
        double a1, b1, a2, b2;
        along(g, a1, b1, a2, b2);
        lo = std::min({lo, a1, a2});
        hi = std::max({hi, a1, a2});
    }
    const double span = hi - lo;
    if (NearZero(depth) || !(span > 0)) {
        // No depth of cut (or a flat region): the region stays drawn, without cuts.
        Profiles.ClearProfile();
        return;
    }
    int64_t n = int64_t(std::min(span / depth, 1e5));
    if (n % 2 == 0) ++n;
    RoughIntervals = int(n);
    const double step = span / double(n + 1);
    if (NearZero(step) || !std::isfinite(step)) {
        Profiles.ClearProfile();
        return;
    }
    std::vector<double> levels;
    for (int64_t k = 0; k <= n + 1; ++k) {
        double level = hi - double(k) * step;
        if (level - lo < Tiny || k == n + 1) level = lo;
        levels.push_back(level);
        if (level == lo) break;
    }
    std::vector<double> cross;
    for (double level : levels) {
        cross.clear();
        for (const TSegment& g : segments) {
            double a1, b1, a2, b2;
            along(g, a1, b1, a2, b2);
            if (a1 == a2) continue;  // along the scan line: no crossing
            // Half-open ranges, so that a scan through a vertex counts it once.
            const double smin = std::min(a1, a2), smax = std::max(a1, a2);
            if (level < smin || level >= smax) continue;
            cross.push_back(b1 + (b2 - b1) * (level - a1) / (a2 - a1));
        }
        std::sort(cross.begin(), cross.end());
        for (size_t k = 1; k < cross.size(); k += 2) {
            double h1, v1, h2, v2;
            if (!facing) h1 = cross[k - 1], v1 = level, h2 = cross[k], v2 = level;
            else h1 = level, v1 = cross[k - 1], h2 = level, v2 = cross[k];
            double ox, oy, oz;
            s_.RotaryTransform(v1, 0, h1, ox, oy, oz);
            w_.MoveTo(c_, ox, oy, oz);
            Draw(v2, 0, h2);
            // The cut, the feed away from the wall and the rapid back.
            s_.AddMoveTime(false, h1, v1, h2, v2);
            s_.AddMoveLength(false, 2 * step, v2);
            s_.AddMoveTime(true, h1, v1, h2, v2);
        }
    }
    // The control data gets the cycle block and every line of its profile.
    WriteControlLine(blockLine, facing ? MmFacCyc : MmRghCyc);
    s_.TimeMark = s_.ToolTime;
    for (int k = startLine; k <= endLine; ++k) WriteControlLine(program_.Line(k), facing ? MmFacCyc : MmRghCyc);
    controlLineWritten_ = true;
    if (s_.Settings.ChkCyc && profilePoints_.size() >= 6) {
        const size_t count = profilePoints_.size() / 2;
        const double h0 = profilePoints_[0], v0 = profilePoints_[1];
        const double hn = profilePoints_[2 * (count - 1)], vn = profilePoints_[2 * (count - 1) + 1];
        const int dirX = v0 < vn ? 1 : -1;
        const double dz = hn - h0;
        const int signZ = dz > 0 ? 1 : dz < 0 ? -1 : 0;
        int code = 0;
        double badH = 0, badV = 0;
        for (size_t k = 1; k < count && code == 0; ++k) {
            const double ph = profilePoints_[2 * (k - 1)], pv = profilePoints_[2 * (k - 1) + 1];
            const double h = profilePoints_[2 * k], vv = profilePoints_[2 * k + 1];
            if (std::fabs(vv - pv) >= Tiny && (vv > pv ? 1 : -1) != dirX && !typeTwo) code = 1;
            else if (std::fabs(h - ph) >= Tiny && (h > ph ? 1 : -1) != signZ) code = 2;
            if (code) badH = h, badV = vv;
        }
        if (code) {
            host_.ShowMessage(code == 1 ? "-X- Axis Reversal in Type 1 Cycle" : "-Z- Is Not Monotone");
            w_.SetColorIndex(c_, 12);
            w_.DrawDisc(c_, badV, 0, badH, 0.05);
            w_.SetColorIndex(c_, colour);
        }
    }
    WriteControlLine("(End of Roughing Cycle)", facing ? MmFacCyc : MmRghCyc);
    Profiles.ClearProfile();
    // The tool ends where the cycle started.
    double ox, oy, oz;
    s_.RotaryTransform(sx, 0, sz, ox, oy, oz);
    w_.MoveTo(c_, ox, oy, oz);
}

}  // namespace nv
