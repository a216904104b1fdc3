#pragma once
// The NC interpreter of the backplotter: runs a program block by block
// against the machine parameter table, draws each move through the drawing
// object, times it, appends its motion record and reports NC-code errors. It
// runs on the user-interface thread and lets window messages through between
// blocks (at most every few milliseconds), so the plot window's buttons steer
// it through the run-control fields.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plotter/core/lathe_profile.h"

namespace nv {

class TPlotState;
class Trwindow;
class TPlotCanvas;
class TPathDxf;
class TErrorDialogHost;
class TInputHost;
class TControlData;

// The program text, one paragraph (program line) per block, 1-based.
class TProgramSource {
public:
    virtual ~TProgramSource() = default;
    virtual int LineCount() const = 0;
    virtual std::string_view Line(int n) const = 0;
};

// What the interpreter needs of its window.
class TInterpreterHost {
public:
    virtual ~TInterpreterHost() = default;
    virtual void PumpMessages() {}
    // "End of Program, Restart?": true for Yes.
    virtual bool AskRestart() { return false; }
    virtual TErrorDialogHost* ErrorHost() { return nullptr; }
    virtual TInputHost* Prompt() { return nullptr; }
    // The editor shows the line being plotted ("Track Current Line").
    virtual void HighlightLine(int line) {}
    virtual void UpdateReadout() {}
    // A tool's time has been added to the program's total (minutes).
    virtual void TotalTimeChanged(double totalMinutes) {}
    // The caret to line 1 after a restart.
    virtual void GotoFirstLine() {}
    // The lathe cycles' messages: an error box with OK (its answer unused),
    // an OK / Cancel question (true for OK) and a Yes / No question.
    virtual void ShowMessage(const std::string& text) {}
    virtual bool AskOkCancel(const std::string& text) { return false; }
    virtual bool AskYesNo(const std::string& text) { return false; }
};

// Run states set by the plot window's buttons.
enum : int { RsRun = 0, RsPause = 1, RsRewind = 2, RsRunToEnd = 4, RsStop = 5 };

class TNcInterpreter {
public:
    TNcInterpreter(TPlotState& state, Trwindow& window, TPlotCanvas& canvas, TProgramSource& program,
                   TInterpreterHost& host);

    // Interprets blocks from the current line until the run stops: a pause
    // or single block, a stop or tool change (SKIP off), an abort, the window
    // closing, or the end of the program. A call made while a run is in
    // progress (a button pressed during it) returns at once.
    void RunProgram();
    // The whole program silently, then the window zoomed to its extents.
    void RunForExtents();
    // Back to the top: the next run starts at the home position.
    void Rewind();
    bool Running() const { return running_; }

    // Run control.
    bool Closing = false;
    bool Silent = false;
    bool Restart = true;
    // The path DXF output while it is open (owned by the window).
    TPathDxf* Dxf = nullptr;
    // The control data record of the run (owned by the window), when kept.
    TControlData* ControlData = nullptr;
    // The lathe cycles' profile table and the fixture model.
    TLatheProfile Profiles;
    // The number of scan intervals of the last roughing cycle.
    int RoughIntervals = 0;
    // The radius of custom post 1's polar arcs without an R word (unset: error).
    double PostDefaultRadius = -9999.0;
    // Drawing tolerance in display inches.
    double DrawTol = 0.005;

    // Program figures.
    double TotalTime() const;
    double TotalCost() const;
    int BlockCount() const { return blockCount_; }
    int ToolChangeCount() const { return toolChanges_; }
    int PathColor() const { return pathColor_; }
    // The arc of the last circular block (tests and the output writers).
    double ArcCentreX = 0, ArcCentreY = 0, ArcCentreZ = 0, ArcRadius = 0, ArcLength = 0;

    // Resets the interpreter's own per-run values (with the state's reset).
    void ResetInterpreter();

private:
    struct Corner {
        bool Line = true, Round = false, Chamfer = false;
        double SX = 0, SY = 0, SZ = 0, EX = 0, EY = 0, EZ = 0, Size = 0;
    };

    void StartRun();
    void RestartRun();
    bool ReadNextBlock();
    void InterpretBlock();
    void ApplyGCode(int code);
    void ReadAxisWords();
    void ReadSpindleAndFeed();
    void Execute();
    void ToolAccounting();
    void EndOfProgramQuestion();
    void Pump(bool force);

