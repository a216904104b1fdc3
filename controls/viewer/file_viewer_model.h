#pragma once
// The line source of the viewer for a disk file of any size, without a
// window. The file is never read whole: a small table of 4096-byte pages
// keeps what was read last, the least recently used page making room, and
// line starts are found by scanning from the nearest remembered position,
// so the line count is known only once a scan reaches the end. Lines end at
// CR, LF or CR LF. The file is shown as text lines or as a hex dump of 16
// bytes a line. Other programs may write the file while it is shown: its
// size is asked for on every page access, and a file grown shorter shows
// only what is left of it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/viewer/viewer_model.h"
#include "platform/base/read_only_file.h"

namespace nv {

constexpr int kViewerPageSize = 4096;
constexpr int kViewerLineCut = 1023;  // bytes of a text line that are shown

class TUiFileViewerModel : public TUiViewerModel {
public:
    TUiFileViewerModel();
    ~TUiFileViewerModel() override;

    const char* FetchLine(int64_t line, int& length) override;
    int64_t ClampLine(int64_t line) override;
    std::string WholeLine(int64_t line, size_t limit) override;
    bool SearchText(const std::string& text, uint8_t options) override;

    // The path as given; a change while open reopens (an empty name closes).
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& name);
    bool IsOpen() const { return isOpen_; }
    // Opening a missing or unreadable file raises EInOutError ("Viewer:
    // file not found", ...) and leaves the viewer closed.
    void SetIsOpen(bool on);
    bool InHexMode() const { return inHex_; }
    void SetInHexMode(bool on);
    bool FilterChars() const { return filterChars_; }
    void SetFilterChars(bool on);
    int BufferPageCount() const { return static_cast<int>(slots_.size()); }
    void SetBufferPageCount(int count);  // clamped to 2..512

    int64_t FileSize() const { return fileSize_; }
    // The last line of the text view once a scan reached the end; -1 before.
    int64_t LastTextLine() const { return lastText_; }
    // Pages read from the file since opening (not counting reuse).
    int64_t PageReads() const { return pageReads_; }
    // Columns where the hex view's character column starts (59 for files up
    // to 4 GB; wider offsets move it right).
    int HexCharColumn() const { return 59 + hexShift_; }

private:
    struct Slot {
        int64_t Page = -1;  // -1: empty
        int Count = 0;
        uint64_t Stamp = 0;
        std::unique_ptr<char[]> Buffer;
    };
    struct LinePos {
        int64_t Line = 0;
        int64_t Offset = 0;
    };

    void ResetReader();
    void EmptySlots();
    // The bytes of the page holding offset from offset on: a pointer and how
    // many are valid (0 at or past the end of the file).
    const char* PageAt(int64_t offset, int& available);
    int ByteAt(int64_t offset);  // -1 past the end
    void CheckSize();
    void Shrunk(int64_t size);
    void FindLine(int64_t n);
    void ReadTextLine(int64_t n);
    void ReadHexLine(int64_t n);
    [[noreturn]] void RaiseIoError(int code) const;
    void ApplyLineCount();

    std::string fileName_;
    platform::TReadOnlyFile file_;
    bool isOpen_ = false;
    bool inHex_ = false;
    bool filterChars_ = true;
    int64_t fileSize_ = 0;
    std::vector<Slot> slots_;
    uint64_t useCounter_ = 0;
    int64_t pageReads_ = 0;
    uint64_t shrinks_ = 0;
    std::vector<char> lineBuf_;
    int64_t lineBufLine_ = -1;
    int lineBufLen_ = 0;
    int64_t lastText_ = -1;
    int64_t lastTextOffset_ = 0;
    int64_t lastHex_ = -1;
    int hexShift_ = 0;
    LinePos current_, furthest_, caretPos_{-1, 0};
};

}  // namespace nv
