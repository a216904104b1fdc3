#include "controls/misc/fs_folder_dialog.h"

#include "platform/base/files.h"
#include "platform/gui/common_dialogs.h"

namespace nv {

namespace {

bool AtOrBelow(const std::string& folder, const std::string& root) {
    if (root.empty() || root == "/") return true;
    return folder.compare(0, root.size(), root) == 0 && (folder.size() == root.size() || folder[root.size()] == '/');
}

}  // namespace

bool TFsFolderDialog::Browse(const TFsBrowseRequest& request, TFsBrowseAnswer& answer) {
    // The tree's root is where the dialog starts unless the selected folder
    // lies within it, as a selection outside the tree could not be shown.
    std::string folder = !request.SelectedFolder.empty() && AtOrBelow(request.SelectedFolder, request.RootFolder)
                             ? request.SelectedFolder
                             : request.RootFolder;
    const std::string& caption = request.Caption.empty() ? request.AdditionalText : request.Caption;
    if (request.Shown) request.Shown();
    if (!platform::SelectFolderDialog(caption, folder)) return false;
    if (request.SelectionChanged) request.SelectionChanged(folder);
    answer.Folder = folder;
    answer.DisplayName = platform::ExtractFileName(platform::ExcludeTrailingPathDelimiter(folder));
    answer.ImageIndex = 0;
    return true;
}

TFsBrowseDialogService& FsFolderDialog() {
    static TFsFolderDialog dialog;
    return dialog;
}

bool BrowseForFolder(const std::string& caption, std::string& folder) {
    TFsBrowser browser(FsFolderDialog());
    browser.SetCaption(caption);
    browser.SetSelectedFolder(folder);
    if (!browser.Execute()) return false;
    folder = browser.ChosenFolder();
    return true;
}

}  // namespace nv
