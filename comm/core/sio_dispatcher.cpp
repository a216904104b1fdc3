#include "comm/core/sio_dispatcher.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <typeinfo>
#include <utility>

#include "platform/base/strings.h"
#include "platform/base/ui_dispatcher.h"

namespace nv {

namespace {

std::vector<TSioBaseDispatcher*>& DispatcherList() {
    static std::vector<TSioBaseDispatcher*> list;
    return list;
}

// The dispatcher whose trigger handlers this thread is running.
thread_local const TSioBaseDispatcher* tlDelivering = nullptr;

uint8_t UpChar(uint8_t c) { return static_cast<uint8_t>(platform::AnsiUpperCase(std::string(1, char(c)))[0]); }

}  // namespace

std::recursive_mutex& DispatcherListLock() {
    static std::recursive_mutex m;
    return m;
}

TSioBaseDispatcher* FindDispatcherByDevice(int deviceHandle, const std::type_info& cls) {
    static TSioBaseDispatcher* cache = nullptr;
    std::lock_guard<std::recursive_mutex> lock(DispatcherListLock());
    if (cache && cache->DeviceHandle() == deviceHandle && typeid(*cache) == cls &&
        std::find(DispatcherList().begin(), DispatcherList().end(), cache) != DispatcherList().end())
        return cache;
    for (TSioBaseDispatcher* d : DispatcherList())
        if (d && d->DeviceHandle() == deviceHandle && typeid(*d) == cls) return cache = d;
    return nullptr;
}

TSioBaseDispatcher* DispatcherByHandle(int handle) {
    std::lock_guard<std::recursive_mutex> lock(DispatcherListLock());
    auto& list = DispatcherList();
    if (handle < 0 || handle >= static_cast<int>(list.size())) return nullptr;
    return list[handle];
}

TSioBaseDispatcher::TSioBaseDispatcher(void* owner) : owner_(owner) {
    std::lock_guard<std::recursive_mutex> lock(DispatcherListLock());
    auto& list = DispatcherList();
    auto it = std::find(list.begin(), list.end(), nullptr);
    if (it != list.end()) {
        *it = this;
        handle_ = static_cast<int>(it - list.begin());
    } else {
        list.push_back(this);
        handle_ = static_cast<int>(list.size()) - 1;
    }
}

TSioBaseDispatcher::~TSioBaseDispatcher() {
    // A derived class closes its device in its own destructor; here only the
    // buffers and the list slot remain.
    ReleaseBuffers();
    std::lock_guard<std::recursive_mutex> lock(DispatcherListLock());
    auto& list = DispatcherList();
    if (handle_ >= 0 && handle_ < static_cast<int>(list.size()) && list[handle_] == this) list[handle_] = nullptr;
    while (!list.empty() && list.back() == nullptr) list.pop_back();
}

// ---------------------------------------------------------------------------
// Open and close

int TSioBaseDispatcher::OpenPort(const std::string& name, uint32_t baud, int parity, int dataBits, int stopBits,
                                 int inSize, int outSize, bool dtr, bool rts) {
    ringSeen_ = false;
    delivering_ = false;
    handlerDeletionsPending_ = false;
    openRefused_ = false;
    int dh = DeviceOpen(name, inSize, outSize);
    if (dh < 0) {
        int code = dh == -8 ? -8 : -lastSystemError_;
        if (code == 0) code = -162;
        ClosePort();
        return code;
    }
    deviceHandle_ = dh;
    if (!DeviceSetQueues(inSize, outSize)) {
        int code = lastSystemError_ ? -lastSystemError_ : -162;
        ClosePort();
        return code;
    }
    {
        std::lock_guard<std::recursive_mutex> li(inputLock_);
        std::lock_guard<std::recursive_mutex> lo(outputLock_);
        inRing_.assign(kInputRingSize, 0);
        txRing_.assign(outSize > 0 ? outSize : 1, 0);
        txHead_ = txTail_ = 0;
        txFull_ = false;
        inQueueSize_ = inSize;
        outSize_ = outSize > 0 ? outSize : 1;
        buffersReleased_ = false;
    }
    errorFlags_ = 0;
    moreInputWaiting_ = false;
    outputSent_ = false;
    closePending_ = false;
    inFull_ = false;
    readCount_ = 0;
    rs485_ = false;
    DeviceGetState(settings_);
    dtrState_ = dtr;
    rtsState_ = rts;
    SetDTR(dtr);
    SetRTS(rts);
    dataScanPos_ = 0;
    RemoveAllTriggers();
    inHead_ = inTail_ = 0;
    lastNotified_ = 0;
    statusHit_ = false;
    inAvailDelivery_ = false;
    settings_.fBinary = true;
    settings_.fParity = false;
    settings_.fDsrSensitivity = false;
    settings_.fTXContinueOnXoff = true;
    settings_.fNull = false;
    modemStatus_ = 0;
    ReadModemStatus(0xF0);
    lastBaud_ = 115200;
    int code = SetLine(baud, parity, dataBits, stopBits);
    if (code != 0) {
        ClosePort();
        return code;
    }
    RefreshErrorFlags();
    StopTrace();
    StopLog();
    openTime_ = MsClock();
    StartThreads();
    return 0;
}

void TSioBaseDispatcher::ClosePort() {
    if (deviceHandle_ != -1) {
        FlushOutBuffer();
        FlushInBuffer();
        DeviceClose();
    }
    if (delivering_) closePending_ = true;
    else ReleaseBuffers();
}

void TSioBaseDispatcher::ReleaseBuffers() {
    // Both a closing caller and the dispatch thread leaving after a close from
    // a handler may get here: the buffers go exactly once.
    // The threads are stopped with no lock held: the dispatch thread may
    // itself be on its way here.
    if (threadsRunning_) StopThreads();
    std::lock_guard<std::mutex> once(releaseMutex_);
    if (buffersReleased_) return;
    std::lock_guard<std::recursive_mutex> li(inputLock_);
    std::lock_guard<std::recursive_mutex> lo(outputLock_);
    std::vector<char>().swap(txRing_);
    std::vector<char>().swap(inRing_);
    txHead_ = txTail_ = inHead_ = inTail_ = 0;
    txFull_ = inFull_ = false;
    buffersReleased_ = true;
}

void TSioBaseDispatcher::StartThreads() {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    if (threadsRunning_) throw platform::Exception("Dispatcher already started");
    threadsRunning_ = true;
    kill_ = false;
}

void TSioBaseDispatcher::StopThreads() {
    if (!threadsRunning_) return;
    kill_ = true;
    threadsRunning_ = false;
}

int TSioBaseDispatcher::ProcessCommunications() {
    std::this_thread::yield();
    return 0;
}

// ---------------------------------------------------------------------------
// Received data

int TSioBaseDispatcher::InUsedRaw() const {
    if (inFull_) return kInputRingSize;
    int n = inHead_ - inTail_;
    return n < 0 ? n + kInputRingSize : n;
}

// While a data notice is delivered, its handlers each read the same bytes
// from the tail and the tail moves once, after the last of them. Any other
// thread (the user-interface thread polling the port, a cancel) takes bytes
// as usual, as long as no handler has read any yet; once one has, those
// bytes are the handlers' and the other thread finds nothing until the
// notice has been handled. No byte is read twice, none is skipped.
bool TSioBaseDispatcher::ReadsAsHandler() const {
    return inAvailDelivery_ && std::this_thread::get_id() == handlerThread_;
}

int TSioBaseDispatcher::Readable() const {
    int used = InUsedRaw();
    if (ReadsAsHandler()) return used - readCount_;
    if (inAvailDelivery_ && std::max(readCount_, largestReadCount_) > 0) return 0;
    return used;
}

void TSioBaseDispatcher::TakeInput(int count) {
    inTail_ = (inTail_ + count) % kInputRingSize;
    inFull_ = false;
}

bool TSioBaseDispatcher::CharReady() {
    std::lock_guard<std::recursive_mutex> lock(inputLock_);
    return Readable() > 0;
}

int TSioBaseDispatcher::PeekChar(int n) {
    std::lock_guard<std::recursive_mutex> lock(inputLock_);
    if (inRing_.empty() || n < 1 || InUsedRaw() < n) return ecBufferIsEmpty;
    return static_cast<uint8_t>(inRing_[(inTail_ + n - 1) % kInputRingSize]);
}

int TSioBaseDispatcher::GetChar() {
    char c;
    int r = GetBlock(&c, 1);
    return r < 0 ? r : static_cast<uint8_t>(c);
}

int TSioBaseDispatcher::GetBlock(char* buffer, int count) {
    bool roomFreed = false;
    {
        std::lock_guard<std::recursive_mutex> lock(inputLock_);
        if (inRing_.empty()) return ecBufferIsEmpty;
        const bool handler = ReadsAsHandler();
        if (count < 0 || Readable() < count) return ecBufferIsEmpty;
        int skip = handler ? readCount_ : 0;
        int from = (inTail_ + skip) % kInputRingSize;
        int first = std::min(count, kInputRingSize - from);
        std::memcpy(buffer, inRing_.data() + from, first);
        if (count > first) std::memcpy(buffer + first, inRing_.data(), count - first);
        if (handler) {
            readCount_ += count;
        } else if (count > 0) {
            TakeInput(count);
            roomFreed = moreInputWaiting_;
        }
        if (tracingOn_) {
            std::lock_guard<std::recursive_mutex> t(triggerLock_);
            for (int i = 0; i < count; ++i) AddTraceEntry('R', static_cast<uint8_t>(buffer[i]));
        }
    }
    if (roomFreed) InputRoomFreed();
    return count;
}

int TSioBaseDispatcher::PeekBlock(char* buffer, int count) {
    std::lock_guard<std::recursive_mutex> lock(inputLock_);
    if (inRing_.empty()) return ecBufferIsEmpty;
    if (count < 0 || Readable() < count) return ecBufferIsEmpty;
    int from = (inTail_ + (ReadsAsHandler() ? readCount_ : 0)) % kInputRingSize;
    int first = std::min(count, kInputRingSize - from);
    std::memcpy(buffer, inRing_.data() + from, first);
    if (count > first) std::memcpy(buffer + first, inRing_.data(), count - first);
    return count;
}

int TSioBaseDispatcher::InBuffUsed() {
    std::lock_guard<std::recursive_mutex> lock(inputLock_);
    return Readable();
}

int TSioBaseDispatcher::InBuffFree() {
    std::lock_guard<std::recursive_mutex> lock(inputLock_);
    return kInputRingSize - InUsedRaw() + (ReadsAsHandler() ? readCount_ : 0);
}

int TSioBaseDispatcher::FlushInBuffer() {
    int r = DeviceFlush(1);
    std::lock_guard<std::recursive_mutex> lock(inputLock_);
    if (ReadsAsHandler()) {
        largestReadCount_ = InUsedRaw();
    } else {
        // From another thread the bytes go at once; a handler still running
        // reads from the new tail.
        inTail_ = inHead_;
        readCount_ = largestReadCount_ = 0;
    }
    inFull_ = false;
    std::lock_guard<std::recursive_mutex> t(triggerLock_);
    for (auto& d : dataTriggers_) std::memset(d->match, 0, sizeof d->match);
    return r;
}

// ---------------------------------------------------------------------------
// Transmitted data

int TSioBaseDispatcher::TxQueued() const {
    if (txFull_) return outSize_;
    int n = txHead_ - txTail_;
    return n < 0 ? n + outSize_ : n;
}

void TSioBaseDispatcher::AdvanceTxTail(int count) {
    if (count <= 0) return;
    txTail_ += count;
    if (txTail_ >= outSize_) txTail_ -= outSize_;
    txFull_ = false;
    if (txTail_ == txHead_) txTail_ = txHead_ = 0;
}

bool TSioBaseDispatcher::NextTxStretch(int& start, int& count) {
    if (txRing_.empty() || (!txFull_ && txHead_ == txTail_)) return false;
    if (txTail_ < txHead_) {
        start = txTail_;
        count = txHead_ - txTail_;
    } else if (txHead_ != 0) {
        // The data wraps: move it so that it starts at 0 and send it in one go.
        int queued = TxQueued();
        std::vector<char> tmp(txRing_.begin(), txRing_.begin() + txHead_);
        std::memmove(txRing_.data(), txRing_.data() + txTail_, outSize_ - txTail_);
        std::memcpy(txRing_.data() + (outSize_ - txTail_), tmp.data(), tmp.size());
        txTail_ = 0;
        txHead_ = queued == outSize_ ? 0 : queued;
        start = 0;
        count = queued;
    } else {
        start = txTail_;
        count = outSize_ - txTail_;
    }
    return count > 0;
}

bool TSioBaseDispatcher::TxHalves(int& start, int& n1, int& n2) const {
    if (txRing_.empty() || (!txFull_ && txHead_ == txTail_)) return false;
    start = txTail_;
    if (txTail_ < txHead_) {
        n1 = txHead_ - txTail_;
        n2 = 0;
    } else {
        n1 = outSize_ - txTail_;
        n2 = txHead_;
    }
    return true;
}

int TSioBaseDispatcher::DeviceWrite(const char* data, int count) {
    std::lock_guard<std::recursive_mutex> lock(outputLock_);
    if (txRing_.empty()) return 0;
    int first = std::min(count, outSize_ - txHead_);
    std::memcpy(txRing_.data() + txHead_, data, first);
    if (count > first) std::memcpy(txRing_.data(), data + first, count - first);
    txHead_ += count;
    if (txHead_ >= outSize_) txHead_ -= outSize_;
    if (txHead_ == txTail_) txFull_ = true;
    return count;
}

int TSioBaseDispatcher::PutBlock(const char* data, int count) {
    if (count == 0) return 0;
    int written = 0;
    bool failed = false, failedBefore = false, tooSmall = false;
    uint32_t newErrors = 0;
    TComStat status;
    {
        std::lock_guard<std::recursive_mutex> lock(outputLock_);
        TComStat st;
        newErrors = DeviceErrorStatus(st);
        if (TakeWriteFailure()) {
            failedBefore = true;  // the queued bytes stay; the caller is told
        } else {
        int free = outSize_ - TxQueued();
        if (txRing_.empty() || free < count) {
            tooSmall = true;
        } else {
            written = DeviceWrite(data, count);
            if (written <= 0) {
                newErrors |= DeviceErrorStatus(st);
                failed = true;
                written = 0;
            }
            outputSent_ = true;
        }
        }
        status = st;
    }
    std::lock_guard<std::recursive_mutex> t(triggerLock_);
    errorFlags_ |= newErrors;
    comStat_ = status;
    if (failedBefore) return ecPutBlockFail;
    if (tooSmall) return ecOutputBufferTooSmall;
    AddDispatchEntry(1, 2, written, data, written);
    if (tracingOn_)
        for (int i = 0; i < written; ++i) AddTraceEntry('T', static_cast<uint8_t>(data[i]));
    return failed ? ecPutBlockFail : 0;
}

void TSioBaseDispatcher::QueryDevice(TComStat& st, int* queued) {
    uint32_t e;
    {
        std::lock_guard<std::recursive_mutex> lock(outputLock_);
        e = DeviceErrorStatus(st);
        if (queued) *queued = TxQueued();
    }
    // The output lock and the trigger lock are never held together.
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    errorFlags_ = (errorFlags_ | e) & 0x1F;
    comStat_ = st;
}

int TSioBaseDispatcher::OutBuffUsed() {
    TComStat st;
    int queued = 0;
    QueryDevice(st, &queued);
    return queued;
}

int TSioBaseDispatcher::OutBuffFree() { return outSize_ - OutBuffUsed(); }

int TSioBaseDispatcher::FlushOutBuffer() { return DeviceFlush(0); }

// ---------------------------------------------------------------------------
// Line and modem

int TSioBaseDispatcher::SetLine(uint32_t baud, int parity, int dataBits, int stopBits) {
    TDeviceSettings want;
    {
        std::lock_guard<std::recursive_mutex> lock(triggerLock_);
        DeviceGetState(settings_);
        want = settings_;
        if (baud != 0) want.BaudRate = baud;
        if (parity != 5) want.Parity = static_cast<uint8_t>(parity);
        if (dataBits != 9) want.ByteSize = static_cast<uint8_t>(dataBits);
        if (stopBits != 3) want.StopBits = stopBits <= 1 ? 0 : 2;
        if (want.ByteSize == 5) want.StopBits = 1;
        if (want.BaudRate == settings_.BaudRate && want.Parity == settings_.Parity &&
            want.ByteSize == settings_.ByteSize && want.StopBits == settings_.StopBits)
            return 0;
    }
    // Let the output drain, then the time of 18 characters at the old rate.
    for (int i = 0; i < 5000 && OutBuffUsed() != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    {
        uint32_t bits = settings_.ByteSize + 2 + (settings_.Parity ? 1 : 0) + (settings_.StopBits ? 1 : 0);
        int64_t t = int64_t(10000000 / (lastBaud_ ? lastBaud_ : 115200)) * bits * 18;
        if (t < 10000) t *= 2;
        std::this_thread::sleep_for(std::chrono::milliseconds((t + 9999) / 10000));
    }
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    DeviceGetState(settings_);
    TDeviceSettings s = settings_;
    s.BaudRate = want.BaudRate;
    s.Parity = want.Parity;
    s.ByteSize = want.ByteSize;
    s.StopBits = want.StopBits;
    s.fParity = s.Parity != 0;
    int r = DeviceSetState(s);
    if (r != 0) return r;
    settings_ = s;
    lastBaud_ = s.BaudRate;
    SetDTR(dtrState_);
    if (!rs485_) SetRTS(rtsState_);
    return 0;
}

void TSioBaseDispatcher::GetLine(uint32_t& baud, int& parity, int& dataBits, int& stopBits) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    DeviceGetState(settings_);
    static const uint32_t codes[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 0, 0, 38400,
                                     0, 0, 0, 56000, 0, 0, 0, 128000, 0, 0, 0, 256000};
    baud = settings_.BaudRate;
    if (baud >= 65296 && baud <= 65319 && codes[baud - 65296] != 0) baud = codes[baud - 65296];
    else if (baud == 65279) baud = 115200;
    parity = settings_.Parity;
    dataBits = settings_.ByteSize;
    stopBits = settings_.StopBits == 0 ? 1 : 2;
}

int TSioBaseDispatcher::SetDTR(bool on) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    if (dtrFlow_) return 1;
    dtrState_ = on;
    return DeviceEscape(on ? 5 : 6) == 0 ? 0 : ecBadArgument;
}

