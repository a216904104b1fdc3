#pragma once
// The backplotter window's drawing area: it shows an off-screen bitmap that
// the plot view draws into (a repaint copies the exposed part, it never runs
// the program again), with the scroll bars that pan, the mouse that zooms by
// rectangle and turns 3-D views, the wheel zoom and the run timer.
#include <functional>
#include <memory>
#include <string>

#include "editor/core/para_list.h"
#include "platform/gui/canvas.h"
#include "platform/gui/component.h"
#include "plotter/canvas_plot_surface.h"
#include "plotter/core/nc_interpreter.h"
#include "plotter/core/plot_view.h"
#include "plotter/readout_form.h"

namespace nv {

class TErrorDlg;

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

inline constexpr uint32_t WM_PLOT_PAN = 2000;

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

    void SetRunSpeed(int speed);
    // The program's file name (the cycle-time title).
    void SetFileName(const std::string& name) { fileName_ = name; }
    // The window's own part of the plot commands (dialogs and files).
    void HandleCommand(unsigned command);
    // Asks to close: true when the window may be freed now; otherwise the run
    // is stopped and OnCloseFinished runs once its loop has unwound.
    bool RequestClose() { return view_->RequestClose(); }
    std::function<void()> OnCloseFinished;
    std::function<void()> OnRunEnded;
    // Editor line tracking and correction (the editor window sets them).
    std::function<void(int line)> OnHighlightLine;
    std::function<void(int line, const std::string& text)> OnReplaceLine;

private:
    void SurfaceChanged() override;
    void PumpMessages() override;
    void ErrorBox(const std::string& text) override;
    bool AskRestart() override;
    TErrorDialogHost* ErrorHost() override;
    TInputHost* Prompt() override;
    void HighlightLine(int line) override {
        if (OnHighlightLine) OnHighlightLine(line);
    }
    void CloseFinished() override {
        if (OnCloseFinished) OnCloseFinished();
    }
    void ReadoutChanged() override;
    void RunEnded() override {
        if (OnRunEnded) OnRunEnded();
    }
    void Paint();
    void Sized();

    platform::TBitmap bitmap_;
    std::unique_ptr<TCanvasPlotSurface> surface_;
    std::unique_ptr<TPlotView> view_;
    std::unique_ptr<TInputHost> prompt_;
    std::unique_ptr<TReadoutForm> readout_;
    TErrorDlg* errorDialog_;
    bool panPosted_ = false;
    std::string fileName_;
};

}  // namespace nv
