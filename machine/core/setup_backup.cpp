#include "machine/core/setup_backup.h"

#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/base/strings.h"
#include "shell/core/pword.h"
#include "shell/core/shared_vars.h"

namespace nv {

const char* const UserListFileName = "ZVXPWL.INI";
const char* const UserListWithheldText =
    "The User List (ZVXPWL.INI) Was Not Copied: Changing Passwords Is Not Allowed";

namespace {

bool IsCredentialFile(const std::string& name) { return platform::SameText(name, UserListFileName); }

}  // namespace

TFolderCopyResult CopyFolderFiles(const std::string& from, const std::string& to, bool copyCredentials) {
    TFolderCopyResult r;
    const std::string source = platform::IncludeTrailingPathDelimiter(from);
    const std::string target = platform::IncludeTrailingPathDelimiter(to);
    for (const std::string& name : platform::ListDirectory(from)) {
        if (!platform::FileExists(source + name)) continue;
        if (IsCredentialFile(name) && !copyCredentials) {
            r.withheld.push_back(name);
            continue;
        }
        // A streamed copy that appears whole or not at all, with the source's
        // mode (so a private file never shows up readable by everyone).
        if (platform::CopyFileBytes(source + name, target + name, false)) r.copied.push_back(name);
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
