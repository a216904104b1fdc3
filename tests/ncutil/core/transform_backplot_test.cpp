// Transformed programs through the backplotter's own interpreter: every move
// of the output (end point, arc centre, direction) is the input's move
// rotated, mirrored, scaled or translated, so the plot the user checks
// before sending shows the path the transform meant.
#include <gtest/gtest.h>

#include <cmath>

#include "ncutil/core/transform.h"
#include "editor/core/custom_editor.h"
#include "tests/plotter/core/plot_harness.h"

namespace nv {
namespace {

struct TPoint2 {
    double x, y;
};

TPoint2 Apply(TTransformOp op, double v1, double v2, double v3, double x, double y) {
    const double a = v3 * M_PI / 180.0;
    const double dx = x - v1, dy = y - v2;
    switch (op) {
        case TTransformOp::Translate: return {x + v1, y + v2};
        case TTransformOp::Rotate:
            return {v1 + dx * std::cos(a) - dy * std::sin(a), v2 + dx * std::sin(a) + dy * std::cos(a)};
        case TTransformOp::Mirror:
            return {v1 + dx * std::cos(2 * a) + dy * std::sin(2 * a), v2 + dx * std::sin(2 * a) - dy * std::cos(2 * a)};
        case TTransformOp::Scale: return {v1 + dx * v3, v2 + dy * v3};
        default: return {x, y};
    }
}

std::vector<TMotionRecord> Backplot(const std::string& program) {
    test::Plot p;
    p.Run(program);
    return p.Records();
}

TEST(TransformBackplot, TheInterpretersPathIsTheTransformedInputPath) {
    const std::vector<std::string> lines = {
        "N10 G00 X0 Y0 Z5. (START)", "G01 Z-1. F100.", "N20 G01 X10. Y0", "G02 X20. Y10. I0 J10.",
        "G03 X10. Y20. I-10. J0", "G01 X0 Y20.", "X0 Y0", "G00 Z5.", "G81 X5. Y5. Z-3. R1. F50.", "X15. Y5.",
        "G80", "G00 X30. Y30.", "M30"};
    std::string program;
    for (const std::string& line : lines) program += line + "\r\n";
    struct Case {
        const char* name;
        TTransformOp op;
        double v1, v2, v3;
    };
    const Case cases[] = {{"translate", TTransformOp::Translate, 3, -2, 0},
                          {"rotate", TTransformOp::Rotate, 5, 5, 30},
                          {"mirror", TTransformOp::Mirror, 0, 10, 45},
                          {"scale", TTransformOp::Scale, 1, 1, 0.5}};
    const std::vector<TMotionRecord> before = Backplot(program);
    ASSERT_GE(before.size(), 10u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TUiCustomEditor e;
        e.InsertText(program);
        TTransformOptions o;
        o.Op = c.op;
        o.V1 = c.v1;
        o.V2 = c.v2;
        o.V3 = c.v3;
        ASSERT_FALSE(RotateScaleTranslate(e, nullptr, o, {}, 1).Cancelled);
        std::string out;
        for (int p = 1; p <= e.ParaCount(); ++p) out += std::string(e.ParaList().ParaText(p)) + "\r\n";
        const std::vector<TMotionRecord> after = Backplot(out);
        ASSERT_EQ(after.size(), before.size()) << out;
        for (size_t k = 0; k < before.size(); ++k) {
            SCOPED_TRACE(k);
            const TMotionRecord& b = before[k];
            const TMotionRecord& a = after[k];
            int type = b.MotionType;
            if (c.op == TTransformOp::Mirror && (type == MmCW || type == MmCCW)) type = type == MmCW ? MmCCW : MmCW;
            EXPECT_EQ(a.MotionType, type);
            const TPoint2 end = Apply(c.op, c.v1, c.v2, c.v3, b.End1, b.End2);
            EXPECT_NEAR(a.End1, end.x, 1e-4);
            EXPECT_NEAR(a.End2, end.y, 1e-4);
            EXPECT_NEAR(a.End3, b.End3, 1e-4);
            if (type == MmCW || type == MmCCW) {
                const TPoint2 centre = Apply(c.op, c.v1, c.v2, c.v3, b.Center1, b.Center2);
                EXPECT_NEAR(a.Center1, centre.x, 1e-4);
                EXPECT_NEAR(a.Center2, centre.y, 1e-4);
            }
            if (type == MmCycle) { EXPECT_NEAR(a.CycleValue, b.CycleValue, 1e-4); }  // G81 keeps its R plane
        }
    }
}

}  // namespace
}  // namespace nv
