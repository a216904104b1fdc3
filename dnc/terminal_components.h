#pragma once
// The three components that put a terminal on a form: TSioEmulator (the
// choice of emulation, with an event that can replace the parser),
// TSioKeyboardEmulator (key maps from a key-map file) and TSioTerminal (the
// terminal control on a port). They are connected by their properties, or a
// terminal finds them on its form: the serial components live below the
// form layer, so a form shows them to its terminals through TSioFormPart.
#include <functional>
#include <string>
#include <vector>

#include "comm/core/sio_port.h"
#include "dnc/terminal_window.h"
#include "controls/base/ui_scroll_style.h"

namespace nv {

class TSioCustomEmulator : public TSioBaseComponent {
public:
    TSioCustomEmulator();
    ~TSioCustomEmulator() override;
    TSioCustomEmulator(const TSioCustomEmulator&) = delete;
    TSioCustomEmulator& operator=(const TSioCustomEmulator&) = delete;

    TEmulatorType EmulatorType() const { return type_; }
    void SetEmulatorType(TEmulatorType type);
    // When assigned, fills the command alone (the parser is not consulted).
    std::function<void(TSioCustomEmulator& sender, char c, TEmuCommand& command)> OnProcessChar;
    // What the buffer calls for every character.
    virtual void ProcessChar(char c, TEmuCommand& command);
    bool InUse() const { return inUse_; }
    void SetInUse(bool on) { inUse_ = on; }

private:
    TEmulatorType type_ = TEmulatorType::etNone;
    PEmulatorState state_ = nullptr;
    bool inUse_ = false;
};

class TSioEmulator : public TSioCustomEmulator {};

constexpr const char* kDefaultKeyMapFile = "AWKEYBRD.INI";

class TSioCustomKeyboardEmulator : public TSioBaseComponent {
public:
    TSioCustomKeyboardEmulator() = default;
    ~TSioCustomKeyboardEmulator() override;
    TSioCustomKeyboardEmulator(const TSioCustomKeyboardEmulator&) = delete;
    TSioCustomKeyboardEmulator& operator=(const TSioCustomKeyboardEmulator&) = delete;

    bool Enabled() const { return data_ != nullptr; }
    void SetEnabled(bool on);  // raises the key-map file's error codes
    const std::string& MapFileName() const { return mapFileName_; }
    void SetMapFileName(const std::string& name);
    const std::string& EmulatorType() const { return emulatorType_; }
    void SetEmulatorType(const std::string& name);  // -7008 for a name not in the file
    bool ProcessAllKeys() const { return processAllKeys_; }
    void SetProcessAllKeys(bool on);
    bool ProcessExtended() const { return processExtended_; }
    void SetProcessExtended(bool on);
    // The emulations of the map file (when it holds at least two).
    const std::vector<std::string>& EmulationNames() const { return names_; }
    PKeyboardEmulatorData Data() const { return data_; }
    bool InUse() const { return inUse_; }
    void SetInUse(bool on) { inUse_ = on; }

private:
    PKeyboardEmulatorData data_ = nullptr;
    std::string mapFileName_ = kDefaultKeyMapFile;
    std::string emulatorType_;
    bool processAllKeys_ = false, processExtended_ = false;
    std::vector<std::string> names_;
    bool inUse_ = false;
};

class TSioKeyboardEmulator : public TSioCustomKeyboardEmulator {};

enum class TCaptureMode { cmOff, cmOn, cmAppend };
// Scroll ranges kept without bars: the bar of such a direction shows only
// while there is something to scroll to.
enum class TAutoScroll { asNone, asHorizontal, asVertical, asBoth };
// The window cut to whole cells in these directions.
enum class TIntegralSize { isNone, isWidth, isHeight, isBoth };

// A port, an emulator or a keyboard emulator placed on a form. A terminal
// whose window is made on the form takes the first port, and the first
// emulator and keyboard emulator no other terminal uses, for those it was
// not given; one that goes is let go by the terminals using it, and a port
// placed later is taken by a terminal without one.
class TSioFormPart : public platform::TComponent {
public:
    // A part placed on a form being set up ends its set-up with the form's.
    TSioFormPart(platform::TComponent* form, TSioBaseComponent& part) : TComponent(form), part_(part) {
        if (form && form->Loading()) BeginLoading();
        AnnounceInsert();
    }
    // The terminals hear of it while it is still a part (the component's
    // own notice comes when only the component is left of it).
    ~TSioFormPart() override {
        if (Owner() && !Owner()->Destroying()) Owner()->Notification(this, platform::TOperation::opRemove);
    }
    TSioBaseComponent& Part() const { return part_; }
    // The form's set-up ended: a port asked to open by then (an activation
    // that could not start meanwhile) opens now.
    void Loaded() override {
        if (auto* port = dynamic_cast<TSioCustomComPort*>(&part_); port && !port->Open()) port->Loaded();
    }

private:
    TSioBaseComponent& part_;
};

class TSioCustomTerminal : public TTerminalWindow, public TSioComponentState {
public:
    explicit TSioCustomTerminal(platform::TComponent* owner);
    ~TSioCustomTerminal() override;

