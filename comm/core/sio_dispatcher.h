#pragma once
// The engine behind every open port: the received-data ring, the transmit
// ring, timer, status and data triggers with their handlers, flow control and
// modem state, and the trace and dispatch log. Device operations are virtual;
// the serial device with its three threads implements them (sio_serial.h).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "comm/base/sio_errors.h"
#include "comm/core/sio_util.h"
#include "editor/base/window_messages.h"

namespace nv {

// Device event bits of a comm-event wait.
enum : uint32_t {
    EV_RXCHAR = 1, EV_CTS = 8, EV_DSR = 16, EV_RLSD = 32, EV_BREAK = 64, EV_ERR = 128, EV_RING = 256,
    EV_RINGTE = 8192,
};
constexpr uint32_t kDefaultEventMask = 505;

// Line-error bits of the error flags.
enum : uint32_t { CE_RXOVER = 1, CE_OVERRUN = 2, CE_RXPARITY = 4, CE_FRAME = 8, CE_BREAK = 16 };

// Modem-status bits.
enum : uint8_t {
    msDCTS = 1, msDDSR = 2, msTERI = 4, msDDCD = 8, msCTS = 16, msDSR = 32, msRI = 64, msDCD = 128,
};

// Status trigger kinds.
enum : int { stNotActive = 0, stModem = 1, stLine = 2, stOutBuffFree = 3, stOutBuffUsed = 4, stOutSent = 5 };

constexpr int kInputRingSize = 8192;
constexpr int kMaxTraceEntries = 4000000;
constexpr int kMaxLogSize = 16000000;
constexpr int kWindowSendTimeoutMs = 3000;

// The device's queue counts and hold flags.
struct TComStat {
    bool fCtsHold = false, fDsrHold = false, fXoffHold = false, fXoffSent = false;
    uint32_t cbInQue = 0, cbOutQue = 0;
};

// The device's line settings.
struct TDeviceSettings {
    uint32_t BaudRate = 19200;
    uint8_t ByteSize = 8;
    uint8_t Parity = 0;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
    uint8_t StopBits = 0;  // 0 one, 1 one and a half, 2 two
    bool fBinary = true, fParity = false, fDsrSensitivity = false, fTXContinueOnXoff = true, fNull = false;
    bool fOutxCtsFlow = false, fOutxDsrFlow = false;
    uint8_t fDtrControl = 1;  // 0 off, 1 on, 2 handshake
    uint8_t fRtsControl = 1;  // 0 off, 1 on, 2 handshake, 3 toggle
    bool fOutX = false, fInX = false;
    uint32_t XonLim = 0, XoffLim = 0;
    uint8_t XonChar = 17, XoffChar = 19;
    bool operator==(const TDeviceSettings&) const = default;
};

// A window that receives trigger messages on the user-interface thread.
class TTriggerWindow {
public:
    virtual ~TTriggerWindow() = default;
    virtual void TriggerMessage(uint32_t msg, uint32_t wParam, int32_t lParam) = 0;
};

using TTriggerHandler = std::function<void(uint32_t msg, uint32_t wParam, int32_t lParam)>;

// The triggers a port keeps across a close and a reopen.
struct TSavedTriggers;

class TSioBaseDispatcher {
public:
    explicit TSioBaseDispatcher(void* owner);
    virtual ~TSioBaseDispatcher();
    TSioBaseDispatcher(const TSioBaseDispatcher&) = delete;
    TSioBaseDispatcher& operator=(const TSioBaseDispatcher&) = delete;

    void* Owner() const { return owner_; }
    int Handle() const { return handle_; }
    int DeviceHandle() const { return deviceHandle_; }

    // Open and close.
    int OpenPort(const std::string& name, uint32_t baud, int parity, int dataBits, int stopBits, int inSize,
                 int outSize, bool dtr, bool rts);
    void ClosePort();
    // The open failed because the device refused us (permission), not
    // because another program holds it.
    bool OpenRefusedByPermission() const { return openRefused_; }
    int LastSystemError() const { return lastSystemError_; }

    // Received data.
    bool CharReady();
    int PeekChar(int n);
    int GetChar();
    int GetBlock(char* buffer, int count);
    // The next count bytes GetBlock would give, left unread; count or an
    // error as GetBlock.
    int PeekBlock(char* buffer, int count);
    int InBuffUsed();
    int InBuffFree();
    int FlushInBuffer();
    // The next pass gives the handlers a data notice for the bytes already
    // waiting in the input ring, as if they had just arrived: a handler that
    // let earlier notices pass (it wanted no bytes then) reads them now
    // rather than at the next byte the line brings, which may never come.
    void NoticeWaitingInput();

