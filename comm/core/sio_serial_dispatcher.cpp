#include "comm/core/sio_serial_dispatcher.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "platform/base/exception.h"
#include "platform/base/strings.h"

namespace nv {

namespace {
constexpr int kWaitMs = 50;
// How long the output thread waits for a dispatch pass that is still writing
// before it writes what is queued: far below any pacing delay.
constexpr int64_t kSettleUs = 100;
// The run-time error number of a device that failed without saying how.
constexpr int kDeviceFault = 154;
// The input queue holds this much beyond InSize, so that received XON and
// XOFF are still seen while the program is slow to read its input.
constexpr size_t kFlowSlack = 65536;
enum { kComThread = 0, kDispThread = 1, kOutThread = 2 };
// The dispatcher whose dispatch pass runs on this thread, if any.
thread_local const TSioWin32Dispatcher* tlPass = nullptr;
}  // namespace

void TSioWin32Dispatcher::Event::Set() {
    {
        std::lock_guard<std::mutex> lock(m_);
        set_ = true;
    }
    cv_.notify_all();
}

bool TSioWin32Dispatcher::Event::Wait(int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_);
    bool ok = cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return set_; });
    set_ = false;
    return ok;
}

void TSioWin32Dispatcher::Event::Reset() {
    std::lock_guard<std::mutex> lock(m_);
    set_ = false;
}

TSioWin32Dispatcher::TSioWin32Dispatcher(void* owner) : TSioBaseDispatcher(owner) {}

TSioWin32Dispatcher::~TSioWin32Dispatcher() {
    if (deviceHandle_ != -1) ClosePort();
    ReleaseBuffers();
    StopThreads();
    std::thread left = TakeThread(disp_);
    if (left.joinable()) left.detach();  // only when the dispatch thread itself frees us
}

std::string TSioWin32Dispatcher::DevicePathOf(const std::string& name) {
    static const std::string prefix = "\\\\.\\COM";
    if (name.size() > prefix.size() && platform::SameText(name.substr(0, prefix.size()), prefix)) {
        int n = 0;
        for (size_t i = prefix.size(); i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') return name;
            n = n * 10 + (name[i] - '0');
            if (n > 99999) return name;
        }
        return platform::SerialPortPath(n);
    }
    return name;
}

// ---------------------------------------------------------------------------
// Device operations

int TSioWin32Dispatcher::DeviceOpen(const std::string& name, int inSize, int outSize) {
    std::lock_guard<std::mutex> lock(devMutex_);
    int err = dev_.Open(DevicePathOf(name));
    if (err != 0) {
        switch (dev_.LastOpenError()) {
        case platform::SerialOpenError::Missing: lastSystemError_ = 2; break;
        case platform::SerialOpenError::InUse: lastSystemError_ = 5; break;
        case platform::SerialOpenError::NoPermission:
            lastSystemError_ = 5;
            openRefused_ = true;
            break;
        default: lastSystemError_ = err; break;
        }
        return -1;
    }
    if (!wakeCom_.Valid() || !wakeOut_.Valid() || !flushReq_.Valid()) {
        dev_.Close();
        return -8;
    }
    // Raw mode at once, with the settings the dispatcher starts from.
    state_ = TDeviceSettings{};
    platform::SerialLineSettings s;
    dev_.SetLine(s);
    {
        std::lock_guard<std::mutex> rx(rxMutex_);
        rxLimit_ = static_cast<size_t>(inSize > 0 ? inSize : 4096);
        rxq_.assign(rxLimit_ + kFlowSlack, 0);
        rxHead_ = rxCount_ = 0;
    }
    txHeld_ = xoffSent_ = false;
    pendingFlowChar_ = -1;
    fOutX_ = fInX_ = false;
    driverErrors_ = 0;
    writeFailure_ = 0;
    hangUp_ = false;
    pendingMask_ = 0;
    kick_ = false;
    return dev_.Handle();
}

bool TSioWin32Dispatcher::DeviceSetQueues(int inSize, int outSize) {
    std::lock_guard<std::mutex> rx(rxMutex_);
    if (rxCount_ == 0) {
        rxLimit_ = static_cast<size_t>(inSize > 0 ? inSize : 4096);
        rxq_.assign(rxLimit_ + kFlowSlack, 0);
        rxHead_ = 0;
    }
    return true;
}

