#include "dnc/core/terminal_buffer.h"

#include <algorithm>
#include <cstring>

#include "platform/base/exception.h"
#include "platform/base/transfer_file.h"

namespace nv {

namespace {

constexpr TTerminalRgb kDefaultPalette[16] = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},   {0, 0, 128},     {128, 0, 128},
    {0, 128, 128},   {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},     {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

uint8_t ColorByte(uint8_t fg, uint8_t bg) { return static_cast<uint8_t>((bg & 15) << 4 | (fg & 15)); }

void SortStops(uint8_t* list, int slots) {
    std::sort(list, list + slots);
    // Equal neighbours collapse: one of them becomes free.
    bool changed = false;
    for (int i = 1; i < slots; ++i)
        if (list[i] != 0 && list[i] == list[i - 1]) {
            list[i - 1] = 0;
            changed = true;
        }
    if (changed) std::sort(list, list + slots);
}

}  // namespace

TBuffer::TBuffer(int columns, int rows) {
    std::copy(std::begin(kDefaultPalette), std::end(kDefaultPalette), palette_);
    if (Allocate(rows, columns, std::min(25, rows)) != 0) throw platform::Exception("Buffer allocation failed");
}

TBuffer::~TBuffer() {
    if (captureFile_) Capture(false, false, "");
}

int TBuffer::Allocate(int rows, int columns, int pageRows) {
    if (columns < 1 || columns > kTerminalMaxColumns || rows < 1 || pageRows < 1 || pageRows > rows ||
        rows * columns > kTerminalMaxCells)
        return kTerminalBadArgument;
    rows_ = rows;
    columns_ = columns;
    pageRows_ = pageRows;
    size_t cells = static_cast<size_t>(rows) * columns;
    chars_.assign(cells, ' ');
    attrs_.assign(cells, 0);
    shown_.assign(cells, 0);
    std::fill(shown_.begin(), shown_.begin() + static_cast<size_t>(pageRows) * columns,
              static_cast<uint8_t>(curBg_ * 17));
    written_ = shown_;
    std::fill(std::begin(hTabs_), std::end(hTabs_), 0);
    std::fill(std::begin(vTabs_), std::end(vTabs_), 0);
    SetDefaultTabs();
    cursorRow_ = cursorCol_ = 0;
    viewTop_ = 0;
    scroll_ = 0;
    invalid_ = {};
    highestRow_ = pageRows - 1;
    regionTop_ = 1;
    regionBottom_ = pageRows;
    selection_ = {};
    saved_.Saved = false;
    return 0;
}

void TBuffer::SetDefaultTabs() {
    std::fill(std::begin(hTabs_), std::end(hTabs_), 0);
    // Stops are 1-based columns, one every eight from column 9 (as a VT100's).
    int slot = kHTabSlots - 1;
    std::vector<uint8_t> stops;
    for (int c = 9; c <= columns_; c += 8) stops.push_back(static_cast<uint8_t>(c));
    for (auto it = stops.rbegin(); it != stops.rend() && slot >= 0; ++it) hTabs_[slot--] = *it;
}

void TBuffer::SetStop(uint8_t* list, int slots, int value) {
    if (value < 1 || value > 255 || list[0] != 0) return;
    list[0] = static_cast<uint8_t>(value);
    SortStops(list, slots);
}

void TBuffer::ClearStop(uint8_t* list, int slots, int value) {
    for (int i = 0; i < slots; ++i)
        if (list[i] == value) list[i] = 0;
    SortStops(list, slots);
}

int TBuffer::StopRight(const uint8_t* list, int slots, int p, int n, int limit) const {
    if (n < 1) n = 1;
    int found = 0, last = p;
    for (int i = 0; i < slots; ++i) {
        int s = list[i];
        if (s == 0 || s <= p || s > limit) continue;
        last = s;
        if (++found == n) return s;
    }
    return last;
}

int TBuffer::StopLeft(const uint8_t* list, int slots, int p, int n) const {
    if (n < 1) n = 1;
    int found = 0, last = p;
    for (int i = slots - 1; i >= 0; --i) {
        int s = list[i];
        if (s == 0 || s >= p) continue;
        last = s;
        if (++found == n) return s;
    }
    return last;
}

std::vector<int> TBuffer::HorizontalStops() const {
    std::vector<int> v;
    for (uint8_t s : hTabs_)
        if (s) v.push_back(s);
    return v;
}

std::vector<int> TBuffer::VerticalStops() const {
    std::vector<int> v;
    for (uint8_t s : vTabs_)
        if (s) v.push_back(s);
    return v;
}

void TBuffer::SetColors(uint8_t fg, uint8_t bg) {
    sgrFg_ = curFg_ = fg & 15;
    sgrBg_ = curBg_ = bg & 15;
}

void TBuffer::SetMarkColors(uint8_t fg, uint8_t bg) {
    markFg_ = fg & 15;
    markBg_ = bg & 15;
}

// ------------------------------------------------------------------ cells

void TBuffer::Invalidate(int row, int from, int to) {
    if (to <= from) return;
    if (invalid_.Empty()) {
        invalid_ = {from, row, to, row + 1};
        return;
    }
    invalid_.Left = std::min(invalid_.Left, from);
    invalid_.Right = std::max(invalid_.Right, to);
    invalid_.Top = std::min(invalid_.Top, row);
    invalid_.Bottom = std::max(invalid_.Bottom, row + 1);
}

void TBuffer::InvalidateRows(int first, int last) {
    for (int r = first; r <= last; ++r) Invalidate(r, 0, columns_);
}

TCellRect TBuffer::TakeInvalid() {
    TCellRect r = invalid_;
    invalid_ = {};
    return r;
}

int TBuffer::TakeScroll() {
    int s = scroll_;
    scroll_ = 0;
    return s;
}

void TBuffer::Blank(int row, int from, int to, bool noReverse) {
    from = std::clamp(from, 0, columns_);
    to = std::clamp(to, 0, columns_);
    if (to <= from || row < 0 || row >= rows_) return;
    uint8_t fg = curFg_, bg = curBg_;
    if (noReverse) std::swap(fg, bg);
    uint8_t color = ColorByte(fg, bg);
    size_t o = Offset(row, 0);
    std::fill(chars_.begin() + o + from, chars_.begin() + o + to, ' ');
    std::fill(shown_.begin() + o + from, shown_.begin() + o + to, color);
    std::fill(written_.begin() + o + from, written_.begin() + o + to, color);
    std::fill(attrs_.begin() + o + from, attrs_.begin() + o + to, 0);
    Invalidate(row, from, to);
}

// A row blanked by a scroll takes the current colours and attributes.
void TBuffer::BlankRow(int row) {
    size_t o = Offset(row, 0);
    uint8_t color = ColorByte(curFg_, curBg_);
    std::fill(chars_.begin() + o, chars_.begin() + o + columns_, ' ');
    std::fill(shown_.begin() + o, shown_.begin() + o + columns_, color);
    std::fill(written_.begin() + o, written_.begin() + o + columns_, color);
    std::fill(attrs_.begin() + o, attrs_.begin() + o + columns_, curAttr_);
    Invalidate(row, 0, columns_);
}

void TBuffer::CopyRow(int to, int from) {
    if (to == from) return;
    size_t t = Offset(to, 0), f = Offset(from, 0);
    std::memmove(&chars_[t], &chars_[f], columns_);
    std::memmove(&shown_[t], &shown_[f], columns_);
    std::memmove(&written_[t], &written_[f], columns_);
    std::memmove(&attrs_[t], &attrs_[f], columns_);
}

void TBuffer::SaveRow(int row, RowCopy& copy) const {
    size_t o = Offset(row, 0);
    copy.Chars.assign(chars_.begin() + o, chars_.begin() + o + columns_);
    copy.Shown.assign(shown_.begin() + o, shown_.begin() + o + columns_);
    copy.Written.assign(written_.begin() + o, written_.begin() + o + columns_);
    copy.Attrs.assign(attrs_.begin() + o, attrs_.begin() + o + columns_);
}

void TBuffer::LoadRow(int row, const RowCopy& copy) {
    size_t o = Offset(row, 0);
    std::copy(copy.Chars.begin(), copy.Chars.end(), chars_.begin() + o);
    std::copy(copy.Shown.begin(), copy.Shown.end(), shown_.begin() + o);
    std::copy(copy.Written.begin(), copy.Written.end(), written_.begin() + o);
    std::copy(copy.Attrs.begin(), copy.Attrs.end(), attrs_.begin() + o);
}

// The cells of a row from column `from` on move right (by > 0) or left
// (by < 0); cells pushed past the row's end are lost, the cells uncovered
// keep their old content for the caller to blank.
void TBuffer::ShiftCells(int row, int from, int by) {
    if (by == 0 || from < 0 || from >= columns_) return;
    size_t o = Offset(row, 0);
    auto shift = [&](auto& plane) {
        auto begin = plane.begin() + o;
        if (by > 0) std::copy_backward(begin + from, begin + columns_ - by, begin + columns_);
        else std::copy(begin + from - by, begin + columns_, begin + from);
    };
    shift(chars_);
    shift(shown_);
    shift(written_);
    shift(attrs_);
    Invalidate(row, from, columns_);
}

// The whole buffer moves up by count rows: the oldest rows are lost.
void TBuffer::ShiftUp(int count) {
    if (count <= 0) return;
    count = std::min(count, rows_);
    size_t n = static_cast<size_t>(rows_ - count) * columns_, by = static_cast<size_t>(count) * columns_;
    std::memmove(chars_.data(), chars_.data() + by, n);
    std::memmove(shown_.data(), shown_.data() + by, n);
    std::memmove(written_.data(), written_.data() + by, n);
    std::memmove(attrs_.data(), attrs_.data() + by, n);
    highestRow_ = std::max(highestRow_ - count, pageRows_ - 1);
    auto up = [count](int& r) { r = std::max(0, r - count); };
    up(selection_.AnchorRow);
    up(selection_.StartRow);
    up(selection_.EndRow);
}

void TBuffer::ClampCursorToPage() {
    cursorRow_ = std::clamp(cursorRow_, viewTop_, PageBottom());
    cursorCol_ = std::clamp(cursorCol_, 0, columns_ - 1);
}

// ------------------------------------------------------------------ line feed

// The scrolling region moves up one row. With scroll-back the page itself
// moves one row down the buffer (or, at the buffer's end, the buffer moves
// up), and the rows outside the region are put back where they were on the
// page, so that the row that left the region's top lands just above the
// page, in the scroll-back.
void TBuffer::ScrollUp() {
    int rt = regionTop_ - 1, rb = regionBottom_ - 1, p = pageRows_;
    if (rows_ == p) {
        for (int r = rt; r < rb; ++r) CopyRow(viewTop_ + r, viewTop_ + r + 1);
        BlankRow(viewTop_ + rb);
        InvalidateRows(viewTop_ + rt, viewTop_ + rb);
        return;
    }
    if (viewTop_ + p < rows_) {
        ++viewTop_;
        ++cursorRow_;
    } else {
        ShiftUp(1);
    }
    int vt = viewTop_;
    for (int k = p - 1; k > rb; --k) CopyRow(vt + k, vt + k - 1);
    BlankRow(vt + rb);
    if (rt > 0) {
        RowCopy left;
        SaveRow(vt + rt - 1, left);
        for (int k = rt - 1; k >= 0; --k) CopyRow(vt + k, vt + k - 1);
        LoadRow(vt - 1, left);
    }
    highestRow_ = std::max(highestRow_, PageBottom());
    ++scroll_;
    InvalidateRows(vt, PageBottom());
}

void TBuffer::LineFeed() {
    int sr = ScreenRow();
    if (sr == regionBottom_ - 1) ScrollUp();
    else if (sr < pageRows_ - 1) ++cursorRow_;
    highestRow_ = std::max(highestRow_, cursorRow_);
}

// ------------------------------------------------------------------ writing

void TBuffer::WriteChar(char c) {
    switch (c) {
    case 8:
        if (cursorCol_ > 0) {
            --cursorCol_;
            size_t o = Offset(cursorRow_, cursorCol_);
            chars_[o] = ' ';
            Invalidate(cursorRow_, cursorCol_, cursorCol_ + 1);
        }
        break;
    case 10: LineFeed(); break;
    case 13: cursorCol_ = 0; break;
    default: {
        size_t o = Offset(cursorRow_, cursorCol_);
        uint8_t color = ColorByte(curFg_, curBg_);
        chars_[o] = c;
        written_[o] = color;
        shown_[o] = (curAttr_ & kAttrBlink) && blinkPhase_ ? static_cast<uint8_t>(curBg_ * 17) : color;
        attrs_[o] = curAttr_;
        Invalidate(cursorRow_, cursorCol_, cursorCol_ + 1);
        if (++cursorCol_ >= columns_) {
            cursorCol_ = 0;
            LineFeed();
        }
        break;
    }
    }
    if (captureFile_) CaptureByte(c);
}

void TBuffer::ProcessChar(char c) {
    if (OnEmulate) {
        OnEmulate(c, command_);
    } else {
        command_.Cmd = ecWrite;
        command_.Ch = c;
    }
    Execute();
}

void TBuffer::NewPage() {
    cursorCol_ = 0;
    int target = std::min(viewTop_ + pageRows_, rows_ - pageRows_);
    ShiftUp(viewTop_ + pageRows_ - target);
    viewTop_ = target;
    cursorRow_ = viewTop_;
    for (int r = viewTop_; r <= PageBottom(); ++r) Blank(r, 0, columns_, false);
    highestRow_ = std::max(highestRow_, PageBottom());
    ++scroll_;
    InvalidateRows(viewTop_, PageBottom());
}

void TBuffer::ClearAll() {
    cursorRow_ = cursorCol_ = 0;
    viewTop_ = 0;
    highestRow_ = pageRows_ - 1;
    std::fill(chars_.begin(), chars_.end(), ' ');
    std::fill(shown_.begin(), shown_.end(), ColorByte(sgrFg_, sgrBg_));
    written_ = shown_;
    std::fill(attrs_.begin(), attrs_.end(), 0);
    curFg_ = sgrFg_;
    curBg_ = sgrBg_;
    ++scroll_;
    InvalidateRows(0, PageBottom());
}

TCellRect TBuffer::SetBlinkPhase(bool hidden, int first, int last) {
    blinkPhase_ = hidden;
    TCellRect changed;
    first = std::max(first, 0);
    last = std::min(last, rows_);
    for (int r = first; r < last; ++r)
        for (int c = 0; c < columns_; ++c) {
            size_t o = Offset(r, c);
            if (!(attrs_[o] & kAttrBlink)) continue;
            uint8_t want = hidden ? static_cast<uint8_t>((written_[o] >> 4) * 17) : written_[o];
            if (shown_[o] == want) continue;
            shown_[o] = want;
            if (changed.Empty()) changed = {c, r, c + 1, r + 1};
            changed.Left = std::min(changed.Left, c);
            changed.Right = std::max(changed.Right, c + 1);
            changed.Bottom = r + 1;
        }
    return changed;
}

void TBuffer::Reply(const std::string& s) {
    if (OnReply) OnReply(s.data(), static_cast<int>(s.size()));
}

// ------------------------------------------------------------------ commands

void TBuffer::Execute() {
    TEmuCommand& c = command_;
    int x = c.X, y = c.Y;
    int sr = ScreenRow(), rt = regionTop_ - 1, rb = regionBottom_ - 1;
    switch (c.Cmd) {
    case ecWrite:
        if (c.Ch != 0) WriteChar(c.Ch);
        break;
    case ecWriteText:
        for (int i = 1; i <= std::min<int>(c.Text[0], 11); ++i) WriteChar(static_cast<char>(c.Text[i]));
        break;
    case ecCursorPos:
        if (x >= 1) cursorCol_ = x - 1;
        if (y >= 1) cursorRow_ = viewTop_ + y - 1;
        ClampCursorToPage();
        break;
    case ecCursorUp: {
        int top = sr >= rt ? rt : 0;
        cursorRow_ = viewTop_ + std::max(sr - y, top);
        break;
    }
    case ecCursorDown: {
        int bottom = sr <= rb ? rb : pageRows_ - 1;
        cursorRow_ = viewTop_ + std::min(sr + y, bottom);
        break;
    }
    case ecCursorRight:
        if (cursorCol_ + x < columns_) cursorCol_ += x;
        break;
    case ecCursorLeft: cursorCol_ -= std::min(x, cursorCol_); break;
    case 7:
    case 8:
    case ecFormFeed:
    case ecEraseDisplay: {
        bool noReverse = y == 1 && (c.Attributes & kAttrReverse);
        if (x == 0) {
            Blank(cursorRow_, cursorCol_, columns_, noReverse);
            for (int r = cursorRow_ + 1; r <= PageBottom(); ++r) Blank(r, 0, columns_, noReverse);
        } else if (x == 1) {
            for (int r = viewTop_; r < cursorRow_; ++r) Blank(r, 0, columns_, noReverse);
            Blank(cursorRow_, 0, cursorCol_ + 1, noReverse);
        } else if (x == 2) {
            NewPage();
        }
        break;
    }
    case 10:
    case 11:
    case 12:
    case ecEraseLine: {
        bool noReverse = y == 1 && (c.Attributes & kAttrReverse);
        if (x == 0) Blank(cursorRow_, cursorCol_, columns_, noReverse);
        else if (x == 1) Blank(cursorRow_, 0, cursorCol_ + 1, noReverse);
        else if (x == 2) Blank(cursorRow_, 0, columns_, noReverse);
        break;
    }
    case ecColors:
        if (c.Foreground < 16 && c.Background < 16) {
            sgrFg_ = c.Foreground;
            sgrBg_ = c.Background;
            curAttr_ = c.Attributes;
            curFg_ = sgrFg_;
            curBg_ = sgrBg_;
            if (curAttr_ & kAttrReverse) std::swap(curFg_, curBg_);
        }
        break;
    case ecSaveCursor:
        saved_.Saved = true;
        saved_.Row = sr;
        saved_.Col = cursorCol_;
        saved_.Color = ColorByte(curFg_, curBg_);
        saved_.Attr = curAttr_;
        break;
    case ecRestoreCursor:
        if (saved_.Saved) {
            cursorRow_ = viewTop_ + saved_.Row;
            cursorCol_ = saved_.Col;
            curFg_ = saved_.Color & 15;
            curBg_ = saved_.Color >> 4;
            curAttr_ = saved_.Attr;
            saved_.Saved = false;
            ClampCursorToPage();
        } else if (c.Emulation == static_cast<uint8_t>(TEmulatorType::etANSI)) {
            cursorRow_ = viewTop_;
            cursorCol_ = 0;
            curFg_ = 7;
            curBg_ = 0;
            curAttr_ = 0;
        }
        break;
    case ecStatusReport:
        if (x == 6) Reply("\x1b[" + std::to_string(sr + 1) + ";" + std::to_string(cursorCol_ + 1) + "R");
        break;
    case ecTab: cursorCol_ = StopRight(hTabs_, kHTabSlots, cursorCol_ + 1, 1, columns_) - 1; break;
    case ecBackTab: cursorCol_ = StopLeft(hTabs_, kHTabSlots, cursorCol_ + 1, x) - 1; break;
    case ecCursorColumn:
        if (x >= 1) cursorCol_ = std::min(x - 1, columns_ - 1);
        break;
    case ecForwardTab: cursorCol_ = StopRight(hTabs_, kHTabSlots, cursorCol_ + 1, x, columns_) - 1; break;
    case ecNextLine:
        if (y == 0) y = 1;
        if (sr + y < pageRows_) cursorRow_ += y;
        cursorCol_ = 0;
        break;
    case ecPrevLine:
        if (y == 0) y = 1;
        cursorRow_ -= std::min(y, sr);
        cursorCol_ = 0;
        break;
    case ecPosReport:
        if (OnCursorPosReport) OnCursorPosReport(x, y);
        break;
    case ecTabControl:
        switch (x) {
        case 0: SetStop(hTabs_, kHTabSlots, cursorCol_ + 1); break;
        case 1: SetStop(vTabs_, kVTabSlots, std::min(sr + 1, pageRows_)); break;
        case 2: ClearStop(hTabs_, kHTabSlots, cursorCol_ + 1); break;
        case 3: ClearStop(vTabs_, kVTabSlots, std::min(sr + 1, pageRows_)); break;
        case 4:
        case 5: SetDefaultTabs(); break;
        case 6: std::fill(std::begin(vTabs_), std::end(vTabs_), 0); break;
        default: break;
        }
        break;
    case ecVerticalTab:
        if (sr < pageRows_ - 1) cursorRow_ = viewTop_ + StopRight(vTabs_, kVTabSlots, sr + 1, y, pageRows_) - 1;
        break;
    case ecIdentify:
        if (x == 0) Reply(y == 0 ? std::string("\x1b/Z") : std::string("\x1b[?1;0c"));
        break;
    case ecDeleteChars: {
        int n = std::min(x, columns_ - cursorCol_);
        ShiftCells(cursorRow_, cursorCol_, -n);
        Blank(cursorRow_, columns_ - n, columns_, false);
        Invalidate(cursorRow_, cursorCol_, columns_);
        break;
    }
    case ecDeleteLines:
    case ecInsertLines: {
        // Within the scrolling region only, as a VT100 does; the rows freed
        // are blanked.
        if (sr < rt || sr > rb) break;
        int n = c.Cmd == ecDeleteLines && y == 0 ? 1 : y;
        n = std::min(n, rb - sr + 1);
        if (c.Cmd == ecDeleteLines) {
            for (int r = sr; r + n <= rb; ++r) CopyRow(viewTop_ + r, viewTop_ + r + n);
            for (int r = rb - n + 1; r <= rb; ++r) Blank(viewTop_ + r, 0, columns_, false);
        } else {
            for (int r = rb; r - n >= sr; --r) CopyRow(viewTop_ + r, viewTop_ + r - n);
            for (int r = sr; r < sr + n; ++r) Blank(viewTop_ + r, 0, columns_, false);
        }
        InvalidateRows(cursorRow_, viewTop_ + rb);
        break;
    }
    case ecEraseChars: Blank(cursorRow_, cursorCol_, cursorCol_ + x, false); break;
    case ecTabJustify: {
        int stop = StopRight(hTabs_, kHTabSlots, cursorCol_ + 1, 1, columns_) - 1;
        int d = stop - cursorCol_;
        if (d <= 0) break;
        ShiftCells(cursorRow_, cursorCol_, d);
        Blank(cursorRow_, cursorCol_, stop, false);
        Invalidate(cursorRow_, cursorCol_, columns_);
        cursorCol_ = stop;
        break;
    }
    case ecSetTab: SetStop(hTabs_, kHTabSlots, cursorCol_ + 1); break;
    case ecInsertChars: {
        int n = std::min(x, columns_ - cursorCol_);
        ShiftCells(cursorRow_, cursorCol_, n);
        Blank(cursorRow_, cursorCol_, cursorCol_ + n, false);
        Invalidate(cursorRow_, cursorCol_, columns_);
        break;
    }
    case ecNewLine:
        if (sr + 1 < pageRows_) ++cursorRow_;
        cursorCol_ = 0;
        break;
    case ecTabClear:
        switch (x) {
        case 0: ClearStop(hTabs_, kHTabSlots, cursorCol_ + 1); break;
        case 1: ClearStop(vTabs_, kVTabSlots, std::min(sr + 1, pageRows_)); break;
        case 2:
        case 3: SetDefaultTabs(); break;
        case 4: std::fill(std::begin(vTabs_), std::end(vTabs_), 0); break;
        default: break;
        }
        break;
    case ecCursorRow:
        if (y >= 1) cursorRow_ = viewTop_ + y - 1;
        ClampCursorToPage();
        break;
    case ecSetVerticalTab: SetStop(vTabs_, kVTabSlots, std::min(sr + 1, pageRows_)); break;
    case ecScrollRegion: {
        // Clamped to the page; an empty parameter is the page's edge, so
        // ESC [ r alone gives the full screen back. A region of fewer than
        // two rows is refused.
        int top = std::clamp(x == 0 ? 1 : x, 1, pageRows_);
        int bottom = std::clamp(y == 0 ? pageRows_ : y, 1, pageRows_);
        if (top >= bottom) break;
        regionTop_ = top;
        regionBottom_ = bottom;
        cursorRow_ = viewTop_;
        cursorCol_ = 0;
        break;
    }
    default: break;
    }
}

// ------------------------------------------------------------------ selection

void TBuffer::SelectFrom(int row, int col) {
    selection_ = {};
    selection_.Active = true;
    selection_.AnchorRow = selection_.StartRow = selection_.EndRow = std::clamp(row, 0, rows_ - 1);
    selection_.AnchorCol = selection_.StartCol = selection_.EndCol = std::clamp(col, 0, columns_);
}

void TBuffer::SelectTo(int row, int col) {
    if (!selection_.Active) return;
    row = std::clamp(row, 0, rows_ - 1);
    col = std::clamp(col, 0, columns_);
    bool before = row < selection_.AnchorRow || (row == selection_.AnchorRow && col < selection_.AnchorCol);
    if (before) {
        selection_.StartRow = row, selection_.StartCol = col;
        selection_.EndRow = selection_.AnchorRow, selection_.EndCol = selection_.AnchorCol;
    } else {
        selection_.StartRow = selection_.AnchorRow, selection_.StartCol = selection_.AnchorCol;
        selection_.EndRow = row, selection_.EndCol = col;
    }
}

bool TBuffer::Selected(int row, int col) const {
    const TSelection& s = selection_;
    if (!s.Active) return false;
    if (row < s.StartRow || row > s.EndRow) return false;
    if (row == s.StartRow && col < s.StartCol) return false;
    if (row == s.EndRow && col >= s.EndCol) return false;
    return true;
}

std::string TBuffer::SelectedText() const {
    const TSelection& s = selection_;
    std::string out;
    if (!s.Active) return out;
    for (int r = s.StartRow; r <= s.EndRow; ++r) {
        int from = r == s.StartRow ? s.StartCol : 0;
        int to = r == s.EndRow ? s.EndCol : columns_;
        if (to > from) out.append(&chars_[Offset(r, from)], to - from);
        out += "\r\n";
    }
    return out;
}

// ------------------------------------------------------------------ capture

int TBuffer::Capture(bool on, bool append, const std::string& fileName) {
    if (!on) {
        if (!captureFile_) return 0;
        int rc = FlushCapture();
        int closeRc = captureFile_->Close();
        captureFile_.reset();
        captureBuffer_.clear();
        captureBuffer_.shrink_to_fit();
        if (rc == 0 && closeRc != 0) rc = -closeRc;
        return rc;
    }
    if (captureFile_) Capture(false, false, "");
    std::string path = fileName.empty() ? "CAPTURE.CAP" : fileName;
    std::string dir, name = path;
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) {
        dir = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    } else {
        dir = platform::UserDataFolder();
    }
    if (platform::SafeRelativePath(name) != name || name.find('/') != std::string::npos) return -3;
    auto file = std::make_unique<platform::TransferFile>();
    int rc = file->CreateIn(dir, name,
                            append ? platform::TransferFile::CreateMode::Append : platform::TransferFile::CreateMode::Truncate);
    if (rc != 0) return -rc;
    captureOffset_ = append ? std::max<int64_t>(file->Size(), 0) : 0;
    captureFile_ = std::move(file);
    captureName_ = dir + "/" + name;
    captureAppend_ = append;
    captureBuffer_.clear();
    captureBuffer_.reserve(kCaptureBufferSize);
    return 0;
}

