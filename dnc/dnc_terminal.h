#pragma once
// The DNC terminal window: one machine control on one serial port (through
// a hub where the machine's record names one). "Send", "Send Select",
// "Receive", "Receive to File" and "Cancel", the status line with the
// port's settings, the state field, the transfer meter, the protocol
// status window and the progress lines on its screen. One instance serves
// the main window's DNC command; each editor window embeds its own on its
// "DNC" page.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "comm/sio_protocol_status.h"
#include "comm/sio_status_light_control.h"
#include "comm/core/sio_status_light.h"
#include "comm/core/sio_port.h"
#include "comm/core/sio_protocol_component.h"
#include "dnc/core/dnc_link.h"
#include "dnc/core/remote_server.h"
#include "dnc/send_dlg.h"
#include "dnc/terminal_components.h"
#include "dnc/xon_wait_form.h"
#include "platform/gui/component.h"

namespace nv {

namespace platform {
class TButton;
class TCheckBox;
class TEdit;
class TListBox;
class TPanel;
class TStaticText;
}  // namespace platform
class TUiMeter;
class TDncDebugMenu;

class TDncTerminal : public platform::TForm, public TDncHost {
public:
    TDncTerminal(platform::TComponent* owner, TSendDlgHost& sendHost);
    ~TDncTerminal() override;

    // The main window's DNC command: the terminal of the current machine,
    // its port opened.
    void ShowTerminal();
    // An embedded terminal closes its port between transfers and offers
    // "Send" (the window's own program) and "Receive" (into a new window).
    void SetEmbedded(bool on);
    bool Embedded() const { return link_->Embedded(); }
    // Loads the hubs and the current machine, and for the main window's
    // terminal opens the port.
    void FormShow();
    void SelectMachine(const std::string& name, bool open);
    void ClearStatus();
    void DeleteTempFiles();
    // The port closed, so that the window can go; false (the port left
    // open) while a transfer or remote mode runs.
    bool CloseQuery();
    // The window closed (its close box, "&Done"): remote requests and the
    // screen stop, the port is closed and the temporary files go.
    void FormClose();

    // The buttons.
    void SingleSendClick();
    void SendSelect();
    // tag 1: "Receive" (the program opens in a new editor window);
    // tag 0: "Receive to File".
    void ReceiveClick(int tag);
    void CancelClick();
    void SetTransferButtons(bool enabled);
    // "&Start" of a remote machine (device type 3): serves the machine's
    // requests until "&Done"; returns when remote mode ends.
    void StartClick();
    void DoneClick();
    bool RemoteRunning() const { return remoteRunning_; }
    TRemoteServer* RemoteServer() { return remote_.get(); }
    // The remote messages' list.
    std::vector<std::string> Messages() const;

    // A received program (complete), or the text of a receive that failed
    // (incomplete), for a new editor window; the file is the terminal's. name:
    // the plain name the program came with, when the protocol carried one.
    std::function<void(const std::string& file, bool complete, const std::string& name)> OnProgramReceived;
    // An embedded terminal is minimised when the window it sits in is.
    std::function<bool()> OwnerMinimized;
    bool Minimized() const;

    // TDncHost.
    void ShowError(const std::string& text) override;
    void ShowInfo(const std::string& text) override;
    void LogActivity(const std::string& text) override;
    void Verbose(const std::string& text) override;
    void Status(const std::string& text) override;
    bool StopWaiting() override;
    void ShowLine(const std::string& text) override;
    bool Confirm(const std::string& question) override;
    void ShowWaiting(const std::string& text) override;
    void HideWaiting() override;
    void TransferProgress(int percent, int64_t bytes) override;
    void SetTerminalActive(bool on) override;
    void StatusLights(bool on) override;