int TSioBaseDispatcher::SetRTS(bool on) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    if (rtsFlow_) return 1;
    rtsState_ = on;
    return DeviceEscape(on ? 3 : 4) == 0 ? 0 : ecBadArgument;
}

uint8_t TSioBaseDispatcher::ReadModemStatus(uint8_t keepMask) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    uint8_t states = 0;
    if (DeviceModemStatus(states)) modemStatus_ = static_cast<uint8_t>((modemStatus_ & 0x0F) | (states & 0xF0));
    if (ringSeen_) {
        ringSeen_ = false;
        modemStatus_ |= msTERI;
    }
    uint8_t result = modemStatus_;
    modemStatus_ &= keepMask;
    return result;
}

namespace {
int TakeBit(uint8_t& status, uint8_t state, uint8_t change) {
    int r = (status & state) ? 1 : 0;
    status = static_cast<uint8_t>(status & ~change);
    return r;
}
}  // namespace

int TSioBaseDispatcher::CheckCTS() {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    ReadModemStatus(0xFF);
    return TakeBit(modemStatus_, msCTS, msDCTS);
}
int TSioBaseDispatcher::CheckDSR() {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    ReadModemStatus(0xFF);
    return TakeBit(modemStatus_, msDSR, msDDSR);
}
int TSioBaseDispatcher::CheckDCD() {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    ReadModemStatus(0xFF);
    return TakeBit(modemStatus_, msDCD, msDDCD);
}
int TSioBaseDispatcher::CheckRI() {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    ReadModemStatus(0xFF);
    return TakeBit(modemStatus_, msTERI, msTERI);
}