    // Transmitted data.
    int PutBlock(const char* data, int count);
    int PutChar(char c) { return PutBlock(&c, 1); }
    int OutBuffUsed();
    int OutBuffFree();
    int FlushOutBuffer();
    void GetBufferSizes(int& inSize, int& outSize) const {
        inSize = inQueueSize_;
        outSize = outSize_;
    }

    // Line and modem.
    int SetLine(uint32_t baud, int parity, int dataBits, int stopBits);
    void GetLine(uint32_t& baud, int& parity, int& dataBits, int& stopBits);
    int SetDTR(bool on);
    int SetRTS(bool on);
    uint8_t ReadModemStatus(uint8_t keepMask);
    int CheckCTS();
    int CheckDSR();
    int CheckDCD();
    int CheckRI();
    int GetLineError();
    bool CheckLineBreak();
    void SendBreak(int32_t ticks, bool yield);
    int SetHardwareFlowControl(int bufferFull, int bufferResume, uint32_t options);
    int GetHardwareFlowState();
    int SetSoftwareFlowControl(int bufferFull, int bufferResume, uint32_t options);
    int DisableSoftwareFlowControl();
    int GetSoftwareFlowState();
    int SetFlowChars(uint8_t xon, uint8_t xoff);
    void GetFlowOptions(uint32_t& hw, uint32_t& sw, uint8_t& xon, uint8_t& xoff);
    void SetOptionFlag(uint32_t mask, bool on);
    uint32_t OptionFlags() const { return optionFlags_; }
    int SetRS485(bool on);
    bool RS485() const { return rs485_; }

    // Triggers.
    int AddTimerTrigger();
    int AddStatusTrigger(int kind);
    int AddDataTrigger(const std::string& s, bool ignoreCase);
    int RemoveTrigger(int handle);
    int SetTimerTrigger(int handle, int32_t ticks, bool activate);
    int TimerTicksRemaining(int handle, int32_t& ticksLeft);
    int SetStatusTrigger(int handle, uint32_t value, bool activate);
    void SetLengthTrigger(int count);
    int LengthTrigger() const { return lengthTrigger_; }
    void RemoveAllTriggers();
    void SaveTriggers(TSavedTriggers& set);
    void RestoreTriggers(const TSavedTriggers& set);

    // Handlers. Procedures and event methods run on the dispatch thread;
    // windows are sent the message on the user-interface thread.
    void RegisterWndTriggerHandler(TTriggerWindow* window);
    void DeregisterWndTriggerHandler(TTriggerWindow* window);
    void RegisterProcTriggerHandler(const void* key, TTriggerHandler proc);
    void DeregisterProcTriggerHandler(const void* key);
    void RegisterEventTriggerHandler(const void* key, TTriggerHandler method);
    void DeregisterEventTriggerHandler(const void* key);
    void UpdateHandlerFlags(int kind);

    int SetDataPointer(void* p, int index);
    void* GetDataPointer(int index);

    // Dispatch passes (the dispatch thread runs them; tests drive them).
    void ProcessCommEvent(uint32_t mask);
    void ProcessTimeouts();
    bool FillInputRing();
    bool ScanDataTriggers();
    bool ScanStatusTriggers();
    bool ScanTimerTriggers();
    bool ScanAllTriggers();

    bool Delivering() const { return delivering_; }
    // Whether the calling thread runs this line's passes, so that a handler
    // pacing its output may hold it for a moment: it is delivering this
    // dispatcher's triggers, or the dispatcher runs no threads and whoever
    // calls it drives it. Any other thread (the user-interface thread that
    // starts a transfer) serves every line, and must not wait for one.
    bool CallerRunsPasses() const;
    bool ClosePending() const { return closePending_; }
    bool ThreadsRunning() const { return threadsRunning_; }
    bool MoreInputWaiting() const { return moreInputWaiting_; }

    // Trace.
    int StartTrace(int size);
    void AddTraceEntry(char kind, uint8_t byte);
    void ClearTrace();
    void PauseTrace();
    void ResumeTrace();
    void StopTrace();
    int WriteTrace(const std::string& fileName, bool append, bool hex);
    bool TracingOn() const { return tracingOn_; }
    bool HasTrace() const { return !traceBuffer_.empty(); }

