#include "ncutil/core/line_compare.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/base/exception.h"
#include "platform/base/files.h"

namespace nv {

void TSourceList::LoadFile(const std::string& path) {
    std::string bytes;
    int code = 0;
    if (!platform::ReadFileBytes(path, bytes, &code))
        throw platform::EInOutError("Cannot load file: " + path + "\r to source list for processing.", code);
    SetText(std::move(bytes));
}

void TSourceList::SetText(std::string bytes) {
    bytes_ = std::move(bytes);
    lines_.clear();
    const char* p = bytes_.data();
    const size_t n = bytes_.size();
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        char c = p[i];
        if (c != '\r' && c != '\n') continue;
        lines_.emplace_back(p + start, i - start);
        if (c == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < n) lines_.emplace_back(p + start, n - start);
    ResetWalk();
}

void TSourceList::ResetWalk() {
    cursor_ = 0;
    atEnd_ = Count() == 0;
    lookAheadDone_ = false;
    firstMismatch_ = lastMismatch_ = 0;
}

void TSourceList::StartLookAhead() {
    if (firstMismatch_ == 0) firstMismatch_ = cursor_ + 1;
    lastMismatch_ = cursor_ + 1;
    lookAheadIndex_ = cursor_;
    lookAheadLimit_ = std::min(cursor_ + LookAheadWindow, Count() - 1);
    lookAheadDone_ = false;
    AdvanceLookAhead();
}

namespace {

bool Blank(char c) { return static_cast<unsigned char>(c) <= 32; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
    return s;
}
std::string_view TrimStart(std::string_view s) {
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    return s;
}

// The pieces of a, c characters each (the last may be shorter), looked for
// in turn in b, each found one deleted from b at its first occurrence: the
// hits. Deleting joins the characters on either side, so a later piece may
// be found across the gap. Short lines take the plain search; long ones an
// index of b's windows of c characters by their bytes (c is at most 5, so
// a window is its own key): each key's windows in order of position, and
// for the windows that deletions made, a heap per key. A window that a
// deletion spoils is passed over when it comes up and never again, so a pair
// of lines of megabytes costs time near the lines' length.
class ChunkSearch {
public:
    static int Hits(std::string_view a, std::string b, size_t c, uint64_t* work = nullptr) {
        const size_t pieces = (a.size() + c - 1) / c;
        if (pieces * b.size() <= (size_t(1) << 20) || b.size() >= UINT32_MAX - 1) return Plain(a, std::move(b), c);
        ChunkSearch search(b, c);
        const int hits = search.Run(a);
        if (work) *work += search.work_;
        return hits;
    }

private:
    using Pos = uint32_t;
    static constexpr Pos kNone = UINT32_MAX;
    static constexpr uint64_t kEmpty = UINT64_MAX;  // no key has all 64 bits set: c is at most 5
    enum : uint8_t { kClean, kDirty, kDead };

    static int Plain(std::string_view a, std::string b, size_t c) {
        int hits = 0;
        for (size_t at = 0; at < a.size(); at += c) {
            size_t found = b.find(a.substr(at, c));
            if (found != std::string::npos) {
                ++hits;
                b.erase(found, c);
            }
        }
        return hits;
    }

    struct Entry {
        uint64_t key = kEmpty;
        Pos first = kNone;  // the first window of this key that may still hold, as the text was
        int32_t heap = -1;  // the heap of windows of this key that deletions made
    };
    struct Node {  // a pairing heap's node
        Pos pos;
        int32_t child, sibling;
    };

    ChunkSearch(std::string_view b, size_t c) : b_(b), c_(c), n_(Pos(b.size())), next_(n_), prev_(n_), state_(n_, kClean) {
        for (Pos i = 0; i < n_; ++i) {
            next_[i] = i + 1 < n_ ? i + 1 : kNone;
            prev_[i] = i > 0 ? i - 1 : kNone;
        }
        head_ = n_ ? 0 : kNone;
        Rehash(64);
        if (n_ < c_) return;
        // The windows from the last to the first, each put before its key's
        // chain, so that every chain runs in order of position.
        const Pos windows = Pos(n_ - c_ + 1);
        chain_.assign(windows, kNone);
        const unsigned shift = unsigned(8 * (c_ - 1));
        uint64_t k = 0;
        for (size_t i = 0; i < c_; ++i) k = k << 8 | static_cast<unsigned char>(b_[windows - 1 + i]);
        for (Pos i = windows; i-- > 0;) {
            if (i + 1 < windows) k = (k >> 8) | uint64_t(static_cast<unsigned char>(b_[i])) << shift;
            Entry& e = Slot(k);
            chain_[i] = e.first;
            e.first = i;
            ++work_;
        }
    }

