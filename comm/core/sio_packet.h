#pragma once
// Data packets: each watches the bytes received on a port and reports every
// stretch that matches its start condition (a start string or any data) and
// its end condition (an end string and/or a byte count) within a time-out.
// The packets of one port share a manager that collects the received bytes
// and removes what a delivered packet consumed.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "comm/core/sio_port.h"
#include "platform/base/set.h"
#include "comm/core/sio_util.h"

namespace nv {

enum class TPacketStartCond { scString, scAnyData };
enum class TPacketEndCond { ecString, ecPacketSize };

using TPacketEndSet = platform::Set<TPacketEndCond>;

class TSioDataPacket;
class TSioDataPacketManager;

using TPacketNotifyEvent = std::function<void(TSioDataPacket& Sender, const char* Data, int Size)>;
using TStringPacketNotifyEvent = std::function<void(TSioDataPacket& Sender, const std::string& Data)>;
using TPacketTimeoutEvent = std::function<void(TSioDataPacket& Sender)>;

class TSioDataPacket : public TSioBaseComponent {
public:
    TSioDataPacket();
    ~TSioDataPacket() override;
    TSioDataPacket(const TSioDataPacket&) = delete;
    TSioDataPacket& operator=(const TSioDataPacket&) = delete;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    bool AutoEnable() const { return autoEnable_; }
    void SetAutoEnable(bool v) { autoEnable_ = v; }
    TPacketStartCond StartCond() const { return startCond_; }
    void SetStartCond(TPacketStartCond v) { startCond_ = v; }
    TPacketEndSet EndCond() const { return endCond_; }
    void SetEndCond(TPacketEndSet v) { endCond_ = v; }
    const std::string& StartString() const { return startString_; }
    void SetStartString(const std::string& v) { startString_ = v; }
    const std::string& EndString() const { return endString_; }
    void SetEndString(const std::string& v) { endString_ = v; }
    bool IgnoreCase() const { return ignoreCase_; }
    void SetIgnoreCase(bool v) { ignoreCase_ = v; }
    TSioCustomComPort* ComPort() const { return comPort_; }
    void SetComPort(TSioCustomComPort* port);
    int PacketSize() const { return packetSize_; }
    void SetPacketSize(int v) { packetSize_ = v; }
    bool IncludeStrings() const { return includeStrings_; }
    void SetIncludeStrings(bool v) { includeStrings_ = v; }
    int TimeOut() const { return timeOut_; }
    void SetTimeOut(int v) { timeOut_ = v; }

    TPacketNotifyEvent OnPacket;
    TStringPacketNotifyEvent OnStringPacket;
    TPacketTimeoutEvent OnTimeout;

    void Loaded();

private:
    friend class TSioDataPacketManager;
    enum class Mode { Idle, Waiting, Collecting };
    struct Pattern {
        std::string bytes;
        std::vector<bool> wild;
        size_t size() const { return bytes.size(); }
        bool Match(size_t i, uint8_t b) const { return wild[i] || static_cast<uint8_t>(bytes[i]) == b; }
    };

    void Arm();
    void Disarm();
    void SetMode(Mode m);
    void Scan(size_t p);
    void Prepare(const std::string& s, Pattern& out) const;
    uint8_t Fold(uint8_t b) const;
    bool EndMatchesAt(size_t p) const;
    // Where the start string would be complete scanning from p on (from the
    // partial match held now), without changing anything; npos when not in
    // the buffer up to limit.
    size_t StartCompletesAt(size_t p, size_t limit) const;

    // Set by the dispatch thread at the end of a delivery and read by the
    // user-interface thread's getters: atomic, and changed under the
    // manager's lock.
    std::atomic<bool> enabled_{false};
    bool autoEnable_ = true;
    // A disable asked for while this packet is being delivered (its events
    // running): the delivery must not enable it again afterwards.
    bool disabledDuringDelivery_ = false;
    TPacketStartCond startCond_ = TPacketStartCond::scString;
    TPacketEndSet endCond_;
    std::string startString_, endString_;
    bool ignoreCase_ = true;
    TSioCustomComPort* comPort_ = nullptr;
    int packetSize_ = 0;
    bool includeStrings_ = true;
    int timeOut_ = 2184;

    TSioDataPacketManager* manager_ = nullptr;
    Mode mode_ = Mode::Idle;
    long startPos_ = -1;
    size_t startIdx_ = 0, endIdx_ = 0;
    int sizeLimit_ = 0;
    bool enablePending_ = false, waitForCollector_ = false, ownsTimeout_ = false, syncEvents_ = true;
    std::string logText_ = "Packet:";
    Pattern start_, end_;
};

class TSioDataPacketManager {
public:
    ~TSioDataPacketManager();
    TSioCustomComPort* Port() const { return port_; }
    bool IsEnabled() const { return enabled_; }
    // The bytes collected and not yet consumed (for inspection).
    std::string Buffered() const;

    // The manager of a port, made when missing.
    static TSioDataPacketManager* ForPort(TSioCustomComPort* port, bool create);

private:
    friend class TSioDataPacket;
    enum { kDeliverSize, kDeliverString };
    explicit TSioDataPacketManager(TSioCustomComPort* port);

    void Enable();
    void Disable();
    void PortChanged(bool opening);
    void Trigger(uint32_t msg, uint32_t wParam, int32_t lParam);
    void HandleTrigger(uint32_t msg, uint32_t wParam, int32_t lParam);
    // Frees a manager whose last packet left, once no handler runs in it.
    static void Release(TSioDataPacketManager* m);
    // Processes the buffer from p, and again from the front after each
    // delivery, in a loop: deliveries never nest, however many packets one
    // read holds.
    void Process(size_t p);
    void ScanRound(size_t p);
    void Lock();
    void Unlock();
    void Deliver(TSioDataPacket& pk, int kind, size_t length);
    void TimedOut(TSioDataPacket& pk);
    void RunEvent(const std::function<void()>& fn);
    void Log(uint8_t subtype, const std::string& data);
    void Join(TSioDataPacket* p);
    void Leave(TSioDataPacket* p);

    TSioCustomComPort* port_;
    TSioBaseDispatcher* dispatcher_ = nullptr;
    std::vector<TSioDataPacket*> packets_;
    std::string buffer_;
    TSioDataPacket* collector_ = nullptr;
    int timerHandle_ = 0;
    bool enabled_ = false, locked_ = false, dataPending_ = false, processing_ = false;
    // Bytes were left on the line while every packet was off: the next
    // packet to listen asks the dispatcher for them again.
    bool inputPassed_ = false;
    size_t pendingPos_ = 0;
    TSioDataPacket* current_ = nullptr;  // the packet whose events are running
    std::atomic<bool> leaving_{false};
    std::weak_ptr<TSioDataPacketManager> self_;
    mutable std::recursive_mutex mutex_;
};

}  // namespace nv
