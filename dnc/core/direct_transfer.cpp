#include "dnc/core/direct_transfer.h"

#include "platform/base/files.h"

namespace nv {
namespace {

bool CopyOne(const std::string& from, const std::string& to, TDncHost& host, DirectCopyResult& r) {
    if (platform::FileExists(to) && !host.Confirm("Do you really want to overwrite " + to + "?")) {
        r.Errors.push_back("File [" + to + "] exists and was not replaced");
        return false;
    }
    int io = 0;
    if (!platform::CopyFileBytes(from, to, false, &io)) {
        r.Errors.push_back("File [" + from + "] Could not be copied to " + to + " (error " + std::to_string(io) + ")");
        return false;
    }
    ++r.Copied;
    return true;
}

}  // namespace

DirectCopyResult CopyFilesToFolder(const std::vector<std::string>& files, const std::string& folder,
                                   const std::string& logText, TDncHost& host) {
    DirectCopyResult r;
    std::string dir = platform::IncludeTrailingPathDelimiter(folder);
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        host.LogActivity(logText + " [" + *it + "]");
        CopyOne(*it, dir + platform::ExtractFileName(*it), host, r);
    }
    for (const std::string& e : r.Errors) host.ShowError(e);
    return r;
}

DirectCopyResult CopySendFileToFolder(const std::string& sendFile, const std::string& programName,
                                      const std::string& folder, TDncHost& host) {
    DirectCopyResult r;
    host.LogActivity("DNC Direct File Transfer Send [" + programName + "]");
    std::string name = platform::ExtractFileName(programName);
    if (name.empty()) {
        r.Errors.push_back("There is no program name to send under");
    } else {
        CopyOne(sendFile, platform::IncludeTrailingPathDelimiter(folder) + name, host, r);
    }
    for (const std::string& e : r.Errors) host.ShowError(e);
    return r;
}

}  // namespace nv
