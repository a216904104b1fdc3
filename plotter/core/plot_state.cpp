#include "plotter/core/plot_state.h"

#include <cmath>

#include "platform/base/ini_file.h"
#include "platform/base/number_format.h"
#include "plotter/core/block_reader.h"
#include "plotter/core/plot_helpers.h"
#include "plotter/core/plot_parameters.h"
#include "plotter/core/rwindow.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

constexpr const char* kSection = "TA";

// One key of section "TA": its name and the field it fills.
struct TBoolKey {
    const char* Key;
    bool TPlotSettings::*Field;
};
constexpr TBoolKey kBoolKeys[] = {
    {"ARROWS", &TPlotSettings::Arrows}, {"DEBUG", &TPlotSettings::Debug},
    {"DASH", &TPlotSettings::Dash},     {"EDIT", &TPlotSettings::Edit},
    {"LIMITS", &TPlotSettings::Limits}, {"RULER", &TPlotSettings::Ruler},
    {"GRID", &TPlotSettings::Grid},     {"SKIP", &TPlotSettings::Skip},
    {"CHKCYC", &TPlotSettings::ChkCyc}, {"STOOL", &TPlotSettings::STool},
    {"SUB", &TPlotSettings::Sub},       {"USEROTARY", &TPlotSettings::UseRotary},
    {"AXIS", &TPlotSettings::Axis},     {"BLACKBACK", &TPlotSettings::BlackBack},
    {"ATOOL", &TPlotSettings::ATool},
};
constexpr const char kOffsetLetters[] = "XYZABC";

std::string OffsetKey(int axis, int n) { return std::string("WO") + kOffsetLetters[axis] + std::to_string(n); }

std::string Fixed(double v, int decimals) {
    return platform::FloatToStrF(v, platform::FloatFormat::ffFixed, 15, decimals, '.');
}
std::string RightAligned(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

bool BeginsWithZvx(const std::string& path) {
    // The test is on the name as a whole string, as the setting has always been read.
    return path.rfind("ZVX", 0) == 0;
}

}  // namespace

TPlotState::TPlotState() {
    Params.SetNewMachine();
    for (auto& r : WorkOffsets) r.fill(0.0);
    Tools.resize(1);
    Tools[0].ToolNumber = 1;
}

bool TPlotState::NearUnset(double v) { return NearZero(v + 9999); }

int32_t TPlotState::PVI(int n) const {
    if (n < 1 || n > ParamIntCount) return NoIntValue;
    return Params.PVI[size_t(n)];
}
double TPlotState::PVR(int n) const {
    if (n < 1 || n > ParamRealCount) return NoRealValue;
    return Params.PVR[size_t(n)];
}
std::string TPlotState::PVS(int n) const {
    if (n < 1 || n > ParamStringCount) return NoStringValue;
    return Params.PVS[size_t(n)];
}

std::string TPlotState::MachineSection(const std::string& machineFile) {
    std::string s = machineFile;
    size_t cut = s.find_last_of("/\\:");
    if (cut != std::string::npos) s = s.substr(cut + 1);
    size_t dot = s.rfind('.');
    if (dot != std::string::npos && dot > 0) s.resize(dot);
    return s;
}

bool TPlotState::LoadMachineParameters(const std::string& definitionsFile, const std::string& machineFile) {
    if (machineFile.empty()) return false;
    const std::string section = MachineSection(machineFile);
    if (section.empty()) return false;
    // A machine without a table of its own reads as a new machine, never
    // with the table of the machine loaded before.
    Params.SetNewMachine();
    LoadParameters(definitionsFile, section, Params);
    platform::IniFile ini(definitionsFile);
    if (!ini.ValueExists(ParameterSection(section), "PVI141")) Params.PVI[141] = -1;
    Lathe = MachineKind(*this) == kMachineLathe;
    if (Lathe) ViewIndex = ViewLathe;
    else if (ViewIndex == ViewLathe) ViewIndex = ViewXY;
    return true;
}

void TPlotState::LoadSettings() {
    if (SettingsFile.empty()) return;
    platform::IniFile ini(SettingsFile);
    const TPlotSettings defaults;
    for (const auto& k : kBoolKeys) Settings.*k.Field = ini.ReadBool(kSection, k.Key, defaults.*k.Field);
    Settings.RapColor = ini.ReadInteger(kSection, "RAPCOLOR", 12);
    if (!BeginsWithZvx(SettingsFile)) {
        Settings.Speed = ini.ReadInteger(kSection, "SPEED", runSpeed_);
        SetRunSpeed(Settings.Speed);
    }
    for (int n = 1; n <= 6; ++n)
        for (int axis = 0; axis < 6; ++axis) {
            double v = 0;
            std::string text = ini.ReadString(kSection, OffsetKey(axis, n), "0.0");
            if (!TryEvaluateText(text, v, false)) v = 0;
            WorkOffsets[size_t(n)][size_t(axis + 1)] = v;
        }
    ini.WriteString("SYSTEM", "TAVER", Fixed(PlotSettingsVersion, 2));
}

