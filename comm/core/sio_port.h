#pragma once
// The serial port as the forms see it: line settings, buffer sizes, flow
// control, trace and log settings and the trigger events. It opens and
// closes a dispatcher, forwards reads, writes and trigger calls (raising the
// core's exceptions for failures), keeps its triggers across a close and a
// reopen, and turns trigger messages into its events on the thread that owns
// the user interface.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comm/core/sio_dispatcher.h"
#include "platform/base/set.h"
#include "platform/net/socket_api.h"
#include "comm/core/sio_util.h"

namespace nv {

enum class TDeviceLayer { dlWin16, dlFossil, dlWin32, dlWinsock };
enum class TParity { pNone, pOdd, pEven, pMark, pSpace };
enum class THWFlowOptions { hwfUseDTR, hwfUseRTS, hwfRequireDSR, hwfRequireCTS };
enum class TSWFlowOptions { swfNone, swfReceive, swfTransmit, swfBoth };
enum class TTraceLogState { tlOff, tlOn, tlDump, tlAppend, tlClear, tlPause };
enum class TTapiMode { tmNone, tmAuto, tmOn, tmOff };


class TSioCustomComPort;

using TSioTriggerEvent = std::function<void(TSioCustomComPort& CP, uint16_t Msg, uint16_t TriggerHandle, uint16_t Data)>;
using TTriggerAvailEvent = std::function<void(TSioCustomComPort& CP, uint16_t Count)>;
using TTriggerHandleEvent = std::function<void(TSioCustomComPort& CP, uint16_t TriggerHandle)>;
using TTriggerLineErrorEvent = std::function<void(TSioCustomComPort& CP, uint16_t Error, bool LineBreak)>;
using TPortNotifyEvent = std::function<void(TSioCustomComPort& CP)>;
using TPortCallback = std::function<void(TSioCustomComPort& CP, bool Opening)>;

// Shows the port selection when a port without a number is opened; returns
// false when nothing was chosen. The GUI installs its dialog here; without
// one, opening such a port raises ENoPortSelected.
using TPortSelector = std::function<bool(int& port)>;
void SetPortSelector(TPortSelector selector);

// "COM" followed by the number.
std::string ComName(int number);
// The name with the device the port map gives it, as the port lists show
// it: "COM3 (/dev/pts/5)".
std::string ComNameWithDevice(int number);

class TSioCustomComPort : public TSioBaseComponent {
public:
    TSioCustomComPort();
    ~TSioCustomComPort() override;
    TSioCustomComPort(const TSioCustomComPort&) = delete;
    TSioCustomComPort& operator=(const TSioCustomComPort&) = delete;

