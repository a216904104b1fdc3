#include "controls/table/base_combo_box.h"

#include <algorithm>

#include "controls/base/ui_base.h"
#include "editor/base/ui_timer_pool.h"
#include "editor/base/window_messages.h"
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
    : TComboBox(owner, nullptr, style), TUiLabelHost(*this, true), borders_(std::make_unique<TUiBorders>()) {
    SetOwnerDraw(true);
    itemHeight_ = font_.Metrics().tmHeight;
    borders_->SetOnChange([this] { BordersChanged(); });
    // Placed here, not by the base, so that this class's CreateWnd runs.
    if (parent) {
        SetParentControl(parent);
        SetVisible(true);
    }
}

TUiBaseComboBox::~TUiBaseComboBox() {
    MarkDestroying();
    LabelInfo().SetVisible(false);
    FreeLabel();
    CancelKeyDelay();
    StopHotTrigger();
}

void TUiBaseComboBox::SetController(TUiController* c) {
    if (c == controller_) return;
    const bool timed = hotTrigger_ >= 0;
    StopHotTrigger();
    controller_ = c;
    if (controller_) controller_->FreeNotification(this);
    if (timed || hotTrack_) StartHotTrigger(1);
}

void TUiBaseComboBox::Notification(TComponent* c, TOperation op) {
    TComboBox::Notification(c, op);
    if (op == TOperation::opInsert) {
        // A controller put on the form while none is bound is adopted.
        if (!controller_)
            if (auto* found = dynamic_cast<TUiController*>(c)) SetController(found);
        return;
    }
    LabelDestroyed(c);
    if (c == controller_) {
        // The pool goes with the controller.
        controller_ = nullptr;
        hotTrigger_ = -1;
        trigger_ = -1;
    }
}

void TUiBaseComboBox::BoundsChanged() {
    TComboBox::BoundsChanged();
    ControlMoved();
}

void TUiBaseComboBox::VisibleChanged() {
    TComboBox::VisibleChanged();
    ControlVisibilityChanged();
}

// ---- hot tracking and borders ------------------------------------------------------

void TUiBaseComboBox::StartHotTrigger(uint32_t interval) {
    StopHotTrigger();
    if (!FindFormController()) return;  // added once the controller is found
    hotTrigger_ = controller_->TimerPool().Add(interval, [this](TUiTimerPool*, int, uint32_t, int) { HotTrackCheck(); });
}

void TUiBaseComboBox::StopHotTrigger() {
    if (hotTrigger_ >= 0 && controller_) controller_->TimerPool().Remove(hotTrigger_);
    hotTrigger_ = -1;
}

void TUiBaseComboBox::SetHotTrack(bool on) {
    if (on == hotTrack_) return;
    hotTrack_ = on;
    // The pool raises the interval to its least; while loading, the window's
    // creation starts the trigger.
    if (on && !Loading()) StartHotTrigger(1);
    else StopHotTrigger();
    if (!on) hot_ = false;
    Invalidate();
}

void TUiBaseComboBox::HotTrackCheck() {
    if (inHotCheck_) return;
    inHotCheck_ = true;
    if (hot_ && Visible() && HandleAllocated()) {
        const WindowHandle under = WindowFromPoint(GetCursorPos());
        if (under != Handle()) {
            hot_ = false;
            Invalidate();
        }
    }
    inHotCheck_ = false;
}

void TUiBaseComboBox::MouseEntered() {
    if (!hotTrack_ || hot_ || !ApplicationActive()) return;
    hot_ = true;
    Invalidate();
}

void TUiBaseComboBox::SetHotTrackBorder(bool on) {
    if (on == hotTrackBorder_) return;
    hotTrackBorder_ = on;
    if (on) {
        // The frame replaces the edge lines; their change rule would take
        // the frame away again, so it does not run for this.
        mutedBorders_ = true;
        for (TUiBorder* b : {&borders_->LeftBorder(), &borders_->RightBorder(), &borders_->TopBorder(),
                             &borders_->BottomBorder()})
            b->SetEnabled(false);
        mutedBorders_ = false;
        ctl3D_ = true;
    }
    Invalidate();
}

