#pragma once
// A grid of texts on the table control, for the forms of the features: locked
// heading rows, an optional row-number column and text columns whose values
// this object holds (the table itself stores none). Editable grids give
// each cell a buffer of MaxLength characters, read-only ones show any length.
#include <functional>
#include <string>
#include <vector>

#include "controls/table/table_grid.h"
#include "controls/table/text_cells.h"

namespace nv {

class TTextGrid {
public:
    struct TShape {
        int HeadingRows = 1;
        bool RowNumbers = false;  // a locked first column numbering the data rows
        int TextColumns = 1;
        int MaxLength = 0;  // editable cells of at most this many characters; 0: read-only
    };
    // The table is made on owner's form (with the form's controller, made when
    // it has none) and placed by the caller. The grid goes before its form.
    // table: one made by the caller (a class of its own) on owner's form.
    TTextGrid(platform::TComponent* owner, const TShape& shape, TUiTable* table = nullptr);
    ~TTextGrid();
    TTextGrid(const TTextGrid&) = delete;
    TTextGrid& operator=(const TTextGrid&) = delete;

    TUiTable& Table() { return *table_; }
    // Data rows (the table rows below the headings).
    int RowCount() const { return static_cast<int>(cells_.size()); }
    void SetRowCount(int rows);
    void RemoveRows(int first, int count);
    // Text columns count from 0 (the row-number column is none of them).
    std::string Text(int row, int col) const;
    void SetText(int row, int col, const std::string& text);
    // A heading cell by table column.
    void SetHeading(int headingRow, int tableCol, const std::string& text);
    std::string Heading(int headingRow, int tableCol) const;
    // Table row and column of a data row and text column.
    int TableRow(int row) const { return row + shape_.HeadingRows; }
    int TableCol(int col) const { return col + (shape_.RowNumbers ? 1 : 0); }
    int DataRow(int tableRow) const { return tableRow - shape_.HeadingRows; }
    int TextCol(int tableCol) const { return tableCol - (shape_.RowNumbers ? 1 : 0); }
    // The string cell of the text columns (its font and alignment).
    TUiTCString& TextCell() { return *text_; }

private:
    using Cell = std::string;  // the text and its NUL, padded to the cell's capacity
    Cell Make(const std::string& text) const;
    void Refresh();

    TShape shape_;
    TUiTable* table_ = nullptr;
    TUiTCColHead* head_ = nullptr;
    TUiTCRowHead* numbers_ = nullptr;
    TUiTCString* text_ = nullptr;
    std::vector<std::vector<Cell>> headings_;
    std::vector<std::vector<Cell>> cells_;
};

}  // namespace nv
