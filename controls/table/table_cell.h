#pragma once
// The contract between a table grid and the cell components that paint and
// edit its cells. The grid never paints a cell itself: each column names a
// cell component, the grid fetches a reference to the program's own value of
// a cell (never owning it) and hands it to the component.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/base/ui_base.h"
#include "editor/base/window_messages.h"
#include "platform/base/drawing_types.h"
#include "platform/base/set.h"
#include "platform/gui/canvas.h"
#include "platform/gui/font.h"

namespace nv {

using platform::TCanvas;
using platform::TColor;
using platform::TFont;
using platform::TRect;

enum TUiTblAccess : uint8_t { otxDefault, otxNormal, otxReadOnly, otxInvisible };
enum TUiTblAdjust : uint8_t {
    otaDefault, otaTopLeft, otaTopCenter, otaTopRight, otaCenterLeft, otaCenter, otaCenterRight,
    otaBottomLeft, otaBottomCenter, otaBottomRight
};
enum TUiTextStyle : uint8_t { tsFlat, tsRaised, tsLowered };
enum TUiTblOption {
    otoBrowseRow, otoNoRowResizing, otoNoColResizing, otoTabToArrow, otoEnterToArrow, otoAlwaysEditing,
    otoNoSelection, otoMouseDragSelect, otoRowSelection, otoColSelection, otoThumbTrack, otoAllowColMoves,
    otoAllowRowMoves
};
using TUiTblOptionSet = platform::Set<TUiTblOption>;
// Why the grid fetches a cell's data.
enum TUiCellDataPurpose { dpPaint, dpEdit, dpSave };
// The frame of an in-place editor.
enum TUiTblEditorStyle { esPlain, esBordered, es3D };
// What an editor does with a key: keep it, decide per key, or give it to the table.
enum : uint8_t { kaEditor = 0, kaNavigation = 1, kaTable = 2 };

// No colour set yet.
constexpr TColor kNoCellColor = 0x02FFFFFF;

// A cell's value as the program keeps it: where it is and how many bytes
// are there. A cell reads and writes at most `capacity` bytes, so a form
// whose buffer is smaller than the cell's layout is refused, not overrun.
struct TUiCellData {
    void* data = nullptr;
    size_t capacity = 0;
    bool Holds(size_t bytes) const { return data && capacity >= bytes; }
};

// What the grid resolves for one cell before painting or editing it.
struct TUiCellAttributes {
    TUiTblAccess Access = otxDefault;
    TUiTblAdjust Adjust = otaDefault;
    TColor Color = kNoCellColor;
    TFont Font;
    TColor FontColor = platform::clWindowText;
    TColor TextHiColor = platform::clBtnHighlight;
    TUiTextStyle TextStyle = tsFlat;
};

class TUiTableAncestor;
class TUiBaseTableCell;

using TCellPaintNotifyEvent =
    std::function<void(TComponent* sender, TCanvas& tableCanvas, const TRect& cellRect, int rowNum, int colNum,
                       const TUiCellAttributes& cellAttr, TUiCellData data, bool& doneIt)>;

class TUiTableCellAncestor : public TComponent {
public:
    using TComponent::TComponent;
    // Tells the table that something visible changed.
    void Changed();
    virtual void ChangeScale(int m, int d) {}
    virtual void TableChanged() = 0;

protected:
    friend class TUiTableAncestor;
    std::function<void(TComponent* sender)> tableHook_;
};

class TUiBaseTableCell : public TUiTableCellAncestor {
public:
    explicit TUiBaseTableCell(TComponent* owner);
    ~TUiBaseTableCell() override;

    TUiTblAccess Access() const { return access_; }
    void SetAccess(TUiTblAccess v);
    TUiTblAdjust Adjust() const { return adjust_; }
    void SetAdjust(TUiTblAdjust v);
    // The table's colour while TableColor holds, fetched when still pending.
    TColor Color();
    void SetColor(TColor v);
    TFont& Font();
    void SetFont(const TFont& f);
    // Changes the font's size (and so stops following the table's font).
    void SetFontSize(int points);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& v) { hint_ = v; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v) { showHint_ = v; }
    int Margin() const { return margin_; }
    void SetMargin(int v);
    bool TableColor() const { return tableColor_; }
    void SetTableColor(bool v);
    bool TableFont() const { return tableFont_; }
    void SetTableFont(bool v);
    TColor TextHiColor() const { return textHiColor_; }
    void SetTextHiColor(TColor v);
    TUiTextStyle TextStyle() const { return textStyle_; }
    void SetTextStyle(TUiTextStyle v);
    bool AcceptActivationClick() const { return acceptActivationClick_; }
    void SetAcceptActivationClick(bool v) { acceptActivationClick_ = v; }
    std::string About() const { return "v3.06"; }

    TUiTableAncestor* Table() const { return table_; }
    void SetTable(TUiTableAncestor* table);
    int ReferenceCount() const { return refCount_; }
    void AddReference();
    void ReleaseReference();

    // Table queries; 0 or false while the table has no window.
    bool TableOptionTabToArrow() const;
    bool TableOptionEnterToArrow() const;
    int TableLockedCols() const;
    int TableLockedRows() const;
    int TableActiveCol() const;
    int TableActiveRow() const;
    void PassKeyToTable(const TWMKey& msg) const;