int TSioBaseDispatcher::GetLineError() {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    int code = 0;
    if (errorFlags_ & CE_RXOVER) code = 1;
    else if (errorFlags_ & CE_OVERRUN) code = 2;
    else if (errorFlags_ & CE_RXPARITY) code = 3;
    else if (errorFlags_ & CE_FRAME) code = 4;
    else if (errorFlags_ & CE_BREAK) code = 9;
    if (code) errorFlags_ &= ~(CE_RXOVER | CE_OVERRUN | CE_RXPARITY | CE_FRAME);
    return code;
}

bool TSioBaseDispatcher::CheckLineBreak() {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    bool b = (errorFlags_ & CE_BREAK) != 0;
    errorFlags_ &= ~CE_BREAK;
    return b;
}

void TSioBaseDispatcher::SendBreak(int32_t ticks, bool yield) {
    DeviceSetBreak(true);
    DelayTicks(ticks, yield);
    DeviceSetBreak(false);
}

int TSioBaseDispatcher::SetHardwareFlowControl(int bufferFull, int bufferResume, uint32_t options) {
    if (bufferFull < bufferResume || bufferFull > inQueueSize_) return ecBadArgument;
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    DeviceGetState(settings_);
    TDeviceSettings s = settings_;
    s.fOutxCtsFlow = s.fOutxDsrFlow = false;
    dtrFlow_ = rtsFlow_ = false;
    if (options & 1) {
        s.fDtrControl = 2;
        dtrFlow_ = true;
    } else {
        s.fDtrControl = dtrState_ ? 1 : 0;
    }
    if (options & 2) {
        s.fRtsControl = 2;
        rtsFlow_ = true;
    } else {
        s.fRtsControl = rtsState_ ? 1 : 0;
    }
    if (rs485_) {
        s.fRtsControl = 3;
        rtsFlow_ = true;
    }
    s.XoffLim = static_cast<uint32_t>(inQueueSize_ - bufferFull);
    s.XonLim = static_cast<uint32_t>(bufferResume);
    if (options & 4) s.fOutxDsrFlow = true;
    if (options & 8) s.fOutxCtsFlow = true;
    int r = DeviceSetState(s);
    if (r == 0) settings_ = s;
    return r;
}

