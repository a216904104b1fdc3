#pragma once
// The text of an editor: a list of paragraphs (one NC block each), each with
// its own word-wrap table, so the text can be addressed by paragraph and
// character position or by display line and column. The list enforces the
// editor's limits, records every change in its undo buffer, keeps the ten
// markers in place and tells every view that shares the text what changed.
// All numbers are 1-based.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/editor_errors.h"
#include "editor/core/undo_buffer.h"

namespace nv {

// One paragraph. A plain value: the list keeps them in one array, and an
// undo record that holds a removed paragraph keeps a copy of this handle.
struct TParaNode {
    char* text = nullptr;       // NUL-terminated; nullptr reads as the empty text
    uint16_t bufSize = 0;       // bytes allocated for the text; 0 with text set: the list's loaded bytes
    uint16_t length = 0;        // characters
    int32_t wrapCount = 1;      // display lines, at least 1
    uint16_t* wraps = nullptr;  // [0] capacity, then the 0-based line starts; nullptr when one line

    const char* Text() const { return text ? text : ""; }
    uint16_t WrapStart(int i) const { return i == 0 || !wraps ? 0 : wraps[1 + i]; }
};

// What a view of the text is told about each change; selfMade is true for
// the view that made it.
class TUiParaListView {
public:
    virtual ~TUiParaListView() = default;
    virtual void ParaDeleted(int p, bool selfMade) = 0;
    virtual void CharsDeleted(int p, int pos, bool selfMade, int count) = 0;
    virtual void ParaSplit(int p, int pos, bool selfMade, int indent) = 0;
    virtual void CharsInserted(int p, int pos, bool selfMade, int count) = 0;
    virtual void ParasJoined(int p, int pos, bool selfMade) = 0;
    // count characters at (p, pos) were replaced by as many others: no
    // position moves, but the views show other text there.
    virtual void CharsReplaced(int p, int pos, bool selfMade, int count) {}
    // The whole text was re-wrapped: carets, top lines and selections re-synchronise.
    virtual void TextRewrapped() {}
};

class TextPool;

class TUiParaList {
public:
    static constexpr int kMaxInt = 2147483647;
    static constexpr int kNoWrap = 32767;

    TUiParaList(TUiParaListView* owner, bool wordWrap, uint32_t undoSize);
    ~TUiParaList();
    TUiParaList(const TUiParaList&) = delete;
    TUiParaList& operator=(const TUiParaList&) = delete;

    // Views that share the text; the owner is the first.
    void AddView(TUiParaListView* view);
    void RemoveView(TUiParaListView* view);  // the next view becomes the owner
    TUiParaListView* Owner() const { return views_.empty() ? nullptr : views_.front(); }
    size_t ViewCount() const { return views_.size(); }

    int ParaCount() const { return static_cast<int>(count_); }
    int ByteCount() const { return static_cast<int>(byteCount_); }
    int LineCount() const { return static_cast<int>(lineCount_); }

