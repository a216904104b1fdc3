#include "plotter/core/nc_interpreter.h"

#include <chrono>
#include <cmath>

#include "platform/base/number_format.h"
#include "plotter/core/block_reader.h"
#include "plotter/core/control_data.h"
#include "plotter/core/nc_errors.h"
#include "plotter/core/path_dxf.h"
#include "plotter/core/plot_helpers.h"
#include "plotter/core/plot_parameters.h"
#include "plotter/core/plot_state.h"
#include "plotter/core/rwindow.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

// The most chords of one arc and segments of one rotary move: enough for a
// smooth drawing at any zoom, few enough that a block is drawn in moments
// and its display list stays small.
constexpr double kMaxArcChords = 20000;
constexpr long kMaxRotarySegments = 36000;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}


}  // namespace

void StripComments(std::string& block, std::string_view start, std::string_view stop, std::string_view endOfBlock) {
    if (!endOfBlock.empty() && endOfBlock != "NONE") {
        size_t e = block.find(endOfBlock);
        if (e != std::string::npos) block.erase(e);
    }
    if (start.empty() || start == "NONE") return;
    // Every message goes, so that no letter inside one is read as a word.
    for (size_t from = 0; from < block.size();) {
        size_t s = block.find(start, from);
        if (s == std::string::npos) return;
        size_t e = stop.empty() || stop == "NONE" ? std::string::npos : block.find(stop, s + start.size());
        if (e == std::string::npos) {
            block.erase(s);
            return;
        }
        block.erase(s, e + stop.size() - s);
        from = s;
    }
}

TNcInterpreter::TNcInterpreter(TPlotState& state, Trwindow& window, TPlotCanvas& canvas, TProgramSource& program,
                               TInterpreterHost& host)
    : s_(state), w_(window), c_(canvas), program_(program), host_(host) {
    scratch_.reserve(1024);
}

double TNcInterpreter::TotalTime() const { return s_.FinishedTime; }
double TNcInterpreter::TotalCost() const { return s_.CostBase; }

void TNcInterpreter::Pump(bool force) {
    // Window messages at most every few milliseconds: a million-block program
    // must not spend its time in the message loop.
    if (!force && (++pumpCounter_ & 63) != 0) return;
    int64_t now = NowMs();
    if (!force && now - lastPumpTicks_ < 4) return;
    lastPumpTicks_ = now;
    host_.PumpMessages();
}

void TNcInterpreter::Report(int code, double value) { ReportError(s_, host_.ErrorHost(), code, value); }

double TNcInterpreter::Word(std::string_view letter, bool& found, int format, int left, int right) {
    TAddressValue v = GetAddressValue(s_.BlockText, letter, format, left, right, MixedFormatCode(s_) == 0);
    found = v.Found;
    if (v.BadFormat) {
        s_.BadFormatLetter = letter.empty() ? '?' : letter[0];
        Report(NcBadFormat);
    }
    return v.Value;
}

double TNcInterpreter::AxisWord(std::string_view letter, bool& found) {
    if (letter.empty() || letter == "NONE") {
        found = false;
        return 0;
    }
    return Word(letter, found, WordFormat(s_), WordDigitsLeft(s_), WordDigitsRight(s_));
}

void TNcInterpreter::ResetInterpreter() {
    s_.ResetMachineState(host_.Prompt());
    offX_ = offY_ = offZ_ = offA_ = offB_ = offC_ = 0;
    homeX_ = s_.HomeX;
    homeY_ = s_.HomeY;
    homeZ_ = s_.HomeZ;
    arcI_ = arcJ_ = arcK_ = arcR_ = 0;
    threadLead_ = 0.1;
    peck_ = initialZ_ = cycleDepth_ = cycleBottom_ = 0;
    cycleActive_ = cycleStarted_ = peckCycle_ = feedOut_ = fullRetract_ = false;
    mCode_ = -9999;
    previousTool_ = 0;
    maxSpeedSet_ = maxSpeedBlock_ = false;
    totalDwell_ = toolDwell_ = 0;
    hitCount_ = totalHits_ = blockCount_ = toolChanges_ = 0;
    lastBlockTime_ = 0;
    corner_[0] = corner_[1] = Corner{};
    cornerSlot_ = 1;
    cornerPending_ = false;
    twoLineMarker_ = 0;
    storedDepth_ = 0;
    s_.CurrentLine = 1;
    s_.EndOfProgram = false;
}

void TNcInterpreter::RestartRun() {
    s_.ReturnHome(&w_, &c_);
    offX_ = offY_ = offZ_ = offA_ = offB_ = offC_ = 0;
    s_.Tools.assign(1, TToolListEntry{});
    s_.Tools[0].ToolNumber = 1;
    // A new run from the top records its control data afresh, and the tool
    // in the spindle starts its time and hits from nothing.
    if (ControlData) ControlData->Recreate();
    s_.ToolTime = s_.TimeMark = 0;
    lastBlockTime_ = 0;
    hitCount_ = 0;
    Restart = false;
}

void TNcInterpreter::Rewind() {
    s_.RunState = RsRewind;
    s_.EndOfProgram = false;
    s_.CurrentLine = 1;
    Restart = true;
}

void TNcInterpreter::StartRun() {
    if (Restart) RestartRun();
    s_.StopAfterBlock = s_.BlockAborted = false;
    axisSeen_ = moveSeen_ = goHome_ = false;
    // The tool's time and hits so far stay: a run that goes on after a pause
    // or a single block counts them once, when the tool is done (that clears
    // them, as a restart does).
    if (MachineKind(s_) == kMachineEdm && FeedLetter(s_) == NoStringValue && host_.Prompt())
        InputNumber(*host_.Prompt(), "Enter Feedrate in IPM", s_.Feed, s_.Feed);
    if (s_.EndOfProgram) return;
    int slot = s_.Operations.FindOperationByTool(s_.ToolNumber, s_.Lathe);
    toolImage_ = false;
    if (slot > 0) {
        const TOperationRecord& op = s_.Operations.Slot(slot);
        s_.Operations.SetCurrentOperation(op.OpNumber);
        homeX_ = op.HomeX;
        homeY_ = op.HomeY;
        homeZ_ = op.HomeZ;
        pathColor_ = s_.Operations.CurrentOperationColor();
        w_.SetColorIndex(c_, pathColor_);
        if (s_.Settings.STool) {
            toolImage_ = true;
            s_.ClearImageTables();
            s_.ToolImage.BuildOperationToolImage(op);
        }
    } else {
        s_.Operations.SetCurrentOperation(NoOperation);
        pathColor_ = pathColor_ % 15 + 1;
        w_.SetColorIndex(c_, pathColor_);
    }
    s_.SetRunSpeed(s_.GetRunSpeed());
}

bool TNcInterpreter::ReadNextBlock() {
    Pump(false);
    const int count = program_.LineCount();
    if (s_.CurrentLine < 1 || s_.CurrentLine > count) {
        s_.EndOfProgram = true;
        s_.CurrentLine = count;
        return false;
    }
    std::string_view line = program_.Line(s_.CurrentLine);
    if (line.size() > 32767) line = line.substr(0, 32767);
    host_.HighlightLine(s_.CurrentLine);
    s_.LineText.assign(line);
    s_.BlockText.assign(line);
    ++s_.CurrentLine;
    StripComments(s_.BlockText, MessageStart(s_), MessageStop(s_), AltMessageStart(s_));
    // A directive line starts with "<": time directives and annotations.
    size_t first = s_.BlockText.find_first_not_of(" \t");
    if (first != std::string::npos && s_.BlockText[first] == '<') {
        char kind = first + 1 < s_.BlockText.size() ? char(std::toupper((unsigned char)s_.BlockText[first + 1])) : 0;
        if (kind == 'D' || kind == 'T') {
            std::string number = s_.BlockText.substr(first + 2, 10);
            double v = 0;
            int code = 0;
            platform::Val(number, v, code);
            if (code == 0 && !number.empty()) {
                if (kind == 'T') {
                    s_.ToolTime += v;
                } else if (s_.Feed > 0) {
                    s_.ToolTime += v / s_.Feed;
                } else {
                    Report(NcZeroDivisor);
                }
            }
        } else if (kind == 'X') {
            size_t lt = s_.LineText.find('<');
            size_t gt = s_.LineText.find('>', lt);
            s_.BlockText = s_.LineText.substr(lt, gt == std::string::npos ? std::string::npos : gt - lt + 1);
            bool f;
            double x = Word("X", f, 0, 0, 0);
            if (!f) x = 0;
            double y = Word("Y", f, 0, 0, 0);
            if (!f) y = 0;
            double h = Word("S", f, 0, 0, 0);
            if (!f) h = 0.125;
            std::string text = gt == std::string::npos ? std::string() : s_.LineText.substr(gt + 1);
            w_.SetRecording(false);
            w_.DrawText(c_, x, y, 0, h, text);
            w_.SetRecording(true);
            w_.MoveTo(c_, s_.X, s_.Y, s_.Z);
        }
        s_.BlockText = " ";
    }
    return true;
}