int TSioBaseDispatcher::GetHardwareFlowState() {
    TComStat st;
    QueryDevice(st, nullptr);
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    const TDeviceSettings& s = settings_;
    bool dtrHs = s.fDtrControl == 2, rtsHs = s.fRtsControl == 2;
    if (!dtrHs && !rtsHs && !s.fOutxDsrFlow && !s.fOutxCtsFlow) return 1;
    if (!dtrHs && !rtsHs) return 2;
    if (s.fOutxCtsFlow && st.fCtsHold) return 4;
    if (s.fOutxDsrFlow && st.fDsrHold) return 3;
    return 2;
}

int TSioBaseDispatcher::SetSoftwareFlowControl(int bufferFull, int bufferResume, uint32_t options) {
    if (bufferFull < bufferResume || bufferFull > inQueueSize_) return ecBadArgument;
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    DeviceGetState(settings_);
    TDeviceSettings s = settings_;
    if (options & 2) {
        s.fInX = true;
        s.XoffLim = static_cast<uint32_t>(inQueueSize_ - bufferFull);
        s.XonLim = static_cast<uint32_t>(bufferResume);
    }
    if (options & 1) s.fOutX = true;
    if (options & 3) {
        s.XonChar = 17;
        s.XoffChar = 19;
    }
    int r = DeviceSetState(s);
    if (r == 0) settings_ = s;
    return r;
}