    int ParaLimit() const { return paraLimit_; }
    void SetParaLimit(int v) { paraLimit_ = v; }
    int ByteLimit() const { return byteLimit_; }
    void SetByteLimit(int v) { byteLimit_ = v; }
    int ParaLengthLimit() const { return paraLengthLimit_; }
    void SetParaLengthLimit(int v) { paraLengthLimit_ = v; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    int WrapColumn() const { return wrapColumn_; }
    void SetWrapColumn(int v);
    int TabSize() const { return tabSize_; }
    void SetTabSize(int v);
    int WrapWidth() const { return wordWrap_ ? wrapColumn_ : kNoWrap; }
    bool Modified() const { return modified_; }
    void SetModified(bool v) { modified_ = v; }

    TUiUndoBuffer& UndoBuffer() { return *undo_; }
    // The size set (a grown area returns to it): a new list takes this one.
    uint32_t UndoBufferSize() const { return undo_->BaseSize(); }
    void SetUndoBufferSize(uint32_t size);  // a new buffer: history lost
    bool Undoing() const { return undoing_; }
    // Undo or redo one group; p and pos receive the caret position.
    bool Undo(TUiParaListView* view, int& p, int& pos);
    bool Redo(TUiParaListView* view, int& p, int& pos);

    // Paragraph-level operations. They return 0 or an error code.
    void AppendPara(const char* text, int n, bool trim);
    uint16_t InsertPara(TUiParaListView* view, int p, const char* text, int n);
    uint16_t InsertParaAfter(TUiParaListView* view, int p, const char* text, int n);
    uint16_t DeletePara(TUiParaListView* view, int p);
    uint16_t InsertChars(TUiParaListView* view, int p, int pos, const char* text, int n);
    uint16_t DeleteChars(TUiParaListView* view, int p, int pos, int count);
    // typing: overwrite typing, whose undo records merge.
    uint16_t ReplaceChars(TUiParaListView* view, int p, int pos, int oldCount, const char* text, int newCount,
                          bool typing = false);
    uint16_t SplitPara(TUiParaListView* view, int p, int pos, bool trim, int& indent, int tabSize);
    uint16_t JoinParas(TUiParaListView* view, int p, int pos);
    uint16_t DeleteRange(TUiParaListView* view, int p1, int pos1, int p2, int pos2);
    uint16_t InsertLines(TUiParaListView* view, int& p, int& pos, std::string_view text);

    // Queries.
    // Runs fn(text) for every paragraph in order, straight through the
    // paragraph array (a walk of the whole text without a look-up per paragraph).
    template <class F>
    void ForEachPara(F&& fn) const {
        const size_t gap = gapEnd_ - gapStart_;
        for (size_t i = 0; i < count_; ++i) {
            const TParaNode& n = nodes_[i < gapStart_ ? i : i + gap];
            fn(std::string_view(n.Text(), n.length));
        }
    }
    const TParaNode* GetParaNode(int p) const;
    int ParaLength(int p) const;
    std::string_view ParaText(int p) const;
    void GetLine(int line, const char*& s, int& len) const;
    std::string_view LineText(int line) const;
    void LineToPara(int line, int& p, int& offset) const;
    void ParaToLine(int p, int pos, int& line, int& col) const;
    int FirstLineOfPara(int p) const;
    int PosToColumn(const char* s, int len, int pos) const;
    int ColumnToPos(const char* s, int len, int column) const;
    int ExpandedWidth(const char* s, int len) const;
    int LineWidth(int line) const;
    uint16_t CheckLimits(int p, int newParas, int64_t newBytes) const;

    // Markers 0..9 as (paragraph, position); (0, 0) when not set.
    struct Marker {
        int p = 0;
        int pos = 0;
    };
    void SetMarker(int n, int p, int pos);
    void SetMarkerAt(int n, int line, int col);
    void ClearMarker(int n) { SetMarker(n, 0, 0); }
    Marker GetMarker(int n) const { return n >= 0 && n <= 9 ? markers_[n] : Marker{}; }

    // First and last display line touched by the last change; the last is
    // kMaxInt when the number of display lines changed.
    int ChangedFirst() const { return changedFirst_; }
    int ChangedLast() const { return changedLast_; }

    void RewrapAll();
    // Gives the paragraph array its final size after a bulk load.
    void Compact();
    void Reserve(size_t paras);
    // Bulk loading without copying: the list keeps the file's bytes and
    // loaded paragraphs point into them until a change needs more room.
    // AdoptLoadedText returns the kept bytes (NUL-terminated); the caller
    // writes a NUL after each line's text and appends it with AppendLoadedPara.
    char* AdoptLoadedText(std::string&& bytes);
    void AppendLoadedPara(char* text, int n, bool trim);
    // Bytes held for the text: paragraph array, text buffers and wrap tables.
    size_t MemoryUsed() const;

    // Used by the undo buffer.
    void ApplyRecord(uint8_t kind, bool redo, int32_t p, int32_t pos, char* data, uint32_t n, int& caretP,
                     int& caretPos);
    void FreeNode(TParaNode& node);

private:
    // Paragraph array with a gap at the last edit, so that a walk through
    // the text that changes line after line costs constant time per change.
    TParaNode& Node(int p) { return at(static_cast<size_t>(p - 1)); }
    const TParaNode& Node(int p) const { return const_cast<TUiParaList*>(this)->at(static_cast<size_t>(p - 1)); }
    TParaNode& at(size_t i) { return i < gapStart_ ? nodes_[i] : nodes_[i + (gapEnd_ - gapStart_)]; }
    void MoveGap(size_t i);
    // Moves the array, gap at its end (MoveGap(count_) first), to cap nodes; false when refused.
    bool Reallocate(size_t cap);
    void InsertNodeAt(size_t i, const TParaNode& n);
    TParaNode RemoveNodeAt(size_t i);
    // One undo or redo step, with the records' changes reported to view.
    bool UndoStep(TUiParaListView* view, bool redo, int& p, int& pos);

    TParaNode MakeNode(const char* text, int n);
    bool EnsureBuffer(TParaNode& node, int needed);
    void WrapPara(TParaNode& node) const;
    void SetWraps(TParaNode& node, const std::vector<uint16_t>& starts) const;
    int FindWrapBreak(const char* text, int len, int s, int k) const;
    int CandidateBreak(const char* text, int len, int s, bool hasTab) const;
    // Re-wraps a changed paragraph and records the changed lines.
    void Rewrap(int p, int changeOffset);

    // Bookkeeping of line counts and the position cache.
    void NoteLinesChanged(int p, int delta);
    void NoteParaInserted(int p, int lines);
    void NoteParaRemoved(int p, int lines);

    bool Notifying() const { return markerUpdates_; }
    template <typename F>
    void NotifyViews(TUiParaListView* maker, F f);
    bool AnyMarker() const { return anyMarker_; }
    void RefreshAnyMarker();
    void MarkersParaDeleted(int a);
    void MarkersCharsDeleted(int a, int c, int count);
    void MarkersCharsInserted(int a, int c, int count);
    void MarkersSplit(int a, int c, int indent);
    void MarkersJoined(int a, int c);
    uint16_t InsertParaNode(TUiParaListView* view, int p, const TParaNode& node, bool after);
    uint16_t DoDeletePara(TUiParaListView* view, int p, TParaNode* keep);
    void RecordParaRecord(uint8_t kind, int p, const TParaNode& node);
    void Record(uint8_t kind, int p, int pos, const char* data, uint32_t n);
    void Changed(int firstLine, int lastLine);

    std::vector<TUiParaListView*> views_;
    std::unique_ptr<TextPool> pool_;
    std::vector<std::unique_ptr<std::string>> loaded_;  // the bytes loaded paragraphs point into
    TParaNode* nodes_ = nullptr;
    size_t capacity_ = 0;
    size_t gapStart_ = 0;
    size_t gapEnd_ = 0;
    size_t count_ = 0;

    int64_t byteCount_ = 0;
    int64_t lineCount_ = 1;
    int paraLimit_ = kMaxInt;
    int byteLimit_ = kMaxInt;
    int paraLengthLimit_ = 32767;
    bool wordWrap_ = false;
    int wrapColumn_ = 80;
    int tabSize_ = 8;
    bool modified_ = false;
    bool markerUpdates_ = true;
    bool undoing_ = false;
    TUiParaListView* undoView_ = nullptr;
    std::array<Marker, 10> markers_{};
    bool anyMarker_ = false;  // some marker is set
    std::unique_ptr<TUiUndoBuffer> undo_;
    int changedFirst_ = 1;
    int changedLast_ = 1;

    // Position cache: paragraphs and their first display lines.
    struct Cache {
        int p = 1;
        int64_t line = 1;
    };
    Cache& NearestCache(int64_t d0, int64_t d1, int64_t dFirst, int64_t dLast, Cache& start) const;
    void ResetCache();
    mutable std::array<Cache, 2> cache_{};
    mutable int lastCache_ = 0;
};

// In line: a replace-all reads every paragraph's text once or twice.
inline const TParaNode* TUiParaList::GetParaNode(int p) const {
    if (p < 1 || p > static_cast<int>(count_)) return nullptr;
    return &Node(p);
}

inline int TUiParaList::ParaLength(int p) const {
    const TParaNode* n = GetParaNode(p);
    return n ? n->length : 0;
}

inline std::string_view TUiParaList::ParaText(int p) const {
    const TParaNode* n = GetParaNode(p);
    return n ? std::string_view(n->Text(), n->length) : std::string_view();
}

}  // namespace nv
