#pragma once
// The backplotter window's drawing area: it shows an off-screen bitmap that
// the plot view draws into (a repaint copies the exposed part, it never runs
// the program again), with the scroll bars that pan, the mouse that zooms by
// rectangle and turns 3-D views, the wheel zoom and the run timer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/base/window_messages.h"
#include "editor/core/para_list.h"
#include "platform/gui/canvas.h"
#include "platform/gui/component.h"
#include "platform/gui/menu.h"
#include "plotter/canvas_plot_surface.h"
#include "plotter/core/nc_interpreter.h"
#include "plotter/core/plot_view.h"
#include "plotter/core/program_extents.h"
#include "plotter/readout_form.h"

namespace nv::platform {
class TPanel;
class TButton;
class TComboBox;
class TTrackBar;
class TStaticText;
class TPrintSpooler;
}  // namespace nv::platform

namespace nv {

class TErrorDlg;
class TProgressWindow;
class TOperationsdlg;

// The editor's program, one paragraph per block (never a wrapped display line).
class TParaListProgram : public TProgramSource {
public:
    explicit TParaListProgram(const TUiParaList* list = nullptr) : list_(list) {}
    void SetList(const TUiParaList* list) { list_ = list; }
    int LineCount() const override { return list_ ? list_->ParaCount() : 0; }
    std::string_view Line(int n) const override { return list_ ? list_->ParaText(n) : std::string_view(); }

private:
    const TUiParaList* list_;
};

class TPlotWindow : public platform::TWinControl, private TPlotViewHost {
public:
    // With a parent, the window fills it.
    TPlotWindow(platform::TWinControl* parent, TProgramSource& program, TErrorDlg* errorDialog = nullptr);
    ~TPlotWindow() override;

    TPlotView& View() { return *view_; }
    const platform::TBitmap& Surface() const { return bitmap_; }
    // The coordinate readout, made when first shown.
    TReadoutForm* Readout() { return readout_.get(); }
    void WndProc(platform::Msg& msg) override;