void TNcInterpreter::RunProgram() {
    // A run started from a handler while a run is in progress would share its state.
    if (running_) return;
    running_ = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{running_};
    for (;;) {
        StartRun();
        while (!s_.EndOfProgram) {
            if (Closing) return;
            if (!s_.RetryBlock) {
                if (!ReadNextBlock()) break;
            }
            InterpretBlock();
            if (Closing) return;
            Pump(false);
            if (s_.RunState == RsPause) return;
            if (s_.RunState == RsStop) {
                s_.RunState = RsRun;
                return;
            }
            if (s_.RunState == RsRunToEnd) s_.StopAfterBlock = false;
            previousTool_ = s_.ToolNumber;
            if (s_.StopAfterBlock) break;
        }
        if (s_.EndOfProgram) {
            ToolAccounting();
            if (!Silent) EndOfProgramQuestion();
            return;
        }
        if (Restart || !s_.Settings.Skip || s_.EndOfProgram) return;
    }
}

void TNcInterpreter::EndOfProgramQuestion() {
    s_.Mode = MmLinear;
    if (!host_.AskRestart()) return;
    host_.GotoFirstLine();
    if (ControlData && ControlData->Recording) ControlData->WriteProgramSummary(s_);
    w_.RestartDisplayList();
    s_.EndOfProgram = false;
    Restart = true;
    ResetInterpreter();
    s_.Motion.Truncate();
}

void TNcInterpreter::RunForExtents() {
    const bool skip = s_.Settings.Skip, grid = s_.Settings.Grid, silent = Silent;
    Silent = true;
    s_.Settings.Grid = false;
    s_.Motion.Truncate();
    Restart = true;
    s_.EndOfProgram = false;
    ResetInterpreter();
    w_.ResetExtents();
    s_.Settings.Skip = true;
    const bool recording = w_.Recording();
    w_.SetRecording(false);
    RunProgram();
    w_.SetRecording(recording);
    w_.ZoomToExtents(0.1);
    w_.SetViewport(c_);
    Restart = true;
    s_.EndOfProgram = false;
    ResetInterpreter();
    s_.Motion.Truncate();
    s_.Settings.Grid = grid;
    s_.Settings.Skip = skip;
    // Pacing and the end-of-program question come back after the zoom.
    Silent = silent;
}

// ---- One block -------------------------------------------------------------

void TNcInterpreter::InterpretBlock() {
    const bool empty = s_.BlockText.empty() || s_.BlockText == " " ||
                       s_.BlockText.find_first_not_of(" \t") == std::string::npos;
    if (s_.EndOfProgram || empty) {
        s_.PreviousMode = s_.Mode;
        s_.RetryBlock = s_.BlockAborted = false;
        if (ControlData && !s_.EndOfProgram) ControlData->WriteBlockLine(s_, s_.LineText, s_.Mode);
        s_.TimeMark = s_.ToolTime;
        return;
    }
    axisSeen_ = moveSeen_ = false;
    s_.RetryBlock = s_.BlockAborted = false;
    goHomeAlt_ = false;
    maxSpeedBlock_ = false;
    ++blockCount_;
    if (!Silent && !s_.FastPass)
        s_.WaitRunTick([this] { host_.PumpMessages(); }, [this] { return Closing || s_.RunState == RsStop; });
    if (CircularModalCode(s_) == 1 && (s_.Mode == MmCW || s_.Mode == MmCCW)) s_.Mode = MmLinear;
    controlLineWritten_ = false;
    if (s_.ControlVariant == 1) CustomPostModes();

    // G words: each whole G word of the block in turn.
    const bool firstOnly = s_.ControlVariant != 0;
    // Each turn removes one G word from the block, so the loop ends.
    for (;;) {
        bool found;
        double g = Word("G", found, 0, 0, 0);
        if (!found) break;
        if (std::fabs(g) < 2147483647.0) ApplyGCode(int(g));
        s_.RemoveGWord();
        if (s_.BlockEnds()) return;
        if (firstOnly) break;
    }
    if (s_.ControlVariant == 5 && s_.BlockText.find('G') == std::string::npos) {
        if (BlockHas(s_.BlockText, "/")) s_.Mode = MmRapid;
        else if (BlockHas(s_.BlockText, "I")) s_.Mode = MmCW;
        else s_.Mode = MmLinear;
    }
    // M word.
    {
        bool found;
        double m = Word("M", found, 0, 0, 0);
        if (found && std::fabs(m) < 2147483647.0) mCode_ = int(m);
        if (s_.Lathe) {
            if (mCode_ == CssHoldOnCode(s_)) s_.CssHold = true;
            if (mCode_ == CssHoldOffCode(s_)) s_.CssHold = false;
            for (int k = 1; k <= SpeedRangeCount(s_) && k <= 6; ++k) {
                if (SpeedRangeCode(s_, k) == mCode_) {
                    s_.SpindleRange = k;
                    double limit = SpeedRangeMaxSpeed(s_, k);
                    s_.MaxSpindleSpeed = (maxSpeedSet_ && spindleMax_ < limit) ? spindleMax_ : limit;
                }
            }
        }
        if (found && s_.ControlVariant == 7) {
            if (mCode_ == 50) s_.Mode = MmRapid;
            else if (mCode_ == 51) s_.Mode = MmCycle;
            else if (mCode_ == 57) s_.Mode = MmLinear;
        }
    }
    if (s_.Mode < 6 && !goHomeAlt_) {
        if (s_.ControlVariant == 1) MarkIncrementalAxes(s_.BlockText);
        ReadAxisWords();
        // An arc block moves with centre words alone (a full circle), but a
        // block with no axis, centre or radius word (the end code after the
        // last arc, a feed or spindle word) moves nothing.
        if ((s_.Mode == MmCW || s_.Mode == MmCCW) && ArcWordsInBlock()) axisSeen_ = moveSeen_ = true;
        const bool polarArc = s_.ControlVariant == 1 && (s_.Mode == MmCW || s_.Mode == MmCCW);
        if (MachineKind(s_) <= kMachineLathe && !polarArc) {
            const int f = RotaryFormat(s_), l = RotaryDigitsLeft(s_), r = RotaryDigitsRight(s_);
            modeBeforeRotary_ = s_.Mode;
            bool found;
            double v = UsableLetter(RotaryLetter(s_, 0)) ? Word(RotaryLetter(s_, 0), found, f, l, r) : (found = false, 0.0);
            if (found) {
                s_.A = v * DegToRad;
                s_.Mode = 21;
                axisSeen_ = true;
            }
            v = UsableLetter(RotaryLetter(s_, 1)) ? Word(RotaryLetter(s_, 1), found, f, l, r) : (found = false, 0.0);
            if (found) {
                s_.B = v * DegToRad;
                s_.Mode = 22;
                axisSeen_ = true;
            }
            const bool cornerC = BlockHas(s_.BlockText, ",C") || BlockHas(s_.BlockText, ", C");
            v = (UsableLetter(RotaryLetter(s_, 2)) && !cornerC) ? Word(RotaryLetter(s_, 2), found, f, l, r) : (found = false, 0.0);
            if (found) {
                s_.C = v * DegToRad;
                s_.Mode = 23;
                axisSeen_ = true;
            }
        }
        if (s_.Mode == MmLinear) {
            const bool round = BlockHas(s_.BlockText, ",R") || BlockHas(s_.BlockText, ", R");
            const bool chamfer = BlockHas(s_.BlockText, ",C") || BlockHas(s_.BlockText, ", C");
            if (round || chamfer) {
                cornerSlot_ = (corner_[0].Round || corner_[0].Chamfer) ? 2 : 1;
                Corner& k = corner_[cornerSlot_ - 1];
                k = Corner{};
                size_t at = s_.BlockText.find(round ? ",R" : ",C");
                if (at == std::string::npos) at = s_.BlockText.find(round ? ", R" : ", C");
                double size = GetAddressValue(std::string_view(s_.BlockText).substr(at), round ? "R" : "C",
                                              RotaryFormat(s_), RotaryDigitsLeft(s_), RotaryDigitsRight(s_))
                                  .Value;
                k.Round = round;
                k.Chamfer = !round;
                k.Size = size;
                k.SX = s_.OldX, k.SY = s_.OldY, k.SZ = s_.OldZ;
                k.EX = s_.X, k.EY = s_.Y, k.EZ = s_.Z;
                cornerPending_ = cornerSlot_ == 1;
            }
        }
        if (!CheckLimits()) return;
    }
    if (s_.Lathe && s_.Css) {
        if (CssRadiusLetter(s_) == NoStringValue) s_.CssRadius = std::fabs(s_.X);
        else s_.CssRadius = std::fabs(s_.X - s_.OldX + s_.CssRadius);
    }
    ReadSpindleAndFeed();
    if (s_.BlockEnds()) return;
    if (((s_.Mode == MmCW || s_.Mode == MmCCW) && moveSeen_) || (s_.Mode >= 12 && s_.Mode <= 19)) axisSeen_ = true;
    if (axisSeen_ && cornerPending_) s_.Settings.Arrows = false;

    if (axisSeen_) {
        Execute();
        if (s_.BlockEnds()) return;
        host_.UpdateReadout();
    }
    // The lathe's canned cycles act once: the motion mode goes back to the
    // one before the cycle code.
    if (s_.ModalMode >= MmFinCyc && s_.ModalMode <= MmDrlCyc) s_.ModalMode = cycleReturnMode_;
    if (goHome_) {
        s_.X = homeX_;
        s_.Y = homeY_;
        s_.Z = homeZ_;
        const int mode = s_.Mode;
        s_.Mode = MmRapid;
        RapidLine(s_.X, s_.Y, s_.Z);
        MoveTime();
        s_.Mode = mode;
        goHome_ = false;
        s_.OldX = s_.X, s_.OldY = s_.Y, s_.OldZ = s_.Z;
        if (s_.BlockEnds()) return;
    }
    const int blockMode = s_.Mode;
    s_.Mode = s_.ModalMode;
    // Stops and tool changes.
    if (mCode_ != -9999 && (mCode_ == ToolChangeCode(s_) || mCode_ == StopCode(s_) || mCode_ == OptionalStopCode(s_))) {
        bool found;
        Word("M", found, 0, 0, 0);
        if (found) s_.StopAfterBlock = true;
    }
    if (UsableLetter(ToolLetter(s_))) {
        bool found;
        double t = Word(ToolLetter(s_), found, 0, 4, 4);
        if (found) {
            s_.ToolNumber = int(std::lround(t));
            s_.StopAfterBlock = true;
            if (MaxToolNumber(s_) != 9999 && s_.ToolNumber > MaxToolNumber(s_) && MaxToolNumber(s_) != NoIntValue) {
                Report(NcToolTooGreat, s_.ToolNumber);
                if (s_.BlockEnds()) return;
            }
        }
    }
    s_.PreviousMode = s_.Mode;
    if (ControlData && !controlLineWritten_) ControlData->WriteBlockLine(s_, s_.LineText, blockMode);
    s_.TimeMark = s_.ToolTime;
    lastBlockTime_ = s_.ToolTime;
    if (s_.StopAfterBlock) ToolAccounting();
}