int TSioBaseDispatcher::DisableSoftwareFlowControl() {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    DeviceGetState(settings_);
    TDeviceSettings s = settings_;
    s.fInX = s.fOutX = false;
    int r = DeviceSetState(s);
    if (r == 0) settings_ = s;
    return r;
}

int TSioBaseDispatcher::GetSoftwareFlowState() {
    TComStat st;
    QueryDevice(st, nullptr);
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    if (!settings_.fInX && !settings_.fOutX) return 1;
    if (st.fXoffHold && st.fXoffSent) return 8;
    if (st.fXoffSent) return 7;
    if (st.fXoffHold) return 6;
    return 2;
}

int TSioBaseDispatcher::SetFlowChars(uint8_t xon, uint8_t xoff) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    DeviceGetState(settings_);
    TDeviceSettings s = settings_;
    s.XonChar = xon;
    s.XoffChar = xoff;
    int r = DeviceSetState(s);
    if (r == 0) settings_ = s;
    return r;
}

void TSioBaseDispatcher::GetFlowOptions(uint32_t& hw, uint32_t& sw, uint8_t& xon, uint8_t& xoff) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    DeviceGetState(settings_);
    hw = 0;
    if (settings_.fDtrControl == 2) hw |= 1;
    if (settings_.fRtsControl == 2) hw |= 2;
    if (settings_.fOutxDsrFlow) hw |= 4;
    if (settings_.fOutxCtsFlow) hw |= 8;
    sw = (settings_.fOutX ? 1u : 0u) | (settings_.fInX ? 2u : 0u);
    xon = settings_.XonChar;
    xoff = settings_.XoffChar;
}

void TSioBaseDispatcher::SetOptionFlag(uint32_t mask, bool on) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    if (on) optionFlags_ |= mask;
    else optionFlags_ &= ~mask;
}

int TSioBaseDispatcher::SetRS485(bool on) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    rs485_ = on;
    if (!DeviceSetRS485(on) && on) {
        // Without the driver's direction control the line still works; RTS
        // is then left to the caller.
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Handlers

void TSioBaseDispatcher::RegisterWndTriggerHandler(TTriggerWindow* window) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    wndHandlers_.push_back({window});
    AddDispatchEntry(7, 17, 0, nullptr, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)));
    UpdateHandlerFlags(0);
}

void TSioBaseDispatcher::RegisterProcTriggerHandler(const void* key, TTriggerHandler proc) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    procHandlers_.push_back({key, std::move(proc)});
    AddDispatchEntry(7, 18, 0, nullptr, 0);
    UpdateHandlerFlags(0);
}

void TSioBaseDispatcher::RegisterEventTriggerHandler(const void* key, TTriggerHandler method) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    eventHandlers_.push_back({key, std::move(method)});
    AddDispatchEntry(7, 19, 0, nullptr, 0);
    UpdateHandlerFlags(0);
}

void TSioBaseDispatcher::DeregisterWndTriggerHandler(TTriggerWindow* window) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    for (auto it = wndHandlers_.begin(); it != wndHandlers_.end(); ++it) {
        if (it->window != window || it->deleted) continue;
        if (delivering_) {
            it->deleted = true;
            handlerDeletionsPending_ = true;
        } else {
            wndHandlers_.erase(it);
        }
        AddDispatchEntry(8, 17, 0, nullptr, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)));
        break;
    }
    UpdateHandlerFlags(0);
}

namespace {
template <class List>
bool DeregisterFn(List& list, const void* key, bool delivering, bool& pending) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->key != key || it->deleted) continue;
        if (delivering) {
            it->deleted = true;
            pending = true;
        } else {
            list.erase(it);
        }
        return true;
    }
    return false;
}
}  // namespace

void TSioBaseDispatcher::DeregisterProcTriggerHandler(const void* key) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    if (DeregisterFn(procHandlers_, key, delivering_, handlerDeletionsPending_)) AddDispatchEntry(8, 18, 0, nullptr, 0);
    UpdateHandlerFlags(0);
}

void TSioBaseDispatcher::DeregisterEventTriggerHandler(const void* key) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    if (DeregisterFn(eventHandlers_, key, delivering_, handlerDeletionsPending_))
        AddDispatchEntry(8, 19, 0, nullptr, 0);
    UpdateHandlerFlags(0);
}

void TSioBaseDispatcher::UpdateHandlerFlags(int kind) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    if (kind == 1) {
        portHandlerInstalled_ = true;
        handlerServiceNeeded_ = true;
        return;
    }
    if (kind == 2) portHandlerInstalled_ = false;
    auto live = [](const auto& list) {
        return std::count_if(list.begin(), list.end(), [](const auto& h) { return !h.deleted; });
    };
    handlerServiceNeeded_ = live(wndHandlers_) > 1 || live(procHandlers_) > 0 || live(eventHandlers_) > 0 ||
                            portHandlerInstalled_;
}

int TSioBaseDispatcher::SetDataPointer(void* p, int index) {
    if (index < 1 || index > 3) return ecBadArgument;
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    dataSlots_[index - 1] = p;
    return 0;
}

void* TSioBaseDispatcher::GetDataPointer(int index) {
    if (index < 1 || index > 3) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    return dataSlots_[index - 1];
}

// ---------------------------------------------------------------------------
// Delivery

bool TSioBaseDispatcher::CallerRunsPasses() const { return !threadsRunning_ || tlDelivering == this; }

