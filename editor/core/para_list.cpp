#include "editor/core/para_list.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/base/large_block.h"

namespace nv {

// Text buffers of one list come from size classes carved out of large slabs:
// a loaded program has one paragraph per line, and a heap block per line
// would cost more than the text itself. Once a list holds a megabyte of
// them, slabs are 2 MB mappings on one huge page each where the system
// gives them: a replace-all that moves a million lines out of the loaded
// bytes then takes sixteen page faults instead of eight thousand, and saving
// reads them through fewer TLB entries.
class TextPool {
public:
    static constexpr uint32_t kMaxPooled = 4096;
    static constexpr size_t kSlabSize = 256 * 1024;
    static constexpr size_t kHugeSlabSize = platform::kLargeBlockSize;

    ~TextPool() {
        for (char* s : slabs_) std::free(s);
        for (char* s : hugeSlabs_) platform::UnmapLargeBlock(s);
    }
    char* Alloc(uint32_t size) {
        if (size > kMaxPooled) {
            big_ += size;
            char* p = static_cast<char*>(std::malloc(size));
            if (!p) throw std::bad_alloc();
            return p;
        }
        uint32_t cls = size / 8;
        if (free_[cls]) {
            char* p = static_cast<char*>(free_[cls]);
            free_[cls] = *reinterpret_cast<void**>(p);
            return p;
        }
        if (left_ < size) NewSlab();
        char* p = cur_;
        cur_ += size;
        left_ -= size;
        return p;
    }
    void Free(char* p, uint32_t size) {
        if (!p) return;
        if (size > kMaxPooled) {
            big_ -= size;
            std::free(p);
            return;
        }
        uint32_t cls = size / 8;
        *reinterpret_cast<void**>(p) = free_[cls];
        free_[cls] = p;
    }
    size_t Bytes() const { return slabs_.size() * kSlabSize + hugeSlabs_.size() * kHugeSlabSize + big_; }

private:
    void NewSlab() {
        if (slabs_.size() * kSlabSize >= 1024 * 1024)
            if (char* h = static_cast<char*>(platform::MapLargeBlock())) {
                hugeSlabs_.push_back(h);
                cur_ = h;
                left_ = kHugeSlabSize;
                return;
            }
        char* s = static_cast<char*>(std::malloc(kSlabSize));
        if (!s) throw std::bad_alloc();
        slabs_.push_back(s);
        cur_ = s;
        left_ = kSlabSize;
    }