void TNcInterpreter::CustomPostModes() {
    // Custom post 1 names the motion by "(0)", "(1)" and "(2)" and uses G1 to
    // G5 as its drilling cycles.
    if (BlockHas(s_.BlockText, "(0)")) s_.Mode = MmRapid;
    else if (BlockHas(s_.BlockText, "(1)")) s_.Mode = MmLinear;
    else if (BlockHas(s_.BlockText, "(2)")) s_.Mode = BlockHas(s_.BlockText, "D0") ? MmCW : MmCCW;
    bool found;
    double g = Word("G", found, 0, 0, 0);
    if (!found) return;
    if (g >= 1 && g <= 5) {
        s_.Mode = MmCycle;
    } else if (g == 0) {
        peckCycle_ = false;
        cycleActive_ = false;
        s_.Mode = MmRapid;
    }
    s_.BlockText[s_.BlockText.find('G')] = 'D';
}

void TNcInterpreter::ToolAccounting() {
    totalDwell_ += toolDwell_;
    totalHits_ += hitCount_;
    s_.ToolTime = s_.ToolTime * (TPlotState::NearUnset(CycleTimeDeviation(s_)) ? 1.0 : CycleTimeDeviation(s_)) +
                  (TPlotState::NearUnset(ToolChangeSeconds(s_)) ? 0.0 : ToolChangeSeconds(s_)) / 60;
    s_.FinishedTime += s_.ToolTime;
    host_.TotalTimeChanged(s_.FinishedTime);
    s_.CostBase += (TPlotState::NearUnset(CostPerHour(s_)) ? 0.0 : CostPerHour(s_)) / 60 * s_.ToolTime;
    toolDwell_ = 0;
    TToolListEntry e;
    e.ToolNumber = previousTool_;
    e.Feed = s_.Feed;
    e.Speed = s_.SpindleSpeed;
    e.ToolTime = s_.ToolTime;
    e.TotalTime = s_.FinishedTime;
    // Every tool is kept; the graph and the reports show what they can.
    s_.Tools.push_back(e);
    if (!s_.EndOfProgram) {
        ++toolChanges_;
        if (ControlData) ControlData->WriteToolChange(s_.ToolNumber);
    }
    host_.UpdateReadout();
    // The next tool's first block is timed from nothing, not from this tool's total.
    s_.ToolTime = s_.TimeMark = 0;
    hitCount_ = 0;
}