void TPlotState::SaveSettings() const {
    if (SettingsFile.empty()) return;
    platform::IniFile ini(SettingsFile);
    platform::IniDocument doc = ini.Load();
    for (const auto& k : kBoolKeys) doc.Set(kSection, k.Key, Settings.*k.Field ? "1" : "0");
    doc.Set(kSection, "SPEED", std::to_string(runSpeed_));
    doc.Set(kSection, "RAPCOLOR", std::to_string(Settings.RapColor));
    for (int n = 1; n <= 6; ++n)
        for (int axis = 0; axis < 6; ++axis)
            doc.Set(kSection, OffsetKey(axis, n), Fixed(WorkOffsets[size_t(n)][size_t(axis + 1)], 4));
    doc.Set("SYSTEM", "TAVER", Fixed(PlotSettingsVersion, 2));
    ini.Save(doc);
}

bool TPlotState::SetWorkOffsetBlock(std::string& block) {
    if (block.find("G90") != std::string::npos) Absolute = true;
    if (block.find("G91") != std::string::npos) Absolute = false;
    const int format = WordFormat(*this), left = InchDigitsLeft(*this), right = InchDigitsRight(*this);
    TAddressValue l = GetAddressValue(block, "L", format, left, right);
    if (!l.Found || !NearZero(l.Value - 2)) return false;
    TAddressValue p = GetAddressValue(block, "P", format, left, right);
    if (!p.Found) return false;
    const long n = std::lround(p.Value);
    if (n >= 0 && n <= 6) {
        for (int axis = 0; axis < 6; ++axis) {
            TAddressValue w = GetAddressValue(block, std::string(1, kOffsetLetters[axis]), format, left, right);
            if (w.Found) WorkOffsets[size_t(n)][size_t(axis + 1)] = w.Value;
        }
    }
    block.clear();
    return true;
}

void TPlotState::SetRunSpeed(int speed) {
    runSpeed_ = speed;
    if (speed != 0 && speed != 100 && speed > 0) {
        timerInterval_ = 10000 / speed;
    } else {
        timerInterval_ = 1;
        tick_ = true;
    }
}

void TPlotState::WaitRunTick(const std::function<void()>& pump, const std::function<bool()>& abort) {
    if (runSpeed_ <= 0 || runSpeed_ >= 100 || FastPass) return;
    tick_ = false;
    while (!tick_) {
        if (abort && abort()) return;
        if (pump) pump();
        else return;
    }
}

bool TPlotState::SelectMachine(const std::string& definitionsFile, const std::string& machineFile) {
    MachineName = machineFile;
    if (!LoadMachineParameters(definitionsFile, machineFile)) return false;
    if (CustomPostOption(*this) < 0 || CustomPostOption(*this) > 9) Params.PVI[126] = 0;
    ControlVariant = CustomPostOption(*this);
    if (ControlVariant == 1) {
        Params.PVS[10] = "R";
        Params.PVS[24] = "";
        Params.PVS[25] = "";
    }
    if (Lathe) Plane = 1;
    const std::pair<int, double> defaults[] = {{51, 1.0}, {52, 50.0}, {53, 0.1}, {54, 5.0},
                                               {55, 5.0}, {56, 5.0},  {57, 0.2}, {58, 1.0}};
    for (auto [n, v] : defaults)
        if (NearUnset(Params.PVR[size_t(n)])) Params.PVR[size_t(n)] = v;
    return true;
}

