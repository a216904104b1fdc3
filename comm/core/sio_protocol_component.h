#pragma once
// The protocol component through which forms run file transfers: it selects
// a protocol, keeps every protocol's options across a change of protocol,
// starts and cancels transfers on a port, and turns the engine's messages
// into events on the user-interface thread, forwarding status to a linked
// status display and log events to a linked history log.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "comm/core/sio_protocol.h"

namespace nv {

class TSioCustomComPort;
class TSioCustomProtocol;
class TSioProtocolLog;

// A status display that a protocol component drives.
class TSioAbstractStatus : public TSioBaseComponent {
public:
    TSioAbstractStatus() = default;
    ~TSioAbstractStatus() override;
    TSioCustomProtocol* Protocol() const { return protocol_; }
    void SetProtocol(TSioCustomProtocol* p) { protocol_ = p; }
    const std::string& Caption() const { return caption_; }
    virtual void SetCaption(const std::string& c) { caption_ = c; }
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool v) { visible_ = v; }
    virtual void UpdateDisplay(bool first, bool last) = 0;

private:
    TSioCustomProtocol* protocol_ = nullptr;
    std::string caption_ = "Protocol Status";
    bool visible_ = false;
};

using TProtocolAcceptEvent = std::function<void(TSioCustomProtocol& CP, bool& Accept, std::string& FName)>;
using TProtocolErrorEvent = std::function<void(TSioCustomProtocol& CP, int ErrorCode)>;
using TProtocolFinishEvent = std::function<void(TSioCustomProtocol& CP, int ErrorCode)>;
using TProtocolLogEvent = std::function<void(TSioCustomProtocol& CP, uint16_t Log)>;
using TProtocolNextFileEvent = std::function<void(TSioCustomProtocol& CP, std::string& FName)>;
using TProtocolResumeEvent = std::function<void(TSioCustomProtocol& CP, TWriteFailAction& Resume)>;
using TProtocolStatusEvent = std::function<void(TSioCustomProtocol& CP, uint16_t Options)>;

// The protocol names of the history and the status display ("None", "Xmodem" ... "B+").
std::string ProtocolName(int type);
// The block-check names of the status display.
std::string BlockCheckName(int method);
// Registers the protocols built into the core (done by every component).
void RegisterBuiltInProtocols();

class TSioCustomProtocol : public TSioBaseComponent {
public:
    TSioCustomProtocol();
    ~TSioCustomProtocol() override;
    TSioCustomProtocol(const TSioCustomProtocol&) = delete;
    TSioCustomProtocol& operator=(const TSioCustomProtocol&) = delete;

    TSioCustomComPort* ComPort() const { return port_; }
    void SetComPort(TSioCustomComPort* port);
    TProtocolType ProtocolType() const { return type_; }
    void SetProtocolType(TProtocolType t);
    std::string DestinationDirectory() const { return rec_->DestinationDirectory; }
    void SetDestinationDirectory(const std::string& d) { rec_->DestinationDirectory = d.substr(0, kMaxNameLength); }
    std::string FileMask() const { return rec_->FileMask; }
    void SetFileMask(const std::string& m) { rec_->FileMask = m.substr(0, kMaxNameLength); }
    TBlockCheckMethod BlockCheckMethod() const { return static_cast<TBlockCheckMethod>(rec_->CheckMethod); }
    void SetBlockCheckMethod(TBlockCheckMethod m);
    int HandshakeRetry() const { return rec_->HandshakeTries; }
    void SetHandshakeRetry(int v) { rec_->HandshakeTries = v; }
    int HandshakeWait() const { return rec_->HandshakeTicks; }
    void SetHandshakeWait(int v) { rec_->HandshakeTicks = v; }
    int TransmitTimeout() const { return rec_->SendTimeoutTicks; }
    void SetTransmitTimeout(int v) { rec_->SendTimeoutTicks = v; }
    int FinishWait() const { return rec_->FinishTicks; }
    void SetFinishWait(int v) { rec_->FinishTicks = v; }
    int TurnDelay() const { return rec_->TurnDelayMs; }
    void SetTurnDelay(int v) { rec_->TurnDelayMs = v; }
    int Overhead() const { return rec_->BlockOverhead; }
    void SetOverhead(int v) { rec_->BlockOverhead = v; }
    TWriteFailAction WriteFailAction() const { return static_cast<TWriteFailAction>(rec_->WriteFailAction); }
    void SetWriteFailAction(TWriteFailAction a) { rec_->WriteFailAction = a; }
    bool HonorDirectory() const { return FlagIsSet(rec_->Options, apHonorDirectory); }
    void SetHonorDirectory(bool v) { SetOption(apHonorDirectory, v); }
    bool IncludeDirectory() const { return FlagIsSet(rec_->Options, apIncludeDirectory); }
    void SetIncludeDirectory(bool v) { SetOption(apIncludeDirectory, v); }
    bool RTSLowForWrite() const { return FlagIsSet(rec_->Options, apRTSLowForWrite); }
    void SetRTSLowForWrite(bool v) { SetOption(apRTSLowForWrite, v); }
    bool AbortNoCarrier() const { return FlagIsSet(rec_->Options, apAbortNoCarrier); }
    void SetAbortNoCarrier(bool v) { SetOption(apAbortNoCarrier, v); }
    bool BP2KTransmit() const { return FlagIsSet(rec_->Options, apBP2KTransmit); }
    void SetBP2KTransmit(bool v) { SetOption(apBP2KTransmit, v); }
    bool AsciiSuppressCtrlZ() const { return FlagIsSet(rec_->Options, apAsciiSuppressCtrlZ); }
    void SetAsciiSuppressCtrlZ(bool v) { SetOption(apAsciiSuppressCtrlZ, v); }
    TSioAbstractStatus* StatusDisplay() const { return status_; }
    void SetStatusDisplay(TSioAbstractStatus* s);
    TSioProtocolLog* ProtocolLog() const { return log_; }
    void SetProtocolLog(TSioProtocolLog* l);
    int StatusInterval() const { return rec_->StatusTicks; }
    void SetStatusInterval(int v) { rec_->StatusTicks = v; }
    std::string FileName() const { return rec_->FileName; }
    void SetFileName(const std::string& name);
    bool UpcaseFileNames() const { return rec_->UpcaseFileNames; }
    void SetUpcaseFileNames(bool v) { rec_->UpcaseFileNames = v; }