bool TSioBaseDispatcher::DeliverTrigger(uint32_t msg, uint32_t wParam, uint32_t data) {
    if (!handlerServiceNeeded_) return true;
    bool result = true;
    int32_t lParam;
    std::vector<FnHandler> events, procs;
    std::vector<TTriggerWindow*> windows;
    {
        std::lock_guard<std::recursive_mutex> li(inputLock_);
        largestReadCount_ = readCount_ = 0;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(triggerLock_);
        delivering_ = true;
        inAvailDelivery_ = msg == kMsgTriggerAvail || msg == kMsgTriggerData;
        lParam = static_cast<int32_t>(static_cast<uint32_t>(handle_) << 16 | (data & 0xFFFF));
        for (auto& h : eventHandlers_)
            if (!h.deleted) events.push_back(h);
        for (auto& h : procHandlers_)
            if (!h.deleted && h.fn) procs.push_back(h);
        if (wndHandlers_.size() > 1 || portHandlerInstalled_)
            for (auto& h : wndHandlers_)
                if (!h.deleted) windows.push_back(h.window);
    }
    auto stillRegistered = [&](auto& list, const void* key) {
        std::lock_guard<std::recursive_mutex> lock(triggerLock_);
        for (auto& h : list)
            if (h.key == key && !h.deleted) return true;
        return false;
    };
    bool closed = false;
    // The handler's own reads are counted on the thread that runs it.
    auto readsHere = [this] {
        std::lock_guard<std::recursive_mutex> li(inputLock_);
        handlerThread_ = std::this_thread::get_id();
    };
    auto runOne = [&](const std::function<void()>& call) {
        {
            std::lock_guard<std::recursive_mutex> li(inputLock_);
            readCount_ = 0;
            handlerThread_ = std::this_thread::get_id();
        }
        struct Mark {
            const TSioBaseDispatcher* outer;
            ~Mark() { tlDelivering = outer; }
        } mark{std::exchange(tlDelivering, this)};
        call();
        if (closePending_) {
            closed = true;
            return;
        }
        std::lock_guard<std::recursive_mutex> li(inputLock_);
        largestReadCount_ = std::max(largestReadCount_, readCount_);
    };
    for (auto& h : events) {
        if (closed) break;
        if (!stillRegistered(eventHandlers_, h.key)) continue;
        runOne([&] { h.fn(msg, wParam, lParam); });
    }
    for (auto& h : procs) {
        if (closed) break;
        if (!stillRegistered(procHandlers_, h.key)) continue;
        runOne([&] { h.fn(msg, wParam, lParam); });
    }
    for (TTriggerWindow* w : windows) {
        if (closed) break;
        {
            std::lock_guard<std::recursive_mutex> lock(triggerLock_);
            bool live = false;
            for (auto& h : wndHandlers_) live |= h.window == w && !h.deleted;
            if (!live) continue;
        }
        // Sent to the window's thread; the dispatch thread holds no lock while
        // it waits, at most 3000 ms, and gives up early when the threads are
        // being stopped (the stopping thread does not run messages).
        runOne([&] {
            auto& ui = platform::CurrentUiDispatcher();
            // Once the window's handler has returned, the user-interface
            // thread is no handler any more, though the dispatch thread has
            // not yet closed the notice: its next flush must flush, and its
            // next read (a transfer it starts) must not see the notice's
            // bytes as still its own.
            auto fn = [this, w, msg, wParam, lParam, &readsHere] {
                readsHere();
                w->TriggerMessage(msg, wParam, lParam);
                std::lock_guard<std::recursive_mutex> li(inputLock_);
                handlerThread_ = std::thread::id();
            };
            for (int waited = 0; waited < kWindowSendTimeoutMs && !kill_; waited += 100)
                if (ui.Send(fn, std::min(100, kWindowSendTimeoutMs - waited))) break;
        });
    }
    if (closed) {
        result = false;
    } else if (inAvailDelivery_) {
        bool roomFreed = false;
        {
            std::lock_guard<std::recursive_mutex> li(inputLock_);
            inAvailDelivery_ = false;
            if (largestReadCount_ > 0 && !inRing_.empty()) {
                TakeInput(std::min(largestReadCount_, InUsedRaw()));
                roomFreed = moreInputWaiting_;
            }
            if (msg == kMsgTriggerAvail && static_cast<uint32_t>(largestReadCount_) != wParam) result = false;
        }
        if (roomFreed) InputRoomFreed();
    }
    {
        std::lock_guard<std::recursive_mutex> li(inputLock_);
        inAvailDelivery_ = false;
        readCount_ = 0;
        handlerThread_ = std::thread::id();
    }
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    delivering_ = false;
    if (handlerDeletionsPending_) {
        std::erase_if(wndHandlers_, [](const auto& h) { return h.deleted; });
        std::erase_if(procHandlers_, [](const auto& h) { return h.deleted; });
        std::erase_if(eventHandlers_, [](const auto& h) { return h.deleted; });
        handlerDeletionsPending_ = false;
        UpdateHandlerFlags(0);
    }
    return result;
}

// ---------------------------------------------------------------------------
// Scans

bool TSioBaseDispatcher::FeedDataTrigger(DataTrigger& t, uint8_t c) {
    if (t.ignoreCase) c = UpChar(c);
    const uint8_t* s = reinterpret_cast<const uint8_t*>(t.s);
    int n = t.length;
    bool restartSeen = false, look = true, matched = false;
    for (int i = 0; i < n; ++i) {
        int32_t& k = t.match[i];
        if (look) {
            if (s[k] == c) {
                if (k == n - 1) {
                    matched = true;
                    std::memset(t.match, 0, sizeof t.match);
                } else {
                    ++k;
                }
            } else if (s[0] == c) {
                k = 1;
                restartSeen = true;
            } else {
                k = 0;
            }
        }
        if (k == 1) restartSeen = true;
        if (i == n - 1) look = false;
        else if (restartSeen) look = t.match[i + 1] != 0;
        else look = t.match[i + 1] != 0 || s[0] == c;
    }
    return matched;
}

