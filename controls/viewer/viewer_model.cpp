#include "controls/viewer/viewer_model.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "editor/base/ui_command_processor.h"
#include "editor/base/ui_exceptions.h"
#include "editor/base/ui_text.h"
#include "platform/base/clipboard.h"
#include "platform/base/strings.h"

namespace nv {

namespace {

constexpr int kMaxInt = 2147483647;
// Scroll bar codes of the window's WM_HSCROLL / WM_VSCROLL.
enum { SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5 };

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int64_t AddSaturated(int64_t a, int64_t b, bool& overflow) {
    int64_t r;
    overflow = __builtin_add_overflow(a, b, &r);
    return r;
}

}  // namespace

TUiViewerModel::TUiViewerModel() { markers_.fill({-1, -1}); }

TUiViewerModel::~TUiViewerModel() = default;

std::string TUiViewerModel::WholeLine(int64_t line, size_t limit) {
    int len = 0;
    const char* text = FetchLine(line, len);
    return std::string(text, std::min(static_cast<size_t>(len), limit + 1));
}

const char* TUiViewerModel::Fetch(int64_t line, int& length) {
    const char* text = FetchLine(line, length);
    const int width = PosToColumn(text, length, length);
    if (width > widest_) {
        widest_ = width;
        ScrollBarsChanged();
    }
    return text;
}

void TUiViewerModel::SetMetrics(int lineHeight, int charWidth, int clientWidth, int clientHeight) {
    lineHeight_ = std::max(lineHeight, 12);
    charWidth_ = std::max(charWidth, 1);
    visibleRows_ = std::max(clientHeight / lineHeight_, 1);
    visibleCols_ = std::max((clientWidth - kViewerMargin) / charWidth_, 1);
    RecalcScrollMapping();
    ScrollBarsChanged();
    UpdateCaret();
}

void TUiViewerModel::SetFontRange(unsigned char first, unsigned char last, char defaultChar) {
    firstChar_ = first;
    lastChar_ = last;
    defaultChar_ = defaultChar;
}

void TUiViewerModel::SetExpandTabs(bool on) {
    if (on == expandTabs_) return;
    expandTabs_ = on;
    Invalidate();
}

void TUiViewerModel::SetTabSize(uint8_t size) {
    if (size == 0 || size == tabSize_) return;
    tabSize_ = size;
    if (expandTabs_) Invalidate();
}

void TUiViewerModel::SetShowBookmarks(bool on) {
    if (on == showBookmarks_) return;
    showBookmarks_ = on;
    Invalidate();
}

void TUiViewerModel::SetLineCount(int64_t count) {
    if (count < 0) count = 0;
    if (count == lineCount_ && count == 0) return;
    lineCount_ = count;
    widest_ = 0;
    topLine_ = 0;
    leftCol_ = 0;
    caret_ = {lineCount_ > 0 ? std::max<int64_t>(ClampLine(0), 0) : 0, 0};
    visualCol_ = 0;
    CollapseSelection(false);
    markers_.fill({-1, -1});
    RecalcScrollMapping();
    ScrollBarsChanged();
    UpdateCaret();
    Invalidate();
}

void TUiViewerModel::UpdateLineCount(int64_t count) {
    if (count < 0) count = 0;
    if (count == lineCount_) return;
    lineCount_ = count;
    RecalcScrollMapping();
    ScrollBarsChanged();
}

void TUiViewerModel::RecalcScrollMapping() {
    maxTopLine_ = std::max<int64_t>(lineCount_ - visibleRows_ + 1, 0);
    divisor_ = maxTopLine_ <= 0x7FFF ? 1 : (maxTopLine_ / 32768) * 2;
    scrollMax_ = static_cast<int>(maxTopLine_ / divisor_);
    if (topLine_ > maxTopLine_) topLine_ = maxTopLine_;
}

int TUiViewerModel::ScrollRangeMax() const { return static_cast<int>(lineCount_ / divisor_); }
int TUiViewerModel::ScrollPos() const { return static_cast<int>(topLine_ / divisor_); }

int TUiViewerModel::PosToColumn(const char* text, int length, int pos) const {
    if (!expandTabs_) return pos;
    int v = 0;
    for (int i = 0; i < pos && i < length && text[i] != '\0'; ++i) v = text[i] == '\t' ? (v / tabSize_ + 1) * tabSize_ : v + 1;
    if (pos > length) v += pos - length;
    return v;
}

int TUiViewerModel::ColumnToPos(const char* text, int length, int column) const {
    if (!expandTabs_ || column <= 0) return std::max(column, 0);
    int v = 0;
    for (int i = 0; i < length && text[i] != '\0'; ++i) {
        const bool tab = text[i] == '\t';
        v = tab ? (v / tabSize_ + 1) * tabSize_ : v + 1;
        if (v >= column) return tab && v > column ? i : i + 1;
    }
    return length;
}

bool TUiViewerModel::CaretVisible() const {
    return caret_.Line >= topLine_ && caret_.Line < topLine_ + visibleRows_ && visualCol_ >= leftCol_ &&
           visualCol_ < leftCol_ + visibleCols_;
}

void TUiViewerModel::UpdateCaret() {
    int len = 0;
    const char* text = lineCount_ > 0 ? FetchLine(caret_.Line, len) : "";
    visualCol_ = PosToColumn(text, len, caret_.Col);
    int x = kViewerCaretHidden, y = kViewerCaretHidden;
    if (CaretVisible()) {
        x = (visualCol_ - leftCol_) * charWidth_ + kViewerMargin;
        y = static_cast<int>(caret_.Line - topLine_) * lineHeight_;
    }
    if (OnCaretMoved) OnCaretMoved(x, y);
    if (OnShowStatus) OnShowStatus(caret_.Line, visualCol_);
}

void TUiViewerModel::InvalidateLines(int64_t from, int64_t to) {
    if (from > to) std::swap(from, to);
    from = std::max(from, topLine_);
    to = std::min<int64_t>(to, topLine_ + visibleRows_);
    for (int64_t l = from; l <= to; ++l)
        if (OnInvalidateRow) OnInvalidateRow(static_cast<int>(l - topLine_));
}

void TUiViewerModel::CollapseSelection(bool invalidate) {
    if (invalidate && HasSelection()) InvalidateLines(selStart_.Line, selEnd_.Line);
    selStart_ = selEnd_ = anchor_ = caret_;
}

void TUiViewerModel::ExtendSelection(bool invalidate) {
    const TViewerPos oldStart = selStart_, oldEnd = selEnd_;
    if (anchor_ == selStart_)
        selEnd_ = caret_;
    else
        selStart_ = caret_;
    if (selEnd_ < selStart_) std::swap(selStart_, selEnd_);
    if (invalidate && (oldStart != selStart_ || oldEnd != selEnd_)) {
        InvalidateLines(oldStart.Line, selStart_.Line);
        InvalidateLines(oldEnd.Line, selEnd_.Line);
        InvalidateLines(caret_.Line, caret_.Line);
    }
}

void TUiViewerModel::MoveCaret(int deltaCol, int64_t deltaLine, bool scroll, bool extend, bool keepCol) {
    if (lineCount_ == 0) return;
    const bool lineVisible = caret_.Line >= topLine_ && caret_.Line < topLine_ + visibleRows_;
    const int64_t screenRow = caret_.Line - topLine_;
    if (!lineVisible) scroll = false;
    const TViewerPos old = caret_;
    const int oldLeft = leftCol_;
    bool overflow = false;
    int64_t line = AddSaturated(caret_.Line, deltaLine, overflow);
    if (overflow || line < 0) line = deltaLine < 0 ? 0 : std::numeric_limits<int64_t>::max();
    if (line >= lineCount_) {
        line = lineCount_ - 1;
        if (old.Line == line && deltaCol == 0) return;
    }
    line = std::max<int64_t>(ClampLine(line), 0);
    int len = 0;
    const char* text = Fetch(line, len);
    int col = caret_.Col;
    if (expandTabs_ && line != old.Line && !keepCol) col = ColumnToPos(text, len, visualCol_);
    const int64_t wanted = static_cast<int64_t>(col) + deltaCol;
    col = static_cast<int>(std::clamp<int64_t>(wanted, 0, len));
    caret_ = {line, col};
    visualCol_ = PosToColumn(text, len, col);
    if (scroll || !CaretVisible()) {
        int64_t top = topLine_;
        if (scroll)
            top = line - screenRow;
        else if (line < topLine_)
            top = line;
        else if (line >= topLine_ + visibleRows_)
            top = line - visibleRows_ + 1;
        top = std::max<int64_t>(top, 0);
        if (line < top) top = line;
        if (line >= top + visibleRows_) top = line - visibleRows_ + 1;
        int left = leftCol_;
        if (visualCol_ < leftCol_)
            left = 0;
        else if (visualCol_ > leftCol_ + visibleCols_ - 1)
            left = visualCol_ - visibleCols_ + 1;
        if (left > visualCol_) left = std::max(visualCol_ - visibleCols_ + 1, 0);
        ScrollBy(left - leftCol_, top - topLine_);
    }
    if (caret_ == old && leftCol_ == oldLeft && HasSelection() == extend) return;
    if (extend)
        ExtendSelection(true);
    else
        CollapseSelection(true);
    UpdateCaret();
}

void TUiViewerModel::MoveCaretTo(int64_t line, int col, bool extend) {
    const int64_t dc = static_cast<int64_t>(col) - caret_.Col;
    MoveCaret(static_cast<int>(std::clamp<int64_t>(dc, -kMaxInt, kMaxInt)), line - caret_.Line, false, extend, true);
}

void TUiViewerModel::SetSelection(int64_t startLine, int startCol, int64_t endLine, int endCol, bool caretAtEnd) {
    CollapseSelection(true);
    if (lineCount_ == 0) return;
    const TViewerPos anchor = caretAtEnd ? TViewerPos{ClampLine(startLine), startCol} : TViewerPos{ClampLine(endLine), endCol};
    if (anchor != selStart_ && anchor != anchor_) {
        int len = 0;
        const int64_t line = std::clamp<int64_t>(anchor.Line, 0, lineCount_ - 1);
        Fetch(line, len);
        caret_ = {line, std::clamp(anchor.Col, 0, len)};
        CollapseSelection(false);
    }
    if (caretAtEnd)
        MoveCaretTo(endLine, endCol, true);
    else
        MoveCaretTo(startLine, startCol, true);
    if (!HasSelection()) UpdateCaret();
}

void TUiViewerModel::ScrollBy(int deltaCols, int64_t deltaLines) {
    const int oldLeft = leftCol_;
    const int64_t oldTop = topLine_;
    leftCol_ = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(leftCol_) + deltaCols, 0, widest_));
    bool overflow = false;
    int64_t top = AddSaturated(topLine_, deltaLines, overflow);
    if (overflow) top = deltaLines < 0 ? 0 : maxTopLine_;
    topLine_ = std::clamp<int64_t>(top, 0, maxTopLine_);
    if (leftCol_ == oldLeft && topLine_ == oldTop) return;
    ScrollBarsChanged();
    const int64_t dx = static_cast<int64_t>(oldLeft - leftCol_) * charWidth_;
    const int64_t dy = (oldTop - topLine_) * lineHeight_;
    const int64_t areaW = static_cast<int64_t>(visibleCols_) * charWidth_;
    const int64_t areaH = static_cast<int64_t>(visibleRows_) * lineHeight_;
    if (!colorsPure_ || std::llabs(dx) >= areaW || std::llabs(dy) >= areaH || (dx != 0 && dy != 0) || !OnScrollPixels)
        Invalidate();
    else
        OnScrollPixels(static_cast<int>(dx), static_cast<int>(dy));
    UpdateCaret();
    if (topLine_ != oldTop && OnTopLineChanged) OnTopLineChanged(topLine_);
}

