#include "controls/misc/fs_folder_dialog.h"

#include "platform/base/files.h"
#include "platform/gui/common_dialogs.h"

namespace nv {

bool TFsFolderDialog::Browse(const TFsBrowseRequest& request, TFsBrowseAnswer& answer) {
    std::string folder = request.SelectedFolder;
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
