#pragma once
// The folder browser's dialog in the program: the platform's folder
// dialog, captioned with the browser's caption (or its title line) and
// starting in its selected folder, or in the tree's root when none is
// selected or the selection lies outside it.
#include <string>

#include "editor/base/fs_tools.h"

namespace nv {

class TFsFolderDialog : public TFsBrowseDialogService {
public:
    bool Browse(const TFsBrowseRequest& request, TFsBrowseAnswer& answer) override;
};

// The one the forms hand their browsers.
TFsBrowseDialogService& FsFolderDialog();

// A folder browser with this caption, starting at folder; true with the
// chosen folder (without a trailing '/', the root staying "/") in folder.
bool BrowseForFolder(const std::string& caption, std::string& folder);

}  // namespace nv