void TUiBaseComboBox::SetHotTrackColors(const TUiHTColors& c) {
    hotColors_.Assign(c);
    Invalidate();
}

void TUiBaseComboBox::SetCtl3D(bool on) {
    if (on == ctl3D_) return;
    ctl3D_ = on;
    Invalidate();
}

void TUiBaseComboBox::BordersChanged() {
    if (mutedBorders_) return;
    if (borders_->AnyEnabled()) {
        hotTrackBorder_ = false;
        SetHotTrack(true);
        ctl3D_ = false;
    } else {
        ctl3D_ = true;
        hotTrackBorder_ = false;
        SetHotTrack(false);
    }
    RecreateWnd();
    Invalidate();
}

void TUiBaseComboBox::DrawBorders(TCanvas& canvas) {
    if (!borders_) return;
    const int w = Width(), h = Height();
    const int r = w - (hotTrack_ ? 17 : 19);
    auto line = [&](const TUiBorder& b, int x0, int y0, int x1, int y1) {
        if (!b.Enabled()) return;
        canvas.Pen().Color = b.PenColor();
        canvas.Pen().Width = b.PenWidth();
        canvas.Pen().Style = b.PenStyle();
        canvas.Pen().Mode = TPenMode::pmCopy;
        canvas.MoveTo(x0, y0);
        canvas.LineTo(x1, y1);
    };
    const TUiBorders& b = *borders_;
    line(b.LeftBorder(), b.LeftBorder().PenWidth() / 2, 0, b.LeftBorder().PenWidth() / 2, h);
    line(b.RightBorder(), r - b.RightBorder().PenWidth() / 2, 0, r - b.RightBorder().PenWidth() / 2, h);
    line(b.TopBorder(), 0, b.TopBorder().PenWidth() / 2, r, b.TopBorder().PenWidth() / 2);
    line(b.BottomBorder(), 0, h - b.BottomBorder().PenWidth() / 2, r - 1, h - b.BottomBorder().PenWidth() / 2);
}

void TUiBaseComboBox::DroppingDown() { dropIndex_ = ItemIndex(); }

void TUiBaseComboBox::ClosedUp() {
    if (hotTrack_) Invalidate();
}

void TUiBaseComboBox::DrawChosen(TCanvas& canvas, const TRect& r, bool withState) {
    if (HasEditPart()) return;  // the edit part shows the text itself
    const bool dropped = DroppedDown();
    const int index = dropped && dropIndex_ >= 0 ? dropIndex_ : ItemIndex();
    TOwnerDrawState state{TOwnerDrawStateItem::odComboBoxEdit};
    canvas.Font().SetColor(clWindowText);
    if (withState && !dropped && focused_) {
        state.Include(TOwnerDrawStateItem::odFocused);
        if (index >= 0) state.Include(TOwnerDrawStateItem::odSelected);
        canvas.Font().SetColor(clHighlightText);
    }
    if (r.Right > r.Left && r.Bottom > r.Top) DrawItem(canvas, index, r, state);
}

