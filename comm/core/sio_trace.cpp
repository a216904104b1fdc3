// The trace (bytes sent and received) and the dispatch log (timed events) of
// a dispatcher, and their text dumps.
#include <cstring>

#include "comm/core/sio_dispatcher.h"
#include "platform/base/files.h"
#include "platform/base/strings.h"
#include "platform/serial/serial_device.h"

namespace nv {

namespace {

const char* const kEol = "\r\n";

std::string ByteItem(uint8_t b, bool hex) {
    if (b <= 126 && b >= (hex ? 33 : 32)) return std::string(1, static_cast<char>(b));
    if (hex) return platform::StringPrintf("[%02X]", b);
    return "[" + std::to_string(b) + "]";
}

// Writes text to the file: a new file, or appended to an existing one.
// Returns 0 or minus the run-time error code.
int WriteDump(const std::string& fileName, bool append, const std::string& text) {
    std::string all;
    if (append && platform::FileExists(fileName)) {
        int code = 0;
        if (!platform::ReadFileBytes(fileName, all, &code)) return -(code ? code : 5);
    }
    all += text;
    int code = 0;
    if (!platform::WriteFileAtomic(fileName, all, &code)) return -(code ? code : 5);
    return 0;
}


}  // namespace

// ---------------------------------------------------------------------------
// Trace

int TSioBaseDispatcher::StartTrace(int size) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    if (traceBuffer_.empty()) {
        if (size > kMaxTraceEntries || size < 0) return ecBadArgument;
        if (size == 0) size = 1;
        traceBuffer_.assign(2 * size_t(size), 0);
        traceSize_ = static_cast<uint32_t>(size);
    }
    tracePos_ = 0;
    traceWrapped_ = false;
    tracingOn_ = true;
    return 0;
}

void TSioBaseDispatcher::AddTraceEntry(char kind, uint8_t byte) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    if (traceBuffer_.empty() || !tracingOn_) return;
    traceBuffer_[2 * tracePos_] = static_cast<uint8_t>(kind);
    traceBuffer_[2 * tracePos_ + 1] = byte;
    if (++tracePos_ >= traceSize_) {
        tracePos_ = 0;
        traceWrapped_ = true;
    }
}

void TSioBaseDispatcher::ClearTrace() {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    tracePos_ = 0;
    traceWrapped_ = false;
}

void TSioBaseDispatcher::PauseTrace() {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    tracingOn_ = false;
}

void TSioBaseDispatcher::ResumeTrace() {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    tracingOn_ = !traceBuffer_.empty();
}

void TSioBaseDispatcher::StopTrace() {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    tracingOn_ = false;
    std::vector<uint8_t>().swap(traceBuffer_);
    tracePos_ = traceSize_ = 0;
    traceWrapped_ = false;
}

int TSioBaseDispatcher::WriteTrace(const std::string& fileName, bool append, bool hex) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    if (traceBuffer_.empty()) return 0;
    tracingOn_ = false;
    uint32_t count = traceWrapped_ ? traceSize_ : tracePos_;
    uint32_t first = traceWrapped_ ? tracePos_ : 0;
    if (count == 0) {
        StopTrace();
        return 0;
    }
    std::string out;
    int column = 0;
    char prev = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t at = (first + i) % traceSize_;
        char kind = static_cast<char>(traceBuffer_[2 * at]);
        uint8_t b = traceBuffer_[2 * at + 1];
        if (i == 0 || kind != prev) {
            if (i != 0) {
                out += kEol;
                out += kEol;
            }
            if (kind == 'T') out += "Transmit: ";
            else if (kind == 'R') out += "Receive: ";
            else out += std::string("Special-") + kind + ": ";
            out += kEol;
            column = 0;
            prev = kind;
        }
        std::string item = ByteItem(b, hex);
        int w = static_cast<int>(item.size());
        if (column + w > 78) {
            out += kEol;
            column = w;
        } else {
            column += w;
        }
        out += item;
    }
    StopTrace();
    return WriteDump(fileName, append, out);
}

// ---------------------------------------------------------------------------
// Dispatch log

int TSioBaseDispatcher::StartLog(int size) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    if (logBuffer_.empty()) {
        if (size > kMaxLogSize || size < 0) return ecBadArgument;
        if (size < 16) size = 16;
        logBuffer_.assign(size_t(size), 0);
        logSize_ = static_cast<uint32_t>(size);
    }
    logHead_ = logTail_ = 0;
    logFree_ = logSize_;
    loggingOn_ = true;
    return 0;
}

void TSioBaseDispatcher::LogWrite(const uint8_t* data, uint32_t count) {
    uint32_t first = std::min(count, logSize_ - logHead_);
    std::memcpy(logBuffer_.data() + logHead_, data, first);
    if (count > first) std::memcpy(logBuffer_.data(), data + first, count - first);
    logHead_ = (logHead_ + count) % logSize_;
    logFree_ -= count;
}

