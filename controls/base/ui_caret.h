#pragma once
// Carets of the family's controls. TUiCaret describes a caret's look;
// TUiSingleCaret binds one description to a control and keeps the
// application's one caret created, placed, shown and blinking while linked;
// TUiCaretPair switches between an insert-mode and an overwrite-mode look.
#include <cstdint>
#include <functional>

#include "platform/gui/canvas.h"
#include "platform/gui/component.h"

namespace nv {

enum class TUiCaretShape { csBlock, csHalfBlock, csVertLine, csHorzLine, csCustom, csBitmap };
enum class TUiCaretAlign { caLeft, caTop, caRight, caBottom, caCenter };

// Shared by reference count: each user adds a reference; releasing the last frees it.
class TUiCaret {
public:
    TUiCaret() = default;
    TUiCaret(const TUiCaret&) = delete;
    TUiCaret& operator=(const TUiCaret&) = delete;

    void AddRef() { ++refCount_; }
    void Release();  // frees the caret with the last reference
    int RefCount() const { return refCount_; }

    TUiCaretShape Shape() const { return shape_; }
    void SetShape(TUiCaretShape s);
    TUiCaretAlign Align() const { return align_; }
    void SetAlign(TUiCaretAlign a);
    uint16_t BlinkTime() const { return blinkTime_; }  // 0 = the system's setting
    void SetBlinkTime(uint16_t ms);
    bool IsGray() const { return isGray_; }
    void SetIsGray(bool on);
    const platform::TBitmap& Bitmap() const { return bitmap_; }
    void SetBitmap(const platform::TBitmap* b);  // copied; nullptr does nothing
    int BitmapHotSpotX() const { return hotX_; }
    void SetBitmapHotSpotX(int x);
    int BitmapHotSpotY() const { return hotY_; }
    void SetBitmapHotSpotY(int y);
    int CaretHeight() const { return height_; }
    void SetCaretHeight(int h);  // above 0
    int CaretWidth() const { return width_; }
    void SetCaretWidth(int w);   // above 0

    // The change callback of the caret's user.
    void SetOnChange(std::function<void()> fn) { onChange_ = std::move(fn); }
    bool HasOnChange() const { return bool(onChange_); }
    std::function<void()> TakeOnChange() { return std::move(onChange_); }

private:
    void Changed() {
        if (onChange_) onChange_();
    }
    TUiCaretShape shape_ = TUiCaretShape::csVertLine;
    TUiCaretAlign align_ = TUiCaretAlign::caLeft;
    uint16_t blinkTime_ = 0;
    bool isGray_ = false;
    platform::TBitmap bitmap_;
    int hotX_ = 0;
    int hotY_ = 0;
    int height_ = 10;
    int width_ = 2;
    int refCount_ = 0;
    std::function<void()> onChange_;
};

constexpr int kCaretOffWindow = 2147483647;

class TUiSingleCaret {
public:
    explicit TUiSingleCaret(platform::TWinControl* control);
    virtual ~TUiSingleCaret();
    TUiSingleCaret(const TUiSingleCaret&) = delete;
    TUiSingleCaret& operator=(const TUiSingleCaret&) = delete;

    TUiCaret* CaretType() const { return caret_; }
    void SetCaretType(TUiCaret* caret);
    int CellHeight() const { return cellHeight_; }
    void SetCellHeight(int h);
    int CellWidth() const { return cellWidth_; }
    void SetCellWidth(int w);
    bool Linked() const { return linked_; }
    void SetLinked(bool on);
    int X() const { return x_; }
    int Y() const { return y_; }
    void SetPosition(int x, int y);
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    int OffsetX() const { return offX_; }
    int OffsetY() const { return offY_; }

protected:
    // Takes a description into use (one reference) and re-creates the system caret.
    void UseCaret(TUiCaret* caret);
    void Recreate();

private:
    void ComputeSize();
    void MoveSystemCaret();
    void CreateSystemCaret();

    TUiCaret* caret_ = nullptr;
    int cellHeight_ = 10;
    int cellWidth_ = 10;
    bool linked_ = false;
    int x_ = 0;
    int y_ = 0;
    bool visible_ = false;
    uint32_t savedBlinkTime_ = 0;
    platform::TWinControl* control_;
    int offX_ = 0;
    int offY_ = 0;
};

class TUiCaretPair : public TUiSingleCaret {
public:
    explicit TUiCaretPair(platform::TWinControl* control);
    ~TUiCaretPair() override;
    bool InsertMode() const { return insertMode_; }
    void SetInsertMode(bool on);
    TUiCaret* InsCaretType() const { return ins_; }
    TUiCaret* OvrCaretType() const { return ovr_; }
    void SetInsCaretType(TUiCaret* caret);
    void SetOvrCaretType(TUiCaret* caret);

private:
    TUiCaret* ins_ = nullptr;
    TUiCaret* ovr_ = nullptr;
    bool insertMode_ = true;
};

}  // namespace nv
