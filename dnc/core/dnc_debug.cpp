#include "dnc/core/dnc_debug.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <mutex>

#include "comm/core/sio_dispatcher.h"
#include "comm/core/sio_util.h"
#include "platform/base/atomic_file_writer.h"
#include "platform/base/transfer_file.h"

namespace nv {

bool ParseTestPatternSize(const std::string& text, int& kbytes) {
    size_t from = text.find_first_not_of(" \t");
    size_t to = text.find_last_not_of(" \t");
    if (from == std::string::npos) return false;
    const char* first = text.data() + from;
    const char* last = text.data() + to + 1;
    int value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || value < 1 || value > kMaxTestPatternK) return false;
    kbytes = value;
    return true;
}

std::string TestPatternProgram(int kbytes) {
    const std::string line = "G01X1.5Y2.5Z3.5\r\n";
    const int64_t lines = static_cast<int64_t>(std::clamp(kbytes, 0, kMaxTestPatternK)) * 1024 / 15;
    std::string s = "%\r\nO7777\r\n";
    s.reserve(s.size() + static_cast<size_t>(lines) * line.size() + 10);
    for (int64_t i = 0; i < lines; ++i) s += line;
    return s + "M30\r\n%\r\n";
}

TRawSendResult SendFileRaw(TSioComPort& port, const std::string& file, TDncHost& host, int holdTicks) {
    TRawSendResult r;
    platform::TransferFile in;
    if (int rc = in.OpenRead(file); rc != 0) {
        r.Error = "The file [" + file + "] cannot be read";
        return r;
    }
    char block[256];
    for (;;) {
        int64_t n = in.ReadAt(r.Bytes, block, sizeof block);
        if (n < 0) {
            r.Error = "The file [" + file + "] cannot be read";
            return r;
        }
        if (n == 0) break;
        // The machine may hold us with XOFF (or a full line): wait for room,
        // but not for ever.
        EventTimer t;
        NewTimer(t, holdTicks);
        while (port.Open() && port.OutBuffFree() < n) {
            if (TimerExpired(t) || host.StopWaiting()) {
                r.Error = "The machine does not take the data: stopped";
                return r;
            }
            DelayMs(1);
            PumpOneMessage();
        }
        if (!port.Open()) {
            r.Error = "The port was closed";
            return r;
        }
        port.PutBlock(block, static_cast<int>(n));
        r.Bytes += n;
        ++r.Blocks;
        host.ShowLine(".");
        PumpOneMessage();
    }
    r.Ok = true;
    return r;
}

TBinaryReceiveResult ReceiveBinary(TSioComPort& port, const std::string& file, TDncHost& host) {
    TBinaryReceiveResult r;
    TSioBaseDispatcher* dispatcher = port.Open() ? port.CurrentDispatcher() : nullptr;
    if (!dispatcher) {
        r.Error = "The port is not open";
        return r;
    }
    platform::AtomicFileWriter out;
    if (!out.Open(file, nullptr, 0600)) {
        r.Error = "The file [" + file + "] cannot be written";
        return r;
    }
    // Binary data holds XON and XOFF bytes of its own.
    port.SetSWFlowOptions(TSWFlowOptions::swfNone);
    // The bytes are taken on the dispatch thread as each delivery of new
    // data offers them (a read from this thread while a delivery runs would
    // see them again); the state outlives a delivery still running after
    // the handler is gone.
    struct Collected {
        std::mutex mutex;
        std::string bytes;
    };
    auto collected = std::make_shared<Collected>();
    dispatcher->RegisterEventTriggerHandler(collected.get(), [collected, dispatcher](uint32_t msg, uint32_t n, int32_t) {
        if (msg != kMsgTriggerAvail || n == 0) return;
        std::string bytes(n, '\0');
        if (dispatcher->GetBlock(bytes.data(), static_cast<int>(n)) != static_cast<int>(n)) return;
        std::lock_guard<std::mutex> lock(collected->mutex);
        collected->bytes += bytes;
    });
    auto drain = [&] {
        std::string chunk;
        {
            std::lock_guard<std::mutex> lock(collected->mutex);
            chunk.swap(collected->bytes);
        }
        if (chunk.empty()) return false;
        out.Write(chunk);
        r.Bytes += static_cast<int64_t>(chunk.size());
        return true;
    };
    while (!host.StopWaiting() && port.Open()) {
        if (!drain()) DelayMs(1);
        PumpOneMessage();
    }
    if (port.CurrentDispatcher() == dispatcher) dispatcher->DeregisterEventTriggerHandler(collected.get());
    drain();
    if (!out.Commit()) {
        r.Error = "The file [" + file + "] cannot be written";
        return r;
    }
    r.Ok = true;
    return r;
}

}  // namespace nv
