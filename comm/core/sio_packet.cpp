#include "comm/core/sio_packet.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include "platform/base/message_box.h"
#include "platform/base/strings.h"
#include "platform/base/ui_dispatcher.h"

namespace nv {

namespace {

enum : uint8_t {
    kLogEnable = 242, kLogDisable = 243, kLogStringPacket = 244, kLogSizePacket = 245, kLogTimeout = 246,
    kLogStartStr = 247, kLogEndStr = 248, kLogIdle = 249, kLogWaiting = 250, kLogCollecting = 251,
};

std::mutex& ListMutex() {
    static std::mutex m;
    return m;
}

std::vector<std::shared_ptr<TSioDataPacketManager>>& ManagerList() {
    static std::vector<std::shared_ptr<TSioDataPacketManager>> list;
    return list;
}

void ReportException(const std::exception& e) {
    auto& ui = platform::CurrentUiDispatcher();
    if (!ui.IsUiThread()) return;
    const auto* pe = dynamic_cast<const platform::Exception*>(&e);
    platform::MessageDlg(pe ? pe->Message() : e.what(), platform::MsgDlgType::mtError, platform::mbOK);
}

// Holds the manager's lock and counts its depth, so that the dispatch thread
// can let go of it completely while the user-interface thread runs an event.
thread_local int t_depth = 0;

}  // namespace

class ManagerGuard {
public:
    explicit ManagerGuard(std::recursive_mutex& m) : m_(m) {
        m_.lock();
        ++t_depth;
    }
    ~ManagerGuard() {
        --t_depth;
        m_.unlock();
    }

private:
    std::recursive_mutex& m_;
};

// ---------------------------------------------------------------------------
// Packet

TSioDataPacket::TSioDataPacket() = default;

TSioDataPacket::~TSioDataPacket() { SetComPort(nullptr); }

void TSioDataPacket::SetComPort(TSioCustomComPort* port) {
    if (port == comPort_) return;
    if (manager_) {
        TSioDataPacketManager* m = manager_;
        {
            ManagerGuard g(m->mutex_);
            Disarm();
            m->Leave(this);
        }
        manager_ = nullptr;
        if (m->packets_.empty()) TSioDataPacketManager::Release(m);
    }
    comPort_ = port;
    if (port) {
        manager_ = TSioDataPacketManager::ForPort(port, true);
        ManagerGuard g(manager_->mutex_);
        manager_->Join(this);
        if (enabled_) Arm();
    }
}

void TSioDataPacket::SetEnabled(bool v) {
    // The flag is compared under the lock: the dispatch thread enables the
    // packet again at the end of a delivery, and a disable that raced with
    // it would otherwise be lost.
    std::unique_ptr<ManagerGuard> g;
    if (manager_) g = std::make_unique<ManagerGuard>(manager_->mutex_);
    if (manager_ && manager_->current_ == this) disabledDuringDelivery_ = !v;
    if (v == enabled_) return;
    enabled_ = v;
    if (v) {
        try {
            Arm();
        } catch (...) {
            enabled_ = false;
            throw;
        }
    } else {
        Disarm();
    }
}

void TSioDataPacket::Loaded() {
    SetLoading(false);
    logText_ = "Packet:" + Name();
    if (manager_ && enablePending_) {
        ManagerGuard g(manager_->mutex_);
        enablePending_ = false;
        Arm();
    }
}

uint8_t TSioDataPacket::Fold(uint8_t b) const {
    // Every received byte is folded, some of them by several packets: a
    // table made once.
    static const std::array<uint8_t, 256> upper = [] {
        std::array<uint8_t, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[i] = static_cast<uint8_t>(platform::AnsiUpperCase(std::string(1, static_cast<char>(i)))[0]);
        return t;
    }();
    return ignoreCase_ ? upper[b] : b;
}

void TSioDataPacket::Prepare(const std::string& s, Pattern& out) const {
    std::string text = ignoreCase_ ? platform::AnsiUpperCase(s) : s;
    out.bytes.clear();
    out.wild.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            out.bytes.push_back(text[++i]);
            out.wild.push_back(false);
        } else {
            out.bytes.push_back(text[i]);
            out.wild.push_back(text[i] == '?');
        }
    }
}