    // The pacing, also shown by the speed slider of the button strip;
    // OnRunSpeedChange hears of each setting, from the strip or from a caller.
    void SetRunSpeed(int speed);
    std::function<void(int speed)> OnRunSpeedChange;
    platform::TTrackBar* SpeedSlider() { return speed_; }
    // The button strip above the drawing area (with a parent only) and the
    // drawing area's pop-up menu; the strip's "Plot Settings" menu.
    platform::TPanel* ButtonStrip() { return strip_.get(); }
    // A strip button by its caption or its full name (its hint).
    platform::TButton* StripButton(const std::string& caption) const;
    platform::TComboBox* ViewBox() { return viewBox_; }
    // The strip's time label ("Time: hh:mm:ss", the program's time so far).
    platform::TStaticText* TimeLabel() { return timeLabel_; }
    platform::TPopupMenu& DrawingMenu() { return drawingMenu_; }
    platform::TPopupMenu& SettingsMenu() { return settingsMenu_; }
    platform::TMenuItem* MenuItem(const std::string& caption) const;
    // "Track Current Line": the editor follows the plotted line while checked.
    bool TrackCurrentLine() const { return trackLine_; }
    void SetTrackCurrentLine(bool on);
    // "Show Model": the fixture drawing behind the path, drawn again at once.
    void SetShowModel(bool on);
    // The device copies: the plot as a bitmap and as a vector drawing (SVG)
    // on the clipboard, the tool times as a DIF file, the printed report.
    void CopyBitmap();
    // The plot picture: the path replayed at the drawing area's size, put on
    // the clipboard and written as a JPEG file. False with nothing plotted
    // (nothing is written) or when the file cannot be written (said).
    bool SavePlotImage(const std::string& fileName);
    // The program's extents behind the "Calculating Extents ..." progress
    // window, on a scratch copy of the plot state; false when cancelled.
    bool ComputeExtents(TProgramExtents& extents);
    // Told of each step the extents' progress window shows (its percent).
    std::function<void(TProgressWindow& progress, int percent)> OnExtentsProgress;
    void CopyVector();
    void ExportDif(const std::string& fileName);
    // The printed report; the system printer's goes through the spooler.
    void Print();
    // The spooler the window prints through (the main window's, which
    // outlives it); without one the window makes its own when it first prints.
    void SetPrintSpooler(platform::TPrintSpooler* spooler) { spooler_ = spooler; }
    platform::TPrintSpooler& PrintSpooler();
    // Solids verification: the verifier's folder (from SOLIDPATH), whether
    // the verifier is there and may be started, and the hand-over (the
    // stock dialog, the solid file "ZVX2020.APT", the verifier started on it).
    void SetSolidsFolder(const std::string& folder);
    const std::string& SolidsFolder() const { return solidsFolder_; }
    bool VerifierPresent() const;
    void SolidsVerification();
    // The program's file name (the cycle-time title).
    void SetFileName(const std::string& name) { fileName_ = name; }
    // The window's own operations manager (made when first shown), on the
    // window's operation table.
    TOperationsdlg& OperationsManager();
    // The window's own part of the plot commands (dialogs and files).
    void HandleCommand(unsigned command);
    // "Output DXF File": while no path DXF file is open, the save dialog and
    // a new file; while one is, the file is finished and closed.
    void ToggleOutputFile();
    bool OutputFileOpen() { return view_->PathDxf().IsOpen(); }
    bool ReadoutShown() const { return readout_ && readout_->Shown(); }
    // Asks to close: true when the window may be freed now; otherwise the run
    // is stopped and OnCloseFinished runs once its loop has unwound.
    bool RequestClose() { return view_->RequestClose(); }
    std::function<void()> OnCloseFinished;
    std::function<void()> OnRunEnded;
    // Editor line tracking and correction (the editor window sets them).
    std::function<void(int line)> OnHighlightLine;
    std::function<void(int line, const std::string& text)> OnReplaceLine;
    // The plotter setup of the window's machine, from the warning shown when
    // it was never set up; the window's machine is loaded again afterwards.
    std::function<void()> OnPlotterSetup;

private:
    void SurfaceChanged() override;
    void PumpMessages() override;
    void ErrorBox(const std::string& text) override;
    bool ConfigWarning(const std::string& text) override;
    bool AskRestart() override;
    TErrorDialogHost* ErrorHost() override;
    TInputHost* Prompt() override;
    void HighlightLine(int line) override {
        if (trackLine_ && OnHighlightLine) OnHighlightLine(line);
    }
    void CloseFinished() override {
        if (OnCloseFinished) OnCloseFinished();
    }
    void ReadoutChanged() override;
    void TimeChanged(const std::string& text) override;
    void RunEnded() override {
        if (OnRunEnded) OnRunEnded();
    }
    bool AskOkCancel(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    void Paint();
    void Sized();
    void BuildStripAndMenus(platform::TWinControl* parent);

    platform::TBitmap bitmap_;
    std::unique_ptr<TCanvasPlotSurface> surface_;
    std::unique_ptr<TPlotView> view_;
    std::unique_ptr<TInputHost> prompt_;
    std::unique_ptr<TReadoutForm> readout_;
    std::unique_ptr<TOperationsdlg> operations_;
    TErrorDlg* errorDialog_;
    platform::TPrintSpooler* spooler_ = nullptr;
    std::unique_ptr<platform::TPrintSpooler> ownSpooler_;
    bool panPosted_ = false;
    std::string fileName_;
    bool trackLine_ = false;
    std::string solidsFolder_;
    platform::TButton* solidsButton_ = nullptr;
    std::unique_ptr<platform::TPanel> strip_;
    std::vector<platform::TButton*> stripButtons_;  // owned by the strip
    platform::TComboBox* viewBox_ = nullptr;
    platform::TTrackBar* speed_ = nullptr;
    platform::TStaticText* timeLabel_ = nullptr;
    // The menus' items live in a menu of their own; the pop-ups show them.
    platform::TMainMenu menuItems_;
    platform::TPopupMenu drawingMenu_, settingsMenu_;
};

}  // namespace nv
