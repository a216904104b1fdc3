#pragma once
// The file compare window's rules without the window: one file's
// description, the pair of files (file 1 the newer, "current" one), the
// comparison into report rows, the summary report, the listing of a file
// and the options kept between runs.
#include <functional>
#include <string>
#include <vector>

#include "ncutil/core/compare_report.h"
#include "ncutil/core/line_compare.h"

namespace nv {

// One file as the reports describe it.
class TFileInfo {
public:
    explicit TFileInfo(std::string path = {}) : path_(std::move(path)) {}
    const std::string& Path() const { return path_; }
    std::string Name() const;
    std::string Folder() const;  // with the trailing '/'
    bool Exists() const;
    // Its modification date and time, 0 when it is not found.
    double FileDate() const;
    // "dd-MMM-yyyy hh:mm:ss", "DATE UNKNOWN" for 0, "BAD FILE DATE" when it cannot be written.
    std::string DateText() const;
    // "%12s  Size: %6s  Date: %s  %s": name, grouped size, date, the letters
    // R, A, S, H (or '-'); empty when the file has no date.
    std::string Describe() const;

private:
    std::string path_;
};

// "%3.1f days", else "%2.1f hours", else "%2.1f minutes".
std::string FormatAge(double days);

// The options file's values.
struct TFileCompareOptions {
    std::string Source1Path, Source2Path;  // the folders last used
    bool CaseSensitive = false, ExcludeLeading = false;
    int DisplayMatches = 0;      // 0 none, 1 all, 2 adjacent
    int DisplayDifferences = 0;  // 0 both files, 1 file 1 only, 2 file 2 only
    bool LabelBlankLines = false;
    bool DeleteCreatedFiles = false;
};
// In the per-user configuration folder (never the working folder).
std::string FileCompareOptionsPath();
TFileCompareOptions LoadFileCompareOptions(const std::string& path);
// false when the file could not be written.
bool SaveFileCompareOptions(const std::string& path, const TFileCompareOptions& o);

class TFileCompare {
public:
    // The refusal of a file that is no text ("" when it may be compared):
    // its lower-cased extension occurs in ".dcu.exe.res.obj.dll.bmp.ico".
    static std::string Refusal(const std::string& path);
    // The pair: file 1 becomes the newer of the two. Raises platform::Exception
    // with the refusal, changing nothing.
    void Prepare(const std::string& a, const std::string& b);
    const std::string& File1() const { return file1_; }
    const std::string& File2() const { return file2_; }
    bool Prepared() const { return !file1_.empty() && !file2_.empty(); }
    void Clear();

    enum class TOutcome { Done, Empty, Cancelled };
    // Loads and compares both files (an unreadable one raises the
    // input/output error); progress gets the position and the total and
    // answers false to cancel.
    TOutcome Run(const TFileCompareOptions& options, const std::function<bool(int, int)>& progress = {});
    const std::vector<TReportRow>& Rows() const { return rows_; }
    std::vector<TReportRow>& Rows() { return rows_; }
    const TCompareResult& Result() const { return result_; }
    const std::string& Message() const { return message_; }
    bool AdjacentMatches() const { return options_.DisplayMatches == 2; }

    // The summary report of the last comparison, made afresh on each call:
    // the file information, the result message and the statistics.
    std::vector<std::string> SummaryLines() const;
    // The ".dif" text with the time stamp given.
    std::string DifferenceList(const std::string& stamp) const;
    // The memo lines of "Listing for:" file 1 or 2 (loaded as last compared).
    std::vector<std::string> Listing(int file) const;
    const TSourceList& Source(int file) const { return file == 1 ? source1_ : source2_; }

private:
    std::vector<std::string> FileInformation() const;

    std::string file1_, file2_;
    TSourceList source1_{1}, source2_{2};
    TFileCompareOptions options_;
    TCompareResult result_;
    std::vector<TReportRow> rows_;
    std::string message_;
    bool compared_ = false;
};

// The rows from top to bottom as the clipboard gets them: "Lines:  " and the
// line numbers of the first and last row, then each row's text.
std::string CopiedRowsText(const std::vector<TReportRow>& rows, int top, int bottom);

}  // namespace nv