bool TSioBaseDispatcher::LogReadOldest(uint8_t header[16], std::vector<uint8_t>& data) {
    if (logFree_ == logSize_) return false;
    auto take = [&](uint8_t* dest, uint32_t n) {
        for (uint32_t i = 0; i < n; ++i) {
            if (dest) dest[i] = logBuffer_[logTail_];
            logTail_ = (logTail_ + 1) % logSize_;
        }
        logFree_ += n;
    };
    take(header, 16);
    uint32_t length;
    std::memcpy(&length, header + 12, 4);
    data.resize(length);
    take(data.data(), length);
    return true;
}

void TSioBaseDispatcher::AddDispatchEntry(uint8_t type, uint8_t subtype, uint32_t dataLength, const void* data,
                                          uint32_t value) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    if (!loggingOn_ || logBuffer_.empty()) return;
    uint32_t total = 16 + dataLength;
    if (total >= logSize_) return;  // larger than the whole log: not recorded
    std::vector<uint8_t> scratch;
    uint8_t old[16];
    while (total > logFree_ && LogReadOldest(old, scratch)) {
    }
    uint8_t header[16] = {};
    header[0] = type;
    header[1] = subtype;
    uint32_t time = MsClock() - openTime_;
    std::memcpy(header + 4, &time, 4);
    std::memcpy(header + 8, &value, 4);
    std::memcpy(header + 12, &dataLength, 4);
    LogWrite(header, 16);
    if (dataLength) LogWrite(static_cast<const uint8_t*>(data), dataLength);
}

void TSioBaseDispatcher::ClearLog() {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    logHead_ = logTail_ = 0;
    logFree_ = logSize_;
}

void TSioBaseDispatcher::PauseLog() {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    loggingOn_ = false;
}

void TSioBaseDispatcher::ResumeLog() {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    loggingOn_ = !logBuffer_.empty();
}

void TSioBaseDispatcher::StopLog() {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    loggingOn_ = false;
    std::vector<uint8_t>().swap(logBuffer_);
    logHead_ = logTail_ = logFree_ = logSize_ = 0;
}

int TSioBaseDispatcher::WriteLog(const std::string& fileName, bool append, bool hex) {
    std::lock_guard<std::recursive_mutex> lock(triggerLock_);
    if (logBuffer_.empty() || logFree_ == logSize_) {
        StopLog();
        return 0;
    }
    loggingOn_ = false;
    const TAdStringResource& strings = SioErrorStrings();
    std::string out;
    out += std::string("SIO ") + kSioVersion + kEol;
    out += std::string("Compiler : GNU C++ ") + __VERSION__ + kEol;
    out += "Operating System : " + platform::OperatingSystemDescription() + kEol;
    out += strings.GetString(15501) + kEol;
    out += strings.GetString(15502) + kEol;
    // Read the entries without consuming them, so that a failed write keeps the log.
    uint32_t savedTail = logTail_, savedFree = logFree_;
    uint8_t header[16];
    std::vector<uint8_t> data;
    while (LogReadOldest(header, data)) {
        uint8_t type = header[0], subtype = header[1];
        uint32_t time, value;
        std::memcpy(&time, header + 4, 4);
        std::memcpy(&value, header + 8, 4);
        std::string t = platform::StringPrintf("%07u", time);
        t.insert(4, ".");
        std::string typeName = strings.GetString(15001 + type);
        std::string subName = subtype ? strings.GetString(15100 + subtype) : "";
        out += platform::StringPrintf("%8s  %-8s  %-12s  %.8x  ", t.c_str(), typeName.c_str(), subName.c_str(),
                                      value);
        if (data.empty()) {
            if (type == 10) out += "[" + (value <= 42 ? strings.GetString(15700 + value) : std::string()) + "]";
        } else if ((type == 5 || type == 6) && subtype == 15) {
            static const char* const kinds[] = {"(Not active)", "(Modem status)", "(Line status)",
                                                "(Output buffer free)", "(Output buffer used)", "(Output sent)"};
            if (data[0] <= 5) out += kinds[data[0]];
        } else {
            int column = 45;
            for (uint8_t b : data) {
                std::string item = ByteItem(b, hex);
                int w = static_cast<int>(item.size());
                if (column + w > 78) {
                    out += kEol;
                    out += std::string(44, ' ');
                    column = 45 + w;
                } else {
                    column += w;
                }
                out += item;
            }
        }
        if (subtype == 4) {
            std::string names;
            for (int bit = 0; bit < 8; ++bit)
                if (value & (1u << bit)) names += strings.GetString(15601 + bit);
            out += " (" + platform::Trim(names) + ")";
        }
        out += kEol;
    }
    int r = WriteDump(fileName, append, out);
    if (r != 0) {
        logTail_ = savedTail;
        logFree_ = savedFree;
        loggingOn_ = false;
        return r;
    }
    StopLog();
    return 0;
}

}  // namespace nv