void TUiViewerModel::SetTopLine(int64_t line) {
    if (line >= 0 && line != topLine_) ScrollBy(0, line - topLine_);
}

void TUiViewerModel::ToggleMarker(int n, int64_t line, int col) {
    if (n < 0 || n > 9) return;
    TViewerPos& m = markers_[static_cast<size_t>(n)];
    if (m.Line >= 0) InvalidateLines(m.Line, m.Line);
    if (m == TViewerPos{line, col}) {
        m = {-1, -1};
        return;
    }
    if (line != m.Line) InvalidateLines(line, line);
    m = {line, col};
}

void TUiViewerModel::GotoMarker(int n) {
    if (n < 0 || n > 9) return;
    const TViewerPos m = markers_[static_cast<size_t>(n)];
    if (m.Line >= 0 && m.Col >= 0) MoveCaretTo(m.Line, m.Col, false);
}

int TUiViewerModel::MarkerOnLine(int64_t line) const {
    for (int n = 0; n < 10; ++n)
        if (markers_[static_cast<size_t>(n)].Line == line) return n;
    return -1;
}

void TUiViewerModel::WordLeft() {
    if (caret_.Col == 0) {
        if (caret_.Line > 0) MoveCaret(kMaxInt, -1, false, true, true);
        return;
    }
    int len = 0;
    const char* text = Fetch(caret_.Line, len);
    int i = std::min(caret_.Col, len) - 1;
    while (i >= 0 && IsBlank(text[i])) --i;
    while (i >= 0 && !IsBlank(text[i])) --i;
    MoveCaret(i + 1 - caret_.Col, 0, false, true, true);
}

