#include "dnc/terminal_components.h"

#include <algorithm>

#include "platform/base/strings.h"

namespace nv {

// ------------------------------------------------------------------ emulator

// A component made in code has the parser of its emulation at once (the
// default ANSI), not only after loading from a form.
TSioCustomEmulator::TSioCustomEmulator() { SetEmulatorType(TEmulatorType::etANSI); }

TSioCustomEmulator::~TSioCustomEmulator() { SetEmulatorType(TEmulatorType::etNone); }

void TSioCustomEmulator::SetEmulatorType(TEmulatorType type) {
    if (state_) DoneEmulatorState(state_);
    type_ = type;
    if (type != TEmulatorType::etNone) state_ = InitEmulatorState(type);
}

void TSioCustomEmulator::ProcessChar(char c, TEmuCommand& command) {
    if (OnProcessChar) {
        OnProcessChar(*this, c, command);
    } else if (state_) {
        ParseEmulatorChar(state_, c, command);
    } else {
        command.Ch = c;
        command.Cmd = ecWrite;
    }
}

// ------------------------------------------------------------------ keyboard

TSioCustomKeyboardEmulator::~TSioCustomKeyboardEmulator() {
    if (data_) DoneKeyboardEmulator(data_);
}

void TSioCustomKeyboardEmulator::SetEnabled(bool on) {
    if (on == Enabled()) return;
    if (!on) {
        DoneKeyboardEmulator(data_);
        names_.clear();
        emulatorType_.clear();
        return;
    }
    PKeyboardEmulatorData data = nullptr;
    CheckException(this, InitKeyboardEmulator(mapFileName_, data));
    data_ = data;
    data_->ProcessAllKeys = processAllKeys_;
    data_->ProcessExtended = processExtended_;
    names_.clear();
    // One emulation is not a choice: the names are read when there are two or more.
    if (NumEmulations(data_) >= 2 && ReadEmulationNames(data_) == 0) {
        names_ = nv::EmulationNames(data_);
        if (!names_.empty()) SetEmulatorType(names_.front());
    }
}

void TSioCustomKeyboardEmulator::SetMapFileName(const std::string& name) {
    if (name == mapFileName_) return;
    mapFileName_ = name;
    if (Enabled()) {
        SetEnabled(false);
        SetEnabled(true);
    }
}

void TSioCustomKeyboardEmulator::SetEmulatorType(const std::string& name) {
    emulatorType_ = name;
    if (!data_) return;
    SelectEmulation(data_, name);
    CheckException(this, LoadKeyTable(data_));
}

void TSioCustomKeyboardEmulator::SetProcessAllKeys(bool on) {
    processAllKeys_ = on;
    if (data_) data_->ProcessAllKeys = on;
}

void TSioCustomKeyboardEmulator::SetProcessExtended(bool on) {
    processExtended_ = on;
    if (data_) data_->ProcessExtended = on;
}

// ------------------------------------------------------------------ terminal

TSioCustomTerminal::TSioCustomTerminal(platform::TComponent* owner) : TTerminalWindow(owner) {
    active_ = true;
    SetKeyboardEmulator([this]() -> PKeyboardEmulatorData { return keyboardEmu_ ? keyboardEmu_->Data() : nullptr; });
    TTerminalWindow::SetIntegralSize(true, true);
}

void TSioCustomTerminal::CreateWnd() {
    TTerminalWindow::CreateWnd();
    FindPartsOnForm();
}

void TSioCustomTerminal::FindPartsOnForm() {
    platform::TWinControl* form = GetParentForm();
    if (!form) return;
    TSioCustomComPort* port = nullptr;
    TSioCustomEmulator* emulator = nullptr;
    TSioCustomKeyboardEmulator* keyboard = nullptr;
    for (int i = 0; i < form->ComponentCount(); ++i) {
        auto* part = dynamic_cast<TSioFormPart*>(form->Components(i));
        if (!part) continue;
        TSioBaseComponent& c = part->Part();
        if (auto* p = dynamic_cast<TSioCustomComPort*>(&c); p && !port) port = p;
        if (auto* e = dynamic_cast<TSioCustomEmulator*>(&c); e && !emulator && !e->InUse()) emulator = e;
        if (auto* k = dynamic_cast<TSioCustomKeyboardEmulator*>(&c); k && !keyboard && !k->InUse()) keyboard = k;
    }
    if (!emulator_ && emulator) SetEmulator(emulator);
    if (!keyboardEmu_ && keyboard) SetKeyBoardEmu(keyboard);
    if (!port_ && port) SetComPort(port);
}

void TSioCustomTerminal::Notification(platform::TComponent* c, platform::TOperation op) {
    TTerminalWindow::Notification(c, op);
    auto* part = dynamic_cast<TSioFormPart*>(c);
    if (!part) return;
    TSioBaseComponent* p = &part->Part();
    if (op == platform::TOperation::opRemove) {
        if (p == port_) {
            SetActive(false);
            SetComPort(nullptr);
        }
        if (p == emulator_) SetEmulator(nullptr);
        if (p == keyboardEmu_) SetKeyBoardEmu(nullptr);
    } else if (!port_ && HandleAllocated()) {
        if (auto* port = dynamic_cast<TSioCustomComPort*>(p)) SetComPort(port);
    }
}

TSioCustomTerminal::~TSioCustomTerminal() {
    SetCapture(TCaptureMode::cmOff);
    if (port_) port_->DeregisterUserWindow(this);
    if (emulator_) emulator_->SetInUse(false);
    if (keyboardEmu_) keyboardEmu_->SetInUse(false);
}

int TSioCustomTerminal::StartTerminalSilent() {
    if (!port_) return ecPortNotAssigned;
    TSioBaseDispatcher* d = port_->Open() ? port_->CurrentDispatcher() : port_->AutoOpen() ? port_->Dispatcher() : nullptr;
    if (!d) return ecBadHandle;
    Attach(d);
    Start();
    return 0;
}

int TSioCustomTerminal::StopTerminalSilent() {
    if (!port_) return ecPortNotAssigned;
    if (!Dispatcher()) return ecBadHandle;
    Stop();
    return 0;
}

void TSioCustomTerminal::StartTerminal() { CheckException(this, StartTerminalSilent()); }

void TSioCustomTerminal::StopTerminal() { CheckException(this, StopTerminalSilent()); }

void TSioCustomTerminal::SetComPort(TSioCustomComPort* port) {
    if (port == port_) return;
    if (port_) {
        port_->DeregisterUserWindow(this);
        Detach();
    }
    port_ = port;
    if (!port_) {
        active_ = false;
        pending_ = false;
        return;
    }
    port_->RegisterUserWindow(this);
    if (!port_->Open() && !port_->AutoOpen()) {
        Detach();
        if (active_) pending_ = true;
        active_ = false;
        return;
    }
    bool want = active_ || pending_;
    StopTerminalSilent();
    active_ = false;
    pending_ = true;
    if (want) SetActive(true);
}

void TSioCustomTerminal::SetActive(bool on) {
    if (on == active_ && !pending_) return;
    if (!port_) {
        if (on) CheckException(this, ecPortNotAssigned);
        active_ = false;
        return;
    }
    if (!on) {
        StopTerminalSilent();
        active_ = false;
        pending_ = false;
        return;
    }
    if (StartTerminalSilent() == 0) {
        active_ = true;
        pending_ = false;
    } else {
        active_ = false;
        pending_ = true;
    }
}

void TSioCustomTerminal::PortOpened() {
    if (!port_) return;
    Attach(port_->CurrentDispatcher());
    if (pending_) SetActive(true);
}

void TSioCustomTerminal::PortClosing() {
    Detach();
    pending_ = active_ || pending_;
    active_ = false;
}

void TSioCustomTerminal::ErrorReceived(int code, bool notCapture) {
    TTerminalWindow::ErrorReceived(code, notCapture);
    if (!notCapture) capture_ = TCaptureMode::cmOff;
}

void TSioCustomTerminal::SetEmulator(TSioCustomEmulator* emulator) {
    if (emulator_) emulator_->SetInUse(false);
    emulator_ = nullptr;
    TTerminalWindow::SetEmulator(nullptr);
    if (!emulator || emulator->InUse()) return;
    emulator_ = emulator;
    emulator_->SetInUse(true);
    TTerminalWindow::SetEmulator([emulator](char c, TEmuCommand& cmd) { emulator->ProcessChar(c, cmd); });
}

void TSioCustomTerminal::SetKeyBoardEmu(TSioCustomKeyboardEmulator* keyboard) {
    if (keyboardEmu_) keyboardEmu_->SetInUse(false);
    keyboardEmu_ = nullptr;
    if (!keyboard || keyboard->InUse()) return;
    keyboardEmu_ = keyboard;
    keyboardEmu_->SetInUse(true);
}

void TSioCustomTerminal::Reallocate() {
    if (static_cast<long>(rows_) * columns_ > kTerminalMaxCells) CheckException(this, ecBufferTooBig);
    CheckException(this, TTerminalWindow::Reallocate(pageHeight_, rows_, columns_));
}

void TSioCustomTerminal::SetRows(int rows) {
    rows_ = std::clamp(rows, std::max(1, pageHeight_), kTerminalMaxCells);
    if (static_cast<long>(rows_) * columns_ > kTerminalMaxCells) columns_ = kTerminalMaxCells / rows_;
    Reallocate();
}

void TSioCustomTerminal::SetColumns(int columns) {
    columns_ = std::clamp(columns, 1, kTerminalMaxCells);
    if (static_cast<long>(rows_) * columns_ > kTerminalMaxCells) rows_ = std::max(1, kTerminalMaxCells / columns_);
    pageHeight_ = std::min(pageHeight_, rows_);
    Reallocate();
}

void TSioCustomTerminal::SetPageHeight(int rows) {
    pageHeight_ = std::clamp(rows, 1, rows_);
    Reallocate();
}

// The rows and columns shown are set only in a direction cut to whole cells.
void TSioCustomTerminal::SetDisplayRows(int rows) {
    if (integralSize_ != TIntegralSize::isHeight && integralSize_ != TIntegralSize::isBoth) return;
    ResizeToCells(std::max(1, DisplayColumns()), std::clamp(rows, 1, pageHeight_));
}

void TSioCustomTerminal::SetDisplayColumns(int columns) {
    if (integralSize_ != TIntegralSize::isWidth && integralSize_ != TIntegralSize::isBoth) return;
    ResizeToCells(std::clamp(columns, 1, columns_), std::max(1, DisplayRows()));
}

void TSioCustomTerminal::SetCapture(TCaptureMode mode) {
    int rc = TTerminalWindow::Capture(mode != TCaptureMode::cmOff, mode == TCaptureMode::cmAppend, captureFile_);
    capture_ = rc == 0 ? mode : TCaptureMode::cmOff;
    CheckException(this, rc);
}

void TSioCustomTerminal::SetCaptureFile(const std::string& name) {
    bool same = platform::SameText(name, captureFile_);
    captureFile_ = name;
    if (!same && capture_ != TCaptureMode::cmOff) {
        TCaptureMode mode = capture_;
        SetCapture(TCaptureMode::cmOff);
        SetCapture(mode);
    }
}

namespace {

int PaletteIndexOf(const TBuffer& b, platform::TColor c) {
    for (int i = 0; i < 16; ++i) {
        TTerminalRgb p = b.Palette(i);
        if (platform::RGB(p.R, p.G, p.B) == c) return i;
    }
    return -1;
}

TTerminalRgb RgbOf(platform::TColor c) {
    return {static_cast<uint8_t>(platform::GetRValue(c)), static_cast<uint8_t>(platform::GetGValue(c)),
            static_cast<uint8_t>(platform::GetBValue(c))};
}

}  // namespace

void TSioCustomTerminal::SetTextColor(platform::TColor color) {
    int i = PaletteIndexOf(Buffer(), color);
    if (i < 0) Buffer().SetPalette(i = Buffer().SgrFg(), RgbOf(color));
    SetColors(static_cast<uint8_t>(i), Buffer().SgrBg());
}

void TSioCustomTerminal::SetBackgroundColor(platform::TColor color) {
    int i = PaletteIndexOf(Buffer(), color);
    if (i < 0) Buffer().SetPalette(i = Buffer().SgrBg(), RgbOf(color));
    SetColors(Buffer().SgrFg(), static_cast<uint8_t>(i));
    SetColor(color);
}

void TSioCustomTerminal::SetScrollBars(TScrollStyle bars) {
    scrollBars_ = bars;
    bool v = bars == TScrollStyle::ssVertical || bars == TScrollStyle::ssBoth;
    bool h = bars == TScrollStyle::ssHorizontal || bars == TScrollStyle::ssBoth;
    bool av = autoScroll_ == TAutoScroll::asVertical || autoScroll_ == TAutoScroll::asBoth;
    bool ah = autoScroll_ == TAutoScroll::asHorizontal || autoScroll_ == TAutoScroll::asBoth;
    if (v) av = false;
    if (h) ah = false;
    autoScroll_ = av && ah ? TAutoScroll::asBoth
                  : av     ? TAutoScroll::asVertical
                  : ah     ? TAutoScroll::asHorizontal
                           : TAutoScroll::asNone;
    Rebuild();
}

void TSioCustomTerminal::SetAutoScroll(TAutoScroll mode) {
    autoScroll_ = mode;
    Rebuild();
}

void TSioCustomTerminal::SetIntegralSize(TIntegralSize mode) {
    integralSize_ = mode;
    Rebuild();
}

void TSioCustomTerminal::Rebuild() {
    bool wasActive = active_;
    if (wasActive) StopTerminalSilent();
    TBuffer::TSnapshot snapshot = Snapshot();
    bool v = scrollBars_ == TScrollStyle::ssVertical || scrollBars_ == TScrollStyle::ssBoth;
    bool h = scrollBars_ == TScrollStyle::ssHorizontal || scrollBars_ == TScrollStyle::ssBoth;
    SetAutoScrollBars(!h && (autoScroll_ == TAutoScroll::asHorizontal || autoScroll_ == TAutoScroll::asBoth),
                      !v && (autoScroll_ == TAutoScroll::asVertical || autoScroll_ == TAutoScroll::asBoth));
    uint32_t style = Style() & ~(platform::WS_VSCROLL | platform::WS_HSCROLL);
    if (v) style |= platform::WS_VSCROLL;
    if (h) style |= platform::WS_HSCROLL;
    SetStyle(style, ExStyle());
    TTerminalWindow::SetIntegralSize(integralSize_ == TIntegralSize::isWidth || integralSize_ == TIntegralSize::isBoth,
                                     integralSize_ == TIntegralSize::isHeight || integralSize_ == TIntegralSize::isBoth);
    RestoreSnapshot(snapshot);
    if (wasActive) StartTerminalSilent();
}

void TSioCustomTerminal::SetScrollback(bool on) {
    if (on != Frozen()) ToggleFrozen();
}

}  // namespace nv
