#include "controls/table/base_combo_box.h"

#include <algorithm>

#include "controls/base/ui_base.h"
#include "editor/base/ui_timer_pool.h"
#include "platform/base/virtual_keys.h"
#include "platform/gui/application.h"

namespace nv {

using namespace platform;

// ---- TUiMRUList ---------------------------------------------------------------------

void TUiMRUList::SetLimit(int limit) {
    limit_ = limit;
    TrimToLimit();
}

void TUiMRUList::MoveToTop(const std::string& text, intptr_t object) {
    auto it = std::find_if(items_.begin(), items_.end(), [&](const TItem& i) { return i.Text == text; });
    if (it != items_.end()) {
        items_.erase(it);
        items_.insert(items_.begin(), TItem{text, object});
        return;
    }
    items_.insert(items_.begin(), TItem{text, object});
    TrimToLimit();
}

void TUiMRUList::TrimToLimit() {
    while (int(items_.size()) > std::max(0, limit_)) items_.pop_back();
}

// ---- TUiBaseComboBox ----------------------------------------------------------------

TUiBaseComboBox::TUiBaseComboBox(TComponent* owner, TWinControl* parent, TComboBoxStyle style)
    : TComboBox(owner, nullptr, style) {
    SetOwnerDraw(true);
    itemHeight_ = font_.Metrics().tmHeight;
    // Placed here, not by the base, so that this class's CreateWnd runs.
    if (parent) {
        SetParentControl(parent);
        SetVisible(true);
    }
}

TUiBaseComboBox::~TUiBaseComboBox() { CancelKeyDelay(); }

void TUiBaseComboBox::ClearItems() {
    SetItems({});
    objects_.clear();
}

void TUiBaseComboBox::AddItem(const std::string& text, intptr_t object) { InsertItemObject(Count(), text, object); }

void TUiBaseComboBox::InsertItemObject(int index, const std::string& text, intptr_t object) {
    index = std::clamp(index, 0, Count());
    InsertItem(index, text);
    objects_.insert(objects_.begin() + index, object);
}

void TUiBaseComboBox::DeleteItemObject(int index) {
    if (index < 0 || index >= Count()) return;
    DeleteItem(index);
    objects_.erase(objects_.begin() + index);
}

intptr_t TUiBaseComboBox::Object(int index) const {
    return index >= 0 && index < int(objects_.size()) ? objects_[size_t(index)] : 0;
}

void TUiBaseComboBox::SetItemHeight(int h) {
    itemHeight_ = h;
    RecreateWnd();
    ItemsChanged();
}

void TUiBaseComboBox::FontChanged() {
    itemHeight_ = font_.Metrics().tmHeight;
    ItemsChanged();
}

void TUiBaseComboBox::SetItemColor(TColor c) {
    color_ = c;
    ItemsChanged();
}

TUiController* TUiBaseComboBox::FindFormController() {
    if (!controller_) controller_ = FindController(GetImmediateParentForm(this));
    return controller_;
}

void TUiBaseComboBox::CreateWnd() {
    FindFormController();
    TComboBox::CreateWnd();
    FillList();
    if (savedIndex_ >= 0) SetItemIndex(savedIndex_);
    savedIndex_ = -1;
}

void TUiBaseComboBox::DestroyWnd() {
    savedIndex_ = ItemIndex();
    TComboBox::DestroyWnd();
}

void TUiBaseComboBox::PromoteToMRU(int index) {
    if (index < 0 || index >= Count()) return;
    const int before = mru_.Count();
    const std::string text = Item(index);
    const intptr_t object = Object(index);
    mru_.MoveToTop(text, object);
    if (mru_.Count() > before) InsertItemObject(0, text, object);
}

void TUiBaseComboBox::RebuildMRUSection(int n) {
    const std::string text = Text();
    for (int i = 0; i < n && Count() > 0; ++i) DeleteItemObject(0);
    mru_.TrimToLimit();
    const std::vector<TUiMRUList::TItem>& recent = mru_.Items();
    for (size_t i = 0; i < recent.size(); ++i) InsertItemObject(int(i), recent[i].Text, recent[i].Object);
    ItemsChanged();
    SetItemIndex(FindStringExact(text, mru_.Count() - 1));
}

void TUiBaseComboBox::NotifySelectionChange() {
    RebuildMRUSection(mru_.Count());
    if (OnSelectionChange) OnSelectionChange();
}

void TUiBaseComboBox::Picked() {
    const int index = ItemIndex();
    if (index >= 0) {
        // The list grows by the promoted copy at its top: the choice moves with it.
        const int before = Count();
        PromoteToMRU(index);
        const int chosen = index + (Count() - before);
        SetText(Item(chosen));
        SetItemIndex(chosen);
        if (OnClick) OnClick();
        NotifySelectionChange();
    }
    TComboBox::Picked();
}

bool TUiBaseComboBox::Complete(bool enter) {
    std::string text = Text();
    if (text.size() > 255) text.resize(255);
    const int found = FindString(text, mru_.Count() - 1);
    if (found < 0) {
        if (enter) Beep();
        return false;
    }
    const std::string item = Item(found);
    SetText(item);
    if (enter && OnClick) OnClick();
    SetSelection(0, int(item.size()));
    NotifySelectionChange();
    return true;
}

void TUiBaseComboBox::CancelKeyDelay() {
    if (trigger_ >= 0 && controller_) controller_->TimerPool().Remove(trigger_);
    trigger_ = -1;
}

void TUiBaseComboBox::StartKeyDelay() {
    CancelKeyDelay();
    // Without a controller there is no timer: completion waits for Enter.
    if (!FindFormController()) return;
    trigger_ = controller_->TimerPool().AddOneShot(uint32_t(keyDelay_),
                                                   [this](TUiTimerPool*, int, uint32_t, int) { KeyDelayFired(); });
}

void TUiBaseComboBox::KeyDelayFired() {
    trigger_ = -1;
    // Deleting never completes again.
    if (backspace_) return;
    const int typed = int(Text().size());
    KeyDown(kCompleteKey);
    const int length = int(Text().size());
    SetSelection(typed, length - typed);
}

void TUiBaseComboBox::KeyDown(uint16_t key) {
    backspace_ = false;
    switch (key) {
        case VK_BACK: backspace_ = true; break;
        case VK_RETURN: Complete(true); break;
        case kCompleteKey: Complete(false); break;
        // Esc closes nothing here and changes nothing: a closed box keeps its choice.
        case VK_ESCAPE: break;
        default: {
            const bool quiet = (key >= 1 && key <= 4) || key == VK_TAB || key == 12 || (key >= 16 && key <= 20) ||
                               (key >= 33 && key <= 47) || (key >= 112 && key <= 135) || key == 144 || key == 145;
            if (!quiet && autoSearch_) StartKeyDelay();
        }
    }
}

void TUiBaseComboBox::WndProc(Msg& msg) {
    switch (msg.id) {
        case WM_KEYDOWN:
            KeyDown(uint16_t(msg.wParam));
            TComboBox::WndProc(msg);
            return;
        case WM_KILLFOCUS:
            // Leaving the box: its choice joins the recent items.
            if (!DroppedDown()) PromoteToMRU(ItemIndex());
            TComboBox::WndProc(msg);
            return;
        default: TComboBox::WndProc(msg);
    }
}

int TUiBaseComboBox::MeasureItem(int index) {
    const int recent = mru_.Count();
    // The last recent item leaves room for the separator under it.
    return itemHeight_ + 3 + (recent > 0 && index == recent - 1 ? 3 : 0);
}

void TUiBaseComboBox::DrawItem(TCanvas& canvas, int index, const TRect& rect, TOwnerDrawState state) {
    const int recent = mru_.Count();
    canvas.Brush().Color = index < recent ? mruColor_ : color_;
    if (state.Contains(TOwnerDrawStateItem::odSelected)) canvas.Brush().Color = clHighlight;
    canvas.FillRect(rect);
    canvas.SetFont(font_);
    if (state.Contains(TOwnerDrawStateItem::odSelected)) canvas.Font().SetColor(clHighlightText);
    canvas.Brush().Style = TBrushStyle::bsClear;
    TRect r = rect;
    r.Left += 2;
    canvas.DrawText(Item(index), r, DT_VCENTER | DT_SINGLELINE);
    canvas.Brush().Style = TBrushStyle::bsSolid;
    if (recent > 0 && index == recent - 1 && !state.Contains(TOwnerDrawStateItem::odComboBoxEdit)) {
        // Two grey lines three pixels apart under the last recent item.
        canvas.Pen().Color = clGrayText;
        canvas.Brush().Style = TBrushStyle::bsClear;
        canvas.Rectangle(rect.Left - 1, rect.Bottom - 3, rect.Right + 1, rect.Bottom);
        canvas.Brush().Style = TBrushStyle::bsSolid;
    }
}

}  // namespace nv