    // Each protocol's stored options (written to the record when that
    // protocol is the current one).
    const TProtocolOptions& Options() const { return opts_; }
    int XYmodemBlockWait() const { return opts_.XYmodemBlockWait; }
    void SetXYmodemBlockWait(int v) { Store([&] { opts_.XYmodemBlockWait = v; }); }
    bool ZmodemOptionOverride() const { return opts_.ZmodemOptionOverride; }
    void SetZmodemOptionOverride(bool v) { Store([&] { opts_.ZmodemOptionOverride = v; }); }
    bool ZmodemSkipNoFile() const { return opts_.ZmodemSkipNoFile; }
    void SetZmodemSkipNoFile(bool v) { Store([&] { opts_.ZmodemSkipNoFile = v; }); }
    TZmodemFileOptions ZmodemFileOption() const { return static_cast<TZmodemFileOptions>(opts_.ZmodemFileOption); }
    void SetZmodemFileOption(TZmodemFileOptions v);
    bool ZmodemRecover() const { return opts_.ZmodemRecover; }
    void SetZmodemRecover(bool v) { Store([&] { opts_.ZmodemRecover = v; }); }
    bool Zmodem8K() const { return opts_.Zmodem8K; }
    void SetZmodem8K(bool v) { Store([&] { opts_.Zmodem8K = v; }); }
    int ZmodemFinishRetry() const { return opts_.ZmodemFinishRetry; }
    void SetZmodemFinishRetry(int v) { Store([&] { opts_.ZmodemFinishRetry = v; }); }
    int KermitMaxLen() const { return opts_.KermitMaxLen; }
    void SetKermitMaxLen(int v);
    int KermitMaxWindows() const { return opts_.KermitMaxWindows; }
    void SetKermitMaxWindows(int v);
    int KermitSWCTurnDelay() const { return opts_.KermitSWCTurnDelay; }
    void SetKermitSWCTurnDelay(int v) { Store([&] { opts_.KermitSWCTurnDelay = v; }); }
    int KermitTimeoutSecs() const { return opts_.KermitTimeoutSecs; }
    void SetKermitTimeoutSecs(int v) { Store([&] { opts_.KermitTimeoutSecs = v; }); }
    char KermitPadCharacter() const { return opts_.KermitPadCharacter; }
    void SetKermitPadCharacter(char v) { Store([&] { opts_.KermitPadCharacter = v; }); }
    int KermitPadCount() const { return opts_.KermitPadCount; }
    void SetKermitPadCount(int v) { Store([&] { opts_.KermitPadCount = v; }); }
    char KermitTerminator() const { return opts_.KermitTerminator; }
    void SetKermitTerminator(char v) { Store([&] { opts_.KermitTerminator = v; }); }
    char KermitCtlPrefix() const { return opts_.KermitCtlPrefix; }
    void SetKermitCtlPrefix(char v) { Store([&] { opts_.KermitCtlPrefix = v; }); }
    char KermitHighbitPrefix() const { return opts_.KermitHighbitPrefix; }
    void SetKermitHighbitPrefix(char v) { Store([&] { opts_.KermitHighbitPrefix = v; }); }
    char KermitRepeatPrefix() const { return opts_.KermitRepeatPrefix; }
    void SetKermitRepeatPrefix(char v) { Store([&] { opts_.KermitRepeatPrefix = v; }); }
    uint32_t AsciiCharDelay() const { return opts_.AsciiCharDelay; }
    void SetAsciiCharDelay(uint32_t v) { Store([&] { opts_.AsciiCharDelay = v; }); }
    uint32_t AsciiLineDelay() const { return opts_.AsciiLineDelay; }
    void SetAsciiLineDelay(uint32_t v) { Store([&] { opts_.AsciiLineDelay = v; }); }
    char AsciiEOLChar() const { return opts_.AsciiEOLChar; }
    void SetAsciiEOLChar(char v) { Store([&] { opts_.AsciiEOLChar = v; }); }
    TAsciiEOLTranslation AsciiCRTranslation() const { return opts_.AsciiCRTranslation; }
    void SetAsciiCRTranslation(TAsciiEOLTranslation v) { Store([&] { opts_.AsciiCRTranslation = v; }); }
    TAsciiEOLTranslation AsciiLFTranslation() const { return opts_.AsciiLFTranslation; }
    void SetAsciiLFTranslation(TAsciiEOLTranslation v) { Store([&] { opts_.AsciiLFTranslation = v; }); }
    int AsciiEOFTimeout() const { return opts_.AsciiEOFTimeout; }
    void SetAsciiEOFTimeout(int v) { Store([&] { opts_.AsciiEOFTimeout = v; }); }

