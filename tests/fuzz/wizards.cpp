// The wizards' generators fed with hostile numbers (no number, infinite,
// huge, tiny, negative, raw bit patterns) in every field: each refuses what
// it cannot make with its message, in bounded time and memory, and a
// program it writes holds only numbers a control can read.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "cam/core/basic_motion.h"
#include "cam/core/circular_pocket.h"
#include "cam/core/drilling_patterns.h"
#include "cam/core/lathe_facing.h"
#include "cam/core/lathe_grooving.h"
#include "cam/core/mill_facing.h"
#include "cam/core/rectangle_pocket.h"
#include "cam/core/thread_milling.h"
#include "fuzz_target.h"
#include "geometry/ncpost.h"

namespace {

// Values drawn from the input: a tag byte chooses a raw bit pattern, a small
// number, the field's default or one of the values that break arithmetic.
class TValues {
public:
    TValues(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    void Real(double& v) {
        static const double special[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300, 0.0, -0.0, 1e-300,
                                         1e11, -1e11, 5e-5, std::numeric_limits<double>::max(), 1e6};
        switch (Byte() % 4) {
            case 0: {
                uint64_t bits = 0;
                for (int i = 0; i < 8; ++i) bits = bits << 8 | Byte();
                std::memcpy(&v, &bits, sizeof v);
                break;
            }
            case 1: v = static_cast<int8_t>(Byte()) / 16.0; break;
            case 2: break;
            default: v = special[Byte() % (sizeof special / sizeof special[0])]; break;
        }
    }
    void Int(int& v) {
        switch (Byte() % 4) {
            case 0: {
                uint32_t bits = 0;
                for (int i = 0; i < 4; ++i) bits = bits << 8 | Byte();
                v = static_cast<int>(bits);
                break;
            }
            case 1: v = static_cast<int8_t>(Byte()); break;
            default: break;
        }
    }
    void Flag(bool& v) { v = Byte() & 1; }
    template <class... T>
    void Reals(T&... v) { (Real(v), ...); }

private:
    uint8_t Byte() {
        if (size_ == 0) return 2;  // past the end every field keeps its default
        --size_;
        return *data_++;
    }
    const uint8_t* data_;
    size_t size_;
};

void CheckProgram(const nv::tncpost& post) {
    if (post.Lines().size() > nv::tncpost::kMaxProgramLines) nv::fuzz::Broken("a program beyond the writer's cap");
    for (const std::string& l : post.Lines()) {
        if (l.find("NAN") != std::string::npos || l.find("INF") != std::string::npos || l.find("nan") != std::string::npos ||
            l.find("inf") != std::string::npos)
            nv::fuzz::Broken("a value that is no number was written");
        if (l.size() > 400) nv::fuzz::Broken("a block longer than any word the format carries");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t which = nv::fuzz::Pick(data, size, 8);
    const size_t machine = nv::fuzz::Pick(data, size, 8);
    nv::TNcPostSettings settings;
    settings.NumberFormat = 1 + int(machine % 4);
    settings.ArcType = machine & 4 ? 6 : 1 + int(machine % 5);
    const bool lathe = which >= 5 && which <= 6;
    settings.MachineType = lathe ? 1 : (machine == 7 ? 2 : 0);
    nv::TFixedNcPostSettings source(settings);
    nv::tncpost post(source);
    TValues in(data, size);
    nv::TCamResult r;
    switch (which) {
        case 0: {
            nv::TMillFacingInput f;
            in.Reals(f.ToolDiameter, f.Width, f.Height, f.BaseX, f.BaseY, f.BaseAngle, f.Stepover, f.Clearance,
                     f.Depth, f.SideClearance, f.Feed, f.LoopFeed);
            in.Flag(f.AlongY), in.Flag(f.Circle);
            r = nv::WriteMillFacingProgram(f, "M", post);
            break;
        }
        case 1: {
            nv::TThreadMillingInput t;
            in.Reals(t.MajorDiameter, t.ToolDiameter, t.Feed, t.OriginX, t.OriginY, t.Clearance, t.TopZ,
                     t.TaperAngle, t.StepAngle, t.Pitch, t.Stock, t.StartAngle, t.ArcRadius, t.Sweep, t.LeadLength);
            in.Int(t.Threads), in.Int(t.CompensationNumber);
            in.Flag(t.RoughPass), in.Flag(t.Clockwise), in.Flag(t.Internal), in.Flag(t.Arcs), in.Flag(t.Compensation);
            r = nv::WriteThreadMillingProgram(t, "M", post);
            break;
        }
        case 2: {
            nv::TCircularPocketInput c;
            in.Int(c.Procedure), in.Int(c.Pattern);
            in.Reals(c.ToolDiameter, c.Depth, c.Stepover, c.Clearance, c.Stock, c.PilotRadius, c.Draft, c.ZFeed,
                     c.RoughFeed, c.FinishFeed, c.CentreX, c.CentreY, c.Radius, c.TopZ, c.RoughStep, c.FinishStep);
            in.Flag(c.Clockwise), in.Flag(c.HelicalFinish), in.Flag(c.RoughLevels), in.Flag(c.FinishLevels);
            in.Flag(c.Outward), in.Flag(c.PlungeAtCentre), in.Flag(c.StayDown);
            r = nv::WriteCircularPocketProgram(c, "M", post);
            break;
        }
        case 3: {
            nv::TRectanglePocketInput p;
            in.Int(p.Procedure);
            in.Reals(p.Depth, p.Clearance, p.ZFeed, p.BaseAngle, p.ToolDiameter, p.Stepover, p.Stock, p.Feed,
                     p.CentreX, p.CentreY, p.CornerRadius, p.Width, p.Height, p.TopZ, p.LevelStep, p.EntryDiameter);
            in.Flag(p.Slot), in.Flag(p.Clockwise), in.Flag(p.Levels), in.Flag(p.HelicalEntry);
            r = nv::WriteRectanglePocketProgram(p, "M", post);
            break;
        }
        case 4: {
            nv::TDrillingInput d;
            in.Int(d.Cycle), in.Int(d.Pattern), in.Int(d.BoltHoles), in.Int(d.LinearHoles), in.Int(d.Columns);
            in.Int(d.Rows), in.Int(d.RectColumns), in.Int(d.RectRows);
            in.Reals(d.RapidPlane, d.Depth, d.BaseX, d.BaseY, d.Feed, d.Peck, d.BoltDiameter, d.FirstAngle,
                     d.LastAngle, d.EndX, d.EndY, d.Pitch, d.LinearAngle, d.ColumnPitch, d.RowPitch, d.GridAngle,
                     d.RectWidth, d.RectHeight, d.RectAngle);
            in.Flag(d.Clockwise), in.Flag(d.FullCircle), in.Flag(d.EndPointKnown), in.Flag(d.GridXFirst);
            in.Flag(d.RectXFirst);
            r = nv::WriteDrillingProgram(d, "M", post);
            break;
        }
        case 5: {
            nv::TLatheFacingInput l;
            in.Reals(l.LargestDiameter, l.SmallestDiameter, l.StockAllowance, l.PartFaceZ, l.StockFaceZ, l.MaxDepth,
                     l.Clearance, l.ToolRadius, l.Feed);
            in.Flag(l.TowardCentre);
            r = nv::WriteLatheFacingProgram(l, "L", post);
            break;
        }
        case 6: {
            nv::TLatheGroovingInput g;
            in.Int(g.Type);
            in.Reals(g.Edit1, g.Edit2, g.Edit3, g.Depth, g.Corner, g.BottomRadius, g.ToolWidth, g.ToolCorner,
                     g.Clearance, g.Dwell, g.Feed, g.FaceZ, g.PeckDepth, g.PeckRetract);
            in.Flag(g.Chamfer), in.Flag(g.FirstOption), in.Flag(g.Internal), in.Flag(g.Peck);
            r = nv::WriteLatheGroovingProgram(g, "L", post);
            break;
        }
        default: {
            // The basic motion wizard, a few steps of any kind; a step the
            // writer refuses leaves the program as it was.
            nv::TBasicMotion motion(post, "M", machine & 1);
            for (int step = 0; step < 6; ++step) {
                int kind = 0;
                in.Int(kind);
                const std::vector<std::string> before = post.Lines();
                try {
                    switch (kind & 3) {
                        case 0: {
                            double a = 1, b = 2, c = 0, feed = 10;
                            in.Reals(a, b, c, feed);
                            motion.Linear(kind & 4, a, b, c, feed);
                            break;
                        }
                        case 1: {
                            nv::TArcFields f;
                            double feed = 5;
                            in.Reals(f.StartX, f.StartY, f.EndX, f.EndY, f.CentreX, f.CentreY, feed);
                            motion.Circular(kind & 4, f, feed);
                            break;
                        }
                        case 2: {
                            double x = 0, y = 0, rp = 0.1, depth = -1, peck = 0, feed = 5;
                            in.Reals(x, y, rp, depth, peck, feed);
                            motion.Drill((kind >> 2) & 3, x, y, rp, depth, peck, feed);
                            break;
                        }
                        default: {
                            nv::TOffsetStep o;
                            in.Reals(o.SX, o.SY, o.MX, o.MY, o.EX, o.EY, o.Tool, o.FilletRadius, o.Feed);
                            in.Flag(o.Right), in.Flag(o.Fillet), in.Flag(o.DoneEntering);
                            if (!motion.Offset(o).Ok() && post.Lines() != before)
                                nv::fuzz::Broken("a refused corner added moves");
                            break;
                        }
                    }
                } catch (const nv::ENcPostError&) {
                    if (post.Lines() != before) nv::fuzz::Broken("a step the writer refused added moves");
                }
            }
            (void)motion.Finish();
            break;
        }
    }
    (void)r;
    CheckProgram(post);
    return 0;
}
