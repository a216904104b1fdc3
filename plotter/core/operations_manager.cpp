#include "plotter/core/operations_manager.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "shell/maths/wmathlib.h"

namespace nv {

const char* const OperationTypeNames[2] = {"Milling", "Turning"};
const char* const ToolShapeNames[9] = {"End Mill", "Drill",     "Diamond",  "Square",       "Triangle",
                                       "Round",    "Threading", "Grooving", "Drill (Lathe)"};
const char* const LatheCompNames[6] = {"OD Turning", "ID Boring", "None", "OD Bak Turn", "ID Bak Turn", "Facing"};
const char* const ToolOrientationNames[6] = {"OD Turning",   "ID Boring",    "None",
                                             "OD Back Turn", "ID Back Turn", "Facing"};
const char* const SpindleRangeNames[5] = {"Range #1", "Range #2", "Range #3", "Range #4", "Range #5"};
const char* const CoolantNames[3] = {"Flood", "Off", "Mist"};

namespace {

enum { kEndMill = 0, kDrill = 1, kDrillLathe = 8 };

std::string Real(double v) {
    std::string s;
    FormatReal(false, s, v);
    return s;
}

double Value(const std::string& text) {
    double v = 0;
    return TryEvaluateText(text, v, false) ? v : 0.0;
}

int Item(float value, int count) {
    const long i = std::lround(value) - 1;
    return i >= 0 && i < count ? int(i) : 0;
}

bool WholeNumber(const std::string& text, long& value, std::string& error) {
    size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    const std::string t = a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
    const char* end = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), end, value);
    if (t.empty() || ec != std::errc() || p != end || value < -99999999 || value > 99999999) {
        error = "'" + text + "' is not a valid integer value";
        return false;
    }
    return true;
}

// Ten on from an operation number (read unsigned, as the table sorts them;
// an empty slot's -1 gives 9); -1 when that is no operation number.
int NextNumber(int16_t number) {
    const int next = number == NoOperation ? 9 : int(uint16_t(number)) + 10;
    return next <= 65534 ? next : -1;
}

std::string Cut(const std::string& s) { return s.size() > 80 ? s.substr(0, 80) : s; }

}  // namespace

void ShowOperation(const TOperationRecord& op, TOperationFields& f) {
    f.OpNumber = std::to_string(op.OpNumber);
    f.OpType = op.OpType == 1 ? 0 : op.OpType == 0 ? 1 : -1;
    f.ToolNumber = std::to_string(std::lround(op.ToolNumber));
    f.OffsetNumber = std::to_string(std::lround(op.OffsetNumber));
    f.FixtureOffset = std::to_string(std::lround(op.FixtureOffset));
    f.Stock = Real(op.StockAllowance);
    const bool turning = op.OpType == 0;
    f.ToolDiameter = Real(turning ? op.ToolDiameter / 2 : op.ToolDiameter);
    if (!turning) f.CornerRadius = Real(op.CornerRadius);
    f.Feed = Real(op.Feed);
    f.Ipm = std::lround(op.FeedMode) == 1;
    f.Speed = std::to_string(std::lround(op.Speed));
    f.Rpm = std::lround(std::fabs(op.SpindleMode)) == 1;
    f.Forward = op.SpindleMode > 0;
    f.SpindleRange = Item(op.SpindleRange, 5);
    f.Coolant = Item(op.Coolant, 3);
    f.LatheComp = Item(op.LatheComp, 6);
    f.Orientation = f.LatheComp;
    f.Description = {op.Description1, op.Description2, op.Description3};
    f.Carried = {op.HomeX, op.HomeY, op.HomeZ, op.Reserved15, op.Reserved16};
    const long shape = std::lround(op.ToolShape);
    f.ToolShape = shape >= 0 && shape <= 8 ? int(shape) : 0;
    const float params[7] = {op.ShapeParam1, op.ShapeParam2, op.ShapeParam3, op.ShapeParam4,
                             op.ShapeParam5, op.ShapeParam6, op.ShapeParam7};
    for (int i = 0; i < 7; ++i) f.Shape[size_t(i)] = Real(params[i]);
    if (!turning) {
        f.Shape[0] = Real(op.ToolDiameter);
        f.Shape[1] = Real(op.ShapeParam1);
        f.Shape[2] = Real(f.ToolShape == kEndMill ? op.CornerRadius : op.ShapeParam2);
    }
}

