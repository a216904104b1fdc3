#pragma once
// The cells that show text: the base that draws a text with alignment,
// margin, word wrap and a flat, raised or lowered look; the read-only column
// and row headings that make their own texts; and the editable string cell
// with its in-place edit box.
#include <memory>
#include <string>
#include <vector>

#include "controls/table/editing_cell.h"
#include "controls/table/table_cell.h"
#include "controls/table/table_rows.h"
#include "platform/gui/edit.h"

namespace nv {

class TUiTCBaseString : public TUiBaseTableCell {
public:
    explicit TUiTCBaseString(TComponent* owner) : TUiBaseTableCell(owner) {}
    // With true a cell's data is a NUL-terminated text, else a counted one
    // (a length byte and up to 255 characters).
    bool UseASCIIZStrings() const { return asciiz_; }
    void SetUseASCIIZStrings(bool v);
    bool UseWordWrap() const { return wordWrap_; }
    void SetUseWordWrap(bool v);
    std::function<void(TComponent* sender)> OnChange;

    void PaintCell(TCanvas& canvas, const TRect& cellRect, int rowNum, int colNum, const TUiCellAttributes& cellAttr,
                   TUiCellData data) override;
    void DrawCellText(TCanvas& canvas, const TRect& cellRect, const std::string& text,
                      const TUiCellAttributes& cellAttr);

    // The text a cell's data holds, read within its capacity.
    std::string ReadText(TUiCellData data) const;
    // Stores a text in the cell's form, cut to what the data holds (and
    // `maxLength` characters when above 0); false when nothing fits.
    bool WriteText(TUiCellData data, const std::string& text, size_t maxLength) const;

private:
    bool asciiz_ = false;
    bool wordWrap_ = false;
};

class TUiTCColHead : public TUiTCBaseString {
public:
    explicit TUiTCColHead(TComponent* owner);
    const std::vector<std::string>& Headings() const { return headings_; }
    void SetHeadings(const std::vector<std::string>& lines);
    bool ShowActiveCol() const { return showActive_; }
    void SetShowActiveCol(bool v);
    bool ShowLetters() const { return showLetters_; }
    void SetShowLetters(bool v);
    // The heading lines move with their columns.
    void ColumnsChanged(int colNum1, int colNum2, TUiTblActions action);
    // What the heading of a column shows.
    std::string HeadingText(int colNum, TUiCellData data) const;
    void PaintCell(TCanvas& canvas, const TRect& cellRect, int rowNum, int colNum, const TUiCellAttributes& cellAttr,
                   TUiCellData data) override;

private:
    std::vector<std::string> headings_;
    bool showActive_ = false;
    bool showLetters_ = true;
};

class TUiTCRowHead : public TUiTCBaseString {
public:
    explicit TUiTCRowHead(TComponent* owner);
    bool ShowActiveRow() const { return showActive_; }
    void SetShowActiveRow(bool v);
    bool ShowNumbers() const { return showNumbers_; }
    void SetShowNumbers(bool v);
    std::string HeadingText(int rowNum) const;
    void PaintCell(TCanvas& canvas, const TRect& cellRect, int rowNum, int colNum, const TUiCellAttributes& cellAttr,
                   TUiCellData data) override;

private:
    bool showActive_ = false;
    bool showNumbers_ = true;
};

class TUiTCCustomString;

// The in-place editor of a string cell.
class TUiTCStringEdit : public platform::TEdit {
public:
    TUiTCStringEdit(TComponent* owner, TWindow* parent) : platform::TEdit(owner, parent, false) {}
    TUiTCCustomString* Cell = nullptr;
    void WndProc(Msg& msg) override;
};

class TUiTCCustomString : public TUiEditingCell<TUiTCBaseString, TUiTCStringEdit> {
public:
    explicit TUiTCCustomString(TComponent* owner) : TUiEditingCell(owner) {}
    // 0: no limit (what was typed is kept whole).
    uint16_t MaxLength() const { return maxLength_; }
    void SetMaxLength(uint16_t v) { maxLength_ = v; }
    bool AutoAdvanceChar() const { return autoAdvanceChar_; }
    void SetAutoAdvanceChar(bool v) { autoAdvanceChar_ = v; }
    bool AutoAdvanceLeftRight() const { return autoAdvanceLeftRight_; }
    void SetAutoAdvanceLeftRight(bool v) { autoAdvanceLeftRight_ = v; }

    void SaveEditedData(TUiCellData data) override;
    void StartEditing(int rowNum, int colNum, const TRect& cellRect, const TUiCellAttributes& cellAttr,
                      TUiTblEditorStyle cellStyle, TUiCellData data) override;
    void StopEditing(bool saveValue, TUiCellData data) override;
    // A new editor on the table, owned by `owner`.
    virtual TUiTCStringEdit* CreateEditControl(TComponent* owner);

protected:
    void EditorShown() override;

private:
    bool selectOnShow_ = false;
    uint16_t maxLength_ = 0;
    bool autoAdvanceChar_ = false;
    bool autoAdvanceLeftRight_ = false;
};

class TUiTCString : public TUiTCCustomString {
public:
    using TUiTCCustomString::TUiTCCustomString;
};

}  // namespace nv
