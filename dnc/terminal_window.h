#pragma once
// The terminal window: shows a TBuffer and connects it to a port's
// dispatcher. Received bytes are processed into the buffer, keys typed go to
// the port (through the keyboard emulator when one is set, echoed locally in
// half duplex), the user can look back through the scroll-back (frozen
// mode), select text with the mouse and copy it.
//
// The dispatcher's thread delivers "data available" as a blocking send with
// a time-out (3000 ms), so a busy user interface delays it at most that
// long; the window takes the bytes on the user-interface thread.
//
// The component and other windows drive it through its methods (start and
// stop, buffer size, colours and palette, frozen mode, capture, text,
// snapshots, font, sizes); it tells of its status, errors and position
// reports through messages it posts to itself, so that they arrive after
// the work that caused them.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "comm/core/sio_dispatcher.h"
#include "dnc/core/terminal_buffer.h"
#include "dnc/core/terminal_keyboard.h"
#include "editor/base/window_messages.h"
#include "platform/gui/component.h"
#include "platform/gui/font.h"

namespace nv {

class TTerminalWindow : public platform::TWinControl, public TTriggerWindow {
public:
    explicit TTerminalWindow(platform::TComponent* owner);
    ~TTerminalWindow() override;

    TBuffer& Buffer() { return buffer_; }
    const TBuffer& Buffer() const { return buffer_; }

    // The dispatcher: attached, then started (registered for received data
    // with a one-byte length trigger). Without one no key reaches a port.
    void Attach(TSioBaseDispatcher* dispatcher);
    TSioBaseDispatcher* Dispatcher() const { return dispatcher_; }
    void Start();
    void Stop();
    void Detach();
    bool Started() const { return registered_; }

    // The emulator callback (none: characters are written as they come).
    void SetEmulator(std::function<void(char, TEmuCommand&)> emulate);
    // Where the keyboard emulator's data is found (none, or no data: typed
    // characters go as they are).
    void SetKeyboardEmulator(std::function<PKeyboardEmulatorData()> data) { keyboard_ = std::move(data); }

    int Reallocate(int pageRows, int rows, int columns);
    void NewPage();
    void ClearAll();
    void SetColors(uint8_t fg, uint8_t bg);
    void SetMarkColors(uint8_t fg, uint8_t bg);
    void WriteText(const std::string& text);
    // Flushes what changed to the screen and tells of the cursor.
    void UpdateDisplay();
    int Capture(bool on, bool append, const std::string& fileName);
    // The whole buffer (planes, tabs, settings, palette), for a window that
    // is rebuilt; restoring reopens an open capture for appending.
    TBuffer::TSnapshot Snapshot() const { return buffer_.Snapshot(); }
    void RestoreSnapshot(const TBuffer::TSnapshot& s);
    // The 16 colours, and the current ones as background * 65536 + foreground.
    std::array<TTerminalRgb, 16> PaletteColors() const;
    void SetPaletteColors(const std::array<TTerminalRgb, 16>& colors);
    uint32_t CurrentColors() const { return buffer_.CurBg() * 65536u + buffer_.CurFg(); }

    // Frozen mode: received data waits in the dispatcher while the user
    // looks back through the scroll-back.
    void ToggleFrozen();
    bool Frozen() const { return frozen_; }
    // The first buffer row shown: while frozen the scroll-back position;
    // otherwise the page's top, moved down as far as needed to keep the
    // cursor in sight when the window shows fewer rows than a page.
    int DisplayTop() const { return frozen_ ? frozenTop_ : buffer_.ViewTop() + pageOffset_; }
    int ViewLeft() const { return viewLeft_; }
    // Scrolls the view by rows and columns (the scroll bars and, while
    // frozen, the keys).
    void ScrollView(int dx, int dy);

    // A fixed-pitch font only; false (nothing changed) for another.
    bool SetTerminalFont(const platform::TFont& font);
    const platform::TFont& TerminalFont() const { return font_; }
    int CharWidth() const { return charWidth_; }
    int CharHeight() const { return charHeight_; }
    int VisibleRows() const;
    int VisibleCols() const;
    // Sizes the client area to show that many cells.
    void ResizeToCells(int columns, int rows);
    // A direction with a bar of its own always shows it; one that scrolls
    // automatically shows its bar only while there is something to scroll
    // to.
    void SetAutoScrollBars(bool horizontal, bool vertical);
    // The window is cut to whole columns and rows when it is sized (never
    // larger than one page). A window its parent aligns keeps the size it
    // is given: the parent decides it.
    void SetIntegralSize(bool width, bool height);

    void SetBlinkTime(int ms);
    void SetPersistentMark(bool on) { persistentMark_ = on; }
    void SetHalfDuplex(bool on) { halfDuplex_ = on; }
    // Tab goes to the line (on) or moves the focus on the form (off).
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool on) { wantTabs_ = on; }
    bool HalfDuplex() const { return halfDuplex_; }
    // Copies the completed selection to the clipboard; false without one.
    bool CopySelection();
    platform::TColor PaletteColor(int i) const;

    // Status (1-based screen row and column, 0 while frozen; view top and
    // left, 1-based), errors (code; true when capture is not concerned) and
    // cursor position reports received.
    std::function<void(int row, int col, int bufRow, int bufCol)> OnTerminalStatus;
    std::function<void(int code, bool notCapture)> OnTerminalError;
    std::function<void(int col, int row)> OnCursorPosReport;
    // A typed character before it goes to the port; setting it to 0
    // swallows it (the form sent something else itself).
    std::function<void(char& key)> OnKeyPress;
    void TriggerMessage(uint32_t msg, uint32_t wParam, int32_t lParam) override;
    void WndProc(platform::Msg& msg) override;

protected:
    // A port the window is registered with opened or is closing.
    virtual void PortOpened() {}
    virtual void PortClosing() {}
    virtual void ErrorReceived(int code, bool notCapture) {
        if (OnTerminalError) OnTerminalError(code, notCapture);
    }

private:
    PKeyboardEmulatorData KeyboardData() const { return keyboard_ ? keyboard_() : nullptr; }
    void ReceiveData(int count);
    void SendBytes(const std::string& bytes);
    void Paint();
    void PlaceCaret();
    void InvalidateCells(const TCellRect& r);
    void UpdateScrollBars();
    void FitSize();
    void AdjustViewToSize();
    void UpdateTrackSize();
    void FollowCursor();
    void KeyDown(int vk, platform::Msg& msg);
    void Blink();
    platform::TPoint CellAt(int x, int y) const;

    TBuffer buffer_;
    platform::TFont font_;
    int charWidth_ = 8, charHeight_ = 16;
    TSioBaseDispatcher* dispatcher_ = nullptr;
    bool registered_ = false;
    int triggerDepth_ = 0;  // inside TriggerMessage
    std::function<PKeyboardEmulatorData()> keyboard_;
    TKeyRecord key_;
    bool frozen_ = false, inputWhileFrozen_ = false;
    int frozenTop_ = 0;
    int pageOffset_ = 0;
    int viewLeft_ = 0;
    bool focused_ = false;
    bool persistentMark_ = true, halfDuplex_ = false;
    int blinkTime_ = 550;
    bool blinkHidden_ = false;
    bool selecting_ = false;
    int autoScroll_ = 0;
    platform::TPoint lastMouse_{0, 0};
    bool wantTabs_ = true;
    bool autoBarH_ = false, autoBarV_ = false;
    bool integralW_ = false, integralH_ = false;
    bool fitting_ = false;
    int lastVisibleRows_ = 0;
};

}  // namespace nv
