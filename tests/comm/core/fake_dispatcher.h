#pragma once
// A dispatcher on a scripted device and without threads: tests put bytes into
// its device queue and run the dispatch passes themselves.
#include <string>

#include "comm/core/sio_dispatcher.h"

namespace nv::test {

class FakeDispatcher : public TSioBaseDispatcher {
public:
    explicit FakeDispatcher(void* owner = nullptr) : TSioBaseDispatcher(owner) {}
    ~FakeDispatcher() override {
        if (deviceHandle_ != -1) ClosePort();
    }

    std::string deviceInput;   // bytes the device holds for reading
    std::string deviceOutput;  // bytes "sent" by Drain()
    int openResult = 7;        // device handle, or -1 with openError
    int openError = 2;
    bool openRefusedByPermission = false;
    uint8_t modemStates = 0;
    uint32_t pendingErrors = 0;
    int setStateCalls = 0;
    bool breakOn = false;
    TDeviceSettings state;

    // Received bytes arrive: one comm event.
    void Receive(const std::string& bytes) {
        deviceInput += bytes;
        ProcessCommEvent(EV_RXCHAR);
    }
    // Moves the whole transmit ring to deviceOutput, as the output thread would.
    void Drain() {
        std::lock_guard<std::recursive_mutex> lock(outputLockForTest());
        int start, count;
        while (NextTxStretch(start, count)) {
            deviceOutput.append(txRing_.data() + start, count);
            AdvanceTxTail(count);
        }
    }

    int DeviceEscape(int) override { return 0; }
    int DeviceFlush(int queue) override {
        if (queue == 0) {
            std::lock_guard<std::recursive_mutex> lock(outputLockForTest());
            txHead_ = txTail_ = 0;
            txFull_ = false;
        } else {
            deviceInput.clear();
        }
        return 0;
    }
    uint32_t DeviceErrorStatus(TComStat& st) override {
        st = {};
        st.cbInQue = static_cast<uint32_t>(deviceInput.size());
        st.cbOutQue = static_cast<uint32_t>(TxQueued());
        uint32_t e = pendingErrors;
        pendingErrors = 0;
        return e;
    }
    int DeviceGetState(TDeviceSettings& s) override {
        s = state;
        return 0;
    }
    int DeviceRead(char* buffer, int count) override {
        int n = std::min<int>(count, static_cast<int>(deviceInput.size()));
        deviceInput.copy(buffer, n);
        deviceInput.erase(0, n);
        return n;
    }
    int DeviceSetState(const TDeviceSettings& s) override {
        if (s.ByteSize < 5 || s.ByteSize > 8) return ecByteSize;
        state = s;
        ++setStateCalls;
        return 0;
    }
    int DeviceOpen(const std::string&, int, int) override {
        if (openResult < 0) {
            lastSystemError_ = openError;
            openRefused_ = openRefusedByPermission;
        }
        return openResult;
    }
    int DeviceClose() override {
        deviceHandle_ = -1;
        return 0;
    }
    bool DeviceModemStatus(uint8_t& s) override {
        s = modemStates;
        return true;
    }
    bool DeviceInputWaiting() override { return !deviceInput.empty(); }
    bool DeviceSetBreak(bool on) override {
        breakOn = on;
        return true;
    }
    void StartThreads() override {}
    void StopThreads() override {}

private:
    std::recursive_mutex& outputLockForTest() { return outputLock_; }
};

}  // namespace nv::test
