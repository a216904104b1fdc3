#include "editor/core/undo_buffer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "editor/core/para_list.h"

namespace nv {

TUiUndoBuffer::TUiUndoBuffer(TUiParaList* owner, uint32_t size) : owner_(owner), baseSize_(size) {
    // Twice the size, so that dropping the oldest records only moves the
    // start and the records are compacted once per buffer's worth of changes.
    area_.resize(static_cast<size_t>(size) * 2);
    size_ = size;
    free_ = size;
}

TUiUndoBuffer::~TUiUndoBuffer() { Clear(); }


uint32_t TUiUndoBuffer::NextOffset() const { return undoEnd_; }

bool TUiUndoBuffer::BeginGroup() {
    bool previous = grouping_;
    if (!grouping_) {
        grouping_ = true;
        ++group_;
        sizeBeforeGroup_ = size_;
        groupBytes_ = 0;
    }
    return previous;
}

void TUiUndoBuffer::EndGroup(bool previous) {
    grouping_ = previous;
    if (grouping_) return;
    runOpen_ = false;
    overflow_ = false;
    if (size_ <= sizeBeforeGroup_) return;
    // The area grew while the group was recorded, keeping every earlier
    // record. A group that fits the area as it was gives up the oldest
    // history instead, as it would have without growing; one that outgrew it
    // keeps the history too, so that undoing it leaves the earlier edits
    // undoable.
    if (groupBytes_ <= sizeBeforeGroup_) ShrinkBack(0, group_, sizeBeforeGroup_);
}

void TUiUndoBuffer::ReleaseRecord(uint32_t off, bool isRedo) {
    uint8_t kind = KindByte(off) & 0x7F;
    bool owns = isRedo ? (kind == ukInsertPara || kind == ukInsertParaAfter) : kind == ukDeletePara;
    if (owns && DataLength(off) == sizeof(TParaNode)) {
        TParaNode node;
        std::memcpy(&node, Data(off), sizeof node);
        owner_->FreeNode(node);
    }
}

void TUiUndoBuffer::DiscardRedo() {
    uint32_t off = undoEnd_;
    while (redoCount_ > 0) {
        uint32_t sz = RecordSize(off);
        ReleaseRecord(off, true);
        off += sz;
        --redoCount_;
    }
}

void TUiUndoBuffer::Clear() {
    DiscardRedo();
    // Only records of paragraphs own anything: without them (a replace-all
    // of a million lines) nothing needs a walk.
    if (paraRecords_ > 0) {
        uint32_t off = head_;
        for (uint32_t i = 0; i < undoCount_; ++i) {
            uint32_t sz = RecordSize(off);
            ReleaseRecord(off, false);
            off += sz;
        }
    }
    paraRecords_ = 0;
    groupBytes_ = 0;
    runOpen_ = false;
    undoCount_ = 0;
    redoCount_ = 0;
    current_ = -1;
    head_ = 0;
    undoEnd_ = 0;
    if (size_ > baseSize_) {
        size_ = baseSize_;
        area_.resize(static_cast<size_t>(size_) * 2);
    }
    free_ = size_;
    group_ = 0;
}

void TUiUndoBuffer::EnsureTail(uint32_t a) {
    if (undoEnd_ + a <= area_.size()) return;
    if (head_ > 0) {
        std::memmove(area_.data(), area_.data() + head_, undoEnd_ - head_);
        if (current_ >= 0) current_ -= head_;
        undoEnd_ -= head_;
        head_ = 0;
    }
    if (undoEnd_ + a > area_.size()) area_.resize(undoEnd_ + a);
}

void TUiUndoBuffer::Grow(uint32_t needed) {
    uint32_t size = std::max<uint32_t>(size_ * 2, (undoEnd_ - head_) + needed + size_ / 16);
    if (area_.size() < size) area_.resize(size);
    free_ += size - size_;
    size_ = size;
}

void TUiUndoBuffer::ReleaseGroup(uint8_t g, uint32_t& off, uint32_t& dropped) {
    while (dropped < undoCount_ && GroupOf(off) == g) {
        uint32_t sz = RecordSize(off);
        ReleaseRecord(off, false);
        off += sz;
        ++dropped;
    }
}

void TUiUndoBuffer::ShrinkBack(uint32_t a, int protectGroup, uint32_t to) {
    // The area grew for one group; the first time it fills up again outside
    // a group it returns to its size, keeping the newest records that fit,
    // as a buffer of that size would have.
    uint32_t off = head_, dropped = 0;
    while ((undoEnd_ - off) + a > to && dropped < undoCount_) {
        uint8_t g = GroupOf(off);
        if (g == protectGroup) break;  // the current record stays
        ReleaseGroup(g, off, dropped);
    }
    undoCount_ -= dropped;
    if (undoCount_ == 0) {
        current_ = -1;
        head_ = undoEnd_ = 0;
    } else if (off > head_) {
        head_ = off;
        std::memset(area_.data() + head_ + 12, 0, 4);  // the first record has no predecessor
    }
    free_ = size_ - (undoEnd_ - head_);
    if ((undoEnd_ - head_) + a > to) return;
    size_ = to;
    free_ = size_ - (undoEnd_ - head_);
    // The records stay where they are (EnsureTail compacts them when the tail
    // runs out); only an area far larger than its size is given back.
    if (area_.size() > static_cast<size_t>(size_) * 4) {
        std::memmove(area_.data(), area_.data() + head_, undoEnd_ - head_);
        if (current_ >= 0) current_ -= head_;
        undoEnd_ -= head_;
        head_ = 0;
        area_.resize(static_cast<size_t>(size_) * 2);
    }
}

bool TUiUndoBuffer::MakeRoom(uint32_t a, int protectGroup) {
    if (overflow_) return false;
    if (free_ >= a) return true;
    if (!grouping_ && size_ > baseSize_ && a <= baseSize_) {
        ShrinkBack(a, protectGroup, baseSize_);
        if (free_ >= a) return true;
    }
    if (grouping_) {
        // A command's whole change stays undoable: the area grows to hold the
        // group, and EndGroup decides what history that costs once the
        // group's size is known.
        Grow(a);
        return true;
    }
    if (size_ < a) {
        Clear();
        overflow_ = false;
        return false;
    }
    if (free_ >= a) return true;
    uint32_t target = std::max(size_ / 16, a);
    uint32_t off = head_, dropped = 0;
    while (size_ - (undoEnd_ - off) < target && dropped < undoCount_) {
        uint8_t g = GroupOf(off);
        if (g == protectGroup) break;
        ReleaseGroup(g, off, dropped);
    }
    if (dropped == undoCount_) {
        // Every record went: start afresh.
        undoCount_ = 0;
        current_ = -1;
        head_ = 0;
        undoEnd_ = 0;
        free_ = size_;
        return true;
    }
    if (off > head_) {
        head_ = off;
        free_ = size_ - (undoEnd_ - head_);
        undoCount_ -= dropped;
        std::memset(area_.data() + head_ + 12, 0, 4);  // the first record has no predecessor
    }
    return free_ >= a;
}

void TUiUndoBuffer::Append(uint8_t kind, int32_t p, int32_t pos, uint32_t n, bool modified, bool typing) {
    runOpen_ = false;
    EnsureTail(kHeaderSize + n);
    uint32_t off = undoEnd_;
    // The current record always ends where the next one begins.
    uint32_t prevSize = current_ >= 0 ? off - static_cast<uint32_t>(current_) : 0;
    char* d = area_.data() + off;  // the header's fields stored one by one (offsets as in Header)
    std::memcpy(d, &p, 4);
    std::memcpy(d + 4, &pos, 4);
    std::memcpy(d + 8, &n, 4);
    std::memcpy(d + 12, &prevSize, 4);
    d[16] = static_cast<char>((kind & 0x7F) | (modified ? 0x80 : 0));
    d[17] = static_cast<char>(group_);
    d[18] = typing ? kTypingFlag : 0;
    d[19] = static_cast<char>(epoch_);
    current_ = off;
    undoEnd_ = off + kHeaderSize + n;
    ++undoCount_;
    redoCount_ = 0;
    free_ -= kHeaderSize + n;
    if (grouping_) groupBytes_ += kHeaderSize + n;
    if (kind == ukInsertPara || kind == ukInsertParaAfter || kind == ukDeletePara) ++paraRecords_;
}

bool TUiUndoBuffer::TryMerge(uint8_t kind, int32_t p, int32_t pos, const char* data, uint32_t n) {
    if (undoCount_ == 0 || (kind != ukInsertChars && kind != ukDeleteChars)) return false;
    Header h = ReadHeader(static_cast<uint32_t>(current_));
    if ((h.kind & 0x7F) != kind || h.p != p) return false;
    bool prepend = false;
    if (kind == ukInsertChars) {
        if (pos != h.pos + static_cast<int32_t>(h.n)) return false;
    } else if (pos == h.pos) {
        prepend = false;
    } else if (pos + static_cast<int32_t>(n) == h.pos) {
        prepend = true;
    } else {
        return false;
    }
    if (free_ < n && !MakeRoom(n, h.group)) return false;
    EnsureTail(n);
    uint32_t off = static_cast<uint32_t>(current_);
    h = ReadHeader(off);
    char* d = Data(off);
    if (prepend) {
        std::memmove(d + n, d, h.n);
        std::memcpy(d, data, n);
        h.pos = pos;
    } else {
        std::memcpy(d + h.n, data, n);
    }
    h.n += n;
    WriteHeader(off, h);
    undoEnd_ += n;
    free_ -= n;
    return true;
}

bool TUiUndoBuffer::TryMergeReplace(int32_t p, int32_t pos, const char* oldText, uint32_t oldLen,
                                    const char* newText, uint32_t newLen) {
    // Only overwrite typing merges: its old and new texts keep one length,
    // so the merged record still restores exactly. A replacement of another
    // length, or one next to typing, stays a step of its own.
    if (undoCount_ == 0 || oldLen != newLen) return false;
    Header h = ReadHeader(static_cast<uint32_t>(current_));
    if ((h.kind & 0x7F) != ukReplaceChars || h.p != p || !(h.pad & kTypingFlag)) return false;
    uint32_t curOld = static_cast<uint32_t>(std::strlen(Data(static_cast<uint32_t>(current_))));
    if (pos != h.pos + static_cast<int32_t>(curOld)) return false;
    uint32_t add = oldLen + newLen;
    if (free_ < add && !MakeRoom(add, h.group)) return false;
    EnsureTail(add);
    uint32_t off = static_cast<uint32_t>(current_);
    h = ReadHeader(off);
    char* d = Data(off);
    uint32_t curNew = h.n - curOld - 2;
    // old, NUL, new, NUL: the new string moves up to make room for the old characters.
    std::memmove(d + curOld + oldLen + 1, d + curOld + 1, curNew + 1);
    std::memcpy(d + curOld, oldText, oldLen);
    d[curOld + oldLen] = '\0';
    std::memcpy(d + curOld + oldLen + 1 + curNew, newText, newLen);
    d[curOld + oldLen + 1 + curNew + newLen] = '\0';
    h.n += add;
    WriteHeader(off, h);
    undoEnd_ += add;
    free_ -= add;
    return true;
}

bool TUiUndoBuffer::TryExtendRun(int32_t p, int32_t pos, const char* oldText, uint32_t oldLen,
                                 const char* newText, uint32_t newLen) {
    // A replace-all of a million lines keeps six bytes a hit instead of a
    // header and both texts each time.
    if (!runOpen_ || oldLen != runOldLen_ || newLen != runNewLen_ || undoCount_ == 0) return false;
    uint32_t off = static_cast<uint32_t>(current_);
    if ((KindByte(off) & 0x7F) != ukReplaceRun || GroupOf(off) != group_) return false;
    const char* d = Data(off);
    if (!SameBytes(d, oldText, oldLen) || !SameBytes(d + oldLen + 1, newText, newLen)) return false;
    if (free_ < kRunHitSize && !MakeRoom(kRunHitSize, group_)) return false;
    EnsureTail(kRunHitSize);
    off = static_cast<uint32_t>(current_);
    uint32_t n = DataLength(off);
    char* hit = Data(off) + n;
    uint16_t pos16 = static_cast<uint16_t>(pos);
    std::memcpy(hit, &p, 4);
    std::memcpy(hit + 4, &pos16, 2);
    n += kRunHitSize;
    std::memcpy(area_.data() + off + 8, &n, 4);
    undoEnd_ += kRunHitSize;
    free_ -= kRunHitSize;
    groupBytes_ += kRunHitSize;
    return true;
}

bool TUiUndoBuffer::Record(uint8_t kind, int32_t p, int32_t pos, const char* data, uint32_t n, bool modified) {
    if (size_ == 0) return false;
    DiscardRedo();
    if (!grouping_ && TryMerge(kind, p, pos, data, n)) return true;
    if (!grouping_) ++group_;
    if (!MakeRoom(n + kHeaderSize)) return false;
    Append(kind, p, pos, n, modified);
    if (n) std::memcpy(Data(static_cast<uint32_t>(current_)), data, n);
    return true;
}

bool TUiUndoBuffer::RecordReplaceFull(int32_t p, int32_t pos, const char* oldText, uint32_t oldLen,
                                      const char* newText, uint32_t newLen, bool modified, bool typing) {
    if (size_ == 0) return false;
    if (redoCount_ > 0) DiscardRedo();
    typing = typing && oldLen == newLen;
    if (!grouping_ && typing && TryMergeReplace(p, pos, oldText, oldLen, newText, newLen)) return true;
    if (!grouping_) ++group_;
    // In a group, replacements of the same text by the same text (what a
    // replace-all makes) share one record. The modified flag of the run is
    // its first hit's: the text is modified after it in any case.
    const bool run = grouping_ && !typing;
    if (run && TryExtendRun(p, pos, oldText, oldLen, newText, newLen)) return true;
    uint32_t n = oldLen + newLen + 2 + (run ? kRunHitSize : 0);
    if (!MakeRoom(n + kHeaderSize)) return false;
    Append(run ? ukReplaceRun : ukReplaceChars, p, pos, n, modified, typing && !grouping_);
    char* d = Data(static_cast<uint32_t>(current_));
    std::memcpy(d, oldText, oldLen);
    d[oldLen] = '\0';
    std::memcpy(d + oldLen + 1, newText, newLen);
    d[oldLen + 1 + newLen] = '\0';
    if (run) {
        runOpen_ = true;
        runOldLen_ = oldLen;
        runNewLen_ = newLen;
        uint16_t pos16 = static_cast<uint16_t>(pos);
        std::memcpy(d + oldLen + newLen + 2, &p, 4);
        std::memcpy(d + oldLen + newLen + 6, &pos16, 2);
    }
    return true;
}

bool TUiUndoBuffer::Undo(int32_t& p, int32_t& pos) {
    if (undoCount_ == 0) return false;
    runOpen_ = false;
    uint8_t g = ReadHeader(static_cast<uint32_t>(current_)).group;
    bool modified = true;
    int cp = p, cpos = pos;
    do {
        uint32_t off = static_cast<uint32_t>(current_);
        Header h = ReadHeader(off);
        --undoCount_;
        ++redoCount_;
        free_ += kHeaderSize + h.n;
        undoEnd_ = off;
        current_ = undoCount_ > 0 ? static_cast<int64_t>(off) - h.prevSize : -1;
        owner_->ApplyRecord(h.kind & 0x7F, false, h.p, h.pos, Data(off), h.n, cp, cpos);
        modified = (h.kind & 0x80) != 0 || EpochOf(h) != epoch_;
    } while (undoCount_ > 0 && ReadHeader(static_cast<uint32_t>(current_)).group == g);
    owner_->SetModified(modified);
    p = cp;
    pos = cpos;
    return true;
}

bool TUiUndoBuffer::Redo(int32_t& p, int32_t& pos) {
    if (redoCount_ == 0) return false;
    runOpen_ = false;
    uint32_t off = undoEnd_;
    uint8_t g = ReadHeader(off).group;
    int cp = p, cpos = pos;
    do {
        Header h = ReadHeader(off);
        h.kind = static_cast<uint8_t>((h.kind & 0x7F) | (owner_->Modified() ? 0x80 : 0));
        h.pad = static_cast<uint16_t>((h.pad & 0xFF) | (epoch_ << 8));
        WriteHeader(off, h);
        --redoCount_;
        ++undoCount_;
        free_ -= kHeaderSize + h.n;
        current_ = off;
        undoEnd_ = off + kHeaderSize + h.n;
        owner_->ApplyRecord(h.kind & 0x7F, true, h.p, h.pos, Data(off), h.n, cp, cpos);
        off = undoEnd_;
    } while (redoCount_ > 0 && ReadHeader(off).group == g);
    p = cp;
    pos = cpos;
    return true;
}

void TUiUndoBuffer::MarkAllModified() {
    // Records stamped before the newest mark count as modified without
    // being visited: a save after a replace-all of a million lines costs
    // nothing here. Once in 256 marks the stamps would repeat; then every
    // record takes its bit for good.
    if (++epoch_ != 0) return;
    uint32_t off = head_;
    for (uint32_t i = 0; i < undoCount_ + redoCount_; ++i) {
        Header h = ReadHeader(off);
        h.kind |= 0x80;
        WriteHeader(off, h);
        off += kHeaderSize + h.n;
    }
}

}  // namespace nv