void TUiViewerModel::WordRight() {
    int len = 0;
    const char* text = Fetch(caret_.Line, len);
    if (caret_.Col < len) {
        int i = caret_.Col;
        while (i < len && !IsBlank(text[i])) ++i;
        while (i < len && IsBlank(text[i])) ++i;
        MoveCaret(i - caret_.Col, 0, false, true, true);
    } else {
        MoveCaret(-caret_.Col, 1, false, true, true);
    }
}

bool TUiViewerModel::ProcessCommand(uint16_t command) {
    const int p = std::max(1, visibleRows_ - 1);
    const int col = caret_.Col;
    if (!showCaret_) {
        switch (command) {
            case ccDown: case ccScrollDown: ScrollBy(0, 1); return true;
            case ccUp: case ccScrollUp: ScrollBy(0, -1); return true;
            case ccLeft: ScrollBy(-1, 0); return true;
            case ccRight: ScrollBy(1, 0); return true;
            case ccHome: case ccFirstPage: MoveCaretTo(0, 0, false); return true;
            case ccEnd: case ccLastPage: MoveCaret(kMaxInt - col, lineCount_, false, false, false); return true;
            case ccPrevPage: MoveCaret(0, -p, true, false, false); return true;
            case ccNextPage: MoveCaret(0, p, true, false, false); return true;
            default: break;
        }
    }
    auto left = [&](bool ext) {
        if (col > 0)
            MoveCaret(-1, 0, false, ext, true);
        else if (caret_.Line > 0)
            MoveCaret(kMaxInt, -1, false, ext, true);
    };
    auto right = [&](bool ext) {
        int len = 0;
        Fetch(caret_.Line, len);
        if (col < len)
            MoveCaret(1, 0, false, ext, true);
        else
            MoveCaret(-col, 1, false, ext, true);
    };
    auto topOfPage = [&](bool ext) {
        if (caret_.Line >= topLine_ && caret_.Line < topLine_ + visibleRows_)
            MoveCaret(0, topLine_ - caret_.Line, false, ext, false);
        else
            SetTopLine(caret_.Line);
    };
    auto bottomOfPage = [&](bool ext) {
        if (caret_.Line >= topLine_ && caret_.Line < topLine_ + visibleRows_)
            MoveCaret(0, topLine_ + visibleRows_ - 1 - caret_.Line, false, ext, false);
        else
            SetTopLine(std::max<int64_t>(caret_.Line - visibleRows_ + 1, 0));
    };
    switch (command) {
        case ccLeft: left(false); return true;
        case ccExtendLeft: left(true); return true;
        case ccRight: right(false); return true;
        case ccExtendRight: right(true); return true;
        case ccUp: MoveCaret(0, -1, false, false, false); return true;
        case ccExtendUp: MoveCaret(0, -1, false, true, false); return true;
        case ccDown: MoveCaret(0, 1, false, false, false); return true;
        case ccExtendDown: MoveCaret(0, 1, false, true, false); return true;
        case ccHome: MoveCaret(-col, 0, false, false, true); return true;
        case ccExtendHome: MoveCaret(-col, 0, false, true, true); return true;
        case ccEnd: MoveCaret(kMaxInt - col, 0, false, false, true); return true;
        case ccExtendEnd: MoveCaret(kMaxInt - col, 0, false, true, true); return true;
        case ccPrevPage: MoveCaret(0, -p, true, false, false); return true;
        case ccExtendPgUp: MoveCaret(0, -p, true, true, false); return true;
        case ccNextPage: MoveCaret(0, p, true, false, false); return true;
        case ccExtendPgDn: MoveCaret(0, p, true, true, false); return true;
        case ccFirstPage: MoveCaretTo(0, 0, false); return true;
        case ccExtFirstPage: MoveCaretTo(0, 0, true); return true;
        case ccLastPage: MoveCaret(kMaxInt - col, lineCount_, false, false, false); return true;
        case ccExtLastPage: MoveCaret(kMaxInt - col, lineCount_, false, true, false); return true;
        case ccTopOfPage: topOfPage(false); return true;
        case ccExtTopOfPage: topOfPage(true); return true;
        case ccBotOfPage: bottomOfPage(false); return true;
        case ccExtBotOfPage: bottomOfPage(true); return true;
        case ccExtWordLeft: WordLeft(); return true;
        case ccExtWordRight: WordRight(); return true;
        case ccScrollDown: ScrollBy(0, 1); return true;
        case ccScrollUp: ScrollBy(0, -1); return true;
        case ccCopy: CopyToClipboard(); return true;
        default: break;
    }
    if (command >= ccGotoMarker0 && command <= ccGotoMarker9) {
        GotoMarker(command - ccGotoMarker0);
        return true;
    }
    if (command >= ccSetMarker0 && command <= ccSetMarker9) {
        ToggleMarker(command - ccSetMarker0, caret_.Line, caret_.Col);
        return true;
    }
    if (command >= 256) {
        if (OnUserCommand) OnUserCommand(command);
        return true;
    }
    return false;
}

