#include "dnc/terminal_form.h"

#include <algorithm>
#include <map>

#include "platform/base/number_format.h"
#include "platform/serial/serial_device.h"
#include "platform/serial/serial_port_probe.h"

namespace nv {

using namespace platform;

namespace {

const char* const kEmulations[] = {"None", "ANSI", "VT52", "VT100", "ANSI BBS"};
const char* const kBauds[] = {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};

}  // namespace

TTerminalForm::TTerminalForm(TSioCustomComPort& port) : port_(&port) { Build(false); }

TTerminalForm::TTerminalForm() : ownPort_(std::make_unique<TSioComPort>()) {
    port_ = ownPort_.get();
    // The port is the user's to choose: it opens on Connect, not when the
    // terminal is attached to it before any port number is set.
    ownPort_->SetAutoOpen(false);
    Build(true);
}

TTerminalForm::~TTerminalForm() {
    terminal_->SetCapture(TCaptureMode::cmOff);
    terminal_->SetComPort(nullptr);
    terminal_->SetEmulator(nullptr);
    if (ownPort_) ownPort_->SetOpen(false);
}

void TTerminalForm::Build(bool ownPort) {
    form_.SetCaption("Terminal");
    auto* bar = new TPanel(&form_, &form_);
    bar->SetFlow(TFlowStyle::fsLeftToRight, 4);
    bar->SetAlign(TAlign::alTop);
    if (ownPort) {
        portBox_ = new TComboBox(bar, nullptr);
        bar->FlowChild(*portBox_);
        deviceBox_ = new TComboBox(bar, nullptr, TComboBoxStyle::csDropDown);
        deviceBox_->SetItems(ListSerialDevices());
        deviceBox_->SetMaxLength(255);
        deviceBox_->SetMinimumChars(24);
        deviceBox_->SetHint("The serial device of the port, such as /dev/ttyUSB0");
        bar->FlowChild(*deviceBox_);
        RefillPorts();
        // The device box shows the chosen port's device.
        portBox_->OnChange = [this] { deviceBox_->SetText(SerialPortPath(portBox_->ItemIndex() + 1)); };
        baudBox_ = new TComboBox(bar, nullptr);
        baudBox_->SetItems(std::vector<std::string>(std::begin(kBauds), std::end(kBauds)));
        baudBox_->SetItemIndex(3);
        bar->FlowChild(*baudBox_);
        connect_ = new TButton(bar, nullptr, "&Connect");
        connect_->OnClick = [this] {
            if (port_->Open()) Disconnect();
            else Connect();
        };
        bar->FlowChild(*connect_);
    }
    emulationBox_ = new TComboBox(bar, nullptr);
    emulationBox_->SetItems(std::vector<std::string>(std::begin(kEmulations), std::end(kEmulations)));
    emulationBox_->SetItemIndex(3);
    emulationBox_->OnChange = [this] {
        emulator_.SetEmulatorType(static_cast<TEmulatorType>(std::max(0, emulationBox_->ItemIndex())));
    };
    bar->FlowChild(*emulationBox_);
    capture_ = new TCheckBox(bar, nullptr, "Ca&pture");
    capture_->OnClick = [this] {
        if (capture_->Checked()) {
            if (StartCapture(terminal_->CaptureFile()).empty()) capture_->SetChecked(false);
        } else {
            StopCapture();
        }
    };
    bar->FlowChild(*capture_);
    scrollback_ = new TCheckBox(bar, nullptr, "&Scroll-back");
    scrollback_->OnClick = [this] { terminal_->SetScrollback(scrollback_->Checked()); };
    bar->FlowChild(*scrollback_);
    auto button = [&](const char* caption, std::function<void()> fn) {
        auto* b = new TButton(bar, nullptr, caption);
        b->OnClick = std::move(fn);
        bar->FlowChild(*b);
    };
    button("C&opy", [this] { terminal_->CopySelection(); });
    button("C&lear", [this] { terminal_->ClearAll(); });

    statusLine_ = new TStaticText(&form_, &form_);
    statusLine_->SetShowAccelChar(false);
    statusLine_->SetAlign(TAlign::alBottom);

    terminal_ = new TSioTerminal(&form_);
    terminal_->SetParentControl(&form_);
    terminal_->SetAlign(TAlign::alClient);
    emulator_.SetEmulatorType(TEmulatorType::etVT100);
    terminal_->SetEmulator(&emulator_);
    terminal_->SetComPort(port_);
    terminal_->OnTerminalStatus = [this](int row, int col, int, int) {
        if (row == 0) SetStatus("Scroll-back");
        else SetStatus("Row " + std::to_string(row) + "  Col " + std::to_string(col));
    };
    terminal_->OnTerminalError = [this](int code, bool notCapture) {
        if (!notCapture) capture_->SetChecked(false);
        SetStatus("Terminal error " + std::to_string(code));
    };
    terminal_->SetClientSize(80 * terminal_->CharWidth(), 25 * terminal_->CharHeight());
    form_.SetClientSize(80 * terminal_->CharWidth() + 8, 25 * terminal_->CharHeight() + 80);
}

void TTerminalForm::SetStatus(const std::string& text) {
    status_ = text;
    statusLine_->SetCaption(text);
}

void TTerminalForm::RefillPorts() {
    const int index = std::max(portBox_->ItemIndex(), 0);
    std::vector<std::string> ports;
    for (int i = 1; i <= 16; ++i) ports.push_back(ComNameWithDevice(i));
    portBox_->SetItems(ports);
    portBox_->SetItemIndex(index);
    deviceBox_->SetText(SerialPortPath(index + 1));
}

void TTerminalForm::Show() {
    if (portBox_ && !port_->Open()) RefillPorts();
    form_.Show();
    terminal_->SetFocus();
}

bool TTerminalForm::Connect() {
    if (!ownPort_) return port_->Open();
    const int number = portBox_->ItemIndex() + 1;
    const std::string device = deviceBox_->Text();
    if (device != SerialPortPath(number)) {
        if (std::string why = SerialDevicePathProblem(device); !why.empty()) {
            SetStatus(why);
            return false;
        }
        try {
            SetSerialPortPath(number, device);
        } catch (const std::exception& e) {
            SetStatus(e.what());
            return false;
        }
        RefillPorts();
    }
    ownPort_->SetComNumber(static_cast<uint16_t>(number));
    ownPort_->SetBaud(StrToIntDef(baudBox_->Text(), 9600));
    ownPort_->SetPromptForPort(false);
    try {
        ownPort_->SetOpen(true);
    } catch (const std::exception& e) {
        SetStatus(std::string(e.what()) + " (" + device + ")");
        return false;
    }
    connect_->SetCaption("Dis&connect");
    SetStatus(portBox_->Text() + " open");
    terminal_->SetFocus();
    return true;
}

void TTerminalForm::Disconnect() {
    if (!ownPort_) return;
    ownPort_->SetOpen(false);
    connect_->SetCaption("&Connect");
    SetStatus(portBox_->Text() + " closed");
}

std::string TTerminalForm::StartCapture(const std::string& fileName) {
    try {
        terminal_->SetCaptureFile(fileName);
        terminal_->SetCapture(TCaptureMode::cmAppend);
    } catch (const std::exception& e) {
        SetStatus(std::string("Capture: ") + e.what());
        return "";
    }
    capture_->SetChecked(true);
    SetStatus("Capturing to " + terminal_->Buffer().CaptureFileName());
    return terminal_->Buffer().CaptureFileName();
}

void TTerminalForm::StopCapture() {
    terminal_->SetCapture(TCaptureMode::cmOff);
    capture_->SetChecked(false);
}

// ------------------------------------------------------------------ entry points

namespace {

// Kept for the whole run, as the program's other windows are.
std::map<TSioCustomComPort*, std::unique_ptr<TTerminalForm>>& Windows() {
    static auto* windows = new std::map<TSioCustomComPort*, std::unique_ptr<TTerminalForm>>;
    return *windows;
}

}  // namespace

TTerminalForm& OpenTerminalWindow(TSioCustomComPort& port) {
    auto& slot = Windows()[&port];
    if (!slot) slot = std::make_unique<TTerminalForm>(port);
    slot->Show();
    return *slot;
}

void CloseTerminalWindow(TSioCustomComPort& port) { Windows().erase(&port); }

TTerminalForm& OpenOwnTerminalWindow() {
    static TTerminalForm* own = nullptr;
    if (!own) own = new TTerminalForm();
    own->Show();
    return *own;
}

}  // namespace nv
