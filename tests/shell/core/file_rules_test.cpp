#include "shell/core/file_rules.h"

#include <gtest/gtest.h>

#include "editor/core/custom_editor.h"
#include "shell/core/shared_vars.h"
#include "support/test_support.h"

namespace nv {
namespace {

TEST(FileRules, NoNameCaptionsAndRecentCaptions) {
    struct Case {
        const char* caption;
        int number;
    } cases[] = {{"NONAME1", 1}, {"NONAME255", 255}, {"NONAME256", 0}, {"NONAME", 0},
                 {"NONAME3.NC", 0}, {"/tmp/NONAME3", 0}, {"NONAMEX", 0}};
    for (const Case& c : cases) EXPECT_EQ(NoNameNumberOfCaption(c.caption), c.number) << c.caption;
    EXPECT_EQ(RecentMenuCaption(1, "/p/A.NC"), "&1 /p/A.NC");
    EXPECT_EQ(RecentMenuCaption(9, "x"), "&9 x");
    EXPECT_EQ(RecentMenuCaption(10, "x"), "1&0 x");
    EXPECT_EQ(RecentMenuCaption(12, "x"), "&12 x");
}

TEST(FileRules, MachineDumpKeepsDataUpToItsLastPercent) {
    std::string header(1026, 'H');
    std::string body(974, 'b');  // a file of 2000 bytes
    body[100] = '%';
    body[900] = '%';
    std::string text, error;
    ASSERT_TRUE(ExtractMachineDump(header + body, text, error));
    EXPECT_EQ(text, body.substr(0, 901));

    std::string withNul = header + "%AB" + std::string(1, '\0') + "CD%";
    ASSERT_TRUE(ExtractMachineDump(withNul, text, error));
    EXPECT_EQ(text, "%AB");

    // Too short, nothing after the header, no '%' after it (one inside the
    // header does not count), and a missing file: refused, never read past.
    for (const std::string& bad : {std::string(10, '%'), std::string(1026, '%'), header + "no percent"}) {
        error.clear();
        EXPECT_FALSE(ExtractMachineDump(bad, text, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(text.empty());
    }
    EXPECT_FALSE(ReadMachineDump("/nonexistent/dump", text, error));

    // The data part is at most 32769 bytes.
    std::string big = header + std::string(40000, '%');
    ASSERT_TRUE(ExtractMachineDump(big, text, error));
    EXPECT_EQ(text.size(), 32769u);
}

TEST(FileRules, ExtractEditorTextByKind) {
    test::TempDir dir;
    TUiCustomEditor e;
    e.InsertText("L1\r\n\tL2\r\nL3\r\nL4");
    std::string f = dir.File("send.tmp");
    e.SetCaretPosition(3, 1);
    ASSERT_TRUE(ExtractEditorText(e, 5, f));
    EXPECT_EQ(test::ReadFile(f), "L3\r\nL4\r\n");
    EXPECT_FALSE(ExtractEditorText(e, 2, f));  // no selection
    e.SetSelection(2, 2, 3, 1, true);
    ASSERT_TRUE(ExtractEditorText(e, 2, f));
    EXPECT_EQ(test::ReadFile(f), "        L2\r\nL3\r\n");  // whole lines, tabs expanded
    ASSERT_TRUE(ExtractEditorText(e, 0, f));
    EXPECT_EQ(test::ReadFile(f), "L1\r\n        L2\r\nL3\r\nL4\r\n");
    EXPECT_FALSE(ExtractEditorText(e, 0, dir.File("no/such/folder/x")));
    // A text ending in a line end has no further, empty line to send.
    TUiCustomEditor ended;
    ended.InsertText("L1\r\nL2\r\n");
    ASSERT_TRUE(ExtractEditorText(ended, 0, f));
    EXPECT_EQ(test::ReadFile(f), "L1\r\nL2\r\n");
}

TEST(FileRules, InitialFolderRule) {
    DefaultTapeFolder = "/tape/";
    FirstOpenFolderUse = true;
    EXPECT_EQ(InitialDialogFolder(true, false, "/ls/", false), "/tape/");
    FirstOpenFolderUse = true;
    EXPECT_EQ(InitialDialogFolder(false, false, "/ls/", false), "/ls/");
    EXPECT_FALSE(FirstOpenFolderUse);
    EXPECT_EQ(InitialDialogFolder(false, false, "/ls/", false), "");
    EXPECT_EQ(InitialDialogFolder(false, false, "/ls/", true), "/tape/");
    EXPECT_EQ(InitialDialogFolder(false, true, "/ls/", true), "/ls/");
    EXPECT_EQ(SaveDialogFilter("NC"), "NC-Code files (*.NC)|*.NC|Text Files (*.txt)|*.txt|All files (*.*)|*.*");
}

}  // namespace
}  // namespace nv
