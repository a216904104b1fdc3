#include "plotter/core/solids_export.h"

#include <algorithm>
#include <cmath>

#include "platform/base/number_format.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

std::string F(double v, int decimals = 5) { return platform::FloatToStrF(v, platform::FloatFormat::ffFixed, 18, decimals, '.'); }
std::string Whole(double v) { return platform::IntToStr(platform::RoundHalfEven(std::clamp(v, -9e15, 9e15))); }

}  // namespace

void CalculateSolidExtents(const std::vector<TMotionRecord>& records, TSolidStock& stock) {
    double minX = 100000, minY = 100000, minZ = 100000, maxX = -100000, maxY = -100000, maxZ = -100000;
    auto take = [&](double x, double y, double z) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
        minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
    };
    for (TMotionRecord r : records) {
        if (r.OperationNumber == -1) continue;
        if (r.MotionType == 0) {
            r.End3 -= 0.1;
            if (stock.Turning) continue;
        }
        if (r.MotionType == 0 || r.MotionType == 1 || r.MotionType == 4) {
            take(r.End1, r.End2, r.End3);
        } else if (r.MotionType == 2 || r.MotionType == 3) {
            double a0 = VectorAngle(r.Start1 - r.Center1, r.Start2 - r.Center2);
            double a1 = VectorAngle(r.End1 - r.Center1, r.End2 - r.Center2);
            if (a0 == NoValue) a0 = 0;
            if (a1 == NoValue) a1 = 0;
            if (r.MotionType == 2) std::swap(a0, a1);
            double x0, y0, x1, y1;
            ArcExtents(x0, y0, x1, r.Center1, r.Center2, std::fabs(r.Radius), a0, a1, y1);
            take(x0, y0, r.End3);
            take(x1, y1, r.End3);
        }
    }
    if (minX > maxX) return;  // nothing to measure
    const double m = stock.Edit[7];
    if (!stock.Turning) {
        stock.Edit[1] = minX - m;
        stock.Edit[2] = minY - m;
        stock.Edit[3] = maxZ;
        stock.Edit[4] = (maxX + m) - (minX - m);
        stock.Edit[5] = (maxY + m) - (minY - m);
        stock.Edit[6] = (minZ - m) - maxZ;
    } else {
        stock.Edit[2] = maxX - minX + m;
        stock.Edit[3] = 2 * maxY + m;
    }
}

void TSolidFileWriter::Line(const std::string& text) {
    out_ += text;
    out_ += "\r\n";
}

void TSolidFileWriter::ToolDefinition(const TOperationRecord& source) {
    TOperationRecord op = source;
    grooving_ = false;
    const double P1 = op.ShapeParam1, P2 = op.ShapeParam2, P3 = op.ShapeParam3, P4 = op.ShapeParam4,
                 P5 = op.ShapeParam5, P7 = op.ShapeParam7;
    auto pprint = [](std::initializer_list<double> values) {
        std::string s;
        for (double v : values) s += " " + F(v, 4);
        return s;
    };
    const int shape = int(std::lround(op.ToolShape));
    if (op.OpType == 0) {
        toolKind_ = 1;
        compMode_ = int(std::trunc(op.LatheComp));
        double e = P1 / 2 - P2;
        if (compMode_ == 2) e = 180 - e;
        else if (compMode_ == 4) e = -e;
        else if (compMode_ == 5) e = -(360 - e);
        switch (shape) {
            case 2: Line("PPRINT/TURN DIAMOND" + pprint({P4, P7, P1, e})); break;
            case 3: Line("PPRINT/TURN SQUARE" + pprint({P4, P7, e})); break;
            case 4: Line("PPRINT/TURN TRIANGLE" + pprint({P4, P7, e})); break;
            case 5: Line("PPRINT/TURN CIRCLE" + pprint({P7})); break;
            case 6:
                Line("PPRINT/TURN TRIANGLE" + pprint({0.002, P1 / 3.464, compMode_ > 3 ? 180.0 : 0.0}));
                compMode_ = 3;
                break;
            case 7: {
                grooving_ = true;
                const double w = std::max(P4, 0.0021);
                op.ToolDiameter = float(2 * P4);
                double angle = e;
                if (compMode_ == 1 || compMode_ == 3) angle = 90;
                else if (compMode_ == 2 || compMode_ == 6) angle = 180;
                else if (compMode_ == 4) angle = -90;
                else if (compMode_ == 5) angle = -180;
                if (compMode_ == 2 || compMode_ == 5) Line("PPRINT/TURN GROOVE" + pprint({w, P1, P3, angle}));
                else Line("PPRINT/TURN GROOVE" + pprint({w, P3, P1, angle}));
                break;
            }
            case 8: Line("CUTTER/ " + F(P4) + ",0.0,0,0," + F((180 - P1) / 2) + ",0," + F(P5)); break;
            default: break;  // mill shapes on a lathe: no line
        }
    } else {
        toolKind_ = op.OpType == 2 ? 2 : 0;
        compMode_ = 3;
        const double cr = op.CornerRadius > op.ToolDiameter ? 0.0 : op.CornerRadius;
        if (shape == 0) Line("CUTTER/ " + F(op.ToolDiameter) + "," + F(cr) + ",0,0,0,0," + F(P1));
        else Line("CUTTER/ " + F(op.ToolDiameter) + ",0.0,0,0," + F((180 - P2) / 2) + ",0," + F(P1));
    }
    Line("LOADTL/ " + Whole(op.ToolNumber));
    Line("SPINDL/ " + Whole(op.Speed) + ",  CLW");
    Line("FEDRAT/" + F(op.Feed, 4) + ", " + (std::lround(op.FeedMode) == 1 ? "IPM" : "IPR"));
    if (toolKind_ == 0) Line("FROM/" + F(op.HomeX) + "," + F(op.HomeY) + "," + F(op.HomeZ));
    else Line("FROM/" + F(op.HomeX) + ",0.0," + F(op.HomeZ));
    toolRadius_ = op.ToolDiameter / 2;
}