std::string TUiViewerModel::SelectionText() {
    std::string out;
    if (!HasSelection() || lineCount_ == 0) return out;
    const size_t limit = kClipboardLimit;
    for (int64_t line = selStart_.Line; line <= selEnd_.Line; ++line) {
        int shownLen = 0;
        FetchLine(line, shownLen);
        const std::string whole = WholeLine(line, limit);
        const size_t from = std::min(static_cast<size_t>(line == selStart_.Line ? selStart_.Col : 0), whole.size());
        size_t to = whole.size();
        // A selection ending inside the shown part ends there; one reaching
        // the end of a line cut for display takes the rest of the line too.
        if (line == selEnd_.Line && selEnd_.Col < shownLen) to = static_cast<size_t>(selEnd_.Col);
        if (to > from) out.append(whole, from, to - from);
        if (line != selEnd_.Line) out += "\r\n";
        if (out.size() > limit) throw ERegionTooLarge();
    }
    return out;
}

void TUiViewerModel::CopyToClipboard() {
    if (!HasSelection()) return;
    platform::SetClipboardText(SelectionText());
}

TViewerPos TUiViewerModel::PointToPosition(int x, int y) {
    int column;
    if (x < kViewerMargin)
        column = std::max(leftCol_ - 1, 0);
    else if (x > visibleCols_ * charWidth_ + kViewerMargin)
        column = leftCol_ + visibleCols_;
    else
        column = (x - kViewerMargin) / charWidth_ + leftCol_;
    int64_t line;
    if (y < 0)
        line = std::max<int64_t>(topLine_ - 1, 0);
    else if (y > visibleRows_ * lineHeight_)
        line = std::min<int64_t>(topLine_ + visibleRows_, lineCount_ - 1);
    else
        line = std::min<int64_t>(y / lineHeight_ + topLine_, lineCount_ - 1);
    line = std::max<int64_t>(line, 0);
    if (expandTabs_ && lineCount_ > 0) {
        int len = 0;
        const char* text = Fetch(ClampLine(line), len);
        column = ColumnToPos(text, len, column);
    }
    return {line, column};
}

