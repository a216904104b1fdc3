#include "geometry/ncpost.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "geometry/plane_math.h"
#include "platform/base/clipboard.h"
#include "platform/base/message_box.h"
#include "platform/base/number_format.h"
#include "platform/base/strings.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

// The value an unknown coordinate reads as (GetPosition, the start of an arc
// before the first move); whether a word is written depends on the known
// flags, so a real coordinate of this value is written like any other.
constexpr double kUnknownPosition = -1.2345;

std::string RealText(bool strip, double v) {
    std::string s;
    FormatReal(strip, s, v);
    return s;
}

// A double holds 15 significant digits: a word with more would print digits
// that mean nothing, and writing ever longer words would never end well.
constexpr int kWordDigits = 15;

// The refusal of a number that cannot be written as a word of `decimals`
// decimals below `limit`.
constexpr const char* kNotFiniteWord = "A value that is no finite number cannot be written to the program";

void CheckWordValue(double v, double limit, int decimals) {
    if (!std::isfinite(v)) throw ENcPostError(kNotFiniteWord);
    if (std::fabs(v) < limit - 0.5 * std::pow(10.0, -decimals)) return;
    throw ENcPostError("The value " + platform::FloatToStrF(v, platform::FloatFormat::ffGeneral, 15, 0, '.') +
                       " does not fit the machine's number format");
}

// A DXF number: FormatReal's five decimals.
std::string DxfNum(double v) {
    CheckWordValue(v, std::pow(10.0, kWordDigits - RealTextDecimals), RealTextDecimals);
    return RealText(false, v);
}

// The lines of one entity on layer "0", every number formatted before the
// first line is kept, so that a value refused leaves no half entity.
std::vector<std::string> DxfEntity(const char* kind, std::initializer_list<std::pair<const char*, double>> groups) {
    std::vector<std::string> lines{"  0", kind, "  8", "0"};
    for (const auto& [code, value] : groups) {
        lines.push_back(code);
        lines.push_back(DxfNum(value));
    }
    return lines;
}

NcInputQuery& InputQuery() {
    static NcInputQuery query;
    return query;
}

int DigitCount(const std::string& text) {
    const int n = platform::StrToInt(text);  // EConvertError for a text that is no integer
    if (n < 0 || n > 15) throw platform::EConvertError("'" + text + "' is not a valid digit count");
    return n;
}

}  // namespace

NcInputQuery SetNcInputQuery(NcInputQuery query) {
    NcInputQuery old = std::move(InputQuery());
    InputQuery() = std::move(query);
    return old;
}

void tncpost::SetMachine(const std::string& name) {
    settings_.LoadMachine(name);
    switch (settings_.Current().LatheFormat) {
        case 0: latheFactor_ = 2.0; break;
        case 2: latheFactor_ = -1.0; break;
        case 3: latheFactor_ = -2.0; break;
        default: latheFactor_ = 1.0; break;
    }
}

void tncpost::BeginProgram() {
    if (DxfMode()) {
        Append("  0");
        Append("SECTION");
        Append("  2");
        Append("ENTITIES");
        return;
    }
    const TNcPostSettings& s = settings_.Current();
    const int leading = DigitCount(s.LeadingDigits);
    const int trailing = DigitCount(s.TrailingDigits);
    modeNow_ = -1;
    modeLast_ = -2;
    absolute_ = s.Absolute;
    if (absolute_) {
        posX_ = posY_ = posZ_ = rPlane_ = kUnknownPosition;
        knownX_ = knownY_ = knownZ_ = knownR_ = false;
    } else {
        posX_ = posY_ = posZ_ = rPlane_ = 0;
        knownX_ = knownY_ = knownZ_ = knownR_ = true;
    }
    lastFeed_ = -2.0;
    textFirst_ = false;
    lathe_ = s.MachineType == 1;
    compMode_ = 0;
    numberKind_ = s.NumberFormat;
    leading_ = leading;
    trailing_ = trailing;
    if (!absolute_) Append("G91");
    rotAngle_ = rotX_ = rotY_ = 0;
    linearise_ = s.ArcType == 6;
    arcTolerance_ = 0.01;
    toolValue_ = 0;
}