int TBuffer::FlushCapture() {
    if (!captureFile_ || captureBuffer_.empty()) return 0;
    int64_t n = captureFile_->WriteAt(captureOffset_, captureBuffer_.data(), static_cast<int64_t>(captureBuffer_.size()));
    if (n < 0) return static_cast<int>(n);
    captureOffset_ += n;
    captureBuffer_.clear();
    return 0;
}

void TBuffer::CaptureByte(char c) {
    captureBuffer_.push_back(c);
    if (static_cast<int>(captureBuffer_.size()) < kCaptureBufferSize) return;
    int rc = FlushCapture();
    if (rc == 0) return;
    captureFile_->Close();
    captureFile_.reset();
    captureBuffer_.clear();
    if (OnTerminalError) OnTerminalError(-rc, false);
}

// ------------------------------------------------------------------ snapshot

TBuffer::TSnapshot TBuffer::Snapshot() const {
    TSnapshot s;
    s.Rows = rows_, s.Columns = columns_, s.PageRows = pageRows_;
    s.Chars = chars_, s.Shown = shown_, s.Written = written_, s.Attrs = attrs_;
    std::copy(std::begin(hTabs_), std::end(hTabs_), s.HTabs);
    std::copy(std::begin(vTabs_), std::end(vTabs_), s.VTabs);
    s.CursorRow = cursorRow_, s.CursorCol = cursorCol_, s.HighestRow = highestRow_, s.ViewTop = viewTop_;
    s.RegionTop = regionTop_, s.RegionBottom = regionBottom_;
    s.CurFg = curFg_, s.CurBg = curBg_, s.SgrFg = sgrFg_, s.SgrBg = sgrBg_, s.CurAttr = curAttr_;
    s.MarkFg = markFg_, s.MarkBg = markBg_;
    std::copy(std::begin(palette_), std::end(palette_), s.Palette);
    return s;
}