    // Dispatch log.
    int StartLog(int size);
    void AddDispatchEntry(uint8_t type, uint8_t subtype, uint32_t dataLength, const void* data, uint32_t value);
    void ClearLog();
    void PauseLog();
    void ResumeLog();
    void StopLog();
    int WriteLog(const std::string& fileName, bool append, bool hex);
    bool LoggingOn() const { return loggingOn_; }
    bool HasLog() const { return !logBuffer_.empty(); }

    // Threads.
    virtual void StartThreads();
    virtual void StopThreads();
    void SetThreadPriorityBase(int base) { priorityBase_ = base; }

    // Device operations.
    virtual int DeviceEscape(int code) = 0;
    virtual int DeviceFlush(int queue) = 0;
    virtual uint32_t DeviceErrorStatus(TComStat& status) = 0;
    virtual int DeviceEventMask(uint32_t mask) { return 0; }
    virtual int DeviceGetState(TDeviceSettings& settings) = 0;
    virtual int DeviceRead(char* buffer, int count) = 0;
    virtual int DeviceSetState(const TDeviceSettings& settings) = 0;
    virtual int DeviceWrite(const char* data, int count);
    virtual int DeviceOpen(const std::string& name, int inSize, int outSize) = 0;
    virtual int DeviceClose() = 0;
    virtual bool DeviceSetQueues(int inSize, int outSize) { return true; }
    // The states of CTS, DSR, RI and DCD in bits 4..7; false when unknown.
    virtual bool DeviceModemStatus(uint8_t& states) = 0;
    virtual bool DeviceSetBreak(bool on) = 0;
    virtual bool DeviceSetRS485(bool on) { return false; }
    // Bytes the device driver holds that have not left the line yet.
    virtual int DeviceOutPending() { return 0; }
    virtual int ProcessCommunications();
    void ReleaseBuffers();

    // Test hooks: the transmit ring's indices.
    int TransmitHead() const { return txHead_; }
    int TransmitTail() const { return txTail_; }
    bool TransmitFull() const { return txFull_; }
    void SetTransmitIndicesForTesting(int head, int tail) {
        txHead_ = head;
        txTail_ = tail;
        txFull_ = false;
    }
    std::recursive_mutex& TriggerLock() { return triggerLock_; }

protected:
    struct TimerTrigger {
        int handle = 0;
        EventTimer timer;
        int32_t ticks = 0;
        bool active = false;
    };
    struct StatusTrigger {
        int handle = 0;
        int kind = 0;
        uint16_t value = 0;
        bool active = false;
        bool hit = false;
    };
    struct DataTrigger {
        int handle = 0;
        int length = 0;
        int32_t match[22] = {};
        bool matched = false;
        bool ignoreCase = false;
        char s[24] = {};
    };
    struct WndHandler {
        TTriggerWindow* window;
        bool deleted = false;
    };
    struct FnHandler {
        const void* key;
        TTriggerHandler fn;
        bool deleted = false;
    };

    friend struct TSavedTriggers;

    // Delivery of one trigger message to every handler.
    bool DeliverTrigger(uint32_t msg, uint32_t wParam, uint32_t data);
    int NewHandle();
    void StatusLoop();
    // Scans every kind of trigger until none fires or a close becomes
    // pending, looking at the input before a trigger fires a second time.
    void TriggerLoop();
    // Between two firings of one trigger within a loop of scans: takes what
    // the device received meanwhile into the ring and runs the data triggers
    // over the ring. false when a close became pending.
    bool LookAtInput();
    void ClearHits();
    bool FeedDataTrigger(DataTrigger& t, uint8_t c);
    int UnreadUpTo(int pos);  // unread bytes from the tail up to and including pos
    int InUsedRaw() const;
    // Under the input lock: whether this thread reads as the handler of a
    // data notice, and the bytes it may read now.
    bool ReadsAsHandler() const;
    int Readable() const;
    // Under the input lock: `count` bytes taken by a thread other than the
    // handler's.
    void TakeInput(int count);
    void AdvanceTail(int count);
    void RefreshErrorFlags();
    // Reads the device's error flags and queue status and merges them in.
    void QueryDevice(TComStat& st, int* queued);
    virtual int TxQueued() const;
    void AdvanceTxTail(int count);
    // Picks the contiguous stretch the output thread sends next (under the
    // output lock); false when nothing is queued.
    bool NextTxStretch(int& start, int& count);
    // The queued bytes as they lie in the ring, without moving them: `n1`
    // bytes from the tail, then `n2` from the ring's start (0 unless the data
    // wraps). Under the output lock; false when nothing is queued.
    bool TxHalves(int& start, int& n1, int& n2) const;
    // Called when a reader frees room while the device holds more input.
    virtual void InputRoomFreed() {}
    // Wakes the thread that runs the passes, when there is one.
    virtual void WakeDispatch() {}
    // Whether the device holds received bytes the ring has not taken yet
    // (looked at between the firings of a trigger its handler re-arms).
    virtual bool DeviceInputWaiting() { return false; }
    // Called by PutBlock when a previous write failed; returns and clears it.
    virtual bool TakeWriteFailure() { return false; }