int TSioWin32Dispatcher::DeviceClose() {
    StopIoThreads();
    {
        std::lock_guard<std::mutex> lock(devMutex_);
        dev_.Close();
    }
    deviceHandle_ = -1;
    return 0;
}

int TSioWin32Dispatcher::DeviceEscape(int code) {
    std::lock_guard<std::mutex> lock(devMutex_);
    switch (code) {
    case 3: dev_.SetRTS(true); break;
    case 4: dev_.SetRTS(false); break;
    case 5: dev_.SetDTR(true); break;
    case 6: dev_.SetDTR(false); break;
    default: break;
    }
    return 0;
}

int TSioWin32Dispatcher::DeviceFlush(int queue) {
    if (queue == 0) {
        if (outRunning_) {
            flushAck_.Reset();
            flushPending_ = true;
            flushReq_.Signal();
            // The output thread answers from its idle wait or gives up a held
            // write, and empties the ring itself, so that it never goes on
            // with a stretch it chose before the flush.
            while (outRunning_ && !flushAck_.Wait(kWaitMs)) {
            }
        }
        if (!outRunning_) {
            std::lock_guard<std::recursive_mutex> lo(outputLock_);
            txHead_ = txTail_ = 0;
            txFull_ = false;
        }
        std::lock_guard<std::mutex> lock(devMutex_);
        dev_.FlushOutput();
        return 0;
    }
    {
        std::lock_guard<std::mutex> rx(rxMutex_);
        rxHead_ = rxCount_ = 0;
    }
    {
        std::lock_guard<std::mutex> lock(devMutex_);
        dev_.FlushInput();
    }
    CheckReceiveFlow();
    if (comWaitsForRoom_) wakeCom_.Signal();
    return 0;
}

int TSioWin32Dispatcher::DeviceOutPending() {
    std::lock_guard<std::mutex> lock(devMutex_);
    return dev_.OutQueue();
}

uint32_t TSioWin32Dispatcher::DeviceErrorStatus(TComStat& status) {
    status = {};
    {
        std::lock_guard<std::mutex> rx(rxMutex_);
        status.cbInQue = static_cast<uint32_t>(rxCount_);
    }
    status.cbOutQue = static_cast<uint32_t>(TxQueued());
    status.fXoffHold = txHeld_;
    status.fXoffSent = xoffSent_;
    if (state_.fOutxCtsFlow && status.cbOutQue > 0) {
        std::lock_guard<std::mutex> lock(devMutex_);
        uint32_t lines = 0;
        if (dev_.GetModemLines(lines)) status.fCtsHold = (lines & platform::kLineCTS) == 0;
    }
    return driverErrors_.exchange(0);
}

int TSioWin32Dispatcher::DeviceGetState(TDeviceSettings& settings) {
    std::lock_guard<std::mutex> lock(devMutex_);
    settings = state_;
    return 0;
}

int TSioWin32Dispatcher::DeviceSetState(const TDeviceSettings& s) {
    std::lock_guard<std::mutex> lock(devMutex_);
    platform::SerialLineSettings line;
    line.baud = s.BaudRate;
    line.dataBits = s.ByteSize;
    line.parity = s.Parity;
    // The line has no 1.5 stop bits: five data bits with 1.5 get 2.
    line.stopBits = s.StopBits == 0 ? 1 : 2;
    line.rtsCts = s.fOutxCtsFlow || s.fRtsControl == 2;
    line.xonChar = s.XonChar;
    line.xoffChar = s.XoffChar;
    switch (dev_.SetLine(line)) {
    case platform::SerialSetResult::Ok: break;
    case platform::SerialSetResult::BadBaud: return ecBaudRate;
    case platform::SerialSetResult::BadByteSize: return ecByteSize;
    case platform::SerialSetResult::BadParameter: return ecDefault;
    default: {
        const int code = dev_.LastIoCode();
        return -(code ? code : 162);
    }
    }
    if (s.fDtrControl != 2) dev_.SetDTR(s.fDtrControl == 1);
    else dev_.SetDTR(true);
    if (s.fRtsControl == 0 || s.fRtsControl == 1) dev_.SetRTS(s.fRtsControl == 1);
    state_ = s;
    fOutX_ = s.fOutX;
    fInX_ = s.fInX;
    xonChar_ = s.XonChar;
    xoffChar_ = s.XoffChar;
    size_t cap = rxLimit_;
    xoffAt_ = static_cast<uint32_t>(cap > s.XoffLim ? cap - s.XoffLim : cap);
    xonAt_ = s.XonLim;
    if (!s.fOutX && txHeld_) {
        txHeld_ = false;
        wakeOut_.Signal();
    }
    CheckReceiveFlow();  // switching the receive side off releases a held peer
    return 0;
}

