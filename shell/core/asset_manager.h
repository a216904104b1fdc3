#pragma once
// The companion-file register: "ASSETS.INI" in the assets root maps each NC
// file's full path (upper case) to a numbered folder below the root, which
// holds the file's notes (.RTF), plot picture (.JPG), operations list (.OPF)
// and window settings (.INI). Numbers only grow; entries are never removed.
#include <string>

namespace nv {

class TAssetmgr {
public:
    // Remembers the root (a trailing '/' added) and reads MAXFOLDER.
    void Open(const std::string& rootFolder);
    const std::string& Root() const { return root_; }
    int FolderCount() const { return count_; }

    // Only full paths are registered or found: the name of a window that was
    // never saved ("NONAME1") names no file, and giving it a folder would
    // hand its companions to the next unsaved window of that name.
    static bool IsRegistrable(const std::string& fileName);

    bool FindFolder(const std::string& fileName, std::string& folder) const;
    // Registers the next number and creates its folder; false (nothing
    // written) for a name that is not a full path.
    bool AddFolder(const std::string& fileName, std::string& folder);
    // Points the entry of the old path at the new one. Both sides compare
    // in upper case, and the new path is stored in upper case like every
    // other entry, so a file renamed twice keeps its companions.
    bool RenameEntry(const std::string& oldName, const std::string& newName);

    // The companion file of an NC file inside its folder: the NC file's name
    // with the extension replaced (".RTF", ".JPG", ".OPF", ".INI").
    static std::string CompanionFile(const std::string& folder, const std::string& ncFile, const std::string& ext);

private:
    std::string IniPath() const { return root_ + "ASSETS.INI"; }
    std::string root_;
    int count_ = 0;
};

}  // namespace nv
