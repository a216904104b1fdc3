#pragma once
// The multi-line plain-text editor's model and programming interface: the
// caret, the selection, the operations through which the windows, the NC
// utilities, the macro interpreter and the backplotter read and change the
// text, and the editing commands. It paints nothing: the visible control
// wraps it and overrides the view hooks. Positions are display lines and
// character columns, 1-based; a tab counts as one column.
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "editor/core/editor_errors.h"
#include "editor/core/para_list.h"

namespace nv {

enum class TTabType { ttReal, ttFixed, ttSmart };

// Option bits of FindReplace.
enum : uint8_t {
    frBackward = 0x02,
    frMatchCase = 0x04,
    frWholeText = 0x08,
    frReplace = 0x10,
    frReplaceAll = 0x20,
    frWholeWords = 0x40,
    frSelectionOnly = 0x80,
};

// The editor's own command number for a typed character.
constexpr uint16_t kEditorTypeChar = 249;

class TUiCustomEditor : public TUiParaListView {
public:
    TUiCustomEditor();
    ~TUiCustomEditor() override;
    TUiCustomEditor(const TUiCustomEditor&) = delete;
    TUiCustomEditor& operator=(const TUiCustomEditor&) = delete;

    // ---- events
    std::function<void(TUiCustomEditor& sender)> OnChange;
    std::function<void(TUiCustomEditor& sender, uint16_t& errorCode)> OnError;
    // Caret display line and display column (tabs expanded); delivered after
    // the operation that moved the caret, once for a burst of placements.
    std::function<void(TUiCustomEditor& sender, int lineNum, int colNum)> OnShowStatus;
    std::function<void(TUiCustomEditor& sender, int line)> OnTopLineChanged;
    std::function<void(TUiCustomEditor& sender, uint16_t command)> OnUserCommand;

    // ---- text and counts
    int LineCount() const { return list_->LineCount(); }
    int ParaCount() const { return list_->ParaCount(); }
    int TextLength() const { return list_->ByteCount(); }
    // Display line Line as the model holds it, without a copy (tabs as they
    // stand): valid until the next change. Reading the lines in order costs
    // no search, so a scan of every line goes at the speed of the text.
    std::string_view LineText(int Line) const;
    // Runs fn(line, text) for every display line in order, each in place as
    // LineText gives it, walking the paragraphs without a search per line;
    // stops when fn returns false.
    template <class F>
    void ScanLines(F&& fn) const {
        int line = 0;
        const int n = list_->ParaCount();
        for (int p = 1; p <= n; ++p) {
            const TParaNode* node = list_->GetParaNode(p);
            const char* t = node->Text();
            for (int i = 0; i < node->wrapCount; ++i) {
                int a = node->WrapStart(i), b = i + 1 < node->wrapCount ? node->WrapStart(i + 1) : node->length;
                if (!fn(++line, std::string_view(t + a, static_cast<size_t>(b - a)))) return;
            }
        }
    }
    // The printable text of display line Line (tabs expanded, at most MaxLen
    // characters), in place when it needs no expanding, else in buffer.
    std::string_view PrintableLineView(int Line, std::string& buffer, int MaxLen) const;
    int GetPrintableLine(int Line, char* Buffer, int MaxLen) const;
    std::string GetPrintableLine(int Line) const;
    const char* GetPara(int P, int& Len) const;
    const char* GetPara(int P) const;
    uint16_t AppendText(const char* Text);
    uint16_t AppendText(std::string_view Text);
    uint16_t InsertString(const char* Text);
    uint16_t InsertText(const std::string& Text);
    void DeleteSelection();
    void ClearText();

    // ---- caret and selection
    void SetCaretPosition(int Line, int Col);
    int GetCaretPosition(int& Col) const;
    void SetSelection(int Line1, int Col1, int Line2, int Col2, bool CaretAtEnd);
    void SelectAll(bool CaretAtEnd);
    bool GetSelection(int& Line1, int& Col1, int& Line2, int& Col2) const;
    bool HasSelection() const { return anchor_.p != caret_.p || anchor_.pos != caret_.pos; }
    std::string SelectedText() const;  // paragraphs joined by CR LF
    void CollapseSelection(bool ToEnd);
    int TopLine() const;
    void SetTopLine(int Line);
    int VisibleColumns() const { return visibleColumns_; }
    int VisibleLines() const { return visibleLines_; }
    // The visible control reports the text area it has; headless editors keep 80 x 25.
    void SetViewSize(int columns, int lines);
    int HorizontalOffset() const { return horizOffset_; }

