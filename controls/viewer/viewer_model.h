#pragma once
// The paged text viewer without a window: a read-only, line-oriented view of
// a line source that it never holds whole. It keeps the caret, the
// selection, ten position markers, the first visible line and column and
// the vertical scroll mapping that keeps a 16-bit scroll range usable for
// any line count, and turns the viewer's commands, mouse actions and scroll
// bar moves into changes of them. Lines come one at a time from FetchLine;
// ClampLine lets a source count its lines lazily. The window (file_viewer.h)
// measures, paints the runs RowRuns gives and follows the notifications.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace nv {

struct TViewerPos {
    int64_t Line = 0;
    int Col = 0;  // raw column: characters before tab expansion
    bool operator==(const TViewerPos& o) const { return Line == o.Line && Col == o.Col; }
    bool operator!=(const TViewerPos& o) const { return !(*this == o); }
    bool operator<(const TViewerPos& o) const { return Line < o.Line || (Line == o.Line && Col < o.Col); }
};

// The line count of a source while it is still counting its lines.
constexpr int64_t kLinesUncounted = std::numeric_limits<int64_t>::max() / 4;
constexpr int kViewerMargin = 16;            // pixels left of the text for the marker glyphs
constexpr int kViewerCaretHidden = 2147483647;  // caret pixel position when it is out of view
constexpr int kClipboardLimit = 65520;       // bytes one copy may put on the clipboard

// Search options.
enum : uint8_t { vsoBackward = 2, vsoMatchCase = 4, vsoFromEnd = 8 };

// One piece of a painted row: visual columns [From, To) counted from the left
// column, the characters shown there, highlighted or not. The last piece of
// a row reaches the right edge of the text area.
struct TViewerRun {
    int From = 0;
    int To = 0;
    std::string Text;
    bool Highlighted = false;
};

class TUiViewerModel {
public:
    TUiViewerModel();
    virtual ~TUiViewerModel();
    TUiViewerModel(const TUiViewerModel&) = delete;
    TUiViewerModel& operator=(const TUiViewerModel&) = delete;

    // The line source. FetchLine's text stays valid until the next call.
    virtual const char* FetchLine(int64_t line, int& length) = 0;
    // The nearest valid line at or below line; may fix the line count.
    virtual int64_t ClampLine(int64_t line) { return line; }
    // The line's raw text, whole even where FetchLine shows it cut, at most
    // limit + 1 bytes (more than limit tells the caller it is too long).
    virtual std::string WholeLine(int64_t line, size_t limit);
    // Selects the next match; false (nothing changed) when there is none.
    virtual bool SearchText(const std::string& text, uint8_t options);

    // Metrics from the window: line height at least 12, at least one row
    // and one column.
    void SetMetrics(int lineHeight, int charWidth, int clientWidth, int clientHeight);
    int LineHeight() const { return lineHeight_; }
    int CharWidth() const { return charWidth_; }
    int VisibleRows() const { return visibleRows_; }
    int VisibleCols() const { return visibleCols_; }
    // Characters outside [first, last] are painted as the default one.
    void SetFontRange(unsigned char first, unsigned char last, char defaultChar);

    bool ExpandTabs() const { return expandTabs_; }
    void SetExpandTabs(bool on);
    uint8_t TabSize() const { return tabSize_; }
    void SetTabSize(uint8_t size);  // 0 is refused
    bool ShowCaret() const { return showCaret_; }
    void SetShowCaret(bool on) { showCaret_ = on; }
    bool ShowBookmarks() const { return showBookmarks_; }
    void SetShowBookmarks(bool on);
    // Scrolling moves pixels only while the colours are pure.
    void SetColorsPure(bool on) { colorsPure_ = on; }

    int64_t LineCount() const { return lineCount_; }
    // A new source: caret to the first line, selection, left column and markers reset.
    void SetLineCount(int64_t count);
    // The same source, now counted: only the count and the scroll mapping change.
    void UpdateLineCount(int64_t count);

    TViewerPos Caret() const { return caret_; }
    int CaretVisualCol() const { return visualCol_; }
    TViewerPos SelStart() const { return selStart_; }
    TViewerPos SelEnd() const { return selEnd_; }
    bool HasSelection() const { return selStart_ != selEnd_; }
    TViewerPos Marker(int n) const { return markers_.at(static_cast<size_t>(n)); }
    int64_t TopLine() const { return topLine_; }
    int LeftCol() const { return leftCol_; }
    // The left column reaches every column of the widest line shown so far.
    int MaxLeftCol() const { return widest_; }

