#include "app/mdi_child.h"

#include <algorithm>

#include "dnc/dnc_commands.h"
#include "machine/core/setup_store.h"
#include "machine/plotter_setup_form.h"
#include "shell/core/file_rules.h"
#include "shell/core/pword.h"
#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/base/ui_dispatcher.h"
#include "platform/gui/panel.h"
#include "plotter/error_dlg.h"
#include "plotter/op_history_dlg.h"
#include "shell/core/nc_syntax.h"
#include "shell/core/shared_vars.h"

namespace nv {

namespace {

// What the window's own terminal sends: this window's program.
class ChildSendHost : public TSendDlgHost {
public:
    explicit ChildSendHost(TMDIChild& child) : child_(child) {}
    std::string ActiveFileName() override { return child_.Caption(); }
    bool ExtractEditorText(int mode, std::string& sourceName, const std::string& tempFile) override {
        sourceName = child_.Editor().FileName();
        return nv::ExtractEditorText(child_.Editor(), mode, tempFile);
    }
    void RunFileCleanup() override { RunSilentFileCleanup(child_.Editor()); }
    void LogActivity(const std::string& text) override { PwordForm().LogActivity(text); }

private:
    TMDIChild& child_;
};

}  // namespace

TMDIChild::TMDIChild(TMainFrame& frame, TUiController* controller,
                     const std::vector<std::string>& machineNames)
    : frame_(frame), editor_(std::make_unique<TUiTextFileEditorControl>(nullptr)), view_(frame) {
    view_.Tag = this;
    editor_->SetController(controller);
    editor_->SetBorderStyle(TBorderStyle::bsNone);
    editor_->SetScrollBars(TScrollStyle::ssBoth);
    editor_->SetHideSelection(false);
    editor_->SetWantTab(true);
    ApplyEditorSettings();
    editor_->OnDrawLine = [this](TComponent*, platform::TCanvas& canvas, const platform::TRect& rect, const char* s,
                                 int len, int line, int pos, int count, int hbLine, int, int heLine, int,
                                 bool& wasDrawn) { DrawLine(canvas, rect, s, len, line, pos, count, hbLine, heLine, wasDrawn); };
    editor_->HandleNeeded();
    view_.SetEditor(editor_.get());
    editor_->SetVisible(true);
    editor_->OnEnter = [this] {
        if (OnStatus) OnStatus(*this);
    };
    view_.SetModeCaptions({"Edit", "Plot", "DNC", "Notes"});
    RefillMachineBox(machineNames);
    view_.OnModeClick = [this](TEditorWindowMode mode) { SetMode(mode); };
    view_.OnSplitClick = [this](bool up) {
        StepPlotSplit(up);
        ArrangeChildWindow();
    };
    view_.OnMachineChange = [this](int index) {
        if (index < 0 || index >= static_cast<int>(machines_.size())) return;
        TEditorWindowModel::SetMachineName(machines_[index]);
        SelectPlotMachine();
        if (OnMachineChosen) OnMachineChosen(*this, machines_[index]);
        if (terminal_) {
            terminal_->SelectMachine(machines_[index], false);
            terminal_->ClearStatus();
        }
    };
    view_.OnResize = [this] {
        if (Mode() != TEditorWindowMode::ewmEdit) ArrangeChildWindow();
    };
    view_.OnCloseRequest = [this] {
        // A running plot is stopped first; the window closes once its loop has unwound.
        // A transfer of the window's terminal is not cut off by a close.
        if (terminal_ && terminal_->Protocol().InProgress()) {
            platform::MessageDlg("A DNC transfer is running: cancel it first", platform::MsgDlgType::mtWarning,
                                 platform::mbOK);
            return;
        }
        if (plot_ && plot_->View().Running()) {
            closeAfterRun_ = true;
            plot_->View().StopRun();
            return;
        }
        if (OnCloseRequest) OnCloseRequest(*this);
    };
    view_.Notes().OnChange = [this] {
        NotesStateChanged();
        if (OnStatus) OnStatus(*this);
    };
    editor_->OnShowStatus = [this](TUiCustomEditor&, int, int) {
        if (OnStatus) OnStatus(*this);
    };
    editor_->OnTopLineChanged = [this](TUiCustomEditor&, int) {
        if (OnStatus) OnStatus(*this);
    };
    editor_->OnChange = [this](TUiCustomEditor&) {
        if (OnStatus) OnStatus(*this);
    };
    view_.Resize(1200, 500);
    // A new window opens active, its editor taking the keys.
    view_.Activate();
}

TMDIChild::~TMDIChild() {
    // The plot window writes its settings back, and goes before the pane that holds it.
    if (plot_) {
        try {
            plot_->View().State().SaveSettings();
        } catch (const platform::Exception&) {
            // A settings file that cannot be written loses the plot options only.
        }
    }
    plot_.reset();
    terminal_.reset();
}

TDncTerminal& TMDIChild::Terminal() {
    if (terminal_) return *terminal_;
    sendHost_ = std::make_unique<ChildSendHost>(*this);
    terminal_ = std::make_unique<TDncTerminal>(nullptr, *sendHost_);
    terminal_->SetEmbedded(true);
    // Its waiting window is minimised with the editor window.
    terminal_->OwnerMinimized = [this] { return Minimized(); };
    terminal_->SetParentControl(&view_.DncHost());
    terminal_->SetAlign(platform::TAlign::alClient);
    terminal_->OnProgramReceived = [this](const std::string& file, bool complete, const std::string& name) {
        if (OnProgramReceived) OnProgramReceived(file, complete, name);
    };
    const std::string machine = MachineName().empty() ? CurrentMachine : MachineName();
    terminal_->FormShow();
    terminal_->SelectMachine(machine, false);
    terminal_->SetVisible(true);
    return *terminal_;
}

void TMDIChild::SelectPlotMachine() {
    if (!plot_) return;
    const std::string machine = MachineName().empty() ? CurrentMachine : MachineName();
    if (!machine.empty()) plot_->View().SelectMachine(MachinesIniPath, machine);
}

void TMDIChild::ApplyEditorSettings() {
    editor_->FixedFont().SetName(EditorFont.Name.empty() ? "DejaVu Sans Mono" : EditorFont.Name);
    editor_->FixedFont().SetSize(EditorFont.Size > 0 ? EditorFont.Size : 10);
    editor_->SetUpperCaseTyping(ForceCaps);
    // The window's colours from the shared settings.
    editor_->SetColor(static_cast<platform::TColor>(EdColor));
    editor_->HighlightColors().SetBackColor(static_cast<platform::TColor>(HColor));
    editor_->Invalidate();
}

void TMDIChild::SetPrintSpooler(platform::TPrintSpooler* spooler) {
    spooler_ = spooler;
    if (plot_) plot_->SetPrintSpooler(spooler);
}

int TMDIChild::RunSpeed() const {
    if (plot_) return plot_->View().State().GetRunSpeed();
    // A plotter not yet made starts at full speed.
    return pendingRunSpeed_ > 0 ? pendingRunSpeed_ : 100;
}

void TMDIChild::SetRunSpeed(int speed) {
    if (plot_) plot_->SetRunSpeed(speed);
    else pendingRunSpeed_ = speed;
}

TPlotWindow& TMDIChild::Plotter() {
    if (plot_) return *plot_;
    program_.SetList(&editor_->ParaList());
    plot_ = std::make_unique<TPlotWindow>(&view_.PlotHost(), program_, &ErrorDlg());
    plot_->SetPrintSpooler(spooler_);
    plot_->OnRunEnded = [this] {
        if (!closeAfterRun_) return;
        closeAfterRun_ = false;
        // Asked again from the message loop, after the run's own call has returned.
        platform::CurrentUiDispatcher().Post([this] {
            if (OnCloseRequest) OnCloseRequest(*this);
        });
    };
    plot_->OnReplaceLine = [this](int paragraph, const std::string& text) {
        TUiParaList& list = editor_->ParaList();
        if (paragraph < 1 || paragraph > list.ParaCount()) return;
        int l1, c1, l2, c2;
        list.ParaToLine(paragraph, 0, l1, c1);
        list.ParaToLine(paragraph, list.ParaLength(paragraph), l2, c2);
        editor_->SetSelection(l1, c1 + 1, l2, c2 + 1, true);
        editor_->InsertText(text);
    };
    plot_->OnPlotterSetup = [this] {
        MsetupForm().ShowModal(MachineName().empty() ? CurrentMachine : MachineName());
        SelectPlotMachine();
    };
    plot_->SetFileName(Caption());
    if (!pendingOperations_.empty()) {
        std::string error;
        if (!plot_->View().State().Operations.LoadOperationsFile(pendingOperations_, error))
            platform::MessageDlg(error, platform::MsgDlgType::mtError, platform::mbOK);
        pendingOperations_.clear();
    }
    // The plot settings of the program's companion settings file when it has
    // one (else of the main settings file), and the window's machine.
    const bool companion = !SettingsFile().empty() && platform::FileExists(SettingsFile());
    plot_->View().LoadSettingsFile(companion ? SettingsFile() : MainIniPath);
    plot_->OnRunSpeedChange = [this](int) {
        if (OnRunSpeed) OnRunSpeed(*this);
    };
    plot_->SetRunSpeed(pendingRunSpeed_ > 0 ? pendingRunSpeed_ : plot_->View().State().GetRunSpeed());
    pendingRunSpeed_ = 0;
    SelectPlotMachine();
    plot_->SetVisible(true);
    return *plot_;
}

void TMDIChild::LoadCompanionOperations(const std::string& opfFile) {
    if (!plot_) {
        pendingOperations_ = opfFile;
        return;
    }
    std::string error;
    if (!plot_->View().State().Operations.LoadOperationsFile(opfFile, error))
        platform::MessageDlg(error, platform::MsgDlgType::mtError, platform::mbOK);
}

void TMDIChild::SaveCompanionPlotImage(const std::string& jpgFile) {
    if (plot_) plot_->SavePlotImage(jpgFile);
}

void TMDIChild::SaveCompanionOperations(const std::string& opfFile) {
    std::string error;
    if (!plot_) {
        // Never plotted: the operations read at opening go to the new name.
        if (pendingOperations_.empty() || pendingOperations_ == opfFile) return;
        TOperationTable table;
        if (table.LoadOperationsFile(pendingOperations_, error) && table.SaveOperationsFile(opfFile, error))
            pendingOperations_ = opfFile;
    } else {
        const TOperationTable& table = plot_->View().State().Operations;
        if (OphistoryDlg().AddActiveOperations(table, error)) table.SaveOperationsFile(opfFile, error);
    }
    if (!error.empty()) platform::MessageDlg(error, platform::MsgDlgType::mtError, platform::mbOK);
}

void TMDIChild::SetCaption(const std::string& caption) {
    TEditorWindowModel::SetCaption(caption);
    if (plot_) plot_->SetFileName(caption);
    view_.SetCaption(caption);
}

void TMDIChild::BringToFront() { view_.Activate(); }
void TMDIChild::Minimize() { view_.Minimize(); }
bool TMDIChild::Minimized() const { return const_cast<TEditorChildView&>(view_).Window().IsMinimized(); }

void TMDIChild::SetMode(TEditorWindowMode mode) {
    if (mode == TEditorWindowMode::ewmPlot) Plotter();
    if (mode == TEditorWindowMode::ewmDnc) Terminal();
    TEditorWindowModel::SetMode(mode);
    view_.SetMode(Mode());
    ArrangeChildWindow();
}

void TMDIChild::ArrangeChildWindow() {
    int width = view_.ClientWidth();
    if (Mode() == TEditorWindowMode::ewmNotes) view_.SetPane(true, width / 3);
    else view_.SetPane(false, width);
    // Plot mode: the editor keeps PlotSplit fourteenths of the width.
    if (Mode() == TEditorWindowMode::ewmPlot) view_.SetPlotPane(true, width * PlotSplit() / 14);
    else view_.SetPlotPane(false, width);
    // DNC mode: editor and terminal share the width.
    const bool dnc = Mode() == TEditorWindowMode::ewmDnc;
    view_.SetDncPane(dnc, dnc ? width / 2 : width);
}

void TMDIChild::SetMachineName(const std::string& name) {
    TEditorWindowModel::SetMachineName(name);
    SelectPlotMachine();
    auto it = std::find(machines_.begin(), machines_.end(), name);
    view_.SetMachineItems(machines_, it == machines_.end() ? -1 : static_cast<int>(it - machines_.begin()));
}

void TMDIChild::NcSyntaxChanged() { editor_->Invalidate(); }

void TMDIChild::ReloadTerminalMachine() {
    if (terminal_ && !terminal_->Link().Busy()) terminal_->SelectMachine(MachineName(), false);
}

void TMDIChild::RefillMachineBox(const std::vector<std::string>& machineNames) {
    machines_ = machineNames;
    std::sort(machines_.begin(), machines_.end());
    auto it = std::find(machines_.begin(), machines_.end(), MachineName());
    if (it == machines_.end() && !machines_.empty()) {
        // A window that had no machine (opened before the first one was
        // added) or whose machine is gone takes the main window's, else the
        // first of its box.
        it = std::find(machines_.begin(), machines_.end(), CurrentMachine);
        if (it == machines_.end()) it = machines_.begin();
        TEditorWindowModel::SetMachineName(*it);
        SelectPlotMachine();
    }
    view_.SetMachineItems(machines_, it == machines_.end() ? -1 : static_cast<int>(it - machines_.begin()));
}

void TMDIChild::DrawLine(platform::TCanvas& canvas, const platform::TRect& rect, const char* s, int len, int line,
                         int pos, int count, int hbLine, int heLine, bool& wasDrawn) {
    if (!ShowSyntax || !NcSyntax() || (hbLine > 0 && line >= hbLine && line <= heLine)) {
        wasDrawn = false;
        return;
    }
    if (len == 0) return;
    wasDrawn = true;
    std::string_view whole(s, static_cast<size_t>(len));
    std::string_view visible = pos < len ? whole.substr(static_cast<size_t>(pos)) : std::string_view();
    visible = visible.substr(0, std::min<size_t>(visible.size(), 1024));
    visible = visible.substr(0, std::min<size_t>(visible.size(), static_cast<size_t>(std::max(count, 0))));
    const TSetupControls& c = ZVXSetupDlg().Controls();
    platform::TColor saved = canvas.Font().Color();
    canvas.Brush().Color = static_cast<platform::TColor>(EdColor);
    canvas.Brush().Style = platform::TBrushStyle::bsSolid;
    canvas.Font().SetColor(static_cast<platform::TColor>(AColor));
    std::string text(visible);
    canvas.ExtTextOut(rect.Left, rect.Top + 1, platform::ETO_OPAQUE | platform::ETO_CLIPPED, &rect, text);
    for (const TNcSyntaxRun& r : NcSyntaxRuns(visible, whole, c.CmtStart, c.CmtEnd, LineCommentChar, HighlightTools)) {
        std::string part = text.substr(static_cast<size_t>(r.Start), static_cast<size_t>(r.Length));
        int x = rect.Left + canvas.TextWidth(text.substr(0, static_cast<size_t>(r.Start)));
        platform::TRect cell{x, rect.Top, std::min<int>(rect.Right, x + canvas.TextWidth(part)), rect.Bottom};
        switch (r.Kind) {
            case TNcSyntaxKind::Address: canvas.Font().SetColor(static_cast<platform::TColor>(AColor)); break;
            case TNcSyntaxKind::Number: canvas.Font().SetColor(static_cast<platform::TColor>(NaColor)); break;
            case TNcSyntaxKind::Comment: canvas.Font().SetColor(static_cast<platform::TColor>(CColor)); break;
            case TNcSyntaxKind::Tool: canvas.Font().SetColor(platform::clBlack); break;
        }
        canvas.Brush().Color =
            static_cast<platform::TColor>(r.Kind == TNcSyntaxKind::Tool ? 0x00FFFF : EdColor);
        canvas.ExtTextOut(x, rect.Top + 1, platform::ETO_OPAQUE | platform::ETO_CLIPPED, &cell, part);
    }
    canvas.Brush().Color = static_cast<platform::TColor>(EdColor);
    canvas.Font().SetColor(saved);
}

void TMDIChild::NotesFromView() {
    AssignNotesFromView(view_.Notes().Document(), NotesModified() || view_.Notes().Modified());
    view_.Notes().SetModified(false);
}

void TMDIChild::NotesStateChanged() {
    bool modified = NotesModified() || view_.Notes().Modified();
    std::string title = NoteFileName().empty() ? std::string("Notes") : NoteCaption();
    if (NotesReadOnly()) title += "    Read-only: " + NotesReadOnlyReason();
    view_.SetPaneTitle(modified ? title + "    Modified" : title);
}

void TMDIChild::NotesToView() {
    view_.Notes().SetDocument(Notes());
    view_.Notes().SetReadOnly(NotesReadOnly());
    view_.Notes().SetModified(false);
    NotesStateChanged();
}

}  // namespace nv
