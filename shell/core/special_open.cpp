#include "shell/core/special_open.h"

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
    if (platform::FileExists(newPath) || platform::DirectoryExists(newPath)) {
        message = "The Name Entered Already Exists";
        return false;
    }
    if (!platform::RenameFile(oldPath, newPath)) {
        message = "Cannot rename " + oldPath;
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

}  // namespace nv