    // ---- search and replace
    bool FindText(const char* Text, uint8_t Options);
    int Replace(const char* Text, const char* Replacement, uint8_t Options);
    int FindReplace(const char* Text, const char* Replacement, uint8_t Options);
    // Finds Text inside display line Line only, from the character under
    // display column Column of the line with tabs expanded (the column a
    // caller found in GetPrintableLine's buffer), and selects it. Options:
    // frMatchCase, frWholeWords.
    bool FindTextInLine(const char* Text, int Line, int Column, uint8_t Options);

    // ---- undo, clipboard, markers
    bool CanUndo() const { return !readOnly_ && list_->UndoBuffer().CanUndo(); }
    bool CanRedo() const { return !readOnly_ && list_->UndoBuffer().CanRedo(); }
    virtual void Undo();
    virtual void Redo();
    // Opens and closes one undo group around a caller's changes.
    bool BeginUndoGroup() { return list_->UndoBuffer().BeginGroup(); }
    void EndUndoGroup(bool previous) { list_->UndoBuffer().EndGroup(previous); }
    // Redo can no longer bring back what was undone.
    void DiscardRedo() { list_->UndoBuffer().DiscardRedo(); }
    virtual void CopyToClipboard();
    virtual void CutToClipboard();
    virtual void PasteFromClipboard();
    virtual void SetMarker(int N);
    virtual void SetMarkerAt(int N, int Line, int Col);
    virtual void ClearMarker(int N);
    void GotoMarker(int N);
    TUiParaList::Marker Marker(int N) const { return list_->GetMarker(N); }

    // ---- redraw and state
    void DisableRedraw() { redrawDisabled_ = true; }
    void EnableRedraw();
    bool RedrawDisabled() const { return redrawDisabled_; }
    bool Modified() const { return list_->Modified(); }
    void SetModified(bool v);
    virtual void ShareText(TUiCustomEditor& Other);
    TUiParaList& ParaList() { return *list_; }
    const TUiParaList& ParaList() const { return *list_; }

    // ---- commands (numbers of the control family's command set; 249 types Char)
    virtual bool ProcessCommand(uint16_t Command, char Char);

    // ---- properties
    bool AutoIndent() const { return autoIndent_; }
    void SetAutoIndent(bool v) { autoIndent_ = v; }
    int ByteLimit() const { return list_->ByteLimit(); }
    virtual void SetByteLimit(int v);
    bool InsertMode() const { return insertMode_; }
    void SetInsertMode(bool v) { insertMode_ = v; }
    // Typed letters go in upper case (an NC program's text); the keyboard's
    // own Caps Lock is left as the user set it.
    bool UpperCaseTyping() const { return upperCaseTyping_; }
    void SetUpperCaseTyping(bool v) { upperCaseTyping_ = v; }
    int ParaLengthLimit() const { return list_->ParaLengthLimit(); }
    void SetParaLengthLimit(int v);
    int ParaLimit() const { return list_->ParaLimit(); }
    void SetParaLimit(int v);
    virtual bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    bool ScrollPastEnd() const { return scrollPastEnd_; }
    void SetScrollPastEnd(bool v);
    int TabSize() const { return list_->TabSize(); }
    void SetTabSize(int v);
    TTabType TabType() const { return tabType_; }
    void SetTabType(TTabType v) { tabType_ = v; }
    bool TrimWhiteSpace() const { return trimWhiteSpace_; }
    void SetTrimWhiteSpace(bool v) { trimWhiteSpace_ = v; }
    uint32_t UndoBufferSize() const { return list_->UndoBufferSize(); }
    void SetUndoBufferSize(uint32_t v);
    bool WantEnter() const { return wantEnter_; }
    void SetWantEnter(bool v) { wantEnter_ = v; }
    bool WantTab() const { return wantTab_; }
    void SetWantTab(bool v) { wantTab_ = v; }
    bool WordWrap() const { return list_->WordWrap(); }
    void SetWordWrap(bool v);
    bool WrapAtLeft() const { return wrapAtLeft_ || list_->WordWrap(); }
    void SetWrapAtLeft(bool v) { wrapAtLeft_ = v; }
    int WrapColumn() const { return list_->WrapColumn(); }
    void SetWrapColumn(int v);
    bool ControlCharFilter() const { return controlCharFilter_; }
    void SetControlCharFilter(bool v) { controlCharFilter_ = v; }
    const std::bitset<256>& AllowedControlChars() const { return allowedControlChars_; }
    void SetAllowedControlChars(const std::bitset<256>& v) { allowedControlChars_ = v; }
    bool IsWordDelimiter(char c) const { return wordDelimiters_[static_cast<unsigned char>(c)]; }
    // The control-character filter of copying and saving, applied in place.
    void FilterControlChars(std::string& text) const;

