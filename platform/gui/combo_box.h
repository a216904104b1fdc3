#pragma once
// The combo box: an edit with a list that drops down (csDropDown) or that
// is always shown under the edit, as far as the box's height lets it
// (csSimple), or a drop-down list without an edit (csDropDownList, and
// owner-drawn with every item of one height, csOwnerDrawFixed, or each of
// its own, csOwnerDrawVariable). OnChange runs when the user picks an item
// or edits the text; setting the items or the index from code runs
// nothing. Text is CP1252.
//
// An owner-drawn combo box paints its items itself: the toolkit draws the
// frame and the button, and DrawItem paints each item of the open list and
// the chosen item in the closed box (odComboBoxEdit) on a canvas whose
// origin is the item's top left; MeasureItem gives each item's height.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/set.h"
#include "platform/base/virtual_keys.h"
#include "platform/gui/canvas.h"
#include "platform/gui/component.h"

namespace nv::platform {

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

enum class TOwnerDrawStateItem {
    odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive, odNoAccel,
    odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit
};
using TOwnerDrawState = Set<TOwnerDrawStateItem>;

class TComboBox;
// OnDrawItem paints item Index (-1: none chosen, in the closed box) into Rect
// of the canvas; OnMeasureItem gives item Index's height (csOwnerDrawVariable).
using TDrawItemEvent =
    std::function<void(TComboBox* control, TCanvas& canvas, int index, const TRect& rect, TOwnerDrawState state)>;
using TMeasureItemEvent = std::function<void(TComboBox* control, int index, int& height)>;
// The box's own key and mouse events (Sender: the box). A key handler that
// sets the key to 0 keeps it from the box; a mouse button is 0 left, 1 right,
// 2 middle, at x, y in the box.
using TNotifyEvent = std::function<void(TComponent* sender)>;
using TKeyEvent = std::function<void(TComponent* sender, uint16_t& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TComponent* sender, char& key)>;
using TMouseEvent = std::function<void(TComponent* sender, int button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TComponent* sender, TShiftState shift, int x, int y)>;

class TComboBox : public TWinControl {
public:
    TComboBox(TComponent* owner, TWinControl* parent, TComboBoxStyle style = TComboBoxStyle::csDropDownList);
    ~TComboBox() override;

    void SetItems(const std::vector<std::string>& items);
    std::vector<std::string> Items() const;
    int Count() const;
    int ItemIndex() const;  // -1: none (also once the user typed into the closed box's edit part)
    void SetItemIndex(int index);
    std::string Text() const;
    void SetText(const std::string& text);
    void SetHint(const std::string& hint);
    // The width asked for, in characters of the list's font.
    void SetMinimumChars(int chars);
    // The edit part's selection (csDropDown; 0 for a drop-down list).
    int SelStart() const;
    int SelLength() const;
    // The most items the open list shows before it scrolls.
    void SetDropDownCount(int n);
    // The most characters the edit part takes (0: no limit).
    void SetMaxLength(int n);
    // As the user picking an item (runs Picked).
    void Pick(int index);

    void InsertItem(int index, const std::string& text);  // index past the end appends
    void DeleteItem(int index);
    std::string Item(int index) const;
    // The first item beginning with (FindString) or equal to (FindStringExact)
    // the text, ignoring ASCII case, searched from index after..end; -1 when none.
    int FindString(const std::string& text, int after = -1) const;
    int FindStringExact(const std::string& text, int after = -1) const;
    // The edit part's selection (csDropDown).
    void SetSelection(int start, int length);
    bool DroppedDown() const;
    void SetDroppedDown(bool on);

    TComboBoxStyle ComboStyle() const { return style_; }
    // The edit part's styles (csDropDown, csSimple).
    bool HasEditPart() const { return style_ == TComboBoxStyle::csDropDown || style_ == TComboBoxStyle::csSimple; }
    bool OwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(bool on);
    // Items are measured again and the box repainted.
    void ItemsChanged();
    // OnDrawItem where one is set, else the item's text on the window colour
    // (highlighted when selected).
    virtual void DrawItem(TCanvas& canvas, int index, const TRect& rect, TOwnerDrawState state);
    // 16 pixels; csOwnerDrawVariable hands that to OnMeasureItem first.
    virtual int MeasureItem(int index);

    std::function<void()> OnChange;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;
    // The list is about to open / has closed.
    std::function<void()> OnDropDown;
    std::function<void()> OnCloseUp;
    // From the box and its edit part alike. OnKeyDown runs before the
    // control's own key handling (EditKeyDown, BoxKeyDown); OnKeyPress for a
    // key that types a character; OnClick after the left button went up over
    // the box, OnDblClick on its second press.
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    // The user chose an item from the list (also the one already chosen):
    // runs OnChange.
    virtual void Picked();
    // A key pressed in the edit part (csDropDown, csSimple), before the edit
    // takes it; true keeps it from the edit and the box (it types nothing).
    virtual bool EditKeyDown(uint16_t) { return false; }
    // A key pressed in a box without an edit part, before the box takes it;
    // true keeps it from the box.
    virtual bool BoxKeyDown(uint16_t) { return false; }
    // A character typed in the edit part, after the edit took it.
    virtual void EditCharTyped(char) {}
    // Owner-drawn boxes only: paints the whole box in place of the toolkit
    // (true when it did); the canvas covers the box, origin at its top left.
    virtual bool PaintBox(TCanvas&) { return false; }
    // Paints over the toolkit's picture of the box (or over PaintBox's).
    virtual void PaintOverBox(TCanvas&) {}
    // The mouse came over the box or its edit part.
    virtual void MouseEntered() {}
    // Before OnDropDown / after OnCloseUp.
    virtual void DroppingDown() {}
    virtual void ClosedUp() {}
    // The box's window messages from the toolkit's events reach WndProc:
    // WM_SETFOCUS and WM_KILLFOCUS (not for the list opening), and
    // WM_MOUSEWHEEL after the box took the wheel (delta in the high word of
    // wParam, the screen position in lParam).

private:
    TComboBoxStyle style_;
    bool ownerDraw_ = false;
    friend class ComboBoxHooks;
};

}  // namespace nv::platform