    int Run(std::string_view a) {
        int hits = 0;
        for (size_t at = 0; at < a.size(); at += c_) {
            const std::string_view piece = a.substr(at, c_);
            if (piece.size() < c_) {
                if (FindShort(piece)) ++hits;  // the last piece: nothing is looked for after it
                break;
            }
            const Pos p = Find(Key(piece));
            if (p == kNone) continue;
            ++hits;
            Erase(p);
        }
        return hits;
    }

    static uint64_t Key(std::string_view s) {
        uint64_t k = 0;
        for (char ch : s) k = k << 8 | static_cast<unsigned char>(ch);
        return k;
    }
    // The key of the c characters left in b from p on; false when fewer are left.
    bool KeyAt(Pos p, uint64_t& k) const {
        k = 0;
        for (size_t i = 0; i < c_; ++i, p = next_[p]) {
            if (p == kNone) return false;
            k = k << 8 | static_cast<unsigned char>(b_[p]);
        }
        return true;
    }

    size_t Home(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - bits_)); }
    Entry* Lookup(uint64_t key) {
        for (size_t i = Home(key);; i = (i + 1) & (table_.size() - 1)) {
            ++work_;
            if (table_[i].key == key) return &table_[i];
            if (table_[i].key == kEmpty) return nullptr;
        }
    }
    // The key's entry, made when missing (which may move every entry).
    Entry& Slot(uint64_t key) {
        if (2 * (used_ + 1) > table_.size()) Rehash(table_.size() * 2);
        size_t i = Home(key);
        for (; table_[i].key != kEmpty; i = (i + 1) & (table_.size() - 1)) {
            ++work_;
            if (table_[i].key == key) return table_[i];
        }
        ++used_;
        table_[i].key = key;
        return table_[i];
    }
    void Rehash(size_t size) {
        std::vector<Entry> old = std::move(table_);
        table_.assign(size, Entry{});
        bits_ = 0;
        while ((size_t(1) << bits_) < size) ++bits_;
        for (const Entry& e : old) {
            if (e.key == kEmpty) continue;
            size_t i = Home(e.key);
            while (table_[i].key != kEmpty) i = (i + 1) & (size - 1);
            table_[i] = e;
            ++work_;
        }
    }

    int32_t Meld(int32_t x, int32_t y) {
        if (x < 0) return y;
        if (y < 0) return x;
        if (nodes_[size_t(y)].pos < nodes_[size_t(x)].pos) std::swap(x, y);
        nodes_[size_t(y)].sibling = nodes_[size_t(x)].child;
        nodes_[size_t(x)].child = y;
        return x;
    }
    // The heap without its smallest position (pairs melded left to right, then the pairs right to left).
    int32_t PopMin(int32_t root) {
        pairs_.clear();
        for (int32_t x = nodes_[size_t(root)].child; x >= 0;) {
            const int32_t y = nodes_[size_t(x)].sibling;
            const int32_t rest = y >= 0 ? nodes_[size_t(y)].sibling : -1;
            nodes_[size_t(x)].sibling = -1;
            if (y >= 0) nodes_[size_t(y)].sibling = -1;
            pairs_.push_back(Meld(x, y));
            x = rest;
            ++work_;
        }
        int32_t r = -1;
        for (size_t i = pairs_.size(); i-- > 0;) r = Meld(pairs_[i], r);
        return r;
    }