    // Owner drawing first; PaintCell when it did not do the work.
    void DrawCell(TCanvas& tableCanvas, const TRect& cellRect, int rowNum, int colNum,
                  const TUiCellAttributes& cellAttr, TUiCellData data);

    // The overridable protocol.
    void TableChanged() override;
    void ChangeScale(int m, int d) override;
    virtual TWinControl* GetEditorControl() const { return nullptr; }
    virtual void PaintCell(TCanvas& tableCanvas, const TRect& cellRect, int rowNum, int colNum,
                           const TUiCellAttributes& cellAttr, TUiCellData data);
    virtual WindowHandle GetEditorWindow() const { return 0; }
    virtual void HideEditor() {}
    virtual void ShowEditorAt(const TRect& cellRect) {}
    virtual bool CanStopEditing(bool saveValue) { return true; }
    virtual uint8_t FilterTableKey(TWMKey& msg);
    virtual void SaveEditedData(TUiCellData data) {}
    virtual void StartEditing(int rowNum, int colNum, const TRect& cellRect, const TUiCellAttributes& cellAttr,
                              TUiTblEditorStyle cellStyle, TUiCellData data) {}
    virtual void StopEditing(bool saveValue, TUiCellData data) {}
    virtual bool DoOwnerDraw(TCanvas& tableCanvas, const TRect& cellRect, int rowNum, int colNum,
                             const TUiCellAttributes& cellAttr, TUiCellData data);
    // The cell's own view of a cell, then the table's rules, then defaults.
    virtual void ResolveAttributes(int rowNum, int colNum, TUiCellAttributes& cellAttr);

    void Notification(TComponent* c, TOperation op) override;

    TCellPaintNotifyEvent OnOwnerDraw;

private:
    intptr_t Query(uint32_t msg) const;
    void FetchColor();
    void FetchFont();

    TUiTblAccess access_ = otxDefault;
    TUiTblAdjust adjust_ = otaDefault;
    TColor color_ = platform::clBtnFace;
    TFont font_;
    std::string hint_;
    bool showHint_ = false;
    int margin_ = 4;
    TUiTableAncestor* table_ = nullptr;
    bool tableColor_ = true;
    bool tableFont_ = true;
    TColor textHiColor_ = platform::clBtnHighlight;
    TUiTextStyle textStyle_ = tsFlat;
    bool acceptActivationClick_ = false;
    int refCount_ = 0;
    bool colorPending_ = true;
    bool fontPending_ = true;
};

// Whether a stored name's owner part names a form: the form has no name, the
// names are equal, or the form's name cut before its last "_" is (a second
// instance of a form carries the first one's name with "_2"). Case counts.
bool CellOwnerMatchesForm(const std::string& ownerPart, const std::string& formName);
// The owner part (the form's name when there is no ".") and the cell part of
// a stored cell name.
void SplitStoredCellName(const std::string& name, const std::string& formName, std::string& ownerPart,
                         std::string& cellPart);

// The grid's ancestor: the cells it uses, and the three operations the grid
// implements.
class TUiTableAncestor : public TUiCustomControlEx {
public:
    explicit TUiTableAncestor(TComponent* owner);
    ~TUiTableAncestor() override;

    void RegisterCell(TUiTableCellAncestor* cell);
    void UnregisterCell(TUiTableCellAncestor* cell);
    const std::vector<TUiTableCellAncestor*>& RegisteredCells() const { return cells_; }
    void RefreshCells();
    void ChangeScale(int m, int d);

    // "CellData": one name per registered cell, "<owner>.<cell>" (the cell's
    // name alone when its owner has none).
    std::vector<std::string> WriteCellData() const;
    // Keeps the names until ResolveCellData finds the cells.
    void ReadCellData(const std::vector<std::string>& names);
    void ResolveCellData();
    // The rule for stored cell names, also used for the columns' cells: each
    // name found on the grid's form (then on `dataModules`) as a component
    // `accept` takes is handed to `action` and leaves the list.
    void ResolveStoredNames(std::vector<std::string>& names,
                            const std::function<bool(TComponent*)>& accept,
                            const std::function<void(TComponent*)>& action) const;
    // The application's data modules, searched after the form.
    static std::vector<TComponent*>& DataModules();

    virtual void CellChanged(TComponent* sender) = 0;
    virtual uint8_t FilterKey(TWMKey& msg) = 0;
    virtual void GetCellAttributes(int rowNum, int colNum, TUiCellAttributes& cellAttr) = 0;
    // What the cells' queries read (the grid's answers to the query messages).
    virtual TColor TableColorValue() const = 0;
    virtual const TFont& TableFontValue() const = 0;

    // A cell that goes is no longer used.
    void Notification(TComponent* c, TOperation op) override;

protected:
    void WndProc(Msg& msg) override;
    // The grid's answers to the other query messages.
    virtual intptr_t AnswerQuery(uint32_t msg) { return 0; }

private:
    std::vector<TUiTableCellAncestor*> cells_;
    std::vector<std::string> pendingNames_;
};

}  // namespace nv
