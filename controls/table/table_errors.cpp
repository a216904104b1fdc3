#include "controls/table/table_errors.h"

namespace nv {

// The family's string table holds no text for these two, so they say what
// went wrong themselves rather than "Unknown".
EUiTable EUiTable::RowOutOfRange(int row, int limit) {
    return EUiTable("Row " + std::to_string(row) + " is out of range (the table has " + std::to_string(limit) +
                    (limit == 1 ? " row)" : " rows)"));
}

EUiTable EUiTable::TooManyColumns() { return EUiTable("The table cannot hold more columns"); }

}  // namespace nv