    void* owner_;
    int handle_ = -1;
    int deviceHandle_ = -1;
    bool openRefused_ = false;
    int lastSystemError_ = 0;
    bool ringSeen_ = false;
    uint32_t errorFlags_ = 0;
    int inQueueSize_ = 0;
    int outSize_ = 0;
    uint8_t modemStatus_ = 0;
    TComStat comStat_;
    TDeviceSettings settings_;
    uint32_t lastBaud_ = 115200;
    uint32_t optionFlags_ = 0;
    bool dtrState_ = true, dtrFlow_ = false, rtsState_ = true, rtsFlow_ = false;
    bool rs485_ = false;
    bool portHandlerInstalled_ = false;
    std::atomic<bool> handlerServiceNeeded_{false};
    std::vector<WndHandler> wndHandlers_;
    std::vector<FnHandler> procHandlers_, eventHandlers_;
    std::vector<std::unique_ptr<TimerTrigger>> timerTriggers_;
    std::vector<std::unique_ptr<DataTrigger>> dataTriggers_;
    std::vector<std::unique_ptr<StatusTrigger>> statusTriggers_;
    int dataScanPos_ = 0;
    int lengthTrigger_ = 0;
    bool statusHit_ = false;
    int lastFired_ = 0;  // the trigger the last status or timer scan fired
    std::atomic<bool> inAvailDelivery_{false};
    // The thread that runs the handler being given a data notice (the
    // dispatch thread, or the user-interface thread for a window): only its
    // reads are counted instead of taken. Under the input lock.
    std::thread::id handlerThread_;
    int readCount_ = 0;
    int largestReadCount_ = 0;
    std::atomic<bool> inFull_{false};
    int lastNotified_ = 0;
    std::atomic<bool> noticeAsked_{false};
    std::atomic<bool> kill_{false};
    std::atomic<bool> threadsRunning_{false};
    int priorityBase_ = 0;
    std::recursive_mutex triggerLock_, outputLock_, inputLock_;
    std::vector<char> txRing_;
    int txHead_ = 0, txTail_ = 0;
    bool txFull_ = false;
    std::vector<char> inRing_;
    int inHead_ = 0, inTail_ = 0;
    std::atomic<bool> delivering_{false};
    bool handlerDeletionsPending_ = false;
    std::atomic<bool> closePending_{false};
    std::atomic<bool> moreInputWaiting_{false};
    std::atomic<bool> outputSent_{false};
    std::mutex releaseMutex_;
    bool buffersReleased_ = true;
    void* dataSlots_[3] = {nullptr, nullptr, nullptr};
    int handleCounter_ = 1;

    // Trace.
    bool tracingOn_ = false;
    std::vector<uint8_t> traceBuffer_;
    uint32_t tracePos_ = 0, traceSize_ = 0;
    bool traceWrapped_ = false;
    // Dispatch log.
    bool loggingOn_ = false;
    std::vector<uint8_t> logBuffer_;
    uint32_t logHead_ = 0, logTail_ = 0, logFree_ = 0, logSize_ = 0;
    uint32_t openTime_ = 0;

private:
    void LogWrite(const uint8_t* data, uint32_t count);
    bool LogReadOldest(uint8_t header[16], std::vector<uint8_t>& data);
};

struct TSavedTriggers {
    int lengthTrigger = 0;
    std::vector<TSioBaseDispatcher::TimerTrigger> timers;
    std::vector<TSioBaseDispatcher::DataTrigger> data;
    std::vector<TSioBaseDispatcher::StatusTrigger> status;
    bool HasTriggers() const { return lengthTrigger != 0 || !timers.empty() || !data.empty() || !status.empty(); }
    void Clear() {
        lengthTrigger = 0;
        timers.clear();
        data.clear();
        status.clear();
    }
};

// The process-wide list of dispatchers and its lock, held by the port's
// trigger window while it turns a message into events.
std::recursive_mutex& DispatcherListLock();
TSioBaseDispatcher* DispatcherByHandle(int handle);
// The open dispatcher of that class on that device handle, or null.
TSioBaseDispatcher* FindDispatcherByDevice(int deviceHandle, const std::type_info& cls);

}  // namespace nv
