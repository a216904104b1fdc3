#pragma once
// The plot window's rules without the window: it owns the plot state, the
// drawing object, the interpreter and the path DXF output, and turns the
// window's buttons, menus, mouse and scroll bars into views and runs. The
// window gives it a surface to draw on (an off-screen bitmap it shows) and a
// host for what only a window can do.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plotter/core/control_data.h"
#include "plotter/core/fixture_dxf.h"
#include "plotter/core/lathe_profile.h"
#include "plotter/core/nc_interpreter.h"
#include "plotter/core/path_dxf.h"
#include "plotter/core/plot_state.h"
#include "plotter/core/rwindow.h"

namespace nv {

class TErrorDialogHost;
class TInputHost;

class TPlotViewHost {
public:
    virtual ~TPlotViewHost() = default;
    // The surface has changed: show it again.
    virtual void SurfaceChanged() {}
    virtual void PumpMessages() {}
    virtual void ErrorBox(const std::string& text) {}
    // The plotter was never set up for the machine: the warning, whose Setup
    // path sets the machine up and loads its table again. True when the
    // machine was set up from there.
    virtual bool ConfigWarning(const std::string& text) {
        ErrorBox(text);
        return false;
    }
    // Questions of the lathe cycles: OK / Cancel and Yes / No (true for OK, Yes).
    virtual bool AskOkCancel(const std::string& text) { return false; }
    virtual bool AskYesNo(const std::string& text) { return false; }
    virtual bool AskRestart() { return false; }
    virtual TErrorDialogHost* ErrorHost() { return nullptr; }
    virtual TInputHost* Prompt() { return nullptr; }
    virtual void HighlightLine(int line) {}
    virtual void GotoFirstLine() {}
    virtual void ReadoutChanged() {}
    // The time label's text has changed (see TPlotView::TimeText).
    virtual void TimeChanged(const std::string& text) {}
    // The window may be freed now (a close asked for during a run).
    virtual void CloseFinished() {}
    // A run has returned (ended, paused or stopped).
    virtual void RunEnded() {}
};

inline constexpr const char* PlotConfigWarningText =
    "Plotter has not been setup for this machine\r\nChoose a different Machine or\r\n"
    "Press [Help] for setup instructions";

// The views of the view list.
inline constexpr const char* ViewNames[5] = {"XY - View", "XZ - View", "YZ - View", "3D - View", "Lathe-View"};

struct TTimeBar {
    std::string Label;  // "T" + tool number
    double Minutes = 0;
    platform::TColor Color = 0;
};

class TPlotView : private TInterpreterHost {
public:
    TPlotView(TPlotViewHost& host, TProgramSource& program, TPlotCanvas& surface);
    ~TPlotView() override;

    TPlotState& State() { return s_; }
    Trwindow& Drawing() { return w_; }
    TNcInterpreter& Interpreter() { return *nc_; }
    TPathDxf& PathDxf() { return dxf_; }
    TControlData& ControlData() { return controlData_; }
    const TProgramSource& Program() const { return program_; }
    // The fixture drawing shown behind the path while its ShowModel is on.
    TFixtureModel& Fixture() { return *fixture_; }

    // Machine and settings.
    bool SelectMachine(const std::string& definitionsFile, const std::string& machineFile);
    void LoadSettingsFile(const std::string& fileName) { s_.LoadSettingsFile(fileName); }

    // The surface's size changed (or it was shown): the display is set up again.
    void Resize();
    // Redraws the surface from the display list (never by running the program).
    void Redraw();
    // Also puts the time label back to "Time: 00:00:00".
    void ResetDisplay();
    void ClearDisplay();
    // The time label: "Time: " and the program's time so far as hh:mm:ss,
    // brought up to date at each tool change and at the end of the program.
    const std::string& TimeText() const { return timeText_; }
    int ViewIndex() const { return view_; }

    // View.
    void SelectView(int index);
    int View() const { return view_; }
    void GetWindow(double& xmin, double& ymin, double& xmax, double& ymax) const;
    void SetWorldWindow(double xmin, double ymin, double xmax, double ymax);
    void GetEye(double& x, double& y, double& z) const;
    void SetEye(double x, double y, double z);
    bool ZoomWindowMode() const { return zoomMode_; }
    void BeginZoomWindow();
    void Previous();
    // Scroll positions -200..200, applied when the user releases a scroll bar.
    void Pan(int horizontal, int vertical);
    int ScrollX() const { return scrollX_; }
    int ScrollY() const { return scrollY_; }
    // Wheel zoom by 25 percent, about the point under the mouse with Ctrl.
    void Wheel(bool up, bool ctrl, int x, int y);
    void ZoomExtents();

    // Mouse on the drawing area. The rubber band's corners while dragging.
    void MouseDown(int x, int y, bool left);
    void MouseMove(int x, int y, bool left);
    void MouseUp(int x, int y);
    bool Dragging() const { return dragging_; }
    platform::TRect RubberBand() const;
    bool Rotated() const { return rotated_; }