void TSioDataPacket::Arm() {
    if (IsLoading()) {
        enablePending_ = true;
        return;
    }
    if (manager_ && manager_->enabled_) {
        if (manager_->locked_) {
            enablePending_ = true;
            return;
        }
        manager_->Log(kLogEnable, logText_);
        if (startCond_ == TPacketStartCond::scAnyData) {
            if (endCond_.Empty()) throw EInvalidProperty(ecPacketNoEnd);
            if (manager_->collector_ && manager_->collector_ != this) waitForCollector_ = true;
            else SetMode(Mode::Collecting);
        } else {
            manager_->Log(kLogStartStr, startString_);
            if (startString_.empty()) throw EInvalidProperty(ecStartStringEmpty);
            Prepare(startString_, start_);
            if (endCond_.Contains(TPacketEndCond::ecPacketSize) && packetSize_ < static_cast<int>(start_.size()))
                throw EInvalidProperty(ecPacketTooSmall);
            SetMode(Mode::Waiting);
        }
        if (endCond_.Contains(TPacketEndCond::ecString)) {
            if (endString_.empty()) throw EInvalidProperty(ecEndStringEmpty);
            manager_->Log(kLogEndStr, endString_);
            Prepare(endString_, end_);
        }
        if (endCond_.Contains(TPacketEndCond::ecPacketSize) && packetSize_ == 0)
            throw EInvalidProperty(ecPacketSizeZero);
        // What came while no packet listened (a request right after a
        // transfer the requests were off for) is still in the port, and
        // its notice has gone by: without a fresh one it waits for the next
        // byte the machine sends, which a machine waiting for its answer
        // never sends.
        if (manager_->inputPassed_ && manager_->dispatcher_) {
            manager_->inputPassed_ = false;
            manager_->dispatcher_->NoticeWaitingInput();
        }
    }
    sizeLimit_ = packetSize_;
    startIdx_ = 0;
    startPos_ = -1;
    endIdx_ = 0;
}

void TSioDataPacket::Disarm() {
    if (mode_ == Mode::Idle && !enablePending_ && !waitForCollector_) return;
    enablePending_ = waitForCollector_ = false;
    if (manager_) {
        SetMode(Mode::Idle);
        manager_->Log(kLogDisable, logText_);
    }
}

void TSioDataPacket::SetMode(Mode m) {
    if (m == mode_) return;
    Mode old = mode_;
    mode_ = m;
    TSioDataPacketManager& mg = *manager_;
    mg.Log(m == Mode::Idle ? kLogIdle : m == Mode::Waiting ? kLogWaiting : kLogCollecting, logText_);
    if (m == Mode::Collecting) {
        mg.collector_ = this;
        if (timeOut_ != 0 && mg.dispatcher_ && mg.timerHandle_)
            mg.dispatcher_->SetTimerTrigger(mg.timerHandle_, timeOut_, true);
        ownsTimeout_ = true;
        for (TSioDataPacket* other : mg.packets_) {
            if (other == this || !other->enabled_ || !other->comPort_) continue;
            other->Disarm();
            other->Arm();
        }
    } else if (old == Mode::Collecting) {
        if (mg.dispatcher_ && mg.timerHandle_) mg.dispatcher_->SetTimerTrigger(mg.timerHandle_, 0, false);
        if (mg.collector_ == this) mg.collector_ = nullptr;
        ownsTimeout_ = false;
        mg.Process(0);
    }
}

bool TSioDataPacket::EndMatchesAt(size_t p) const {
    size_t n = end_.size();
    if (n == 0 || p + 1 < n) return false;
    size_t from = p + 1 - n;
    size_t bodyStart = static_cast<size_t>(startPos_) + (startCond_ == TPacketStartCond::scString ? start_.size() : 0);
    if (from < bodyStart) return false;
    const std::string& buf = manager_->buffer_;
    for (size_t i = 0; i < n; ++i)
        if (!end_.Match(i, Fold(static_cast<uint8_t>(buf[from + i])))) return false;
    return true;
}

size_t TSioDataPacket::StartCompletesAt(size_t p, size_t limit) const {
    const std::string& buf = manager_->buffer_;
    size_t idx = startIdx_;
    long pos = startPos_;
    while (p < buf.size() && p <= limit && start_.size() > 0) {
        if (start_.Match(idx, Fold(static_cast<uint8_t>(buf[p])))) {
            if (idx == 0) pos = static_cast<long>(p);
            if (idx + 1 == start_.size()) return p;
            ++idx;
        } else if (idx > 0) {
            p = static_cast<size_t>(pos) + 1;
            idx = 0;
            pos = -1;
            continue;
        }
        ++p;
    }
    return std::string::npos;
}