void TUiViewerModel::MarginSelect(int64_t line, bool shift) {
    line = std::max<int64_t>(ClampLine(line), 0);
    int len = 0;
    if (!shift || line == caret_.Line) {
        Fetch(line, len);
        SetSelection(line, 0, line, len, true);
        anchor_ = {line, 0};
    } else if (line > caret_.Line) {
        const int64_t from = caret_.Line;
        Fetch(line, len);
        SetSelection(from, 0, line, len, true);
    } else {
        const int64_t to = caret_.Line;
        Fetch(to, len);
        SetSelection(line, 0, to, len, false);
    }
}

void TUiViewerModel::MouseDown(int x, int y, bool shift) {
    if (lineCount_ == 0) return;
    const TViewerPos p = PointToPosition(x, y);
    dragging_ = true;
    marginDrag_ = x < kViewerMargin;
    if (!marginDrag_)
        MoveCaretTo(p.Line, p.Col, shift);
    else
        MarginSelect(p.Line, shift);
}

void TUiViewerModel::MouseMove(int x, int y) {
    if (!dragging_ || lineCount_ == 0) return;
    const TViewerPos p = PointToPosition(x, y);
    if (!marginDrag_) {
        MoveCaretTo(p.Line, p.Col, true);
        return;
    }
    const int64_t anchorLine = anchor_.Line;
    const int64_t line = std::max<int64_t>(ClampLine(p.Line), 0);
    int len = 0;
    if (line >= anchorLine) {
        Fetch(line, len);
        if (selStart_ != TViewerPos{anchorLine, 0} || selEnd_ != TViewerPos{line, len})
            SetSelection(anchorLine, 0, line, len, true);
    } else {
        Fetch(anchorLine, len);
        if (selStart_ != TViewerPos{line, 0} || selEnd_ != TViewerPos{anchorLine, len})
            SetSelection(line, 0, anchorLine, len, false);
    }
    anchor_ = {anchorLine, line >= anchorLine ? 0 : len};
}