void TNcInterpreter::ApplyGCode(int code) {
    const int type = MachineKind(s_);
    const bool mill = type == kMachineMill, lathe = type == kMachineLathe;
    auto is = [&](int entry) { return IsGCode(s_, entry, code); };
    if (is(gcRapid) || is(gcAltRapid) || is(gcToolLength)) s_.Mode = MmRapid;
    if (is(gcLinear) || is(gcAltLinear)) s_.Mode = MmLinear;
    if (is(gcClockwise) || is(gcAltClockwise)) s_.Mode = MmCW;
    if (is(gcCounterClockwise) || is(gcAltCounterClockwise)) s_.Mode = MmCCW;
    if (mill) {
        for (int n = gcDrillCycle; n <= gcFineBoreCycle; ++n)
            if (is(n)) {
                s_.Mode = MmCycle;
                cycleActive_ = cycleStarted_ = true;
                feedOut_ = n >= gcTapCycle;
                peckCycle_ = false;
                if (n == gcDeepDrillCycle) {
                    peckCycle_ = true;
                    // Custom post 6 gives the peck as a second Z word.
                    size_t marked = std::string::npos;
                    if (s_.ControlVariant == 6) {
                        marked = s_.BlockText.find('Z');
                        if (marked != std::string::npos) s_.BlockText[marked] = '~';
                        if (marked == std::string::npos || s_.BlockText.find('Z') == std::string::npos) {
                            if (marked != std::string::npos) s_.BlockText[marked] = 'Z';
                            Report(NcNoPeck);
                            if (s_.BlockEnds()) return;
                            continue;
                        }
                    }
                    bool found = false;
                    double v = UsableLetter(PeckLetter(s_)) ? AxisWord(PeckLetter(s_), found) : 0;
                    if (marked != std::string::npos) s_.BlockText[marked] = 'Z';
                    if (found) peck_ = v;
                    else {
                        Report(NcNoPeck);
                        if (s_.BlockEnds()) return;
                    }
                }
            }
        if (is(gcCancelCycle)) {
            peckCycle_ = false;
            s_.Mode = MmRapid;
            cycleActive_ = false;
        }
        if (is(gcRetractToClearance)) fullRetract_ = false;
        if (is(gcFullRetract)) {
            fullRetract_ = true;
            initialZ_ = s_.OldZ;
        }
    }
    if (lathe) {
        if (s_.ModalMode < MmFinCyc || s_.ModalMode > MmDrlCyc) cycleReturnMode_ = s_.ModalMode;
        if (is(gcLatheGrooveCycle)) s_.Mode = MmGroove1;
        if (is(gcLatheFaceGrooveCycle)) s_.Mode = MmGroove2;
        if (is(gcLatheStockRemovalCycle)) s_.Mode = MmPattern;
        if (is(gcLatheFinishCycle)) s_.Mode = MmFinCyc;
        if (is(gcLatheRoughFaceCycle)) s_.Mode = MmFacCyc;
        if (is(gcLatheThreadCycle)) s_.Mode = MmThdCyc;
        if (is(gcLatheRoughTurnCycle)) s_.Mode = MmRghCyc;
        if (is(gcLatheDrillCycle)) s_.Mode = MmDrlCyc;
        if (is(gcLongHandThread)) s_.Mode = MmThread;
        if (is(gcDirectRpm)) s_.Css = false;
        if (is(gcCss)) {
            s_.Css = true;
            if (s_.Mode == MmThread) Report(NcCssThread);
            bool found = false;
            double r = UsableLetter(CssRadiusLetter(s_)) ? AxisWord(CssRadiusLetter(s_), found) : 0;
            if (UsableLetter(CssRadiusLetter(s_)) && found) s_.CssRadius = std::fabs(r);
            else if (!UsableLetter(CssRadiusLetter(s_))) s_.CssRadius = std::fabs(s_.X);
        }
    }
    if (mill || lathe) {
        if (is(gcPerMinute)) s_.FeedMode = 0;
        if (is(gcPerRevolution)) s_.FeedMode = 1;
    }
    if (type == kMachinePunch && !(s_.Mode >= 1 && s_.Mode <= 3)) {
        s_.Mode = MmCycle;
        cycleActive_ = true;
    }
    s_.ModalMode = s_.Mode;
    if (is(gcGoHome) || is(gcAltGoHome)) {
        goHome_ = true;
        s_.Mode = s_.ModalMode = MmRapid;
        if (is(gcAltGoHome)) goHomeAlt_ = true;
    }
    if (is(gcDwellSeconds)) Dwell(false);
    else if (is(gcDwellRevolutions)) Dwell(true);
    if (s_.BlockEnds()) return;
    if (is(gcPreset)) s_.Mode = MmPreset;
    if (code >= 54 && code <= 59) {
        const auto& w = s_.WorkOffsets[size_t(code - 53)];
        s_.WorkOffsets[0] = w;
        offX_ = w[1], offY_ = w[2], offZ_ = w[3], offA_ = w[4], offB_ = w[5], offC_ = w[6];
    }
    maxSpeedBlock_ = false;
    if (lathe && is(gcMaxRpm)) {
        maxSpeedBlock_ = true;
        bool found = false;
        double v = UsableLetter(SpeedLetter(s_)) ? Word(SpeedLetter(s_), found, 0, 4, 4) : 0;
        if (found) {
            maxSpeedSet_ = true;
            spindleMax_ = v;
            s_.MaxSpindleSpeed = v;
        }
    }
    if (is(gcInch)) s_.Metric = false;
    else if (is(gcMetric)) s_.Metric = true;
    else if (is(gcAbsolute)) s_.Absolute = true;
    else if (is(gcIncremental)) s_.Absolute = false;
    else if (is(gcPlaneXY)) s_.Plane = 0;
    else if (is(gcPlaneZX)) s_.Plane = 1;
    else if (is(gcPlaneYZ)) s_.Plane = 2;
    else if (is(gcStoreFixtureOffsets)) {
        std::string block = s_.BlockText;
        s_.SetWorkOffsetBlock(block);
        if (block.empty()) s_.BlockText = " ";
    }
    if (s_.Mode == MmPreset) Preset();
}

void TNcInterpreter::Dwell(bool revolutions) {
    s_.Mode = revolutions ? MmRDwell : MmDwell;
    bool found = false;
    double v = 0;
    if (UsableLetter(DwellLetter(s_))) v = Word(DwellLetter(s_), found, DwellFormat(s_), InchDigitsLeft(s_), InchDigitsRight(s_));
    if (!found && UsableLetter(AltDwellLetters(s_))) {
        for (char ch : AltDwellLetters(s_)) {
            char l[2] = {char(std::toupper((unsigned char)ch)), 0};
            v = Word(l, found, DwellFormat(s_), InchDigitsLeft(s_), InchDigitsRight(s_));
            if (found) break;
        }
    }
    if (!found) {
        Report(NcNoDwell);
        return;
    }
    double minutes;
    if (revolutions) {
        if (!(std::fabs(s_.SpindleSpeed) > 0)) {
            Report(NcZeroDivisor);
            return;
        }
        minutes = v / std::fabs(s_.SpindleSpeed);
    } else {
        minutes = v / 60;
    }
    toolDwell_ += minutes;
    s_.ToolTime += minutes;
}

void TNcInterpreter::Preset() {
    const int how = PresetEffect(s_);
    double* axes[3] = {&s_.X, &s_.Y, &s_.Z};
    double* offs[3] = {&offX_, &offY_, &offZ_};
    for (int a = 0; a < 3; ++a) {
        bool found = false;
        double v = AxisWord(AxisLetter(s_, a), found);
        if (!found) continue;
        v *= AxisScale(s_, a);
        if (how == 0) *offs[a] = *axes[a] - v;
        else if (how == 2) *offs[a] = *offs[a] - *axes[a] - v;
    }
    if (how == 2) w_.MoveTo(c_, s_.X, s_.Y, s_.Z);
}

void TNcInterpreter::ReadAxisWords() {
    double* axes[3] = {&s_.X, &s_.Y, &s_.Z};
    const double olds[3] = {s_.OldX, s_.OldY, s_.OldZ};
    const double offs[3] = {offX_, offY_, offZ_};
    for (int a = 0; a < 3; ++a) {
        bool found = false;
        double v = AxisWord(AxisLetter(s_, a), found);
        if (found) {
            axisSeen_ = moveSeen_ = true;
            v *= AxisScale(s_, a);
            *axes[a] = s_.Absolute ? v + offs[a] : olds[a] + v;
        }
        v = AxisWord(IncrementalLetter(s_, a), found);
        if (found) {
            axisSeen_ = moveSeen_ = true;
            *axes[a] = olds[a] + v * IncrementalScale(s_, a);
        }
    }
}

bool TNcInterpreter::CheckLimits() {
    if (!s_.Settings.Limits) return true;
    if (s_.X > TravelMaxX(s_)) Report(NcXOver);
    else if (s_.X < TravelMinX(s_)) Report(NcXUnder);
    if (s_.BlockEnds()) return false;
    if (!s_.Lathe) {
        if (s_.Y > TravelMaxY(s_)) Report(NcYOver);
        else if (s_.Y < TravelMinY(s_)) Report(NcYUnder);
        if (s_.BlockEnds()) return false;
    }
    if (MachineKind(s_) <= kMachineLathe) {
        if (s_.Z > TravelMaxZ(s_)) Report(NcZOver);
        else if (s_.Z < TravelMinZ(s_)) Report(NcZUnder);
    }
    return !s_.BlockEnds();
}