void TSioDataPacket::Scan(size_t p) {
    if (!enabled_ || !manager_) return;
    TSioDataPacketManager& mg = *manager_;
    while (p < mg.buffer_.size()) {
        if (mode_ == Mode::Idle) {
            if (!waitForCollector_) return;
            waitForCollector_ = false;
            SetMode(Mode::Collecting);
            if (mode_ != Mode::Collecting) return;
        }
        uint8_t b = static_cast<uint8_t>(mg.buffer_[p]);
        if (mode_ == Mode::Waiting) {
            if (start_.Match(startIdx_, Fold(b))) {
                if (startIdx_ == 0) startPos_ = static_cast<long>(p);
                if (startIdx_ + 1 == start_.size()) {
                    if (endCond_.Empty()) {
                        mg.Deliver(*this, TSioDataPacketManager::kDeliverSize, p - startPos_ + 1);
                        return;
                    }
                    SetMode(Mode::Collecting);
                    ++p;
                    continue;
                }
                ++startIdx_;
            } else if (startIdx_ > 0) {
                p = static_cast<size_t>(startPos_) + 1;
                startIdx_ = 0;
                startPos_ = -1;
                continue;
            }
        } else if (mode_ == Mode::Collecting) {
            if (startPos_ == -1) startPos_ = static_cast<long>(p);
            if (endCond_.Contains(TPacketEndCond::ecPacketSize) &&
                static_cast<long>(p) - startPos_ + 1 >= sizeLimit_) {
                mg.Deliver(*this, TSioDataPacketManager::kDeliverSize, p - startPos_ + 1);
                return;
            }
            if (endCond_.Contains(TPacketEndCond::ecString) && EndMatchesAt(p)) {
                mg.Deliver(*this, TSioDataPacketManager::kDeliverString, p - startPos_ + 1);
                return;
            }
        }
        if (mg.buffer_.empty()) return;
        ++p;
    }
}

// ---------------------------------------------------------------------------
// Manager

TSioDataPacketManager* TSioDataPacketManager::ForPort(TSioCustomComPort* port, bool create) {
    {
        std::lock_guard<std::mutex> lock(ListMutex());
        for (auto& m : ManagerList())
            if (m->port_ == port) return m.get();
    }
    if (!create) return nullptr;
    auto m = std::shared_ptr<TSioDataPacketManager>(new TSioDataPacketManager(port));
    {
        std::lock_guard<std::mutex> lock(ListMutex());
        ManagerList().push_back(m);
    }
    m->self_ = m;
    if (port->Open() && !port->IsLoading()) {
        ManagerGuard g(m->mutex_);
        m->Enable();
    }
    return m.get();
}

TSioDataPacketManager::TSioDataPacketManager(TSioCustomComPort* port) : port_(port) {
    port_->RegisterUserCallback(this, [this](TSioCustomComPort&, bool opening) { PortChanged(opening); });
}

TSioDataPacketManager::~TSioDataPacketManager() = default;

std::string TSioDataPacketManager::Buffered() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return buffer_;
}

void TSioDataPacketManager::Join(TSioDataPacket* p) { packets_.push_back(p); }

void TSioDataPacketManager::Leave(TSioDataPacket* p) {
    std::erase(packets_, p);
    if (current_ == p) current_ = nullptr;
    if (collector_ == p) collector_ = nullptr;
}

void TSioDataPacketManager::Enable() {
    if (enabled_) return;
    dispatcher_ = port_->CurrentDispatcher();
    if (!dispatcher_) return;
    std::weak_ptr<TSioDataPacketManager> weak = self_;
    dispatcher_->RegisterEventTriggerHandler(this, [weak](uint32_t msg, uint32_t w, int32_t l) {
        if (auto m = weak.lock()) m->Trigger(msg, w, l);
    });
    timerHandle_ = dispatcher_->AddTimerTrigger();
    enabled_ = true;
}