void tncpost::SetArcTolerance(double tolerance) {
    if (!std::isfinite(tolerance) || !(tolerance > 0))
        throw ENcPostError("Tolerance for Linearized Arcs must be a positive number");
    arcTolerance_ = tolerance;
}

void tncpost::AskArcTolerance() {
    if (!linearise_) return;
    NcInputQuery& query = InputQuery();
    if (!query) return;
    std::string text = RealText(true, arcTolerance_);
    if (!query("Gode Generation", "Enter the Tolerance for Linearized Arcs", text)) return;
    double value = 0;
    if (!TryEvaluateText(text, value)) return;  // the evaluator has warned
    if (!std::isfinite(value) || !(value > 0)) {
        platform::MessageDlg("Tolerance for Linearized Arcs must be a positive number",
                             platform::MsgDlgType::mtError, platform::mbOK);
        return;
    }
    arcTolerance_ = value;
}

void tncpost::SetRotation(double angle, double centreX, double centreY) {
    rotAngle_ = angle;
    rotX_ = centreX;
    rotY_ = centreY;
}

void tncpost::SetLatheComp(bool side, int mode) {
    if (lathe_) compMode_ = mode;
}

void tncpost::ClearLatheComp(bool clear) {
    if (clear) compMode_ = 0;
}

void tncpost::Append(const std::string& line) {
    if (lines_.size() >= kMaxProgramLines)
        throw ENcPostError("Program exceeds " + std::to_string(kMaxProgramLines) + " lines");
    lines_.push_back(line);
}

std::string tncpost::Num(double v) const {
    // With leading zeros the control finds the point by counting the
    // integer digits: a value with more of them than the format has would be
    // read as another number.
    double limit = std::pow(10.0, kWordDigits - trailing_);
    if (numberKind_ == 2 || numberKind_ == 4) limit = std::min(limit, std::pow(10.0, leading_));
    CheckWordValue(v, limit, trailing_);
    // A value that rounds to zero is written without a sign: X0, not X-0.
    if (std::fabs(v) < 0.5 * std::pow(10.0, -trailing_)) v = 0;
    return FormatNCNumber(numberKind_, leading_, trailing_, v);
}

void tncpost::CoordWord(std::string& block, char letter, double value, double position, bool known,
                        double factor) const {
    if (known && NearZero(value - position)) return;
    double v = value;
    if (!absolute_) v = value - (known ? position : 0.0);
    block += letter;
    block += Num(v * factor);
}

std::string tncpost::MotionCode(int mode) const {
    const TNcPostSettings& s = settings_.Current();
    switch (mode) {
        case 0: return s.RapidCode;
        case 1: return s.LinearCode;
        case 2: return s.CwCode;
        case 3: return s.CcwCode;
        default: return "G" + std::to_string(mode);
    }
}

bool tncpost::WriteBlock(std::string words, bool feedMove, double feed, const std::string& code) {
    std::string block = textFirst_ ? pendingText_ : "";
    textFirst_ = false;
    block += words;
    if (block.empty()) return false;
    if (modeNow_ != modeLast_) block.insert(0, code);
    if (feedMove && feed != lastFeed_) block += "F" + Num(feed);
    Append(block);
    modeLast_ = modeNow_;
    if (feedMove) lastFeed_ = feed;
    return true;
}

void tncpost::Rotate(double& x, double& y) const {
    if (rotAngle_ != 0) plane::RotatePoint(x, y, rotX_, rotY_, rotAngle_);
}

void tncpost::ApplyLatheComp(double& x, double& y, double& z, double& centreX, double& centreY) const {
    if (!lathe_) return;
    const double ox = x, oy = y, oz = z;
    x = oy;
    y = oz;
    z = ox;
    const double t = toolValue_;
    if (compMode_ == 1) {
        x -= t;
        z -= t;
        centreX -= t;
        centreY -= t;
    } else if (compMode_ == 2) {
        x += t;
        z -= t;
        centreY += t;
        centreX -= t;
    }
}

