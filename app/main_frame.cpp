#include "app/main_frame.h"

#include "platform/gui/combo_box.h"
#include "platform/gui/menu.h"
#include "platform/gui/page_control.h"
#include "platform/gui/panel.h"
#include "platform/gui/static_text.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/tool_bar.h"
#include "app/editor_child_view.h"
#include "controls/misc/slider.h"

namespace nv {

using namespace platform;

namespace {
const char* const kMachineHint = "Select a Machine name";
}

TMainFrame::TMainFrame() {
    tools_ = new TPageControl(&frame_, nullptr);
    tools_->SetDocumentMode(true);
    frame_.TopArea().FlowChild(*tools_);
    // Rows wider than the window scroll, so that the window fits a small screen.
    buttonBar_ = new TToolBar(&frame_, nullptr, true);
    frame_.TopArea().FlowChild(*buttonBar_);
    buttonBar_->SetVisible(false);
    frame_.OnCloseQuery = [this] { return !OnCloseQuery || OnCloseQuery(); };
    frame_.OnClosed = [this] {
        if (OnClosed) OnClosed();
    };
    frame_.OnDropFiles = [this](const std::vector<std::string>& files) {
        if (OnDropFiles) OnDropFiles(files);
    };
    frame_.OnActiveChildChanged = [this](TMDIChildWindow* w) {
        auto it = children_.find(w);
        if (OnActiveChildChanged) OnActiveChildChanged(it == children_.end() ? nullptr : it->second);
    };
}

TMainFrame::~TMainFrame() = default;

void TMainFrame::SetCaption(const std::string& caption) { frame_.SetCaption(caption); }
std::string TMainFrame::Caption() const { return frame_.Caption(); }
void TMainFrame::Show() { frame_.ShowFrame(); }
void TMainFrame::Close() { frame_.Close(); }
bool TMainFrame::Visible() const { return frame_.FrameVisible(); }
void TMainFrame::Resize(int width, int height) { frame_.Resize(width, height); }

int TMainFrame::AddMenu(const std::string& caption) {
    int id = NewId();
    TMenuItem& m = frame_.Menu().AddMenu(caption);
    m.OnPopup = [this, id] {
        auto it = aboutToShow_.find(id);
        if (it != aboutToShow_.end() && it->second) it->second();
    };
    items_[id] = &m;
    return id;
}

int TMainFrame::AddSubMenu(int menu, const std::string& caption) {
    int id = NewId();
    items_[id] = &items_.at(menu)->AddSubMenu(caption);
    return id;
}

int TMainFrame::AddItem(int menu, const std::string& caption, std::function<void()> onClick,
                        const std::string& shortcut) {
    int id = NewId();
    items_[id] = &items_.at(menu)->Add(caption, std::move(onClick), shortcut);
    return id;
}

int TMainFrame::AddSeparator(int menu) {
    int id = NewId();
    items_[id] = &items_.at(menu)->AddSeparator();
    return id;
}

void TMainFrame::SetItemEnabled(int id, bool on) { items_.at(id)->SetEnabled(on); }
bool TMainFrame::ItemEnabled(int id) const { return items_.at(id)->Enabled(); }
void TMainFrame::SetItemVisible(int id, bool on) { items_.at(id)->SetVisible(on); }
bool TMainFrame::ItemVisible(int id) const { return items_.at(id)->Visible(); }
void TMainFrame::SetItemCaption(int id, const std::string& caption) { items_.at(id)->SetCaption(caption); }
std::string TMainFrame::ItemCaption(int id) const { return items_.at(id)->Caption(); }
bool TMainFrame::TriggerItem(int id) { return items_.at(id)->Click(); }
void TMainFrame::SetMenuAboutToShow(int menu, std::function<void()> fn) { aboutToShow_[menu] = std::move(fn); }
void TMainFrame::SetWindowMenu(int menu) { frame_.SetWindowMenu(items_.at(menu)); }

int TMainFrame::AddToolPage(const std::string& caption) {
    TTabSheet& sheet = tools_->AddPage(caption);
    sheet.SetFlow(TFlowStyle::fsTopToBottom, 0);
    auto* bar = new TToolBar(&sheet, nullptr, true);
    sheet.FlowChild(*bar);
    pages_.push_back(bar);
    return static_cast<int>(pages_.size()) - 1;
}

void TMainFrame::AddToolButton(int page, const std::string& caption, const std::string& hint, int itemId) {
    pages_.at(static_cast<size_t>(page))->AddButton(caption, hint, items_.at(itemId));
}

void TMainFrame::AddToolButton(int page, const std::string& caption, const std::string& hint,
                               std::function<void()> onClick) {
    pages_.at(static_cast<size_t>(page))->AddButton(caption, hint).OnClick = std::move(onClick);
}

void TMainFrame::MachinePicked(TComboBox* from, int index) {
    // Both boxes show the same machine.
    for (TComboBox* box : {machineBox_, barMachineBox_})
        if (box && box != from) box->SetItemIndex(index);
    if (OnMachineChange) OnMachineChange(index);
}

void TMainFrame::AddMachineBox(int page, const std::string& label) {
    TToolBar* bar = pages_.at(static_cast<size_t>(page));
    bar->AddLabel(label);
    machineBox_ = new TComboBox(bar, nullptr);
    machineBox_->SetMinimumChars(16);
    machineBox_->SetHint(kMachineHint);
    machineBox_->OnChange = [this] { MachinePicked(machineBox_, machineBox_->ItemIndex()); };
    bar->AddControl(*machineBox_);
}

void TMainFrame::SetMachineItems(const std::vector<std::string>& items, int selected) {
    for (TComboBox* box : {machineBox_, barMachineBox_}) {
        if (!box) continue;
        box->SetItems(items);
        box->SetItemIndex(selected);
    }
}

TUiSlider& TMainFrame::AddRunSpeedSlider(int page, const std::string& caption) {
    TToolBar* bar = pages_.at(static_cast<size_t>(page));
    bar->AddLabel(caption);
    speed_ = new TUiSlider(bar);
    speed_->SetMax(100);
    speed_->SetMin(1);
    speed_->SetStep(1);
    speed_->SetPosition(100);
    speed_->SetBounds(0, 0, 150, 24);
    bar->AddControl(*speed_);
    speedText_ = new TStaticText(bar, nullptr, "100");
    speedText_->SetShowAccelChar(false);
    bar->AddControl(*speedText_);
    bar->AddLabel("%");
    return *speed_;
}

void TMainFrame::SetRunSpeedText(const std::string& text) {
    if (speedText_) speedText_->SetCaption(text);
}
std::string TMainFrame::RunSpeedText() const { return speedText_ ? speedText_->ShownText() : std::string(); }

int TMainFrame::MachineIndex() const { return machineBox_ ? machineBox_->ItemIndex() : -1; }

void TMainFrame::AddBarButton(const std::string& caption, const std::string& hint, int itemId) {
    buttonBar_->AddButton(caption, hint, items_.at(itemId));
}

void TMainFrame::AddBarMachineBox() {
    barMachineBox_ = new TComboBox(buttonBar_, nullptr);
    barMachineBox_->SetMinimumChars(16);
    barMachineBox_->SetHint(kMachineHint);
    barMachineBox_->OnChange = [this] { MachinePicked(barMachineBox_, barMachineBox_->ItemIndex()); };
    buttonBar_->AddControl(*barMachineBox_);
}

void TMainFrame::SetButtonBarVisible(bool on) {
    buttonBar_->SetVisible(on);
    buttonBar_->SetEnabled(on);
}
bool TMainFrame::ButtonBarVisible() const { return buttonBar_->ControlVisible(); }
int TMainFrame::BarMachineIndex() const { return barMachineBox_ ? barMachineBox_->ItemIndex() : -1; }
void TMainFrame::SetToolPagesVisible(bool on) { tools_->SetVisible(on); }
bool TMainFrame::ToolPagesVisible() const { return tools_->ControlVisible(); }

void TMainFrame::SetPanelCount(int n) { frame_.StatusBar().SetPanelCount(n); }
void TMainFrame::SetPanelText(int index, const std::string& text) { frame_.StatusBar().SetPanelText(index, text); }
std::string TMainFrame::PanelText(int index) const {
    return const_cast<TMDIFrame&>(frame_).StatusBar().PanelText(index);
}
void TMainFrame::AddStatusButton(const std::string& caption, const std::string& hint, int itemId) {
    frame_.StatusBar().AddButton(caption, hint, items_.at(itemId));
}

TEditorChildView* TMainFrame::ActiveChild() const {
    auto it = children_.find(const_cast<TMDIFrame&>(frame_).ActiveChild());
    return it == children_.end() ? nullptr : it->second;
}

std::vector<TEditorChildView*> TMainFrame::Children() const {
    std::vector<TEditorChildView*> out;
    for (TMDIChildWindow* w : const_cast<TMDIFrame&>(frame_).Children()) {
        auto it = children_.find(w);
        if (it != children_.end()) out.push_back(it->second);
    }
    return out;
}

}  // namespace nv
