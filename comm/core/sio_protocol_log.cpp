#include "comm/core/sio_protocol_log.h"

#include "comm/core/sio_protocol_component.h"
#include "platform/base/datetime.h"
#include "platform/base/exception.h"
#include "platform/base/file_append.h"
#include "platform/base/files.h"
#include "platform/base/locale.h"

namespace nv {

TSioProtocolLog::~TSioProtocolLog() {
    if (protocol_ && protocol_->ProtocolLog() == this) protocol_->SetProtocolLog(nullptr);
}

std::string FormatElapsed(int seconds) {
    if (seconds < 0) seconds = 0;
    std::string s = std::to_string(seconds / 60) + ":";
    int sec = seconds % 60;
    s += static_cast<char>('0' + sec / 10);
    s += static_cast<char>('0' + sec % 10);
    if (s.size() < 6) s.insert(0, 6 - s.size(), ' ');
    return s;
}

std::string TSioProtocolLog::HistoryPath() const {
    if (historyName_.empty()) return {};
    if (historyName_[0] == '/') return historyName_;
    return platform::UserDataFolder() + "/" + historyName_;
}

void TSioProtocolLog::UpdateHistory(int log) {
    if (historyName_.empty() || log < 0 || log > 7 || !protocol_) return;
    TSioCustomProtocol& p = *protocol_;
    std::string name = ProtocolName(p.ProtocolType());
    std::string file = p.FileName();
    std::string dir = log <= 3 ? " receive " : " transmit ";
    const auto& fs = platform::DefaultFormatSettings();
    platform::TDateTime now = platform::Now();
    std::string when = platform::FormatDateTime(fs.ShortDateFormat, now) + " " +
                       platform::FormatDateTime(fs.LongTimeFormat, now);
    std::string status = StatusText(p.StatusCode());
    std::string text;
    switch (log) {
    case lfReceiveStart:
    case lfTransmitStart: text = name + dir + "started on  " + when + " : " + file + "\r\n"; break;
    case lfReceiveOk:
    case lfTransmitOk: {
        int secs = TicksToSecs(p.ElapsedTicks());
        int64_t rate = p.ElapsedTicks() >= 18 && secs > 0 ? p.FileLength() / secs : p.FileLength();
        text = name + dir + "finished OK " + when + " : " + file + "\r\n";
        text += "   Elapsed time: " + FormatElapsed(secs) + "   CPS: " + std::to_string(rate) +
                "   Size: " + std::to_string(p.FileLength()) + "\r\n\r\n";
        break;
    }
    case lfReceiveFail: text = name + " receive failed " + file + " " + status + "\r\n\r\n"; break;
    case lfReceiveSkip: text = name + " receive skipped " + file + " " + status + "\r\n\r\n"; break;
    case lfTransmitFail: text = name + " transmit failed " + file + " " + status + "\r\n\r\n"; break;
    case lfTransmitSkip: text = name + " transmit skipped " + file + " " + status + "\r\n\r\n"; break;
    default: return;
    }
    int code = 0;
    if (!platform::AppendFileBytes(HistoryPath(), text, &code, 0600))
        throw platform::EInOutError(platform::IoCodeText(code), code);
    if (log == lfReceiveFail && p.ErrorCode() != ecCantWriteFile && !file.empty()) {
        // A partial file that a later transfer can resume (ZMODEM, B+, and an
        // ASCII receive, which has no other record of what came) is kept.
        int t = p.ProtocolType();
        bool recoverable = t == ptZmodem || t == ptBPlus || t == ptAscii;
        if (deleteFailed_ == dfAlways || (deleteFailed_ == dfNonRecoverable && !recoverable))
            platform::DeleteFile(file);
    }
}

}  // namespace nv