void TPlotState::ResetMachineState(TInputHost* prompt) {
    BlockText.clear();
    LineText.clear();
    Feed = FeedPerRev = SpindleSpeed = SurfaceSpeed = CssRadius = 0;
    X = Y = Z = OldX = OldY = OldZ = 0;
    A = B = C = OldA = OldB = OldC = 0;
    ToolNumber = StoredTool = 0;
    CostBase = 0;
    ToolTime = FinishedTime = TimeMark = 0;
    Mode = PreviousMode = ModalMode = MmRapid;
    Css = CssHold = false;
    ToolImageX = NoRealValue;
    ToolImageY = ToolImageZ = 0;
    LastError = 0;
    RetryBlock = StopAfterBlock = BlockAborted = false;
    EndOfProgram = false;
    Lathe = MachineKind(*this) == kMachineLathe;
    if (Lathe) ViewIndex = ViewLathe;
    else if (ViewIndex == ViewLathe) ViewIndex = ViewXY;
    Tools.assign(1, TToolListEntry{});
    Tools[0].ToolNumber = 1;
    MeanRapid = (RapidFeedX(*this) + RapidFeedY(*this) + RapidFeedZ(*this)) / 3;
    if (NearZero(MeanRapid)) MeanRapid = 1.0;
    TimeFactor = NearZero(PunchStrokesPerMinute(*this)) ? 1.0 : 60 / PunchStrokesPerMinute(*this) / 60;
    if (FeedLetter(*this) == NoStringValue) Feed = RapidFeedX(*this);
    if (DefaultFeedMode(*this) >= 0 && DefaultFeedMode(*this) <= 2) FeedMode = DefaultFeedMode(*this);
    SpindleRange = DefaultSpeedRange(*this);
    LastSpindleM = -9999;
    // Only a real range (1..54) has a maximum speed; any other leaves it unset.
    MaxSpindleSpeed = SpindleRange >= 1 ? SpeedRangeMaxSpeed(*this, SpindleRange) : NoRealValue;
    if (MachineKind(*this) == kMachinePunch) PunchFlag = false;
    Metric = DefaultUnits(*this) != 0;
    Pvi17Flag = DefaultDistanceMode(*this) != 0;
    HomeX = HomePositionX(*this);
    HomeY = HomePositionY(*this);
    HomeZ = HomePositionZ(*this);
    if (Lathe && DefaultDistanceMode(*this) == 0 && prompt) {
        InputNumber(*prompt, "Home position in -X-", HomeX, HomeX);
        InputNumber(*prompt, "Home position in -Z-", HomeZ, HomeZ);
    }
    OldX = X = HomeX;
    OldY = Y = HomeY;
    OldZ = Z = HomeZ;
    if (Lathe) Plane = 1;
    else if (MachineKind(*this) >= kMachinePunch && MachineKind(*this) <= kMachineFlame) Plane = 0;
    else if (DefaultPlane(*this) >= 0 && DefaultPlane(*this) <= 2) Plane = DefaultPlane(*this);
}

void TPlotState::ReturnHome(Trwindow* w, TPlotCanvas* c) {
    for (size_t i = 1; i < Tools.size(); ++i) Tools[i] = TToolListEntry{};
    X = OldX = HomeX;
    Y = OldY = HomeY;
    Z = OldZ = HomeZ;
    for (double& r : RefValues) r = NoRealValue;
    A = B = C = OldA = OldB = OldC = 0;
    RPlane = 0.1;
    Mode = MmRapid;
    ReturnHomeRequest = false;
    if (w && c) w->MoveTo(*c, X, Y, Z);
}

void TPlotState::RemoveGWord() {
    size_t g = BlockText.find('G');
    if (g == std::string::npos) return;
    size_t e = g + 1;
    while (e < BlockText.size() && (BlockText[e] == '+' || BlockText[e] == '-' || (BlockText[e] >= '0' && BlockText[e] <= '9')))
        ++e;
    BlockText.erase(g, e - g);
}

TReadoutTexts TPlotState::ReadoutTexts() const {
    const int decimals = Metric ? 3 : 4;
    auto num = [&](double v) { return RightAligned(Fixed(v, decimals), 8); };
    TReadoutTexts t;
    t.Tool = "Tool : " + std::to_string(ToolNumber);
    t.X = "X " + num(X);
    t.Y = "Y " + num(Y);
    t.Z = "Z " + num(Z);
    t.A = "A " + num(A * RadToDeg);
    t.B = "B " + num(B * RadToDeg);
    t.C = "C " + num(C * RadToDeg);
    t.F = "F " + num(FeedMode == 0 ? Feed : FeedPerRev);
    t.T = "T  " + MinutesToHMS(ToolTime);
    t.TT = "TT " + MinutesToHMS(FinishedTime);
    return t;
}

double TPlotState::MoveTime(double distance, double feed) const {
    distance = std::fabs(distance);
    if (!(distance > 0) || !(std::fabs(feed) > 1e-5) || !std::isfinite(distance) || !std::isfinite(feed)) return 0;
    feed = std::fabs(feed);
    const double accel = Acceleration(*this);
    if (NearZero(accel) || accel < 0) return distance / feed;
    // The acceleration is asked for in g, taken in the program's length unit.
    const double a = accel * StandardGravityPerMin2(Metric);
    const double ta = feed / a;
    const double da = ta * ta * a / 2;
    // A move too short to reach the feed accelerates for half its length and
    // brakes for the other half.
    if (2 * da > distance) return 2 * std::sqrt(distance / a);
    return (distance - 2 * da) / feed + 2 * ta;
}