    // The first position whose window is the key: the first of the
    // windows the text had that still holds, or the first that deletions made.
    Pos Find(uint64_t key) {
        Entry* e = Lookup(key);
        if (!e) return kNone;
        // Windows that died or changed never hold again: they leave for good.
        while (e->first != kNone && state_[e->first] != kClean) {
            e->first = chain_[e->first];
            ++work_;
        }
        while (e->heap >= 0) {
            const Pos q = nodes_[size_t(e->heap)].pos;
            uint64_t k;
            if (state_[q] == kDirty && KeyAt(q, k) && k == key) break;
            e->heap = PopMin(e->heap);  // a window changed again since: it was indexed anew then
            ++work_;
        }
        Pos best = e->first;
        if (e->heap >= 0) best = std::min(best, nodes_[size_t(e->heap)].pos);
        return best;
    }
    void Erase(Pos p) {
        Pos before[8], window[8];
        size_t nb = 0, nw = 0;
        for (Pos q = prev_[p]; q != kNone && nb + 1 < c_; q = prev_[q]) before[nb++] = q;
        for (Pos q = p; q != kNone && nw < c_; q = next_[q]) window[nw++] = q;
        // Unlink the window.
        const Pos left = prev_[window[0]], right = next_[window[nw - 1]];
        if (left == kNone) head_ = right;
        else next_[left] = right;
        if (right != kNone) prev_[right] = left;
        for (size_t i = 0; i < nw; ++i) state_[window[i]] = kDead;
        // The windows just before the gap now run across it.
        for (size_t i = 0; i < nb; ++i) {
            state_[before[i]] = kDirty;
            uint64_t k;
            if (!KeyAt(before[i], k)) continue;
            nodes_.push_back(Node{before[i], -1, -1});
            Entry& e = Slot(k);
            e.heap = Meld(e.heap, int32_t(nodes_.size() - 1));
            ++work_;
        }
    }
    bool FindShort(std::string_view piece) {
        for (Pos p = head_; p != kNone; p = next_[p]) {
            ++work_;
            Pos q = p;
            size_t i = 0;
            while (i < piece.size() && q != kNone && b_[q] == piece[i]) ++i, q = next_[q];
            if (i == piece.size()) return true;
        }
        return false;
    }

    std::string_view b_;
    size_t c_;
    Pos n_;
    Pos head_ = kNone;
    std::vector<Pos> next_, prev_, chain_;
    std::vector<uint8_t> state_;
    std::vector<Entry> table_;
    size_t used_ = 0;
    unsigned bits_ = 0;
    std::vector<Node> nodes_;
    std::vector<int32_t> pairs_;
    uint64_t work_ = 0;
};

}  // namespace

bool TCompareTextLines::SetLines(std::string_view line1, std::string_view line2) {
    a_ = line1;
    b_ = line2;
    allChunksFound_ = a_ == b_;
    return allChunksFound_;
}

