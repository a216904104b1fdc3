#include "machine/core/plotter_setup.h"

#include <cmath>
#include <cstdint>

#include "platform/base/number_format.h"
#include "shell/maths/wmathlib.h"

namespace nv {

using namespace platform;

// A coroutine of the questionnaire: started when awaited, it hands control
// back to its awaiter when it ends, so that a step, a repeated question and
// one question nest like calls.
struct TPlotterSetup::Task {
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;
        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto c = h.promise().continuation;
                return c ? c : std::noop_coroutine();
            }
            void await_resume() const noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    std::coroutine_handle<promise_type> h;
    explicit Task(std::coroutine_handle<promise_type> handle) : h(handle) {}
    Task(Task&& o) noexcept : h(o.h) { o.h = {}; }
    Task(const Task&) = delete;
    ~Task() {
        if (h) h.destroy();
    }
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiter) noexcept {
        h.promise().continuation = awaiter;
        return h;
    }
    void await_resume() {
        if (h.promise().error) std::rethrow_exception(h.promise().error);
    }
};

namespace {

const char* const kGroupNames[TPlotterSetup::GroupCount] = {
    "Machine type", "Axis Names", " -G- Codes", " -M- Codes", "Number formats", "Cost factors and limits",
    "Spindle parameters", "Sequence numbers", "Tool/Cutter compensation codes", "Lathe Canned Cycles"};
const int kLastSteps[TPlotterSetup::GroupCount] = {19, 28, 30, 7, 23, 14, 3, 7, 5, 17};

std::string RightAligned(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// Parameters asked one to a step, by step.
const int kMacros[] = {0, 0, 0, 36, 37, 38, 39, 40};
const int kMacros2[] = {47, 48, 49, 50, 61, 62, 63};
const int kAsked[] = {86, 87, 88, 124, 102, 103, 122};
const int kStrings[] = {0, 20, 72, 73, 31, 32, 33};
const int kCentreMethods[] = {10, 11};
const int kMillMCodes[] = {47, 48, 49, 50, 51, 52, 55};
const int kLatheMCodes[] = {53, 54, 136, 137};
const int kInts[] = {138, 30, 139, 142, 31, 144, 145, 146, 29};

const std::vector<std::string> kYesNo = {"  0 = Yes ", "  1 = No "};


}  // namespace

const char* TPlotterSetup::GroupName(int group) {
    return group >= 0 && group < GroupCount ? kGroupNames[group] : "";
}

int TPlotterSetup::StepCount(int group) { return group >= 0 && group < GroupCount ? kLastSteps[group] : 0; }

TPlotterSetup::TPlotterSetup() { SetNewMachine(); }

TPlotterSetup::~TPlotterSetup() { delete root_; }

void TPlotterSetup::SetNewMachine() {
    ShowNumbers = AutoHelp = printing_ = false;
    MachineFileName = "Untitled";
    table_.SetNewMachine();
}

void TPlotterSetup::LoadMachine(const std::string& iniPath, const std::string& machine) {
    table_.SetNewMachine();
    LoadParameters(iniPath, machine, table_);
}

// ---- Running ---------------------------------------------------------------

bool TPlotterSetup::Wait::await_ready() const noexcept { return s->printing_ || s->Stopped(); }

void TPlotterSetup::RunGroup(int group) {
    StopQuestions();
    if (group < 0 || group >= GroupCount) return;
    group_ = group;
    root_ = new Task(Run());
    waiting_ = root_->h;
    Resume();
}

void TPlotterSetup::StopQuestions() {
    step_ = StopMarker;
    moved_ = true;
    waiting_ = nullptr;
    delete root_;  // abandons the question on screen and everything that waits on it
    root_ = nullptr;
    lines_.clear();
}

void TPlotterSetup::Resume() {
    std::coroutine_handle<> h = waiting_;
    waiting_ = nullptr;
    if (h) h.resume();
    if (root_ && root_->h.done()) {
        std::exception_ptr error = root_->h.promise().error;
        delete root_;
        root_ = nullptr;
        waiting_ = nullptr;
        if (error) std::rethrow_exception(error);
    }
}

TPlotterSetup::Task TPlotterSetup::Run() {
    lastStep_ = StepCount(group_);
    step_ = 0;
    // A pass over every step that asks nothing (a group that does not apply
    // to this machine) ends the run, so its notice stands once.
    bool passStarted = false;
    for (;;) {
        if (step_ > lastStep_) step_ = 0;
        if (step_ == 0) {
            if (passStarted && !askedInPass_) {
                step_ = StopMarker;
                co_return;
            }
            passStarted = true;
            askedInPass_ = false;
        }
        co_await RunStep(group_, step_);
        if (Stopped()) co_return;
        ++step_;
        moved_ = false;
    }
}

bool TPlotterSetup::Enter(std::string* error) {
    if (!Running()) return true;
    bool ok = true;
    // An untouched value is taken as it stands, not as the rounded text the
    // question shows.
    if (entry_ != shownValue_ && entry_ != "@" && entry_ != "NONE" && kind_ != 3) {
        TEditFieldEvaluation e = EvaluateEditFieldText(entry_);
        entry_ = e.Text;
        if (e.Code != 0) {
            ok = false;
            if (error) *error = e.Message;
        }
    }
    answered_ = true;
    Resume();
    return ok;
}

void TPlotterSetup::None() {
    if (!Running()) return;
    entry_ = "@";
    answered_ = true;
    Resume();
}

void TPlotterSetup::Next() {
    if (!Running()) return;
    if (step_ >= lastStep_) step_ = -1;
    moved_ = true;
    Resume();
}

void TPlotterSetup::Previous() {
    if (!Running()) return;
    step_ = step_ <= 0 ? lastStep_ - 1 : step_ - 2;
    moved_ = true;
    Resume();
}

void TPlotterSetup::Top() {
    if (!Running()) return;
    step_ = -1;
    moved_ = true;
    Resume();
}

void TPlotterSetup::Bottom() {
    if (!Running()) return;
    step_ = lastStep_ - 1;
    moved_ = true;
    Resume();
}

std::string TPlotterSetup::QuestionName() const {
    if (!Running()) return "";
    return std::string("PV") + (kind_ == 1 ? 'I' : kind_ == 2 ? 'R' : 'S') + std::to_string(number_);
}

// ---- Output ----------------------------------------------------------------

void TPlotterSetup::AddLine(const std::string& text) {
    if (!printing_) lines_.push_back(text);
}

void TPlotterSetup::Listing(const std::string& text) { listing_ += text; }

std::string TPlotterSetup::TakeListing() {
    std::string s;
    s.swap(listing_);
    return s;
}

void TPlotterSetup::Blank() {
    AddLine("");
    Listing("\r\n");
}

void TPlotterSetup::Heading(const std::string& text) {
    Blank();
    AddLine(text);
    Listing(text + "\r\n");
}

void TPlotterSetup::List(const std::vector<std::string>& lines, bool listing) {
    Blank();
    for (const std::string& l : lines) {
        AddLine(l);
        if (listing) Listing(l + "\r\n");
    }
}

void TPlotterSetup::Notice(const std::string& text) { AddLine(text); }

TPlotterSetup::Task TPlotterSetup::ShowFormatChoices() {
    List({"Format selections are :", "  0 = Decimal point programing", "  1 = Use leading zeros",
          "  2 = Use Trailing zeros", "  3 = Use leading and trailing zeros"});
    co_return;
}

// ---- Corrections -----------------------------------------------------------

void TPlotterSetup::SetUnless(int n, int lo, int hi, int value) {
    int32_t& v = table_.PVI[size_t(n)];
    if (v < lo || v > hi) v = value;
}

void TPlotterSetup::SetIfNone(int n, int value) {
    if (table_.PVI[size_t(n)] == NoIntValue) table_.PVI[size_t(n)] = value;
}

void TPlotterSetup::SetRealIfNone(int n, double value, bool near) {
    double& v = table_.PVR[size_t(n)];
    if (near ? NearZero(v - NoRealValue) : v == NoRealValue) v = value;
}

int TPlotterSetup::SpindleRanges() const {
    // However the table came in (a machine file takes any number), there are
    // six ranges at most: PVR22.. and PVI80.. hold no more.
    int n = table_.PVI[79];
    return n < 0 ? 0 : n > 6 ? 6 : n;
}

// ---- One question ----------------------------------------------------------

TPlotterSetup::Task TPlotterSetup::Ask(int kind, int number, std::string text) {
    if (Stopped() && !printing_) co_return;
    if (text.empty()) text = ParameterQuestion(kind, number);
    kind_ = kind, number_ = number;
    helpTopic_ = (kind == 1 ? 100 : kind == 2 ? 300 : 500) + number;
    // A two-line question shows its first line on a line of its own.
    size_t lineBreak = text.find('\n');
    if (lineBreak != std::string::npos) {
        AddLine(text.substr(0, lineBreak));
        Listing(text.substr(0, lineBreak) + "\r\n");
        text = text.substr(lineBreak + 1);
    }
    question_ = text;
    if (ShowNumbers) {
        const char* label = kind == 1 ? "Integer # " : kind == 2 ? "Real # " : "String # ";
        Listing(label + RightAligned(std::to_string(number), 4) + "\r\n");
        AddLine(label + std::to_string(number));
    }
    answered_ = moved_ = false;
    Listing(text);
    std::string value;
    if (kind == 1) {
        int32_t v = table_.PVI[size_t(number)];
        value = TMachineParameters::IntHasValue(v) ? std::to_string(v) : "NONE";
    } else if (kind == 2) {
        double v = table_.PVR[size_t(number)];
        value = TMachineParameters::RealHasValue(v)
                    ? FloatToStrF(double(float(v)), FloatFormat::ffFixed, 15, 4, '.')
                    : "NONE";
    } else {
        const std::string& v = table_.PVS[size_t(number)];
        value = TMachineParameters::StringHasValue(v) ? v : "NONE";
    }
    const int len = int(text.size());
    Listing(std::string(size_t(len < 57 ? 57 - len : 0), ' ') + "[" + value + "]\r\n");
    AddLine(text + std::string(size_t(len < 58 ? 59 - len : 1), ' ') + "[" + value + "]");
    if (printing_) co_return;
    if (AutoHelp && OnAutoHelp) OnAutoHelp(helpTopic_);
    entry_ = shownValue_ = value;
    askedInPass_ = true;
    co_await Wait{this};
    if (Stopped()) co_return;
    Apply(entry_);
}

void TPlotterSetup::Apply(const std::string& answer) {
    const size_t n = size_t(number_);
    if (kind_ == 3) {
        if (answer == "@" || answer == "NONE") table_.PVS[n] = NoStringValue;
        else table_.PVS[n] = answer.substr(0, ParamStringLength);
        return;
    }
    if (answer == "@") {
        if (kind_ == 1) table_.PVI[n] = NoIntValue;
        else table_.PVR[n] = NoRealValue;
        return;
    }
    // The value as the question showed it, rounded to 4 decimals, stays the
    // value it was.
    if (answer == shownValue_) return;
    double v;
    int code;
    Val(answer, v, code);
    if (code != 0 || !std::isfinite(v)) return;
    if (kind_ == 1) {
        if (!(v > -2147483648.5 && v < 2147483647.5)) return;
        table_.PVI[n] = int32_t(RoundHalfEven(v));
    } else {
        table_.PVR[n] = v;
    }
}

TPlotterSetup::Task TPlotterSetup::AskI(int n) { co_await Ask(1, n); }
TPlotterSetup::Task TPlotterSetup::AskR(int n) { co_await Ask(2, n); }
TPlotterSetup::Task TPlotterSetup::AskS(int n) { co_await Ask(3, n); }

TPlotterSetup::Task TPlotterSetup::AskUntil(int n, int lo, int hi, bool orMoved, std::vector<std::string> list,
                                            std::string notice, std::string text) {
    for (;;) {
        if (!list.empty()) List(list);
        co_await Ask(1, n, text);
        if (Stopped() || printing_) co_return;
        const int32_t v = table_.PVI[size_t(n)];
        if (v >= lo && v <= hi) co_return;
        if (orMoved && moved_) co_return;
        if (!notice.empty()) Notice(notice);
    }
}

// ---- Printing --------------------------------------------------------------

std::string TPlotterSetup::PrintListing() {
    const int group = group_;
    StopQuestions();
    std::string scratch = TakeListing();
    printing_ = true;
    const std::string stars(61, '*');
    std::string name = MachineFileName;
    size_t cut = name.find_last_of("/\\:");
    if (cut != std::string::npos) name = name.substr(cut + 1);
    Listing(stars + "\r\nMachine Setup -- " + name + "\r\n" + stars + "\r\n \r\n");
    for (int g = 0; g < GroupCount; ++g) {
        group_ = g;
        lastStep_ = StepCount(g);
        for (int s = 0; s <= lastStep_; ++s) {
            step_ = s;
            Task t = RunStep(g, s);
            t.h.resume();  // nothing waits while printing: the step runs to its end
            t.await_resume();
        }
    }
    printing_ = false;
    std::string printed = TakeListing();
    listing_ = scratch;
    step_ = StopMarker;
    RunGroup(group);
    return printed;
}

// ---- The groups ------------------------------------------------------------

TPlotterSetup::Task TPlotterSetup::RunStep(int group, int step) {
    switch (group) {
        case 0: co_await Group0(step); break;
        case 1: co_await Group1(step); break;
        case 2: co_await Group2(step); break;
        case 3: co_await Group3(step); break;
        case 4: co_await Group4(step); break;
        case 5: co_await Group5(step); break;
        case 6: co_await Group6(step); break;
        case 7: co_await Group7(step); break;
        case 8: co_await Group8(step); break;
        case 9: co_await Group9(step); break;
        default: break;
    }
}

void TPlotterSetup::DiameterScales(bool lathe) {
    // A lathe's X words are diameters: its X and incremental X (U) words
    // move the tool half their value. A machine that becomes a lathe takes
    // that scale, and one that stops being a lathe goes back to 1, wherever
    // the scales still hold the other type's value; scales set otherwise stay.
    const double from = lathe ? 1.0 : 0.5, to = lathe ? 0.5 : 1.0;
    for (int n : {1, 38}) {
        double& v = table_.PVR[size_t(n)];
        if (v == from || (lathe && !TMachineParameters::RealHasValue(v))) v = to;
    }
}

TPlotterSetup::Task TPlotterSetup::Group0(int step) {
    switch (step) {
        case 0:
            Blank();
            Blank();
            AddLine("Plotter Settings Imported from: " + table_.PVS[74]);
            Listing("Plotter Settings Imported from: " + table_.PVS[74] + "\r\n");
            Blank();
            Heading("************ Machine type  ************");
            {
                const bool wasLathe = Lathe();
                co_await AskUntil(1, 1, 5, true, {}, "");
                if (!Stopped() && Lathe() != wasLathe) DiameterScales(Lathe());
            }
            if (Punch()) {
                SetUnless(131, 0, 1, 0);
                co_await AskUntil(131, 0, 1, true, {}, "", ParameterQuestion(1, 131));
            }
            break;
        case 1: {
            SetUnless(126, 0, 10, 0);
            {
    const std::vector<std::string> list = {"Custom Post options are:", "   0 = Normal Generic Post", "   1 = Bendix \"Event\" codes",
                               "   2 = Acroloc Twin Spindle", "   3 = Warner & Swasey Sc-28, GE 100-S",
                               "   4 = Warner & Swasey Sc-15, WS 5330", "   5 = Summit Bandit", "   6 = Bridgeport",
                               "   7 = Bridgeport (Tab Sequential)", "   8 = HANSVEDT EDM", "   9 = Emco Maier CNC5",
                               "  10 = Dyna Mechtronics"};
    co_await AskUntil(126, 0, 10, true,
                              list,
                              "");
}
            if (table_.PVI[126] == 8) {
                co_await AskS(43);
                co_await AskS(44);
            }
            if (table_.PVI[126] == 7) {
                co_await AskS(41);
                SetIfNone(128, 0);
                co_await AskI(128);
            }
            SetUnless(125, 0, 2, 0);
            if (Mill() && table_.PVI[126] == 2) {
                List({"Selections are:", "   0 = For normal single spindle machine",
                      "   1 = To use second spindle of twin spindle mill",
                      "   2 = To use both spindles on a twin spindle mill"},
                     false);
                co_await AskI(125);
                SetRealIfNone(50, 0, true);
                co_await AskR(50);
            }
            break;
        }
        case 2:
            Heading("=============== Post Macro Names ===============");
            co_await AskS(35);
            break;
        case 3: case 4: case 5: case 6: case 7: co_await AskS(kMacros[step]); break;
        case 8:
            co_await AskS(42);
            co_await AskS(70);
            break;
        case 9: case 10: case 11: case 12: case 13: case 14: case 15: co_await AskS(kMacros2[step - 9]); break;
        case 16:
            co_await AskS(64);
            if (Punch()) {
                Heading("************* Punch Macros ***************");
                for (int n = 51; n <= 60; ++n) co_await AskS(n);
            }
            break;
        case 17:
            co_await AskS(66);
            co_await AskS(68);
            break;
        case 18:
            SetIfNone(127, 0);
            co_await AskI(127);
            break;
        case 19:
            SetIfNone(133, 1);
            co_await AskI(133);
            break;
        default: break;
    }
}

TPlotterSetup::Task TPlotterSetup::Group1(int step) {
    switch (step) {
        case 0:
            Heading("************ Axis Names ************");
            if (table_.PVS[34] == NoStringValue) table_.PVS[34] = "N";
            co_await AskS(34);
            break;
        case 1: co_await AskS(1); break;
        case 2: co_await AskS(7); break;
        case 3: co_await AskR(1); break;
        case 4:
            SetRealIfNone(43, 1.0, false);
            co_await AskR(43);
            break;
        case 5: co_await AskR(38); break;
        case 6:
            if (!YAxisType()) break;
            co_await AskS(2);
            co_await AskS(8);
            co_await AskR(2);
            SetRealIfNone(44, 1.0, false);
            co_await AskR(44);
            co_await AskR(39);
            break;
        case 7:
            if (!ZAxisType()) break;
            co_await AskS(3);
            co_await AskS(9);
            co_await AskR(3);
            SetRealIfNone(45, 1.0, false);
            co_await AskR(45);
            co_await AskR(40);
            SetUnless(132, 0, 1, 0);
            co_await AskUntil(132, 0, 1, false, {}, "");
            break;
        case 8:
            if (Punch()) co_await Ask(3, 31, ParameterQuestion(3, 31));
            break;
        case 9: co_await AskS(4); break;
        case 10:
            SetRealIfNone(4, 1.0, false);
            co_await AskR(4);
            break;
        case 11:
            SetRealIfNone(46, 1.0, false);
            co_await AskR(46);
            break;
        case 12:
            if (!YAxisType()) break;
            co_await AskS(5);
            SetRealIfNone(41, 1.0, false);
            co_await AskR(41);
            SetRealIfNone(47, 1.0, false);
            co_await AskR(47);
            break;
        case 13:
            if (!ZAxisType()) break;
            co_await AskS(6);
            SetRealIfNone(42, 1.0, false);
            co_await AskR(42);
            SetRealIfNone(48, 1.0, false);
            co_await AskR(48);
            break;
        case 14:
            co_await AskS(10);
            if (Lathe()) co_await AskS(18);
            break;
        case 15: co_await AskS(13); break;
        case 16: co_await AskS(29); break;
        case 17:
            SetRealIfNone(51, 1.0, true);
            co_await AskR(51);
            break;
        case 18:
            if (!Mill()) break;
            Heading("This section for Drill,Tap,Bore cycles :");
            co_await AskS(11);
            co_await AskS(15);
            SetRealIfNone(58, 1.0, true);
            co_await AskR(58);
            co_await AskS(16);
            co_await AskS(46);
            Heading("This section for Tool Length/Diameter Compensation Codes :");
            co_await AskS(21);
            co_await AskS(22);
            break;
        case 19:
            if (!ZAxisType()) break;
            co_await AskS(12);
            co_await AskS(65);
            co_await AskS(14);
            break;
        case 20: co_await AskS(23); break;
        case 21: co_await AskS(30); break;
        case 23:
            Heading("******* Rotary Axis Names ********");
            co_await AskS(27);
            break;
        case 24: co_await AskS(28); break;
        case 25: co_await AskS(69); break;
        case 26: co_await AskS(24); break;
        case 27: co_await AskS(25); break;
        case 28: co_await AskS(26); break;
        default: break;
    }
}

TPlotterSetup::Task TPlotterSetup::Group2(int step) {
    switch (step) {
        case 0:
            Heading("************ -G- Codes ************");
            co_await AskI(95);
            break;
        case 1:
            co_await AskUntil(97, 0, 2, false, {}, "",
                              "Preset affect on axes position\n0 = Change Coords., 1 = None, 2 = Change origin");
            break;
        case 2: co_await AskI(2); break;
        case 3: co_await AskI(3); break;
        case 4: co_await AskS(17); break;
        case 5:
            if (Punch()) co_await AskI(130);
            break;
        case 6: co_await AskI(4); break;
        case 7: co_await AskI(5); break;
        case 8: co_await AskUntil(12, 0, 1, false, {}, ""); break;
        case 9:
            if (Mill()) co_await AskUntil(104, 0, 1, false, {}, "");
            break;
        case 10: {
            if (table_.PVI[12] != 1) break;
            for (int n = 6; n <= 9; ++n) co_await AskI(n);
            const std::vector<std::string> centres = {
                "Method of describing the center of an arc :", "   1 = Distance from tool point to center of arc.",
                "   2 = Distance from center of arc to tool point.", "   3 = Unsigned incremental values",
                "   4 = Absolute coordinates of the center", "   5 = Radius of arc \"R\" values",
                "   6 = Polar Coordinates (SHARNOA)", "   7 = Tree Journeyman 320"};
            for (;;) {
                List(centres);
                bool inRange = true;
                for (int n : kCentreMethods) {
                    co_await AskI(n);
                    if (Stopped()) co_return;
                    if (table_.PVI[size_t(n)] < 1 || table_.PVI[size_t(n)] > 7) {
                        inRange = false;
                        if (!printing_) Notice("Please enter a 1 through 7 !!!");
                    }
                }
                if (inRange || printing_) break;
            }
            // The listing has the first choice line in two.
            for (;;) {
                Blank();
                AddLine("Specify the number of degrees which may bein a single block :");
                Listing("Specify the number of degrees which may be\r\n in a single block :\r\n");
                for (const char* l : {"  0 = 90 Degrees or less", "  1 = 180 Degrees or less", "  2 = 360 Degrees or less"}) {
                    AddLine(l);
                    Listing(std::string(l) + "\r\n");
                }
                co_await AskI(78);
                if (Stopped()) co_return;
                if (printing_ || (table_.PVI[78] >= 0 && table_.PVI[78] <= 2)) break;
                Notice("Please type a 0,1, or 2 !!");
            }
            {
    const std::vector<std::string> list = {"Are Circular codes Modal", kYesNo[0], kYesNo[1]};
    co_await AskUntil(93, 0, 1, false, list,
                              "Please type a 0 or 1 !!!");
}
            {
    const std::vector<std::string> list = {"Are I,J,K Values Modal", kYesNo[0], kYesNo[1]};
    co_await AskUntil(94, 0, 1, false, list,
                              "Please type a 0 or 1 !!!");
}
            co_await AskR(37);
            break;
        }
        case 11: co_await AskI(13); break;
        case 12: co_await AskI(14); break;
        case 13: co_await AskI(25); break;
        case 14: co_await AskI(117); break;
        case 15: co_await AskI(15); break;
        case 16: co_await AskI(16); break;
        case 17:
            {
    const std::vector<std::string> list = {"Machine Defaults to : ", "  0 = Incremental Mode.", "  1 = Absolute Mode."};
    co_await AskUntil(17, 0, 1, false, list,
                              "Please enter a 0  or 1 !!");
}
            break;
        case 18: co_await AskI(18); break;
        case 19: co_await AskI(19); break;
        case 20:
            {
    const std::vector<std::string> list = {"Machine Defaults to : ", "  0 = Inch Mode.", "  1 = Metric Mode."};
    co_await AskUntil(20, 0, 1, false, list,
                              "Please enter a 0  or 1 !!");
}
            break;
        case 21: co_await AskI(112); break;
        case 22: co_await AskI(58); break;
        case 23:
            if (ZAxisType()) {
                co_await AskI(59);
                {
    const std::vector<std::string> list = {"Machine Defaults to : ", "  0 = Inches per minute.", "  1 = Inches per revolution.",
                                            "  2 = Inverse time feed rate"};
    co_await AskUntil(60, 0, 2, false,
                                  list,
                                  "Please enter a 0,1 or 2 !!");
}
            } else {
                table_.PVI[59] = NoIntValue;
                table_.PVI[60] = 0;
            }
            break;
        case 24:
            SetUnless(100, 0, 3, 0);
            List({"Are feed rates modal:", "  0 = Yes", "  1 = No", "  2 = On Mode Change only",
                  "  3 = After Rapid Mode only"});
            co_await AskI(100);
            break;
        case 25:
            if (!Lathe()) break;
            SetUnless(120, 0, 1, 1);
            co_await AskI(120);
            if (table_.PVI[120] == 0) co_await AskR(49);
            break;
        case 26:
            if (!ZAxisType()) break;
            Heading(".............. Mill Codes .................");
            co_await AskI(21);
            co_await AskI(22);
            co_await AskI(23);
            {
    const std::vector<std::string> list = {"Machine Defaults to : ", "  0 = XY Plane.", "  1 = ZX Plane.", "  2 = YZ Plane."};
    co_await AskUntil(24, 0, 2, false, list,
                              "Please enter a 0,1,or 2 !!");
}
            SetUnless(131, 0, 1, 0);
            co_await Ask(1, 131, ParameterSecondQuestion(1, 131));
            SetUnless(131, 0, 1, 0);
            break;
        case 27:
            if (!Mill()) break;
            Heading("This section for Drill,Tap,Bore cycles :");
            for (int n = 32; n <= 41; ++n) co_await AskI(n);
            co_await AskR(53);
            SetUnless(148, 0, 2, 0);
            List({"-Z- Depth coordinates in cycles", "  0 = Absolute from -Z- Zero", "  1 = Incremental from -R- Plane",
                  "  2 = Incremental from -Z- Top of Part"});
            co_await AskI(148);
            SetUnless(129, 0, 1, 0);
            co_await AskUntil(129, 0, 1, false, {}, "");
            break;
        case 28:
            if (!Mill()) break;
            table_.PVI[98] = table_.PVI[126] == 6 ? 0 : 1;
            SetIfNone(99, 1);
            co_await AskUntil(99, 0, 1, false, {}, "");
            break;
        case 29:
            if (!Lathe()) break;
            Heading(".............. Lathe Codes .................");
            co_await AskI(26);
            co_await AskI(27);
            co_await AskI(42);
            break;
        case 30: co_await AskI(140); break;
        default: break;
    }
}

TPlotterSetup::Task TPlotterSetup::Group3(int step) {
    switch (step) {
        case 0:
            Heading("***************  -M- Codes ***************");
            co_await AskI(43);
            break;
        case 1: co_await AskI(44); break;
        case 2: co_await AskI(45); break;
        case 3: co_await AskI(46); break;
        case 4:
            if (!ZAxisType()) break;
            for (int n : kMillMCodes) co_await AskI(n);
            break;
        case 5:
            if (!Lathe()) break;
            for (int n : kLatheMCodes) co_await AskI(n);
            break;
        case 6:
            if (!Punch()) break;
            co_await AskI(56);
            co_await AskI(57);
            break;
        default: break;
    }
}

TPlotterSetup::Task TPlotterSetup::Group4(int step) {
    const std::string formatNotice = "Please type a 0,1,2, or 3 !!";
    const std::vector<std::string> choices = {"Format selections are :", "  0 = Decimal point programing",
                                              "  1 = Use leading zeros", "  2 = Use Trailing zeros",
                                              "  3 = Use leading and trailing zeros"};
    switch (step) {
        case 0:
            Heading("**************** Number Formats ******************");
            AddLine("This section refers to the format of the X,Y,Z,I,J,K,and R registers :");
            Listing("This section refers to the format of the X,Y,Z,I,J,K,and R registers :\r\n");
            co_await AskUntil(61, 0, 3, false, choices, formatNotice);
            break;
        case 1:
            SetUnless(105, 0, 1, 1);
            co_await AskI(105);
            break;
        case 2:
            if (table_.PVI[61] != 0) break;
            SetUnless(119, 0, 4, 4);
            {
    const std::vector<std::string> list = {"Decimal format for a zero value :", "  0 =  (Do not output)", "  1 =   0", "  2 =   0.",
                               "  3 =   .0", "  4 =   0.0"};
    co_await AskUntil(119, 0, 4, false,
                              list,
                              "");
}
            break;
        case 3:
            if (table_.PVI[61] != 2) break;
            SetUnless(121, 0, 1, 1);
            co_await AskI(121);
            break;
        case 4:
            Heading("For the Inch mode :");
            co_await AskI(62);
            break;
        case 5: co_await AskI(63); break;
        case 6:
            Heading("For the Metric mode :");
            co_await AskI(64);
            break;
        case 7: co_await AskI(65); break;
        case 8:
            Heading("This section refers to the Feed register");
            co_await AskUntil(66, 0, 3, false, choices, formatNotice);
            break;
        case 9:
            if (ZAxisType()) co_await AskUntil(67, 0, 3, false, {}, formatNotice);
            break;
        case 10: co_await AskI(68); break;
        case 11: co_await AskI(69); break;
        case 12:
            if (!ZAxisType()) break;
            co_await AskI(70);
            co_await AskI(71);
            break;
        case 13:
            if (table_.PVI[112] == NoIntValue) break;
            for (;;) {
                Heading("This section refers to the inverse time feed rate mode.");
                co_await ShowFormatChoices();
                co_await AskI(113);
                if (Stopped()) co_return;
                if (printing_ || (table_.PVI[113] >= 0 && table_.PVI[113] <= 3)) break;
                Notice(formatNotice);
            }
            co_await AskI(114);
            co_await AskI(115);
            break;
        case 14: {
            const std::string& lead = table_.PVS[20];
            if (!Lathe() || lead == NoStringValue) break;
            std::string w = !lead.empty() && lead[0] == 'E'   ? "for the -E- register"
                            : !lead.empty() && lead[0] == 'F' ? "for the -F- register"
                            : !lead.empty() && lead[0] == 'I' ? "for the -I- & -K- registers"
                                                              : "for the Thread lead register";
            Heading("This section for threading :");
            co_await Ask(1, 72, "Digits Left " + w);
            co_await Ask(1, 73, "Digits Right " + w);
            break;
        }
        case 15:
            if (!ZAxisType() || (table_.PVS[27] == NoStringValue && table_.PVS[28] == NoStringValue)) break;
            for (;;) {
                Heading("This section refers to the rotary axes");
                co_await ShowFormatChoices();
                co_await AskI(107);
                if (Stopped()) co_return;
                if (printing_ || (table_.PVI[107] >= 0 && table_.PVI[107] <= 4)) break;
            }
            co_await AskI(108);
            co_await AskI(109);
            SetUnless(110, 0, 1, 1);
            co_await AskI(110);
            SetRealIfNone(34, 0.0, false);
            SetRealIfNone(35, 0.0, false);
            if (Mill()) {
                co_await AskR(34);
                co_await AskR(35);
            }
            break;
        case 16:
            SetUnless(123, 0, 3, 0);
            co_await AskUntil(123, 0, 3, false, choices, "");
            break;
        case 17:
            Blank();
            AddLine("This section refers to the N,G,S,T,and M format");
            Listing("This section refers \r\nto the N,G,S,T,and M format\r\n");
            List({"Format selections are :", "  0 = Suppress leading zeros", "  1 = Use leading zeros"});
            co_await AskI(74);
            break;
        case 18: co_await AskI(75); break;
        case 19: co_await AskI(76); break;
        case 20:
            co_await AskI(77);
            for (int n = 74; n <= 77; ++n) SetUnless(n, 0, 1, 0);
            break;
        case 21:
            SetUnless(116, 0, 1, 1);
            co_await AskI(116);
            break;
        case 22: co_await AskS(45); break;
        default: break;
    }
}

TPlotterSetup::Task TPlotterSetup::Group5(int step) {
    switch (step) {
        case 0:
            Heading("*************** Cost Factors and Limits ***************");
            co_await AskR(5);
            break;
        case 1: case 2: case 3: case 4: co_await AskR(5 + step); break;
        case 5:
            Heading("............ Machine Limits .............");
            co_await AskR(10);
            break;
        case 6: co_await AskR(11); break;
        case 7:
            if (!YAxisType()) break;
            co_await AskR(12);
            co_await AskR(13);
            break;
        case 8:
            if (!ZAxisType()) break;
            co_await AskR(14);
            co_await AskR(15);
            break;
        case 9:
            if (Type() == 4) break;
            Heading("............ Rapid feedrates ............");
            co_await AskR(16);
            if (YAxisType()) co_await AskR(17);
            if (ZAxisType()) {
                co_await AskR(18);
                co_await AskR(52);
            }
            if (Mill()) {
                Heading("............ Rotary Axes Time ...........");
                co_await Ask(2, 54, "Time to Index -" + table_.PVS[27] + "- Axis 360 Degrees");
                co_await Ask(2, 55, "Time to Index -" + table_.PVS[28] + "- Axis 360 Degrees");
                co_await Ask(2, 56, "Time to Index -" + table_.PVS[69] + "- Axis 360 Degrees");
            }
            break;
        case 10:
            Heading("............ Home positions ............");
            co_await AskR(19);
            break;
        case 11:
            if (YAxisType()) co_await AskR(20);
            break;
        case 12:
            if (ZAxisType()) co_await AskR(21);
            break;
        case 13:
            Blank();
            if (ZAxisType()) {
                SetRealIfNone(57, 0.0, true);
                co_await AskR(57);
                SetRealIfNone(57, 0.0, true);
            }
            if (Punch()) co_await AskR(36);
            break;
        default: break;
    }
}

TPlotterSetup::Task TPlotterSetup::Group6(int step) {
    if (!ZAxisType()) {
        if (step == 0 && Type() >= 3 && Type() <= 5 && !printing_)
            Notice("This type of information is not required for this machine !!");
        co_return;
    }
    switch (step) {
        case 0:
            Heading("************* Spindle parameters **************");
            for (;;) {
                co_await AskI(79);
                if (Stopped() || printing_) break;
                const int32_t v = table_.PVI[79];
                if (v >= 1 && v <= 6) break;
                if (v < 0 || v > 6) Notice("Please type the number 1 thru 6 !!!");
            }
            break;
        case 1:
            for (int n = 1; n <= SpindleRanges(); ++n) {
                const std::string k = std::to_string(n);
                Heading("For Speed range #" + k + " :");
                co_await Ask(2, 21 + n, "Maximum Speed for Spindle Range #" + k);
                co_await Ask(2, 27 + n, "Minimun Speed for Spindle Range #" + k);
                co_await Ask(1, 79 + n, "-M- Code for Spindle Range #" + k);
                if (Stopped()) co_return;
            }
            break;
        case 2: {
            for (;;) {
                co_await AskI(96);
                if (Stopped() || printing_) break;
                const int32_t v = table_.PVI[96];
                if (v >= 1 && v <= SpindleRanges()) break;
                Notice("Please answer with a 1 thru " + std::to_string(SpindleRanges()) + " !!");
                // No range to choose from: asking again could never end.
                if (SpindleRanges() < 1) break;
            }
            break;
        }
        default: break;
    }
}

TPlotterSetup::Task TPlotterSetup::Group7(int step) {
    for (int n : {102, 103, 122}) SetUnless(n, 0, 1, 1);
    SetUnless(124, 0, 1, 0);
    if (step == 0) Heading("************* Sequence numbers **************");
    if (step >= 0 && step <= 6) co_await AskI(kAsked[step]);
}

TPlotterSetup::Task TPlotterSetup::Group8(int step) {
    switch (step) {
        case 0:
            Heading("********** Tool/Cutter compensation codes ************");
            co_await AskI(89);
            break;
        case 1: co_await AskI(90); break;
        case 2: co_await AskI(91); break;
        case 3:
            if (!Mill()) break;
            SetIfNone(101, 1);
            co_await AskUntil(101, 0, 1, false, {}, "");
            co_await AskI(92);
            break;
        case 4:
            SetIfNone(106, 2);
            co_await AskI(106);
            break;
        case 5:
            SetIfNone(111, 9999);
            co_await AskI(111);
            break;
        default: break;
    }
}

TPlotterSetup::Task TPlotterSetup::Group9(int step) {
    if (!Lathe()) {
        if (step == 0) Notice("********** This Group is for Lathes Only ************");
        co_return;
    }
    switch (step) {
        case 0:
            Heading("********** Lathe Canned Cycles ************");
            co_await AskI(28);
            co_await AskS(19);
            break;
        case 1: case 2: case 3: case 5: case 6: co_await AskS(kStrings[step]); break;
        case 4: co_await Ask(3, 31, ParameterSecondQuestion(3, 31)); break;
        case 7:
            {
    const std::vector<std::string> list = {"Roughing Cycle selections are :", "  1 = Single Line Fanuc/Haas and Compatiables",
                               "  2 = Double Line Fanuc/Hass and Compatiables", "  3 = Okuma OSP Controls"};
    co_await AskUntil(147, 1, 3, false,
                              list,
                              "");
}
            co_await AskS(71);
            break;
        case 8: break;
        default:
            if (step >= 9 && step <= 17) co_await AskI(kInts[step - 9]);
            break;
    }
}

}  // namespace nv