    TSioCustomComPort* ComPort() const { return port_; }
    void SetComPort(TSioCustomComPort* port);
    bool Active() const { return active_; }
    void SetActive(bool on);
    bool ActivationPending() const { return pending_; }
    TSioCustomEmulator* Emulator() const { return emulator_; }
    void SetEmulator(TSioCustomEmulator* emulator);
    TSioCustomKeyboardEmulator* KeyBoardEmu() const { return keyboardEmu_; }
    void SetKeyBoardEmu(TSioCustomKeyboardEmulator* keyboard);

    int Rows() const { return rows_; }
    void SetRows(int rows);
    int Columns() const { return columns_; }
    void SetColumns(int columns);
    int PageHeight() const { return pageHeight_; }
    void SetPageHeight(int rows);
    int DisplayRows() const { return ClientHeight() / std::max(1, CharHeight()); }
    void SetDisplayRows(int rows);
    int DisplayColumns() const { return ClientWidth() / std::max(1, CharWidth()); }
    void SetDisplayColumns(int columns);

    const std::string& CaptureFile() const { return captureFile_; }
    void SetCaptureFile(const std::string& name);
    TCaptureMode Capture() const { return capture_; }
    void SetCapture(TCaptureMode mode);
    // The colours of new text and of the background, as the palette index
    // whose colour they are; a colour the palette lacks replaces the entry
    // at the current index.
    void SetTextColor(platform::TColor color);
    void SetBackgroundColor(platform::TColor color);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    // The buffer's content is kept. A direction given a bar no longer
    // scrolls automatically.
    void SetScrollBars(TScrollStyle bars);
    TAutoScroll AutoScroll() const { return autoScroll_; }
    void SetAutoScroll(TAutoScroll mode);
    TIntegralSize IntegralSize() const { return integralSize_; }
    void SetIntegralSize(TIntegralSize mode);
    bool Scrollback() const { return Frozen(); }
    void SetScrollback(bool on);

    void ClearScreen() { NewPage(); }
    void WriteChar(char c) { WriteText(std::string(1, c)); }
    void WriteString(const std::string& s) { WriteText(s); }
    void RefreshDisplay() { UpdateDisplay(); }
    void Notification(platform::TComponent* c, platform::TOperation op) override;

    // The silent forms return 0, -1005 without a port, -1001 when the port
    // has no dispatcher; the others raise.
    int StartTerminalSilent();
    int StopTerminalSilent();
    void StartTerminal();
    void StopTerminal();

protected:
    // The window is made: the partners not given are found on the form.
    void CreateWnd() override;
    // Height and width stay as they are in a direction integral sizing
    // fixes (the display rows and columns size it there).
    void ConstrainBounds(int& width, int& height) override;
    void PortOpened() override;
    void PortClosing() override;
    void ErrorReceived(int code, bool notCapture) override;

private:
    void Reallocate();
    // Scroll bars, automatic scrolling and integral sizing changed: the
    // window is rebuilt around the same buffer.
    void Rebuild();
    void FindPartsOnForm();

    TSioCustomComPort* port_ = nullptr;
    TSioCustomEmulator* emulator_ = nullptr;
    TSioCustomKeyboardEmulator* keyboardEmu_ = nullptr;
    bool active_ = false, pending_ = false;
    int rows_ = 200, columns_ = 80, pageHeight_ = 25;
    std::string captureFile_ = "SIO.CAP";
    TCaptureMode capture_ = TCaptureMode::cmOff;
    TScrollStyle scrollBars_ = TScrollStyle::ssNone;
    TAutoScroll autoScroll_ = TAutoScroll::asNone;
    TIntegralSize integralSize_ = TIntegralSize::isBoth;
};

class TSioTerminal : public TSioCustomTerminal {
public:
    using TSioCustomTerminal::TSioCustomTerminal;
};

}  // namespace nv
