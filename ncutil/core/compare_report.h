#pragma once
// What the file compare window makes of a comparison: the grid's rows with
// their change words, the result message, the difference list (".dif") and
// the summary statistics. Plain functions over the walk's result, for the
// window (ncutil/file_compare_form) and its reports.
#include <string>
#include <vector>

#include "ncutil/core/line_compare.h"

namespace nv {

// Which lines the difference rows show: 0 both files, 1 file 1 only, 2 file 2 only.
enum class TDiffLines { Both = 0, FirstOnly = 1, SecondOnly = 2 };

struct TReportRow {
    std::string Block, Change, Line1, Line2, Text;  // "%2d", the change word, "%.3d", "%.3d"
};

// Pass 2 and 3: the change words ("Add", "Delete", "Replace" / "with.." ...)
// and, for one file's lines, the rows of the other file left out.
std::vector<TReportRow> ReportRows(const TCompareResult& result, TDiffLines lines);

// "  There are 3 differences." / "  *** Files are Identical. ***" ...
std::string ResultMessage(const TCompareResult& result, const std::vector<TReportRow>& rows, TDiffLines lines,
                          const TCompareOptions& options);

// One line of the difference list: block right-aligned in 3, change and both
// line numbers right-aligned in 7, two blanks, the text.
std::string ReportRowText(const TReportRow& row);

// The ".dif" text (CR LF lines): the heading with the time stamp and the
// files' descriptions, the two heading rows, the rows, "---" between blocks
// unless adjacent matching lines are shown.
std::string DifferenceListText(const std::vector<TReportRow>& rows, const std::string& stamp,
                               const std::string& file1, const std::string& describe1, const std::string& file2,
                               const std::string& describe2, bool adjacentMatches);

// The statistics of the summary, rebuilt for each request.
std::vector<std::string> SummaryStatistics(const TCompareResult& result, const TSourceList& file1,
                                           const TSourceList& file2, const std::string& name1,
                                           const std::string& name2);

// A size with thousands separators ("1,234,567").
std::string GroupedNumber(long long n);

}  // namespace nv