int TSioWin32Dispatcher::DeviceRead(char* buffer, int count) {
    int got = 0;
    {
        std::lock_guard<std::mutex> rx(rxMutex_);
        size_t cap = rxq_.size();
        size_t n = std::min<size_t>(static_cast<size_t>(count), rxCount_);
        size_t from = (rxHead_ + cap - rxCount_) % (cap ? cap : 1);
        size_t first = std::min(n, cap - from);
        std::memcpy(buffer, rxq_.data() + from, first);
        if (n > first) std::memcpy(buffer + first, rxq_.data(), n - first);
        rxCount_ -= n;
        got = static_cast<int>(n);
    }
    if (got > 0) {
        CheckReceiveFlow();
        if (comWaitsForRoom_) wakeCom_.Signal();
    }
    return got;
}

int TSioWin32Dispatcher::DeviceWrite(const char* data, int count) {
    std::lock_guard<std::recursive_mutex> lo(outputLock_);
    int n = TSioBaseDispatcher::DeviceWrite(data, count);
    if (n <= 0) return n;
    if (tlPass == this) {
        // A dispatch pass mostly refills the ring in pieces: it writes them
        // itself when the pass ends, so that neither many small writes nor a
        // hand-off per piece cost the line its speed. Once half the ring is
        // queued the output thread writes, not the pass: a pass that emptied
        // the ring as fast as a handler fills it would keep an output-room
        // trigger firing and read no input meanwhile (a sender would stream
        // on past the receiver's call to go back). An idle output thread is
        // woken once, to write what a pass that stalls (a handler pacing its
        // output) leaves.
        if (TxQueued() >= outSize_ / 2) AskOutputThread();
        else if (outWait_ == kOutIdle) {
            outWait_ = kOutGathering;
            wakeOut_.Signal();
        }
        return n;
    }
    AskOutputThread();
    return n;
}

void TSioWin32Dispatcher::AskOutputThread() {
    writeAsked_ = true;
    if (outWait_ == kOutBusy) return;  // it looks at the ring again after its write
    outWait_ = kOutBusy;
    wakeOut_.Signal();
}

void TSioWin32Dispatcher::WriteFromPass() {
    // Not while the output thread writes or waits for the line, nor while
    // output is held, being flushed or failed: the output thread has it.
    if (outWait_ == kOutBusy || !outRunning_ || txHeld_ || flushPending_ || writeFailure_ != 0 || kill_) return;
    int start = 0, n1 = 0, n2 = 0;
    if (!TxHalves(start, n1, n2)) return;
    ++passWrites_;
    platform::SerialIoResult put = dev_.Write(txRing_.data() + start, static_cast<size_t>(n1), txRing_.data(),
                                              static_cast<size_t>(n2));
    if (put.status == platform::SerialIoStatus::Ok && put.count > 0) {
        AdvanceTxTail(static_cast<int>(put.count));
        outputSent_ = true;
        passMadeRoom_ = true;
    }
    // The line took less (full, or failing): the output thread waits for
    // it, or reports the failure.
    if (TxQueued() > 0) AskOutputThread();
}

