#pragma once
// The state a plot window shares with its interpreter: the machine parameter
// table, the plot settings of section "TA" and the work offsets, the run
// pacing, the interpreter's modal values, positions, feeds, times and tool
// list, the operation table and the motion file; with the routines that time
// moves, write motion records, select the machine, reset the run state,
// return home and fill the digital readout.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "machine/core/parameter_table.h"
#include "plotter/core/motion_file.h"
#include "plotter/core/operations.h"
#include "plotter/core/tool_image.h"

namespace nv {

class Trwindow;
class TPlotCanvas;
class TInputHost;

// Motion modes.
enum : int {
    MmRapid = 0, MmLinear = 1, MmCW = 2, MmCCW = 3, MmCycle = 4, MmThread = 5, MmDwell = 8, MmRDwell = 9,
    MmPreset = 10, MmMaxRpm = 11, MmThdCyc = 12, MmFinCyc = 13, MmFacCyc = 14, MmPattern = 15, MmGroove1 = 16,
    MmGroove2 = 17, MmRghCyc = 18, MmDrlCyc = 19,
};

// Views of the view list.
enum : int { ViewXY = 0, ViewXZ = 1, ViewYZ = 2, View3D = 3, ViewLathe = 4 };

constexpr double PlotSettingsVersion = 12.0;

// The plot settings (section "TA").
struct TPlotSettings {
    bool Arrows = false, Debug = false, Dash = true, Edit = true, Limits = false, Ruler = false, Grid = false,
         Skip = false, ChkCyc = false, STool = true, Sub = false, UseRotary = false, Axis = false,
         BlackBack = false, ATool = true;
    int Speed = 0;
    int RapColor = 12;
};

struct TToolListEntry {
    int ToolNumber = -1;
    double Speed = 0, Feed = 0, ToolTime = 0, TotalTime = 0;
};

// The readout window's label texts.
struct TReadoutTexts {
    std::string Tool, X, Y, Z, A, B, C, F, T, TT;
};

class TPlotState {
public:
    TPlotState();

    // ---- Machine parameter table. Indices beyond the table read as unset.
    TMachineParameters Params;
    int32_t PVI(int n) const;
    double PVR(int n) const;
    std::string PVS(int n) const;
    static bool Unset(double v) { return NearUnset(v); }
    static bool NearUnset(double v);

    // Loads the table from the machine's section of the machine definitions
    // file; the section is the machine file's name without folder and
    // extension ("C:\MACH\LATHE1.MCH" and "/m/LATHE1.MCH" both read LATHE1).
    // False for an empty name. PVI141 missing from the section becomes -1.
    bool LoadMachineParameters(const std::string& definitionsFile, const std::string& machineFile);
    static std::string MachineSection(const std::string& machineFile);

    // ---- Settings and work offsets.
    TPlotSettings Settings;
    // Record 0 is the active offset, 1..6 G54..G59: a leading value, then X, Y, Z, A, B, C.
    std::array<std::array<double, 7>, 7> WorkOffsets{};
    std::string SettingsFile;
    void LoadSettings();
    void SaveSettings() const;
    void LoadSettingsFile(const std::string& fileName) {
        SettingsFile = fileName;
        LoadSettings();
    }
    // A G10 block: with L2 and P0..6 stores the X Y Z A B C words in that
    // record and empties the block. True when the block was taken.
    bool SetWorkOffsetBlock(std::string& block);

    // ---- Run pacing.
    void SetRunSpeed(int speed);
    int GetRunSpeed() const { return runSpeed_; }
    int TimerInterval() const { return timerInterval_; }  // milliseconds
    // Called by the run timer's handler.
    void RunTick() { tick_ = true; }
    // Waits for one tick unless the speed is 0, 100 or a fast pass runs; the
    // pump processes window messages meanwhile. Returns early when abort
    // becomes true (the window is closing or the run is stopped).
    void WaitRunTick(const std::function<void()>& pump, const std::function<bool()>& abort = {});
    bool FastPass = false;

