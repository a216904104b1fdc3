#pragma once
// The terminal's character-cell model: a block of rows larger than one
// screen page, so that rows scrolled off the page stay readable above it
// (scroll-back), with a cursor, colours, attributes, tab stops, a scrolling
// region and a saved cursor. Every received character goes through the
// emulator callback, which fills the command record; the buffer executes it,
// collects the cells that changed for the window, writes the character to
// the capture file and answers status requests through the reply callback.
//
// Coordinates inside the buffer are 0-based, those in commands and reports
// 1-based. The page shown is rows ViewTop .. ViewTop + PageRows - 1; the
// cursor never leaves it, and no command from the line can index outside
// the buffer.
#include <cstdint>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "dnc/core/terminal_emulator.h"

namespace nv {

namespace platform {
class TransferFile;
}

constexpr int kTerminalMaxColumns = 133;
constexpr int kTerminalMaxCells = 65535;
constexpr int kTerminalBadArgument = -1002;
constexpr int kCaptureBufferSize = 8192;
constexpr int kHTabSlots = 25;
constexpr int kVTabSlots = 12;

struct TTerminalRgb {
    uint8_t R = 0, G = 0, B = 0;
    bool operator==(const TTerminalRgb&) const = default;
};

// A rectangle of cells, in buffer coordinates, end excluded.
struct TCellRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Empty() const { return Right <= Left || Bottom <= Top; }
};

class TBuffer {
public:
    // Throws Exception("Buffer allocation failed") when the size is refused.
    TBuffer(int columns = 80, int rows = 200);
    ~TBuffer();
    TBuffer(const TBuffer&) = delete;
    TBuffer& operator=(const TBuffer&) = delete;

    // Remakes every plane (all content is lost); 0 or -1002 (old buffer kept).
    int Allocate(int rows, int columns, int pageRows);

    void SetColors(uint8_t fg, uint8_t bg);
    void SetMarkColors(uint8_t fg, uint8_t bg);
    void ProcessChar(char c);
    void ProcessString(const std::string& s) {
        for (char c : s) ProcessChar(c);
    }
    void WriteChar(char c);
    void NewPage();
    void ClearAll();

    // Capture to a file: 0, or the negated I/O error. An empty name means "CAPTURE.CAP".
    int Capture(bool on, bool append, const std::string& fileName);
    bool Capturing() const { return captureFile_ != nullptr; }
    bool CaptureAppending() const { return captureAppend_; }
    const std::string& CaptureFileName() const { return captureName_; }

    // The window's view of the buffer.
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    int PageRows() const { return pageRows_; }
    int CursorRow() const { return cursorRow_; }
    int CursorCol() const { return cursorCol_; }
    int ScreenRow() const { return cursorRow_ - viewTop_; }  // 0-based row on the page
    int HighestRow() const { return highestRow_; }
    int ViewTop() const { return viewTop_; }
    int RegionTop() const { return regionTop_; }
    int RegionBottom() const { return regionBottom_; }
    void ResetRegion() { regionTop_ = 1, regionBottom_ = pageRows_; }
    uint8_t CurFg() const { return curFg_; }
    uint8_t CurBg() const { return curBg_; }
    uint8_t SgrFg() const { return sgrFg_; }
    uint8_t SgrBg() const { return sgrBg_; }
    uint8_t CurAttr() const { return curAttr_; }
    uint8_t MarkFg() const { return markFg_; }
    uint8_t MarkBg() const { return markBg_; }

    // Cells: character, displayed colour (background * 16 + foreground),
    // written colour, attribute bits.
    char CharAt(int row, int col) const { return chars_[Offset(row, col)]; }
    uint8_t ColorAt(int row, int col) const { return shown_[Offset(row, col)]; }
    uint8_t WrittenColorAt(int row, int col) const { return written_[Offset(row, col)]; }
    uint8_t AttrAt(int row, int col) const { return attrs_[Offset(row, col)]; }
    std::string RowText(int row) const { return std::string(&chars_[Offset(row, 0)], columns_); }

    // Blinking: hides (phase on) or shows every blinking cell of rows
    // [first, last); returns the cells that changed.
    TCellRect SetBlinkPhase(bool hidden, int first, int last);
    bool BlinkPhase() const { return blinkPhase_; }

    // Tab stops: 1-based columns (rows), ascending.
    std::vector<int> HorizontalStops() const;
    std::vector<int> VerticalStops() const;

    TTerminalRgb Palette(int i) const { return palette_[i & 15]; }
    void SetPalette(int i, TTerminalRgb c) { palette_[i & 15] = c; }