void TPlotState::AddMoveTime(bool rapid, double x1, double y1, double x2, double y2) {
    AddMoveLength(rapid, std::hypot(x2 - x1, y2 - y1), y1);
}

void TPlotState::AddMoveLength(bool rapid, double length, double radius) {
    length = std::fabs(length);
    if (!(length > 0)) return;
    double feed;
    if (rapid) {
        feed = (RapidFeedX(*this) + RapidFeedZ(*this)) / 2;
    } else {
        if (Css && !CssHold) {
            CssRadius = std::fabs(radius);
            if (CssRadius > 0)
                SpindleSpeed = SurfaceSpeed * (Metric ? 1000.0 : 12.0) / (TwoPi * CssRadius);
            else if (!NearUnset(MaxSpindleSpeed))
                SpindleSpeed = MaxSpindleSpeed;
        }
        if (!NearUnset(MaxSpindleSpeed) && SpindleSpeed > MaxSpindleSpeed) SpindleSpeed = MaxSpindleSpeed;
        if (FeedMode == 1) Feed = SpindleSpeed * FeedPerRev;
        feed = Feed;
    }
    ToolTime += MoveTime(length, feed);
}

void TPlotState::WriteMotionRecord(int type, double centre1, double centre2, double radius, double cycleValue) {
    int slot = Operations.CurrentSlot();
    if (slot < 0 || !Motion.IsOpen()) return;
    TMotionRecord r = MotionRecordTemplate;
    r.OperationNumber = Operations.Slot(slot).OpNumber;
    r.MotionType = uint8_t(type);
    // A lathe's records put its long axis first: Z, X, Y; drilling records keep mill order.
    const bool latheOrder = Lathe && type != MmCycle;
    if (latheOrder) {
        r.End1 = Z, r.End2 = X, r.End3 = Y;
        r.Start1 = OldZ, r.Start2 = OldX, r.Start3 = OldY;
    } else {
        r.End1 = X, r.End2 = Y, r.End3 = Z;
        r.Start1 = OldX, r.Start2 = OldY, r.Start3 = OldZ;
    }
    if (type == MmCW || type == MmCCW) {
        r.Center1 = centre1;
        r.Center2 = centre2;
        r.Radius = radius;
    }
    if (type == MmCycle || type == MmThread) r.CycleValue = cycleValue;
    const bool perRev = Lathe && (type == MmRapid || type == MmLinear || type == MmThread);
    r.Feed = perRev ? FeedPerRev : Feed;
    Motion.Append(r);
}

void TPlotState::ShowToolAt(Trwindow& w, TPlotCanvas& c, double x, double y, double z, bool animate,
                            bool record) {
    w.SetRecording(false);
    const TPlotPenMode exclusive = w.BlackBackground() ? TPlotPenMode::Xor : TPlotPenMode::NotXor;
    if (animate) {
        c.SetPenMode(exclusive);
        if (!NearUnset(ToolImageX)) ToolImage.DrawToolImage(w, c, ToolImageX, ToolImageY, ToolImageZ, true);
        c.SetPenMode(TPlotPenMode::Copy);
        ToolImageX = x;
        ToolImageY = y;
        ToolImageZ = z;
        w.SetRecording(false);
    }
    c.SetPenMode(animate ? exclusive : TPlotPenMode::Copy);
    ToolImage.DrawToolImage(w, c, x, y, z, true);
    c.SetPenMode(TPlotPenMode::Copy);
    w.SetRecording(record);
    w.MoveTo(c, x, y, z);
}

void TPlotState::ClearImageTables() {
    ToolImage.ResetToolImage();
    if (RunState != 1) ToolImageX = NoRealValue;
}

void TPlotState::RotaryTransform(double x, double y, double z, double& ox, double& oy, double& oz) const {
    ox = x, oy = y, oz = z;
    if (!Settings.UseRotary) return;
    const auto& w = WorkOffsets[0];
    const double a = w[4] * DegToRad + A, b = w[5] * DegToRad + B, c = w[6] * DegToRad + C;
    RotatePoint(oy, oz, 0, 0, a);
    RotatePoint(ox, oz, 0, 0, b);
    RotatePoint(ox, oy, 0, 0, c);
}

}  // namespace nv