    std::vector<char*> slabs_;
    std::vector<char*> hugeSlabs_;
    char* cur_ = nullptr;
    size_t left_ = 0;
    size_t big_ = 0;
    void* free_[kMaxPooled / 8 + 1] = {};
};

namespace {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
inline uint32_t RoundUp(uint32_t v, uint32_t m) { return (v + m - 1) / m * m; }

}  // namespace

TUiParaList::TUiParaList(TUiParaListView* owner, bool wordWrap, uint32_t undoSize)
    : pool_(std::make_unique<TextPool>()), wordWrap_(wordWrap) {
    if (owner) views_.push_back(owner);
    InsertNodeAt(0, TParaNode{});
    undo_ = std::make_unique<TUiUndoBuffer>(this, undoSize);
}

TUiParaList::~TUiParaList() {
    undo_.reset();  // releases the paragraphs its records own
    for (size_t i = 0; i < count_; ++i) FreeNode(at(i));
    std::free(nodes_);
}

void TUiParaList::AddView(TUiParaListView* view) {
    if (std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void TUiParaList::RemoveView(TUiParaListView* view) {
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

// ---- paragraph array ------------------------------------------------------

void TUiParaList::MoveGap(size_t i) {
    if (i < gapStart_) {
        size_t k = gapStart_ - i;
        std::memmove(static_cast<void*>(nodes_ + gapEnd_ - k), nodes_ + i, k * sizeof(TParaNode));
        gapStart_ -= k;
        gapEnd_ -= k;
    } else if (i > gapStart_) {
        size_t k = i - gapStart_;
        std::memmove(static_cast<void*>(nodes_ + gapStart_), nodes_ + gapEnd_, k * sizeof(TParaNode));
        gapStart_ += k;
        gapEnd_ += k;
    }
}

bool TUiParaList::Reallocate(size_t cap) {
    auto* moved = static_cast<TParaNode*>(std::realloc(static_cast<void*>(nodes_), cap * sizeof(TParaNode)));
    if (!moved) return false;
    nodes_ = moved;
    capacity_ = cap;
    gapEnd_ = cap;
    return true;
}

void TUiParaList::InsertNodeAt(size_t i, const TParaNode& n) {
    if (gapStart_ == gapEnd_) {
        MoveGap(count_);
        if (!Reallocate(std::max<size_t>(64, capacity_ + capacity_ / 2))) throw std::bad_alloc();
    }
    MoveGap(i);
    nodes_[gapStart_++] = n;
    ++count_;
}

TParaNode TUiParaList::RemoveNodeAt(size_t i) {
    MoveGap(i);
    TParaNode n = nodes_[gapEnd_++];
    --count_;
    return n;
}

void TUiParaList::Compact() {
    MoveGap(count_);
    size_t cap = count_ + 256;
    if (cap < capacity_) Reallocate(cap);  // a refused shrink keeps the larger array
}

void TUiParaList::Reserve(size_t paras) {
    if (paras <= capacity_) return;
    MoveGap(count_);
    if (!Reallocate(paras)) throw std::bad_alloc();
    // The array of a loaded program of a million lines is touched page by
    // page as it fills: huge pages spare most of those faults.
    platform::AdviseHugePages(nodes_, capacity_ * sizeof(TParaNode));
}

char* TUiParaList::AdoptLoadedText(std::string&& bytes) {
    loaded_.push_back(std::make_unique<std::string>(std::move(bytes)));
    return loaded_.back()->data();
}

void TUiParaList::AppendLoadedPara(char* text, int n, bool trim) {
    n = std::clamp(n, 0, 32767);
    if (trim)
        while (n > 0 && IsBlank(text[n - 1])) --n;
    TParaNode node;
    if (n > 0) {
        text[n] = '\0';
        node.text = text;
        node.length = static_cast<uint16_t>(n);
    }
    WrapPara(node);
    size_t idx = count_ - 1;
    InsertNodeAt(idx, node);
    byteCount_ += n + 2;
    NoteParaInserted(static_cast<int>(idx) + 1, node.wrapCount);
    modified_ = true;
}

size_t TUiParaList::MemoryUsed() const {
    size_t bytes = capacity_ * sizeof(TParaNode) + pool_->Bytes();
    for (const auto& b : loaded_) bytes += b->capacity();
    for (size_t i = 0; i < count_; ++i) {
        const TParaNode& n = const_cast<TUiParaList*>(this)->at(i);
        if (n.wraps) bytes += (n.wraps[0] + 1u) * sizeof(uint16_t);
    }
    return bytes;
}

// ---- paragraphs -----------------------------------------------------------

TParaNode TUiParaList::MakeNode(const char* text, int n) {
    TParaNode node;
    if (n > 0) {
        node.bufSize = static_cast<uint16_t>(RoundUp(static_cast<uint32_t>(n) + 1, 8));
        node.text = pool_->Alloc(node.bufSize);
        std::memcpy(node.text, text, static_cast<size_t>(n));
        node.text[n] = '\0';
        node.length = static_cast<uint16_t>(n);
    }
    WrapPara(node);
    return node;
}

bool TUiParaList::EnsureBuffer(TParaNode& node, int needed) {
    if (needed <= node.bufSize) return true;
    if (node.bufSize == 0 && node.text && needed <= node.length + 1) return true;  // in the loaded bytes
    uint32_t size = RoundUp(static_cast<uint32_t>(needed), 16);
    if (size > 65535) return false;
    char* buf = pool_->Alloc(size);
    if (node.text) std::memcpy(buf, node.text, node.length + 1u);
    else buf[0] = '\0';
    if (node.bufSize) pool_->Free(node.text, node.bufSize);
    node.text = buf;
    node.bufSize = static_cast<uint16_t>(size);
    return true;
}

void TUiParaList::FreeNode(TParaNode& node) {
    if (node.bufSize) pool_->Free(node.text, node.bufSize);
    delete[] node.wraps;
    node = TParaNode{};
}

// ---- word wrap ------------------------------------------------------------

int TUiParaList::CandidateBreak(const char* text, int len, int s, bool hasTab) const {
    if (!hasTab) return std::min(wrapColumn_, len - s);
    int col = 0;
    for (int i = s; i < len; ++i) {
        col = text[i] == '\t' ? (col / tabSize_ + 1) * tabSize_ : col + 1;
        if (col >= wrapColumn_) return i - s + 1;
    }
    return len - s;
}

int TUiParaList::FindWrapBreak(const char* text, int len, int s, int k) const {
    for (int j = std::min(k, len - s - 1); j >= 0; --j) {
        char c = text[s + j];
        if (IsBlank(c) || c == '-') {
            // A blank run stays on this line, a dash too; the next line
            // starts at the first character that is not a blank.
            int q = s + j + 1;
            while (q < len && IsBlank(text[q])) ++q;
            return q;
        }
    }
    return s + k;
}

void TUiParaList::SetWraps(TParaNode& node, const std::vector<uint16_t>& starts) const {
    int count = static_cast<int>(starts.size());
    if (count <= 1) {
        delete[] node.wraps;
        node.wraps = nullptr;
        node.wrapCount = 1;
        return;
    }
    int cap = node.wraps ? node.wraps[0] : 0;
    if (cap < count) {
        int est = 8;
        if (node.length > 0 && WrapWidth() > 0) {
            int c = node.length / WrapWidth();
            est = std::max(8, (c + c / 5 + 7) & ~7);
        }
        cap = std::max(est, static_cast<int>(RoundUp(static_cast<uint32_t>(count), 8)));
        delete[] node.wraps;
        node.wraps = new uint16_t[static_cast<size_t>(cap) + 1]();
        node.wraps[0] = static_cast<uint16_t>(cap);
    }
    std::copy(starts.begin(), starts.end(), node.wraps + 1);
    node.wrapCount = count;
}

void TUiParaList::WrapPara(TParaNode& node) const {
    int width = WrapWidth();
    if (width == 0 || width == kNoWrap || node.length == 0) {
        delete[] node.wraps;
        node.wraps = nullptr;
        node.wrapCount = 1;
        return;
    }
    const char* t = node.text;
    int len = node.length;
    bool hasTab = std::memchr(t, '\t', static_cast<size_t>(len)) != nullptr;
    std::vector<uint16_t> starts{0};
    int s = 0;
    int k = CandidateBreak(t, len, s, hasTab);
    while (k < len - s) {
        int q = FindWrapBreak(t, len, s, k);
        if (q >= len || q <= s) break;  // only blanks or a dash remain: they stay on this line
        starts.push_back(static_cast<uint16_t>(q));
        s = q;
        k = CandidateBreak(t, len, s, hasTab);
    }
    SetWraps(node, starts);
}

void TUiParaList::Rewrap(int p, int changeOffset) {
    if (!wordWrap_ && lineCount_ == static_cast<int64_t>(count_)) {
        Changed(p, p);  // one line per paragraph: nothing to wrap
        return;
    }
    TParaNode& node = Node(p);
    int oldCount = node.wrapCount;
    int lineIdx = 0;
    if (node.wraps) {
        for (int i = oldCount - 1; i > 0; --i)
            if (node.WrapStart(i) <= changeOffset) {
                lineIdx = i;
                break;
            }
    }
    if (wordWrap_) WrapPara(node);
    // The counts first, so that the cached positions agree with the new table.
    if (node.wrapCount != oldCount) NoteLinesChanged(p, node.wrapCount - oldCount);
    int first = FirstLineOfPara(p);
    if (node.wrapCount != oldCount) {
        Changed(first + std::max(0, lineIdx - 1), kMaxInt);
    } else {
        Changed(first + std::max(0, lineIdx - 1), first + node.wrapCount - 1);
    }
}

void TUiParaList::RewrapAll() {
    int64_t lines = 0;
    for (size_t i = 0; i < count_; ++i) {
        TParaNode& n = at(i);
        WrapPara(n);
        lines += n.wrapCount;
    }
    lineCount_ = lines;
    ResetCache();
    Changed(1, kMaxInt);
    for (TUiParaListView* v : std::vector<TUiParaListView*>(views_)) v->TextRewrapped();
}

void TUiParaList::SetWordWrap(bool v) {
    wordWrap_ = v;
    RewrapAll();
}

void TUiParaList::SetWrapColumn(int v) {
    if (v < 1) return;
    wrapColumn_ = v;
    if (wordWrap_) RewrapAll();
}

void TUiParaList::SetTabSize(int v) {
    if (v < 1 || v > 255) return;
    tabSize_ = v;
    if (wordWrap_) RewrapAll();
}

// ---- line bookkeeping and position cache ------------------------------------

void TUiParaList::NoteLinesChanged(int p, int delta) {
    lineCount_ += delta;
    for (Cache& c : cache_)
        if (p < c.p) c.line += delta;
}

void TUiParaList::NoteParaInserted(int p, int lines) {
    lineCount_ += lines;
    for (Cache& c : cache_)
        if (p <= c.p) {
            ++c.p;
            c.line += lines;
        }
}

void TUiParaList::NoteParaRemoved(int p, int lines) {
    lineCount_ -= lines;
    for (Cache& c : cache_) {
        if (p < c.p) {
            --c.p;
            c.line -= lines;
        } else if (c.p > static_cast<int>(count_)) {
            c = Cache{};
        }
    }
}

void TUiParaList::ResetCache() {
    for (Cache& c : cache_) c = Cache{};
}

// Two cached positions (a walk through the text usually touches the caret's
// paragraph and the top line's): a lookup walks from whichever of them, the
// first or the last paragraph is nearest, and moves that cache entry there.
TUiParaList::Cache& TUiParaList::NearestCache(int64_t d0, int64_t d1, int64_t dFirst, int64_t dLast,
                                              Cache& start) const {
    int slot = d0 <= d1 ? 0 : 1;
    int64_t d = std::min(d0, d1);
    start = cache_[static_cast<size_t>(slot)];
    if (dFirst < d && dFirst <= dLast) {
        slot = 1 - lastCache_;
        start = Cache{};
    } else if (dLast < d) {
        slot = 1 - lastCache_;
        int n = static_cast<int>(count_);
        start = Cache{n, lineCount_ - Node(n).wrapCount + 1};
    }
    lastCache_ = slot;
    return cache_[static_cast<size_t>(slot)];
}

int TUiParaList::FirstLineOfPara(int p) const {
    int n = static_cast<int>(count_);
    p = std::clamp(p, 1, n);
    if (lineCount_ == static_cast<int64_t>(count_)) return p;
    Cache c;
    Cache& slot = NearestCache(std::abs(p - cache_[0].p), std::abs(p - cache_[1].p), p - 1, n - p, c);
    while (c.p < p) c.line += Node(c.p++).wrapCount;
    while (c.p > p) c.line -= Node(--c.p).wrapCount;
    slot = c;
    return static_cast<int>(c.line);
}

void TUiParaList::LineToPara(int line, int& p, int& offset) const {
    int n = static_cast<int>(count_);
    line = static_cast<int>(std::clamp<int64_t>(line, 1, lineCount_));
    if (lineCount_ == static_cast<int64_t>(count_)) {
        p = line;
        offset = 0;
        return;
    }
    Cache c;
    Cache& slot = NearestCache(std::abs(line - cache_[0].line), std::abs(line - cache_[1].line), line - 1,
                               lineCount_ - line, c);
    while (line >= c.line + Node(c.p).wrapCount && c.p < n) c.line += Node(c.p++).wrapCount;
    while (line < c.line && c.p > 1) c.line -= Node(--c.p).wrapCount;
    slot = c;
    p = c.p;
    offset = Node(c.p).WrapStart(static_cast<int>(line - c.line));
}

void TUiParaList::ParaToLine(int p, int pos, int& line, int& col) const {
    p = std::clamp(p, 1, static_cast<int>(count_));
    const TParaNode& node = Node(p);
    int first = FirstLineOfPara(p);
    int i = 0;
    if (node.wraps) {
        // The last display line whose start offset lies below pos.
        const uint16_t* s = node.wraps + 1;
        int lo = 1, hi = node.wrapCount - 1;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (s[mid] < pos) {
                i = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    line = first + i;
    col = pos - node.WrapStart(i);
}

void TUiParaList::GetLine(int line, const char*& s, int& len) const {
    s = "";
    len = 0;
    if (line < 1 || line > lineCount_) return;
    int p, offset;
    LineToPara(line, p, offset);
    const TParaNode& node = Node(p);
    int first = FirstLineOfPara(p);
    int idx = line - first;
    int end = idx + 1 < node.wrapCount ? node.WrapStart(idx + 1) : node.length;
    s = node.Text() + offset;
    len = end - offset;
}

std::string_view TUiParaList::LineText(int line) const {
    const char* s;
    int len;
    GetLine(line, s, len);
    return {s, static_cast<size_t>(len)};
}

int TUiParaList::ExpandedWidth(const char* s, int len) const {
    if (!std::memchr(s, '\t', static_cast<size_t>(len))) return len;
    int col = 0;
    for (int i = 0; i < len; ++i) col = s[i] == '\t' ? (col / tabSize_ + 1) * tabSize_ : col + 1;
    return col;
}

int TUiParaList::LineWidth(int line) const {
    const char* s;
    int len;
    GetLine(line, s, len);
    return ExpandedWidth(s, len);
}

int TUiParaList::PosToColumn(const char* s, int len, int pos) const {
    if (pos <= 1 || len == 0) return std::max(pos, 1);
    if (pos <= len) return ExpandedWidth(s, pos - 1) + 1;
    return ExpandedWidth(s, len) + (pos - len);
}

int TUiParaList::ColumnToPos(const char* s, int len, int column) const {
    if (column <= 1 || len == 0) return column;
    int last = ExpandedWidth(s, len - 1) + 1;  // display column of the last character
    if (column > last) return len + (column - last);
    if (!std::memchr(s, '\t', static_cast<size_t>(len))) return column;
    int col = 0;
    for (int i = 0; i < len; ++i) {
        int next = s[i] == '\t' ? (col / tabSize_ + 1) * tabSize_ : col + 1;
        if (column <= next) return i + 1;
        col = next;
    }
    return len;
}

uint16_t TUiParaList::CheckLimits(int p, int newParas, int64_t newBytes) const {
    if (newParas > 0 || p > paraLimit_) {
        int64_t allowed = paraLimit_;
        if (Node(static_cast<int>(count_)).length == 0 && paraLimit_ < kMaxInt && p <= paraLimit_) ++allowed;
        if (static_cast<int64_t>(count_) + newParas > allowed) return kEdParaCountLimit;
    }
    if (byteCount_ + newBytes > byteLimit_) return kEdTextSizeLimit;
    if (p > 0 && newParas == 0 && p <= static_cast<int>(count_) && Node(p).length + newBytes > paraLengthLimit_)
        return kEdParaLengthLimit;
    return kEdOk;
}

// ---- markers and notifications ------------------------------------------

void TUiParaList::SetMarker(int n, int p, int pos) {
    if (n < 0 || n > 9) return;
    markers_[n] = Marker{p, pos};
    RefreshAnyMarker();
}

void TUiParaList::RefreshAnyMarker() {
    anyMarker_ = false;
    for (const Marker& m : markers_)
        if (m.p != 0) anyMarker_ = true;
}

void TUiParaList::SetMarkerAt(int n, int line, int col) {
    int p, offset;
    LineToPara(line, p, offset);
    SetMarker(n, p, offset + col);
}

template <typename F>
void TUiParaList::NotifyViews(TUiParaListView* maker, F f) {
    for (size_t i = 0; i < views_.size(); ++i) f(views_[i], views_[i] == maker);
}

void TUiParaList::MarkersParaDeleted(int a) {
    if (!AnyMarker()) return;
    for (Marker& m : markers_) {
        if (m.p == a) m = Marker{};
        else if (m.p > a) --m.p;
    }
    RefreshAnyMarker();
}

void TUiParaList::MarkersCharsDeleted(int a, int c, int count) {
    if (!AnyMarker()) return;
    for (Marker& m : markers_) {
        if (m.p != a) continue;
        if (m.pos >= c && m.pos < c + count) m = Marker{};
        else if (m.pos >= c + count) m.pos -= count;
    }
    RefreshAnyMarker();
}

void TUiParaList::MarkersCharsInserted(int a, int c, int count) {
    if (!AnyMarker()) return;
    for (Marker& m : markers_)
        if (m.p == a && m.pos >= c) m.pos += count;
}

void TUiParaList::MarkersSplit(int a, int c, int indent) {
    if (!AnyMarker()) return;
    for (Marker& m : markers_) {
        if (m.p > a) ++m.p;
        else if (m.p == a && m.pos >= c) {
            m.p = a + 1;
            m.pos = m.pos - c + 1 + indent;
        }
    }
}

void TUiParaList::MarkersJoined(int a, int c) {
    if (!AnyMarker()) return;
    for (Marker& m : markers_) {
        if (m.p == a + 1) {
            m.p = a;
            m.pos += c - 1;
        } else if (m.p > a + 1) {
            --m.p;
        }
    }
}

void TUiParaList::Changed(int firstLine, int lastLine) {
    changedFirst_ = std::max(1, firstLine);
    changedLast_ = lastLine;
}

void TUiParaList::Record(uint8_t kind, int p, int pos, const char* data, uint32_t n) {
    if (!undoing_) undo_->Record(kind, p, pos, data, n, modified_);
}

void TUiParaList::RecordParaRecord(uint8_t kind, int p, const TParaNode& node) {
    if (!undoing_)
        undo_->Record(kind, p, 1, reinterpret_cast<const char*>(&node), sizeof(TParaNode), modified_);
}

// ---- operations ---------------------------------------------------------------

void TUiParaList::AppendPara(const char* text, int n, bool trim) {
    n = std::clamp(n, 0, 32767);
    if (trim)
        while (n > 0 && IsBlank(text[n - 1])) --n;
    TParaNode node = MakeNode(text, n);
    size_t idx = count_ - 1;
    InsertNodeAt(idx, node);
    byteCount_ += n + 2;
    NoteParaInserted(static_cast<int>(idx) + 1, node.wrapCount);
    modified_ = true;
}

uint16_t TUiParaList::InsertParaNode(TUiParaListView* view, int p, const TParaNode& node, bool after) {
    int newP = after ? p + 1 : p;
    InsertNodeAt(static_cast<size_t>(newP - 1), node);
    byteCount_ += node.length + 2;
    NoteParaInserted(newP, node.wrapCount);
    RecordParaRecord(after ? ukInsertParaAfter : ukInsertPara, p, node);
    modified_ = true;
    Changed(FirstLineOfPara(newP), kMaxInt);
    if (Notifying()) {
        MarkersSplit(newP, 1, 0);
        NotifyViews(view, [&](TUiParaListView* v, bool self) { v->ParaSplit(newP, 1, self, 0); });
    }
    return kEdOk;
}

uint16_t TUiParaList::InsertPara(TUiParaListView* view, int p, const char* text, int n) {
    int count = static_cast<int>(count_);
    if (p < 1 || p > count) return kEdOk;
    if (uint16_t err = CheckLimits(0, 1, n + 2)) return err;
    return InsertParaNode(view, p, MakeNode(text, n), false);
}

uint16_t TUiParaList::InsertParaAfter(TUiParaListView* view, int p, const char* text, int n) {
    if (p < 1 || p > static_cast<int>(count_)) return kEdOk;
    if (uint16_t err = CheckLimits(0, 1, n + 2)) return err;
    return InsertParaNode(view, p, MakeNode(text, n), true);
}

uint16_t TUiParaList::DoDeletePara(TUiParaListView* view, int p, TParaNode* keep) {
    if (p < 1 || p > static_cast<int>(count_) || count_ <= 1) return kEdOk;
    int line = FirstLineOfPara(p);
    TParaNode node = RemoveNodeAt(static_cast<size_t>(p - 1));
    byteCount_ -= node.length + 2;
    NoteParaRemoved(p, node.wrapCount);
    bool wasModified = modified_;
    modified_ = true;
    if (keep) {
        *keep = node;
    } else {
        // The undo record keeps the paragraph; without one it is freed at once.
        bool stored = !undoing_ && undo_->Record(ukDeletePara, p, 1, reinterpret_cast<const char*>(&node),
                                                 sizeof(TParaNode), wasModified);
        if (!stored) FreeNode(node);
    }
    Changed(line, kMaxInt);
    if (Notifying()) {
        MarkersParaDeleted(p);
        NotifyViews(view, [&](TUiParaListView* v, bool self) { v->ParaDeleted(p, self); });
    }
    return kEdOk;
}

uint16_t TUiParaList::DeletePara(TUiParaListView* view, int p) { return DoDeletePara(view, p, nullptr); }

uint16_t TUiParaList::InsertChars(TUiParaListView* view, int p, int pos, const char* text, int n) {
    if (p < 1 || p > static_cast<int>(count_) || n <= 0 || pos < 1) return kEdOk;
    TParaNode& node = Node(p);
    int len = node.length;
    int pad = pos > len + 1 ? pos - len - 1 : 0;
    // Undo and redo restore a text that was within the limits when it was
    // made; a limit lowered since must not leave a group half undone.
    if (!undoing_)
        if (uint16_t err = CheckLimits(p, 0, n + pad)) return err;
    if (len + pad + n > 32767) return kEdParaLengthLimit;
    if (!EnsureBuffer(node, len + pad + n + 1)) return kEdOutOfMemory;
    int at = pad ? len : pos - 1;
    char* t = node.text;
    std::memmove(t + at + pad + n, t + at, static_cast<size_t>(len - at) + 1);
    std::memset(t + at, ' ', static_cast<size_t>(pad));
    std::memcpy(t + at + pad, text, static_cast<size_t>(n));
    node.length = static_cast<uint16_t>(len + pad + n);
    byteCount_ += pad + n;
    Record(ukInsertChars, p, at + 1, t + at, static_cast<uint32_t>(pad + n));
    modified_ = true;
    Rewrap(p, at);
    if (Notifying()) {
        MarkersCharsInserted(p, at + 1, pad + n);
        NotifyViews(view, [&](TUiParaListView* v, bool self) { v->CharsInserted(p, at + 1, self, pad + n); });
    }
    return kEdOk;
}

uint16_t TUiParaList::DeleteChars(TUiParaListView* view, int p, int pos, int count) {
    if (p < 1 || p > static_cast<int>(count_) || pos < 1) return kEdOk;
    TParaNode& node = Node(p);
    int len = node.length;
    if (pos > len) return kEdOk;
    count = std::min(count, len - pos + 1);
    if (count <= 0) return kEdOk;
    char* t = node.text;
    Record(ukDeleteChars, p, pos, t + pos - 1, static_cast<uint32_t>(count));
    std::memmove(t + pos - 1, t + pos - 1 + count, static_cast<size_t>(len - pos - count + 1) + 1);
    node.length = static_cast<uint16_t>(len - count);
    byteCount_ -= count;
    modified_ = true;
    Rewrap(p, pos - 1);
    if (Notifying()) {
        MarkersCharsDeleted(p, pos, count);
        NotifyViews(view, [&](TUiParaListView* v, bool self) { v->CharsDeleted(p, pos, self, count); });
    }
    return kEdOk;
}

uint16_t TUiParaList::ReplaceChars(TUiParaListView* view, int p, int pos, int oldCount, const char* text,
                                   int newCount, bool typing) {
    if (p < 1 || p > static_cast<int>(count_) || pos < 1) return kEdOk;
    TParaNode& node = Node(p);
    int len = node.length;
    if (pos > len + 1) return InsertChars(view, p, pos, text, newCount);
    oldCount = std::clamp(oldCount, 0, len - pos + 1);
    int growth = newCount - oldCount;
    // The limits of CheckLimits(p, 0, growth), in line: a replace-all asks once per hit.
    if (growth > 0 && !undoing_) {
        if (p > paraLimit_) {
            if (uint16_t err = CheckLimits(p, 0, growth)) return err;
        } else if (byteCount_ + growth > byteLimit_) {
            return kEdTextSizeLimit;
        } else if (len + growth > paraLengthLimit_) {
            return kEdParaLengthLimit;
        }
    }
    if (len + growth > 32767) return kEdParaLengthLimit;
    if (!EnsureBuffer(node, len + std::max(growth, 0) + 1)) return kEdOutOfMemory;
    char* t = node.text;
    if (!undoing_) undo_->RecordReplace(p, pos, t + pos - 1, static_cast<uint32_t>(oldCount), text,
                                        static_cast<uint32_t>(newCount), modified_, typing);
    std::memmove(t + pos - 1 + newCount, t + pos - 1 + oldCount, static_cast<size_t>(len - pos - oldCount + 1) + 1);
    std::memcpy(t + pos - 1, text, static_cast<size_t>(newCount));
    node.length = static_cast<uint16_t>(len + growth);
    byteCount_ += growth;
    modified_ = true;
    Rewrap(p, pos - 1);
    if (Notifying()) {
        if (growth == 0) {
            NotifyViews(view, [&](TUiParaListView* v, bool self) { v->CharsReplaced(p, pos, self, newCount); });
        } else if (growth > 0) {
            MarkersCharsInserted(p, pos + oldCount, growth);
            NotifyViews(view, [&](TUiParaListView* v, bool self) { v->CharsInserted(p, pos + oldCount, self, growth); });
        } else {
            MarkersCharsDeleted(p, pos + newCount, -growth);
            NotifyViews(view, [&](TUiParaListView* v, bool self) { v->CharsDeleted(p, pos + newCount, self, -growth); });
        }
    }
    return kEdOk;
}

uint16_t TUiParaList::SplitPara(TUiParaListView* view, int p, int pos, bool trim, int& indent, int tabSize) {
    if (p < 1 || p > static_cast<int>(count_)) return kEdOk;
    int len = Node(p).length;
    pos = std::clamp(pos, 1, len + 1);
    if (pos == 1) {
        indent = 0;
        return InsertPara(view, p, "", 0);
    }
    bool prev = undo_->BeginGroup();
    Record(ukCaretMark, p, pos, nullptr, 0);
    markerUpdates_ = false;
    std::string tail(Node(p).Text() + pos - 1, static_cast<size_t>(len - pos + 1));
    uint16_t err = InsertParaAfter(view, p, tail.data(), static_cast<int>(tail.size()));
    if (err) {
        markerUpdates_ = true;
        undo_->EndGroup(prev);
        return err;
    }
    if (pos <= len) {
        int g = 0;
        if (trim) {
            const char* t = Node(p).Text();
            while (pos - 1 - g > 0 && IsBlank(t[pos - 2 - g])) ++g;
        }
        DeleteChars(view, p, pos - g, len - (pos - g) + 1);
    }
    if (indent > 0) {
        std::string ind;
        if (tabSize > 0) ind = std::string(static_cast<size_t>(indent / tabSize), '\t') +
                               std::string(static_cast<size_t>(indent % tabSize), ' ');
        else ind.assign(static_cast<size_t>(indent), ' ');
        indent = static_cast<int>(ind.size());
        InsertChars(view, p + 1, 1, ind.data(), indent);
    } else {
        indent = 0;
    }
    Record(ukCaretMark, p + 1, indent + 1, nullptr, 0);
    markerUpdates_ = true;
    Changed(FirstLineOfPara(p), kMaxInt);
    MarkersSplit(p, pos, indent);
    int ind = indent;
    NotifyViews(view, [&](TUiParaListView* v, bool self) { v->ParaSplit(p, pos, self, ind); });
    undo_->EndGroup(prev);
    return kEdOk;
}

uint16_t TUiParaList::JoinParas(TUiParaListView* view, int p, int pos) {
    if (p < 1 || p >= static_cast<int>(count_)) return kEdOk;
    int len = Node(p).length;
    if (pos <= 1 && len == 0) pos = 1;
    else pos = std::max(pos, len + 1);
    bool prev = undo_->BeginGroup();
    if (pos == 1) {
        markerUpdates_ = false;
        DeletePara(view, p);
        markerUpdates_ = true;
    } else {
        int nextLen = Node(p + 1).length;
        if (CheckLimits(p, 0, nextLen + pos - len - 1)) {
            undo_->EndGroup(prev);
            return kEdJoinTooLong;
        }
        std::string next(Node(p + 1).Text(), static_cast<size_t>(nextLen));
        markerUpdates_ = false;
        uint16_t err = InsertChars(view, p, pos, next.data(), nextLen);
        if (err) {
            markerUpdates_ = true;
            undo_->EndGroup(prev);
            return err;
        }
        DeletePara(view, p + 1);
        markerUpdates_ = true;
        Record(ukCaretMark, p, pos, nullptr, 0);
    }
    Changed(FirstLineOfPara(p), kMaxInt);
    MarkersJoined(p, pos);
    NotifyViews(view, [&](TUiParaListView* v, bool self) { v->ParasJoined(p, pos, self); });
    undo_->EndGroup(prev);
    return kEdOk;
}

uint16_t TUiParaList::DeleteRange(TUiParaListView* view, int p1, int pos1, int p2, int pos2) {
    int count = static_cast<int>(count_);
    p1 = std::clamp(p1, 1, count);
    p2 = std::clamp(p2, 1, count);
    if (p1 >= p2) return p1 == p2 ? DeleteChars(view, p1, pos1, pos2 - pos1) : kEdOk;
    bool prev = undo_->BeginGroup();
    uint16_t err = kEdOk;
    if (pos1 == 1 && pos2 == 1) {
        for (int i = p1; i < p2; ++i) DeletePara(view, p1);
    } else {
        DeleteChars(view, p1, pos1, kMaxInt);
        DeleteChars(view, p2, 1, pos2 - 1);
        for (int i = p1 + 1; i < p2; ++i) DeletePara(view, p1 + 1);
        err = JoinParas(view, p1, Node(p1).length + 1);
    }
    undo_->EndGroup(prev);
    return err;
}

uint16_t TUiParaList::InsertLines(TUiParaListView* view, int& p, int& pos, std::string_view text) {
    // Segments end at CR LF, at a lone LF or at a lone CR, so that no line
    // end of any convention is taken into a paragraph.
    struct Seg {
        size_t start, len;
        bool hasEnd;
    };
    std::vector<Seg> segs;
    size_t i = 0, n = text.size();
    while (i < n) {
        size_t j = i;
        while (j < n && text[j] != '\r' && text[j] != '\n') ++j;
        if (j == n) {
            segs.push_back({i, j - i, false});
            break;
        }
        segs.push_back({i, j - i, true});
        i = (text[j] == '\r' && j + 1 < n && text[j + 1] == '\n') ? j + 2 : j + 1;
    }
    if (segs.empty()) return kEdOk;
    if (segs.size() == 1 && !segs[0].hasEnd) {
        uint16_t err = InsertChars(view, p, pos, text.data() + segs[0].start, static_cast<int>(segs[0].len));
        if (!err) pos += static_cast<int>(segs[0].len);
        return err;
    }
    bool prev = undo_->BeginGroup();
    uint16_t err = kEdOk;
    int firstLine = FirstLineOfPara(p);
    for (const Seg& s : segs) {
        const char* t = text.data() + s.start;
        int len = static_cast<int>(s.len);
        if (s.hasEnd && pos == 1) {
            err = InsertPara(view, p, t, len);
        } else {
            err = InsertChars(view, p, pos, t, len);
            if (!err) {
                if (len > 0) pos = std::max(pos, 1) + len;
                if (s.hasEnd) {
                    int indent = 0;
                    err = SplitPara(view, p, pos, true, indent, 0);
                }
            }
        }
        if (err) break;
        if (s.hasEnd) {
            ++p;
            pos = 1;
        }
    }
    Changed(firstLine - 1, kMaxInt);
    undo_->EndGroup(prev);
    return err;
}

// ---- undo -----------------------------------------------------------------------

void TUiParaList::SetUndoBufferSize(uint32_t size) { undo_ = std::make_unique<TUiUndoBuffer>(this, size); }

bool TUiParaList::Undo(TUiParaListView* view, int& p, int& pos) { return UndoStep(view, false, p, pos); }

bool TUiParaList::Redo(TUiParaListView* view, int& p, int& pos) { return UndoStep(view, true, p, pos); }

bool TUiParaList::UndoStep(TUiParaListView* view, bool redo, int& p, int& pos) {
    if (!(redo ? undo_->CanRedo() : undo_->CanUndo())) return false;
    undoing_ = true;
    undoView_ = view;
    bool ok = redo ? undo_->Redo(p, pos) : undo_->Undo(p, pos);
    undoing_ = false;
    return ok;
}

void TUiParaList::ApplyRecord(uint8_t kind, bool redo, int32_t p, int32_t pos, char* data, uint32_t n,
                              int& caretP, int& caretPos) {
    TUiParaListView* view = undoView_;
    caretP = p;
    caretPos = pos;
    TParaNode node;
    switch (kind) {
        case ukCaretMark:
            break;
        case ukInsertChars:
            if (redo) {
                InsertChars(view, p, pos, data, static_cast<int>(n));
                caretPos = pos + static_cast<int>(n);
            } else {
                DeleteChars(view, p, pos, static_cast<int>(n));
            }
            break;
        case ukDeleteChars:
            if (redo) DeleteChars(view, p, pos, static_cast<int>(n));
            else InsertChars(view, p, pos, data, static_cast<int>(n));
            break;
        case ukInsertPara:
        case ukInsertParaAfter:
            if (redo) {
                std::memcpy(&node, data, sizeof node);
                WrapPara(node);  // the wrap settings may have changed while it was out of the list
                if (kind == ukInsertPara && p > static_cast<int>(count_)) InsertParaNode(view, static_cast<int>(count_), node, true);
                else InsertParaNode(view, p, node, kind == ukInsertParaAfter);
                caretP = p + 1;
                caretPos = 1;
            } else {
                DoDeletePara(view, kind == ukInsertPara ? p : p + 1, &node);
                std::memcpy(data, &node, sizeof node);
            }
            break;
        case ukDeletePara:
            if (redo) {
                DoDeletePara(view, p, &node);
                std::memcpy(data, &node, sizeof node);
            } else {
                std::memcpy(&node, data, sizeof node);
                WrapPara(node);
                if (p > static_cast<int>(count_)) InsertParaNode(view, static_cast<int>(count_), node, true);
                else InsertParaNode(view, p, node, false);
            }
            break;
        case ukReplaceChars: {
            const char* oldText = data;
            size_t oldLen = std::strlen(oldText);
            const char* newText = data + oldLen + 1;
            size_t newLen = n - oldLen - 2;
            if (redo) {
                ReplaceChars(view, p, pos, static_cast<int>(oldLen), newText, static_cast<int>(newLen));
                caretPos = pos + static_cast<int>(newLen);
            } else {
                ReplaceChars(view, p, pos, static_cast<int>(newLen), oldText, static_cast<int>(oldLen));
            }
            break;
        }
        case ukReplaceRun: {
            // Undone from the last place back, so that each place is where
            // it was when it was replaced; redone in the order made.
            const char* oldText = data;
            int oldLen = static_cast<int>(std::strlen(oldText));
            const char* newText = data + oldLen + 1;
            int newLen = static_cast<int>(std::strlen(newText));
            const char* hits = newText + newLen + 1;
            uint32_t count = (n - static_cast<uint32_t>(oldLen + newLen + 2)) / TUiUndoBuffer::kRunHitSize;
            int32_t hp;
            uint16_t hpos;
            for (uint32_t i = 0; i < count; ++i) {
                const char* hit = hits + (redo ? i : count - 1 - i) * TUiUndoBuffer::kRunHitSize;
                std::memcpy(&hp, hit, 4);
                std::memcpy(&hpos, hit + 4, 2);
                if (redo) ReplaceChars(view, hp, hpos, oldLen, newText, newLen);
                else ReplaceChars(view, hp, hpos, newLen, oldText, oldLen);
            }
            if (count > 0) {
                caretP = hp;
                caretPos = hpos + (redo ? newLen : 0);
            }
            break;
        }
    }
}

}  // namespace nv
