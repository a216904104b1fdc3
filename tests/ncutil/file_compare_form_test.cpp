// The compare window offscreen on real files: files picked in the open
// dialogs or dropped on it, the states its buttons follow, the block
// selection, copy and cut, the listing of a file, the difference list and
// the summary, Cancel of a long comparison, and its options file.
#include "ncutil/file_compare_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "controls/table/text_grid.h"
#include "platform/base/clipboard.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/base/ui_dispatcher.h"
#include "platform/gui/application.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/component.h"
#include "platform/gui/menu.h"
#include "platform/gui/print_job.h"
#include "shell/core/shared_vars.h"
#include "shell_test_app.h"
#include "support/test_support.h"

namespace nv {
namespace {

using test::App;

struct FileCompareFormTest : ::testing::Test {
    FileCompareFormTest() {
        App();
        platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            boxes.push_back(r.text);
            return static_cast<int>(platform::mrOk);
        });
        platform::DialogAnswers d;
        d.openFiles = [this](std::vector<std::string>& files) {
            if (opens.empty()) return false;
            files = {opens.front()};
            opens.erase(opens.begin());
            return true;
        };
        d.saveFile = [this](const std::string& proposed, std::string& file) {
            proposals.push_back(proposed);
            file = dir.File("LIST.DIF");
            return true;
        };
        platform::SetDialogAnswersForTesting(d);
        older = dir.File("PART1.NC");
        newer = dir.File("PART2.NC");
        test::WriteFile(older, "%\r\nG00 X0 Y0\r\nG01 X1.\r\nG01 Y2.\r\nM30\r\n%\r\n");
        test::WriteFile(newer, "%\r\nG00 X0 Y0\r\nG01 X1.5\r\nG01 Y2.\r\nG01 Z3.\r\nM30\r\n%\r\n");
        namespace fs = std::filesystem;
        fs::last_write_time(older, fs::file_time_type::clock::now() - std::chrono::hours(30));
        form = std::make_unique<TGridForm>(dir.File("FileCompare.INI"), spooler);
    }
    ~FileCompareFormTest() override {
        form.reset();
        platform::SetDialogAnswersForTesting({});
        platform::SetMessageHandler({});
    }
    std::vector<std::string> Column(int col) {
        std::vector<std::string> v;
        for (int r = 0; r < form->Grid().RowCount(); ++r) v.push_back(form->Grid().Text(r, col));
        return v;
    }
    std::pair<int, int> Selected() {
        int top, bottom;
        form->SelectedRows(top, bottom);
        return {top, bottom};
    }

    test::TempDir dir;
    std::string older, newer;
    platform::TPrintSpooler spooler;
    std::unique_ptr<TGridForm> form;
    std::vector<std::string> boxes, opens, proposals;
};