void TSioDataPacketManager::Disable() {
    if (!enabled_) return;
    if (dispatcher_) {
        dispatcher_->RemoveTrigger(timerHandle_);
        dispatcher_->DeregisterEventTriggerHandler(this);
    }
    timerHandle_ = 0;
    dispatcher_ = nullptr;
    enabled_ = false;
    inputPassed_ = false;
    std::string().swap(buffer_);
}

void TSioDataPacketManager::PortChanged(bool opening) {
    ManagerGuard g(mutex_);
    if (opening) {
        Enable();
        for (auto* p : packets_)
            if (p->enabled_) p->Arm();
    } else {
        for (auto* p : packets_) p->Disarm();
        Disable();
    }
}

void TSioDataPacketManager::Log(uint8_t subtype, const std::string& data) {
    if (dispatcher_ && dispatcher_->LoggingOn())
        dispatcher_->AddDispatchEntry(18, subtype, static_cast<uint32_t>(data.size()), data.data(), 0);
}

void TSioDataPacketManager::Release(TSioDataPacketManager* m) {
    std::shared_ptr<TSioDataPacketManager> keep;
    {
        std::lock_guard<std::mutex> lock(ListMutex());
        auto& list = ManagerList();
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == m) {
                keep = std::move(*it);
                list.erase(it);
                break;
            }
    }
    m->leaving_ = true;
    {
        ManagerGuard g(m->mutex_);
        m->Disable();
    }
    m->port_->DeregisterUserCallback(m);
    // A handler still running on the dispatch thread holds its own reference
    // and frees the manager when it returns; it gives up an event it has not
    // yet handed to the user-interface thread.
}

void TSioDataPacketManager::Trigger(uint32_t msg, uint32_t wParam, int32_t lParam) {
    ManagerGuard g(mutex_);
    if (!leaving_) HandleTrigger(msg, wParam, lParam);
}

void TSioDataPacketManager::HandleTrigger(uint32_t msg, uint32_t wParam, int32_t lParam) {
    if (!enabled_ || !dispatcher_) return;
    if (msg == kMsgTriggerAvail) {
        // With every packet off the bytes are no packet's: they stay on the
        // line for whoever reads it meanwhile (a transfer, or a wait for the
        // machine, that a request's answer started).
        if (std::none_of(packets_.begin(), packets_.end(), [](const TSioDataPacket* pk) -> bool { return pk->enabled_; })) {
            if (wParam > 0) inputPassed_ = true;
            return;
        }
        size_t n = wParam;
        size_t old = buffer_.size();
        std::string bytes(n, '\0');
        if (n == 0 || dispatcher_->GetBlock(bytes.data(), static_cast<int>(n)) != static_cast<int>(n)) return;
        if (buffer_.capacity() < old + n) buffer_.reserve((old + n + 8191) / 8192 * 8192);
        buffer_ += bytes;
        Process(old);
    } else if (msg == kMsgTriggerTimer && static_cast<int>(wParam) == timerHandle_ && collector_) {
        TimedOut(*collector_);
    }
}

void TSioDataPacketManager::Process(size_t p) {
    // Locked (a delivery's events run) or already processing further up the
    // stack: the position is recorded, and the running loop or the unlock
    // takes it up.
    if (locked_ || processing_) {
        pendingPos_ = dataPending_ ? std::min(pendingPos_, p) : p;
        dataPending_ = true;
        return;
    }
    processing_ = true;
    for (;;) {
        ScanRound(p);
        if (locked_ || leaving_ || !dataPending_) break;
        dataPending_ = false;
        p = pendingPos_;
    }
    processing_ = false;
}

void TSioDataPacketManager::ScanRound(size_t p) {
    if (buffer_.empty()) return;
    if (collector_) {
        collector_->Scan(p);
    } else {
        // The packet whose start string is complete first is offered the
        // bytes first: a delivery removes everything up to its end, and a
        // request that came before it would otherwise be lost with them.
        std::vector<std::pair<size_t, TSioDataPacket*>> round;
        round.reserve(packets_.size());
        size_t first = std::string::npos;  // no packet need look beyond the first start found
        for (auto* pk : packets_) {
            bool waiting = pk->enabled_ && pk->mode_ == TSioDataPacket::Mode::Waiting;
            size_t at = waiting ? pk->StartCompletesAt(p, first) : p;
            first = std::min(first, at);
            round.emplace_back(at, pk);
        }
        std::stable_sort(round.begin(), round.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& entry : round) {
            entry.second->Scan(p);
            // After a delivery the buffer has changed (and a packet may have
            // left in its event): the loop starts again from the front.
            if (collector_ || buffer_.empty() || locked_ || dataPending_) break;
        }
    }
    if (locked_ || dataPending_) return;
    if (!collector_) {
        bool partial = false;
        for (auto* pk : packets_)
            if (pk->enabled_ && pk->mode_ != TSioDataPacket::Mode::Idle && pk->startPos_ != -1) partial = true;
        if (!partial) buffer_.clear();
    }
}

