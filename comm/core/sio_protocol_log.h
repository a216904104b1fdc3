#pragma once
// The history of transfers: one or two lines per log event of a protocol
// component appended to the history file, and the removal of a file whose
// receive failed when that cannot be resumed.
#include <string>

#include "comm/core/sio_protocol.h"

namespace nv {

class TSioCustomProtocol;

class TSioProtocolLog : public TSioBaseComponent {
public:
    TSioProtocolLog() = default;
    ~TSioProtocolLog() override;
    TSioCustomProtocol* Protocol() const { return protocol_; }
    void SetProtocol(TSioCustomProtocol* p) { protocol_ = p; }
    TDeleteFailed DeleteFailed() const { return deleteFailed_; }
    void SetDeleteFailed(TDeleteFailed d) { deleteFailed_ = d; }
    // A bare name is kept in the user's data folder, never in the working folder.
    const std::string& HistoryName() const { return historyName_; }
    void SetHistoryName(const std::string& n) { historyName_ = n; }
    // The file the lines go to.
    std::string HistoryPath() const;
    // Writes the lines of a log code; a file error other than a missing
    // history file raises EInOutError.
    virtual void UpdateHistory(int log);

private:
    TSioCustomProtocol* protocol_ = nullptr;
    TDeleteFailed deleteFailed_ = dfNonRecoverable;
    std::string historyName_ = "SIO.HIS";
};

// Minutes, ':' and two-digit seconds, padded on the left to 6 characters.
std::string FormatElapsed(int seconds);

}  // namespace nv