void tncpost::DxfLine(double x1, double y1, double x2, double y2) {
    for (const std::string& s : DxfEntity("LINE", {{" 10", x1}, {" 20", y1}, {" 11", x2}, {" 21", y2}})) Append(s);
}

void tncpost::LinearMove(bool rapid, double x, double y, double z, double feed) {
    double cx = 0, cy = 0;
    ApplyLatheComp(x, y, z, cx, cy);
    Rotate(x, y);
    if (DxfMode()) {
        if (!rapid) DxfLine(posX_, posY_, x, y);
        posX_ = x; posY_ = y; posZ_ = z;
        knownX_ = knownY_ = knownZ_ = true;
        return;
    }
    modeNow_ = rapid ? 0 : 1;
    std::string words;
    CoordWord(words, 'X', x, posX_, knownX_, lathe_ ? latheFactor_ : 1.0);
    if (!lathe_) CoordWord(words, 'Y', y, posY_, knownY_, 1.0);
    CoordWord(words, 'Z', z, posZ_, knownZ_, 1.0);
    WriteBlock(words, !rapid, feed, MotionCode(modeNow_));
    posX_ = x; posY_ = y; posZ_ = z;
    knownX_ = knownY_ = knownZ_ = true;
}

void tncpost::ZMove(bool rapid, double z, double feed) {
    if (DxfMode()) {
        posZ_ = z;
        knownZ_ = true;
        return;
    }
    modeNow_ = rapid ? 0 : 1;
    std::string words;
    CoordWord(words, 'Z', z, posZ_, knownZ_, 1.0);
    WriteBlock(words, !rapid, feed, MotionCode(modeNow_));
    posZ_ = z;
    knownZ_ = true;
}

void tncpost::DrillPoint(int cycle, double x, double y, double z, double r, double peck, double feed) {
    Rotate(x, y);
    if (DxfMode()) {
        for (const std::string& s : DxfEntity("POINT", {{" 10", x}, {" 20", y}})) Append(s);
        posX_ = x; posY_ = y; posZ_ = z;
        knownX_ = knownY_ = knownZ_ = true;
        return;
    }
    modeNow_ = cycle;
    // Z, R and Q hold only within one active cycle: the block that starts a
    // cycle (after a cancel, a move or another cycle) carries them all again,
    // or the control has no depth or clearance plane for it.
    const bool starts = modeNow_ != modeLast_;
    std::string block = textFirst_ ? pendingText_ : "";
    textFirst_ = false;
    CoordWord(block, 'X', x, posX_, knownX_, lathe_ ? latheFactor_ : 1.0);
    if (!lathe_) CoordWord(block, 'Y', y, posY_, knownY_, 1.0);
    if (absolute_) {
        if (starts) block += "Z" + Num(z);
        else CoordWord(block, 'Z', z, cycleZ_, knownCycleZ_, 1.0);
        if (starts || !knownR_ || r != rPlane_) block += "R" + Num(r);
        if (starts) block.insert(0, MotionCode(cycle));
    } else {
        // An incremental cycle measures its R from the level the tool stood
        // at when the cycle began and its Z from R, and the control keeps both
        // words for the following holes: each is written when its own
        // distance changes (a new R alone moves the bottom too). A mill's
        // retract is stated, so the writer knows where the tool is after each
        // hole; a lathe control reads G98 as feed per minute, so a lathe
        // program gets no such word and its cycle is taken to come back to
        // where it began, as a lathe's drilling cycles do.
        if (starts) cycleStartZ_ = posZ_;
        const double zWord = z - r, rWord = r - cycleStartZ_;
        if (starts || !NearZero(zWord - cycleZWord_)) block += "Z" + Num(zWord);
        if (starts || !NearZero(rWord - cycleRWord_)) block += "R" + Num(rWord);
        cycleZWord_ = zWord;
        cycleRWord_ = rWord;
        if (starts) block.insert(0, (lathe_ ? "" : "G98") + MotionCode(cycle));
    }
    if (cycle == 83 && !NearZero(peck) && (starts || !NearZero(peck - lastPeck_))) {
        block += "Q" + Num(peck);
        lastPeck_ = peck;
    }
    if (!block.empty()) {
        if (feed != lastFeed_) block += "F" + Num(feed);
        Append(block);
        modeLast_ = modeNow_;
        lastFeed_ = feed;
    }
    posX_ = x; posY_ = y;
    knownX_ = knownY_ = true;
    cycleZ_ = z;
    knownCycleZ_ = true;
    if (absolute_) {
        // The hole is drilled and the tool back at the R plane (or above it,
        // at its start): the next move writes its Z whatever it is.
        posZ_ = r;
        knownZ_ = false;
    } else {
        // Back at the cycle's starting level, or at R when that is higher.
        posZ_ = std::max(cycleStartZ_, r);
        knownZ_ = true;
    }
    rPlane_ = r;
    knownR_ = true;
}