    // ---- Machine selection, reset, home, readout.
    std::string MachineName;
    int ControlVariant = 0;
    bool Lathe = false;
    int ViewIndex = ViewXY;
    // Loads the machine, then fixes the control variant and the unset defaults.
    bool SelectMachine(const std::string& definitionsFile, const std::string& machineFile);
    // Resets every per-run value; prompt (may be null) asks for a lathe's home
    // position when PVI17 is 0, into the run's own home (never into the table).
    void ResetMachineState(TInputHost* prompt = nullptr);
    void ReturnHome(Trwindow* w = nullptr, TPlotCanvas* c = nullptr);
    // Removes the first "G" and the signs and digits after it from BlockText.
    void RemoveGWord();
    TReadoutTexts ReadoutTexts() const;

    // ---- Move timing.
    // Minutes for a straight move of the length at the feed (trapezoid profile).
    double MoveTime(double distance, double feed) const;
    // Times the move from (x1, y1) to (x2, y2) with y1 as the turning radius
    // under constant surface speed.
    void AddMoveTime(bool rapid, double x1, double y1, double x2, double y2);
    // Times a move of a known length at the given turning radius.
    void AddMoveLength(bool rapid, double length, double radius);

    // ---- Motion records.
    TMotionFile Motion;
    TOperationTable Operations;
    // Writes one record of the current operation (nothing without one): the
    // move from the previous to the new position; centre and radius for arcs,
    // the cycle value for cycles and threads.
    void WriteMotionRecord(int type, double centre1 = 0, double centre2 = 0, double radius = 0,
                           double cycleValue = 0);
    // ---- The moving tool.
    TToolImage ToolImage;
    // Moves the plot's drawing position to (x, y, z) and draws the tool
    // outline there; an animated outline is first erased where it was drawn
    // last. Display-list recording is left as record says.
    void ShowToolAt(Trwindow& w, TPlotCanvas& c, double x, double y, double z, bool animate, bool record);
    // Empties the tool outline; its last position is forgotten unless the run
    // is stopped in single-block mode.
    void ClearImageTables();
    // Closes and deletes the motion file.
    void DeleteTempFiles() { Motion.Delete(); }

    // The point at which a machine point is drawn when rotary positions are used.
    void RotaryTransform(double x, double y, double z, double& ox, double& oy, double& oz) const;

    // ---- Interpreter state (reset at every run).
    std::string BlockText, LineText;
    int CurrentLine = 1;
    bool EndOfProgram = false;
    double X = 0, Y = 0, Z = 0;           // target of the block
    double OldX = 0, OldY = 0, OldZ = 0;  // before it
    double A = 0, B = 0, C = 0;           // rotary axes, radians
    double OldA = 0, OldB = 0, OldC = 0;
    double HomeX = 0, HomeY = 0, HomeZ = 0;  // the run's home position
    bool Absolute = true, Metric = false, Css = false, CssHold = false;
    int Plane = 0;     // 0 XY, 1 XZ, 2 YZ
    int FeedMode = 0;  // 0 per minute, 1 per revolution, 2 inverse time
    double Feed = 0, FeedPerRev = 0, SpindleSpeed = 0, MaxSpindleSpeed = NoRealValue, SurfaceSpeed = 0,
           CssRadius = 0;
    int SpindleRange = 0, LastSpindleM = -9999;
    int Mode = MmRapid, PreviousMode = MmRapid, ModalMode = MmRapid;
    int RunState = 0;
    bool StopAfterBlock = false, RetryBlock = false;
    // The operator aborted at the error dialog: the rest of the block is
    // neither carried out nor reported.
    bool BlockAborted = false;
    // The block ends here: it is read again (Retry) or it was aborted.
    bool BlockEnds() const { return RetryBlock || BlockAborted; }
    int LastError = 0;
    char BadFormatLetter = 0;
    int ToolNumber = 0, StoredTool = 0;
    double ToolTime = 0, FinishedTime = 0, TimeMark = 0, CostBase = 0;
    // Entry 0 marks a reset list (its tool number 1); finished tools follow.
    std::vector<TToolListEntry> Tools;
    double MeanRapid = 1.0, TimeFactor = 1.0;
    bool ReturnHomeRequest = false;
    double ToolImageX = NoRealValue, ToolImageY = 0, ToolImageZ = 0;
    double RPlane = 0.1;
    double RefValues[3] = {NoRealValue, NoRealValue, NoRealValue};
    bool Pvi17Flag = false;
    bool PunchFlag = true;

private:
    int runSpeed_ = 0;
    int timerInterval_ = 1;
    bool tick_ = true;
};

}  // namespace nv
