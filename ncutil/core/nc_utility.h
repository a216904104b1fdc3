#pragma once
// What every NC utility shares: the conventions of the machine it reads the
// program with (comment texts, motion codes, number format), the scanning of
// a block for words and comments, and the run over the program's lines. A
// run changes the text through the editor's paragraph list, so that the whole
// utility is one undo group; Cancel, or an error, undoes that group and leaves
// the program exactly as it was.
#include <functional>
#include <string>
#include <string_view>

#include "editor/core/custom_editor.h"

namespace nv {

class TZVXSetupDlg;

// A machine's conventions as the utilities read them.
struct TNcConventions {
    std::string CmtStart = "(", CmtEnd = ")";
    std::string RapCode = "G00", Lincode = "G01", CWcode = "G02", CCwcode = "G03";
    int NumberFormat = 1;  // 1 decimal point, 2 leading zeros, 3 trailing zeros, 4 both
    int Digl = 3, Digr = 4, FeedDigits = 2;
    std::string ProgID = "O";
};
// The conventions of the machine loaded in the settings store; digit counts
// that are no whole number raise the conversion error.
TNcConventions ConventionsFromSetup(const TZVXSetupDlg& setup);

// The motion code's text: 0 rapid, 1 linear, 2 clockwise, 3 counter-clockwise,
// any other value "G" and the number.
std::string MotionCodeText(const TNcConventions& conv, int code);

// ---- scanning a block
// A character of an NC word after its letter: '+', '-', '.', '0'..'9'.
inline bool IsNcWordChar(char c) { return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'); }
inline bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// True when s[i] starts a comment.
bool IsCommentStart(std::string_view s, size_t i, const TNcConventions& conv);
// The index just after the comment that starts at s[start]: past its end
// character, or s.size() when the comment runs to the end of the line (a
// comment-end text of more than one character never ends a comment).
size_t CommentEnd(std::string_view s, size_t start, const TNcConventions& conv);
// The end of the word whose letter stands at s[start].
size_t WordEnd(std::string_view s, size_t start);
// A letter written directly after another letter belongs to a keyword
// (GOTO, IF, SIN...), not to an address word of its own.
inline bool InsideKeyword(std::string_view s, size_t i) { return i > 0 && IsAsciiLetter(s[i - 1]); }
// The same, and a letter followed by a letter (the J of "JUNK"): neither
// is an address word, even one without a number.
inline bool PartOfKeyword(std::string_view s, size_t i) {
    return InsideKeyword(s, i) || (i + 1 < s.size() && IsAsciiLetter(s[i + 1]));
}

// Copies s into a new line, comments as they stand; at every other
// character code(s, i, out) appends what the code from s[i] becomes and
// moves i past what it took (at least one character).
template <typename F>
std::string RewriteOutsideComments(std::string_view s, const TNcConventions& conv, F code) {
    std::string out;
    out.reserve(s.size() + s.size() / 4);
    size_t i = 0;
    while (i < s.size()) {
        if (IsCommentStart(s, i, conv)) {
            size_t e = CommentEnd(s, i, conv);
            out.append(s.substr(i, e - i));
            i = e;
        } else {
            code(s, i, out);
        }
    }
    return out;
}

// A block cut into its code and its comments, in order.
struct TBlockPiece {
    bool comment = false;
    std::string text;
};
std::vector<TBlockPiece> SplitBlock(std::string_view s, const TNcConventions& conv);
std::string JoinBlock(const std::vector<TBlockPiece>& pieces);
// The code outside comments run together, and the comments run together.
void SplitCodeAndComments(std::string_view s, const TNcConventions& conv, std::string& code, std::string& comments);

// Calls f(value) for each code word of the letter outside comments that is
// a whole number (G1, G01, M30: not G1.5, not a keyword's letter).
template <typename F>
void ForEachWholeWord(std::string_view s, const TNcConventions& conv, char letter, F f) {
    for (const auto& piece : SplitBlock(s, conv)) {
        if (piece.comment) continue;
        const std::string& t = piece.text;
        for (size_t i = t.find(letter); i != std::string::npos; i = t.find(letter, i + 1)) {
            if (InsideKeyword(t, i)) continue;
            size_t e = i + 1;
            int value = 0;
            while (e < t.size() && t[e] >= '0' && t[e] <= '9' && e - i <= 6) value = value * 10 + (t[e++] - '0');
            if (e == i + 1 || (e < t.size() && (t[e] == '.' || (t[e] >= '0' && t[e] <= '9')))) continue;
            f(value);
        }
    }
}

// Deletes the first occurrence of OldText in S and puts NewText there;
// nothing when OldText is empty or absent.
void ReplaceFirst(std::string& S, const std::string& OldText, const std::string& NewText);

// ---- the run over the lines
// The progress box: a caption, a meter and Cancel. The run calls Step with
// the percentage after every line; Step answers false once Cancel was
// clicked. Hosts without a window pass no progress.
class TNcProgress {
public:
    virtual ~TNcProgress() = default;
    virtual void Start(const std::string& caption) = 0;
    virtual bool Step(int percent) = 0;
    virtual void Finish() = 0;
};

struct TNcRunResult {
    bool Cancelled = false;
    int ChangedLines = 0;
    bool Changed() const { return ChangedLines > 0; }
};

// One utility run on one editor. Lines are program lines (paragraphs),
// 1-based, read whole. The constructor opens the undo group and switches
// redraw off; Finish (or the destructor, which rolls back) closes it.
class TNcUtilityRun {
public:
    TNcUtilityRun(TUiCustomEditor& editor, TNcProgress* progress, const std::string& caption);
    ~TNcUtilityRun();
    TNcUtilityRun(const TNcUtilityRun&) = delete;
    TNcUtilityRun& operator=(const TNcUtilityRun&) = delete;

    TUiCustomEditor& Editor() { return editor_; }
    int LineCount() const { return editor_.ParaCount(); }
    std::string_view Line(int p) const { return editor_.ParaList().ParaText(p); }

    // The selected lines, whole, or all lines when nothing is selected.
    bool HasSelection() const { return selected_; }
    int FirstLine() const { return first_; }
    int LastLine() const { return selected_ ? last_ : LineCount(); }
    // Only the meter and Cancel of a whole-text run.
    bool Step(int line, int count);
    void SetCaption(const std::string& caption);

    // Runs worker on each line (the selected ones, or all with meter and
    // Cancel): worker gets the line and writes its new text, or returns
    // false to leave it alone. False when Cancel stopped the run.
    bool ForEachLine(const std::function<bool(int line, std::string_view text, std::string& out)>& worker);

    // Changes of the text; they raise the editor's error on a limit.
    void SetLine(int p, std::string_view text);
    void DeleteLine(int p);
    void InsertLine(int p, std::string_view text);  // before line p; p = LineCount()+1 appends

    // Closes the group: with Cancel set (or cancelled in Step) the group is
    // undone. The caret goes to line 1, column 1 and the editor is redrawn.
    TNcRunResult Finish();
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }

private:
    void Check(uint16_t code);
    void RollBack();

    TUiCustomEditor& editor_;
    TNcProgress* progress_;
    bool previousGroup_ = false;
    bool open_ = true;
    bool selected_ = false;
    int first_ = 1, last_ = 1;
    bool cancelled_ = false;
    int lastPercent_ = -1;
    int changes_ = 0;
    int changedLines_ = 0;
    int lastChangedLine_ = 0;
};

}  // namespace nv
