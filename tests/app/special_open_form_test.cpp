// The special-open browser on real folders: sub-folders and NC files by the
// mask, the preview with size and date, the companion picture, and opening
// a file.
#include "app/special_open_form.h"

#include <gtest/gtest.h>

#include "platform/base/files.h"
#include "platform/gui/component.h"
#include "shell_test_app.h"
#include "support/test_support.h"

namespace nv {
namespace {

TEST(SpecialOpenForm, ListsPreviewsAndOpens) {
    test::App();
    test::TempDir dir;
    std::string top = dir.Path();
    ASSERT_TRUE(platform::ForceDirectories(top + "/b-sub"));
    ASSERT_TRUE(platform::ForceDirectories(top + "/a-sub"));
    test::WriteFile(top + "/PART.TAP", "%\r\nG01 X1\r\n");
    test::WriteFile(top + "/part2.nc", "G02");
    test::WriteFile(top + "/NOTES.TXT", "text");
    // A picture of one pixel, as the companion of PART.TAP.
    static const unsigned char png[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00,
        0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x08, 0xD7, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01,
        0x01, 0x00, 0x18, 0xDD, 0x8D, 0xB0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60,
        0x82};
    std::string picture = top + "/PART.JPG";
    test::WriteFile(picture, std::string(reinterpret_cast<const char*>(png), sizeof png));

    TSpecialOpenActions actions;
    actions.pictureFor = [&](const std::string& f) {
        return platform::ExtractFileName(f) == "PART.TAP" ? picture : std::string();
    };
    TSpecialOpenForm form(top, actions);
    EXPECT_EQ(form.FolderEntries(), (std::vector<std::string>{"..", "a-sub", "b-sub"}));
    EXPECT_EQ(form.FileEntries(), (std::vector<std::string>{"PART.TAP", "part2.nc"}));
    form.SetMask(2);
    EXPECT_EQ(form.FileEntries().size(), 4u);  // every file
    form.SetMask(0);
    form.SelectFile(0);
    EXPECT_EQ(form.CurrentFile(), top + "/PART.TAP");
    EXPECT_EQ(form.PreviewText(), "%\nG01 X1\n");
    EXPECT_EQ(form.SizeText(), "Size : 11");
    EXPECT_EQ(form.DateText().rfind("Modified : ", 0), 0u);
    EXPECT_EQ(form.DateText().size(), std::string("Modified : 12/26/2026").size());
    EXPECT_TRUE(form.PictureShown());
    form.SelectFile(1);
    EXPECT_FALSE(form.PictureShown());
    EXPECT_EQ(form.SizeText(), "Size : 3");

    platform::TForm::SetModalHookForTesting([](platform::TForm& f) { f.SetModalResult(platform::mrOk); });
    std::string chosen;
    bool strip = true;
    EXPECT_TRUE(form.Execute(chosen, strip));
    platform::TForm::SetModalHookForTesting(nullptr);
    EXPECT_EQ(chosen, top + "/part2.nc");
    EXPECT_FALSE(strip);
}

}  // namespace
}  // namespace nv