void TUiViewerModel::DoubleClick(int x, int y) {
    if (lineCount_ == 0 || x < kViewerMargin) return;
    const TViewerPos p = PointToPosition(x, y);
    int len = 0;
    const char* text = Fetch(p.Line, len);
    if (len == 0) return;
    int i = std::min(p.Col, len);
    int k = i - 1;
    while (k >= 0 && IsBlank(text[k])) --k;
    while (k >= 0 && !IsBlank(text[k])) --k;
    const int start = k + 1;
    int e = start;
    while (e < len && !IsBlank(text[e])) ++e;
    while (e < len && IsBlank(text[e])) ++e;
    SetSelection(p.Line, start, p.Line, e, true);
}

void TUiViewerModel::MouseWheel(int delta) { ScrollBy(0, delta < 0 ? 1 : -1); }

void TUiViewerModel::VScroll(int code, int position) {
    switch (code) {
        case SB_LINEUP: ScrollBy(0, -1); return;
        case SB_LINEDOWN: ScrollBy(0, 1); return;
        case SB_PAGEUP: ScrollBy(0, -visibleRows_); return;
        case SB_PAGEDOWN: ScrollBy(0, visibleRows_); return;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: break;
        default: return;
    }
    int64_t target;
    if (position <= 0) {
        target = 0;
    } else if (position >= scrollMax_) {
        const int64_t last = ClampLine(lineCount_);
        target = last > visibleRows_ ? maxTopLine_ : 0;
    } else {
        const int oldMax = scrollMax_;
        const int64_t oldCount = lineCount_;
        ClampLine(lineCount_);
        if (lineCount_ != oldCount && oldMax > 0)
            target = static_cast<int64_t>(position) * scrollMax_ / oldMax * divisor_;
        else
            target = ClampLine(static_cast<int64_t>(position) * divisor_);
    }
    SetTopLine(std::min(ClampLine(target), maxTopLine_));
}

void TUiViewerModel::HScroll(int code, int position) {
    switch (code) {
        case SB_LINEUP: ScrollBy(-1, 0); return;
        case SB_LINEDOWN: ScrollBy(1, 0); return;
        case SB_PAGEUP: ScrollBy(-10, 0); return;
        case SB_PAGEDOWN: ScrollBy(10, 0); return;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            if (position != leftCol_) ScrollBy(position - leftCol_, 0);
            return;
        default: return;
    }
}

