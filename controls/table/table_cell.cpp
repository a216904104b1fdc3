#include "controls/table/table_cell.h"

#include <algorithm>

#include "controls/table/table_rows.h"
#include "platform/gui/gui_types.h"
#include "platform/gui/window.h"

namespace nv {

void TUiTableCellAncestor::Changed() {
    if (tableHook_) tableHook_(this);
}

TUiBaseTableCell::TUiBaseTableCell(TComponent* owner) : TUiTableCellAncestor(owner) {}

TUiBaseTableCell::~TUiBaseTableCell() { SetTable(nullptr); }

void TUiBaseTableCell::SetAccess(TUiTblAccess v) {
    if (access_ == v) return;
    access_ = v;
    Changed();
}

void TUiBaseTableCell::SetAdjust(TUiTblAdjust v) {
    if (adjust_ == v) return;
    adjust_ = v;
    Changed();
}

TColor TUiBaseTableCell::Color() {
    if (tableColor_ && colorPending_) FetchColor();
    return color_;
}

void TUiBaseTableCell::SetColor(TColor v) {
    if (v == color_ && !tableColor_) return;
    color_ = v;
    tableColor_ = false;
    colorPending_ = false;
    Changed();
}

TFont& TUiBaseTableCell::Font() {
    if (tableFont_ && fontPending_) FetchFont();
    return font_;
}

void TUiBaseTableCell::SetFont(const TFont& f) {
    font_ = f;
    tableFont_ = false;
    Changed();
}

void TUiBaseTableCell::SetFontSize(int points) {
    font_.SetSize(points);
    tableFont_ = false;
    Changed();
}

void TUiBaseTableCell::SetMargin(int v) {
    if (v < 0 || v == margin_) return;
    margin_ = v;
    Changed();
}

void TUiBaseTableCell::SetTableColor(bool v) {
    if (v == tableColor_) return;
    tableColor_ = v;
    if (v) {
        colorPending_ = true;
        FetchColor();
    }
    Changed();
}

void TUiBaseTableCell::SetTableFont(bool v) {
    if (v == tableFont_) return;
    tableFont_ = v;
    if (v) {
        fontPending_ = true;
        FetchFont();
    }
    Changed();
}

void TUiBaseTableCell::SetTextHiColor(TColor v) {
    if (textHiColor_ == v) return;
    textHiColor_ = v;
    Changed();
}

void TUiBaseTableCell::SetTextStyle(TUiTextStyle v) {
    if (textStyle_ == v) return;
    textStyle_ = v;
    Changed();
}

intptr_t TUiBaseTableCell::Query(uint32_t msg) const {
    if (!table_ || !table_->HandleAllocated()) return 0;
    return platform::SendMessage(table_->Handle(), msg);
}

void TUiBaseTableCell::FetchColor() {
    if (!table_ || !table_->HandleAllocated()) return;  // stays pending
    color_ = static_cast<TColor>(Query(TBLM_GETCOLOR));
    colorPending_ = false;
}

void TUiBaseTableCell::FetchFont() {
    if (!table_ || !table_->HandleAllocated()) return;
    if (const auto* f = reinterpret_cast<const TFont*>(Query(TBLM_GETFONT))) {
        font_ = *f;
        fontPending_ = false;
    }
}

void TUiBaseTableCell::SetTable(TUiTableAncestor* table) {
    if (table == table_) return;
    if (table_ && table_->HandleAllocated())
        platform::SendMessage(table_->Handle(), TBLM_REMOVECELL, 0, reinterpret_cast<intptr_t>(this));
    table_ = table;
    tableHook_ = nullptr;
    refCount_ = 0;
    if (table_) TableChanged();
}

void TUiBaseTableCell::AddReference() {
    if (refCount_ == 0 && table_) table_->RegisterCell(this);
    ++refCount_;
}

void TUiBaseTableCell::ReleaseReference() {
    if (refCount_ <= 0) return;
    if (--refCount_ > 0) return;
    if (table_) table_->UnregisterCell(this);
    table_ = nullptr;
    tableHook_ = nullptr;
}

bool TUiBaseTableCell::TableOptionTabToArrow() const {
    return TUiTblOptionSet::FromBits(static_cast<uint64_t>(Query(TBLM_GETOPTIONS))).Contains(otoTabToArrow);
}

bool TUiBaseTableCell::TableOptionEnterToArrow() const {
    return TUiTblOptionSet::FromBits(static_cast<uint64_t>(Query(TBLM_GETOPTIONS))).Contains(otoEnterToArrow);
}

int TUiBaseTableCell::TableLockedCols() const { return static_cast<int>(Query(TBLM_GETLOCKEDCOLS)); }
int TUiBaseTableCell::TableLockedRows() const { return static_cast<int>(Query(TBLM_GETLOCKEDROWS)); }
int TUiBaseTableCell::TableActiveCol() const { return static_cast<int>(Query(TBLM_GETACTIVECOL)); }
int TUiBaseTableCell::TableActiveRow() const { return static_cast<int>(Query(TBLM_GETACTIVEROW)); }

void TUiBaseTableCell::PassKeyToTable(const TWMKey& msg) const {
    if (table_ && table_->HandleAllocated())
        platform::PostMessage(table_->Handle(), platform::WM_KEYDOWN, msg.CharCode, msg.KeyData);
}

void TUiBaseTableCell::DrawCell(TCanvas& tableCanvas, const TRect& cellRect, int rowNum, int colNum,
                                const TUiCellAttributes& cellAttr, TUiCellData data) {
    if (!DoOwnerDraw(tableCanvas, cellRect, rowNum, colNum, cellAttr, data))
        PaintCell(tableCanvas, cellRect, rowNum, colNum, cellAttr, data);
}

void TUiBaseTableCell::TableChanged() {
    if (!table_) return;
    if (tableFont_) {
        fontPending_ = true;
        FetchFont();
    }
    if (tableColor_) {
        colorPending_ = true;
        FetchColor();
    }
}

void TUiBaseTableCell::ChangeScale(int m, int d) {
    if (m != d && !tableFont_) font_.SetSize(MulDiv(font_.Size(), m, d));
}

void TUiBaseTableCell::PaintCell(TCanvas& tableCanvas, const TRect& cellRect, int, int,
                                 const TUiCellAttributes& cellAttr, TUiCellData) {
    tableCanvas.FillRect(cellRect, cellAttr.Color);
}

uint8_t TUiBaseTableCell::FilterTableKey(TWMKey& msg) {
    if (!table_) return kaEditor;
    return table_->FilterKey(msg);
}

bool TUiBaseTableCell::DoOwnerDraw(TCanvas& tableCanvas, const TRect& cellRect, int rowNum, int colNum,
                                   const TUiCellAttributes& cellAttr, TUiCellData data) {
    if (!OnOwnerDraw) return false;
    bool done = false;
    OnOwnerDraw(this, tableCanvas, cellRect, rowNum, colNum, cellAttr, data, done);
    return done;
}

void TUiBaseTableCell::ResolveAttributes(int rowNum, int colNum, TUiCellAttributes& cellAttr) {
    cellAttr.Access = access_;
    cellAttr.Adjust = adjust_;
    cellAttr.Color = Color();
    cellAttr.Font = Font();
    cellAttr.FontColor = cellAttr.Font.Color();
    cellAttr.TextHiColor = textHiColor_;
    cellAttr.TextStyle = textStyle_;
    if (table_) table_->GetCellAttributes(rowNum, colNum, cellAttr);
    if (cellAttr.Access == otxDefault) cellAttr.Access = otxNormal;
    if (cellAttr.Adjust == otaDefault) cellAttr.Adjust = otaCenterLeft;
    if (cellAttr.Color == kNoCellColor) cellAttr.Color = platform::clBtnFace;
}

void TUiBaseTableCell::Notification(TComponent* c, TOperation op) {
    TUiTableCellAncestor::Notification(c, op);
    if (op == TOperation::opRemove && c == table_) {
        table_ = nullptr;
        tableHook_ = nullptr;
    }
}

bool CellOwnerMatchesForm(const std::string& ownerPart, const std::string& formName) {
    if (formName.empty() || formName == ownerPart) return true;
    const auto cut = formName.rfind('_');
    return cut != std::string::npos && formName.substr(0, cut) == ownerPart;
}

void SplitStoredCellName(const std::string& name, const std::string& formName, std::string& ownerPart,
                         std::string& cellPart) {
    const auto dot = name.find('.');
    if (dot == std::string::npos) {
        ownerPart = formName;
        cellPart = name;
    } else {
        ownerPart = name.substr(0, dot);
        cellPart = name.substr(dot + 1);
    }
}

TUiTableAncestor::TUiTableAncestor(TComponent* owner) : TUiCustomControlEx(owner) {}

TUiTableAncestor::~TUiTableAncestor() {
    // The cells forget this table without telling it anything.
    const auto cells = cells_;
    for (auto* c : cells) c->Notification(this, TOperation::opRemove);
}

void TUiTableAncestor::RegisterCell(TUiTableCellAncestor* cell) {
    if (!cell || std::find(cells_.begin(), cells_.end(), cell) != cells_.end()) return;
    cells_.push_back(cell);
    cell->tableHook_ = [this](TComponent* sender) { CellChanged(sender); };
}

void TUiTableAncestor::UnregisterCell(TUiTableCellAncestor* cell) {
    cells_.erase(std::remove(cells_.begin(), cells_.end(), cell), cells_.end());
}

void TUiTableAncestor::Notification(TComponent* c, TOperation op) {
    TUiCustomControlEx::Notification(c, op);
    if (op == TOperation::opRemove) UnregisterCell(dynamic_cast<TUiTableCellAncestor*>(c));
}

void TUiTableAncestor::RefreshCells() {
    for (auto* c : cells_) c->TableChanged();
}

void TUiTableAncestor::ChangeScale(int m, int d) {
    if (m == d) return;
    for (auto* c : cells_) c->ChangeScale(m, d);
}

std::vector<std::string> TUiTableAncestor::WriteCellData() const {
    std::vector<std::string> names;
    for (const auto* c : cells_) {
        const TComponent* owner = c->Owner();
        names.push_back(owner && !owner->Name().empty() ? owner->Name() + "." + c->Name() : c->Name());
    }
    return names;
}

void TUiTableAncestor::ReadCellData(const std::vector<std::string>& names) { pendingNames_ = names; }

std::vector<TComponent*>& TUiTableAncestor::DataModules() {
    static std::vector<TComponent*> modules;
    return modules;
}

void TUiTableAncestor::ResolveStoredNames(std::vector<std::string>& names,
                                          const std::function<bool(TComponent*)>& accept,
                                          const std::function<void(TComponent*)>& action) const {
    TComponent* form = GetParentForm();
    auto exact = [](const std::string& a, const std::string& b) { return a == b; };
    auto search = [&](TComponent* where, bool formRule) {
        for (size_t k = names.size(); k-- > 0;) {
            std::string owner, cell;
            SplitStoredCellName(names[k], where->Name(), owner, cell);
            if (!(formRule ? CellOwnerMatchesForm(owner, where->Name()) : exact(owner, where->Name()))) continue;
            TComponent* c = where->FindComponent(cell);
            // Component names compare without case there; the stored name must match exactly.
            if (!c || c->Name() != cell || !accept(c)) continue;
            action(c);
            names.erase(names.begin() + static_cast<long>(k));
        }
    };
    if (form) search(form, true);
    for (TComponent* dm : DataModules()) {
        if (names.empty()) break;
        search(dm, false);
    }
}

void TUiTableAncestor::ResolveCellData() {
    if (pendingNames_.empty()) return;
    ResolveStoredNames(
        pendingNames_, [](TComponent* c) { return dynamic_cast<TUiTableCellAncestor*>(c) != nullptr; },
        [this](TComponent* c) { RegisterCell(static_cast<TUiTableCellAncestor*>(c)); });
    pendingNames_.clear();
}

void TUiTableAncestor::WndProc(Msg& msg) {
    switch (msg.id) {
        case TBLM_GETCOLOR: msg.result = TableColorValue(); return;
        case TBLM_GETFONT: msg.result = reinterpret_cast<intptr_t>(&TableFontValue()); return;
        case TBLM_REMOVECELL: Notification(reinterpret_cast<TComponent*>(msg.lParam), TOperation::opRemove); return;
        case TBLM_GETOPTIONS:
        case TBLM_GETLOCKEDCOLS:
        case TBLM_GETLOCKEDROWS:
        case TBLM_GETACTIVECOL:
        case TBLM_GETACTIVEROW: msg.result = AnswerQuery(msg.id); return;
        default: TUiCustomControlEx::WndProc(msg);
    }
}

}  // namespace nv
