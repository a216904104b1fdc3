#include "cam/core/lathe_facing.h"

#include <cmath>

#include "geometry/ncpost.h"
#include "shell/maths/wmathlib.h"

namespace nv {

std::string PlanLatheFacing(const TLatheFacingInput& in, TFacingPlan& plan) {
    if (std::string m = FiniteMessage({in.LargestDiameter, in.SmallestDiameter, in.StockAllowance, in.PartFaceZ,
                                       in.StockFaceZ, in.MaxDepth, in.Clearance, in.ToolRadius, in.Feed});
        !m.empty())
        return m;
    if (!(in.MaxDepth > 0)) return "The Maximum Depth of Cut must be above zero";
    const double zFinal = in.PartFaceZ + in.StockAllowance + in.ToolRadius;
    const double total = in.StockFaceZ - zFinal;
    if (total < -ZeroTolerance) return "The Face of Stock lies below the finished face";
    // Finite values may still overflow to a quotient that is no number.
    const double q = total / in.MaxDepth;
    if (!(q <= kCamMaxMoves / 4)) return "The facing needs more than 1000000 moves";
    double n = RoundHalfEven(q);
    if (n < 1) n = 1;
    plan.Passes = int(n);
    plan.Step = total / n;
    return {};
}

TCamResult WriteLatheFacingProgram(const TLatheFacingInput& in, const std::string& machine, tncpost& post) {
    TFacingPlan plan;
    if (std::string m = PlanLatheFacing(in, plan); !m.empty()) return {m};
    const double rMax = in.LargestDiameter / 2, rMin = in.SmallestDiameter / 2;
    return RunPost([&] {
        BeginLatheProgram(post, machine);
        const double rs = in.TowardCentre ? rMax + in.Clearance : rMin - in.Clearance;
        const double re = in.TowardCentre ? (NearZero(rMin) ? rMin : rMin - in.Clearance) : rMax + in.Clearance;
        double z = in.StockFaceZ;
        for (int i = 0; i < plan.Passes; ++i) {
            z -= plan.Step;
            post.LinearMove(true, z, rs, 0, in.Feed);
            post.LinearMove(false, z, re, 0, in.Feed);
            post.LinearMove(true, z + in.Clearance, re, 0, in.Feed);
            post.LinearMove(true, z + in.Clearance, rs, 0, in.Feed);
        }
        post.EndProgram();
    });
}

}  // namespace nv