    // Run controls.
    void Run();
    void RunToEnd();
    void SingleBlock();
    void Pause();
    // Ends the run in progress after the block in hand.
    void StopRun();
    void Rewind();
    bool Running() const { return nc_->Running(); }
    bool StopRequest() const { return stopRequest_; }
    void SetRunSpeed(int speed) { s_.SetRunSpeed(speed); }
    // The run timer's tick.
    void Tick() { s_.RunTick(); }
    // The window asks to close: true when it may be freed now; during a run
    // the run is stopped and CloseFinished follows once its loop has unwound.
    bool RequestClose();
    bool Closing() const { return closing_; }

    // Plot commands by number (1 print .. 17 path colour); the ones a window
    // must do itself go to OnCommand.
    void RunPlotCommand(unsigned command);
    std::function<void(unsigned command)> OnCommand;

    // The drawing replayed on another device (a copy, a print page, a
    // vector drawing) with the window's view fitted to that device.
    void ReplayOnto(TPlotCanvas& device, double penWidthWorld = 0);

    // The path DXF output ("&Output DXF File").
    void OpenPathDxf(const std::string& fileName) { dxf_.Open(fileName); }
    // Solids verification: the reason it cannot start, or "" when it can.
    std::string SolidsCheck() const;
    // The cycle-time bars of the last run, one per run of a tool.
    std::vector<TTimeBar> TimeBars() const;
    void SetPathColor(int index);

    // The work-offset blocks of the settings dialog's values ([1..6][1..6]).
    static std::string BuildWorkOffsetBlocks(const std::array<std::array<double, 7>, 7>& offsets);

private:
    // The interpreter's host.
    void PumpMessages() override { host_.PumpMessages(); }
    bool AskRestart() override;
    TErrorDialogHost* ErrorHost() override { return host_.ErrorHost(); }
    TInputHost* Prompt() override { return host_.Prompt(); }
    void HighlightLine(int line) override { host_.HighlightLine(line); }
    void UpdateReadout() override { host_.ReadoutChanged(); }
    void TotalTimeChanged(double totalMinutes) override { SetTimeText(totalMinutes); }
    void GotoFirstLine() override { host_.GotoFirstLine(); }
    void ShowMessage(const std::string& text) override { host_.ErrorBox(text); }
    bool AskOkCancel(const std::string& text) override { return host_.AskOkCancel(text); }
    bool AskYesNo(const std::string& text) override { return host_.AskYesNo(text); }

    void Furniture();
    void SetTimeText(double minutes);
    void ApplyWindow();
    void StartRun();
    void AfterRun();
    // A run to the end leaves the view showing its whole path: a path that
    // reaches beyond the view is fitted into it with a margin, from the
    // display list (the program is not run again).
    void FitPathIntoView();

    TPlotViewHost& host_;
    TProgramSource& program_;
    TPlotCanvas& surface_;
    TPlotState s_;
    Trwindow w_;
    TPathDxf dxf_;
    TControlData controlData_;

    std::unique_ptr<TNcInterpreter> nc_;
    std::unique_ptr<TFixtureModel> fixture_;

    double xmin_ = -10, ymin_ = -7, xmax_ = 10, ymax_ = 7;
    double pxmin_ = -10, pymin_ = -7, pxmax_ = 10, pymax_ = 7;
    bool havePrevious_ = false;
    double eyeX_ = -1000, eyeY_ = -1000, eyeZ_ = 1000;
    bool perspective_ = false, latheView_ = false;
    int view_ = ViewXY;
    bool zoomMode_ = false, dragging_ = false, rotated_ = false, leftDown_ = false;
    int bandX1_ = 0, bandY1_ = 0, bandX2_ = 0, bandY2_ = 0, lastX_ = 0, lastY_ = 0;
    int scrollX_ = 0, scrollY_ = 0;
    bool clearOnNextRun_ = true, stopRequest_ = false, fitPath_ = false;
    bool closing_ = false;
    std::string timeText_;
};

// The eye of the 3-D view set-up: typed coordinates, the star spinner, the
// distance steps, presets and the default.
class TEyeSetup {
public:
    double X = -1000, Y = -1000, Z = 1000;
    double Distance() const;
    void Spin(int up, int right, double step = 5.0);  // degrees of polar (up) and azimuth (right)
    void Nearer();   // distance x 0.9
    void Farther();  // distance x 1.1
    void Default();  // d 86.603, azimuth 3.927, polar 0.956
    // "Isometric", "Right Side", "Left Side", "Front", "Back", "Top".
    void Preset(const std::string& name);

private:
    void FromSpherical(double d, double azimuth, double polar);
    void ToSpherical(double& d, double& azimuth, double& polar) const;
};

}  // namespace nv