int TSioBaseDispatcher::UnreadUpTo(int pos) {
    int n = pos - inTail_ + 1;
    if (n <= 0) n += kInputRingSize;
    if (n > kInputRingSize) n -= kInputRingSize;
    return n - (inAvailDelivery_ ? readCount_ : 0);
}

bool TSioBaseDispatcher::ScanDataTriggers() {
    int matchPos = -1, longest = 0, wAvail = -1;
    std::vector<std::pair<int, int>> fired;
    {
        std::lock_guard<std::recursive_mutex> li(inputLock_);
        std::lock_guard<std::recursive_mutex> lock(triggerLock_);
        if (inRing_.empty()) return false;
        bool any = false;
        if (!dataTriggers_.empty()) {
            int used = InUsedRaw();
            int scanned = dataScanPos_ - inTail_;
            if (scanned < 0) scanned += kInputRingSize;
            int toScan = used - scanned;
            if (inFull_ && dataScanPos_ == inTail_) toScan = used;
            for (int step = 0; step < toScan && !any; ++step) {
                int a = (dataScanPos_ + step) % kInputRingSize;
                uint8_t c = static_cast<uint8_t>(inRing_[a]);
                for (auto& t : dataTriggers_) {
                    if (t->length == 0) continue;
                    if (!t->matched && FeedDataTrigger(*t, c)) t->matched = true;
                    if (t->matched) {
                        any = true;
                        longest = std::max(longest, t->length);
                    }
                }
                if (any) matchPos = a;
            }
        }
        if (any) {
            int a = matchPos;
            if (lengthTrigger_ != 0 && a != lastNotified_ && UnreadUpTo(a) - longest >= lengthTrigger_) {
                int before = (a - longest + kInputRingSize) % kInputRingSize;
                wAvail = UnreadUpTo(before);
                dataScanPos_ = lastNotified_ = a;
            }
            for (int i = static_cast<int>(dataTriggers_.size()) - 1; i >= 0; --i) {
                auto& t = dataTriggers_[i];
                if (t->matched) {
                    t->matched = false;
                    fired.emplace_back(t->handle, t->length);
                }
            }
            dataScanPos_ = (a + 1) % kInputRingSize;
        } else {
            dataScanPos_ = inHead_;
            if (lengthTrigger_ != 0 && dataScanPos_ != lastNotified_) {
                int used = InUsedRaw() - (inAvailDelivery_ ? readCount_ : 0);
                if (used >= lengthTrigger_) {
                    lastNotified_ = dataScanPos_;
                    wAvail = used;
                }
            }
        }
    }
    if (matchPos < 0) {
        if (wAvail < 0) return false;
        AddDispatchEntry(2, 5, 0, nullptr, wAvail);
        return DeliverTrigger(kMsgTriggerAvail, wAvail, 0);
    }
    bool result = true;
    if (wAvail >= 0) {
        AddDispatchEntry(2, 5, 0, nullptr, wAvail);
        result = DeliverTrigger(kMsgTriggerAvail, wAvail, 0);
        if (closePending_) return false;
    }
    for (auto& [h, len] : fired) {
        AddDispatchEntry(2, 7, 0, nullptr, h);
        result = DeliverTrigger(kMsgTriggerData, h, len);
        if (closePending_) return false;
    }
    return result;
}

bool TSioBaseDispatcher::ScanStatusTriggers() {
    int handle = 0;
    uint32_t data = 0;
    int used = OutBuffUsed();  // taken before the trigger lock
    {
        std::lock_guard<std::recursive_mutex> lock(triggerLock_);
        for (auto& t : statusTriggers_) {
            if (!t->active || t->hit) continue;
            bool fire = false;
            switch (t->kind) {
            case stModem: {
                uint8_t mask = static_cast<uint8_t>(t->value >> 8), snap = static_cast<uint8_t>(t->value);
                fire = ((snap ^ modemStatus_) & mask) != 0;
                break;
            }
            case stLine: fire = (t->value & errorFlags_) != 0; break;
            case stOutBuffFree: {
                int free = outSize_ - used;
                fire = free >= t->value;
                data = static_cast<uint32_t>(free);
                break;
            }
            case stOutBuffUsed: {
                fire = used <= t->value;
                data = static_cast<uint32_t>(used);
                break;
            }
            case stOutSent: fire = outputSent_.exchange(false); break;
            default: break;
            }
            if (fire) {
                t->active = false;
                t->hit = true;
                statusHit_ = true;
                handle = t->handle;
                if (t->kind != stOutBuffFree && t->kind != stOutBuffUsed) data = 0;
                break;
            }
        }
        if (!handle) return false;
        lastFired_ = handle;
        AddDispatchEntry(2, 8, 0, nullptr, handle);
    }
    return DeliverTrigger(kMsgTriggerStatus, handle, data);
}

bool TSioBaseDispatcher::ScanTimerTriggers() {
    int handle = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(triggerLock_);
        for (auto& t : timerTriggers_)
            if (t->active && TimerExpired(t->timer)) {
                t->active = false;
                handle = t->handle;
                break;
            }
        if (!handle) return false;
        lastFired_ = handle;
        AddDispatchEntry(2, 6, 0, nullptr, handle);
    }
    return DeliverTrigger(kMsgTriggerTimer, handle, 0);
}

bool TSioBaseDispatcher::ScanAllTriggers() {
    if (ScanTimerTriggers()) return true;
    if (ScanStatusTriggers()) return true;
    return ScanDataTriggers();
}

void TSioBaseDispatcher::ClearHits() {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    if (!statusHit_) return;
    for (auto& t : statusTriggers_) t->hit = false;
    statusHit_ = false;
}

