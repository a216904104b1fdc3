#pragma once
// The dispatcher of a serial line, with its three threads: the com thread
// waits for the device (poll with a wake-up descriptor and a 50 ms time-out)
// and keeps the device's input queue, the dispatch thread runs the dispatch
// passes, the output thread writes the transmit ring without blocking so that
// a flush or a stop ends a write held by flow control. What a dispatch pass
// writes in pieces the pass writes itself when it ends, so that refilling the
// ring costs no hand-off between threads; the output thread takes over once
// half the ring is queued and while the line is full or held, writes what
// other threads queue, and what a stalled pass leaves after a moment.
//
// Software flow control runs here rather than in the kernel, so that the
// "held" states can be reported: received XON/XOFF characters stop and start
// the output thread and are taken out of the input, and XOFF/XON are sent
// when the input queue reaches BufferFull and drops to BufferResume.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "comm/core/sio_dispatcher.h"
#include "platform/serial/serial_device.h"

namespace nv {

class TSioWin32Dispatcher : public TSioBaseDispatcher {
public:
    explicit TSioWin32Dispatcher(void* owner);
    ~TSioWin32Dispatcher() override;

    int DeviceEscape(int code) override;
    int DeviceFlush(int queue) override;
    uint32_t DeviceErrorStatus(TComStat& status) override;
    int DeviceGetState(TDeviceSettings& settings) override;
    int DeviceRead(char* buffer, int count) override;
    int DeviceSetState(const TDeviceSettings& settings) override;
    int DeviceWrite(const char* data, int count) override;
    int DeviceOpen(const std::string& name, int inSize, int outSize) override;
    int DeviceClose() override;
    bool DeviceSetQueues(int inSize, int outSize) override;
    bool DeviceModemStatus(uint8_t& states) override;
    bool DeviceSetBreak(bool on) override;
    bool DeviceSetRS485(bool on) override;
    int DeviceOutPending() override;
    void StartThreads() override;
    void StopThreads() override;

    // The device path a port name stands for ("\\.\COM3" through the port map).
    static std::string DevicePathOf(const std::string& name);

    // CPU time the three threads have used, in nanoseconds (for measurements).
    int64_t ThreadCpuNanoseconds() const { return cpuNs_.load(); }
    // The same summed over every serial dispatcher whose threads have ended.
    static int64_t TotalThreadCpuNanoseconds();

private:
    class Event {
    public:
        void Set();
        bool Wait(int timeoutMs);  // auto-reset
        void Reset();

    private:
        std::mutex m_;
        std::condition_variable cv_;
        bool set_ = false;
    };

    void ComThreadBody();
    void DispThreadBody();
    void OutThreadBody();
    void EndPass();
    // Under the output lock: the output thread is to write what is queued.
    void AskOutputThread();
    // Under the output lock, on the dispatch thread: writes what is queued
    // when the output thread is not at it.
    void WriteFromPass();
    void AckFlush();
    void ThreadGone(int which);
    void CheckReceiveFlow();
    void StopIoThreads();
    void JoinIfOther(std::thread& t);
    std::thread TakeThread(std::thread& t);
    void InputRoomFreed() override;
    void WakeDispatch() override { KickDispatch(); }
    bool DeviceInputWaiting() override;
    void KickDispatch();
    bool TakeWriteFailure() override;
    void AddCpuTime();

    platform::SerialDevice dev_;
    std::mutex devMutex_;
    TDeviceSettings state_;

    // The device's input queue, kept by the com thread.
    std::mutex rxMutex_;
    std::vector<char> rxq_;
    size_t rxHead_ = 0, rxCount_ = 0;
    size_t rxLimit_ = 4096;  // InSize: the queue size flow control works to
    std::atomic<bool> comWaitsForRoom_{false};

    std::atomic<bool> txHeld_{false};     // a received XOFF holds our output
    std::atomic<bool> xoffSent_{false};   // we asked the peer to stop
    std::atomic<int> pendingFlowChar_{-1};  // XON or XOFF still to be sent
    std::mutex flowMutex_;
    std::atomic<bool> fOutX_{false}, fInX_{false};
    std::atomic<uint8_t> xonChar_{17}, xoffChar_{19};
    std::atomic<uint32_t> xoffAt_{0}, xonAt_{0};
    std::atomic<uint32_t> driverErrors_{0};
    std::atomic<int> writeFailure_{0};  // run-time error number of a failed write
    std::atomic<bool> hangUp_{false};
    std::atomic<bool> flushPending_{false};
    std::atomic<bool> passRunning_{false};  // the dispatch thread runs a pass
    // Under the output lock: what the output thread is doing (writing, or
    // about to look at the ring; waiting for bytes; waiting a moment for the
    // rest of a dispatch pass's pieces), whether a caller wants the queued
    // bytes written at once, and how many writes dispatch passes made.
    enum { kOutBusy, kOutIdle, kOutGathering };
    int outWait_ = kOutBusy;
    bool writeAsked_ = false;
    uint64_t passWrites_ = 0;
    bool passMadeRoom_ = false;  // a pass's own write took bytes from the ring

    platform::WakeupEvent wakeCom_, wakeOut_, flushReq_;
    std::mutex evMutex_;
    std::condition_variable evCv_;
    uint32_t pendingMask_ = 0;
    bool kick_ = false;
    Event ready_, flushAck_;
    std::thread com_, disp_, out_;
    std::mutex joinMutex_;
    std::atomic<bool> outRunning_{false}, comRunning_{false};
    std::atomic<int> runningThreads_{0};
    std::atomic<bool> releaseOnExit_{false};
    std::atomic<int64_t> cpuNs_{0};
};

}  // namespace nv