std::vector<TViewerRun> TUiViewerModel::RowRuns(int row) {
    std::vector<TViewerRun> runs;
    const int64_t line = topLine_ + row;
    ClampLine(line);
    if (line < 0 || line >= lineCount_) {
        runs.push_back({0, visibleCols_, std::string(), false});
        return runs;
    }
    int len = 0;
    const char* raw = Fetch(line, len);
    std::string shown(raw, static_cast<size_t>(len));
    if (expandTabs_ && len > 0 && shown.find('\t') != std::string::npos) shown = nv::ExpandTabs(shown, tabSize_);
    for (char& c : shown) {
        const auto u = static_cast<unsigned char>(c);
        if (u < firstChar_ || u > lastChar_) c = defaultChar_;
    }
    const int visLen = static_cast<int>(shown.size());
    auto piece = [&](int from, int to, bool hl) {
        // from/to: visual columns of the line; cut to the visible columns
        from = std::max(from, leftCol_);
        to = std::min(to, leftCol_ + visibleCols_);
        if (to <= from) return;
        std::string text;
        if (from < visLen) text = shown.substr(static_cast<size_t>(from), static_cast<size_t>(std::min(to, visLen) - from));
        runs.push_back({from - leftCol_, to - leftCol_, std::move(text), hl});
    };
    const int end = leftCol_ + visibleCols_;
    if (!HasSelection() || line < selStart_.Line || line > selEnd_.Line) {
        piece(leftCol_, end, false);
    } else {
        const int vs = line == selStart_.Line ? PosToColumn(raw, len, selStart_.Col) : 0;
        const int ve = line == selEnd_.Line ? PosToColumn(raw, len, selEnd_.Col) : visLen;
        if (line > selStart_.Line && line < selEnd_.Line) {
            piece(leftCol_, std::max(visLen, leftCol_), true);
            piece(std::max(visLen, leftCol_), end, false);
        } else if (selStart_.Line != selEnd_.Line && line == selStart_.Line) {
            piece(leftCol_, vs, false);
            piece(vs, std::max(visLen, vs), true);
            piece(std::max(visLen, vs), end, false);
        } else if (selStart_.Line != selEnd_.Line) {
            piece(leftCol_, ve, true);
            piece(ve, end, false);
        } else {
            piece(leftCol_, vs, false);
            piece(vs, ve, true);
            piece(ve, end, false);
        }
    }
    if (runs.empty()) runs.push_back({0, visibleCols_, std::string(), false});
    runs.back().To = visibleCols_;
    return runs;
}

bool TUiViewerModel::SearchText(const std::string& textIn, uint8_t options) {
    const std::string text = textIn.substr(0, kMaxBMPattern);
    if (text.empty() || lineCount_ == 0) return false;
    const bool backward = options & vsoBackward;
    const bool matchCase = options & vsoMatchCase;
    const std::string pattern = matchCase ? text : platform::AnsiUpperCase(text);
    const BusyScope busy(*this, true);
    TViewerPos at = caret_;
    if (options & vsoFromEnd) {
        if (backward) {
            int len = 0;
            const int64_t last = std::max<int64_t>(ClampLine(lineCount_ - 1), 0);
            FetchLine(last, len);
            at = {last, len};
        } else {
            at = {0, 0};
        }
    }
    const int plen = static_cast<int>(pattern.size());
    TBMTable table;
    BuildBMTable(pattern.c_str(), table);
    auto upper = [&](char c) { return matchCase ? c : UpperChar(c); };
    for (;;) {
        int len = 0;
        const char* line = FetchLine(at.Line, len);
        if (!backward) {
            const int from = std::min(at.Col, len);
            if (len - from >= plen) {
                uint32_t pos = 0;
                const bool hit = matchCase ? BMSearchBuffer(line + from, static_cast<uint32_t>(len - from), table, pos, pattern.c_str())
                                           : BMSearchBufferUpper(line + from, static_cast<uint32_t>(len - from), table, pos, pattern.c_str());
                if (hit) {
                    const int c = from + static_cast<int>(pos);
                    SetSelection(at.Line, c, at.Line, c + plen, true);
                    return true;
                }
            }
            const int64_t next = ClampLine(at.Line + 1);
            if (next == at.Line || next >= lineCount_) return false;
            at = {next, 0};
        } else {
            const int before = std::min(at.Col, len);
            for (int c = before - plen; c >= 0; --c) {
                int k = 0;
                while (k < plen && upper(line[c + k]) == pattern[static_cast<size_t>(k)]) ++k;
                if (k == plen) {
                    SetSelection(at.Line, c, at.Line, c + plen, false);
                    return true;
                }
            }
            if (at.Line == 0) return false;
            at = {at.Line - 1, kMaxInt};
        }
    }
}

}  // namespace nv