void tncpost::ArcMove(bool ccw, double x, double y, double z, double centreX, double centreY, double feed) {
    const double r = std::hypot(x - centreX, y - centreY);
    // The arc is measured before any word is formatted: an end or centre
    // that is no number gives no sweep to measure.
    if (!std::isfinite(r) || !std::isfinite(z) || !std::isfinite(feed))
        throw ENcPostError(kNotFiniteWord);
    if (NearZero(r)) return;
    // The start in the caller's frame.
    double rx = posX_, ry = posY_;
    if (rotAngle_ != 0) plane::RotatePoint(rx, ry, rotX_, rotY_, -rotAngle_);
    const double sx = lathe_ ? posZ_ : rx;
    const double sy = lathe_ ? rx : ry;
    double ea = plane::VectorAngle(x - centreX, y - centreY);
    double sa = plane::VectorAngle(sx - centreX, sy - centreY);
    if (ea == plane::kNoValue) ea = 0;
    if (sa == plane::kNoValue) sa = 0;
    double sweep;
    if (!ccw) {
        if (sa < ea) sa += plane::kTwoPi;
        sweep = sa - ea;
    } else {
        if (sa > ea) ea += plane::kTwoPi;
        sweep = ea - sa;
    }
    if (NearZero(sweep)) sweep = plane::kTwoPi;

    if (DxfMode()) {
        double rcx = centreX, rcy = centreY, ex = x, ey = y;
        Rotate(rcx, rcy);
        Rotate(ex, ey);
        double a0 = plane::VectorAngle(posX_ - rcx, posY_ - rcy);
        double a1 = plane::VectorAngle(ex - rcx, ey - rcy);
        if (a0 == plane::kNoValue) a0 = 0;
        if (a1 == plane::kNoValue) a1 = 0;
        const double first = ccw ? a0 : a1, second = ccw ? a1 : a0;
        const auto lines = DxfEntity("ARC", {{" 10", rcx}, {" 20", rcy}, {" 40", r},
                                             {" 50", first * plane::kRadToDeg}, {" 51", second * plane::kRadToDeg}});
        for (const std::string& s : lines) Append(s);
        posX_ = ex; posY_ = ey; posZ_ = z;
        knownX_ = knownY_ = knownZ_ = true;
        return;
    }
    if (linearise_) {
        LinearisedArc(ccw, x, y, z, centreX, centreY, feed, r, std::fmod(sa, plane::kTwoPi), sweep);
        return;
    }
    double cx = centreX, cy = centreY;
    ApplyLatheComp(x, y, z, cx, cy);
    Rotate(x, y);
    Rotate(cx, cy);
    modeNow_ = ccw ? 3 : 2;
    std::string words;
    CoordWord(words, 'X', x, posX_, knownX_, lathe_ ? latheFactor_ : 1.0);
    if (!lathe_) CoordWord(words, 'Y', y, posY_, knownY_, 1.0);
    CoordWord(words, 'Z', z, posZ_, knownZ_, 1.0);
    const TNcPostSettings& s = settings_.Current();
    int type = s.ArcType;
    const double f = latheFactor_;
    if (type == 5) {
        // Radius from the centre to the end point, in the frame the centre is in.
        double rr = lathe_ ? std::hypot(z - cx, x - cy) : std::hypot(x - cx, y - cy);
        if (sweep >= plane::kPi + 5e-5) rr = -rr;
        if (!lathe_ && (x == posX_ || y == posY_)) {
            type = 1;
        } else {
            words += "R" + Num(rr);
        }
    }
    if (type >= 1 && type <= 4) {
        double i = 0, k = 0;
        if (!lathe_) {
            const double x0 = posX_, y0 = posY_;
            switch (type) {
                case 1: i = cx - x0; k = cy - y0; break;
                case 2: i = x0 - cx; k = y0 - cy; break;
                case 3: i = std::fabs(x0 - cx); k = std::fabs(y0 - cy); break;
                default: i = cx; k = cy; break;
            }
            words += "I" + Num(i) + "J" + Num(k);
        } else {
            const double a0 = posZ_, r0 = posX_, ca = cx, cr = cy;
            switch (type) {
                case 1: i = (cr - r0) * f; k = ca - a0; break;
                case 2: i = (r0 - cr) * f; k = a0 - ca; break;
                case 3: i = std::fabs(r0 - cr) * f; k = std::fabs(a0 - ca); break;
                default: i = cr * f; k = ca; break;
            }
            words += "I" + Num(i) + "K" + Num(k);
        }
    }
    WriteBlock(words, true, feed, MotionCode(modeNow_));
    posX_ = x; posY_ = y; posZ_ = z;
    knownX_ = knownY_ = knownZ_ = true;
}