void TBuffer::Restore(const TSnapshot& s) {
    if (Allocate(s.Rows, s.Columns, s.PageRows) != 0) return;
    size_t cells = static_cast<size_t>(rows_) * columns_;
    if (s.Chars.size() != cells || s.Shown.size() != cells || s.Written.size() != cells || s.Attrs.size() != cells) return;
    chars_ = s.Chars, shown_ = s.Shown, written_ = s.Written, attrs_ = s.Attrs;
    std::copy(std::begin(s.HTabs), std::end(s.HTabs), hTabs_);
    std::copy(std::begin(s.VTabs), std::end(s.VTabs), vTabs_);
    viewTop_ = std::clamp(s.ViewTop, 0, rows_ - pageRows_);
    cursorRow_ = s.CursorRow, cursorCol_ = s.CursorCol;
    ClampCursorToPage();
    highestRow_ = std::clamp(s.HighestRow, pageRows_ - 1, rows_ - 1);
    regionTop_ = std::clamp(s.RegionTop, 1, pageRows_);
    regionBottom_ = std::clamp(s.RegionBottom, regionTop_, pageRows_);
    curFg_ = s.CurFg & 15, curBg_ = s.CurBg & 15, sgrFg_ = s.SgrFg & 15, sgrBg_ = s.SgrBg & 15, curAttr_ = s.CurAttr;
    markFg_ = s.MarkFg & 15, markBg_ = s.MarkBg & 15;
    std::copy(std::begin(s.Palette), std::end(s.Palette), palette_);
    InvalidateRows(viewTop_, PageBottom());
}

}  // namespace nv