namespace {
// The triggers one loop of scans has fired. A trigger that fires again in
// the same loop was re-armed by its handler while its condition still holds
// (an output-room trigger of a sender the line keeps up with): such a loop
// could go on for good, so the input is looked at before it goes on. A loop
// of different triggers firing once each goes on as it always did.
class LoopFirings {
public:
    // Whether `handle` fired before in this loop (also once the record is full).
    bool Again(int handle) {
        for (int i = 0; i < count_; ++i)
            if (handles_[i] == handle) return true;
        if (count_ == kMax) return true;
        handles_[count_++] = handle;
        return false;
    }

private:
    static constexpr int kMax = 8;
    int handles_[kMax] = {};
    int count_ = 0;
};
}  // namespace

void TSioBaseDispatcher::StatusLoop() {
    if (delivering_) return;
    LoopFirings firings;
    while (ScanStatusTriggers()) {
        if (closePending_) return;
        if (firings.Again(lastFired_) && !LookAtInput()) return;
    }
}

void TSioBaseDispatcher::TriggerLoop() {
    LoopFirings firings;
    for (;;) {
        {
            std::lock_guard<std::recursive_mutex> lock(triggerLock_);
            lastFired_ = 0;
        }
        if (!ScanAllTriggers() || closePending_) return;
        int fired;
        {
            std::lock_guard<std::recursive_mutex> lock(triggerLock_);
            fired = lastFired_;
        }
        // 0: a data trigger fired, which takes new bytes to fire again.
        if (fired != 0 && firings.Again(fired) && !LookAtInput()) return;
    }
}

bool TSioBaseDispatcher::LookAtInput() {
    if (!inFull_ && DeviceInputWaiting()) FillInputRing();
    while (ScanDataTriggers())
        if (closePending_) return false;
    return !closePending_;
}

void TSioBaseDispatcher::RefreshErrorFlags() {
    TComStat st;
    QueryDevice(st, nullptr);
}

void TSioBaseDispatcher::ProcessCommEvent(uint32_t mask) {
    if (mask & (EV_CTS | EV_DSR | EV_RLSD | EV_RING | EV_RINGTE)) {
        {
            std::lock_guard<std::recursive_mutex> lock(triggerLock_);
            if (mask & (EV_RING | EV_RINGTE)) ringSeen_ = true;
            uint8_t old = modemStatus_ & 0xF0;
            ReadModemStatus(0xFF);
            uint8_t changed = static_cast<uint8_t>(((old ^ modemStatus_) & 0xF0) >> 4);
            modemStatus_ |= changed;
        }
        StatusLoop();
        if (closePending_) return;
        ClearHits();
    }
    if (mask & (EV_BREAK | EV_ERR)) {
        RefreshErrorFlags();
        StatusLoop();
        if (closePending_) return;
        ClearHits();
    }
    if (mask & EV_RXCHAR) {
        FillInputRing();
        if (!delivering_) {
            StatusLoop();
            if (closePending_) return;
            while (ScanDataTriggers())
                if (closePending_) return;
        }
        ClearHits();
    }
}

void TSioBaseDispatcher::NoticeWaitingInput() {
    {
        std::lock_guard<std::recursive_mutex> li(inputLock_);
        std::lock_guard<std::recursive_mutex> lock(triggerLock_);
        // No scan position equals it: the next scan notifies what is unread.
        lastNotified_ = -1;
    }
    noticeAsked_ = true;
    WakeDispatch();
}

void TSioBaseDispatcher::ProcessTimeouts() {
    if (closePending_ || delivering_) return;
    if (noticeAsked_.exchange(false))
        while (ScanDataTriggers())
            if (closePending_) return;
    {
        std::lock_guard<std::recursive_mutex> lock(triggerLock_);
        statusHit_ = false;
    }
    LoopFirings firings;
    for (;;) {
        bool fired = ScanStatusTriggers();
        if (!fired) fired = ScanTimerTriggers();
        if (!fired || closePending_) break;
        if (firings.Again(lastFired_) && !LookAtInput()) break;
    }
    ClearHits();
}

bool TSioBaseDispatcher::FillInputRing() {
    std::lock_guard<std::recursive_mutex> li(inputLock_);
    if (inRing_.empty()) return false;
    TComStat st;
    if (inFull_) {
        if (!moreInputWaiting_) {
            QueryDevice(st, nullptr);
            if (st.cbInQue > 0) moreInputWaiting_ = true;
        }
        return true;
    }
    RefreshErrorFlags();
    {
        std::lock_guard<std::recursive_mutex> lock(triggerLock_);
        st = comStat_;
    }
    if (st.cbInQue == 0) return false;
    int used = InUsedRaw();
    int free = kInputRingSize - used;
    int contiguous = inHead_ >= inTail_ ? kInputRingSize - inHead_ : inTail_ - inHead_;
    int amount;
    if (static_cast<int>(st.cbInQue) > free) {
        moreInputWaiting_ = true;
        amount = free;
    } else {
        moreInputWaiting_ = false;
        amount = static_cast<int>(st.cbInQue);
    }
    auto readAt = [&](int want) {
        int got = DeviceRead(inRing_.data() + inHead_, want);
        if (got < 0) {
            got = 0;
            DeviceEventMask(0xFFFFFFFF);
        }
        if (got > 0) {
            std::lock_guard<std::recursive_mutex> lock(triggerLock_);
            AddDispatchEntry(1, 1, got, inRing_.data() + inHead_, got);
        }
        inHead_ += got;
        if (inHead_ >= kInputRingSize) inHead_ = 0;
        if (got > 0) {
            inFull_ = inHead_ == inTail_;
            // A whole ring of new bytes ends where the last notice was given:
            // without this they would look like no news, and a full ring
            // that nobody is told about is never read again.
            std::lock_guard<std::recursive_mutex> lock(triggerLock_);
            if (inHead_ == lastNotified_) lastNotified_ = -1;
        }
        return got;
    };
    if (contiguous != 0) {
        int first = std::min(amount, contiguous);
        int got = readAt(first);
        if (got == first && amount > contiguous) readAt(amount - contiguous);
    }
    return true;
}

}  // namespace nv
