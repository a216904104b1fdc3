#pragma once
// Comparing two text files line by line: the lines of each with a walk
// cursor and a look-ahead of 50 lines, the test whether two lines are equal
// or similar, and the walk that lists the differences as rows. File 1 is the
// newer ("current") file, file 2 the older ("previous") one.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nv {

// The lines of one file, held as views into its bytes.
class TSourceList {
public:
    static constexpr int LookAheadWindow = 50;

    explicit TSourceList(int listNumber = 1) : listNumber_(listNumber) {}
    // Loads the file; raises the input/output error "Cannot load file: " ...
    void LoadFile(const std::string& path);
    // The text's lines (CR LF, LF or CR end a line).
    void SetText(std::string bytes);
    int ListNumber() const { return listNumber_; }
    int Count() const { return static_cast<int>(lines_.size()); }
    std::string_view Line(int index) const { return lines_[static_cast<size_t>(index)]; }

    // The walk.
    void ResetWalk();
    void Next() { atEnd_ = ++cursor_ > Count() - 1; }
    void Prev() {
        --cursor_;
        lookAheadDone_ = false;
    }
    int Cursor() const { return cursor_; }
    bool AtEnd() const { return atEnd_; }
    void StartLookAhead();
    void AdvanceLookAhead() { lookAheadDone_ = ++lookAheadIndex_ > lookAheadLimit_; }
    bool LookAheadDone() const { return lookAheadDone_; }
    // The line at base + offset; past the last line an empty text.
    std::string_view LineAt(int base, int offset) const {
        int i = base + offset;
        return i >= 0 && i < Count() ? Line(i) : std::string_view();
    }
    std::string_view CurrentLine() const { return LineAt(cursor_, 0); }
    std::string_view LineAtOffset(int k) const { return LineAt(cursor_, k); }
    std::string_view LookAheadLine(int k) const { return LineAt(lookAheadIndex_, k); }
    int FirstMismatch() const { return firstMismatch_; }
    int LastMismatch() const { return lastMismatch_; }

private:
    int listNumber_;
    std::string bytes_;
    std::vector<std::string_view> lines_;
    int cursor_ = 0;
    bool atEnd_ = false;
    int lookAheadIndex_ = 0, lookAheadLimit_ = 0;
    bool lookAheadDone_ = false;
    int firstMismatch_ = 0, lastMismatch_ = 0;
};

class TCompareTextLines {
public:
    TCompareTextLines(bool excludeLeading, bool caseSensitive)
        : excludeLeading_(excludeLeading), caseSensitive_(caseSensitive) {}
    bool SetLines(std::string_view line1, std::string_view line2);
    // Equal but for trailing blanks and controls (and leading ones with
    // ExcludeLeading), and the case of A-Z unless CaseSensitive.
    bool TextsEqual(std::string_view a, std::string_view b) const;
    bool LinesEqual() const { return TextsEqual(a_, b_); }
    // At least 60 % of the longer line's chunks are found in the other.
    bool IsSimilar();
    bool AllChunksFound() const { return allChunksFound_; }
    // Steps the index of long lines has taken so far (windows indexed,
    // looked up and passed over): it grows with the lines' length.
    uint64_t SearchSteps() const { return work_; }

private:
    bool excludeLeading_, caseSensitive_;
    uint64_t work_ = 0;
    std::string_view a_, b_;
    bool allChunksFound_ = false;
};

struct TCompareOptions {
    bool ExcludeLeading = false;
    bool CaseSensitive = true;
    bool AllMatches = false;  // every matching line as a row
    // Without AllMatches: the matching line before and after each difference
    // as a row, or (false) no matching rows at all.
    bool AdjacentMatches = false;
    bool LabelBlankLines = false;
};

// One row of the difference grid: its block number (0 for a matching row),
// kind letter, the 1-based line numbers shown (0 = none) and the text.
struct TDiffRow {
    int Block = 0;
    char Kind = '=';
    int Line1 = 0, Line2 = 0;
    std::string Text;
};

struct TCompareResult {
    std::vector<TDiffRow> Rows;
    int DifferenceCount = 0, MatchCount = 0;
    bool HasDifferences = false;
    bool Cancelled = false;
};

// The walk (pass 1). progress gets the position in file 1 and the total and
// answers false to cancel.
TCompareResult CompareSources(TSourceList& file1, TSourceList& file2, const TCompareOptions& options,
                              const std::function<bool(int position, int total)>& progress = {});

}  // namespace nv
