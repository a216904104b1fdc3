#include "controls/misc/fs_folder_dialog.h"

#include <gtest/gtest.h>

#include "platform/gui/common_dialogs.h"

namespace nv {
namespace {

// The folder the platform's dialog is asked to start in, for a selection and
// a root (a special root folder's among them).
TEST(FsFolderDialog, StartsInTheSelectionWithinTheRootElseInTheRoot) {
    std::string started;
    platform::DialogAnswers answers;
    answers.folder = [&](std::string& folder) {
        started = folder;
        folder = "/srv/nc/chosen";
        return true;
    };
    platform::SetDialogAnswersForTesting(answers);
    struct Case {
        const char* selected;
        const char* root;
        const char* start;
    };
    const Case cases[] = {
        {"/srv/nc/jobs", "", "/srv/nc/jobs"},
        {"/srv/nc/jobs", "/srv/nc", "/srv/nc/jobs"},
        {"/srv/nc", "/srv/nc", "/srv/nc"},
        {"/srv/ncx", "/srv/nc", "/srv/nc"},  // beside the root, not in it
        {"/home/op", "/srv/nc", "/srv/nc"},
        {"", "/srv/nc", "/srv/nc"},
        {"/home/op", "/", "/home/op"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        TFsBrowseRequest request;
        request.SelectedFolder = c.selected;
        request.RootFolder = c.root;
        TFsBrowseAnswer answer;
        ASSERT_TRUE(TFsFolderDialog().Browse(request, answer));
        EXPECT_EQ(started, c.start) << c.selected << " in " << c.root;
        EXPECT_EQ(answer.Folder, "/srv/nc/chosen");
        EXPECT_EQ(answer.DisplayName, "chosen");
    }
    // A special root reaches the dialog through the browser.
    TFsBrowser browser(FsFolderDialog());
    browser.SetSpecialRootFolder(sfDrives);
    ASSERT_TRUE(browser.Execute());
    EXPECT_EQ(started, "/");
    EXPECT_EQ(browser.ChosenFolder(), "/srv/nc/chosen");
    platform::SetDialogAnswersForTesting({});
}

}  // namespace
}  // namespace nv
