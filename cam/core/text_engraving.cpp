#include "cam/core/text_engraving.h"

#include <cmath>

#include "cam/core/stroke_font.h"
#include "geometry/ncpost.h"
#include "shell/maths/wmathlib.h"

namespace nv {

TCamResult EngraveStrokes(const TEngraveInput& in, const std::string& fontFolder,
                          std::vector<TEngraveStroke>& strokes) {
    strokes.clear();
    if (in.Text.empty()) return {"No Engraving Text Specified"};
    if (NearZero(in.Height) || NearZero(in.WidthFactor)) return {"Text Height/Width Cannot be Zero"};
    const bool arc = in.Layout != elLinear;
    if (arc && NearZero(in.Radius)) return {"Arc Radius Cannot be Zero"};
    if (in.Font < 0 || in.Font >= kEngraveFontCount) return {"No such Font Style"};
    const TEngraveFont& f = kEngraveFonts[in.Font];
    // A negative height or width would write the text upside down or
    // backwards: refused rather than left without a word.
    if (in.Height * f.K <= 0 || in.WidthFactor <= 0) return {"Text Height/Width Must be Greater than Zero"};

    TStrokeFont font;
    if (std::string m = font.Load(fontFolder + f.File + ".CHR"); !m.empty()) return {m};

    const double originX = arc ? 0.0 : in.StartX, originY = arc ? 0.0 : in.StartY;
    const double rotation = arc ? 0.0 : in.Angle * DegToRad;
    double radius = std::fabs(in.Radius);
    double startAngle = in.Angle;
    if (in.Layout == elCounterClockwiseArc) {
        radius = -radius;
        startAngle -= 180.0;
    }
    const double scale = in.Height * f.K / font.Cap();
    const std::string text = in.Text.substr(0, kEngraveMaxText);
    double px = 0;  // advance in font units
    for (unsigned char c : text) {
        // A code the font has no entry for is left out, with no advance.
        if (!font.Has(c)) continue;
        for (const TStrokePoint& p : font.Strokes(c)) {
            double x = (px + p.X) * in.WidthFactor * scale + originX;
            double y = p.Y * scale + originY;
            if (arc) {
                const double a = startAngle * DegToRad - x / radius;
                const double r = radius + y;
                x = in.StartX + r * std::cos(a);
                y = in.StartY + r * std::sin(a);
            }
            RotatePoint(x, y, originX, originY, rotation);
            // Mirrored about the line through the start point across the base
            // line; for an arc, the vertical line through its centre.
            if (in.Mirrored) {
                if (arc)
                    MirrorPoint(x, y, in.StartX, in.StartY, HalfPi);
                else
                    MirrorPoint(x, y, originX, originY, rotation + HalfPi);
            }
            strokes.push_back({p.Draw, x, y});
        }
        px += RoundHalfEven(font.Width(c) * in.Spacing / 100.0);
    }
    return {};
}

TCamResult WriteEngravingProgram(const TEngraveInput& in, const std::string& fontFolder,
                                 const std::string& machine, tncpost& post) {
    std::vector<TEngraveStroke> strokes;
    if (TCamResult r = EngraveStrokes(in, fontFolder, strokes); !r.Ok()) return r;
    return RunPost([&] {
        SetMillMachine(post, machine);
        post.BeginProgram();
        bool down = false;
        double prevX = strokes.empty() ? 0 : strokes.front().X, prevY = strokes.empty() ? 0 : strokes.front().Y;
        for (const TEngraveStroke& s : strokes) {
            if (!s.Draw) {
                if (down) post.LinearMove(true, prevX, prevY, in.Clearance, in.Feed);
                down = false;
                post.LinearMove(true, s.X, s.Y, in.Clearance, in.Feed);
            } else {
                if (!down) post.LinearMove(false, prevX, prevY, in.Depth, in.Feed);
                down = true;
                post.LinearMove(false, s.X, s.Y, in.Depth, in.Feed);
            }
            prevX = s.X;
            prevY = s.Y;
        }
        // The tool leaves the work before whatever the program does next.
        if (down) post.LinearMove(true, prevX, prevY, in.Clearance, in.Feed);
        post.EndProgram();
    });
}

}  // namespace nv