    // Drawing helpers.
    void Draw(double x, double y, double z);       // world point of a machine point
    void RapidLine(double x, double y, double z);  // dashed in the rapid colour, or a pen move
    void FeedLine(double x, double y, double z);
    void ToolAt(double x, double y, double z);
    void Arrow(double dx, double dy);

    // Parts of the block.
    void ArcBlock();
    // Whether the block holds a centre or radius word (or a polar arc's angle).
    bool ArcWordsInBlock() const;
    void DrillCycleBlock();
    void ThreadCycleBlock();
    void RotaryBlock();
    void MoveTime();
    void PeckTime();
    void Dwell(bool revolutions);
    void Preset();
    void CornerMoves();
    bool CheckLimits();
    void CustomPostModes();
    bool PolarArcEnd(double& ch, double& cv, double* const p[3], const double old[3]);

    // Lathe canned cycles (modes 13 to 19).
    void LatheDrillCycle();
    void LatheGrooveCycle(bool face);
    void LatheFinishCycle();
    void LathePatternCycle();
    void LatheRoughCycle(bool facing);
    // The cycle's start and end lines by P and Q (or N and the next "G80"),
    // and the line the run resumes at; false (after the message) when missing.
    bool CycleLines(bool quietWhenMissing, int& startLine, int& endLine, int& resume, bool messages = true);
    // Reads the profile lines into the table from element first on; returns
    // the last element's index; times each element when timed is set.
    int ReadProfile(int startLine, int endLine, int first, bool timed, bool stripLines);
    void CycleReturnRapid(double x, double z);
    void CycleWait();
    void WriteControlLine(std::string_view text, int mode);

    double Word(std::string_view letter, bool& found, int format, int left, int right);
    double AxisWord(std::string_view letter, bool& found);  // format PVI61 with the unit's digits
    void Report(int code, double value = 0);

    TPlotState& s_;
    Trwindow& w_;
    TPlotCanvas& c_;
    TProgramSource& program_;
    TInterpreterHost& host_;

    bool running_ = false;
    uint64_t pumpCounter_ = 0;
    int64_t lastPumpTicks_ = 0;

    // Offsets of program zero (preset and work offsets).
    double offX_ = 0, offY_ = 0, offZ_ = 0, offA_ = 0, offB_ = 0, offC_ = 0;
    double homeX_ = 0, homeY_ = 0, homeZ_ = 0;  // go-home target
    double arcI_ = 0, arcJ_ = 0, arcK_ = 0, arcR_ = 0;
    bool haveI_ = false, haveJ_ = false, haveK_ = false, haveR_ = false;
    double threadLead_ = 0.1;
    double peck_ = 0, initialZ_ = 0, cycleDepth_ = 0, cycleBottom_ = 0;
    bool cycleActive_ = false, cycleStarted_ = false, peckCycle_ = false, feedOut_ = false, fullRetract_ = false;
    int mCode_ = -9999;
    int previousTool_ = 0;
    bool maxSpeedSet_ = false, maxSpeedBlock_ = false;
    double spindleMax_ = 0;
    bool axisSeen_ = false, moveSeen_ = false, goHome_ = false, goHomeAlt_ = false, rapidString_ = false;
    double moveLength_ = 0, deltaZ_ = 0;
    bool threeD_ = false;
    double totalDwell_ = 0, toolDwell_ = 0;
    int hitCount_ = 0, totalHits_ = 0, blockCount_ = 0, toolChanges_ = 0;
    double lastBlockTime_ = 0;
    int pathColor_ = 1;
    bool toolImage_ = false;
    int modeBeforeRotary_ = 0;
    double cssArcTime_ = 0;
    bool arcRecorded_ = false;
    Corner corner_[2];
    int cornerSlot_ = 1;
    bool cornerPending_ = false;
    std::string scratch_;
    // Lathe cycles: the two-line marker (71 roughing, 74 grooving), the
    // roughing depth kept between blocks, the motion mode before a cycle
    // (cycles are one-shot) and the profile's first and last points.
    int twoLineMarker_ = 0;
    double storedDepth_ = 0;
    int cycleReturnMode_ = 0;
    bool controlLineWritten_ = false;
    double profileStartH_ = 0, profileStartV_ = 0, profileEndH_ = 0, profileEndV_ = 0;
    std::vector<double> profilePoints_;
};

// Removes every comment (message start to stop, or to the end of the line
// without a stop) and everything from the end-of-block text on.
void StripComments(std::string& block, std::string_view start, std::string_view stop, std::string_view endOfBlock);

}  // namespace nv
