#include "editor/core/custom_editor.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#include "editor/base/ui_command_processor.h"
#include "editor/base/ui_text.h"
#include "platform/base/clipboard.h"
#include "platform/base/strings.h"
#include "platform/base/ui_dispatcher.h"

namespace nv {

namespace {

constexpr unsigned char kWordDelimiters[] = {9,  39, 13, 10, 32, 44, 46, 47,  63, 59, 58, 96,
                                             34, 60, 62, 91, 93, 123, 125, 45, 61, 92, 43, 124,
                                             40, 41, 37, 64, 38, 94, 36,  35, 33, 126, 42};

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

inline char Up(char c) { return UpperCaseTable()[static_cast<unsigned char>(c)]; }

// Whether the n characters at offset off of text are a whole word: a word
// delimiter or the text's end on either side.
bool StandsAlone(const TUiCustomEditor& e, std::string_view text, int off, int n) {
    if (off > 0 && !e.IsWordDelimiter(text[static_cast<size_t>(off - 1)])) return false;
    return off + n >= static_cast<int>(text.size()) || e.IsWordDelimiter(text[static_cast<size_t>(off + n)]);
}

// Search of a pattern within one paragraph through the text routines'
// Boyer-Moore search; case-insensitive on the upper-cased pattern, every
// byte upper-cased through the code page's table.
struct BMSearcher {
    std::string pattern;
    bool upper = false;
    TBMTable table{};