    // Counts the refused undo and redo requests (the control sounds a beep).
    int BeepCount() const { return beepCount_; }

protected:
    // Hooks of the visible control; the model calls them and draws nothing.
    virtual void InvalidateLines(int first, int last) {}
    virtual void InvalidateAll() {}
    virtual void UpdateScrollBars() {}
    virtual void Beep() { ++beepCount_; }

    virtual void DoOnChange();
    virtual void DoOnError(uint16_t code);
    virtual void DoOnShowStatus(int line, int col);
    virtual void DoOnTopLineChanged(int line);
    virtual void DoOnUserCommand(uint16_t command);

    // Caret movement and scrolling for the visible control (mouse, scroll
    // bars): every caret move goes through MoveCaret (column delta, line
    // delta, absolute column or 0, extend the selection, keep the screen row).
    void MoveCaret(int colDelta, int lineDelta, int absCol, bool extend, bool keepRow);
    void ScrollCaretIntoView(bool keepRow = false, int row = 0);
    // Scrolls by columns and lines, clamped to the text; fires OnTopLineChanged.
    void ScrollText(int columns, int lines);
    void SetTopLineInternal(int line);

    // Change notifications from the shared paragraph list.
    void ParaDeleted(int p, bool selfMade) override;
    void CharsDeleted(int p, int pos, bool selfMade, int count) override;
    void ParaSplit(int p, int pos, bool selfMade, int indent) override;
    void CharsInserted(int p, int pos, bool selfMade, int count) override;
    void ParasJoined(int p, int pos, bool selfMade) override;
    void CharsReplaced(int p, int pos, bool selfMade, int count) override;
    void TextRewrapped() override;

private:
    struct Pos {
        int p = 1;
        int pos = 1;
        // Start offset of the display line the position was placed on, or -1:
        // with word wrap the end of one display line and the start of the
        // next are the same position, and this says which is meant.
        int off = -1;
        bool operator==(const Pos& o) const { return p == o.p && pos == o.pos; }
        bool operator<(const Pos& o) const { return p < o.p || (p == o.p && pos < o.pos); }
    };
    template <typename F>
    void AdjustPositions(bool selfMade, F rule);
    void SetCaret(Pos caret, bool extend);
    // Selects from..to with the caret at to (caretAtEnd) or at from, and shows it.
    void ShowSelection(Pos from, Pos to, bool caretAtEnd);
    // After an undo or redo step: the caret at p, pos (within the text), or a beep when nothing was done.
    void PlaceAfterUndoStep(bool done, int p, int pos);
    void RepaintSelection();
    // The display lines a change touched are repainted; inside a bulk change
    // (an undo or redo of a group, a replace-all) they are gathered and
    // repainted once at its end, however many records the change applies.
    void NoteChangedLines(int first, int last);
    class BulkChange;
    void LineCol(Pos pos, int& line, int& col) const;
    Pos PosOf(int line, int col) const;
    int LineLength(int line) const;
    void PostShowStatus();
    void AfterChange();
    void NewList(bool keepSettings);

    // commands
    void TypeChar(char c);
    void InsertBlanks(int count);
    void DoTab();
    void DoEnter();
    void DoBackspace();
    void DoDelete();
    void DoDeleteWord();
    void DeleteTo(Pos from, Pos to);
    void WordLeft(bool extend);
    void WordRight(bool extend);
    int SmartTabTarget(int p, int caretCol) const;

    std::shared_ptr<TUiParaList> list_;
    Pos caret_;
    Pos anchor_;
    Pos shownAnchor_;  // the selection as last reported for repainting
    Pos shownCaret_;
    Pos top_;  // the top line's anchor: its paragraph and 1 + the line's start offset
    int horizOffset_ = 0;
    int visibleColumns_ = 80;
    int visibleLines_ = 25;

    bool autoIndent_ = false;
    bool insertMode_ = true;
    bool upperCaseTyping_ = false;
    bool readOnly_ = false;
    bool scrollPastEnd_ = false;
    TTabType tabType_ = TTabType::ttReal;
    bool trimWhiteSpace_ = false;
    bool wantEnter_ = true;
    bool wantTab_ = false;
    bool wrapAtLeft_ = true;
    bool controlCharFilter_ = false;
    std::bitset<256> allowedControlChars_;
    std::bitset<256> wordDelimiters_;
    bool redrawDisabled_ = false;
    int beepCount_ = 0;
    bool statusPending_ = false;
    int bulk_ = 0;
    int bulkFirst_ = 0, bulkLast_ = -1;  // lines gathered while bulk_ > 0; none while last < first
    std::shared_ptr<bool> alive_;
};

}  // namespace nv
