#pragma once
// The undo history of one paragraph list: variable-length records in one
// byte area. Consecutive typing, deleting and overwriting merge into single
// records; the records of one editor command share a group number and are
// undone and redone together. When the area is full the oldest groups go.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace nv {

class TUiParaList;
struct TParaNode;

// Record kinds; bit 7 of the stored kind byte says the text was already
// modified before the change.
enum TUndoKind : uint8_t {
    ukCaretMark = 0,     // caret position of a compound change
    ukInsertChars = 1,   // characters inserted at (p, pos)
    ukInsertPara = 2,    // a paragraph inserted before p
    ukInsertParaAfter = 3,  // a paragraph inserted after p
    ukDeleteChars = 4,   // characters deleted at (p, pos)
    ukDeletePara = 5,    // paragraph p deleted
    ukReplaceChars = 6,  // characters replaced at (p, pos): old, NUL, new, NUL
    // One replacement made at many places in a group (a replace-all): old,
    // NUL, new, NUL, then each place as a 32-bit paragraph and a 16-bit
    // position, in the order made; (p, pos) of the header is the first place.
    ukReplaceRun = 7,
};

// The record area: bytes that grow without being cleared or copied first
// (a group of a million records makes it grow many times over).
class TUndoArea {
public:
    TUndoArea() = default;
    ~TUndoArea() { std::free(data_); }
    TUndoArea(const TUndoArea&) = delete;
    TUndoArea& operator=(const TUndoArea&) = delete;
    char* data() { return data_; }
    const char* data() const { return data_; }
    size_t size() const { return size_; }
    char operator[](size_t i) const { return data_[i]; }
    // New bytes are left as they come; the records are written before they are read.
    void resize(size_t n) {
        if (n == size_) return;
        if (n == 0) {
            std::free(data_);
            data_ = nullptr;
            size_ = 0;
            return;
        }
        void* p = std::realloc(data_, n);
        if (!p) throw std::bad_alloc();
        data_ = static_cast<char*>(p);
        size_ = n;
    }

private:
    char* data_ = nullptr;
    size_t size_ = 0;
};

class TUiUndoBuffer {
public:
    // Record header: paragraph, position, data length, previous record's
    // size, kind, group. Lengths are 32 bits because a group may make the
    // area grow beyond 64 KB.
    static constexpr uint32_t kHeaderSize = 20;
    // A place of a replacement run: paragraph (32 bits) and position (16 bits).
    static constexpr uint32_t kRunHitSize = 6;

    TUiUndoBuffer(TUiParaList* owner, uint32_t size);
    ~TUiUndoBuffer();
    TUiUndoBuffer(const TUiUndoBuffer&) = delete;
    TUiUndoBuffer& operator=(const TUiUndoBuffer&) = delete;

    // Returns the previous grouping state; opens a group when none was open.
    bool BeginGroup();
    void EndGroup(bool previous);
    bool Grouping() const { return grouping_; }

    // Return true when the change was recorded (or merged into the current record).
    bool Record(uint8_t kind, int32_t p, int32_t pos, const char* data, uint32_t n, bool modified);
    // typing: the change is overwrite typing, which merges with the overwrite
    // typing just before it; any other replacement is a record of its own.
    bool RecordReplace(int32_t p, int32_t pos, const char* oldText, uint32_t oldLen, const char* newText,
                       uint32_t newLen, bool modified, bool typing = false) {
        // A further hit of a replace-all is written here, in line; anything
        // else takes the whole way.
        if (!typing && grouping_ && redoCount_ == 0 && ExtendRunInPlace(p, pos, oldText, oldLen, newText, newLen))
            return true;
        return RecordReplaceFull(p, pos, oldText, oldLen, newText, newLen, modified, typing);
    }

    bool CanUndo() const { return undoCount_ > 0; }
    bool CanRedo() const { return redoCount_ > 0; }
    // Apply one group through the owner; p and pos receive the caret position.
    bool Undo(int32_t& p, int32_t& pos);
    bool Redo(int32_t& p, int32_t& pos);

    void MarkAllModified();
    void Clear();
    // Forgets the groups Redo would bring back (after a caller undid a group
    // that must never return, such as a cancelled batch change).
    void DiscardRedo();

    uint32_t Size() const { return size_; }
    // The size asked for, which a grown area returns to.
    uint32_t BaseSize() const { return baseSize_; }
    uint32_t Free() const { return free_; }
    uint32_t UndoCount() const { return undoCount_; }
    uint32_t RedoCount() const { return redoCount_; }
    uint8_t GroupNumber() const { return group_; }

private:
    struct Header {
        int32_t p;
        int32_t pos;
        uint32_t n;
        uint32_t prevSize;
        uint8_t kind;
        uint8_t group;
        uint16_t pad;  // kTypingFlag in the low byte; the mark stamp (epoch_ when written) in the high one
    };
    static uint8_t EpochOf(const Header& h) { return static_cast<uint8_t>(h.pad >> 8); }
    static constexpr uint8_t kTypingFlag = 1;
    static_assert(sizeof(Header) == kHeaderSize);