    // Run-time figures.
    int StatusCode() const { return rec_->Status; }
    int64_t FileLength() const { return rec_->FileSize; }
    int64_t InitialPosition() const { return rec_->StartPosition; }
    bool InProgress() const { return rec_->ActiveCount != 0; }
    int BlockErrors() const { return rec_->BlockErrorCount; }
    int TotalErrors() const { return rec_->ErrorCount; }
    int64_t BytesTransferred() { return ActualBytesDone(*rec_); }
    int64_t BytesRemaining() { return ActualBytesLeft(*rec_); }
    int ElapsedTicks() const { return rec_->TicksElapsed; }
    int BlockLength() const { return rec_->BlockSize; }
    int KermitWindowsUsed() const { return rec_->Tail ? rec_->Tail->WindowsUsed() : 0; }
    int ActualBitRate() const { return rec_->CharsPerSecond * 10; }
    void SetActualBitRate(int v);
    int ErrorCode() const { return rec_->ErrorCode; }

    void StartTransmit();
    void StartReceive();
    void CancelProtocol();
    int EstimateTransferSecs(int64_t bytes) const { return EstimateSeconds(*rec_, bytes); }
    std::string StatusMsg(int code) const { return StatusText(code); }

    TProtocolRecord& Record() { return *rec_; }

    // Events.
    TProtocolAcceptEvent OnProtocolAccept;
    TProtocolErrorEvent OnProtocolError;
    TProtocolFinishEvent OnProtocolFinish;
    TProtocolLogEvent OnProtocolLog;
    TProtocolNextFileEvent OnProtocolNextFile;
    TProtocolResumeEvent OnProtocolResume;
    TProtocolStatusEvent OnProtocolStatus;

protected:
    virtual void DoProtocolAccept(bool& accept, std::string& name);
    virtual void DoProtocolError(int code);
    virtual void DoProtocolFinish(int code);
    virtual void DoProtocolLog(uint16_t log);
    virtual void DoProtocolNextFile(std::string& name);
    virtual void DoProtocolResume(TWriteFailAction& resume);
    virtual void DoProtocolStatus(uint16_t options);

private:
    class Window;
    friend class Window;
    intptr_t HandleMessage(uint32_t msg, uint32_t wParam, intptr_t lParam);
    void SetOption(uint32_t bit, bool on);
    // Stores an option and, when its protocol is the current one, passes it
    // to the record (raising its error).
    void Store(const std::function<void()>& set);
    int ApplyOptions(TProtocolType type);
    void Start(bool transmit);
    // The port closes under a running transfer: it ends at once as failed.
    void PortClosing(TSioCustomComPort& closing);
    // The dispatcher the transfer started on while it still lives (the port
    // may have closed and freed it since); nullptr once it is gone.
    TSioBaseDispatcher* LiveDispatcher() const;

    std::unique_ptr<TProtocolRecord> rec_;
    std::shared_ptr<Window> window_;
    TSioCustomComPort* port_ = nullptr;
    TProtocolType type_ = ptNoProtocol;
    TSioAbstractStatus* status_ = nullptr;
    TSioProtocolLog* log_ = nullptr;
    TProtocolOptions opts_;
    bool speedPending_ = true;
    TProtocolStateProc started_ = nullptr;
    int startedOn_ = -1;  // the handle of the dispatcher the transfer started on
};

class TSioProtocol : public TSioCustomProtocol {
public:
    using TSioCustomProtocol::TSioCustomProtocol;
};

}  // namespace nv