TEST_F(FileCompareFormTest, OpenCompareStepCopyAndCut) {
    form->Show();
    EXPECT_EQ(form->State(), 0);
    EXPECT_EQ(form->Form().Caption(), "Norvane Pro -- File Compare");
    // The grid shows the program lines in the editor's font, rows twice its height.
    TUiTable& table = form->Grid().Table();
    EXPECT_EQ(table.Font().Size(), EditorFont.Size > 0 ? EditorFont.Size : 10);
    EXPECT_EQ(table.Rows().DefaultHeight(), 2 * table.Font().TextHeight());
    EXPECT_FALSE(form->MenuItem("&Summary Report...")->Enabled());
    // The older file chosen first: file 1 is still the newer one.
    opens = {older, newer};
    form->OpenFiles();
    EXPECT_EQ(form->State(), 4);
    EXPECT_EQ(form->Compare().File1(), newer);
    EXPECT_EQ(form->Grid().Heading(0, 4), "File 1, " + newer + " compared to...");
    EXPECT_EQ(form->Grid().Heading(1, 4), "File 2, " + older);
    EXPECT_EQ(form->StatusText(), "  There are 2 differences.");
    // "No matching lines" (as shipped): the blocks alone.
    EXPECT_EQ(Column(0), (std::vector<std::string>{" 1", " 1", " 2"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Edit", " to..", "Add"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"", "003", "005"}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"003", "", ""}));
    EXPECT_EQ(Column(4), (std::vector<std::string>{"G01 X1.", "G01 X1.5", "G01 Z3."}));
    EXPECT_TRUE(form->MenuItem("&Summary Report...")->Enabled());
    EXPECT_TRUE(form->MenuItem("&Copy")->Enabled());
    // The first block is selected; Down goes to the next, then beeps at the end.
    EXPECT_EQ(Selected(), std::make_pair(0, 1));
    form->Down();
    EXPECT_EQ(Selected(), std::make_pair(2, 2));
    const int beeps = platform::BeepCount();
    form->Down();
    EXPECT_EQ(platform::BeepCount(), beeps + 1);
    EXPECT_EQ(Selected(), std::make_pair(2, 2));
    form->Top();
    EXPECT_EQ(Selected(), std::make_pair(0, 1));

    platform::SetClipboardText("");
    ASSERT_TRUE(form->MenuItem("&Copy")->Click());
    EXPECT_EQ(platform::GetClipboardText(), "Lines:  /003 to 003/\r\nG01 X1.\r\nG01 X1.5\r\n");
    EXPECT_EQ(form->StatusText(), "  2 Lines copied");
    EXPECT_EQ(form->Summary().Caption(), "Saving to Clipboard");
    ASSERT_TRUE(form->MenuItem("Cu&t")->Click());
    EXPECT_EQ(Column(4), (std::vector<std::string>{"G01 Z3."}));
    // Cutting the last row leaves one empty row.
    form->SelectAll();
    form->Cut();
    EXPECT_EQ(Column(4), (std::vector<std::string>{""}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FileCompareFormTest, ListingSummaryAndDifferenceList) {
    form->Show();
    opens = {newer, older};
    form->OpenFiles();
    ASSERT_EQ(form->State(), 4);
    form->FileView(2);
    EXPECT_EQ(form->Summary().Caption(), "Listing for:  PART1.NC");
    ASSERT_GE(form->Summary().Lines().size(), 5u);
    EXPECT_EQ(form->Summary().Lines()[2], "Lines in PART1.NC: 6");
    EXPECT_EQ(form->Summary().Lines()[6], "  3: G01 X1.");
    EXPECT_TRUE(form->Summary().Showing());
    const platform::TRect screen = platform::ScreenBounds();
    EXPECT_NEAR(form->Summary().Bounds().Left, screen.Width() - 520, 4);
    EXPECT_NEAR(form->Summary().Bounds().Top, screen.Height() - 465, 4);

    // The summary is made afresh on each request.
    form->ShowSummary();
    const std::vector<std::string> once = form->Summary().Lines();
    form->ShowSummary();
    EXPECT_EQ(form->Summary().Lines(), once);
    EXPECT_EQ(form->Summary().Caption(), "Summary Report");
    EXPECT_EQ(once[1], "PART2.NC compared to PART1.NC");
    EXPECT_EQ(once[2].rfind("PART2.NC is newer by 1.", 0), 0u) << once[2];
    EXPECT_EQ(std::count(once.begin(), once.end(), "Comments:"), 1);

    // The difference list goes to the file the user chose (proposed: file 1 as ".dif").
    form->SaveDifferenceList();
    EXPECT_EQ(proposals, std::vector<std::string>{dir.File("PART2.dif")});
    const std::string list = test::ReadFile(dir.File("LIST.DIF"));
    EXPECT_EQ(list.rfind("Source Difference List as of: ", 0), 0u);
    EXPECT_NE(list.find("\r\nCurrent File:" + newer + "\r\n"), std::string::npos);
    EXPECT_NE(list.find("\r\n---\r\n"), std::string::npos);
    EXPECT_EQ(form->StatusText(), "  Difference list for " + newer + " saved to LIST.DIF");
}

// The difference list and the summary print as the other windows do: a
// PDF of the text handed to lp, its print file gone afterwards, and a
// refusing lp said in a box with lp's own reason.
TEST_F(FileCompareFormTest, PrintsGoThroughTheSpoolerAndSayLpsReason) {
    test::StandInSpooler lp;  // no printer listed: the default prints
    PrinterSys = "";
    form->Show();
    opens = {newer, older};
    form->OpenFiles();
    struct Print {
        const char* name;
        std::function<void()> print;
        std::string text;
    } prints[] = {
        {"difference list", [&] { ASSERT_TRUE(form->MenuItem("&Print")->Click()); }, "Source Difference List as of:"},
        {"summary",
         [&] {
             form->ShowSummary();
             form->Summary().Print();
         },
         "Summary as of:"},
    };
    for (const Print& p : prints) {
        SCOPED_TRACE(p.name);
        for (const char* f : {"args", "job.pdf", "refuse"}) platform::DeleteFile(lp.dir.File(f));
        p.print();
        ASSERT_TRUE(App().ProcessUntil([&] { return spooler.Running() == 0 && platform::FileExists(lp.dir.File("args")); },
                                       60000));
        std::string args = test::ReadFile(lp.dir.File("args"));
        args.erase(args.find_last_not_of('\n') + 1);
        // The option, not a "-d" inside the temporary path.
        EXPECT_EQ((" " + args).find(" -d "), std::string::npos) << args;
        const std::string file = args.substr(args.rfind(' ') + 1);
        EXPECT_FALSE(platform::FileExists(file)) << file;
        std::string text;
        ASSERT_EQ(test::RunProgram({"pdftotext", "-layout", lp.dir.File("job.pdf"), "-"}, text), 0);
        EXPECT_NE(text.find(p.text), std::string::npos) << text;
        EXPECT_NE(text.find("Current File"), std::string::npos) << text;
        std::string info;
        ASSERT_EQ(test::RunProgram({"pdfinfo", lp.dir.File("job.pdf")}, info), 0);
        EXPECT_NE(info.find(std::string(EditionName) + " -- File Compare\n"), std::string::npos) << info;
        // One page: the summary's closing form feed adds no empty one.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1) << text;
        EXPECT_TRUE(boxes.empty()) << boxes.front();

        test::WriteFile(lp.dir.File("refuse"), "lp: The printer or class does not exist.\n");
        p.print();
        ASSERT_TRUE(App().ProcessUntil([&] { return !boxes.empty(); }, 60000));
        EXPECT_EQ(boxes, std::vector<std::string>{"The print spooler did not take the job (lp failed): the page was "
                                                  "not printed\nlp: The printer or class does not exist."});
        boxes.clear();
    }
    // No print file is left behind, printed or refused.
    EXPECT_TRUE(App().ProcessUntil([&] { return spooler.Running() == 0; }, 60000));
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(platform::PrivateTempFolder()))
        if (e.path().filename().string().rfind("COMPARE", 0) == 0) left.push_back(e.path().string());
    EXPECT_TRUE(left.empty()) << left.front();
}

// Lines run down the page from the top margin in the print font and go on
// at the top of the next page; a form feed starts a page, one at the end
// adds none.
TEST(FileComparePrint, TextIsLaidOutLineByLineAndPageByPage) {
    test::App();
    platform::TPrintJob probe("x");
    const int ppi = probe.PixelsPerInch();
    const int top = int(std::lround(PrintMarginTop * ppi)), left = int(std::lround(PrintMarginLeft * ppi));
    std::string many;
    for (int i = 1; i <= 200; ++i) many += "L" + std::to_string(i) + "\r\n";
    struct Case {
        std::string text;
        std::vector<std::vector<std::string>> pages;  // the first and last line of each page ("" none)
    } cases[] = {
        {"A\r\nB\r\n", {{"A", "B"}}},
        {"A\fB", {{"A", "A"}, {"B", "B"}}},
        {"A\r\n\f", {{"A", "A"}}},
        {"", {{"", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::TPrintJob job("x");
        LayOutPrintText(job, c.text);
        ASSERT_EQ(job.PageCount(), int(c.pages.size()));
        for (int p = 0; p < job.PageCount(); ++p) {
            const auto& runs = job.TextRunsAt(p);
            if (c.pages[size_t(p)][0].empty()) {
                EXPECT_TRUE(runs.empty());
                continue;
            }
            ASSERT_FALSE(runs.empty());
            EXPECT_EQ(runs.front().Text, c.pages[size_t(p)][0]);
            EXPECT_EQ(runs.back().Text, c.pages[size_t(p)][1]);
            EXPECT_EQ(runs.front().Y, top);
            EXPECT_EQ(runs.front().X, left);
        }
    }
    // Empty lines keep their place; a page full to its bottom margin goes on.
    platform::TPrintJob job("x");
    LayOutPrintText(job, "A\r\n\r\nB\r\n" + many);
    ASSERT_GE(job.PageCount(), 2);
    const auto& first = job.TextRunsAt(0);
    ASSERT_EQ(first[1].Text, "B");
    const int h = (first[1].Y - top) / 2;
    ASSERT_GT(h, 0);
    EXPECT_EQ(first[2].Y - first[1].Y, h);
    const int bottom = job.PageHeight() - int(std::lround(PrintMarginBottom * ppi));
    EXPECT_LE(first.back().Y + h, bottom);
    EXPECT_GT(first.back().Y + 2 * h, bottom);
    EXPECT_EQ(job.TextRunsAt(1).front().Y, top);
    int lines = 0;
    for (int p = 0; p < job.PageCount(); ++p) lines += int(job.TextRunsAt(p).size());
    EXPECT_EQ(lines, 202);
}

TEST_F(FileCompareFormTest, DroppedFilesRefusalsAndOptions) {
    form->Show();
    EXPECT_TRUE(form->Form().AcceptFiles());
    form->DropFiles({older});
    EXPECT_EQ(form->StatusText(), "  Received: " + older);
    EXPECT_EQ(form->State(), 0);
    form->DropFiles({newer});
    EXPECT_EQ(form->State(), 1);  // prepared; dropping starts no comparison
    EXPECT_EQ(form->StatusText(), "  READY");
    EXPECT_EQ(form->Grid().Heading(0, 4), "File 1: " + newer);
    // A binary is refused and changes nothing.
    opens = {dir.File("TOOL.EXE"), newer};
    form->OpenFiles();
    EXPECT_EQ(boxes, std::vector<std::string>{"Non-ASCII Files can't be analyzed.\r(in this version)"});
    EXPECT_EQ(form->State(), 1);
    // An empty file: no comparison.
    boxes.clear();
    test::WriteFile(dir.File("EMPTY.NC"), "");
    form->PrepareFiles(newer, dir.File("EMPTY.NC"));
    form->CompareClick();
    EXPECT_EQ(boxes, std::vector<std::string>{"Empty file(s) ???"});

    // The options toggle by their menu items and are written at the close.
    ASSERT_TRUE(form->MenuItem("&Case Sensitive")->Click());
    EXPECT_TRUE(form->MenuItem("&Case Sensitive")->Checked());
    form->Close();
    EXPECT_FALSE(form->Showing());
    const std::string ini = test::ReadFile(dir.File("FileCompare.INI"));
    EXPECT_NE(ini.find("Case Sensitive=1"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Source1 Path=" + dir.Path() + "/"), std::string::npos) << ini;
    TGridForm again(dir.File("FileCompare.INI"), spooler);
    EXPECT_TRUE(again.Options().CaseSensitive);
}

TEST_F(FileCompareFormTest, CancelIsOfferedAfterTheDelayAndStopsTheComparison) {
    std::string a, b;
    for (int i = 0; i < 60000; ++i) {
        a += "G01 X" + std::to_string(i) + ".\r\n";
        b += "G01 X" + std::to_string(i % 7 == 0 ? i + 1 : i) + ".\r\n";
    }
    test::WriteFile(older, b);
    test::WriteFile(newer, a);
    form->Show();
    form->PrepareFiles(newer, older);
    form->SetCancelDelay(0);
    std::vector<std::string> captions;
    int stateSeen = -1;
    // The first message run of the comparison: the window offers Cancel, the user takes it.
    platform::CurrentUiDispatcher().Post([&] {
        stateSeen = form->State();
        form->CompareClick();
    });
    form->RunCompare();
    EXPECT_EQ(stateSeen, 3);
    EXPECT_EQ(form->State(), 0);
    EXPECT_EQ(form->Grid().RowCount(), 1);
    EXPECT_EQ(form->Grid().Text(0, 4), "");
    // Under the delay a comparison runs to its end.
    form->SetCancelDelay(TGridForm::DefaultCancelDelay);
    form->PrepareFiles(newer, older);
    form->RunCompare();
    EXPECT_EQ(form->State(), 4);
    EXPECT_GT(form->Grid().RowCount(), 1000);
}

}  // namespace
}  // namespace nv