    // Properties.
    TDeviceLayer DeviceLayer() const { return deviceLayer_; }
    // dlWin32 (a serial line) or dlWinsock (a TCP connection, below).
    void SetDeviceLayer(TDeviceLayer v);
    // The TCP connection of dlWinsock, set before the port opens: as client
    // to SocketPeer, or as server listening on SocketLocal (127.0.0.1 unless
    // an address is given), with telnet handling when Telnet is on.
    const platform::SocketAddress& SocketPeer() const { return socketPeer_; }
    void SetSocketPeer(const platform::SocketAddress& a) { socketPeer_ = a; }
    const platform::SocketAddress& SocketLocal() const { return socketLocal_; }
    void SetSocketLocal(const platform::SocketAddress& a) { socketLocal_ = a; }
    bool SocketClient() const { return socketClient_; }
    void SetSocketClient(bool v) { socketClient_ = v; }
    bool Telnet() const { return telnet_; }
    void SetTelnet(bool v) { telnet_ = v; }
    // The address an open socket port is bound to (the port a server listens on).
    platform::SocketAddress SocketBoundAddress() const;
    // An open socket port has a peer connected.
    bool SocketConnected() const;
    uint16_t ComNumber() const { return comNumber_; }
    void SetComNumber(uint16_t v);
    int32_t Baud() const { return baud_; }
    void SetBaud(int32_t v);
    bool PromptForPort() const { return promptForPort_; }
    void SetPromptForPort(bool v) { promptForPort_ = v; }
    TParity Parity() const { return parity_; }
    void SetParity(TParity v);
    uint16_t DataBits() const { return dataBits_; }
    void SetDataBits(uint16_t v);
    uint16_t StopBits() const { return stopBits_; }
    void SetStopBits(uint16_t v);
    uint16_t InSize() const { return inSize_; }
    void SetInSize(uint16_t v);
    uint16_t OutSize() const { return outSize_; }
    void SetOutSize(uint16_t v);
    bool AutoOpen() const { return autoOpen_; }
    void SetAutoOpen(bool v) { autoOpen_ = v; }
    bool Open() const { return open_; }
    void SetOpen(bool v);
    bool DTR() const { return dtr_; }
    void SetDTR(bool v);
    bool RTS() const { return rts_; }
    void SetRTS(bool v);
    platform::Set<THWFlowOptions> HWFlowOptions() const { return hwFlow_; }
    void SetHWFlowOptions(platform::Set<THWFlowOptions> v);
    TSWFlowOptions SWFlowOptions() const { return swFlow_; }
    void SetSWFlowOptions(TSWFlowOptions v);
    char XOnChar() const { return xonChar_; }
    void SetXOnChar(char v);
    char XOffChar() const { return xoffChar_; }
    void SetXOffChar(char v);
    uint16_t BufferFull() const { return bufferFull_; }
    void SetBufferFull(uint16_t v);
    uint16_t BufferResume() const { return bufferResume_; }
    void SetBufferResume(uint16_t v);
    TTraceLogState Tracing() const { return tracing_; }
    void SetTracing(TTraceLogState v);
    uint32_t TraceSize() const { return traceSize_; }
    void SetTraceSize(uint32_t v);
    const std::string& TraceName() const { return traceName_; }
    void SetTraceName(const std::string& v) { traceName_ = v.substr(0, 255); }
    bool TraceHex() const { return traceHex_; }
    void SetTraceHex(bool v) { traceHex_ = v; }
    TTraceLogState Logging() const { return logging_; }
    void SetLogging(TTraceLogState v);
    uint32_t LogSize() const { return logSize_; }
    void SetLogSize(uint32_t v);
    const std::string& LogName() const { return logName_; }
    void SetLogName(const std::string& v) { logName_ = v.substr(0, 255); }
    bool LogHex() const { return logHex_; }
    void SetLogHex(bool v) { logHex_ = v; }
    bool UseMSRShadow() const { return useMSRShadow_; }
    void SetUseMSRShadow(bool v) { useMSRShadow_ = v; }
    bool UseEventWord() const { return useEventWord_; }
    void SetUseEventWord(bool v);
    uint16_t CommNotificationLevel() const { return commNotificationLevel_; }
    void SetCommNotificationLevel(uint16_t v) { commNotificationLevel_ = v; }
    TTapiMode TapiMode() const { return tapiMode_; }
    void SetTapiMode(TTapiMode v) { tapiMode_ = v; }
    bool RS485Mode() const { return rs485_; }
    void SetRS485Mode(bool v);
    int LengthTrigger() const { return lengthTrigger_; }
    void SetLengthTrigger(int v);
    int DispatchPriority() const { return dispatchPriority_; }
    void SetDispatchPriority(int v);

    // Events (set through the setters so that the dispatcher learns whether
    // the port handles triggers).
    void SetOnTrigger(TSioTriggerEvent e);
    void SetOnTriggerAvail(TTriggerAvailEvent e);
    void SetOnTriggerData(TTriggerHandleEvent e);
    void SetOnTriggerStatus(TTriggerHandleEvent e);
    void SetOnTriggerTimer(TTriggerHandleEvent e);
    void SetOnTriggerLineError(TTriggerLineErrorEvent e);
    void SetOnTriggerModemStatus(TPortNotifyEvent e);
    void SetOnTriggerOutbuffFree(TPortNotifyEvent e);
    void SetOnTriggerOutbuffUsed(TPortNotifyEvent e);
    void SetOnTriggerOutSent(TPortNotifyEvent e);
    const TTriggerAvailEvent& OnTriggerAvail() const { return onTriggerAvail_; }
    const TTriggerHandleEvent& OnTriggerStatus() const { return onTriggerStatus_; }
    const TTriggerHandleEvent& OnTriggerTimer() const { return onTriggerTimer_; }

    // The dispatcher (opening the port first when AutoOpen allows).
    TSioBaseDispatcher* Dispatcher();
    TSioBaseDispatcher* CurrentDispatcher() const { return dispatcher_.get(); }
    TSioBaseDispatcher& ValidDispatcher();
    bool IsClosing() const { return state_ == PortState::Closing; }