bool TSioWin32Dispatcher::DeviceModemStatus(uint8_t& states) {
    std::lock_guard<std::mutex> lock(devMutex_);
    uint32_t lines = 0;
    states = 0;
    if (!dev_.GetModemLines(lines)) {
        // No modem lines (a pseudo-terminal): CTS and DSR read low, and an
        // open line that has not hung up carries carrier.
        if (dev_.IsOpen() && !hangUp_) states |= msDCD;
        return dev_.IsOpen();
    }
    if (lines & platform::kLineCTS) states |= msCTS;
    if (lines & platform::kLineDSR) states |= msDSR;
    if (lines & platform::kLineRI) states |= msRI;
    if (lines & platform::kLineDCD) states |= msDCD;
    return true;
}

bool TSioWin32Dispatcher::DeviceSetBreak(bool on) {
    std::lock_guard<std::mutex> lock(devMutex_);
    return dev_.SetBreak(on);
}

bool TSioWin32Dispatcher::DeviceSetRS485(bool on) {
    std::lock_guard<std::mutex> lock(devMutex_);
    return dev_.SetRS485(on);
}

void TSioWin32Dispatcher::CheckReceiveFlow() {
    size_t count;
    {
        std::lock_guard<std::mutex> rx(rxMutex_);
        count = rxCount_;
    }
    // Decided under one lock for the com and the dispatch thread alike, so
    // that XOFF and XON always alternate on the line.
    std::lock_guard<std::mutex> lock(flowMutex_);
    bool hold;
    if (!fInX_) hold = false;
    else if (!xoffSent_) hold = count >= xoffAt_;
    else hold = count > xonAt_;
    if (hold == xoffSent_) return;
    xoffSent_ = hold;
    if (pendingFlowChar_ >= 0) pendingFlowChar_ = -1;  // the opposite one never went out: both cancel
    else pendingFlowChar_ = hold ? xoffChar_ : xonChar_;
    wakeCom_.Signal();
}

void TSioWin32Dispatcher::KickDispatch() {
    {
        std::lock_guard<std::mutex> lock(evMutex_);
        kick_ = true;
    }
    evCv_.notify_one();
}

void TSioWin32Dispatcher::InputRoomFreed() {
    {
        std::lock_guard<std::mutex> lock(evMutex_);
        kick_ = true;
    }
    evCv_.notify_one();
}

bool TSioWin32Dispatcher::DeviceInputWaiting() {
    std::lock_guard<std::mutex> rx(rxMutex_);
    return rxCount_ > 0;
}

bool TSioWin32Dispatcher::TakeWriteFailure() {
    int e = writeFailure_.exchange(0);
    if (e == 0) return false;
    wakeOut_.Signal();  // try the kept bytes again
    return true;
}

// ---------------------------------------------------------------------------
// Threads

void TSioWin32Dispatcher::StartThreads() {
    TSioBaseDispatcher::StartThreads();  // raises when they already run
    releaseOnExit_ = false;
    runningThreads_ = 3;
    comRunning_ = outRunning_ = true;
    {
        std::lock_guard<std::recursive_mutex> lo(outputLock_);
        outWait_ = kOutBusy;
        writeAsked_ = false;
    }
    ready_.Reset();
    com_ = std::thread([this] { ComThreadBody(); });
    ready_.Wait(3000);
    disp_ = std::thread([this] { DispThreadBody(); });
    ready_.Wait(3000);
    out_ = std::thread([this] { OutThreadBody(); });
    ready_.Wait(3000);
}

std::thread TSioWin32Dispatcher::TakeThread(std::thread& t) {
    // Each thread object is taken by one caller only, so that no two threads
    // join the same thread.
    std::lock_guard<std::mutex> lock(joinMutex_);
    return std::move(t);
}

void TSioWin32Dispatcher::JoinIfOther(std::thread& t) {
    std::thread taken;
    {
        std::lock_guard<std::mutex> lock(joinMutex_);
        // A thread cannot join itself: it is left for the next caller.
        if (!t.joinable() || t.get_id() == std::this_thread::get_id()) return;
        taken = std::move(t);
    }
    taken.join();
}

void TSioWin32Dispatcher::StopIoThreads() {
    kill_ = true;
    flushReq_.Signal();
    wakeOut_.Signal();
    wakeCom_.Signal();
    JoinIfOther(out_);
    JoinIfOther(com_);
}

