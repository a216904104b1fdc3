#include "shell/mdi_child.h"

#include <algorithm>

#include "shell/core/shared_vars.h"

namespace nv {

TMDIChild::TMDIChild(platform::TShellFrame& frame, TUiController* controller,
                     const std::vector<std::string>& machineNames)
    : frame_(frame), editor_(std::make_unique<TUiTextFileEditorControl>(nullptr)), view_(frame) {
    view_.Tag = this;
    editor_->SetController(controller);
    editor_->FixedFont().SetName(EditorFont.Name.empty() ? "DejaVu Sans Mono" : EditorFont.Name);
    editor_->FixedFont().SetSize(EditorFont.Size > 0 ? EditorFont.Size : 10);
    editor_->SetBorderStyle(TBorderStyle::bsNone);
    editor_->SetScrollBars(TScrollStyle::ssBoth);
    editor_->SetHideSelection(false);
    editor_->SetWantTab(true);
    editor_->HandleNeeded();
    view_.SetEditor(editor_.get());
    editor_->SetVisible(true);
    editor_->OnEnter = [this] {
        if (OnStatus) OnStatus(*this);
    };
    view_.SetModeCaptions({"Edit", "Plot", "DNC", "Notes"});
    // The plotter and the DNC terminal panes come with their subsystems.
    view_.SetModeEnabled(1, false);
    view_.SetModeEnabled(2, false);
    RefillMachineBox(machineNames);
    view_.OnModeClick = [this](int index) { SetMode(index); };
    view_.OnSplitClick = [this](bool up) {
        StepPlotSplit(up);
        ArrangeChildWindow();
    };
    view_.OnMachineChange = [this](int index) {
        if (index < 0 || index >= static_cast<int>(machines_.size())) return;
        TEditorWindowModel::SetMachineName(machines_[index]);
        if (OnMachineChosen) OnMachineChosen(*this, machines_[index]);
    };
    view_.OnCloseRequest = [this] {
        if (OnCloseRequest) OnCloseRequest(*this);
        return false;
    };
    view_.Notes().OnChange = [this] {
        if (OnStatus) OnStatus(*this);
    };
    editor_->OnShowStatus = [this](TUiCustomEditor&, int, int) {
        if (OnStatus) OnStatus(*this);
    };
    editor_->OnChange = [this](TUiCustomEditor&) {
        if (OnStatus) OnStatus(*this);
    };
    view_.Resize(1200, 500);
    view_.Show();
}

TMDIChild::~TMDIChild() = default;

void TMDIChild::SetCaption(const std::string& caption) {
    TEditorWindowModel::SetCaption(caption);
    view_.SetCaption(caption);
}

void TMDIChild::BringToFront() { view_.Activate(); }

void TMDIChild::SetMode(int mode) {
    // Modes whose pane is not built stay in edit mode.
    if (mode == 1 || mode == 2) mode = 0;
    TEditorWindowModel::SetMode(mode);
    view_.SetModeIndex(Mode());
    ArrangeChildWindow();
}

void TMDIChild::ArrangeChildWindow() {
    int width = view_.ClientWidth();
    if (Mode() == 3) view_.SetPane(true, width / 3);
    else view_.SetPane(false, width);
}

void TMDIChild::SetMachineName(const std::string& name) {
    TEditorWindowModel::SetMachineName(name);
    auto it = std::find(machines_.begin(), machines_.end(), name);
    view_.SetMachineItems(machines_, it == machines_.end() ? -1 : static_cast<int>(it - machines_.begin()));
}

void TMDIChild::RefillMachineBox(const std::vector<std::string>& machineNames) {
    machines_ = machineNames;
    std::sort(machines_.begin(), machines_.end());
    auto it = std::find(machines_.begin(), machines_.end(), MachineName());
    view_.SetMachineItems(machines_, it == machines_.end() ? -1 : static_cast<int>(it - machines_.begin()));
}

void TMDIChild::NotesFromView() {
    AssignNotesFromView(view_.Notes().Document(), NotesModified() || view_.Notes().Modified());
    view_.Notes().SetModified(false);
}

void TMDIChild::NotesToView() {
    view_.Notes().SetDocument(Notes());
    view_.Notes().SetModified(false);
}

}  // namespace nv
