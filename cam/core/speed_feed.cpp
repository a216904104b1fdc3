#include "cam/core/speed_feed.h"

#include <cmath>

#include "cam/core/cam_common.h"
#include "cam/core/g76_cycle.h"
#include "platform/base/number_format.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

double Value(const std::string& text) {
    double v = 0;
    TryEvaluateText(text, v, false);
    return v;
}

// Decimals fixed, trailing zeros deleted, the point kept.
std::string Stripped(double v, int decimals) {
    std::string s = platform::FloatToStrF(v, platform::FloatFormat::ffFixed, 18, decimals, '.');
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}

std::string Whole(double v) { return platform::IntToStr(int64_t(RoundHalfEven(v))); }

}  // namespace

std::string TSpeedFeedFields::DefaultCutTime() { return CutTimeText(CutMinutes(1.0, 122.231, 0.2, false)); }

double CutMinutes(double length, double feed, double g, bool metric) {
    if (std::fabs(feed) <= 1e-5) return 0;
    if (NearZero(g)) return length / feed;
    const double a = g * StandardGravityPerMin2(metric);
    const double t1 = feed / a;
    const double d1 = t1 * t1 * a / 2;
    // Too short to reach the feed: half the length accelerating, half braking.
    if (2 * d1 > length) return 2 * std::sqrt(length / a);
    return (length - 2 * d1) / feed + 2 * t1;
}

std::string CutTimeText(double minutes) {
    const double whole = std::trunc(minutes);
    return "Cut Time = " + platform::IntToStr(int64_t(whole)) + " Minutes, " +
           platform::FloatToStrF((minutes - whole) * 60, platform::FloatFormat::ffFixed, 18, 2, '.') + " Seconds";
}

std::string RecalculateSpeedFeed(TSpeedFeedFields& f, int kase) {
    double n = Value(f.Rpm), v = Value(f.SurfaceSpeed), feed = Value(f.FeedPerMinute), fr = Value(f.FeedPerRev);
    const double g = Value(f.Acceleration), z = Value(f.Teeth), d = Value(f.Diameter), l = Value(f.CutLength),
                 a = Value(f.RadialDepth);
    double c = Value(f.ChipLoad);
    const double u = f.Metric ? 1000 : 12;
    const char* teethZero = "The Number of Teeth Cannot be Zero";
    switch (kase) {
        case sfFromSurfaceSpeed:
            if (NearZero(d))
                return f.Turning ? "The Turned Diameter Cannot be Zero" : "The Tool Diameter Cannot be Zero";
            n = v * u / (d * PiValue);
            fr = c * z;
            feed = fr * n;
            break;
        case sfFromRpm:
            feed = c * z * n;
            v = d * PiValue * n / u;
            break;
        case sfFromFeed:
            if (NearZero(n)) return "The RPM Cannot be Zero";
            if (NearZero(z)) return teethZero;
            fr = feed / n;
            c = fr / z;
            break;
        case sfFromFeedPerRev:
            if (NearZero(z)) return teethZero;
            feed = n * fr;
            c = fr / z;
            break;
        default:
            return {};
    }
    f.CutTime = CutTimeText(CutMinutes(l, feed, g, f.Metric));
    f.Rpm = FixedReal(n);
    f.SurfaceSpeed = FixedReal(v);
    f.FeedPerRev = FixedReal(fr);
    f.FeedPerMinute = FixedReal(feed);
    f.Teeth = FixedReal(z);
    f.Diameter = FixedReal(d);
    f.ChipLoad = FixedReal(c);
    if (d / 2 > a && a > 0) {
        const double adjusted = c * (d / a) * 0.5 / std::sqrt(d / a - 1);
        f.AdjustedChipLoad = FixedReal(adjusted);
        f.AdjustedFeed = FixedReal(adjusted * z * n);
    } else {
        f.AdjustedChipLoad = f.AdjustedFeed = FixedReal(0);
    }
    return {};
}

std::string SpeedFeedReport(const TSpeedFeedFields& f) {
    const std::string nl = "\r\n";
    std::string s;
    s += std::string("Speed & Feed Calculation For ") + (f.Turning ? "Turning" : "Milling") + nl;
    s += (f.Turning ? "Turned Diameter     : " : "Tool Diameter       : ") + f.Diameter + nl;
    s += "Number of Teeth     : " + f.Teeth + nl;
    s += "Chip Load Per Tooth : " + f.ChipLoad + nl;
    s += "RPM                 : " + f.Rpm + nl;
    s += (f.Metric ? "M/min               : " : "FPM                 : ") + f.SurfaceSpeed + nl;
    s += (f.Metric ? "MM/min              : " : "IPM                 : ") + f.FeedPerMinute + nl;
    s += (f.Metric ? "MM/rev              : " : "IPR                 : ") + f.FeedPerRev + nl;
    s += "Acceleration (g)    : " + f.Acceleration + nl;
    s += "Cut Length          : " + f.CutLength + nl;
    s += "Radial Depth of Cut : " + f.RadialDepth + nl;
    s += "Adjusted Chip Load  : " + f.AdjustedChipLoad + nl;
    s += "Adjusted IPM        : " + f.AdjustedFeed + nl;
    s += f.CutTime + nl;
    s += "NC Code (Copy and Paste):" + nl;
    if (f.Turning) {
        const std::string fr = Stripped(Value(f.FeedPerRev), 4);
        s += "For CSS Mode:    G96 S" + Whole(Value(f.SurfaceSpeed)) + " F" + fr + nl;
        s += "For RPM Mode:    G97 S" + Whole(Value(f.Rpm)) + " F" + fr + nl;
    } else {
        s += "S" + Whole(Value(f.Rpm)) + " F" + Stripped(Value(f.FeedPerMinute), 2) + nl;
    }
    return s;
}

}  // namespace nv
