#pragma once
// The grid's colours of locked, active, editing and selected cells, and the
// pens of its grid lines and active-cell frame. Each reports a change through
// one hook; the grid repaints.
#include <functional>

#include "controls/table/table_rows.h"
#include "platform/base/drawing_types.h"
#include "platform/gui/canvas.h"

namespace nv {

using platform::TColor;
using platform::TPenStyle;

class TUiTableColors {
public:
    TColor ActiveFocused() const { return c_[0]; }
    TColor ActiveFocusedText() const { return c_[1]; }
    TColor ActiveUnfocused() const { return c_[2]; }
    TColor ActiveUnfocusedText() const { return c_[3]; }
    TColor Locked() const { return c_[4]; }
    TColor LockedText() const { return c_[5]; }
    TColor Editing() const { return c_[6]; }
    TColor EditingText() const { return c_[7]; }
    TColor Selected() const { return c_[8]; }
    TColor SelectedText() const { return c_[9]; }
    void SetActiveFocused(TColor v) { Set(0, v); }
    void SetActiveFocusedText(TColor v) { Set(1, v); }
    void SetActiveUnfocused(TColor v) { Set(2, v); }
    void SetActiveUnfocusedText(TColor v) { Set(3, v); }
    void SetLocked(TColor v) { Set(4, v); }
    void SetLockedText(TColor v) { Set(5, v); }
    void SetEditing(TColor v) { Set(6, v); }
    void SetEditingText(TColor v) { Set(7, v); }
    void SetSelected(TColor v) { Set(8, v); }
    void SetSelectedText(TColor v) { Set(9, v); }
    void Assign(const TUiTableColors& source);
    std::function<void(void* sender)> OnChange;

private:
    void Set(int k, TColor v);
    TColor c_[10] = {platform::clHighlight, platform::clHighlightText, platform::clHighlight,
                     platform::clHighlightText, platform::clBtnFace,   platform::clWindowText,
                     platform::clBtnFace,   platform::clWindowText,    platform::clHighlight,
                     platform::clHighlightText};
};

class TUiGridPen {
public:
    TUiGridPen() = default;
    TUiGridPen(TColor normal, TPenStyle style, TGridEffect effect)
        : normal_(normal), style_(style), effect_(effect) {}
    TColor NormalColor() const { return normal_; }
    TColor SecondColor() const { return second_; }
    TPenStyle Style() const { return style_; }
    TGridEffect Effect() const { return effect_; }
    void SetNormalColor(TColor v);
    void SetSecondColor(TColor v);
    void SetStyle(TPenStyle v);
    void SetEffect(TGridEffect v);
    void Assign(const TUiGridPen& source);
    std::function<void(void* sender)> OnChange;

private:
    void Changed() {
        if (OnChange) OnChange(this);
    }
    TColor normal_ = platform::clBtnShadow;
    TColor second_ = platform::clBtnHighlight;
    TPenStyle style_ = TPenStyle::psSolid;
    TGridEffect effect_ = geBoth;
};

class TUiGridPenSet {
public:
    TUiGridPen& NormalGrid() { return normal_; }
    TUiGridPen& LockedGrid() { return locked_; }
    TUiGridPen& CellWhenFocused() { return focused_; }
    TUiGridPen& CellWhenUnfocused() { return unfocused_; }
    void Assign(const TUiGridPenSet& source);
    // One hook on all four pens.
    void SetOnChange(const std::function<void(void* sender)>& hook);

private:
    TUiGridPen normal_{platform::clBtnShadow, TPenStyle::psDot, geBoth};
    TUiGridPen locked_{platform::clBtnShadow, TPenStyle::psSolid, ge3D};
    TUiGridPen focused_{platform::clBlack, TPenStyle::psSolid, geBoth};
    TUiGridPen unfocused_{platform::clBlack, TPenStyle::psDash, geBoth};
};

}  // namespace nv