    bool CharReady();
    char GetChar();
    void PutChar(char c);
    void PutString(const std::string& s);
    void PutBlock(const void* data, int count);
    void FlushInBuffer();
    void FlushOutBuffer();
    int AddTimerTrigger();
    int AddStatusTrigger(int kind);
    void RemoveTrigger(int handle);
    void SetTimerTrigger(int handle, int32_t ticks, bool activate);
    void SetStatusTrigger(int handle, uint32_t value, bool activate);
    void SendBreak(int32_t ticks, bool yield);
    void ProcessCommunications();
    int InBuffUsed();
    int OutBuffUsed();
    // The output buffer and what the driver still holds: 0 once every byte
    // written has left (closing the port discards what is still held).
    int OutPending();
    int OutBuffFree();
    bool DSR();
    bool CTS();
    bool DCD();
    bool RI();
    int LineError();
    bool LineBreak();
    int FlowState();

    int RegisterUserWindow(TTriggerWindow* window);
    int RegisterUserCallback(const void* key, TPortCallback cb);
    void DeregisterUserWindow(TTriggerWindow* window);
    void DeregisterUserCallback(const void* key);
    void ForcePortOpen();
    // Takes the settings, user records, events and (of an open source) the
    // triggers of another port; this port ends closed.
    void Assign(const TSioCustomComPort& source);
    void Loaded();

protected:
    virtual std::unique_ptr<TSioBaseDispatcher> MakeDispatcher();

private:
    enum class PortState { Closed, Closing, Open };
    class TriggerWindow;
    struct UserRecord {
        TTriggerWindow* window = nullptr;
        const void* key = nullptr;
        TPortCallback cb;
    };

    void DoOpen();
    void DoClose();
    void CloseDispatcher();
    void FinishClose();
    void DeferredClose();
    void Apply(int result);
    void ApplyTraceLog(bool trace, TTraceLogState v);
    void ApplyHWFlow(platform::Set<THWFlowOptions> v, bool force);
    void ApplySWFlow(TSWFlowOptions v, bool force);
    void UpdatePortHandler();
    bool AnyEvent() const;
    void HandleTriggerMessage(uint32_t msg, uint32_t wParam, int32_t lParam);
    void SetLine();
    void TellUsers(bool opening);

    TDeviceLayer deviceLayer_ = TDeviceLayer::dlWin32;
    platform::SocketAddress socketPeer_, socketLocal_;
    bool socketClient_ = true, telnet_ = false;
    uint16_t comNumber_ = 0;
    int32_t baud_ = 19200;
    bool promptForPort_ = true;
    TParity parity_ = TParity::pNone;
    uint16_t dataBits_ = 8, stopBits_ = 1;
    uint16_t inSize_ = 4096, outSize_ = 4096;
    bool autoOpen_ = true, open_ = false, dtr_ = true, rts_ = true;
    platform::Set<THWFlowOptions> hwFlow_;
    TSWFlowOptions swFlow_ = TSWFlowOptions::swfNone;
    char xonChar_ = 17, xoffChar_ = 19;
    uint16_t bufferFull_ = 0, bufferResume_ = 0;
    TTraceLogState tracing_ = TTraceLogState::tlOff, logging_ = TTraceLogState::tlOff;
    uint32_t traceSize_ = 10000, logSize_ = 10000;
    std::string traceName_ = "SIO.TRC", logName_ = "SIO.LOG";
    bool traceHex_ = true, logHex_ = true;
    bool useMSRShadow_ = true, useEventWord_ = true;
    uint16_t commNotificationLevel_ = 10;
    TTapiMode tapiMode_ = TTapiMode::tmAuto;
    bool rs485_ = false;
    int lengthTrigger_ = 1;
    int dispatchPriority_ = 0;

    TSioTriggerEvent onTrigger_;
    TTriggerAvailEvent onTriggerAvail_;
    TTriggerHandleEvent onTriggerData_, onTriggerStatus_, onTriggerTimer_;
    TTriggerLineErrorEvent onTriggerLineError_;
    TPortNotifyEvent onTriggerModemStatus_, onTriggerOutbuffFree_, onTriggerOutbuffUsed_, onTriggerOutSent_;

    PortState state_ = PortState::Closed;
    bool setWhileLoading_ = false, reopenWhenClosed_ = false, force_ = false, destroying_ = false;
    TSavedTriggers saved_;
    bool hasSaved_ = false;
    std::vector<UserRecord> users_;
    std::unique_ptr<TriggerWindow> window_;
    std::unique_ptr<TSioBaseDispatcher> dispatcher_;
    std::shared_ptr<TSioCustomComPort*> self_;  // lets posted work find out that the port is gone
};

class TSioComPort : public TSioCustomComPort {
public:
    using TSioCustomComPort::TSioCustomComPort;
};

}  // namespace nv