bool TCompareTextLines::TextsEqual(std::string_view a, std::string_view b) const {
    a = TrimEnd(a);
    b = TrimEnd(b);
    if (excludeLeading_) {
        a = TrimStart(a);
        b = TrimStart(b);
    }
    if (a.size() != b.size()) return false;
    if (caseSensitive_) return a == b;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool TCompareTextLines::IsSimilar() {
    std::string_view l1 = TrimStart(a_), l2 = TrimStart(b_);
    // The longer line is cut into chunks; at equal lengths file 2's.
    std::string_view a = l1.size() > l2.size() ? l1 : l2;
    std::string b(l1.size() > l2.size() ? l2 : l1);
    const size_t c = std::clamp<size_t>(a.size() / 5, 1, 5);
    const int64_t pieces = int64_t((a.size() + c - 1) / c);
    const int64_t hits = ChunkSearch::Hits(a, std::move(b), c, &work_);
    if (pieces == 0) {
        allChunksFound_ = false;
        return false;
    }
    allChunksFound_ = hits == pieces;
    return allChunksFound_ || hits * 100 / pieces >= 60;
}

TCompareResult CompareSources(TSourceList& f1, TSourceList& f2, const TCompareOptions& o,
                              const std::function<bool(int, int)>& progress) {
    TCompareResult r;
    TCompareTextLines cmp(o.ExcludeLeading, o.CaseSensitive);
    const int total = std::max(f1.Count(), f2.Count()) - 1;
    f1.ResetWalk();
    f2.ResetWalk();
    bool showNext = false;
    auto text = [&](std::string_view s) {
        if (o.LabelBlankLines && std::all_of(s.begin(), s.end(), Blank)) return std::string("{BLANK LINE}");
        return std::string(s);
    };
    auto add = [&](int which, char kind) {
        TDiffRow row;
        row.Block = kind == '=' ? 0 : r.DifferenceCount;
        row.Kind = kind;
        if (which != 2) row.Line1 = f1.Cursor() + 1;
        if (which != 1) row.Line2 = f2.Cursor() + 1;
        row.Text = text(which == 2 ? f2.CurrentLine() : f1.CurrentLine());
        r.Rows.push_back(std::move(row));
        if (which != 2) f1.Next();
        if (which != 1) f2.Next();
    };
    auto anchor = [&](TSourceList& x, TSourceList& y) {
        if (x.LookAheadDone()) return false;
        if (cmp.TextsEqual(x.LookAheadLine(0), y.CurrentLine()) && cmp.TextsEqual(x.LookAheadLine(1), y.LineAtOffset(1)))
            return true;
        x.AdvanceLookAhead();
        return false;
    };
    auto step = [&]() {
        if (progress && !progress(f1.Cursor(), total)) {
            r.Cancelled = true;
            return false;
        }
        return true;
    };
    int rounds = 0;
    while (!f1.AtEnd() && !f2.AtEnd()) {
        if ((++rounds & 1023) == 0 && !step()) return r;
        cmp.SetLines(f1.CurrentLine(), f2.CurrentLine());
        if (cmp.LinesEqual()) {
            if (o.AllMatches || showNext) {
                showNext = false;
                add(3, '=');
            } else {
                f1.Next();
                f2.Next();
            }
            ++r.MatchCount;
            continue;
        }
        r.HasDifferences = true;
        if (!showNext && !o.AllMatches && o.AdjacentMatches && f1.Cursor() > 0 && f2.Cursor() > 0 &&
            (r.Rows.empty() || r.Rows.back().Text != text(f1.LineAt(f1.Cursor(), -1)))) {
            f1.Prev();
            f2.Prev();
            add(3, '=');
        }
        showNext = !o.AllMatches && o.AdjacentMatches;
        f1.StartLookAhead();
        f2.StartLookAhead();
        int state = 0;
        while (state == 0 && !(f1.LookAheadDone() && f2.LookAheadDone())) {
            if (anchor(f1, f2)) state = 1;
            if (anchor(f2, f1)) state = state == 1 ? 3 : 2;
        }
        if (state == 1) {
            if (r.Rows.empty() || r.Rows.back().Kind != 'I' || r.Rows.back().Line1 != f1.Cursor()) ++r.DifferenceCount;
            add(1, 'I');
        } else if (state == 2) {
            if (r.Rows.empty() || r.Rows.back().Kind != 'D' || r.Rows.back().Line2 != f2.Cursor()) ++r.DifferenceCount;
            add(2, 'D');
        } else {
            ++r.DifferenceCount;
            cmp.SetLines(f1.CurrentLine(), f2.CurrentLine());
            if (!cmp.IsSimilar()) {
                add(2, 'R');
                add(1, 'r');
            } else if (cmp.AllChunksFound()) {
                char sign = f1.CurrentLine().size() < f2.CurrentLine().size() ? '-' : '+';
                add(2, 'S');
                add(1, sign);
            } else {
                add(2, 'E');
                add(1, 'e');
            }
        }
    }
    // The tails: what file 2 holds beyond file 1's end, then file 1 beyond file 2's.
    for (auto [list, which, kind] : {std::tuple{&f2, 2, 'D'}, std::tuple{&f1, 1, 'A'}}) {
        if (list->AtEnd()) continue;
        r.HasDifferences = true;
        ++r.DifferenceCount;
        while (!list->AtEnd()) {
            add(which, kind);
            if (!step()) return r;
        }
    }
    return r;
}

}  // namespace nv
