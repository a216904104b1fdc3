#include "controls/base/ui_caret.h"

#include "platform/gui/caret.h"

namespace nv {

void TUiCaret::Release() {
    if (--refCount_ <= 0) delete this;
}

void TUiCaret::SetShape(TUiCaretShape s) {
    if (s == shape_) return;
    shape_ = s;
    switch (s) {
    case TUiCaretShape::csBlock: align_ = TUiCaretAlign::caLeft; break;
    case TUiCaretShape::csHalfBlock: align_ = TUiCaretAlign::caBottom; break;
    case TUiCaretShape::csVertLine:
        align_ = TUiCaretAlign::caLeft;
        width_ = 2;
        break;
    case TUiCaretShape::csHorzLine:
        align_ = TUiCaretAlign::caBottom;
        height_ = 2;
        break;
    case TUiCaretShape::csBitmap:
        height_ = bitmap_.Height();
        width_ = bitmap_.Width();
        break;
    case TUiCaretShape::csCustom: break;
    }
    Changed();
}

void TUiCaret::SetAlign(TUiCaretAlign a) {
    if (a == align_) return;
    align_ = a;
    Changed();
}

void TUiCaret::SetBlinkTime(uint16_t ms) {
    if (ms == blinkTime_) return;
    blinkTime_ = ms;
    Changed();
}

void TUiCaret::SetIsGray(bool on) {
    if (on == isGray_) return;
    isGray_ = on;
    Changed();
}

void TUiCaret::SetBitmap(const platform::TBitmap* b) {
    if (!b) return;
    bitmap_ = *b;
    Changed();
}

void TUiCaret::SetBitmapHotSpotX(int x) {
    if (x == hotX_) return;
    hotX_ = x;
    if (shape_ == TUiCaretShape::csBitmap) Changed();
}

void TUiCaret::SetBitmapHotSpotY(int y) {
    if (y == hotY_) return;
    hotY_ = y;
    if (shape_ == TUiCaretShape::csBitmap) Changed();
}

void TUiCaret::SetCaretHeight(int h) {
    if (h <= 0 || h == height_) return;
    height_ = h;
    Changed();
}

void TUiCaret::SetCaretWidth(int w) {
    if (w <= 0 || w == width_) return;
    width_ = w;
    Changed();
}

// ---- TUiSingleCaret -----------------------------------------------------------------

TUiSingleCaret::TUiSingleCaret(platform::TWinControl* control) : control_(control) {
    UseCaret(new TUiCaret);
}

TUiSingleCaret::~TUiSingleCaret() {
    SetVisible(false);
    SetLinked(false);
    if (caret_) {
        caret_->SetOnChange(nullptr);
        caret_->Release();
        caret_ = nullptr;
    }
}

void TUiSingleCaret::UseCaret(TUiCaret* caret) {
    if (caret == caret_) return;
    if (caret) caret->AddRef();
    if (caret_) {
        caret_->SetOnChange(nullptr);
        caret_->Release();
    }
    caret_ = caret;
    if (caret_) caret_->SetOnChange([this]() { Recreate(); });
    Recreate();
}

void TUiSingleCaret::SetCaretType(TUiCaret* caret) { UseCaret(caret); }

void TUiSingleCaret::SetCellHeight(int h) {
    if (h <= 0 || h == cellHeight_) return;
    cellHeight_ = h;
    Recreate();
}

void TUiSingleCaret::SetCellWidth(int w) {
    if (w <= 0 || w == cellWidth_) return;
    cellWidth_ = w;
    Recreate();
}

void TUiSingleCaret::Recreate() {
    bool wasLinked = linked_;
    SetLinked(false);
    ComputeSize();
    if (wasLinked) SetLinked(true);
}

void TUiSingleCaret::ComputeSize() {
    if (!caret_) return;
    const int H = cellHeight_, W = cellWidth_;
    // The callback is detached while the size is adjusted.
    std::function<void()> cb = caret_->TakeOnChange();
    switch (caret_->Shape()) {
    case TUiCaretShape::csBlock:
        caret_->SetCaretHeight(H);
        caret_->SetCaretWidth(W);
        break;
    case TUiCaretShape::csHalfBlock:
        caret_->SetCaretHeight(H / 2);
        caret_->SetCaretWidth(W);
        break;
    case TUiCaretShape::csVertLine: caret_->SetCaretHeight(H); break;
    case TUiCaretShape::csHorzLine: caret_->SetCaretWidth(W); break;
    default: break;
    }
    caret_->SetOnChange(std::move(cb));
    const int h = caret_->CaretHeight(), w = caret_->CaretWidth();
    int x = 0, y = 0;
    switch (caret_->Align()) {
    case TUiCaretAlign::caLeft: x = 0; y = (H - h) / 2; break;
    case TUiCaretAlign::caTop: x = (W - w) / 2; y = 0; break;
    case TUiCaretAlign::caRight: x = W - w; y = (H - h) / 2; break;
    case TUiCaretAlign::caBottom: x = (W - w) / 2; y = H - h; break;
    case TUiCaretAlign::caCenter: x = (W - w) / 2; y = (H - h) / 2; break;
    }
    if (caret_->Shape() == TUiCaretShape::csBitmap) {
        x -= caret_->BitmapHotSpotX();
        y -= caret_->BitmapHotSpotY();
    }
    if (x != offX_ || y != offY_) {
        offX_ = x;
        offY_ = y;
        if (linked_) MoveSystemCaret();
    }
}

void TUiSingleCaret::CreateSystemCaret() {
    if (!caret_) return;
    if (caret_->Shape() == TUiCaretShape::csBitmap)
        platform::CreateCaret(control_, &caret_->Bitmap(), 0, 0, false);
    else
        platform::CreateCaret(control_, nullptr, caret_->CaretWidth(), caret_->CaretHeight(), caret_->IsGray());
    if (visible_) platform::ShowCaret(control_);
}

void TUiSingleCaret::MoveSystemCaret() {
    int x = x_ == kCaretOffWindow ? x_ : x_ + offX_;
    int y = y_ == kCaretOffWindow ? y_ : y_ + offY_;
    platform::SetCaretPos(x, y);
}

void TUiSingleCaret::SetLinked(bool on) {
    if (on == linked_) return;
    if (on) {
        if (!control_ || !control_->HandleAllocated()) return;
        savedBlinkTime_ = platform::GetCaretBlinkTime();
        CreateSystemCaret();
        linked_ = true;
        MoveSystemCaret();
        if (caret_ && caret_->BlinkTime() != 0 && caret_->BlinkTime() != savedBlinkTime_)
            platform::SetCaretBlinkTime(caret_->BlinkTime());
    } else {
        if (savedBlinkTime_ != 0) platform::SetCaretBlinkTime(savedBlinkTime_);
        // Another control may have taken the one caret meanwhile.
        if (control_ && platform::GetCaretState().owner == control_->Handle()) platform::DestroyCaret();
        linked_ = false;
    }
}

void TUiSingleCaret::SetPosition(int x, int y) {
    if (x < 0) x = kCaretOffWindow;
    if (y < 0) y = kCaretOffWindow;
    // A linked caret is moved even to the same cell: window scrolling may
    // have carried the system caret away from it meanwhile.
    if (x == x_ && y == y_ && !linked_) return;
    x_ = x;
    y_ = y;
    if (linked_) MoveSystemCaret();
}

void TUiSingleCaret::SetVisible(bool on) {
    if (on == visible_) return;
    visible_ = on;
    if (!linked_) return;
    if (on)
        platform::ShowCaret(control_);
    else
        platform::HideCaret(control_);
}

// ---- TUiCaretPair -------------------------------------------------------------------

TUiCaretPair::TUiCaretPair(platform::TWinControl* control) : TUiSingleCaret(control) {
    ins_ = new TUiCaret;
    ins_->AddRef();
    ovr_ = new TUiCaret;
    ovr_->AddRef();
    ovr_->SetShape(TUiCaretShape::csBlock);
    UseCaret(ins_);
}

TUiCaretPair::~TUiCaretPair() {
    SetVisible(false);
    SetLinked(false);
    ins_->Release();
    ovr_->Release();
}

void TUiCaretPair::SetInsertMode(bool on) {
    if (on == insertMode_) return;
    insertMode_ = on;
    UseCaret(on ? ins_ : ovr_);
}

void TUiCaretPair::SetInsCaretType(TUiCaret* caret) {
    if (!caret || caret == ins_) return;
    caret->AddRef();
    TUiCaret* old = ins_;
    ins_ = caret;
    if (insertMode_) UseCaret(ins_);
    old->Release();
}

void TUiCaretPair::SetOvrCaretType(TUiCaret* caret) {
    if (!caret || caret == ovr_) return;
    caret->AddRef();
    TUiCaret* old = ovr_;
    ovr_ = caret;
    if (!insertMode_) UseCaret(ovr_);
    old->Release();
}

}  // namespace nv