void TSioWin32Dispatcher::StopThreads() {
    // No lock is held while the threads are joined: the dispatch thread may
    // need the trigger lock, or release the buffers itself, before it ends.
    kill_ = true;
    StopIoThreads();
    {
        std::lock_guard<std::mutex> lock(evMutex_);
        kick_ = true;
    }
    evCv_.notify_all();
    JoinIfOther(disp_);
    threadsRunning_ = false;
}

namespace {
std::atomic<int64_t> g_totalCpuNs{0};
}

int64_t TSioWin32Dispatcher::TotalThreadCpuNanoseconds() { return g_totalCpuNs.load(); }

void TSioWin32Dispatcher::AddCpuTime() {
    int64_t ns = platform::ThreadCpuNanoseconds();
    cpuNs_ += ns;
    g_totalCpuNs += ns;
}

void TSioWin32Dispatcher::ThreadGone(int which) {
    AddCpuTime();
    if (which == kDispThread && releaseOnExit_.exchange(false)) ReleaseBuffers();
    if (which == kComThread) comRunning_ = false;
    if (which == kOutThread) outRunning_ = false;
    if (--runningThreads_ == 0) threadsRunning_ = false;
}

void TSioWin32Dispatcher::ComThreadBody() {
    ready_.Set();
    uint32_t lastLines = 0;
    bool haveLines;
    {
        std::lock_guard<std::mutex> lock(devMutex_);
        haveLines = dev_.GetModemLines(lastLines);
    }
    platform::SerialErrorCounts lastCounts;
    bool haveCounts = dev_.GetErrorCounts(lastCounts);
    std::vector<char> scratch;
    while (!kill_) {
        size_t room;
        {
            std::lock_guard<std::mutex> rx(rxMutex_);
            room = rxq_.size() - rxCount_;
        }
        comWaitsForRoom_ = room == 0;
        bool wantWrite = pendingFlowChar_ >= 0;
        bool wantRead = room > 0 && !hangUp_;
        platform::SerialWaitResult w;
        if (!dev_.Wait({wantRead, wantWrite, {&wakeCom_, nullptr}}, kWaitMs, w)) break;
        if (kill_) break;
        if (w.woken[0]) wakeCom_.Consume();
        uint32_t mask = 0;
        {
            std::lock_guard<std::mutex> lock(flowMutex_);
            if (pendingFlowChar_ >= 0) {
                char c = static_cast<char>(pendingFlowChar_.load());
                if (dev_.Write(&c, 1).count == 1) pendingFlowChar_ = -1;
            }
        }
        if (w.readable && room > 0) {
            scratch.resize(room);
            platform::SerialIoResult got = dev_.Read(scratch.data(), room);
            const size_t n = got.count;
            if (n > 0) {
                size_t kept = 0;
                bool obey = fOutX_;
                uint8_t xon = xonChar_, xoff = xoffChar_;
                std::lock_guard<std::mutex> rx(rxMutex_);
                const size_t cap = rxq_.size();
                if (!obey) {
                    // Without XON/XOFF every byte is data: copied in at most
                    // two stretches.
                    size_t first = std::min(n, cap - rxHead_);
                    std::memcpy(rxq_.data() + rxHead_, scratch.data(), first);
                    std::memcpy(rxq_.data(), scratch.data() + first, n - first);
                    rxHead_ = (rxHead_ + n) % cap;
                    kept = n;
                }
                for (size_t i = 0; obey && i < n; ++i) {
                    uint8_t b = static_cast<uint8_t>(scratch[i]);
                    if (b == xoff || b == xon) {
                        bool hold = b == xoff;
                        if (txHeld_.exchange(hold) && !hold) wakeOut_.Signal();
                        continue;
                    }
                    rxq_[rxHead_] = static_cast<char>(b);
                    if (++rxHead_ == cap) rxHead_ = 0;
                    ++kept;
                }
                rxCount_ += kept;
                if (kept) mask |= EV_RXCHAR;
            } else if (got.status != platform::SerialIoStatus::WouldBlock) {
                w.hangUp = true;
            }
        }
        if (w.hangUp && !hangUp_) {
            // The other end went away (a pseudo-terminal's peer closed):
            // stop polling the device until it reads again.
            hangUp_ = true;
            mask |= EV_RLSD;
        } else if (hangUp_ && !wantRead) {
            hangUp_ = false;  // look again on the next turn
        }
        if (mask & EV_RXCHAR) CheckReceiveFlow();
        if (haveLines) {
            uint32_t lines = 0;
            bool ok;
            {
                std::lock_guard<std::mutex> lock(devMutex_);
                ok = dev_.GetModemLines(lines);
            }
            if (ok) {
                uint32_t d = lines ^ lastLines;
                if (d & platform::kLineCTS) mask |= EV_CTS;
                if (d & platform::kLineDSR) mask |= EV_DSR;
                if (d & platform::kLineDCD) mask |= EV_RLSD;
                if ((d & platform::kLineRI) && !(lines & platform::kLineRI)) mask |= EV_RING;
                lastLines = lines;
            } else {
                haveLines = false;
            }
        }
        if (haveCounts) {
            platform::SerialErrorCounts c;
            if (dev_.GetErrorCounts(c)) {
                uint32_t e = 0;
                if (c.bufOverrun != lastCounts.bufOverrun) e |= CE_RXOVER;
                if (c.overrun != lastCounts.overrun) e |= CE_OVERRUN;
                if (c.parity != lastCounts.parity) e |= CE_RXPARITY;
                if (c.frame != lastCounts.frame) e |= CE_FRAME;
                if (c.brk != lastCounts.brk) {
                    e |= CE_BREAK;
                    mask |= EV_BREAK;
                }
                if (e & ~CE_BREAK) mask |= EV_ERR;
                driverErrors_ |= e;
                lastCounts = c;
            }
        }
        if (mask) {
            {
                std::lock_guard<std::mutex> lock(evMutex_);
                pendingMask_ |= mask;
            }
            evCv_.notify_one();
        }
    }
    ready_.Set();
    ThreadGone(kComThread);
}

