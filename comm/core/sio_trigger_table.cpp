// The dispatcher's trigger table: handles for timer, status and data
// triggers, adding, setting and removing them, the length trigger, and
// saving and restoring the whole set around a transfer. Scanning the
// triggers and delivering what fired stay with the dispatcher.
#include <algorithm>
#include <cstring>

#include "comm/core/sio_dispatcher.h"

namespace nv {

int TSioBaseDispatcher::NewHandle() {
    if (handleCounter_ < 4096) return 8 * handleCounter_++;
    for (int h = 8;; h += 8) {
        bool used = false;
        for (auto& t : timerTriggers_) used |= t->handle == h;
        for (auto& t : dataTriggers_) used |= t->handle == h;
        for (auto& t : statusTriggers_) used |= (t->handle & ~7) == h;
        if (!used) return h;
    }
}

int TSioBaseDispatcher::AddTimerTrigger() {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    auto t = std::make_unique<TimerTrigger>();
    t->handle = NewHandle();
    int h = t->handle;
    timerTriggers_.push_back(std::move(t));
    AddDispatchEntry(5, 14, 0, nullptr, h);
    return h;
}

int TSioBaseDispatcher::AddStatusTrigger(int kind) {
    if (kind > 5 || kind < 1) return ecBadArgument;
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    auto t = std::make_unique<StatusTrigger>();
    t->handle = NewHandle() + kind;
    t->kind = kind;
    int h = t->handle;
    statusTriggers_.push_back(std::move(t));
    uint8_t k = static_cast<uint8_t>(kind);
    AddDispatchEntry(5, 15, 1, &k, h);
    return h;
}

int TSioBaseDispatcher::AddDataTrigger(const std::string& s, bool ignoreCase) {
    if (s.size() > 21) return ecTriggerTooLong;
    if (s.empty()) return ecBadArgument;
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    auto t = std::make_unique<DataTrigger>();
    t->handle = NewHandle();
    t->length = static_cast<int>(s.size());
    t->ignoreCase = ignoreCase;
    std::string text = ignoreCase ? platform::AnsiUpperCase(s) : s;
    std::memcpy(t->s, text.data(), text.size());
    int h = t->handle;
    dataTriggers_.push_back(std::move(t));
    return h;
}

int TSioBaseDispatcher::RemoveTrigger(int handle) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    if (handle == 1) {
        lengthTrigger_ = 0;
        return 0;
    }
    if (handle < 2) return ecBadTriggerHandle;
    if (handle & 7) {
        for (auto it = statusTriggers_.begin(); it != statusTriggers_.end(); ++it)
            if ((*it)->handle == handle) {
                uint8_t k = static_cast<uint8_t>((*it)->kind);
                statusTriggers_.erase(it);
                AddDispatchEntry(6, 15, 1, &k, handle);
                return 0;
            }
        return ecBadTriggerHandle;
    }
    for (auto it = timerTriggers_.begin(); it != timerTriggers_.end(); ++it)
        if ((*it)->handle == handle) {
            timerTriggers_.erase(it);
            AddDispatchEntry(6, 6, 0, nullptr, handle);
            return 0;
        }
    for (auto it = dataTriggers_.begin(); it != dataTriggers_.end(); ++it)
        if ((*it)->handle == handle) {
            dataTriggers_.erase(it);
            AddDispatchEntry(6, 7, 0, nullptr, handle);
            return 0;
        }
    return ecBadTriggerHandle;
}

int TSioBaseDispatcher::SetTimerTrigger(int handle, int32_t ticks, bool activate) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    for (auto& t : timerTriggers_) {
        if (t->handle != handle) continue;
        if (activate) {
            if (ticks != 0) t->ticks = ticks;
            NewTimer(t->timer, t->ticks);
            t->active = true;
            int32_t v = t->ticks;
            AddDispatchEntry(9, 14, 4, &v, handle);
        } else {
            t->active = false;
            AddDispatchEntry(9, 14, 11, "Deactivated", handle);
        }
        return 0;
    }
    return ecBadTriggerHandle;
}

int TSioBaseDispatcher::TimerTicksRemaining(int handle, int32_t& ticksLeft) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    for (auto& t : timerTriggers_)
        if (t->handle == handle) {
            ticksLeft = RemainingTicks(t->timer);
            return 0;
        }
    return ecBadTriggerHandle;
}

int TSioBaseDispatcher::SetStatusTrigger(int handle, uint32_t value, bool activate) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    for (auto& t : statusTriggers_) {
        if (t->handle != handle) continue;
        if (!activate) {
            t->active = false;
            return 0;
        }
        switch (t->kind) {
        case stModem: {
            uint8_t mask = static_cast<uint8_t>(value);
            uint8_t now = ReadModemStatus(0xFF);
            t->value = static_cast<uint16_t>(mask << 8 | (mask & now));
            break;
        }
        case stLine: {
            uint16_t v = 0;
            if (value & 1) v |= CE_OVERRUN;
            if (value & 2) v |= CE_RXPARITY;
            if (value & 4) v |= CE_FRAME;
            if (value & 8) v |= CE_BREAK;
            t->value = v;
            break;
        }
        default: t->value = static_cast<uint16_t>(value); break;
        }
        t->active = true;
        t->hit = false;
        uint32_t v = t->value;
        AddDispatchEntry(9, 15, 4, &v, handle);
        return 0;
    }
    return ecBadTriggerHandle;
}

void TSioBaseDispatcher::SetLengthTrigger(int count) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    lengthTrigger_ = count;
    AddDispatchEntry(9, 16, 0, nullptr, count);
}

void TSioBaseDispatcher::RemoveAllTriggers() {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    lengthTrigger_ = 0;
    timerTriggers_.clear();
    dataTriggers_.clear();
    statusTriggers_.clear();
    handleCounter_ = 1;
}

void TSioBaseDispatcher::SaveTriggers(TSavedTriggers& set) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    set.Clear();
    set.lengthTrigger = lengthTrigger_;
    for (auto& t : timerTriggers_) set.timers.push_back(*t);
    for (auto& t : dataTriggers_) set.data.push_back(*t);
    for (auto& t : statusTriggers_) set.status.push_back(*t);
}

void TSioBaseDispatcher::RestoreTriggers(const TSavedTriggers& set) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    lengthTrigger_ = set.lengthTrigger;
    timerTriggers_.clear();
    dataTriggers_.clear();
    statusTriggers_.clear();
    int maxHandle = 0;
    for (auto& t : set.timers) {
        timerTriggers_.push_back(std::make_unique<TimerTrigger>(t));
        maxHandle = std::max(maxHandle, t.handle);
    }
    for (auto& t : set.data) {
        dataTriggers_.push_back(std::make_unique<DataTrigger>(t));
        maxHandle = std::max(maxHandle, t.handle);
    }
    for (auto& t : set.status) {
        statusTriggers_.push_back(std::make_unique<StatusTrigger>(t));
        maxHandle = std::max(maxHandle, t.handle & ~7);
    }
    // New triggers must not take a handle that a restored one holds.
    handleCounter_ = std::max(handleCounter_, maxHandle / 8 + 1);
}

}  // namespace nv
