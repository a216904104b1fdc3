#include "app/editor_child_view.h"

#include <algorithm>

#include "platform/gui/combo_box.h"
#include "platform/gui/menu.h"
#include "platform/gui/panel.h"
#include "platform/gui/radio_group.h"
#include "platform/gui/static_text.h"
#include "platform/gui/tool_bar.h"
#include "app/main_frame.h"
#include "controls/misc/flat_spinner.h"

namespace nv {

using namespace platform;

TEditorChildView::TEditorChildView(TMainFrame& frame) : frame_(frame), window_(frame.Frame()) {
    TPanel& client = window_.Client();
    // The bottom bar first: it keeps its height, the rest goes to the editor.
    auto* bar = new TPanel(&client, &client);
    bar->SetFlow(TFlowStyle::fsLeftToRight, 4);
    bar->SetAlign(TAlign::alBottom);
    modes_ = new TRadioGroup(bar, nullptr, "Mode");
    modes_->SetHorizontal(true);
    bar->FlowChild(*modes_);
    modes_->OnClick = [this] {
        if (OnModeClick) OnModeClick(Mode());
    };
    bar->FlowChild(*new TStaticText(bar, nullptr, "Machine"));
    machines_ = new TComboBox(bar, nullptr);
    machines_->SetHint("Select a Machine name");
    machines_->SetMinimumChars(14);
    bar->FlowChild(*machines_);
    machines_->OnChange = [this] {
        if (OnMachineChange) OnMachineChange(machines_->ItemIndex());
    };
    // The editor's width: right (up) widens it, left narrows it, repeating
    // faster while held.
    width_ = new TUiFlatSpinner(bar);
    width_->SetParentControl(bar);
    width_->SetStyle(stNormalHorizontal);
    width_->SetBounds(0, 0, 22, 13);
    width_->SetMaximumSize(22, 13);  // the bar's row does not stretch it
    width_->SetHint("Set Editor Width");
    width_->SetArrowColor(clBlack);
    width_->SetFaceColor(clSilver);
    width_->SetHighlightColor(clWhite);
    width_->SetShadowColor(clGray);
    width_->SetAcceleration(5);
    width_->SetAutoRepeat(true);
    width_->SetDelta(1.0);
    width_->SetDelayTime(500);
    width_->SetShowArrows(true);
    width_->SetWrapMode(true);
    width_->OnClick = [this](TUiFlatSpinner&, TUiFlatSpinState state, double, bool) {
        if (OnSplitClick && state != spNone && state != spOutside) OnSplitClick(state == spUp || state == spRight);
    };
    bar->FlowChild(*width_);
    width_->SetVisible(true);
    pane_ = new TPanel(&client, &client);
    pane_->SetPanelColor(static_cast<TColor>(16776176));  // a light cyan
    pane_->SetAlignMargin(2);
    pane_->SetAlign(TAlign::alRight);
    paneTitle_ = new TStaticText(pane_, pane_);
    paneTitle_->SetShowAccelChar(false);
    paneTitle_->SetAlign(TAlign::alTop);
    notes_ = new TRichEdit(pane_, pane_);
    notes_->SetAlign(TAlign::alClient);
    pane_->SetVisible(false);
    plotPane_ = new TPanel(&client, &client);
    plotPane_->SetAlign(TAlign::alRight);
    plotPane_->SetVisible(false);
    dncPane_ = new TPanel(&client, &client);
    dncPane_->SetAlign(TAlign::alRight);
    dncPane_->SetVisible(false);
    editorHost_ = new TPanel(&client, &client);
    editorHost_->SetAlign(TAlign::alClient);

    window_.OnActivate = [this] {
        if (OnActivate) OnActivate();
    };
    window_.OnCloseRequest = [this] {
        if (OnCloseRequest) OnCloseRequest();
    };
    window_.OnResize = [this] {
        if (OnResize) OnResize();
    };
    frame_.children_[&window_] = this;
}

TEditorChildView::~TEditorChildView() {
    frame_.children_.erase(&window_);
    // The editor belongs to its owner: it leaves the window first.
    if (editor_) editor_->SetParentControl(nullptr);
}

void TEditorChildView::SetCaption(const std::string& caption) { window_.SetCaption(caption); }
std::string TEditorChildView::Caption() const { return window_.Caption(); }

void TEditorChildView::SetEditor(TWinControl* editor) {
    editor_ = editor;
    editor->SetParentControl(editorHost_);
    editor->SetAlign(TAlign::alClient);
    editor->SetVisible(true);
    editor->Invalidate();
    window_.SetFocusControl(editor);
    if (!contextMenu_) contextMenu_ = std::make_unique<TPopupMenu>();
    contextMenu_->OnPopup = [this] {
        if (OnContextMenu) OnContextMenu();
    };
    contextMenu_->AttachTo(*editor);
}

void TEditorChildView::SetContextMenu(const std::vector<std::pair<int, std::string>>& entries) {
    if (!contextMenu_) contextMenu_ = std::make_unique<TPopupMenu>();
    std::vector<TPopupMenu::TEntry> list;
    for (const auto& [id, caption] : entries) list.push_back({id ? &frame_.MenuItem(id) : nullptr, caption});
    contextMenu_->SetEntries(list);
}

void TEditorChildView::Resize(int width, int height) { window_.Resize(width, height); }
void TEditorChildView::Show() { window_.ShowChild(); }
void TEditorChildView::Activate() { window_.Activate(); }
void TEditorChildView::RestoreNormal() { window_.RestoreNormal(); }
void TEditorChildView::RequestClose() { window_.RequestClose(); }
bool TEditorChildView::IsMaximized() const { return window_.IsMaximized(); }
void TEditorChildView::Maximize() { window_.Maximize(); }
void TEditorChildView::Minimize() { window_.Minimize(); }
int TEditorChildView::ClientWidth() const { return window_.ClientWidth(); }

void TEditorChildView::SetModeCaptions(const std::vector<std::string>& captions) {
    modes_->SetItems(captions);
    modes_->SetItemIndex(0);
    modes_->KeepNaturalWidth();
}
void TEditorChildView::SetModeEnabled(TEditorWindowMode mode, bool on) {
    modes_->SetItemEnabled(static_cast<int>(mode), on);
}
void TEditorChildView::SetMode(TEditorWindowMode mode) { modes_->SetItemIndex(static_cast<int>(mode)); }
TEditorWindowMode TEditorChildView::Mode() const { return EditorWindowModeOf(modes_->ItemIndex()); }

void TEditorChildView::SetMachineItems(const std::vector<std::string>& items, int selected) {
    machines_->SetItems(items);
    machines_->SetItemIndex(selected);
}
int TEditorChildView::MachineIndex() const { return machines_->ItemIndex(); }
std::string TEditorChildView::MachineText() const { return machines_->Text(); }

void TEditorChildView::ShowSidePane(TPanel& pane, bool shown, int editorWidth) {
    if (!shown) {
        pane.SetVisible(false);
        window_.Client().Realign();
        return;
    }
    // The pane takes what the editor leaves.
    int width = std::max(window_.ClientWidth() - std::max(editorWidth, 40), 0);
    pane.SetBounds(pane.Left(), pane.Top(), width, pane.Height());
    pane.SetVisible(true);
    window_.Client().Realign();
}

void TEditorChildView::SetPane(bool notesShown, int editorWidth) { ShowSidePane(*pane_, notesShown, editorWidth); }
void TEditorChildView::SetPlotPane(bool shown, int editorWidth) { ShowSidePane(*plotPane_, shown, editorWidth); }
void TEditorChildView::SetDncPane(bool shown, int editorWidth) { ShowSidePane(*dncPane_, shown, editorWidth); }

void TEditorChildView::SetPaneTitle(const std::string& title) { paneTitle_->SetCaption(title); }
std::string TEditorChildView::PaneTitle() const { return paneTitle_->Caption(); }

}  // namespace nv
