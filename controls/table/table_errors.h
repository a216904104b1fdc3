#pragma once
// The errors of the table family beyond the sparse array's (which the
// family's base declares with the rest of its tree).
#include <string>

#include "editor/base/ui_exceptions.h"

namespace nv {

// A row number out of range, or a column list at its size limit.
class EUiTable : public EUiException {
public:
    using EUiException::EUiException;
    static EUiTable RowOutOfRange(int row, int limit);
    static EUiTable TooManyColumns();
};

}  // namespace nv
