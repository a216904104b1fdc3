#pragma once
// Backup and restore of the common folder (the setup dialog's "<-&Backup" and
// "->&Restore"): every file of one folder copied into the other, subfolders
// left out. The user list "ZVXPWL.INI" holds the logins and rights, so it is
// copied only for a user who may change passwords, and a restore asks before
// it replaces the user list in force.
#include <string>
#include <vector>

namespace nv {

extern const char* const UserListFileName;  // "ZVXPWL.INI"
extern const char* const UserListWithheldText;

struct TFolderCopyResult {
    std::vector<std::string> copied;    // file names
    std::vector<std::string> withheld;  // credential files not copied
    std::vector<std::string> failed;    // files that could not be copied
};

// Copies every regular file of from into to, each through a temporary file
// renamed into place (a failed copy leaves the old file) with the source's
// permissions. Credential files only when copyCredentials.
TFolderCopyResult CopyFolderFiles(const std::string& from, const std::string& to, bool copyCredentials);

// Backup: CommonFolder into dest; the user list only with the password right.
TFolderCopyResult BackupCommonFolder(const std::string& dest);
// Restore: src into CommonFolder; the user list only with the password right
// and after "Replace the User List (ZVXPWL.INI) in Force?" is answered Yes.
TFolderCopyResult RestoreCommonFolder(const std::string& src);

}  // namespace nv