    // What changed since the last call: the cells to repaint and the rows
    // the page moved up (the window scrolls or repaints).
    TCellRect TakeInvalid();
    int TakeScroll();

    // Selection in buffer cells (row first, then column); the end column is
    // excluded on the last row.
    struct TSelection {
        bool Active = false, Done = false;
        int AnchorRow = 0, AnchorCol = 0;
        int StartRow = 0, StartCol = 0, EndRow = 0, EndCol = 0;
    };
    TSelection& Selection() { return selection_; }
    const TSelection& Selection() const { return selection_; }
    void SelectFrom(int row, int col);
    void SelectTo(int row, int col);
    bool Selected(int row, int col) const;
    // The selected text: each row followed by CR LF.
    std::string SelectedText() const;

    // The command record the emulator fills.
    TEmuCommand& Command() { return command_; }

    // The emulator callback (none: every character is written), the reply
    // writer (none: replies are dropped), the position report received and
    // the error of a capture write (code, then whether capture is unaffected).
    std::function<void(char, TEmuCommand&)> OnEmulate;
    std::function<void(const char*, int)> OnReply;
    std::function<void(int col, int row)> OnCursorPosReport;
    std::function<void(int code, bool notCapture)> OnTerminalError;

    // Whole state for a window that is made again (capture is not part of it).
    struct TSnapshot {
        int Rows = 0, Columns = 0, PageRows = 0;
        std::vector<char> Chars;
        std::vector<uint8_t> Shown, Written, Attrs;
        uint8_t HTabs[kHTabSlots] = {}, VTabs[kVTabSlots] = {};
        int CursorRow = 0, CursorCol = 0, HighestRow = 0, ViewTop = 0, RegionTop = 1, RegionBottom = 0;
        uint8_t CurFg = 7, CurBg = 0, SgrFg = 7, SgrBg = 0, CurAttr = 0, MarkFg = 0, MarkBg = 7;
        TTerminalRgb Palette[16];
    };
    TSnapshot Snapshot() const;
    void Restore(const TSnapshot& s);

private:
    size_t Offset(int row, int col) const { return static_cast<size_t>(row) * columns_ + col; }
    void Execute();
    void LineFeed();
    void ScrollUp();
    void ShiftUp(int count);
    void ShiftCells(int row, int from, int by);
    struct RowCopy {
        std::vector<char> Chars;
        std::vector<uint8_t> Shown, Written, Attrs;
    };
    void CopyRow(int to, int from);
    void SaveRow(int row, RowCopy& copy) const;
    void LoadRow(int row, const RowCopy& copy);
    void BlankRow(int row);
    void Blank(int row, int from, int to, bool noReverse);
    void Invalidate(int row, int from, int to);
    void InvalidateRows(int first, int last);
    int PageBottom() const { return viewTop_ + pageRows_ - 1; }
    void ClampCursorToPage();
    void SetDefaultTabs();
    void SetStop(uint8_t* list, int slots, int value);
    void ClearStop(uint8_t* list, int slots, int value);
    int StopRight(const uint8_t* list, int slots, int p, int n, int limit) const;
    int StopLeft(const uint8_t* list, int slots, int p, int n) const;
    void Reply(const std::string& s);
    void CaptureByte(char c);
    int FlushCapture();

    int rows_ = 0, columns_ = 0, pageRows_ = 0;
    std::vector<char> chars_;
    std::vector<uint8_t> shown_, written_, attrs_;
    int cursorRow_ = 0, cursorCol_ = 0, highestRow_ = 0;
    int viewTop_ = 0;
    int regionTop_ = 1, regionBottom_ = 25;
    uint8_t curFg_ = 7, curBg_ = 0, sgrFg_ = 7, sgrBg_ = 0, curAttr_ = 0;
    bool blinkPhase_ = false;
    uint8_t markFg_ = 0, markBg_ = 7;
    TTerminalRgb palette_[16];
    uint8_t hTabs_[kHTabSlots] = {}, vTabs_[kVTabSlots] = {};
    struct {
        bool Saved = false;
        int Row = 0, Col = 0;
        uint8_t Color = 7, Attr = 0;
    } saved_;
    TEmuCommand command_;
    TCellRect invalid_;
    int scroll_ = 0;
    TSelection selection_;
    std::unique_ptr<platform::TransferFile> captureFile_;
    int64_t captureOffset_ = 0;
    bool captureAppend_ = false;
    std::string captureName_;
    std::vector<char> captureBuffer_;
};

}  // namespace nv
