#include "shell/core/special_open.h"

#include <cerrno>

#include "editor/base/fs_tools.h"
#include "platform/base/files.h"
#include "platform/base/strings.h"

namespace nv {

bool RenameWithCompanions(TAssetmgr& assets, const std::string& oldPath, const std::string& typedName,
                          std::string& newPath, std::string& message) {
    message.clear();
    std::string name = typedName;
    if (name.empty()) return false;
    bool bad = name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." ||
               name == "..";
    for (unsigned char c : name)
        if (c < 32) bad = true;
    if (bad) {
        message = "The New Name Must Not Contain a Folder";
        return false;
    }
    if (name.find('.') == std::string::npos) name += platform::ExtractFileExt(oldPath);
    std::string folder = platform::ExtractFilePath(oldPath);
    newPath = folder + name;
    // The rename never replaces a file that already has the new name.
    TFsFileOperation op;
    op.SetOperation(fopRename);
    op.SetOptions({foAllowUndo, foFilesOnly});
    op.SetSourceFiles({oldPath});
    op.SetDestination(newPath);
    bool renamed = false;
    try {
        renamed = op.Execute();
    } catch (const EFsFileOpError&) {
    }
    if (!renamed) {
        message = op.LastErrorCode() == EEXIST ? "The Name Entered Already Exists" : "Cannot rename " + oldPath;
        return false;
    }
    std::string companions;
    if (assets.FindFolder(oldPath, companions)) {
        for (const char* ext : {".INI", ".JPG", ".OPF", ".RTF"}) {
            std::string from = TAssetmgr::CompanionFile(companions, oldPath, ext);
            if (platform::FileExists(from))
                platform::RenameFile(from, TAssetmgr::CompanionFile(companions, newPath, ext));
        }
        assets.RenameEntry(oldPath, newPath);
    }
    return true;
}

bool DeleteToTrash(const std::string& path, std::string& error) {
    TFsFileOperation op;
    op.SetOperation(fopDelete);
    op.SetOptions({foAllowUndo, foFilesOnly, foNoConfirmation, foSilent});
    op.SetSourceFiles({path});
    try {
        if (op.Execute()) return true;
    } catch (const EFsFileOpError& e) {
        error = e.Message();
        return false;
    }
    error = op.Results().empty() ? op.LastErrorText() : op.Results().front().Message;
    if (error.empty()) error = "Cannot delete " + path;
    return false;
}

}  // namespace nv
