#pragma once
// The NC editor window: the editor, its bottom bar (mode, machine, editor
// width) and its notes page, inside the main window's frame.
#include <functional>
#include <memory>

#include "editor/core/text_file_editor.h"
#include "editor/editor_control.h"
#include "dnc/dnc_terminal.h"
#include "plotter/plot_window.h"
#include "app/editor_child_view.h"
#include "app/main_frame.h"
#include "shell/core/workbench.h"

namespace nv {

class TMDIChild : public TEditorWindowModel {
public:
    TMDIChild(TMainFrame& frame, TUiController* controller, const std::vector<std::string>& machineNames);
    ~TMDIChild() override;

    TUiCustomTextFileEditor& Editor() override { return *editor_; }
    void SetCaption(const std::string& caption) override;
    void BringToFront() override;
    void Minimize() override;
    bool Minimized() const override;
    void SetMode(TEditorWindowMode mode) override;
    void SetMachineName(const std::string& name) override;

    TEditorChildView& View() { return view_; }
    TUiTextFileEditorControl& Control() { return *editor_; }
    // The window's plotter, made when first asked for (Plot mode).
    TPlotWindow& Plotter();
    bool HasPlotter() const { return plot_ != nullptr; }
    // The plotter's run speed. Set before the plotter is made, it is the
    // speed the plotter starts with (else the one its settings hold).
    int RunSpeed() const;
    void SetRunSpeed(int speed);
    // The spooler the window's plotter prints through (the main window's).
    void SetPrintSpooler(platform::TPrintSpooler* spooler);
    // The plotter takes the window's machine (the current machine when it has none).
    void SelectPlotMachine();
    // The window's own DNC terminal, made when first asked for (DNC mode).
    TDncTerminal& Terminal();
    bool HasTerminal() const { return terminal_ != nullptr; }
    // Re-applies the pane layout (mode, plot split, the window's width).
    void ArrangeChildWindow();
    // Fills the machine box again, keeping the selection; a window without a
    // listed machine takes the main window's (else the first listed).
    void RefillMachineBox(const std::vector<std::string>& machineNames);
    // The DNC page takes its machine's settings afresh (after the setup dialog changed them).
    void ReloadTerminalMachine();
    // The editor's font, colours and capitals from the shared settings again
    // (after the properties dialog).
    void ApplyEditorSettings();

    // The window's own events for the main window.
    std::function<void(TMDIChild&)> OnStatus;
    std::function<void(TMDIChild&)> OnCloseRequest;
    std::function<void(TMDIChild&, const std::string&)> OnMachineChosen;
    // The plotter's run speed changed (its own slider, or its settings read).
    std::function<void(TMDIChild&)> OnRunSpeed;
    // The terminal received a program (or what arrived of a failed receive).
    std::function<void(const std::string& file, bool complete, const std::string& name)> OnProgramReceived;

protected:
    void NotesFromView() override;
    void NotesToView() override;
    void NotesStateChanged() override;
    void NcSyntaxChanged() override;
    void LoadCompanionOperations(const std::string& opfFile) override;
    void SaveCompanionOperations(const std::string& opfFile) override;
    void SaveCompanionPlotImage(const std::string& jpgFile) override;

private:
    // The NC syntax colouring of one line.
    void DrawLine(platform::TCanvas& canvas, const platform::TRect& rect, const char* s, int len, int line, int pos,
                  int count, int hbLine, int heLine, bool& wasDrawn);

    TMainFrame& frame_;
    // The editor outlives the window that shows it.
    std::unique_ptr<TUiTextFileEditorControl> editor_;
    TEditorChildView view_;
    std::vector<std::string> machines_;  // sorted
    // The plotter reads the editor's paragraphs; it goes before the view that holds it.
    TParaListProgram program_;
    std::unique_ptr<TPlotWindow> plot_;
    platform::TPrintSpooler* spooler_ = nullptr;
    // The companion operations file read into the plotter when it is made.
    std::string pendingOperations_;
    int pendingRunSpeed_ = 0;  // 0: none set
    std::unique_ptr<TSendDlgHost> sendHost_;
    std::unique_ptr<TDncTerminal> terminal_;
    bool closeAfterRun_ = false;
};

}  // namespace nv