    Header ReadHeader(uint32_t off) const {
        Header h;
        std::memcpy(&h, area_.data() + off, sizeof h);
        return h;
    }
    void WriteHeader(uint32_t off, const Header& h) { std::memcpy(area_.data() + off, &h, sizeof h); }
    // Single fields, read without copying the whole header.
    uint32_t DataLength(uint32_t off) const {
        uint32_t n;
        std::memcpy(&n, area_.data() + off + 8, 4);
        return n;
    }
    uint8_t KindByte(uint32_t off) const { return static_cast<uint8_t>(area_[off + 16]); }
    uint8_t GroupOf(uint32_t off) const { return static_cast<uint8_t>(area_[off + 17]); }
    uint32_t RecordSize(uint32_t off) const { return kHeaderSize + DataLength(off); }
    char* Data(uint32_t off) { return area_.data() + off + kHeaderSize; }
    uint32_t NextOffset() const;  // where the record after the current one starts
    // Frees the paragraph a record owns (undo records of kind 5, redo records of kinds 2 and 3).
    void ReleaseRecord(uint32_t off, bool isRedo);
    // Releases the records of group g from off on, the oldest first, counting
    // them in dropped (which never passes the number of undo records).
    void ReleaseGroup(uint8_t g, uint32_t& off, uint32_t& dropped);
    bool MakeRoom(uint32_t a, int protectGroup = -1);
    void Grow(uint32_t needed);
    // Drops the oldest groups (never protectGroup) until a more bytes fit
    // in `to`, and then returns the area to that size.
    void ShrinkBack(uint32_t a, int protectGroup, uint32_t to);
    // Makes room for a bytes after the last record, compacting the records to the area's start.
    void EnsureTail(uint32_t a);
    bool TryMerge(uint8_t kind, int32_t p, int32_t pos, const char* data, uint32_t n);
    bool RecordReplaceFull(int32_t p, int32_t pos, const char* oldText, uint32_t oldLen, const char* newText,
                           uint32_t newLen, bool modified, bool typing);
    // The words of NC programs are short: up to eight bytes are compared with
    // a length the compiler knows, which it does in a load or two instead of a call.
    static bool SameBytes(const char* a, const char* b, uint32_t n) {
        switch (n) {
            case 0: return true;
            case 1: return *a == *b;
            case 2: return std::memcmp(a, b, 2) == 0;
            case 3: return std::memcmp(a, b, 3) == 0;
            case 4: return std::memcmp(a, b, 4) == 0;
            case 5: return std::memcmp(a, b, 5) == 0;
            case 6: return std::memcmp(a, b, 6) == 0;
            case 7: return std::memcmp(a, b, 7) == 0;
            case 8: return std::memcmp(a, b, 8) == 0;
            default: return std::memcmp(a, b, n) == 0;
        }
    }
    // TryExtendRun when the area has room for the place as it is.
    bool ExtendRunInPlace(int32_t p, int32_t pos, const char* oldText, uint32_t oldLen, const char* newText,
                          uint32_t newLen) {
        if (!runOpen_ || oldLen != runOldLen_ || newLen != runNewLen_ || undoCount_ == 0 || free_ < kRunHitSize ||
            undoEnd_ + kRunHitSize > area_.size())
            return false;
        uint32_t off = static_cast<uint32_t>(current_);
        if ((KindByte(off) & 0x7F) != ukReplaceRun || GroupOf(off) != group_) return false;
        char* d = area_.data() + off;
        if (!SameBytes(d + kHeaderSize, oldText, oldLen) || !SameBytes(d + kHeaderSize + oldLen + 1, newText, newLen))
            return false;
        uint32_t n;
        std::memcpy(&n, d + 8, 4);
        char* hit = d + kHeaderSize + n;
        uint16_t pos16 = static_cast<uint16_t>(pos);
        std::memcpy(hit, &p, 4);
        std::memcpy(hit + 4, &pos16, 2);
        n += kRunHitSize;
        std::memcpy(d + 8, &n, 4);
        undoEnd_ += kRunHitSize;
        free_ -= kRunHitSize;
        groupBytes_ += kRunHitSize;
        return true;
    }
    // Adds a replacement to the current run record when it replaces the same
    // text by the same text in the same group.
    bool TryExtendRun(int32_t p, int32_t pos, const char* oldText, uint32_t oldLen, const char* newText,
                      uint32_t newLen);
    bool TryMergeReplace(int32_t p, int32_t pos, const char* oldText, uint32_t oldLen, const char* newText,
                         uint32_t newLen);
    void Append(uint8_t kind, int32_t p, int32_t pos, uint32_t n, bool modified, bool typing = false);

    TUiParaList* owner_;
    TUndoArea area_;
    uint32_t size_ = 0;
    uint32_t baseSize_ = 0;  // the size asked for; the area grows beyond it only for one group
    uint32_t sizeBeforeGroup_ = 0;  // the size when the open group began
    uint32_t free_ = 0;
    int64_t current_ = -1;  // offset of the record the next undo takes; -1 when none
    uint32_t head_ = 0;     // offset of the oldest record
    uint32_t undoEnd_ = 0;  // end of the undoable records; redoable ones follow
    uint32_t undoCount_ = 0;
    uint32_t redoCount_ = 0;
    uint8_t group_ = 0;
    bool grouping_ = false;
    bool overflow_ = false;
    uint32_t groupBytes_ = 0;   // bytes of the open group's records
    uint32_t paraRecords_ = 0;  // records of paragraphs written since the last Clear
    uint8_t epoch_ = 0;         // MarkAllModified count: older stamps read as modified
    // The current record is a replacement run that may take more places; its
    // texts' lengths, so that a hit of a replace-all is checked without
    // measuring them.
    bool runOpen_ = false;
    uint32_t runOldLen_ = 0;
    uint32_t runNewLen_ = 0;
};

}  // namespace nv