    // Scroll mapping.
    int64_t MaxTopLine() const { return maxTopLine_; }
    int64_t ScrollDivisor() const { return divisor_; }
    int ScrollMax() const { return scrollMax_; }
    int ScrollRangeMax() const;  // of the vertical bar
    int ScrollPos() const;

    void MoveCaret(int deltaCol, int64_t deltaLine, bool scroll, bool extend, bool keepCol);
    void MoveCaretTo(int64_t line, int col, bool extend);
    void SetSelection(int64_t startLine, int startCol, int64_t endLine, int endCol, bool caretAtEnd);
    void ScrollBy(int deltaCols, int64_t deltaLines);
    void SetTopLine(int64_t line);
    void ToggleMarker(int n, int64_t line, int col);
    void GotoMarker(int n);
    // A command word of the controller's tables; false when it is not one of
    // the viewer's (codes from 256 go to OnUserCommand and count as handled).
    bool ProcessCommand(uint16_t command);

    // The selection as text with CR LF between lines (ERegionTooLarge above
    // kClipboardLimit bytes), and its copy to the clipboard.
    std::string SelectionText();
    void CopyToClipboard();

    // Mouse, in client pixels.
    TViewerPos PointToPosition(int x, int y);
    void MouseDown(int x, int y, bool shift);
    void MouseMove(int x, int y);  // while the button is held
    void MouseUp() { dragging_ = false; }
    bool Dragging() const { return dragging_; }
    void DoubleClick(int x, int y);
    void MouseWheel(int delta);
    // Tells the window the caret's place again (on gaining the focus).
    void RefreshCaret() { UpdateCaret(); }
    // Scroll bar actions (the window's SB_* codes) and thumb positions.
    void VScroll(int code, int position);
    void HScroll(int code, int position);

    // Painting: the pieces of a visible row, and the marker shown beside a
    // line (the lowest number of those on it; -1 none).
    std::vector<TViewerRun> RowRuns(int row);
    int MarkerOnLine(int64_t line) const;

    // Tab conversions on a line's text.
    int PosToColumn(const char* text, int length, int pos) const;
    int ColumnToPos(const char* text, int length, int column) const;

    // Notifications to the window.
    std::function<void()> OnInvalidate;
    std::function<void(int row)> OnInvalidateRow;
    std::function<void(int dx, int dy)> OnScrollPixels;  // text area, and the margin when dy != 0
    std::function<void()> OnScrollBarsChanged;
    std::function<void(int x, int y)> OnCaretMoved;
    std::function<void(int64_t line, int col)> OnShowStatus;
    std::function<void(int64_t line)> OnTopLineChanged;
    std::function<void(bool on)> OnBusy;
    std::function<void(uint16_t command)> OnUserCommand;

protected:
    // FetchLine through the widest-line record.
    const char* Fetch(int64_t line, int& length);
    void Busy(bool on) {
        if (OnBusy) OnBusy(on);
    }
    // The busy cursor for a scope, when on.
    class BusyScope {
    public:
        BusyScope(TUiViewerModel& m, bool on) : m_(m), on_(on) {
            if (on_) m_.Busy(true);
        }
        ~BusyScope() {
            if (on_) m_.Busy(false);
        }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        TUiViewerModel& m_;
        bool on_;
    };
    void ForgetWidest() { widest_ = 0; }

private:
    void RecalcScrollMapping();
    void UpdateCaret();
    void CollapseSelection(bool invalidate);
    void ExtendSelection(bool invalidate);
    void InvalidateLines(int64_t from, int64_t to);
    void Invalidate() {
        if (OnInvalidate) OnInvalidate();
    }
    void ScrollBarsChanged() {
        if (OnScrollBarsChanged) OnScrollBarsChanged();
    }
    bool CaretVisible() const;
    void WordLeft();
    void WordRight();
    void MarginSelect(int64_t line, bool shift);

    int lineHeight_ = 12;
    int charWidth_ = 12;
    int visibleRows_ = 1;
    int visibleCols_ = 1;
    unsigned char firstChar_ = 32;
    unsigned char lastChar_ = 255;
    char defaultChar_ = '?';
    bool expandTabs_ = true;
    uint8_t tabSize_ = 8;
    bool showCaret_ = true;
    bool showBookmarks_ = true;
    bool colorsPure_ = true;

    int64_t lineCount_ = 0;
    TViewerPos caret_;
    int visualCol_ = 0;
    TViewerPos selStart_, selEnd_, anchor_;
    std::array<TViewerPos, 10> markers_;
    int64_t topLine_ = 0;
    int leftCol_ = 0;
    int widest_ = 0;
    int64_t maxTopLine_ = 0;
    int64_t divisor_ = 1;
    int scrollMax_ = 0;
    bool dragging_ = false;
    bool marginDrag_ = false;
};

}  // namespace nv