void TSioWin32Dispatcher::DispThreadBody() {
    ready_.Set();
    while (!kill_ && !closePending_) {
        uint32_t mask = 0;
        bool kick = false;
        {
            std::unique_lock<std::mutex> lock(evMutex_);
            evCv_.wait_for(lock, std::chrono::milliseconds(kWaitMs),
                           [&] { return pendingMask_ != 0 || kick_ || kill_; });
            mask = pendingMask_;
            pendingMask_ = 0;
            kick = kick_;
            kick_ = false;
        }
        if (kill_) break;
        // Room made in the ring while the device held more: fill and scan
        // at once rather than waiting for the next device event.
        if ((kick || !mask) && moreInputWaiting_ && !inFull_) mask |= EV_RXCHAR;
        passRunning_ = true;
        tlPass = this;
        if (mask) ProcessCommEvent(mask);
        if (!closePending_) ProcessTimeouts();
        EndPass();
        if (closePending_) break;
    }
    // Every way out of the loop comes before a pass began or after it ended.
    if (closePending_) releaseOnExit_ = true;
    ready_.Set();
    ThreadGone(kDispThread);
}

void TSioWin32Dispatcher::EndPass() {
    passRunning_ = false;
    tlPass = nullptr;
    bool roomMade;
    {
        std::lock_guard<std::recursive_mutex> lo(outputLock_);
        if (TxQueued() > 0) WriteFromPass();
        roomMade = std::exchange(passMadeRoom_, false);
    }
    // The output-level triggers are looked at again at once, as after a
    // write of the output thread: room the pass made for itself may be what
    // a handler waits for (a drain after the last block).
    if (roomMade) KickDispatch();
}

