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

// Entry numbers beyond this are a damaged register, not a shop's history.
constexpr int kMaxFolders = 1000000;

// The number of an "FN<i>" key (i = 1..kMaxFolders, no leading zero), or 0.
int EntryOfKey(const std::string& key) {
    if (key.size() < 3 || key.size() > 9 || (key[0] != 'F' && key[0] != 'f') || (key[1] != 'N' && key[1] != 'n') ||
        key[2] == '0')
        return 0;
    int n = 0;
    for (size_t k = 2; k < key.size(); ++k) {
        if (key[k] < '0' || key[k] > '9') return 0;
        n = n * 10 + (key[k] - '0');
    }
    return n <= kMaxFolders ? n : 0;
}

// The number of the entry that registers fileName (letter case ignored), or 0:
// the lowest one within the count (entry 1 is looked at even when the count
// says there is none), found in one pass over the register.
int EntryNumber(const IniDocument& d, const std::string& fileName, int count) {
    const std::string name = UpperCase(fileName);
    int best = 0;
    for (const auto& [key, value] : d.Values(kFolders)) {
        const int i = EntryOfKey(key);
        if (i < 1 || (i > count && i != 1) || (best && i >= best)) continue;
        if (UpperCase(value) == name) best = i;
    }
    return best;
}

// The highest entry the register holds.
int HighestEntry(const IniDocument& d) {
    int highest = 0;
    for (const std::string& key : d.Keys(kFolders)) highest = std::max(highest, EntryOfKey(key));
    return highest;
}

// MAXFOLDER as far as it can be true: a count that is no number, or one past
// what a register holds, gives the highest entry present.
int StoredFolderCount(const IniDocument& d) {
    const int stored = StrToIntDef(d.Get(kFolders, "MAXFOLDER", "0"), -1);
    if (stored >= 0 && stored <= kMaxFolders) return stored;
    return HighestEntry(d);
}

// The folder of entry i below the root: its FL value when that is one plain
// name, else the entry's number, so that no register value leads outside
// the assets root.
std::string EntryFolder(const IniDocument& d, int i) {
    const std::string num = std::to_string(i);
    const std::string fl = d.Get(kFolders, "FL" + num, "");
    return !fl.empty() && SafeFileNameComponent(fl) == fl ? fl : num;
}

}  // namespace

void TAssetmgr::Open(const std::string& rootFolder) {
    root_ = IncludeTrailingPathDelimiter(rootFolder);
    count_ = StoredFolderCount(IniFile(IniPath()).Load());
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
    folder = root_ + EntryFolder(d, i);
    return true;
}

bool TAssetmgr::AddFolder(const std::string& fileName, std::string& folder) {
    if (!IsRegistrable(fileName)) return false;
    IniFile file(IniPath());
    IniDocument d = file.Load();
    // The file's count wins over ours, so that numbers are never issued twice.
    int n = std::max({count_, StoredFolderCount(d), HighestEntry(d)}) + 1;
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