bool StoreOperation(const TOperationFields& f, TOperationRecord& op, std::string& error) {
    long v = 0;
    if (!WholeNumber(f.OpNumber, v, error)) return false;
    if (v < -1 || v > 65534) {
        error = "'" + f.OpNumber + "' is not a valid operation number (0 to 65534)";
        return false;
    }
    op.OpNumber = int16_t(uint16_t(v));
    if (!WholeNumber(f.ToolNumber, v, error)) return false;
    op.ToolNumber = float(v);
    if (!WholeNumber(f.OffsetNumber, v, error)) return false;
    op.OffsetNumber = float(v);
    if (!WholeNumber(f.FixtureOffset, v, error)) return false;
    op.FixtureOffset = float(v);
    if (f.OpType == 0) op.OpType = 1;
    if (f.OpType == 1) op.OpType = 0;
    const bool turning = op.OpType == 0;
    op.StockAllowance = float(Value(f.Stock));
    const double diameter = Value(f.ToolDiameter);
    op.ToolDiameter = float(turning ? 2 * diameter : diameter);
    op.Feed = float(Value(f.Feed));
    op.FeedMode = f.Ipm ? 1.0f : 2.0f;
    op.Speed = float(std::lround(Value(f.Speed)));
    op.SpindleMode = (f.Rpm ? 1.0f : 2.0f) * (f.Forward ? 1.0f : -1.0f);
    op.SpindleRange = float(f.SpindleRange + 1);
    op.Coolant = float(f.Coolant + 1);
    op.LatheComp = float(f.LatheComp + 1);
    op.Description1 = Cut(f.Description[0]);
    op.Description2 = Cut(f.Description[1]);
    op.Description3 = Cut(f.Description[2]);
    op.HomeX = f.Carried[0], op.HomeY = f.Carried[1], op.HomeZ = f.Carried[2];
    op.Reserved15 = f.Carried[3], op.Reserved16 = f.Carried[4];
    if (!turning) {
        op.CornerRadius = float(Value(f.CornerRadius));
        if (2 * op.CornerRadius > op.ToolDiameter) op.CornerRadius = op.ToolDiameter / 2;
    }
    op.ToolShape = float(f.ToolShape);
    if (!turning) {
        op.ToolDiameter = float(Value(f.Shape[0]));
        op.ShapeParam1 = float(Value(f.Shape[1]));
        if (f.ToolShape == kEndMill) op.CornerRadius = float(Value(f.Shape[2]));
        else op.ShapeParam2 = float(Value(f.Shape[2]));
        return true;
    }
    if (f.ToolShape == kDrillLathe) op.ToolDiameter = float(Value(f.Shape[3]));
    float* params[7] = {&op.ShapeParam1, &op.ShapeParam2, &op.ShapeParam3, &op.ShapeParam4,
                        &op.ShapeParam5, &op.ShapeParam6, &op.ShapeParam7};
    for (int i = 0; i < 7; ++i) *params[i] = float(Value(f.Shape[size_t(i)]));
    return true;
}

TDetailsLayout DetailsLayout(const TOperationFields& f) {
    TDetailsLayout l;
    if (f.Turning()) {
        l.DiameterLabel = "Tool Radius";
        l.PlaceLabel = "Lathe Comp Mode";
        l.CornerRadiusShown = false;
        l.LatheCompShown = true;
    } else {
        l.DiameterLabel = "Tool Diameter";
        l.PlaceLabel = "Corner Radius";
    }
    return l;
}

TToolShapeLayout ToolShapeLayout(TOperationFields& f) {
    static const char* const defaults[7] = {"Included Angle", "Relief Angle", "Insert Extension", "Tool Radius",
                                            "Holder Length",  "Holder Width", "Inscribed Circle"};
    TToolShapeLayout l;
    for (int i = 0; i < 7; ++i) l.Label[size_t(i)] = defaults[i];
    const bool lathe = f.ToolShape >= 2 && f.ToolShape <= 8;
    l.OrientationEnabled = lathe;
    l.LabelEnabled.fill(lathe);
    l.EditEnabled.fill(lathe);
    auto pairs = [&l](std::initializer_list<int> on, bool enabled) {
        for (int i : on) l.LabelEnabled[size_t(i - 1)] = l.EditEnabled[size_t(i - 1)] = enabled;
    };
    auto labels = [&l](int first, std::initializer_list<const char*> texts) {
        for (const char* t : texts) l.Label[size_t(first++ - 1)] = t;
    };
    switch (f.ToolShape) {
        case 0:
            pairs({1, 2, 3, 4, 5, 6, 7}, false);
            pairs({1, 2, 3}, true);
            labels(1, {"Tool Diameter", "Tool Length", "Tool Corner Radius"});
            break;
        case 1:
            pairs({1, 2, 3, 4, 5, 6, 7}, false);
            pairs({1, 2, 3}, true);
            labels(1, {"Drill Diameter", "Drill Length", "Drill Tip Angle"});
            break;
        case 3:
            f.Shape[0] = "90.0";
            l.EditEnabled[0] = false;
            break;
        case 4:
            f.Shape[0] = "60.0";
            l.EditEnabled[0] = false;
            break;
        case 5:
            l.LabelEnabled[0] = l.EditEnabled[0] = false;
            f.Shape[0] = "0.0";
            l.Label[1] = "Back Angle";
            break;
        case 6:
            labels(1, {"Insert Width", "Insert Tip Angle", "Insert Extension", "Tool Point Inset"});
            pairs({7}, false);
            break;
        case 7:
            l.Label[0] = "Insert Width";
            pairs({2}, false);
            l.Label[1] = "";
            labels(3, {"Insert Extension", "Tool Radius"});
            pairs({7}, false);
            break;
        case 8:
            l.Label[0] = "Drill Point Angle";
            pairs({2, 3, 6, 7}, false);
            for (int i : {2, 3, 6, 7}) l.Label[size_t(i - 1)] = "";
            labels(4, {"Drill Diameter", "Drill Length"});
            break;
        default: break;
    }
    return l;
}