void TNcInterpreter::ReadSpindleAndFeed() {
    if (MachineKind(s_) <= kMachineLathe && !maxSpeedBlock_) {
        bool found = false;
        double v = UsableLetter(SpeedLetter(s_)) ? Word(SpeedLetter(s_), found, 0, 0, 0) : 0;
        if (!found && UsableLetter(AltSpeedLetter(s_))) v = Word(AltSpeedLetter(s_), found, 0, 0, 0);
        if (found) {
            if (SpeedChangeSeconds(s_) > 0) s_.ToolTime += SpeedChangeSeconds(s_) / 60;
            if (s_.Css) s_.SurfaceSpeed = v;
            else s_.SpindleSpeed = v;
        }
        if (s_.Css && !s_.CssHold) {
            if (s_.CssRadius > 0)
                s_.SpindleSpeed = s_.SurfaceSpeed * (s_.Metric ? 1000.0 : 12.0) / (TwoPi * s_.CssRadius);
            else if (!TPlotState::NearUnset(s_.MaxSpindleSpeed))
                s_.SpindleSpeed = s_.MaxSpindleSpeed;
        }
        if (!TPlotState::NearUnset(s_.MaxSpindleSpeed) && s_.SpindleSpeed > s_.MaxSpindleSpeed)
            s_.SpindleSpeed = s_.MaxSpindleSpeed;
    }
    if (UsableLetter(RapidString(s_)) && BlockHas(s_.BlockText, RapidString(s_))) {
        s_.BlockText.erase(s_.BlockText.find(RapidString(s_)), RapidString(s_).size());
        s_.Mode = s_.ModalMode = MmRapid;
        rapidString_ = true;
    }
    if (s_.Mode != MmDwell && s_.Mode != MmRDwell) {
        bool found = false;
        if (s_.FeedMode == 0) {
            const int f = IpmFeedFormat(s_), l = IpmFeedDigitsLeft(s_), r = IpmFeedDigitsRight(s_);
            double v = UsableLetter(FeedLetter(s_)) ? Word(FeedLetter(s_), found, f, l, r) : 0;
            if (!found && UsableLetter(AltFeedLetter(s_))) v = Word(AltFeedLetter(s_), found, f, l, r);
            if (found) s_.Feed = v;
        } else if (s_.FeedMode == 1) {
            const int f = IprFeedFormat(s_), l = IprFeedDigitsLeft(s_), r = IprFeedDigitsRight(s_);
            double v = UsableLetter(FeedLetter(s_)) ? Word(FeedLetter(s_), found, f, l, r) : 0;
            if (found) s_.FeedPerRev = v;
            s_.Feed = s_.SpindleSpeed * s_.FeedPerRev;
        }
        if (found && rapidString_) {
            rapidString_ = false;
            if (s_.Mode != MmCW && s_.Mode != MmCCW) s_.Mode = s_.ModalMode = MmLinear;
        }
    }
    if (s_.Mode == MmThread) {
        bool found = false;
        double v = 0;
        for (const std::string& letter : ThreadLeadLetters(s_)) {
            if (!UsableLetter(letter)) continue;
            v = Word(letter, found, WordFormat(s_), LeadDigitsLeft(s_), LeadDigitsRight(s_));
            if (found) break;
        }
        if (found) {
            threadLead_ = v;
            s_.Feed = s_.SpindleSpeed * threadLead_;
        } else {
            Report(NcNoLead);
            threadLead_ = 0.1;
        }
    }
}

// ---- Drawing ---------------------------------------------------------------

void TNcInterpreter::Draw(double x, double y, double z) {
    double ox, oy, oz;
    s_.RotaryTransform(x, y, z, ox, oy, oz);
    w_.LineTo(c_, ox, oy, oz);
}

void TNcInterpreter::RapidLine(double x, double y, double z) {
    double ox, oy, oz;
    s_.RotaryTransform(x, y, z, ox, oy, oz);
    if (!s_.Settings.Dash) {
        w_.MoveTo(c_, ox, oy, oz);
        return;
    }
    const int colour = w_.GetColorIndex();
    w_.SetLineStyle(c_, 3);
    w_.SetColorIndex(c_, s_.Settings.RapColor);
    w_.LineTo(c_, ox, oy, oz);
    w_.SetColorIndex(c_, colour);
    w_.SetLineStyle(c_, 0);
}

void TNcInterpreter::FeedLine(double x, double y, double z) {
    w_.SetLineStyle(c_, 0);
    Draw(x, y, z);
}

void TNcInterpreter::ToolAt(double x, double y, double z) {
    if (!toolImage_) return;
    double ox, oy, oz;
    s_.RotaryTransform(x, y, z, ox, oy, oz);
    s_.ShowToolAt(w_, c_, ox, oy, oz, s_.Settings.ATool, true);
}

void TNcInterpreter::Arrow(double dx, double dy) {
    if (!s_.Settings.Arrows) return;
    double a = VectorAngle(dx, dy);
    w_.DrawArrowHead(c_, s_.X, s_.Y, s_.Z, a);
}

void TNcInterpreter::Execute() {
    const int mode = s_.Mode;
    const bool mill = MachineKind(s_) == kMachineMill;
    if (mode == MmLinear && (corner_[0].Round || corner_[0].Chamfer)) {
        if (!cornerPending_) CornerMoves();
        else cornerPending_ = false;
        s_.OldX = s_.X, s_.OldY = s_.Y, s_.OldZ = s_.Z;
        return;
    }
    arcRecorded_ = false;
    switch (mode) {
        case MmRapid:
        case MmLinear:
            if (mode == MmLinear) FeedLine(s_.X, s_.Y, s_.Z);
            else RapidLine(s_.X, s_.Y, s_.Z);
            if (s_.Lathe) Arrow(s_.Z - s_.OldZ, s_.X - s_.OldX);
            else Arrow(s_.X - s_.OldX, s_.Y - s_.OldY);
            ToolAt(s_.X, s_.Y, s_.Z);
            break;
        case MmCycle:
            if (mill) DrillCycleBlock();
            else RapidLine(s_.X, s_.Y, s_.Z);
            break;
        case MmCW:
        case MmCCW:
            if (moveSeen_) ArcBlock();
            break;
        case MmThread:
            w_.SetLineStyle(c_, 0);
            w_.DrawThread(c_, true, s_.OldZ, s_.OldX, s_.Z, s_.X, threadLead_);
            break;
        case MmThdCyc: ThreadCycleBlock(); break;
        case 21:
        case 22:
        case 23:
            if (MachineKind(s_) <= kMachineLathe) RotaryBlock();
            break;
        case MmDrlCyc: LatheDrillCycle(); break;
        case MmFinCyc: LatheFinishCycle(); break;
        case MmRghCyc: LatheRoughCycle(false); break;
        case MmFacCyc: LatheRoughCycle(true); break;
        case MmPattern: LathePatternCycle(); break;
        case MmGroove1: LatheGrooveCycle(false); break;
        case MmGroove2: LatheGrooveCycle(true); break;
        default: break;
    }
    if (s_.BlockEnds()) return;
    if (mode == MmRapid || mode == MmLinear || mode == MmThread) {
        s_.WriteMotionRecord(mode, 0, 0, 0, mode == MmThread ? threadLead_ : 0);
        if (Dxf) {
            if (s_.Lathe || mode == MmThread) Dxf->WriteEntity(mode, s_.Z, s_.X, s_.Y, s_.OldZ, s_.OldX, s_.OldY);
            else Dxf->WriteEntity(mode, s_.X, s_.Y, s_.Z, s_.OldX, s_.OldY, s_.OldZ);
        }
    } else if (mode == MmCycle && !mill) {
        s_.WriteMotionRecord(MmCycle, 0, 0, 0, s_.RPlane);
        if (Dxf) Dxf->WriteEntity(4, s_.X, s_.Y, s_.Z, 0, 0, 0);
    }
    MoveTime();
    if (s_.BlockEnds()) return;
    // After a drilling cycle the tool stands at its retract level, not in the hole.
    if (mode == MmCycle && mill) s_.Z = fullRetract_ ? initialZ_ : s_.RPlane;
    s_.OldX = s_.X, s_.OldY = s_.Y, s_.OldZ = s_.Z;
    s_.OldA = s_.A, s_.OldB = s_.B, s_.OldC = s_.C;
}