void tncpost::LinearisedArc(bool ccw, double x, double y, double z, double cx, double cy, double feed, double r,
                            double startAngle, double sweep) {
    const double tol = arcTolerance_;
    if (!std::isfinite(tol) || !(tol > 0))
        throw ENcPostError("Tolerance for Linearized Arcs must be a positive number");
    if (tol > 2 * r)
        throw ENcPostError("Tolerance for Linearized Arcs is larger than the arc's diameter");
    double step = std::acos(1 - tol / r);
    if (!(step > 0)) step = plane::kDegToRad;
    const double count = std::round(sweep / step);
    if (!(count <= static_cast<double>(kMaxProgramLines)))
        throw ENcPostError("Program exceeds " + std::to_string(kMaxProgramLines) + " lines");
    int n = static_cast<int>(count);
    if (n < 1) n = 4;
    step = sweep / n;
    double third = lathe_ ? posY_ : posZ_;
    if (!(lathe_ ? knownY_ : knownZ_)) third = z;
    const double dz = (z - third) / n;
    double angle = startAngle;
    for (int i = 0; i <= n; ++i) {
        if (i == n) {
            // The last point is the end point itself, not a rounded copy.
            LinearMove(false, x, y, z, feed);
            break;
        }
        LinearMove(false, cx + r * std::cos(angle), cy + r * std::sin(angle), third, feed);
        angle += ccw ? step : -step;
        third += dz;
    }
}

void tncpost::AddDwell(double seconds) {
    if (DxfMode()) return;
    CheckWordValue(seconds, std::pow(10.0, kWordDigits - RealTextDecimals), RealTextDecimals);
    Append("G04P" + RealText(true, seconds));
}

void tncpost::AddLine(const std::string& text) { Append(text); }

void tncpost::CancelCycle() {
    if (DxfMode()) return;
    Append("G80");
    // After the cancel the machine has no cycle active: the next block must
    // carry its motion code again, also a hole of the same cycle.
    modeLast_ = -2;
}

void tncpost::EndProgram() {
    if (!DxfMode()) return;
    Append("  0");
    Append("ENDSEC");
    Append("  0");
    Append("EOF");
}

void tncpost::CopyToClipboard() const {
    std::string text;
    for (const auto& line : lines_) {
        text += line;
        text += "\r\n";
    }
    platform::SetClipboardText(text);
}

void tncpost::GetPosition(double& x, double& y, double& z) const {
    x = posX_;
    y = posY_;
    z = posZ_;
}

}  // namespace nv
