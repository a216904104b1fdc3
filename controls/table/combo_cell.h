#pragma once
// The combo-box cell: its value is chosen from a list. It paints the chosen
// item's text like a string cell, with a drop-down button on the active cell
// (or a small arrow on every other cell), and edits with an in-place combo
// box that the table places over the cell, always 24 pixels high.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/table/editing_cell.h"
#include "controls/table/text_cells.h"
#include "platform/gui/combo_box.h"

namespace nv {

using platform::TComboBoxStyle;

// A combo cell's value as OnGetCellData hands it out (capacity at least the
// record's size): the chosen item (-1 for none) and a counted text (a length
// byte and up to 255 characters) for what was typed or, where the cell saves
// it, the item's text.
struct TUiComboCellData {
    int32_t Index = -1;
    uint8_t Value[256] = {};
};
// With UseRunTimeItems: the choices come with the value.
struct TUiComboRunTimeCellData {
    int32_t Index = -1;
    std::vector<std::string> Items;
    uint8_t Value[256] = {};
};

class TUiTCCustomComboBox;

// The in-place editor of a combo cell. Its keys (those of the edit part
// with csDropDown and csSimple, else the box's own) pass the cell's key
// filter first: a key for the table is posted to it and the editor does not
// take it.
class TUiTCComboBoxEdit : public platform::TComboBox {
public:
    TUiTCComboBoxEdit(TComponent* owner, TWinControl* parent, TComboBoxStyle style)
        : platform::TComboBox(owner, parent, style) {}
    TUiTCCustomComboBox* Cell = nullptr;
    void WndProc(Msg& msg) override;

protected:
    bool EditKeyDown(uint16_t key) override { return FilterKey(key, 0); }
    bool BoxKeyDown(uint16_t key) override { return FilterKey(key, 0); }
    void EditCharTyped(char) override { CharTyped(); }

private:
    // True when the key went to the table.
    bool FilterKey(uint16_t key, int32_t keyData);
    // AutoAdvanceChar: a full text moves on to the next cell.
    void CharTyped();
};

class TUiTCCustomComboBox : public TUiEditingCell<TUiTCBaseString, TUiTCComboBoxEdit>, public TUiCellFocusEvents {
public:
    // The editor's height, whatever the row's.
    static constexpr int kEditorHeight = 24;

    explicit TUiTCCustomComboBox(TComponent* owner);
    ~TUiTCCustomComboBox() override;

    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(const std::vector<std::string>& items);
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle v) { style_ = v; }
    bool Sorted() const { return sorted_; }
    void SetSorted(bool v);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int v) { dropDownCount_ = v; }
    // 0: no limit (what was typed is kept whole, up to the 255 a value holds).
    uint16_t MaxLength() const { return maxLength_; }
    void SetMaxLength(uint16_t v) { maxLength_ = v; }
    bool SaveStringValue() const { return saveStringValue_; }
    void SetSaveStringValue(bool v) { saveStringValue_ = v; }
    bool UseRunTimeItems() const { return useRunTimeItems_; }
    void SetUseRunTimeItems(bool v) { useRunTimeItems_ = v; }
    bool ShowArrow() const { return showArrow_; }
    void SetShowArrow(bool v);
    bool HideButton() const { return hideButton_; }
    void SetHideButton(bool v) { hideButton_ = v; }
    bool AutoAdvanceChar() const { return autoAdvanceChar_; }
    void SetAutoAdvanceChar(bool v) { autoAdvanceChar_ = v; }
    bool AutoAdvanceLeftRight() const { return autoAdvanceLeftRight_; }
    void SetAutoAdvanceLeftRight(bool v) { autoAdvanceLeftRight_ = v; }
    std::function<void()> OnChange;
    std::function<void()> OnDropDown;
    // Handed to the editor for the owner-drawn styles (Sender: the editor).
    platform::TDrawItemEvent OnDrawItem;
    platform::TMeasureItemEvent OnMeasureItem;
    // OnEnter and OnExit run when the editor gains and loses the focus; the
    // key and mouse events are the editor's while it edits (Sender: the
    // editor). Keys the table takes from the editor still run OnKeyDown.
    platform::TNotifyEvent OnClick;
    platform::TNotifyEvent OnDblClick;
    platform::TKeyEvent OnKeyDown;
    platform::TKeyPressEvent OnKeyPress;
    platform::TKeyEvent OnKeyUp;
    platform::TMouseEvent OnMouseDown;
    platform::TMouseMoveEvent OnMouseMove;
    platform::TMouseEvent OnMouseUp;

    // The styles without an edit part: csDropDownList and the owner-drawn ones.
    bool ListStyle() const { return !Editable(); }

    // The width of the drop-down button (the arrow's width + 11).
    int ButtonWidth() const;
    // The text a cell with this data shows (empty without data).
    std::string DisplayText(TUiCellData data) const;

    void PaintCell(TCanvas& canvas, const TRect& cellRect, int rowNum, int colNum, const TUiCellAttributes& cellAttr,
                   TUiCellData data) override;
    void ShowEditorAt(const TRect& r) override;
    void SaveEditedData(TUiCellData data) override;
    void StartEditing(int rowNum, int colNum, const TRect& cellRect, const TUiCellAttributes& cellAttr,
                      TUiTblEditorStyle cellStyle, TUiCellData data) override;
    void StopEditing(bool saveValue, TUiCellData data) override;
    // A new editor on the table, owned by it.
    virtual TUiTCComboBoxEdit* CreateEditor();

private:
    // The styles with an edit part: what was typed is a value of its own.
    bool Editable() const { return style_ == TComboBoxStyle::csDropDown || style_ == TComboBoxStyle::csSimple; }
    // The record's parts within the data's capacity (null when it does not fit).
    int32_t* IndexOf(TUiCellData data) const;
    uint8_t* ValueOf(TUiCellData data) const;
    const std::vector<std::string>& ListOf(TUiCellData data) const;
    void DrawButton(TCanvas& canvas, const TRect& cellRect);
    void DrawSmallArrow(TCanvas& canvas, const TRect& cellRect, const TUiCellAttributes& cellAttr);

    std::vector<std::string> items_;
    TComboBoxStyle style_ = TComboBoxStyle::csDropDown;
    bool sorted_ = false;
    int dropDownCount_ = 8;
    uint16_t maxLength_ = 0;
    bool saveStringValue_ = false;
    bool useRunTimeItems_ = false;
    bool showArrow_ = false;
    bool hideButton_ = false;
    bool autoAdvanceChar_ = false;
    bool autoAdvanceLeftRight_ = false;
    std::shared_ptr<const platform::TBitmap> arrow_;
};

class TUiTCComboBox : public TUiTCCustomComboBox {
public:
    using TUiTCCustomComboBox::TUiTCCustomComboBox;
};

}  // namespace nv