void TSioWin32Dispatcher::OutThreadBody() {
    ready_.Set();
    bool stalled = false;   // a failed write waits for the next PutBlock or a flush
    int waited = kOutBusy;  // what the last wait was for
    uint64_t seenPassWrites = 0;
    while (!kill_ && !closePending_) {
        if (flushPending_) {
            // A flush stops the writing at once: the queued bytes are discarded.
            AckFlush();
            stalled = false;
            waited = kOutBusy;
            continue;
        }
        int start = 0, n1 = 0, n2 = 0, wait = kOutBusy;
        {
            std::lock_guard<std::recursive_mutex> lo(outputLock_);
            const bool passWrote = passWrites_ != seenPassWrites;
            seenPassWrites = passWrites_;
            const bool asked = std::exchange(writeAsked_, false);
            if (stalled || txHeld_) {
                // Only XON, a retry, a flush or the stop wake it; a pass
                // leaves the ring alone meanwhile.
                wait = kOutIdle;
                outWait_ = kOutBusy;
            } else if (!TxHalves(start, n1, n2)) {
                // A pass wrote what it queued when it ended and the next one
                // runs already (it was kicked by the room made): the thread
                // stays near for a moment, so that this pass's first pieces
                // need no wake-up of their own.
                wait = outWait_ = passRunning_ && passWrote ? kOutGathering : kOutIdle;
            } else if (!asked && passRunning_ && n1 + n2 < outSize_ / 2 && (waited != kOutGathering || passWrote)) {
                // A dispatch pass is still writing: its pieces go out with the
                // pass's own write when it ends, or after kSettleUs without
                // one (a write of the pass before meanwhile starts the wait
                // again).
                wait = outWait_ = kOutGathering;
            } else {
                outWait_ = kOutBusy;
            }
        }
        if (wait != kOutBusy) {
            platform::SerialWaitResult w;
            const platform::SerialWaitSet set{false, false, {&wakeOut_, &flushReq_}};
            bool ok = wait == kOutGathering ? dev_.WaitMicroseconds(set, kSettleUs, w) : dev_.Wait(set, -1, w);
            if (!ok) break;
            if (w.woken[1]) {
                AckFlush();
                stalled = false;
                waited = kOutBusy;
                continue;
            }
            if (w.woken[0]) {
                wakeOut_.Consume();
                stalled = false;
            }
            waited = wait;
            continue;
        }
        waited = kOutBusy;
        if (txHeld_) continue;  // XOFF came meanwhile
        platform::SerialIoResult put = dev_.Write(txRing_.data() + start, static_cast<size_t>(n1), txRing_.data(),
                                                  static_cast<size_t>(n2));
        const int n = static_cast<int>(put.count);
        if (put.status == platform::SerialIoStatus::Ok && n > 0) {
            bool empty;
            {
                std::lock_guard<std::recursive_mutex> lo(outputLock_);
                AdvanceTxTail(n);
                empty = TxQueued() == 0;
            }
            outputSent_ = true;
            // Room was made: the output-level triggers are looked at now
            // rather than at the next turn of the dispatch thread.
            if (empty || n >= outSize_ / 4) KickDispatch();
            continue;
        }
        if (put.status == platform::SerialIoStatus::WouldBlock) {
            platform::SerialWaitResult w;
            if (!dev_.Wait({false, true, {&wakeOut_, &flushReq_}}, -1, w)) break;
            if (w.woken[1]) {
                AckFlush();
                continue;
            }
            if (w.woken[0]) wakeOut_.Consume();
            if (w.hangUp && !w.writable) {
                // Nobody reads the line: keep the bytes and wait for more
                // work or a flush instead of spinning.
                writeFailure_ = kDeviceFault;
                stalled = true;
            }
            continue;
        }
        // A failed write keeps its bytes queued and is reported by the next
        // PutBlock (-3004), rather than being dropped without a word.
        writeFailure_ = put.ioCode ? put.ioCode : kDeviceFault;
        stalled = true;
        std::lock_guard<std::recursive_mutex> lock(triggerLock_);
        int32_t e = writeFailure_;
        AddDispatchEntry(3, 2, 4, &e, static_cast<uint32_t>(n1 + n2));
    }
    flushAck_.Set();
    ThreadGone(kOutThread);
}

void TSioWin32Dispatcher::AckFlush() {
    flushReq_.Consume();
    if (flushPending_) {  // not when the wake-up only tells the thread to stop
        std::lock_guard<std::recursive_mutex> lo(outputLock_);
        txHead_ = txTail_ = 0;
        txFull_ = false;
    }
    flushPending_ = false;
    flushAck_.Set();
}

}  // namespace nv