void TSioDataPacketManager::Lock() {
    locked_ = true;
    for (auto* p : packets_)
        if (p->enabled_) p->Disarm();
}

void TSioDataPacketManager::Unlock() {
    locked_ = false;
    for (auto* p : packets_) {
        if (!p->enabled_) continue;
        p->enablePending_ = false;
        try {
            p->Arm();
        } catch (const std::exception& e) {
            p->enabled_ = false;
            ReportException(e);
        }
    }
    if (dataPending_ && !processing_) {
        dataPending_ = false;
        Process(pendingPos_);
    }
}

void TSioDataPacketManager::RunEvent(const std::function<void()>& fn) {
    auto guarded = [&fn] {
        try {
            fn();
        } catch (const std::exception& e) {
            ReportException(e);
        }
    };
    auto& ui = platform::CurrentUiDispatcher();
    bool sync = dispatcher_ && dispatcher_->ThreadsRunning() && !ui.IsUiThread();
    if (!sync) {
        guarded();
        return;
    }
    // The dispatch thread waits while the user-interface thread runs the
    // event; it lets go of the manager's lock meanwhile so that the event may
    // enable and disable packets (deferred by the locked flag).
    int depth = t_depth;
    for (int i = 0; i < depth; ++i) mutex_.unlock();
    t_depth = 0;
    for (;;) {
        if (ui.Send(guarded, 100)) break;
        if (leaving_ || !dispatcher_ || !dispatcher_->ThreadsRunning() || port_->IsClosing()) break;
    }
    for (int i = 0; i < depth; ++i) mutex_.lock();
    t_depth = depth;
}

void TSioDataPacketManager::Deliver(TSioDataPacket& pk, int kind, size_t length) {
    Lock();
    pk.enabled_ = false;
    pk.Disarm();
    size_t from = static_cast<size_t>(pk.startPos_ < 0 ? 0 : pk.startPos_);
    size_t end = std::min(from + length, buffer_.size());
    size_t dataFrom = from, size = end - from;
    if (pk.startCond_ == TPacketStartCond::scString && !pk.includeStrings_) {
        dataFrom += pk.start_.size();
        size -= std::min(size, pk.start_.size());
    }
    if (kind == kDeliverString && !pk.includeStrings_) size -= std::min(size, pk.end_.size());
    std::string data = buffer_.substr(dataFrom, size);
    Log(kLogStringPacket, pk.logText_);
    Log(kind == kDeliverString ? kLogStringPacket : kLogSizePacket, data);
    TSioDataPacket* self = &pk;
    pk.disabledDuringDelivery_ = false;
    current_ = self;
    RunEvent([&] {
        if (pk.OnPacket) pk.OnPacket(pk, data.data(), static_cast<int>(data.size()));
        if (current_ == self && pk.OnStringPacket) pk.OnStringPacket(pk, data);
    });
    if (leaving_) return;  // the manager goes; nothing of it may be touched
    bool alive = current_ == self;  // the packet may have left during its event
    current_ = nullptr;
    buffer_.erase(0, std::min(end, buffer_.size()));
    if (buffer_.empty()) std::string().swap(buffer_);
    if (alive && pk.autoEnable_ && !pk.disabledDuringDelivery_) pk.enabled_ = true;
    dataPending_ = true;
    pendingPos_ = 0;
    Unlock();
}

void TSioDataPacketManager::TimedOut(TSioDataPacket& pk) {
    Lock();
    Log(kLogTimeout, pk.logText_);
    pk.enabled_ = false;
    pk.Disarm();
    RunEvent([&] {
        if (pk.OnTimeout) pk.OnTimeout(pk);
    });
    if (leaving_) return;
    dataPending_ = true;
    pendingPos_ = 0;
    Unlock();
}

}  // namespace nv