    // For the editor window and tests.
    TDncLink& Link() { return *link_; }
    TSioComPort& Port() { return port_; }
    TSioProtocol& Protocol() { return proto_; }
    TSioProtocolStatus& ProtocolStatus() { return status_; }
    // The seven lamps, "CTS" "DSR" "DCD" "TXD" "RXD" "ERR" "BRK" in that order.
    TSioStatusLight& Light(int index) { return *lamps_[size_t(index)]; }
    TSioSLController& StatusLightController() { return lights_; }
    TXonWaitForm& WaitForm() { return xonwait_; }
    TSendDlg& SendDialog() { return *sendDlg_; }
    const std::string& TempSendFile() const { return tempSend_; }
    const std::string& TempBodyFile() const { return tempBody_; }
    std::string StatText() const;
    std::string StatusLineText() const;
    // The screen's rows down to the last one written, trailing blanks cut,
    // each ended by CR LF.
    std::string ScreenText() const;
    TSioTerminal& Screen() { return *screen_; }
    // Received characters are shown as they come, or each as its
    // hexadecimal code ("G[47],", "<cr>", "<lf>").
    bool HexMode() const { return hexMode_; }
    void SetHexMode(bool on) { hexMode_ = on; }
    int MeterPercent() const;
    bool MeterVisible() const;
    platform::TButton& SendButton() { return *singleSend_; }
    platform::TButton& SendSelectButton() { return *sendSel_; }
    platform::TButton& ReceiveButton() { return *receive_; }
    platform::TButton& ReceiveFileButton() { return *receiveFile_; }
    platform::TButton& CancelButton() { return *cancel_; }
    platform::TButton& StartButton() { return *start_; }
    platform::TButton& DoneButton() { return *done_; }
    void SetVerboseMode(bool on) { verbose_ = on; }
    // The debugging tools of the "D" button.
    TDncDebugMenu& DebugMenu() { return *debug_; }
    // The screen's own emulation: what a received character becomes.
    void ProcessChar(char c, TEmuCommand& command);
    // A character typed on the screen, before it goes to the machine.
    void ScreenKeyPress(char& key);

protected:
    // A change of size lays the form out again.
    void WndProc(platform::Msg& msg) override;

private:
    void Arrange();
    static void ShowFlatButton(platform::TButton& b, bool on);
    platform::TButton* FlatButton(const std::string& caption, platform::TColor panel, int left, int top);
    void Finished(int code, bool receive, const std::string& target);
    void SetStat(const std::string& text);
    // "Ready, On Line ..." when the machine's device is there, else what is missing.
    std::string ReadyText() const;
    TDncSharedSettings SharedFromSettings() const;
    void LoadHubs();
    // The folder of a direct-transfer copy: asked when the setup says so.
    bool DirectFolder(const std::string& caption, const std::string& start, std::string& folder);
    std::string ChooseReceiveFile();

    TSendDlgHost& sendHost_;
    TSioComPort port_;
    TSioProtocol proto_;
    TSioProtocolStatus status_;
    TXonWaitForm xonwait_;
    TSioEmulator emulator_;
    std::unique_ptr<TDncLink> link_;
    TSendDlg* sendDlg_;
    std::string tempSend_, tempBody_;
    int receiveTag_ = -1;
    std::unique_ptr<TRemoteServer> remote_;
    bool remoteRunning_ = false;
    bool verbose_ = false;
    std::unique_ptr<TDncDebugMenu> debug_;
    bool hexMode_ = false;
    bool sendingFiles_ = false;

    TSioSLController lights_;
    std::array<TSioStatusLight*, 7> lamps_{};
    std::array<platform::TStaticText*, 7> lampLabels_{};
    platform::TPanel* top_;
    platform::TStaticText* statusLine_;
    platform::TEdit* stat_;
    TUiMeter* meter_;
    TSioTerminal* screen_;
    platform::TListBox* msgbox_;
    platform::TStaticText* msglab_;
    platform::TButton *singleSend_, *sendSel_, *receive_, *receiveFile_, *cancel_;
    platform::TButton *start_, *done_, *help_;
    platform::TCheckBox* shutdown_;
};

}  // namespace nv