// ---- Arcs ------------------------------------------------------------------

bool TNcInterpreter::ArcWordsInBlock() const {
    const int f = WordFormat(s_), l = WordDigitsLeft(s_), r = WordDigitsRight(s_);
    auto has = [&](const std::string& letter) {
        return UsableLetter(letter) && GetAddressValue(s_.BlockText, letter, f, l, r).Found;
    };
    if (has(CentreLetter(s_, 0)) || has(CentreLetter(s_, 1)) || has(CentreLetter(s_, 2)) || has(ArcRadiusLetter(s_)))
        return true;
    // Custom post 1 gives a polar arc by its start and end angles.
    return s_.ControlVariant == 1 && (has("A") || has("B"));
}

void TNcInterpreter::ArcBlock() {
    const bool cw = s_.Mode == MmCW;
    if (CentreWordsModalCode(s_) == 1) arcI_ = arcJ_ = arcK_ = arcR_ = 0;
    haveI_ = haveJ_ = haveK_ = haveR_ = false;
    const int f = WordFormat(s_);
    const int l = WordDigitsLeft(s_), r = WordDigitsRight(s_);
    bool found;
    double v = UsableLetter(CentreLetter(s_, 0)) ? Word(CentreLetter(s_, 0), found, f, l, r) : (found = false, 0.0);
    if (found) arcI_ = v * CentreScaleX(s_), haveI_ = true;
    v = UsableLetter(CentreLetter(s_, 1)) ? Word(CentreLetter(s_, 1), found, f, l, r) : (found = false, 0.0);
    if (found) arcJ_ = v * CentreScaleY(s_), haveJ_ = true;
    v = UsableLetter(CentreLetter(s_, 2)) ? Word(CentreLetter(s_, 2), found, f, l, r) : (found = false, 0.0);
    if (found) arcK_ = v * CentreScaleZ(s_), haveK_ = true;
    v = UsableLetter(ArcRadiusLetter(s_)) ? Word(ArcRadiusLetter(s_), found, f, l, r) : (found = false, 0.0);
    if (found) arcR_ = v, haveR_ = true;

    int plane = s_.Plane;
    if (MachineKind(s_) == kMachineMill && MillPlaneCodesCode(s_) == 1 && haveK_) {
        if (haveI_) plane = 1;
        else if (haveJ_) plane = 2;
    }
    // The plane's first and second axis and the third (the helix axis).
    double* p[3];
    double old[3], ijk[3], off[3];
    if (plane == 0) {
        p[0] = &s_.X, p[1] = &s_.Y, p[2] = &s_.Z;
        old[0] = s_.OldX, old[1] = s_.OldY, old[2] = s_.OldZ;
        ijk[0] = arcI_, ijk[1] = arcJ_, ijk[2] = arcK_;
        off[0] = offX_, off[1] = offY_, off[2] = offZ_;
    } else if (plane == 1) {
        p[0] = &s_.Z, p[1] = &s_.X, p[2] = &s_.Y;
        old[0] = s_.OldZ, old[1] = s_.OldX, old[2] = s_.OldY;
        ijk[0] = arcK_, ijk[1] = arcI_, ijk[2] = arcJ_;
        off[0] = offZ_, off[1] = offX_, off[2] = offY_;
    } else {
        p[0] = &s_.Y, p[1] = &s_.Z, p[2] = &s_.X;
        old[0] = s_.OldY, old[1] = s_.OldZ, old[2] = s_.OldX;
        ijk[0] = arcJ_, ijk[1] = arcK_, ijk[2] = arcI_;
        off[0] = offY_, off[1] = offZ_, off[2] = offX_;
    }
    const int method = ArcCentreMethod(s_);
    double ch = 0, cv = 0;
    auto radiusCentre = [&](double R) {
        double c = std::hypot(*p[0] - old[0], *p[1] - old[1]);
        double d = VectorAngle(*p[0] - old[0], *p[1] - old[1]);
        if (d == NoValue) d = 0;
        if (NearZero(c - R)) R -= 0.00001;
        double q = NearZero(2 * c * R) ? c * c : c / (2 * R);
        // The half angle at the start point; a radius far larger than the chord gives a quarter turn.
        double a = std::fabs(q) >= 1 ? 0 : NearZero(q) ? HalfPi : std::atan(std::sqrt(1 - q * q) / q);
        if (q < 0 && std::fabs(q) < 1) a += PiValue;
        double t = cw ? d - a : d + a;
        // A negative radius (the longer way round) puts the centre on the other side.
        ch = old[0] + R * std::cos(t);
        cv = old[1] + R * std::sin(t);
    };
    const bool polar = s_.ControlVariant == 1 && PolarArcEnd(ch, cv, p, old);
    if (s_.BlockEnds()) return;
    if (!polar) switch (method) {
        case 1: ch = old[0] + ijk[0], cv = old[1] + ijk[1]; break;
        case 2: ch = old[0] - ijk[0], cv = old[1] - ijk[1]; break;
        case 3: {
            const double signs[4][2] = {{1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
            ch = old[0] + ijk[0], cv = old[1] + ijk[1];
            for (const auto& sg : signs) {
                double h = old[0] + sg[0] * ijk[0], vv = old[1] + sg[1] * ijk[1];
                double r1 = std::hypot(old[0] - h, old[1] - vv), r2 = std::hypot(*p[0] - h, *p[1] - vv);
                double s0 = std::atan2(old[1] - vv, old[0] - h), e0 = std::atan2(*p[1] - vv, *p[0] - h);
                double sweep = cw ? s0 - e0 : e0 - s0;
                while (sweep < 0) sweep += TwoPi;
                const bool quarter = sweep <= HalfPi || std::fabs(sweep - HalfPi) < 0.5 * DegToRad;
                if (std::fabs(r1 - r2) < ArcCheckTolerance(s_) && quarter) {
                    ch = h, cv = vv;
                    break;
                }
            }
            break;
        }
        case 5:
            if (haveR_) radiusCentre(arcR_);
            else ch = old[0] + ijk[0], cv = old[1] + ijk[1];
            break;
        case 6:
            // Polar: the radius word gives the centre on the chord's side, as
            // the radius method does; without it the centre words count from
            // the start point.
            if (haveR_) radiusCentre(arcR_);
            else ch = old[0] + ijk[0], cv = old[1] + ijk[1];
            break;
        default: ch = ijk[0] + off[0], cv = ijk[1] + off[1]; break;
    }
    if (s_.ControlVariant == 5) {
        double ang;
        // The short way round: a right turn from the start through the
        // centre to the end is a counter-clockwise arc (a half circle too).
        int turn = VertexAngle(ang, old[0], old[1], ch, cv, *p[0], *p[1]);
        s_.Mode = turn <= 0 ? MmCCW : MmCW;
    }
    const bool ccw = s_.Mode == MmCCW;
    double sr = std::hypot(old[0] - ch, old[1] - cv), er = std::hypot(*p[0] - ch, *p[1] - cv);
    double sa = VectorAngle(old[0] - ch, old[1] - cv), ea = VectorAngle(*p[0] - ch, *p[1] - cv);
    if (sa == NoValue) sa = 0;
    if (ea == NoValue) ea = 0;
    if (!ccw) {
        if (sa < ea) sa += TwoPi;
    } else if (sa > ea) {
        ea += TwoPi;
    }
    if (NearZero(sa - ea)) ea = ccw ? ea + TwoPi : ea - TwoPi;
    const double sweep = std::fabs(ea - sa);
    if (plane == 0) {
        const int lim = LargestArcCode(s_);
        const double limit = lim == 0 ? HalfPi : lim == 1 ? PiValue : 1e9;
        if (sweep > limit && std::fabs(sweep - limit) > 0.5 * DegToRad) {
            Report(NcArcDegrees, sweep * RadToDeg);
            if (s_.BlockEnds()) return;
        }
    }
    const double tol = TPlotState::NearUnset(ArcCheckTolerance(s_)) ? 0.001 : ArcCheckTolerance(s_);
    if (std::fabs(sr - er) > tol) {
        Report(NcArcError, std::fabs(sr - er));
        if (s_.BlockEnds()) return;
    }
    if (plane == 1 && (sr < 0.0001 || er < 0.0001)) {
        Report(NcArcError, std::min(sr, er));
        if (s_.BlockEnds()) return;
    }
    // Chords within the drawing tolerance.
    double step = NearZero(sr) ? 2.5 * DegToRad : 2 * ArcCosChecked(1 - DrawTol / (w_.GetScale() * sr));
    if (!(step > 0)) step = DegToRad;
    // However large the radius (or the zoom), one arc takes at most
    // kMaxArcChords chords, so that a block is drawn in moments; an arc
    // whose angles are no numbers (a radius near the end of the reals) is
    // only its final line.
    if (sweep / step > kMaxArcChords) step = sweep / kMaxArcChords;
    const bool drawable = std::isfinite(sweep) && std::isfinite(step) && std::isfinite(sa) && std::isfinite(ea);
    const double dz = *p[2] - old[2];
    long n = drawable ? long(sweep / step) : 0;
    const double rise = (!NearZero(dz) && n >= 1) ? dz / double(n) : 0;
    auto world = [&](double h, double vv, double t, double& x, double& y, double& z) {
        if (plane == 0) x = h, y = vv, z = t;
        else if (plane == 1) z = h, x = vv, y = t;
        else y = h, z = vv, x = t;
    };
    w_.SetLineStyle(c_, 0);
    double x, y, z;
    const long limitSteps = n + 2;
    long i = 0;
    for (double a = sa; drawable && i < limitSteps && (ccw ? a < ea : a > ea); a += ccw ? step : -step, ++i) {
        world(ch + sr * std::cos(a), cv + sr * std::sin(a), old[2] + rise * double(i), x, y, z);
        Draw(x, y, z);
    }
    Draw(s_.X, s_.Y, s_.Z);
    if (s_.Settings.Arrows) w_.DrawArrowHead(c_, s_.X, s_.Y, s_.Z, ea + (ccw ? 1.4279966607226333 : -1.4279966607226333));
    ToolAt(s_.X, s_.Y, s_.Z);
    world(ch, cv, *p[2], ArcCentreX, ArcCentreY, ArcCentreZ);
    ArcRadius = sr;
    ArcLength = sweep * sr;
    moveLength_ = ArcLength;
    // Constant surface speed on a lathe: the time of the arc at changing speed.
    cssArcTime_ = 0;
    if (s_.Lathe && s_.Css && plane == 1) {
        double k = NearZero(s_.SurfaceSpeed * s_.FeedPerRev) ? 1.0 : PiValue * sr / (6 * s_.SurfaceSpeed * s_.FeedPerRev);
        double u2 = NearZero(sr) ? 1.0 : ArcSinChecked(std::clamp((s_.X - cv) / sr, -1.0, 1.0));
        double u1 = NearZero(sr) ? 1.0 : ArcSinChecked(std::clamp((s_.OldX - cv) / sr, -1.0, 1.0));
        cssArcTime_ = ((cv * u2 + (ccw ? sr : -sr)) - cv * u1) * k;
        if (cssArcTime_ < 0 && s_.Feed > 0) cssArcTime_ = std::hypot(s_.X - s_.OldX, s_.Z - s_.OldZ) / s_.Feed;
    }
    if (Dxf) Dxf->WriteEntity(ccw ? 3 : 2, ch, cv, *p[2], sr, ccw ? sa : ea, ccw ? ea : sa);
    // Every plane's arc reaches the motion file; the centre is given in the
    // plane's first and second axis (on a lathe's ZX plane: Z, X).
    s_.WriteMotionRecord(ccw ? MmCW + 1 : MmCW, ch, cv, sr);
    arcRecorded_ = true;
    if (MachineKind(s_) == kMachineMill && MillPlaneCodesCode(s_) == 1) s_.Plane = 0;
}

bool TNcInterpreter::PolarArcEnd(double& ch, double& cv, double* const p[3], const double old[3]) {
    // Custom post 1: A and B are the arc's start and end angle about its
    // centre, R its radius (the post's default radius without one).
    const int f = WordFormat(s_);
    const int l = WordDigitsLeft(s_), r = WordDigitsRight(s_);
    bool haveA = false, haveB = false, haveRadius = false;
    const double a = Word("A", haveA, f, l, r) * DegToRad;
    const double b = Word("B", haveB, f, l, r) * DegToRad;
    if (!haveA && !haveB) return false;
    double R = Word("R", haveRadius, f, l, r);
    if (!haveRadius && !TPlotState::NearUnset(PostDefaultRadius)) R = PostDefaultRadius, haveRadius = true;
    if (haveA != haveB || !haveRadius) {
        Report(NcArcError, 0);
        return false;
    }
    // The centre is the start point less the start radius vector, whatever
    // the sweep (a centre from the chord would pick the shorter arc).
    ch = old[0] - R * std::cos(a);
    cv = old[1] - R * std::sin(a);
    if (NearZero(a - b)) {
        *p[0] = old[0], *p[1] = old[1];  // a full circle
    } else {
        *p[0] = ch + R * std::cos(b);
        *p[1] = cv + R * std::sin(b);
    }
    return true;
}

// ---- Threads, rotary ------------------------------------------------------

void TNcInterpreter::ThreadCycleBlock() {
    if (!BlockHas(s_.BlockText, AxisLetter(s_, 0)) && !BlockHas(s_.BlockText, ZLetter(s_))) {
        s_.Mode = MmDwell;
        axisSeen_ = false;
        return;
    }
    bool found;
    double v = AxisWord(AxisLetter(s_, 0), found);
    if (found) s_.X = v * ScaleX(s_) + offX_ + (s_.Absolute ? 0 : s_.OldX - offX_), axisSeen_ = true;
    v = AxisWord(ZLetter(s_), found);
    if (found) s_.Z = v * ScaleZ(s_) + offZ_ + (s_.Absolute ? 0 : s_.OldZ - offZ_), axisSeen_ = true;
    found = false;
    for (const std::string& letter : ThreadLeadLetters(s_)) {
        if (!UsableLetter(letter)) continue;
        v = Word(letter, found, WordFormat(s_), LeadDigitsLeft(s_), LeadDigitsRight(s_));
        if (found) break;
    }
    if (found) {
        s_.Feed = s_.SpindleSpeed * v;
        threadLead_ = v;
    } else {
        Report(NcNoLead);
    }
    if (NearZero(threadLead_)) {
        Report(NcNoLead);
        return;
    }
    double depth = 1.0, first = 1.0;
    v = UsableLetter(ThreadDepthLetter(s_)) ? AxisWord(ThreadDepthLetter(s_), found) : (found = false, 0.0);
    if (found) depth = v;
    v = UsableLetter(FirstPassDepthLetter(s_)) ? AxisWord(FirstPassDepthLetter(s_), found) : (found = false, 0.0);
    if (found) first = v;
    const double length = std::fabs(s_.OldZ - s_.Z);
    long passes = NearZero(first) ? 2 : std::lround((depth / first) * (depth / first));
    if (passes == 0) passes = 2;
    if (passes > 1000000) passes = 1000000;
    if (NearZero(s_.SpindleSpeed)) {
        Report(NcSpindleStopped);
        return;
    }
    // A thread pass runs at the lead per revolution.
    double feed = s_.SpindleSpeed * threadLead_;
    if (NearZero(feed)) feed = 1.0;
    s_.ToolTime += double(passes) * (s_.MoveTime(length, RapidFeedZ(s_)) + s_.MoveTime(length, feed));
    const double ox = s_.OldX, oz = s_.OldZ, nx = s_.X, nz = s_.Z;
    auto dashed = [&](double x, double z) {
        const int colour = w_.GetColorIndex();
        w_.SetLineStyle(c_, 3);
        w_.SetColorIndex(c_, s_.Settings.RapColor);
        w_.LineTo(c_, x, 0, z);
        w_.SetColorIndex(c_, colour);
        w_.SetLineStyle(c_, 0);
    };
    dashed(nx, oz);
    w_.SetLineStyle(c_, 0);
    w_.DrawThread(c_, true, oz, nx, nz, nx, threadLead_);
    dashed(ox, nz);
    dashed(ox, oz);
    s_.X = ox;
    s_.Z = oz;
}

void TNcInterpreter::RotaryBlock() {
    const int axis = s_.Mode - 21;
    double* angle = axis == 0 ? &s_.A : axis == 1 ? &s_.B : &s_.C;
    const double old = axis == 0 ? s_.OldA : axis == 1 ? s_.OldB : s_.OldC;
    const double change = *angle - old;
    const double full = RotaryIndexTime(s_, axis);
    if (!NearZero(change) && !TPlotState::NearUnset(full)) s_.ToolTime += std::fabs(change) * full / TwoPi;
    const int colour = w_.GetColorIndex();
    if (modeBeforeRotary_ == MmRapid) {
        w_.SetLineStyle(c_, 1);
        w_.SetColorIndex(c_, s_.Settings.RapColor);
    } else {
        w_.SetLineStyle(c_, 0);
    }
    // One segment per degree, up to kMaxRotarySegments; a longer turn takes
    // that many equal steps. A change that is no number is one segment.
    const double degrees = std::fabs(change) * RadToDeg;
    long n = 1;
    double stepAngle = DegToRad;
    if (degrees >= double(kMaxRotarySegments)) {
        n = kMaxRotarySegments;
        stepAngle = std::fabs(change) / double(n);
    } else if (degrees >= 0.5) {
        n = std::lround(degrees);
    }
    const double dx = (s_.X - s_.OldX) / double(n), dy = (s_.Y - s_.OldY) / double(n), dz = (s_.Z - s_.OldZ) / double(n);
    auto rotated = [&](double x, double y, double z, double a) {
        if (axis == 0) RotatePoint(y, z, 0, 0, a);
        else if (axis == 1) RotatePoint(x, z, 0, 0, a);
        else RotatePoint(x, y, 0, 0, a);
        w_.LineTo(c_, x, y, z);
    };
    const double dir = change >= 0 ? 1 : -1;
    for (long i = 0; i < n; ++i) {
        double a = old + dir * double(i) * stepAngle;
        rotated(s_.OldX + dx * double(i), s_.OldY + dy * double(i), s_.OldZ + dz * double(i), a);
    }
    rotated(s_.X, s_.Y, s_.Z, *angle);
    w_.SetColorIndex(c_, colour);
    w_.SetLineStyle(c_, 0);
}

// ---- Corners ---------------------------------------------------------------

void TNcInterpreter::CornerMoves() {
    Corner& k = corner_[0];
    const bool lathe = s_.Lathe;
    TRealPoint a1{lathe ? k.SZ : k.SX, lathe ? k.SX : k.SY}, a2{lathe ? k.EZ : k.EX, lathe ? k.EX : k.EY};
    TRealPoint b1 = a2, b2{lathe ? s_.Z : s_.X, lathe ? s_.X : s_.Y};
    const TRealPoint p1 = a1, p3 = b2;
    double ch, cv, a0, sweep;
    if (!FilletLines(a1, a2, b1, b2, k.Size, ch, cv, a0, sweep)) {
        // No corner: the held move and this one as they are.
        FeedLine(k.EX, k.EY, k.EZ);
        FeedLine(s_.X, s_.Y, s_.Z);
    } else {
        auto world = [&](double h, double v, double& x, double& y, double& z) {
            if (lathe) x = v, y = s_.Y, z = h;
            else x = h, y = v, z = s_.Z;
        };
        double x, y, z;
        auto piece = [&](const TRealPoint& from, const TRealPoint& to) {
            world(to.X, to.Y, x, y, z);
            double ox = s_.OldX, oy = s_.OldY, oz = s_.OldZ;
            world(from.X, from.Y, s_.OldX, s_.OldY, s_.OldZ);
            double nx = s_.X, ny = s_.Y, nz = s_.Z;
            s_.X = x, s_.Y = y, s_.Z = z;
            FeedLine(x, y, z);
            ToolAt(x, y, z);
            s_.WriteMotionRecord(MmLinear);
            if (Dxf) {
                if (lathe) Dxf->WriteEntity(1, z, x, y, s_.OldZ, s_.OldX, s_.OldY);
                else Dxf->WriteEntity(1, x, y, z, s_.OldX, s_.OldY, s_.OldZ);
            }
            s_.AddMoveTime(false, from.X, from.Y, to.X, to.Y);
            s_.X = nx, s_.Y = ny, s_.Z = nz;
            s_.OldX = ox, s_.OldY = oy, s_.OldZ = oz;
        };
        world(p1.X, p1.Y, x, y, z);
        w_.MoveTo(c_, x, y, z);
        piece(p1, a2);
        if (k.Chamfer) {
            piece(a2, b1);
        } else if (!lathe) {
            w_.SetLineStyle(c_, 0);
            w_.DrawArc(c_, sweep > 0, ch, cv, k.Size, a0, a0 + sweep, s_.Z, 0);
            double ox = s_.OldX, oy = s_.OldY, nx = s_.X, ny = s_.Y;
            s_.OldX = a2.X, s_.OldY = a2.Y, s_.X = b1.X, s_.Y = b1.Y;
            s_.WriteMotionRecord(sweep > 0 ? MmCCW : MmCW, ch, cv, k.Size);
            s_.OldX = ox, s_.OldY = oy, s_.X = nx, s_.Y = ny;
            if (Dxf) Dxf->WriteEntity(sweep > 0 ? 3 : 2, ch, cv, s_.Z, k.Size, sweep > 0 ? a0 : a0 + sweep,
                                      sweep > 0 ? a0 + sweep : a0);
            s_.AddMoveLength(false, std::fabs(sweep) * k.Size, 0);
        } else {
            const double end = a0 + sweep;
            TRealPoint prev = a2;
            const long steps = long(std::fabs(sweep) * RadToDeg) + 1;
            for (long i = 1; i <= steps; ++i) {
                double t = sweep > 0 ? a0 + double(i) * DegToRad : a0 - double(i) * DegToRad;
                if (sweep > 0 ? t >= end : t <= end) break;
                TRealPoint q{ch + k.Size * std::cos(t), cv + k.Size * std::sin(t)};
                world(q.X, q.Y, x, y, z);
                Draw(x, y, z);
                prev = q;
            }
            world(b1.X, b1.Y, x, y, z);
            Draw(x, y, z);
            if (Dxf) Dxf->WriteEntity(sweep > 0 ? 3 : 2, ch, cv, 0, k.Size, sweep > 0 ? a0 : end, sweep > 0 ? end : a0);
            s_.AddMoveLength(false, std::fabs(sweep) * k.Size, 0);
        }
        piece(b1, p3);
    }
    corner_[0] = corner_[1];
    corner_[1] = Corner{};
    if (corner_[0].Round || corner_[0].Chamfer) {
        corner_[0].SX = s_.X, corner_[0].SY = s_.Y, corner_[0].SZ = s_.Z;
    }
}

}  // namespace nv
