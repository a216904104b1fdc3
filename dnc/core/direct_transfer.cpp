#include "dnc/core/direct_transfer.h"

#include "editor/base/fs_tools.h"
#include "platform/base/files.h"

namespace nv {
namespace {

// One file through the file operation: an existing target is replaced only
// when the host confirms it, and the copy appears whole or not at all.
bool CopyOne(const std::string& from, const std::string& to, TDncHost& host, TDirectCopyResult& r) {
    TFsFileOperation op;
    op.SetOptions({foAllowUndo, foFilesOnly});
    op.SetFileMappings({{from, to}});
    op.OnConfirmReplace = [&host, &to](const std::string&, const std::string&) {
        return host.Confirm("Do you really want to overwrite " + to + "?") ? fcaYes : fcaNo;
    };
    int code = 0;
    try {
        op.Execute();
        code = op.Results().empty() ? op.LastErrorCode() : op.Results().front().ErrorCode;
        if (!op.Results().empty() && op.Results().front().Skipped) {
            r.Errors.push_back("File [" + to + "] exists and was not replaced");
            return false;
        }
    } catch (const EFsFileOpError& e) {
        code = e.ErrorCode();
    }
    if (code != 0) {
        r.Errors.push_back("File [" + from + "] Could not be copied to " + to + " (error " + std::to_string(code) + ")");
        return false;
    }
    ++r.Copied;
    return true;
}

}  // namespace

TDirectCopyResult CopyFilesToFolder(const std::vector<std::string>& files, const std::string& folder,
                                   const std::string& logText, TDncHost& host) {
    TDirectCopyResult r;
    std::string dir = platform::IncludeTrailingPathDelimiter(folder);
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        host.LogActivity(logText + " [" + *it + "]");
        CopyOne(*it, dir + platform::ExtractFileName(*it), host, r);
    }
    for (const std::string& e : r.Errors) host.ShowError(e);
    return r;
}

TDirectCopyResult CopySendFileToFolder(const std::string& sendFile, const std::string& programName,
                                      const std::string& folder, TDncHost& host) {
    TDirectCopyResult r;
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
