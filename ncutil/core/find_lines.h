#pragma once
// Finding the lines that hold a text and deleting them, or adding a line
// before or after each of them, as one undoable step. The clipboard is not
// touched.
#include <string>

#include "ncutil/core/nc_utility.h"

namespace nv {

enum class TFindLineOp { Delete = 0, AddBefore = 1, AddAfter = 2 };

struct TFindLinesOptions {
    std::string Find;
    std::string Add;
    TFindLineOp Op = TFindLineOp::Delete;
    bool IgnoreCase = true;
};

// The selected lines, or the whole text with the progress box "Find and ...".
TNcRunResult FindAndEditLines(TUiCustomEditor& editor, TNcProgress* progress, const TFindLinesOptions& options);

}  // namespace nv