    BMSearcher(std::string_view pat, bool matchCase) : pattern(pat), upper(!matchCase) {
        if (upper)
            for (char& c : pattern) c = Up(c);
        BuildBMTable(pattern.c_str(), table);
    }
    bool MatchAt(const char* s, int i) const {
        int n = static_cast<int>(pattern.size());
        const char* p = pattern.data();
        if (!upper) return std::memcmp(s + i, p, static_cast<size_t>(n)) == 0;
        for (int j = 0; j < n; ++j)
            if (Up(s[i + j]) != p[j]) return false;
        return true;
    }
    // 0-based offset of the first match starting at or after from, or -1.
    int Find(const char* s, int len, int from) const {
        int n = static_cast<int>(pattern.size());
        if (n == 0 || from < 0 || from > len - n) return -1;
        if (!upper) return FindExact(s, len, from);
        const uint32_t rest = static_cast<uint32_t>(len - from);
        uint32_t at = 0;
        const bool hit = upper ? BMSearchBufferUpper(s + from, rest, table, at, pattern.c_str())
                               : BMSearchBuffer(s + from, rest, table, at, pattern.c_str());
        return hit ? from + static_cast<int>(at) : -1;
    }
    // Matching case, the places whose first and last bytes match are found
    // sixteen at a time, and only those are compared: the lines of an NC
    // program are short, and a table-driven skip spends more than it saves on them.
    int FindExact(const char* s, int len, int from) const {
        typedef unsigned char Bytes16 __attribute__((vector_size(16)));
        static_assert(std::endian::native == std::endian::little);
        const int n = static_cast<int>(pattern.size());
        const char* p = pattern.data();
        const unsigned char first = static_cast<unsigned char>(p[0]), last = static_cast<unsigned char>(p[n - 1]);
        const size_t inner = n > 2 ? static_cast<size_t>(n - 2) : 0;
        // The first match among the sixteen places from at, the first skip of them left out.
        auto window = [&](int at, int skip) {
            Bytes16 a, b;
            std::memcpy(&a, s + at, 16);
            std::memcpy(&b, s + at + n - 1, 16);
            Bytes16 hit = (a == first) & (b == last);
            uint64_t half[2];
            std::memcpy(half, &hit, 16);
            if (skip >= 8) {
                half[0] = 0;
                half[1] &= ~0ull << ((skip - 8) * 8);
            } else if (skip > 0) {
                half[0] &= ~0ull << (skip * 8);
            }
            for (int h = 0; h < 2; ++h) {
                while (half[h]) {
                    int k = __builtin_ctzll(half[h]) / 8;
                    if (std::memcmp(s + at + h * 8 + k + 1, p + 1, inner) == 0) return at + h * 8 + k;
                    half[h] &= ~(0xFFull << (k * 8));  // that lane done
                }
            }
            return -1;
        };
        int i = from;
        for (; i + n - 1 + 16 <= len; i += 16)
            if (int at = window(i, 0); at >= 0) return at;
        // The rest in one window that ends at the last place, overlapping those done.
        if (i <= len - n && len - n + 1 >= 16) {
            int at = len - n + 1 - 16;
            return window(at, i - at);
        }
        for (; i <= len - n; ++i)
            if (static_cast<unsigned char>(s[i]) == first && static_cast<unsigned char>(s[i + n - 1]) == last &&
                std::memcmp(s + i + 1, p + 1, inner) == 0)
                return i;
        return -1;
    }
    // 0-based offset of the last match that lies wholly within s[0, limit), or -1.
    int FindLast(const char* s, int limit) const {
        int n = static_cast<int>(pattern.size());
        for (int i = limit - n; i >= 0; --i)
            if (MatchAt(s, i)) return i;
        return -1;
    }
};

}  // namespace

TUiCustomEditor::TUiCustomEditor() : alive_(std::make_shared<bool>(true)) {
    for (unsigned char c : kWordDelimiters) wordDelimiters_.set(c);
    for (int i = 10; i <= 32; ++i) allowedControlChars_.set(static_cast<size_t>(i));
    list_ = std::make_shared<TUiParaList>(this, false, 8192);
}

TUiCustomEditor::~TUiCustomEditor() {
    *alive_ = false;
    list_->RemoveView(this);
}

// ---- positions ----------------------------------------------------------------

void TUiCustomEditor::LineCol(Pos pos, int& line, int& col) const {
    const TParaNode* node = list_->GetParaNode(pos.p);
    if (pos.off > 0 && node && node->wrapCount > 1 && pos.pos > pos.off) {
        // The end of the display line it was placed on rather than the start of the next.
        for (int i = 1; i < node->wrapCount; ++i) {
            if (node->WrapStart(i) != pos.off) continue;
            int end = i + 1 < node->wrapCount ? node->WrapStart(i + 1) : node->length;
            if (pos.pos - pos.off <= end - pos.off + 1) {
                line = list_->FirstLineOfPara(pos.p) + i;
                col = pos.pos - pos.off;
                return;
            }
            break;
        }
    } else if (pos.off == 0 && node && node->wrapCount > 1 && pos.pos <= node->WrapStart(1) + 1) {
        line = list_->FirstLineOfPara(pos.p);
        col = pos.pos;
        return;
    }
    list_->ParaToLine(pos.p, pos.pos, line, col);
}

TUiCustomEditor::Pos TUiCustomEditor::PosOf(int line, int col) const {
    int p, offset;
    list_->LineToPara(line, p, offset);
    return Pos{p, offset + col, offset};
}

int TUiCustomEditor::LineLength(int line) const {
    const char* s;
    int len;
    list_->GetLine(line, s, len);
    return len;
}

int TUiCustomEditor::TopLine() const {
    int line, col;
    LineCol(top_, line, col);
    return line;
}

void TUiCustomEditor::SetViewSize(int columns, int lines) {
    visibleColumns_ = std::max(1, columns);
    visibleLines_ = std::max(1, lines);
}

void TUiCustomEditor::SetTopLineInternal(int line) {
    int old = TopLine();
    line = std::clamp(line, 1, std::max(1, LineCount()));
    int p, offset;
    list_->LineToPara(line, p, offset);
    top_ = Pos{p, offset + 1};
    if (line != old) DoOnTopLineChanged(line);
}

void TUiCustomEditor::SetTopLine(int Line) {
    if (Line < 1 || Line > LineCount()) RaiseInvalidLineOrPara();
    SetTopLineInternal(std::min(Line, std::max(1, LineCount() - visibleLines_ + 1)));
    InvalidateAll();
}

void TUiCustomEditor::ScrollText(int columns, int lines) {
    horizOffset_ = std::max(0, horizOffset_ + columns);
    int top = TopLine() + lines;
    SetTopLineInternal(std::clamp(top, 1, std::max(1, LineCount() - visibleLines_ + 1)));
    InvalidateAll();
}

void TUiCustomEditor::ScrollCaretIntoView(bool keepRow, int row) {
    int line, col;
    LineCol(caret_, line, col);
    int top = TopLine();
    int newTop = top;
    if (keepRow) newTop = line - row;
    else if (line < top) newTop = line;
    else if (line >= top + visibleLines_) newTop = line - visibleLines_ + 1;
    newTop = std::clamp(newTop, std::max(1, line - visibleLines_ + 1), line);
    if (newTop != top) SetTopLineInternal(newTop);
    const char* s;
    int len;
    list_->GetLine(line, s, len);
    int c = list_->PosToColumn(s, len, col);
    if (c <= horizOffset_) horizOffset_ = c <= 2 ? 0 : c - 1;
    else if (c > horizOffset_ + visibleColumns_) horizOffset_ = c - visibleColumns_;
    PostShowStatus();
}

void TUiCustomEditor::PostShowStatus() {
    // One status notification for a burst of caret placements: it reads the
    // caret when it runs, after the operation that moved it.
    if (statusPending_) return;
    statusPending_ = true;
    std::weak_ptr<bool> alive = alive_;
    platform::CurrentUiDispatcher().Post([this, alive] {
        auto a = alive.lock();
        if (!a || !*a) return;
        statusPending_ = false;
        int line, col;
        LineCol(caret_, line, col);
        const char* s;
        int len;
        list_->GetLine(line, s, len);
        DoOnShowStatus(line, list_->PosToColumn(s, len, col));
    });
}

void TUiCustomEditor::RepaintSelection() {
    // Only the lines whose selection state may have changed: those between
    // the outermost ends of the selection as last shown and as it is now.
    bool wasShown = !(shownAnchor_ == shownCaret_), isShown = HasSelection();
    if (wasShown || isShown) {
        Pos lo = wasShown ? std::min(shownAnchor_, shownCaret_) : std::min(anchor_, caret_);
        Pos hi = wasShown ? std::max(shownAnchor_, shownCaret_) : std::max(anchor_, caret_);
        if (isShown) {
            lo = std::min({lo, anchor_, caret_});
            hi = std::max({hi, anchor_, caret_});
        }
        int l1, l2, col;
        LineCol(lo, l1, col);
        LineCol(hi, l2, col);
        InvalidateLines(l1, l2);
    }
    shownAnchor_ = anchor_;
    shownCaret_ = caret_;
}

void TUiCustomEditor::SetCaret(Pos caret, bool extend) {
    caret_ = caret;
    if (!extend) anchor_ = caret;
}

// ---- change notifications --------------------------------------------------------

// The rule gets each kept position and whether it is the top line's start:
// text inserted exactly there stays below it, as the view stays where it is
// when the user types at its first line.
template <typename F>
void TUiCustomEditor::AdjustPositions(bool selfMade, F rule) {
    rule(top_, true);
    if (!selfMade) {
        rule(caret_, false);
        rule(anchor_, false);
        caret_.off = anchor_.off = -1;
    }
    rule(shownAnchor_, false);
    rule(shownCaret_, false);
    NoteChangedLines(list_->ChangedFirst(), list_->ChangedLast());
}

void TUiCustomEditor::NoteChangedLines(int first, int last) {
    if (bulk_ == 0) {
        InvalidateLines(first, last);
        return;
    }
    // Lines that later records of the change move are moved by an insertion
    // or deletion of paragraphs, which reports everything below it anyway.
    if (bulkLast_ < bulkFirst_) {
        bulkFirst_ = first;
        bulkLast_ = last;
    } else {
        bulkFirst_ = std::min(bulkFirst_, first);
        bulkLast_ = std::max(bulkLast_, last);
    }
}

// Gathers the changed lines of one bulk change and repaints them when it ends
// (also when an exception leaves it).
class TUiCustomEditor::BulkChange {
public:
    explicit BulkChange(TUiCustomEditor& e) : e_(e) {
        if (e_.bulk_++ == 0) e_.bulkLast_ = e_.bulkFirst_ - 1;
    }
    ~BulkChange() {
        if (--e_.bulk_ > 0 || e_.bulkLast_ < e_.bulkFirst_) return;
        const int first = e_.bulkFirst_, last = e_.bulkLast_;
        e_.bulkLast_ = e_.bulkFirst_ - 1;
        e_.InvalidateLines(first, last);
    }
    BulkChange(const BulkChange&) = delete;
    BulkChange& operator=(const BulkChange&) = delete;

private:
    TUiCustomEditor& e_;
};

void TUiCustomEditor::ParaDeleted(int a, bool selfMade) {
    int count = list_->ParaCount();
    AdjustPositions(selfMade, [&](Pos& m, bool) {
        if (m.p == a) m = Pos{std::min(a, count), 1};
        else if (m.p > a) --m.p;
    });
}

void TUiCustomEditor::CharsDeleted(int a, int c, bool selfMade, int count) {
    AdjustPositions(selfMade, [&](Pos& m, bool) {
        if (m.p != a) return;
        if (m.pos >= c && m.pos < c + count) m.pos = c;
        else if (m.pos >= c + count) m.pos -= count;
    });
}

void TUiCustomEditor::CharsInserted(int a, int c, bool selfMade, int count) {
    AdjustPositions(selfMade, [&](Pos& m, bool top) {
        if (m.p == a && (top ? m.pos > c : m.pos >= c)) m.pos += count;
    });
}

void TUiCustomEditor::ParaSplit(int a, int c, bool selfMade, int indent) {
    AdjustPositions(selfMade, [&](Pos& m, bool top) {
        if (m.p > a) ++m.p;
        else if (m.p == a && (top ? m.pos > c : m.pos >= c)) m = Pos{a + 1, m.pos - c + 1 + indent};
    });
}

void TUiCustomEditor::ParasJoined(int a, int c, bool selfMade) {
    AdjustPositions(selfMade, [&](Pos& m, bool) {
        if (m.p == a + 1) m = Pos{a, m.pos + c - 1};
        else if (m.p > a + 1) --m.p;
    });
}

void TUiCustomEditor::CharsReplaced(int, int, bool selfMade, int) {
    AdjustPositions(selfMade, [](Pos&, bool) {});
}

void TUiCustomEditor::TextRewrapped() {
    // Positions are paragraph based and survive; the top line snaps to the
    // start of the display line that now holds its anchor.
    int line, col;
    LineCol(top_, line, col);
    top_ = PosOf(line, 1);
    InvalidateAll();
    UpdateScrollBars();
}

// ---- text ----------------------------------------------------------------------

std::string_view TUiCustomEditor::LineText(int Line) const {
    if (Line < 1 || Line > LineCount()) RaiseInvalidLineOrPara();
    return list_->LineText(Line);
}

std::string_view TUiCustomEditor::PrintableLineView(int Line, std::string& buffer, int MaxLen) const {
    std::string_view text = LineText(Line);
    if (text.size() <= static_cast<size_t>(std::max(MaxLen, 0)) && text.find('\t') == std::string_view::npos)
        return text;
    buffer.resize(static_cast<size_t>(std::max(MaxLen, 0)) + 1);
    int n = GetPrintableLine(Line, buffer.data(), MaxLen);
    return std::string_view(buffer.data(), static_cast<size_t>(n));
}

int TUiCustomEditor::GetPrintableLine(int Line, char* Buffer, int MaxLen) const {
    if (Line < 1 || Line > LineCount()) RaiseInvalidLineOrPara();
    const char* s;
    int len;
    list_->GetLine(Line, s, len);
    int tab = list_->TabSize();
    int out = 0;
    for (int i = 0; i < len && out < MaxLen; ++i) {
        if (s[i] == '\t') {
            int next = (out / tab + 1) * tab;
            while (out < next && out < MaxLen) Buffer[out++] = ' ';
        } else {
            Buffer[out++] = s[i];
        }
    }
    Buffer[std::max(out, 0)] = '\0';
    return out;
}

std::string TUiCustomEditor::GetPrintableLine(int Line) const {
    if (Line < 1 || Line > LineCount()) RaiseInvalidLineOrPara();
    const char* s;
    int len;
    list_->GetLine(Line, s, len);
    int width = list_->ExpandedWidth(s, len);
    std::string buf(static_cast<size_t>(width) + 1, '\0');
    int n = GetPrintableLine(Line, buf.data(), width);
    buf.resize(static_cast<size_t>(n));
    return buf;
}

const char* TUiCustomEditor::GetPara(int P, int& Len) const {
    const TParaNode* node = list_->GetParaNode(P);
    if (!node) RaiseInvalidLineOrPara();
    Len = node->length;
    return node->Text();
}

const char* TUiCustomEditor::GetPara(int P) const {
    int len;
    return GetPara(P, len);
}

uint16_t TUiCustomEditor::AppendText(const char* Text) { return AppendText(std::string_view(Text ? Text : "")); }

uint16_t TUiCustomEditor::AppendText(std::string_view Text) {
    Text = Text.substr(0, std::min(Text.size(), std::string_view(Text).find('\0')));
    int oldLines = LineCount();
    int limit = list_->ParaLengthLimit();
    size_t i = 0;
    uint16_t err = kEdOk;
    do {
        size_t rest = Text.size() - i;
        size_t n = rest;
        if (rest > static_cast<size_t>(limit)) {
            n = static_cast<size_t>(limit);
            for (size_t j = static_cast<size_t>(limit); j > 0; --j)
                if (IsBlank(Text[i + j - 1])) {
                    n = j;
                    break;
                }
        }
        err = list_->CheckLimits(0, 1, static_cast<int64_t>(n) + 2);
        if (err) break;
        list_->AppendPara(Text.data() + i, static_cast<int>(n), trimWhiteSpace_);
        i += n;
    } while (i < Text.size());
    if (LineCount() > oldLines) {
        UpdateScrollBars();
        InvalidateAll();
    }
    return err;
}

uint16_t TUiCustomEditor::InsertString(const char* Text) {
    if (ReadOnly() || !Text) return kEdOk;
    return InsertText(std::string(Text));
}

uint16_t TUiCustomEditor::InsertText(const std::string& TextIn) {
    if (ReadOnly()) return kEdOk;
    // A paragraph never holds a NUL: the text ends there, as a C string would.
    std::string_view Text(TextIn.data(), std::min(TextIn.size(), std::strlen(TextIn.c_str())));
    bool prev = list_->UndoBuffer().BeginGroup();
    DeleteSelection();
    int p = caret_.p, pos = caret_.pos;
    uint16_t err = list_->InsertLines(this, p, pos, Text);
    list_->UndoBuffer().EndGroup(prev);
    p = std::clamp(p, 1, ParaCount());
    SetCaret(Pos{p, std::max(1, pos)}, false);
    UpdateScrollBars();
    RepaintSelection();
    ScrollCaretIntoView();
    return err;
}

void TUiCustomEditor::DeleteTo(Pos from, Pos to) {
    if (to < from) std::swap(from, to);
    if (from == to) return;
    if (from.p == to.p) list_->DeleteChars(this, from.p, from.pos, to.pos - from.pos);
    else list_->DeleteRange(this, from.p, from.pos, to.p, to.pos);
    SetCaret(from, false);
    RepaintSelection();
}

void TUiCustomEditor::DeleteSelection() {
    if (!HasSelection() || ReadOnly()) return;
    Pos a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    DeleteTo(a, b);
    if (a.p != b.p) UpdateScrollBars();
    ScrollCaretIntoView();
}

std::string TUiCustomEditor::SelectedText() const {
    if (!HasSelection()) return {};
    Pos a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    std::string out;
    for (int p = a.p; p <= b.p; ++p) {
        std::string_view t = list_->ParaText(p);
        int from = p == a.p ? a.pos - 1 : 0;
        int to = p == b.p ? b.pos - 1 : static_cast<int>(t.size());
        from = std::clamp(from, 0, static_cast<int>(t.size()));
        to = std::clamp(to, from, static_cast<int>(t.size()));
        out.append(t.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
        if (p != b.p) out += "\r\n";
    }
    return out;
}

void TUiCustomEditor::NewList(bool keepSettings) {
    auto old = list_;
    auto fresh = std::make_shared<TUiParaList>(this, old->WordWrap(), old->UndoBufferSize());
    if (keepSettings) {
        fresh->SetByteLimit(old->ByteLimit());
        fresh->SetParaLimit(old->ParaLimit());
        fresh->SetParaLengthLimit(old->ParaLengthLimit());
        fresh->SetTabSize(old->TabSize());
        fresh->SetWrapColumn(old->WrapColumn());
    }
    old->RemoveView(this);
    list_ = fresh;
}

void TUiCustomEditor::ClearText() {
    NewList(true);
    caret_ = anchor_ = top_ = shownAnchor_ = shownCaret_ = Pos{};
    horizOffset_ = 0;
    UpdateScrollBars();
    InvalidateAll();
}

void TUiCustomEditor::ShareText(TUiCustomEditor& Other) {
    if (&Other == this) return;
    list_->RemoveView(this);
    list_ = Other.list_;
    list_->AddView(this);
    caret_ = anchor_ = top_ = shownAnchor_ = shownCaret_ = Pos{};
    horizOffset_ = 0;
    UpdateScrollBars();
    InvalidateAll();
}

// ---- caret and selection ----------------------------------------------------------

void TUiCustomEditor::SetCaretPosition(int Line, int Col) {
    if (Line < 1 || Line > LineCount() || Col < 1) RaiseInvalidLineOrPara();
    int maxCol = scrollPastEnd_ ? list_->ParaLengthLimit() + 1 : LineLength(Line) + 1;
    SetCaret(PosOf(Line, std::min(Col, maxCol)), false);
    RepaintSelection();
    ScrollCaretIntoView();
}

int TUiCustomEditor::GetCaretPosition(int& Col) const {
    int line;
    LineCol(caret_, line, Col);
    return line;
}

void TUiCustomEditor::SetSelection(int Line1, int Col1, int Line2, int Col2, bool CaretAtEnd) {
    if (TextLength() == 0) return;
    auto clampPos = [&](int line, int col) {
        line = std::clamp(line, 1, LineCount());
        col = std::clamp(col, 1, LineLength(line) + 1);
        return PosOf(line, col);
    };
    ShowSelection(clampPos(Line1, Col1), clampPos(Line2, Col2), CaretAtEnd);
}

void TUiCustomEditor::ShowSelection(Pos from, Pos to, bool caretAtEnd) {
    anchor_ = caretAtEnd ? from : to;
    caret_ = caretAtEnd ? to : from;
    RepaintSelection();
    ScrollCaretIntoView();
}

void TUiCustomEditor::SelectAll(bool CaretAtEnd) { SetSelection(1, 1, TUiParaList::kMaxInt, 32767, CaretAtEnd); }

bool TUiCustomEditor::GetSelection(int& Line1, int& Col1, int& Line2, int& Col2) const {
    if (!HasSelection()) return false;
    LineCol(std::min(anchor_, caret_), Line1, Col1);
    LineCol(std::max(anchor_, caret_), Line2, Col2);
    return true;
}

void TUiCustomEditor::CollapseSelection(bool ToEnd) {
    if (!HasSelection()) return;
    SetCaret(ToEnd ? std::max(anchor_, caret_) : std::min(anchor_, caret_), false);
    RepaintSelection();
    ScrollCaretIntoView();
}

// ---- search and replace -------------------------------------------------------------

bool TUiCustomEditor::FindText(const char* Text, uint8_t Options) {
    return FindReplace(Text, nullptr, static_cast<uint8_t>(Options & ~(frReplace | frReplaceAll))) == 0;
}

int TUiCustomEditor::Replace(const char* Text, const char* Replacement, uint8_t Options) {
    // Replace All is one command: its hits are undone and redone together.
    const bool group = (Options & frReplaceAll) && !ReadOnly();
    const bool previous = group ? list_->UndoBuffer().BeginGroup() : false;
    int result;
    try {
        result = FindReplace(Text, Replacement, Options);
    } catch (...) {
        if (group) list_->UndoBuffer().EndGroup(previous);
        throw;
    }
    if (group) list_->UndoBuffer().EndGroup(previous);
    return result;
}

int TUiCustomEditor::FindReplace(const char* TextIn, const char* ReplacementIn, uint8_t Options) {
    if (!TextIn || !*TextIn) return 0;
    bool replacing = (Options & (frReplace | frReplaceAll)) != 0;
    if (replacing && (!ReplacementIn || ReadOnly())) return 0;
    std::string text(TextIn, strnlen(TextIn, 32767));  // no match is longer than a paragraph
    std::string repl = ReplacementIn ? std::string(ReplacementIn, strnlen(ReplacementIn, 32767)) : std::string();
    bool matchCase = Options & frMatchCase;
    bool backward = Options & frBackward;
    bool all = Options & frReplaceAll;
    bool wholeWords = Options & frWholeWords;
    int count = 0;
    uint16_t err = kEdOk;
    auto equalsText = [&](std::string_view s) {
        if (s.size() != text.size()) return false;
        if (matchCase) return s == text;
        for (size_t i = 0; i < s.size(); ++i)
            if (Up(s[i]) != Up(text[i])) return false;
        return true;
    };

    if (replacing && HasSelection() && anchor_.p == caret_.p) {
        Pos a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
        std::string_view para = list_->ParaText(a.p);
        if (b.pos - 1 <= static_cast<int>(para.size()) &&
            equalsText(para.substr(static_cast<size_t>(a.pos - 1), static_cast<size_t>(b.pos - a.pos)))) {
            err = InsertText(repl);
            if (err) {
                DoOnError(err);
                return err;
            }
            ++count;
        }
    }

    Pos scopeStart, scopeEnd, start;
    bool caretWasAtEnd = !(caret_ < anchor_);
    int lastP = ParaCount();
    if (Options & frSelectionOnly) {
        scopeStart = std::min(anchor_, caret_);
        scopeEnd = std::max(anchor_, caret_);
        start = backward ? scopeEnd : scopeStart;
    } else if (Options & frWholeText) {
        scopeStart = Pos{1, 1};
        scopeEnd = Pos{lastP, list_->ParaLength(lastP) + 1};
        start = backward ? scopeEnd : scopeStart;
    } else if (backward) {
        scopeStart = Pos{1, 1};
        scopeEnd = caret_;
        start = caret_;
    } else {
        scopeStart = caret_;
        scopeEnd = Pos{lastP, list_->ParaLength(lastP) + 1};
        start = caret_;
    }

    BMSearcher bm(text, matchCase);
    int n = static_cast<int>(text.size());
    int rn = static_cast<int>(repl.size());
    bool found = false;
    auto wordOk = [&](std::string_view para, int off) { return !wholeWords || StandsAlone(*this, para, off, n); };
    // Replace all: one match replaced and counted, the scope's end kept on
    // the same text; false on an error (in err).
    auto replaceAt = [&](int p, int mpos) {
        err = list_->ReplaceChars(this, p, mpos, n, repl.data(), rn);
        if (err) return false;
        if (p == scopeEnd.p) scopeEnd.pos += rn - n;
        ++count;
        return true;
    };
    Pos matchPos;
    // A replace-all's hits are repainted together once it is done.
    std::optional<BulkChange> bulk;
    if (all) bulk.emplace(*this);
    if (!backward) {
        int p = start.p, pos = start.pos;
        while (p <= scopeEnd.p && p <= ParaCount()) {
            std::string_view para = list_->ParaText(p);
            int len = static_cast<int>(para.size());
            int off = pos - 1 <= len - n ? bm.Find(para.data(), len, pos - 1) : -1;
            if (off < 0) {
                ++p;
                pos = 1;
                continue;
            }
            int mpos = off + 1;
            if (p == scopeEnd.p && mpos + n > scopeEnd.pos) break;
            if (!wordOk(para, off) || (p == scopeStart.p && mpos < scopeStart.pos)) {
                pos = mpos + 1;
                continue;
            }
            if (all) {
                if (!replaceAt(p, mpos)) break;
                pos = mpos + rn;
                continue;
            }
            found = true;
            matchPos = Pos{p, mpos};
            break;
        }
    } else {
        int p = start.p, limit = start.pos - 1;  // a match must lie within [1, limit]
        while (p >= scopeStart.p && p >= 1) {
            std::string_view para = list_->ParaText(p);
            int len = static_cast<int>(para.size());
            int off = bm.FindLast(para.data(), std::min(limit, len));
            if (off < 0) {
                --p;
                if (p >= 1) limit = list_->ParaLength(p);
                continue;
            }
            int mpos = off + 1;
            if (p == scopeStart.p && mpos < scopeStart.pos) break;
            if (!wordOk(para, off) || (p == scopeEnd.p && mpos + n > scopeEnd.pos)) {
                limit = mpos + n - 2;
                continue;
            }
            if (all) {
                if (!replaceAt(p, mpos)) break;
                limit = mpos - 1;
                continue;
            }
            found = true;
            matchPos = Pos{p, mpos};
            break;
        }
    }

    bulk.reset();
    if (found) {
        ShowSelection(matchPos, Pos{matchPos.p, matchPos.pos + n}, !backward);
    } else if (all && count > 0) {
        // The hits may be anywhere in the text: the window shows it all afresh.
        UpdateScrollBars();
        InvalidateAll();
        if (Options & frSelectionOnly) {
            ShowSelection(scopeStart, scopeEnd, caretWasAtEnd);
        } else {
            Pos at = caret_;
            at.p = std::clamp(at.p, 1, ParaCount());
            at.pos = std::min(at.pos, list_->ParaLength(at.p) + 1);
            ShowSelection(at, at, true);
        }
    }
    if (err) {
        DoOnError(err);
        return err;
    }
    if (count > 0) return count;
    return found ? 0 : -1;
}

bool TUiCustomEditor::FindTextInLine(const char* Text, int Line, int Column, uint8_t Options) {
    if (!Text || !*Text || Line < 1 || Line > LineCount()) return false;
    std::string text(Text, strnlen(Text, 32767));
    const char* s;
    int len;
    list_->GetLine(Line, s, len);
    int from = std::max(1, list_->ColumnToPos(s, len, std::max(1, Column)));
    BMSearcher bm(text, (Options & frMatchCase) != 0);
    int n = static_cast<int>(text.size());
    std::string_view line(s, static_cast<size_t>(len));
    for (int off = bm.Find(s, len, from - 1); off >= 0; off = bm.Find(s, len, off + 1)) {
        if ((Options & frWholeWords) && !StandsAlone(*this, line, off, n)) continue;
        const Pos from = PosOf(Line, off + 1);
        ShowSelection(from, Pos{from.p, from.pos + n}, true);
        return true;
    }
    return false;
}

// ---- undo, clipboard, markers ---------------------------------------------------------

void TUiCustomEditor::Undo() {
    int p = caret_.p, pos = caret_.pos;
    bool done;
    {
        BulkChange bulk(*this);
        done = CanUndo() && list_->Undo(this, p, pos);  // moves p and pos first
    }
    PlaceAfterUndoStep(done, p, pos);
}

void TUiCustomEditor::Redo() {
    int p = caret_.p, pos = caret_.pos;
    bool done;
    {
        BulkChange bulk(*this);
        done = CanRedo() && list_->Redo(this, p, pos);  // moves p and pos first
    }
    PlaceAfterUndoStep(done, p, pos);
}

void TUiCustomEditor::PlaceAfterUndoStep(bool done, int p, int pos) {
    if (!done) {
        Beep();
        return;
    }
    p = std::clamp(p, 1, ParaCount());
    SetCaret(Pos{p, std::clamp(pos, 1, list_->ParaLength(p) + 1)}, false);
    UpdateScrollBars();
    RepaintSelection();
    ScrollCaretIntoView();
}

void TUiCustomEditor::FilterControlChars(std::string& text) const {
    for (char& c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (controlCharFilter_) {
            if (u <= 32 && !allowedControlChars_[u]) c = ' ';
        } else if (u < 10) {
            c = ' ';
        }
    }
}

void TUiCustomEditor::CopyToClipboard() {
    if (!HasSelection()) return;
    std::string text = SelectedText();
    FilterControlChars(text);
    platform::SetClipboardText(text);
}

void TUiCustomEditor::CutToClipboard() {
    if (!HasSelection() || ReadOnly()) return;
    CopyToClipboard();
    DeleteSelection();
    UpdateScrollBars();
    ScrollCaretIntoView();
}

void TUiCustomEditor::PasteFromClipboard() {
    if (ReadOnly()) return;
    uint16_t err = InsertText(platform::GetClipboardText());
    DoOnError(err);
    UpdateScrollBars();
    ScrollCaretIntoView();
}

void TUiCustomEditor::SetMarker(int N) {
    if (N < 0 || N > 9) return;
    list_->SetMarker(N, caret_.p, caret_.pos);
    InvalidateAll();
}

void TUiCustomEditor::SetMarkerAt(int N, int Line, int Col) {
    if (N < 0 || N > 9) return;
    if (Line < 1 || Line > LineCount() || Col < 1) RaiseInvalidLineOrCol();
    list_->SetMarkerAt(N, Line, Col);
    InvalidateAll();
}

void TUiCustomEditor::ClearMarker(int N) {
    if (N < 0 || N > 9) return;
    list_->ClearMarker(N);
    InvalidateAll();
}

void TUiCustomEditor::GotoMarker(int N) {
    TUiParaList::Marker m = list_->GetMarker(N);
    if (m.p < 1 || m.p > ParaCount()) return;
    SetCaret(Pos{m.p, m.pos}, false);
    RepaintSelection();
    ScrollCaretIntoView();
}

// ---- state and properties -----------------------------------------------------------------

void TUiCustomEditor::EnableRedraw() {
    redrawDisabled_ = false;
    InvalidateAll();
}

void TUiCustomEditor::SetModified(bool v) {
    if (v == list_->Modified()) return;
    list_->SetModified(v);
    if (!v) list_->UndoBuffer().MarkAllModified();
    InvalidateAll();
}

void TUiCustomEditor::SetByteLimit(int v) {
    if (v >= 0) list_->SetByteLimit(v);
}

void TUiCustomEditor::SetParaLengthLimit(int v) {
    if (v >= 1 && v <= 32767) list_->SetParaLengthLimit(v);
}

void TUiCustomEditor::SetParaLimit(int v) {
    if (v > 0) list_->SetParaLimit(v);
}

void TUiCustomEditor::SetScrollPastEnd(bool v) {
    scrollPastEnd_ = v;
    if (v && list_->WordWrap()) list_->SetWordWrap(false);
}

void TUiCustomEditor::SetTabSize(int v) {
    if (v <= 0 || v > 255) return;
    list_->SetTabSize(v);
    InvalidateAll();
}

void TUiCustomEditor::SetUndoBufferSize(uint32_t v) { list_->SetUndoBufferSize(std::min<uint32_t>(v, 65535)); }

void TUiCustomEditor::SetWordWrap(bool v) {
    if (v) {
        wrapAtLeft_ = true;
        scrollPastEnd_ = false;
    }
    list_->SetWordWrap(v);
}

void TUiCustomEditor::SetWrapColumn(int v) {
    if (v >= 1) list_->SetWrapColumn(v);
}

// ---- events ----------------------------------------------------------------------------

void TUiCustomEditor::DoOnChange() {
    if (OnChange) OnChange(*this);
}

void TUiCustomEditor::DoOnError(uint16_t code) {
    if (code == 0) return;
    if (OnError) {
        OnError(*this, code);
        return;
    }
    RaiseEditorError(code);
}

void TUiCustomEditor::DoOnShowStatus(int line, int col) {
    if (OnShowStatus) OnShowStatus(*this, line, col);
}

void TUiCustomEditor::DoOnTopLineChanged(int line) {
    if (OnTopLineChanged) OnTopLineChanged(*this, line);
}

void TUiCustomEditor::DoOnUserCommand(uint16_t command) {
    if (OnUserCommand) OnUserCommand(*this, command);
}

// ---- caret movement -----------------------------------------------------------------------

void TUiCustomEditor::MoveCaret(int colDelta, int lineDelta, int absCol, bool extend, bool keepRow) {
    int line, col;
    LineCol(caret_, line, col);
    int row = line - TopLine();
    if (row < 0 || row >= visibleLines_) keepRow = false;
    int newLine = std::clamp(line + lineDelta, 1, LineCount());
    if (lineDelta > 0 && newLine == line && absCol == 0 && colDelta == 0) return;
    const char* s;
    int len;
    if (absCol > 0) {
        col = absCol;
    } else if (newLine != line) {
        list_->GetLine(line, s, len);
        int dc = list_->PosToColumn(s, len, col);
        list_->GetLine(newLine, s, len);
        col = list_->ColumnToPos(s, len, dc);
    }
    col += colDelta;
    list_->GetLine(newLine, s, len);
    int maxCol = scrollPastEnd_ ? list_->ParaLengthLimit() + 1 : len + 1;
    col = std::clamp(col, 1, maxCol);
    Pos old = caret_;
    SetCaret(PosOf(newLine, col), extend);
    if (newLine > line && !(old == caret_)) horizOffset_ = 0;
    RepaintSelection();
    ScrollCaretIntoView(keepRow, row);
}

void TUiCustomEditor::WordLeft(bool extend) {
    Pos c = caret_;
    std::string_view t = list_->ParaText(c.p);
    int p = std::min(c.pos, static_cast<int>(t.size()) + 1);
    if (p <= 1) {
        if (c.p > 1) {
            int line, col;
            LineCol(c, line, col);
            MoveCaret(0, -1, LineLength(line - 1) + 1, extend, false);
        }
        return;
    }
    while (p > 1 && IsWordDelimiter(t[static_cast<size_t>(p - 2)])) --p;
    while (p > 1 && !IsWordDelimiter(t[static_cast<size_t>(p - 2)])) --p;
    SetCaret(Pos{c.p, p}, extend);
    RepaintSelection();
    ScrollCaretIntoView();
}

void TUiCustomEditor::WordRight(bool extend) {
    Pos c = caret_;
    std::string_view t = list_->ParaText(c.p);
    int len = static_cast<int>(t.size());
    if (c.pos > len) {
        int line, col;
        LineCol(c, line, col);
        if (line < LineCount()) MoveCaret(0, 1, 1, extend, false);
        return;
    }
    int p = c.pos;
    while (p <= len && !IsWordDelimiter(t[static_cast<size_t>(p - 1)])) ++p;
    while (p <= len && IsWordDelimiter(t[static_cast<size_t>(p - 1)])) ++p;
    SetCaret(Pos{c.p, p}, extend);
    RepaintSelection();
    ScrollCaretIntoView();
}

// ---- editing commands ---------------------------------------------------------------------

void TUiCustomEditor::AfterChange() {
    UpdateScrollBars();
    RepaintSelection();
    ScrollCaretIntoView();
}

void TUiCustomEditor::TypeChar(char c) {
    if (ReadOnly()) return;
    if (upperCaseTyping_ && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    uint16_t err = kEdOk;
    if (HasSelection()) {
        bool prev = list_->UndoBuffer().BeginGroup();
        DeleteSelection();
        err = list_->InsertChars(this, caret_.p, caret_.pos, &c, 1);
        list_->UndoBuffer().EndGroup(prev);
    } else if (insertMode_ || caret_.pos > list_->ParaLength(caret_.p)) {
        err = list_->InsertChars(this, caret_.p, caret_.pos, &c, 1);
    } else {
        err = list_->ReplaceChars(this, caret_.p, caret_.pos, 1, &c, 1, true);
    }
    if (err) {
        DoOnError(err);
        return;
    }
    int oldLine, col;
    LineCol(caret_, oldLine, col);
    SetCaret(Pos{caret_.p, caret_.pos + 1}, false);
    int line;
    LineCol(caret_, line, col);
    if (line > oldLine) horizOffset_ = 0;
    AfterChange();
}

void TUiCustomEditor::InsertBlanks(int count) {
    if (count <= 0) return;
    bool prev = list_->UndoBuffer().BeginGroup();
    if (!insertMode_) list_->DeleteChars(this, caret_.p, caret_.pos, count);
    uint16_t err = list_->CheckLimits(caret_.p, 0, count);
    if (!err) {
        std::string blanks(static_cast<size_t>(count), ' ');
        err = list_->InsertChars(this, caret_.p, caret_.pos, blanks.data(), count);
    }
    list_->UndoBuffer().EndGroup(prev);
    if (err) {
        DoOnError(err);
        return;
    }
    SetCaret(Pos{caret_.p, caret_.pos + count}, false);
    AfterChange();
}

int TUiCustomEditor::SmartTabTarget(int p, int caretCol) const {
    std::string_view t = list_->ParaText(p);
    if (t.empty()) return 0;
    std::string expanded;
    int col = 0;
    for (char ch : t) {
        if (ch == '\t') {
            int next = (col / list_->TabSize() + 1) * list_->TabSize();
            expanded.append(static_cast<size_t>(next - col), ' ');
            col = next;
        } else {
            expanded += ch;
            ++col;
        }
    }
    int n = static_cast<int>(expanded.size());
    if (caretCol > n) return caretCol;
    int i = caretCol - 1;  // 0-based index of the caret column
    if (expanded[static_cast<size_t>(i)] != ' ')
        while (i < n && expanded[static_cast<size_t>(i)] != ' ') ++i;
    while (i < n && expanded[static_cast<size_t>(i)] == ' ') ++i;
    return i + 1;
}

void TUiCustomEditor::DoTab() {
    if (ReadOnly()) return;
    bool prev = list_->UndoBuffer().BeginGroup();
    DeleteSelection();
    int line, col;
    LineCol(caret_, line, col);
    const char* s;
    int len;
    list_->GetLine(line, s, len);
    int c = list_->PosToColumn(s, len, col);
    int t = list_->TabSize();
    int fixed = t * ((c - 1) / t + 1) - c + 1;
    switch (tabType_) {
        case TTabType::ttReal:
            list_->UndoBuffer().EndGroup(prev);
            TypeChar('\t');
            return;
        case TTabType::ttFixed:
            InsertBlanks(fixed);
            break;
        case TTabType::ttSmart: {
            int target = 0;
            if (caret_.p > 1) {
                target = SmartTabTarget(caret_.p - 1, c);
                if (target == 0 && caret_.p < ParaCount()) target = SmartTabTarget(caret_.p + 1, c);
            }
            InsertBlanks(target > c ? target - c : fixed);
            break;
        }
    }
    list_->UndoBuffer().EndGroup(prev);
}

void TUiCustomEditor::DoEnter() {
    bool changed = false;
    if (HasSelection() && !ReadOnly()) {
        DeleteSelection();
        changed = true;
    }
    if (insertMode_ && !ReadOnly()) {
        int indent = 0;
        if (autoIndent_) {
            int line, col;
            LineCol(caret_, line, col);
            const char* s;
            int len;
            list_->GetLine(line, s, len);
            int k = 0;
            while (k < len && k < col - 1 && IsBlank(s[k])) ++k;
            indent = list_->ExpandedWidth(s, k);
        }
        uint16_t err = list_->CheckLimits(0, 1, indent + 2);
        if (!err) {
            int p = caret_.p;
            err = list_->SplitPara(this, p, caret_.pos, true, indent, tabType_ == TTabType::ttReal ? list_->TabSize() : 0);
            if (!err) SetCaret(Pos{p + 1, indent + 1}, false);
        }
        if (err) DoOnError(err);
        else changed = true;
        AfterChange();
    } else if (caret_.p < ParaCount()) {
        SetCaret(Pos{caret_.p + 1, 1}, false);
        AfterChange();
    } else {
        SetCaret(Pos{caret_.p, list_->ParaLength(caret_.p) + 1}, false);
        AfterChange();
    }
    if (changed) DoOnChange();
}

void TUiCustomEditor::DoDelete() {
    if (ReadOnly()) return;
    if (HasSelection()) {
        DeleteSelection();
        AfterChange();
        return;
    }
    int len = list_->ParaLength(caret_.p);
    uint16_t err = kEdOk;
    if (caret_.pos <= len) {
        err = list_->DeleteChars(this, caret_.p, caret_.pos, 1);
    } else if (caret_.p < ParaCount()) {
        err = list_->JoinParas(this, caret_.p, caret_.pos);
    }
    if (err) DoOnError(err);
    AfterChange();
}

void TUiCustomEditor::DoBackspace() {
    if (ReadOnly()) {
        ProcessCommand(ccLeft, 0);
        return;
    }
    if (HasSelection()) {
        DeleteSelection();
        AfterChange();
        return;
    }
    if (caret_.p == 1 && caret_.pos == 1) return;
    if (caret_.pos == 1 && !WrapAtLeft()) return;
    if (caret_.pos > 1) {
        // One position left inside the paragraph, then delete there.
        SetCaret(Pos{caret_.p, caret_.pos - 1}, false);
        if (caret_.pos > list_->ParaLength(caret_.p)) {
            AfterChange();  // beyond the end: only the caret moves
            return;
        }
    } else {
        SetCaret(Pos{caret_.p - 1, list_->ParaLength(caret_.p - 1) + 1}, false);
    }
    DoDelete();
}

void TUiCustomEditor::DoDeleteWord() {
    if (ReadOnly()) return;
    if (HasSelection()) {
        DeleteSelection();
        AfterChange();
        return;
    }
    std::string_view t = list_->ParaText(caret_.p);
    int len = static_cast<int>(t.size());
    int p = caret_.pos;
    if (p > len) {
        DoDelete();
        return;
    }
    int e = p;
    char c = t[static_cast<size_t>(p - 1)];
    if (IsWordDelimiter(c) && !IsBlank(c)) {
        e = p + 1;
    } else {
        while (e <= len && !IsWordDelimiter(t[static_cast<size_t>(e - 1)])) ++e;
        while (e <= len && IsBlank(t[static_cast<size_t>(e - 1)])) ++e;
    }
    list_->DeleteChars(this, caret_.p, p, e - p);
    AfterChange();
}

bool TUiCustomEditor::ProcessCommand(uint16_t Command, char Char) {
    int line, col;
    LineCol(caret_, line, col);
    int page = std::max(1, visibleLines_ - 1);
    bool handled = true;
    switch (Command) {
        case ccBack: DoBackspace(); break;
        case ccBotOfPage:
        case ccExtBotOfPage: {
            int top = TopLine();
            bool visible = line >= top && line < top + visibleLines_;
            if (!visible) {
                if (Command == ccBotOfPage) SetTopLineInternal(std::max(1, line - visibleLines_ + 1));
            } else {
                MoveCaret(0, std::min(LineCount(), top + visibleLines_ - 1) - line, 0, Command == ccExtBotOfPage, false);
            }
            break;
        }
        case ccCopy: CopyToClipboard(); break;
        case ccCtrlChar: break;
        case ccCut: CutToClipboard(); break;
        case ccDel: DoDelete(); break;
        case ccDelBol:
            if (!ReadOnly() && col > 1) {
                list_->DeleteChars(this, caret_.p, caret_.pos - col + 1, col - 1);
                SetCaret(Pos{caret_.p, caret_.pos - col + 1}, false);
                AfterChange();
            }
            break;
        case ccDelEol:
            if (!ReadOnly() && col <= LineLength(line)) {
                list_->DeleteChars(this, caret_.p, caret_.pos, LineLength(line) - col + 1);
                AfterChange();
            }
            break;
        case ccDelLine:
            if (!ReadOnly()) {
                Pos start = PosOf(line, 1);
                if (line < LineCount()) DeleteTo(start, PosOf(line + 1, 1));
                else DeleteTo(start, Pos{start.p, start.pos + LineLength(line)});
                SetCaret(start, false);
                AfterChange();
            }
            break;
        case ccDelWord: DoDeleteWord(); break;
        case ccDown: MoveCaret(0, 1, 0, false, false); break;
        case ccUp: MoveCaret(0, -1, 0, false, false); break;
        case ccEnd: MoveCaret(0, 0, LineLength(line) + 1, false, false); break;
        case ccHome: MoveCaret(0, 0, 1, false, false); break;
        case ccExtendDown: MoveCaret(0, 1, 0, true, false); break;
        case ccExtendUp: MoveCaret(0, -1, 0, true, false); break;
        case ccExtendEnd: MoveCaret(0, 0, LineLength(line) + 1, true, false); break;
        case ccExtendHome: MoveCaret(0, 0, 1, true, false); break;
        case ccExtendLeft:
        case ccLeft: {
            bool ext = Command == ccExtendLeft;
            if (caret_.pos >= 2) {
                SetCaret(Pos{caret_.p, caret_.pos - 1}, ext);
                RepaintSelection();
                ScrollCaretIntoView();
            } else if (WrapAtLeft() && line > 1) {
                MoveCaret(0, -1, LineLength(line - 1) + 1, ext, false);
            }
            break;
        }
        case ccExtendRight:
        case ccRight: {
            bool ext = Command == ccExtendRight;
            if (caret_.pos <= list_->ParaLength(caret_.p) ||
                (scrollPastEnd_ && caret_.pos <= list_->ParaLengthLimit())) {
                SetCaret(Pos{caret_.p, caret_.pos + 1}, ext);
                RepaintSelection();
                ScrollCaretIntoView();
            } else if (line < LineCount()) {
                MoveCaret(0, 1, 1, ext, false);
            }
            break;
        }
        case ccExtendPgDn: MoveCaret(0, page, 0, true, true); break;
        case ccExtendPgUp: MoveCaret(0, -page, 0, true, true); break;
        case ccNextPage: MoveCaret(0, page, 0, false, true); break;
        case ccPrevPage: MoveCaret(0, -page, 0, false, true); break;
        case ccExtTopOfPage:
        case ccTopOfPage: {
            int top = TopLine();
            bool visible = line >= top && line < top + visibleLines_;
            if (!visible) {
                if (Command == ccTopOfPage) SetTopLineInternal(line);
            } else {
                MoveCaret(0, top - line, 0, Command == ccExtTopOfPage, false);
            }
            break;
        }
        case ccExtFirstPage: MoveCaret(0, 1 - line, 1, true, false); break;
        case ccFirstPage: MoveCaret(0, 1 - line, 1, false, false); break;
        case ccExtLastPage:
        case ccLastPage:
            MoveCaret(0, LineCount() - line, LineLength(LineCount()) + 1, Command == ccExtLastPage, false);
            break;
        case ccExtWordLeft: WordLeft(true); break;
        case ccExtWordRight: WordRight(true); break;
        case ccWordLeft: WordLeft(false); break;
        case ccWordRight: WordRight(false); break;
        case ccIns: insertMode_ = !insertMode_; break;
        case ccNewLine: DoEnter(); break;
        case ccPaste: PasteFromClipboard(); break;
        case ccRedo: Redo(); break;
        case ccUndo: Undo(); break;
        case ccScrollDown: ScrollText(0, 1); break;
        case ccScrollUp: ScrollText(0, -1); break;
        case ccTab: DoTab(); break;
        case kEditorTypeChar: TypeChar(Char); break;
        default:
            if (Command >= ccGotoMarker0 && Command <= ccGotoMarker9) {
                GotoMarker(Char >= '0' && Char <= '9' ? Char - '0' : Command - ccGotoMarker0);
            } else if (Command >= ccSetMarker0 && Command <= ccSetMarker9) {
                SetMarker(Char >= '0' && Char <= '9' ? Char - '0' : Command - ccSetMarker0);
            } else if (Command >= 256) {
                DoOnUserCommand(Command);
            } else {
                handled = false;
            }
    }
    switch (Command) {
        case ccBack: case ccCut: case ccDel: case ccDelBol: case ccDelEol: case ccDelLine: case ccDelWord:
        case ccPaste: case ccRedo: case ccTab: case ccUndo: case kEditorTypeChar:
            DoOnChange();
            break;
        default:
            break;
    }
    return handled;
}

}  // namespace nv
