#include "controls/table/text_grid.h"

#include <cstring>

namespace nv {

TTextGrid::TTextGrid(platform::TComponent* owner, const TShape& shape, TUiTable* table) : shape_(shape) {
    if (!FindController(owner)) new TUiController(owner);
    table_ = table ? table : new TUiTable(owner);
    head_ = new TUiTCColHead(owner);
    head_->SetShowLetters(false);
    head_->SetUseASCIIZStrings(true);
    text_ = new TUiTCString(owner);
    text_->SetUseASCIIZStrings(true);
    if (shape_.MaxLength > 0) {
        text_->SetMaxLength(static_cast<uint16_t>(shape_.MaxLength));
        // Data entry: Tab, and the arrows at the ends of the text, keep what
        // was typed and go on to the next cell.
        table_->SetOptions(table_->Options().Include(otoTabToArrow));
        text_->SetAutoAdvanceLeftRight(true);
    } else {
        text_->SetAccess(otxReadOnly);
    }
    const int columns = shape_.TextColumns + (shape_.RowNumbers ? 1 : 0);
    table_->SetColCount(columns);
    table_->SetLockedRows(shape_.HeadingRows);
    table_->SetLockedCols(shape_.RowNumbers ? 1 : 0);
    table_->SetLockedRowsCell(head_);
    for (int c = 0; c < columns; ++c) table_->Columns().Column(c)->SetDefaultCell(text_);
    if (shape_.RowNumbers) {
        numbers_ = new TUiTCRowHead(owner);
        table_->Columns().Column(0)->SetDefaultCell(numbers_);
    }
    headings_.assign(static_cast<size_t>(shape_.HeadingRows), std::vector<Cell>(static_cast<size_t>(columns)));
    table_->OnGetCellData = [this](platform::TComponent*, int r, int c, TUiCellDataPurpose, TUiCellData& d) {
        std::string* cell = nullptr;
        if (r < shape_.HeadingRows) {
            if (r >= 0 && c >= 0 && c < static_cast<int>(headings_[static_cast<size_t>(r)].size()))
                cell = &headings_[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (cell && cell->empty()) cell = nullptr;  // no text: the heading cell shows none
        } else {
            const int row = DataRow(r), col = TextCol(c);
            if (row >= 0 && row < RowCount() && col >= 0 && col < shape_.TextColumns)
                cell = &cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
        }
        if (cell) d = {cell->data(), cell->size()};
    };
    SetRowCount(1);
}

TTextGrid::~TTextGrid() {
    table_->StopEditing(false);
    // The values go with this object, and so (usually) do the handlers' captures.
    table_->OnGetCellData = nullptr;
    table_->OnGetCellAttributes = nullptr;
    table_->OnActiveCellChanged = nullptr;
}

TTextGrid::Cell TTextGrid::Make(const std::string& text) const {
    std::string t = shape_.MaxLength > 0 ? text.substr(0, static_cast<size_t>(shape_.MaxLength)) : text;
    const size_t capacity = std::max(t.size(), static_cast<size_t>(shape_.MaxLength)) + 1;
    t.resize(capacity, '\0');
    return t;
}

void TTextGrid::Refresh() {
    table_->SetRowLimit(shape_.HeadingRows + std::max(RowCount(), 1));
    table_->InvalidateTable();
}

void TTextGrid::SetRowCount(int rows) {
    cells_.resize(static_cast<size_t>(std::max(rows, 0)),
                  std::vector<Cell>(static_cast<size_t>(shape_.TextColumns), Make("")));
    Refresh();
}

void TTextGrid::RemoveRows(int first, int count) {
    if (first < 0 || count <= 0 || first >= RowCount()) return;
    const int last = std::min(RowCount(), first + count);
    cells_.erase(cells_.begin() + first, cells_.begin() + last);
    Refresh();
}

std::string TTextGrid::Text(int row, int col) const {
    if (row < 0 || row >= RowCount() || col < 0 || col >= shape_.TextColumns) return {};
    const Cell& c = cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
    return std::string(c.data(), strnlen(c.data(), c.size()));
}

void TTextGrid::SetText(int row, int col, const std::string& text) {
    if (row < 0 || row >= RowCount() || col < 0 || col >= shape_.TextColumns) return;
    cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = Make(text);
    table_->InvalidateCell(TableRow(row), TableCol(col));
}

void TTextGrid::SetHeading(int headingRow, int tableCol, const std::string& text) {
    if (headingRow < 0 || headingRow >= shape_.HeadingRows || tableCol < 0 ||
        tableCol >= static_cast<int>(headings_[0].size()))
        return;
    headings_[static_cast<size_t>(headingRow)][static_cast<size_t>(tableCol)] = text.empty() ? Cell() : text + '\0';
    table_->InvalidateCell(headingRow, tableCol);
}

std::string TTextGrid::Heading(int headingRow, int tableCol) const {
    if (headingRow < 0 || headingRow >= shape_.HeadingRows || tableCol < 0 ||
        tableCol >= static_cast<int>(headings_[0].size()))
        return {};
    const Cell& c = headings_[static_cast<size_t>(headingRow)][static_cast<size_t>(tableCol)];
    return std::string(c.data(), strnlen(c.data(), c.size()));
}

}  // namespace nv