bool TUiBaseComboBox::PaintBox(TCanvas& canvas) {
    if (!hotTrack_ || Designing()) return false;
    const int w = Width(), h = Height(), b = w - 15;
    const TColor color = color_;
    canvas.Pen().Color = color;
    canvas.Pen().Width = 1;
    canvas.Pen().Style = TPenStyle::psSolid;
    canvas.Pen().Mode = TPenMode::pmCopy;
    canvas.Brush().Color = color;
    canvas.Brush().Style = TBrushStyle::bsSolid;
    canvas.Rectangle(0, 0, w, h);
    const bool dropped = DroppedDown();
    auto arrow = [&](bool pressed) {
        canvas.Pen().Color = clBlack;
        canvas.Brush().Color = clBlack;
        canvas.Brush().Style = TBrushStyle::bsSolid;
        const int d = pressed ? 0 : 1;
        canvas.Polygon({{b + 4 - d, h / 2 - d}, {b + 6 - d, h / 2 + 2 - d}, {b + 8 - d, h / 2 - d}});
    };
    if (dropped || hot_ || focused_) {
        if (hotTrackBorder_) {
            canvas.Pen().Color = hotColors_.Shadow;
            canvas.Polyline({{1, h - 2}, {1, 1}, {w - 1, 1}});
            canvas.Pen().Color = hotColors_.Highlight;
            canvas.Polyline({{w - 2, 1}, {w - 2, h - 2}, {1, h - 2}});
            canvas.Pen().Color = color;
            canvas.Brush().Style = TBrushStyle::bsClear;
            canvas.Rectangle(2, 2, w - 3, h - 3);
            canvas.Brush().Style = TBrushStyle::bsSolid;
        }
        // The button: a raised face, sunken while the list is open.
        TRect button{b, 3, w - 3, h - 3};
        canvas.FillRect(button, clBtnFace);
        TRect edge = button;
        canvas.Frame3D(edge, clBtnHighlight, clBtnShadow, 1);
        if (dropped) {
            canvas.Pen().Color = clBtnHighlight;
            canvas.Polyline({{button.Left, button.Bottom - 1}, {button.Right - 1, button.Bottom - 1},
                             {button.Right - 1, button.Top - 1}});
            canvas.Pen().Color = clBtnShadow;
            canvas.Polyline({{button.Left, button.Bottom - 1}, {button.Left, button.Top}, {button.Right, button.Top}});
        } else {
            canvas.Pen().Color = color;
            canvas.Polyline({{button.Left, button.Bottom - 1}, {button.Left, button.Top}, {button.Right, button.Top}});
        }
        arrow(dropped);
        DrawChosen(canvas, TRect{4, 4, b - 1, h - 3}, true);
        canvas.Pen().Color = color;
        canvas.MoveTo(b - 2, 3);
        canvas.LineTo(b - 2, h - 3);
    } else {
        canvas.Pen().Color = color;
        canvas.Brush().Color = color;
        canvas.Rectangle(2, 2, w - 2, h - 2);
        canvas.Rectangle(b, 4, w - 4, h - 4);
        arrow(false);
        canvas.Pen().Color = color;
        canvas.MoveTo(2, h - 3);
        canvas.LineTo(w - 3, h - 3);
        DrawChosen(canvas, TRect{4, 4, b - 1, h - 3}, false);
    }
    return true;
}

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
    if (!controller_) {
        controller_ = FindController(GetImmediateParentForm(this));
        if (controller_) controller_->FreeNotification(this);
    }
    return controller_;
}

void TUiBaseComboBox::CreateWnd() {
    FindFormController();
    if (hotTrack_ && hotTrigger_ < 0) StartHotTrigger(100);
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
        case WM_SETFOCUS:
            TComboBox::WndProc(msg);
            if (hotTrack_) {
                focused_ = true;
                Invalidate();
            }
            if (HandleAllocated()) PostMessage(Handle(), UIM_AFTERENTER, 0, 0);
            return;
        case WM_KILLFOCUS:
            // Leaving the box: its choice joins the recent items.
            if (!DroppedDown()) PromoteToMRU(ItemIndex());
            TComboBox::WndProc(msg);
            if (hotTrack_) {
                focused_ = false;
                Invalidate();
            }
            if (HandleAllocated()) PostMessage(Handle(), UIM_AFTEREXIT, 0, 0);
            return;
        case WM_MOUSEWHEEL: {
            TComboBox::WndProc(msg);
            const TShiftState shift = ShiftStateOfMouseKeys(uint32_t(LoWord(msg.wParam)));
            if (OnMouseWheel)
                OnMouseWheel(this, shift, int16_t(HiSigned(msg.wParam)), int16_t(LoSigned(uintptr_t(msg.lParam))),
                             int16_t(HiSigned(uintptr_t(msg.lParam))));
            return;
        }
        case UIM_AFTERENTER:
            if (AfterEnter) AfterEnter();
            return;
        case UIM_AFTEREXIT:
            if (AfterExit) AfterExit();
            return;
        default:
            if (HandleLabelMessage(msg)) return;
            TComboBox::WndProc(msg);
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
