#include "machine/core/setup_backup.h"

#include <filesystem>
#include <system_error>

#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/base/strings.h"
#include "shell/core/pword.h"
#include "shell/core/shared_vars.h"

namespace nv {

namespace fs = std::filesystem;

const char* const UserListFileName = "ZVXPWL.INI";
const char* const UserListWithheldText =
    "The User List (ZVXPWL.INI) Was Not Copied: Changing Passwords Is Not Allowed";

namespace {

bool IsCredentialFile(const std::string& name) { return platform::SameText(name, UserListFileName); }

// A streamed copy that appears whole or not at all, with the source's mode
// (so a private file never shows up readable by everyone, not even briefly).
bool CopyOne(const fs::path& src, const fs::path& dest) {
    return platform::CopyFileBytes(src.string(), dest.string(), false);
}

}  // namespace

TFolderCopyResult CopyFolderFiles(const std::string& from, const std::string& to, bool copyCredentials) {
    TFolderCopyResult r;
    std::error_code ec;
    for (const std::string& name : platform::ListDirectory(from)) {
        fs::path src = fs::path(from) / name;
        if (!fs::is_regular_file(src, ec)) continue;
        if (IsCredentialFile(name) && !copyCredentials) {
            r.withheld.push_back(name);
            continue;
        }
        if (CopyOne(src, fs::path(to) / name)) r.copied.push_back(name);
        else r.failed.push_back(name);
    }
    return r;
}

TFolderCopyResult BackupCommonFolder(const std::string& dest) {
    bool credentials = PwordForm().CheckRight(urChangePasswords, false);
    return CopyFolderFiles(CommonFolder, dest, credentials);
}

TFolderCopyResult RestoreCommonFolder(const std::string& src) {
    bool credentials = false;
    if (platform::FileExists(platform::IncludeTrailingPathDelimiter(src) + UserListFileName) ||
        !platform::FindFileNoCase(src, UserListFileName).empty()) {
        credentials = PwordForm().CheckRight(urChangePasswords, false) &&
                      platform::MessageDlg("Replace the User List (ZVXPWL.INI) in Force?",
                                           platform::MsgDlgType::mtConfirmation, platform::mbYesNo) ==
                          platform::mrYes;
    }
    return CopyFolderFiles(src, CommonFolder, credentials);
}

}  // namespace nv
