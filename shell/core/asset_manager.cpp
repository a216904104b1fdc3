#include "shell/core/asset_manager.h"

#include <algorithm>

#include "platform/base/files.h"
#include "platform/base/ini_file.h"
#include "platform/base/number_format.h"
#include "platform/base/strings.h"

namespace nv {

using namespace platform;

namespace {

const char* const kFolders = "FOLDERS";

// The number of the entry that registers fileName (letter case ignored), or 0.
// Entry 1 is looked at even when the count says there is none.
int EntryNumber(const IniDocument& d, const std::string& fileName, int count) {
    const std::string name = UpperCase(fileName);
    for (int i = 1; i == 1 || i <= count; ++i) {
        const std::string key = "FN" + std::to_string(i);
        if (d.ValueExists(kFolders, key) && UpperCase(d.Get(kFolders, key, "")) == name) return i;
    }
    return 0;
}

}  // namespace

void TAssetmgr::Open(const std::string& rootFolder) {
    root_ = IncludeTrailingPathDelimiter(rootFolder);
    count_ = IniFile(IniPath()).ReadInteger(kFolders, "MAXFOLDER", 0);
}

bool TAssetmgr::IsRegistrable(const std::string& fileName) {
    if (fileName.empty()) return false;
    if (fileName[0] == '/') return true;
    // A stored path of the original platform ("C:\JOBS\A.NC").
    return fileName.size() > 2 && fileName[1] == ':' && (fileName[2] == '\\' || fileName[2] == '/');
}

bool TAssetmgr::FindFolder(const std::string& fileName, std::string& folder) const {
    if (!IsRegistrable(fileName)) return false;
    IniDocument d = IniFile(IniPath()).Load();
    const int i = EntryNumber(d, fileName, count_);
    if (i == 0) return false;
    folder = root_ + d.Get(kFolders, "FL" + std::to_string(i), "");
    return true;
}

bool TAssetmgr::AddFolder(const std::string& fileName, std::string& folder) {
    if (!IsRegistrable(fileName)) return false;
    IniFile file(IniPath());
    IniDocument d = file.Load();
    // The file's count wins over ours, so that numbers are never issued twice.
    int n = std::max(count_, StrToIntDef(d.Get(kFolders, "MAXFOLDER", "0"), 0)) + 1;
    std::string num = std::to_string(n);
    folder = root_ + num;
    ForceDirectories(folder);
    d.Set(kFolders, "FN" + num, UpperCase(fileName));
    d.Set(kFolders, "FL" + num, num);
    d.Set(kFolders, "MAXFOLDER", num);
    ForceDirectories(ExcludeTrailingPathDelimiter(root_));
    file.Save(d);
    count_ = n;
    return true;
}

bool TAssetmgr::RenameEntry(const std::string& oldName, const std::string& newName) {
    IniFile file(IniPath());
    IniDocument d = file.Load();
    const int i = EntryNumber(d, oldName, count_);
    if (i == 0) return false;
    d.Set(kFolders, "FN" + std::to_string(i), UpperCase(newName));
    file.Save(d);
    return true;
}

std::string TAssetmgr::CompanionFile(const std::string& folder, const std::string& ncFile, const std::string& ext) {
    std::string base = ncFile;
    size_t cut = base.find_last_of("/\\:");
    if (cut != std::string::npos) base = base.substr(cut + 1);
    return IncludeTrailingPathDelimiter(folder) + ChangeFileExt(base, ext);
}

}  // namespace nv