void TSolidFileWriter::Motion(TMotionRecord r, bool first) {
    const double rad = toolRadius_;
    if (grooving_ && NearZero(r.End2)) r.End2 = 0.00001;
    double* firsts[3] = {&r.End1, &r.Start1, &r.Center1};
    double* seconds[3] = {&r.End2, &r.Start2, &r.Center2};
    double d1 = 0, d2 = 0;
    if (compMode_ == 1 || compMode_ == 6) d1 = rad, d2 = rad;
    else if (compMode_ == 2) d1 = rad, d2 = -rad;
    else if (compMode_ == 4) d1 = -rad, d2 = rad;
    else if (compMode_ == 5) d1 = -rad, d2 = -rad;
    for (int k = 0; k < 3; ++k) *firsts[k] += d1, *seconds[k] += d2;
    if (!NearZero(r.Feed) && !NearZero(r.Feed - lastFeed_)) {
        Line("FEDRAT/" + F(r.Feed, 4));
        lastFeed_ = r.Feed;
    }
    auto point = [&](double a, double b, double c) {
        return toolKind_ == 0 ? F(a) + "," + F(b) + "," + F(c) : F(b) + ",0.0," + F(a);
    };
    const std::string start = point(r.Start1, r.Start2, r.Start3), end = point(r.End1, r.End2, r.End3);
    switch (r.MotionType) {
        case 0:
            if (first) Line("RAPID"), Line("GOTO/" + start);
            Line("RAPID");
            Line("GOTO/" + end);
            break;
        case 1:
            if (first) Line("GOTO/" + start);
            Line("GOTO/" + end);
            break;
        case 2:
        case 3: {
            if (NearZero(r.Radius)) break;
            const std::string direction = r.MotionType == 2 ? "-1" : "1";
            if (toolKind_ == 0) {
                Line("CIRCLE/ " + F(r.Center1) + "," + F(r.Center2) + "," + F(lastZ_) + ",0,0," + direction + "," +
                     F(r.Radius));
                Line("GOTO/ " + F(r.End1) + "," + F(r.End2) + "," + F(r.End3));
            } else {
                Line("CIRCLE/ " + F(r.Center2) + ",0.0," + F(r.Center1) + ",0," + direction + ",0," + F(r.Radius));
                Line("GOTO/" + F(r.End2) + ",0.0," + F(r.End1));
            }
            break;
        }
        case 4:
            Line("RAPID");
            Line("GOTO/ " + F(r.End1, 4) + "," + F(r.End2, 4) + "," + F(r.CycleValue));
            Line("GOTO/ " + F(r.End1, 4) + "," + F(r.End2, 4) + "," + F(r.End3));
            Line("RAPID");
            Line("GOTO/ " + F(r.End1, 4) + "," + F(r.End2, 4) + "," + F(r.CycleValue));
            break;
        case 5: {
            const double k = (compMode_ == 2 || compMode_ == 5) ? -0.61343 : 0.61343;
            Line("THREAD/" + F(r.End2) + ",0.0," + F(r.End1) + "," + F(r.CycleValue) + "," + F(k * r.CycleValue));
            break;
        }
        default: break;
    }
    if (r.MotionType <= 3) lastZ_ = r.End3;
}

std::string TSolidFileWriter::SolidFileText(const std::vector<TMotionRecord>& records, const TSolidStock& stock,
                                            const std::function<void(int)>& progress) {
    out_.clear();
    toolRadius_ = 0, lastFeed_ = -99.0, lastZ_ = 0, compMode_ = 3, toolKind_ = 0, grooving_ = false;
    if (records.empty()) return out_;
    Line("PARTNO/" + PartName);
    Line("NSIDES/22");
    const auto& e = stock.Edit;
    if (!stock.Turning)
        Line("CBOX/" + F(e[1]) + "," + F(e[2]) + "," + F(e[3]) + "," + F(e[1] + e[4]) + "," + F(e[2] + e[5]) + "," +
             F(e[3] + e[6]));
    else
        Line("CYL/0.0,0.0," + F(e[1]) + ",0.0,0.0," + F(e[1] - e[2]) + "," + F(e[3] / 2));
    size_t next = 0;
    // Each used slot takes the next run of records in file order: the first
    // record, whatever its operation, then those of the slot's operation.
    for (size_t i = 0; i < Operations.size() && next < records.size(); ++i) {
        const TOperationRecord& op = Operations[i];
        if (op.Empty()) break;
        const bool posted = (op.PostFlags & 1) != 0;
        if (posted) ToolDefinition(op);
        if (posted) Motion(records[next], true);
        ++next;
        while (next < records.size() && records[next].OperationNumber == op.OpNumber) {
            if (posted) Motion(records[next], false);
            ++next;
            if (progress) progress(int(std::lround(100.0 * double(next) / double(records.size()))));
        }
    }
    Line("FINI");
    return out_;
}

}  // namespace nv
