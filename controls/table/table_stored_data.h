#pragma once
// The grid's stored rows and columns in a form description: "RowData" (the
// default height, then row, hidden, height for each row with its own entry)
// and "ColData" (width, hidden, whether a cell follows, and its stored name,
// for each column), as the description's value lists: "(30)",
// "(50 False True 'Form.Cell1' 52 False False)".
#include <string>

namespace nv {

class TUiCustomTable;

std::string WriteRowData(TUiCustomTable& table);
// EUiTable for a list that is not one (nothing changes then).
void ReadRowData(TUiCustomTable& table, const std::string& text);
// Resolves names still pending first, so that what is written names the cells in use.
std::string WriteColData(TUiCustomTable& table);
void ReadColData(TUiCustomTable& table, const std::string& text);

}  // namespace nv
