#include "ncutil/core/compare_report.h"

#include <cstdio>
#include <tuple>

#include "platform/base/number_format.h"

namespace nv {

namespace {

std::string Pad(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string Number3(int n) {
    if (n <= 0) return {};
    std::string s = std::to_string(n);
    return s.size() < 3 ? std::string(3 - s.size(), '0') + s : s;
}

std::string ChangeWord(char kind, bool oneFile) {
    switch (kind) {
        case 'I': return "Add";
        case 'D': return "Delete";
        case 'E': return "Edit";
        case 'e': return oneFile ? "Edit" : " to..";
        case 'R': return "Replace";
        case 'r': return oneFile ? "Replace" : "with..";
        case 'S': return "Shift";
        case '-': return oneFile ? "Shift" : " left";
        case '+': return oneFile ? "Shift" : " right";
        case 'A': return "Append";
        default: return {};
    }
}

// A real with one decimal, whatever the C locale.
std::string OneDecimal(double v) { return platform::ExactFixed(v, 1); }

}  // namespace

std::string GroupedNumber(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

std::vector<TReportRow> ReportRows(const TCompareResult& result, TDiffLines lines) {
    const bool oneFile = lines != TDiffLines::Both;
    std::vector<TReportRow> rows;
    for (const TDiffRow& r : result.Rows) {
        if (lines == TDiffLines::FirstOnly && r.Line1 == 0) continue;
        if (lines == TDiffLines::SecondOnly && r.Line2 == 0) continue;
        TReportRow row;
        if (r.Block) {
            char b[16];
            std::snprintf(b, sizeof b, "%2d", r.Block);
            row.Block = b;
        }
        row.Change = ChangeWord(r.Kind, oneFile);
        row.Line1 = Number3(r.Line1);
        row.Line2 = Number3(r.Line2);
        row.Text = r.Text;
        rows.push_back(std::move(row));
    }
    if (rows.empty()) rows.emplace_back();  // the grid keeps one empty data row
    return rows;
}

std::string ResultMessage(const TCompareResult& result, const std::vector<TReportRow>& rows, TDiffLines lines,
                          const TCompareOptions& options) {
    if (!result.HasDifferences) {
        std::string m = "  *** Files are Identical. ***";
        if (options.ExcludeLeading || !options.CaseSensitive) m += "  --- (for options set)";
        return m;
    }
    std::string extra;
    if (rows.size() == 1 && rows[0].Block.empty())
        extra = lines == TDiffLines::FirstOnly ? "  Lines were deleted from previous file."
                                                : "  Lines were added to current file.";
    if (result.DifferenceCount == 1) return "  There is 1 difference." + extra;
    return "  There are " + std::to_string(result.DifferenceCount) + " differences." + extra;
}

std::string ReportRowText(const TReportRow& row) {
    return Pad(row.Block, 3) + Pad(row.Change, 7) + Pad(row.Line1, 7) + Pad(row.Line2, 7) + "  " + row.Text;
}

std::string DifferenceListText(const std::vector<TReportRow>& rows, const std::string& stamp,
                               const std::string& file1, const std::string& describe1, const std::string& file2,
                               const std::string& describe2, bool adjacentMatches) {
    std::string out;
    auto line = [&out](const std::string& s) { out += s + "\r\n"; };
    line("Source Difference List as of: " + stamp);
    line("");
    line("Current File:" + file1);
    line(describe1);
    line("Previous File:" + file2);
    line(describe2);
    line("");
    line(ReportRowText({"Blk", "Change", "File 1", "File 2", "File 1, " + file1 + " compared to..."}));
    line(ReportRowText({"#", "Type", "Line #", "Line #", "File 2, " + file2}));
    for (size_t k = 0; k < rows.size(); ++k) {
        if (!adjacentMatches && k > 0 && rows[k].Block != rows[k - 1].Block) line("---");
        line(ReportRowText(rows[k]));
    }
    return out;
}

std::vector<std::string> SummaryStatistics(const TCompareResult& result, const TSourceList& file1,
                                           const TSourceList& file2, const std::string& name1,
                                           const std::string& name2) {
    std::vector<std::string> s;
    if (result.HasDifferences) {
        s.push_back(" Matching Lines: " + std::to_string(result.MatchCount));
        double p = file1.Count() ? result.MatchCount * 100.0 / file1.Count() : 0;
        s.push_back(" Percent Lines Matching in current file: " + OneDecimal(p));
        if (p < 20) s.push_back("THESE TWO FILES SEEM TO BE UNRELATED!");
        else if (p > 95) s.push_back("Files are closely matched.");
        if (file1.Count() != file2.Count()) {
            char b[48];
            std::snprintf(b, sizeof b, "Lines total change (+/-): %2d", file1.Count() - file2.Count());
            s.push_back(b);
        }
    }
    for (auto [list, label, name] : {std::tuple{&file1, "Current Text File: ", &name1},
                                     std::tuple{&file2, "Previous Text File: ", &name2}}) {
        s.push_back(" ");
        s.push_back(label + *name);
        s.push_back("Lines in this file: " + std::to_string(list->Count()));
        if (result.HasDifferences) {
            s.push_back("First Line not matching: " + std::to_string(list->FirstMismatch()));
            s.push_back(" Last Line not matching: " + std::to_string(list->LastMismatch()));
        }
    }
    s.push_back("Comments:");
    return s;
}

}  // namespace nv
