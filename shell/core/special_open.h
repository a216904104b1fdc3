#pragma once
// The file operations of the special-open dialog: renaming a program with
// its companion files and moving a program to the desktop's trash.
#include <string>

#include "shell/core/asset_manager.h"

namespace nv {

// Renames oldPath to typedName inside the same folder, with the companions
// ".INI", ".JPG", ".OPF" and ".RTF" in its companion folder and the
// register's entry. A name without '.' keeps the old extension. The typed
// text is a name only: a folder in it is refused, so that renaming never
// moves a file elsewhere. An empty name does nothing (false, no message).
bool RenameWithCompanions(TAssetmgr& assets, const std::string& oldPath, const std::string& typedName,
                          std::string& newPath, std::string& message);
// Moves the file (never a folder) to the desktop's trash; false with the
// reason in error.
bool DeleteToTrash(const std::string& path, std::string& error);

}  // namespace nv