TToolPreview BuildToolPreview(TOperationFields& f, TToolImage& image) {
    ToolShapeLayout(f);
    image.ResetToolImage();
    const bool mill = f.ToolShape == kEndMill || f.ToolShape == kDrill;
    if (mill)
        for (int i = 0; i < 2; ++i)
            if (std::fabs(Value(f.Shape[size_t(i)])) > 500) f.Shape[size_t(i)] = "1.0";
    double v[7];
    for (int i = 0; i < 7; ++i) {
        v[i] = Value(f.Shape[size_t(i)]);
        if (std::fabs(v[i]) > 100000) v[i] = 1.0;
    }
    if (f.ToolShape == kEndMill) image.BuildMillToolImage(0, v[0], v[2], v[1], 0);
    else if (f.ToolShape == kDrill) image.BuildMillToolImage(1, v[0], 0, v[1], v[2]);
    else image.BuildLatheToolImage(f.ToolShape - 2, f.Orientation, v);
    TToolPreview p;
    image.ToolImageExtents(p.Xmin, p.Ymin, p.Xmax, p.Ymax);
    p.Perspective = mill;
    if (mill) {
        const double d = v[0], l = v[1];
        p.Xmin = p.Ymin = -0.6 * d;
        p.Xmax = 0.6 * d;
        p.Ymax = 1.1 * l;
    }
    // A window without width or height (a tool of size 0) shows the unit square.
    if (!(p.Xmax > p.Xmin) || !(p.Ymax > p.Ymin)) p.Xmin = p.Ymin = -1, p.Xmax = p.Ymax = 1;
    return p;
}

void DetailsToToolShape(TOperationFields& f) {
    f.Shape[f.Turning() ? 3 : 0] = f.ToolDiameter;
    if (f.ToolShape == kEndMill) f.Shape[2] = f.CornerRadius;
    f.Orientation = f.LatheComp;
}

void ToolShapeToDetails(TOperationFields& f) {
    f.ToolDiameter = f.Shape[f.ToolShape >= 2 ? 3 : 0];
    if (f.ToolShape == kEndMill) f.CornerRadius = f.Shape[2];
    f.LatheComp = f.Orientation;
}

void StartRowFromPrevious(TOperationTable& table, int row) {
    if (row <= 1 || row > OperationSlots || !table.Slot(row).Empty()) return;
    TOperationRecord copy = table.Slot(row - 1);
    const int number = NextNumber(copy.OpNumber);
    if (number < 0) return;
    copy.OpNumber = int16_t(uint16_t(number));
    copy.ToolNumber += 1;
    copy.OffsetNumber += 1;
    table.Slot(row) = copy;
}

bool RenumberOperations(TOperationTable& table, int increment, std::string& error) {
    const int used = table.UsedCount();
    if (increment < 1 || (used > 0 && increment > 65534 / used)) {
        error = "The increment " + std::to_string(increment) + " gives no operation numbers from 1 to 65534";
        return false;
    }
    const int current = table.CurrentSlot();
    int k = 0;
    for (int n = 1; n <= OperationSlots; ++n) {
        TOperationRecord& r = table.Slot(n);
        if (r.Empty()) continue;
        r.OpNumber = int16_t(uint16_t(++k * increment));
        if (n == current) table.SetCurrentOperation(r.OpNumber);
    }
    return true;
}

bool DeleteCurrentOperation(TOperationTable& table) {
    const int slot = table.CurrentSlot();
    if (slot < 0) return false;
    table.Slot(slot).OpNumber = NoOperation;
    table.SortOperations();
    table.SetCurrentOperation(NoOperation);
    return true;
}

bool PlaceOperation(TOperationTable& table, const TOperationRecord& op, int* slot) {
    if (op.Empty()) return false;
    for (int n = 1; n <= OperationSlots; ++n) {
        if (!table.Slot(n).Empty()) continue;
        const int number = n == 1 ? 10 : NextNumber(table.Slot(n - 1).OpNumber);
        if (number < 0) return false;
        TOperationRecord r = op;
        r.OpNumber = int16_t(uint16_t(number));
        table.Slot(n) = r;
        if (slot) *slot = n;
        return true;
    }
    return false;
}

}  // namespace nv
