#include "machine/core/setup_backup.h"

#include "editor/base/fs_tools.h"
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
    // Every file of the folder as a pair of its own, so that the user list
    // can be left out; a backup replaces the older files of the same names.
    TFsFileOperation op;
    op.SetOptions({foAllowUndo, foFilesOnly, foNoConfirmation});
    for (const std::string& name : platform::ListDirectory(from)) {
        if (!platform::FileExists(source + name)) continue;
        if (IsCredentialFile(name) && !copyCredentials) {
            r.withheld.push_back(name);
            continue;
        }
        op.FileMappings().push_back({source + name, target + name});
    }
    if (op.FileMappings().empty()) return r;
    try {
        op.Execute();
    } catch (const EFsFileOpError&) {
        // A refused list (a relative folder, for one) copies nothing.
        for (const TFsFileMapping& m : op.FileMappings()) r.failed.push_back(platform::ExtractFileName(m.Source));
        return r;
    }
    // Streamed copies that appear whole or not at all, with the source's
    // mode (so a private file never shows up readable by everyone).
    for (const TFsFileResult& f : op.Results())
        (f.ErrorCode == 0 ? r.copied : r.failed).push_back(platform::ExtractFileName(f.Source));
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
