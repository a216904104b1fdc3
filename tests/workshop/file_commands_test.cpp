// The workshop's file commands on the real window: a drawing saved through
// Save DXF and read back through Open DXF, New, the recent files and their
// settings file, and the view printed to a PDF file that poppler renders.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/base/files.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/menu.h"
#include "shell/core/shared_vars.h"
#include "controls/core/ui_store.h"
#include "controls/fields/ui_menu_mru.h"
#include "workshop/core/workshop_files.h"
#include "support/test_support.h"
#include "workshop_test_window.h"

namespace nv {
namespace {

using test::WorkshopWindow;

TEST(WorkshopFileCommands, SaveDxfThenOpenDxfGivesTheDrawingBack) {
    WorkshopWindow f;
    test::TempDir dir;
    const std::string path = dir.File("PART.DXF");
    TWorkshopModel& m = f.w->Model();
    m.Add(test::Ln(0, 0, 2, 0));
    m.Add(test::Ln(2, 0, 2, 1));
    m.SetModified(true);
    platform::DialogAnswers answers;
    answers.saveFile = [&](const std::string&, std::string& file) {
        file = path;
        return true;
    };
    answers.openFiles = [&](std::vector<std::string>& files) {
        files = {path};
        return true;
    };
    platform::SetDialogAnswersForTesting(answers);
    f.w->RunCommand("file.save_dxf");
    EXPECT_FALSE(m.Modified());
    EXPECT_EQ(f.w->Caption(), path);
    EXPECT_NE(test::ReadFile(path).find("LINE"), std::string::npos);

    m.Clear();
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) { d.Close(platform::mrOk); });
    f.w->RunCommand("file.open_dxf");
    platform::SetDialogAnswersForTesting({});
    ASSERT_EQ(m.Count(), 2);
    EXPECT_NEAR(m.Entity(1).YE(), 1, 1e-9);
    EXPECT_EQ(f.w->Caption(), path);
    EXPECT_TRUE(f.boxes.empty());
}

// The settings file of one test, given back afterwards.
struct SettingsFile {
    test::TempDir dir;
    std::string before = MainIniPath;
    SettingsFile() { MainIniPath = dir.File("ZVX2020.INI"); }
    ~SettingsFile() { MainIniPath = before; }
};

TEST(WorkshopFileCommands, NewAsksAndKeepsADrawingThatWasNotSaved) {
    WorkshopWindow f;
    TWorkshopModel& m = f.w->Model();
    m.Add(test::Ln(0, 0, 2, 0));
    m.SetModified(true);
    f.w->SetCaption("/somewhere/PART.DXF");
    // Yes, then a cancelled save dialog: nothing is lost.
    platform::DialogAnswers answers;
    answers.saveFile = [](const std::string&, std::string&) { return false; };
    platform::SetDialogAnswersForTesting(answers);
    f.answer = platform::mrYes;
    f.w->RunCommand("file.new");
    ASSERT_EQ(f.boxes.size(), 1u);
    EXPECT_EQ(f.boxes[0].text, "Save Changes to Geometry");
    EXPECT_EQ(f.boxes[0].buttons, platform::mbYesNoCancel);
    EXPECT_EQ(m.Count(), 1);
    f.answer = platform::mrCancel;
    f.w->RunCommand("file.new");
    EXPECT_EQ(m.Count(), 1);
    // No: emptied, the caption back to the workshop's.
    f.answer = platform::mrNo;
    f.w->ToolPath().push_back(test::Ln(0, 0, 1, 1));
    f.w->RunCommand("file.new");
    platform::SetDialogAnswersForTesting({});
    EXPECT_EQ(m.Count(), 0);
    EXPECT_TRUE(f.w->ToolPath().empty());
    EXPECT_FALSE(m.Modified());
    EXPECT_EQ(f.w->Caption(), "Geometry Workshop");
    EXPECT_EQ(f.boxes.size(), 3u);
}

// The visible captions of the "Recent Files" sub-menu.
std::vector<std::string> RecentCaptions(TArtWorkshop& w) {
    std::vector<std::string> out;
    for (const auto& item : w.SubMenu("&File/Recent Files")->Items())
        if (item->Visible()) out.push_back(item->IsSeparator() ? "-" : item->Caption());
    return out;
}

TEST(WorkshopFileCommands, RecentFilesAreShownKeptAndOpened) {
    SettingsFile settings;
    test::TempDir dir;
    const std::string a = dir.File("A&B.DXF"), b = dir.File("B.DXF");
    {
        TWorkshopModel d;
        d.Add(test::Ln(0, 0, 1, 0));
        test::WriteFile(a, WorkshopDxfText(d));
        d.Add(test::Ln(1, 0, 1, 1));
        test::WriteFile(b, WorkshopDxfText(d));
    }
    std::string store;
    {
        WorkshopWindow f;
        store = f.w->Store().FilePath();
        platform::DeleteFile(store);  // a fresh list
        f.w->RecentFiles().SetItems({});
        TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) { d.Close(platform::mrOk); });
        EXPECT_TRUE(RecentCaptions(*f.w).empty());
        platform::DialogAnswers answers;
        std::string next;
        answers.openFiles = [&](std::vector<std::string>& files) {
            files = {next};
            return true;
        };
        platform::SetDialogAnswersForTesting(answers);
        for (const std::string& file : {a, b}) {
            next = file;
            f.w->RunCommand("file.open_dxf");
        }
        platform::SetDialogAnswersForTesting({});
        EXPECT_EQ(RecentCaptions(*f.w), (std::vector<std::string>{"&1 " + b, "&2 " + dir.File("A&&B.DXF"), "-"}));
        EXPECT_EQ(f.w->Model().Count(), 2);
        // Kept at each change, in the workshop's own file.
        const std::string ini = test::ReadFile(store);
        EXPECT_NE(ini.find("[TArtWorkshop.UiMenuMRU1.Items]\r\nCount=2\r\nItem0=" + b + "\r\nItem1=" + a + "\r\n"),
                  std::string::npos)
            << ini;
    }
    // The next window (or the next run) finds the list again; the second
    // file opens from it, with the import settings, and moves to the top.
    WorkshopWindow f;
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) { d.Close(platform::mrOk); });
    ASSERT_EQ(f.w->RecentFiles().MenuItems().size(), 3u);  // a separator, then the names
    f.w->RecentFiles().MenuItems()[2]->Click();
    EXPECT_EQ(f.w->Model().Count(), 1);
    EXPECT_EQ(f.w->Caption(), a);
    EXPECT_EQ(RecentCaptions(*f.w)[0], "&1 " + dir.File("A&&B.DXF"));
    // A file that is gone: an error, the drawing stays, the list loses it.
    platform::DeleteFile(b);
    f.w->RecentFiles().MenuItems()[2]->Click();
    ASSERT_EQ(f.boxes.size(), 1u);
    EXPECT_EQ(f.boxes[0].text, "File not found: " + b);
    EXPECT_EQ(f.w->Model().Count(), 1);
    EXPECT_EQ(RecentCaptions(*f.w), (std::vector<std::string>{"&1 " + dir.File("A&&B.DXF"), "-"}));
    EXPECT_EQ(test::ReadFile(store).find("Item1="), std::string::npos);
}

TEST(WorkshopFileCommands, RecentFilesOfTheMainSettingsFileAreTakenOver) {
    SettingsFile settings;
    std::string store;
    {
        WorkshopWindow f;
        store = f.w->Store().FilePath();
    }
    platform::DeleteFile(store);
    test::WriteFile(MainIniPath, "[TArtWorkshop.UiMenuMRU1.Items]\r\nCount=2\r\nItem0=/w/one.dxf\r\nItem1=/w/two.dxf\r\n");
    WorkshopWindow f;
    EXPECT_EQ(f.w->RecentFiles().Items(), (std::vector<std::string>{"/w/one.dxf", "/w/two.dxf"}));
    // The workshop's own list wins from then on.
    f.w->RecentFiles().List().Remove("/w/two.dxf");
    f.w->SaveState();
    WorkshopWindow again;
    EXPECT_EQ(again.w->RecentFiles().Items(), std::vector<std::string>{"/w/one.dxf"});
}

// The page of a PDF as poppler draws it at the job's 150 pixels an inch.
struct Rendered {
    int width = 0, height = 0;
    std::string rgb;
    bool Ink(int x, int y, int channel) const {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(rgb.data()) + 3 * (size_t(y) * width + x);
        // The channel clearly the strongest of the three.
        const int c = p[channel], o1 = p[(channel + 1) % 3], o2 = p[(channel + 2) % 3];
        return c > 60 && c - o1 > 25 && c - o2 > 25;
    }
};

Rendered Render(const std::string& pdf, const std::string& dir) {
    std::string out;
    Rendered r;
    if (test::RunProgram({"pdftoppm", "-r", "150", "-singlefile", pdf, dir + "/page"}, out) != 0) {
        ADD_FAILURE() << "pdftoppm: " << out;
        return r;
    }
    const std::string ppm = test::ReadFile(dir + "/page.ppm");
    std::istringstream in(ppm);
    std::string magic;
    int maxval = 0;
    in >> magic >> r.width >> r.height >> maxval;
    in.get();
    EXPECT_EQ(magic, "P6");
    r.rgb = ppm.substr(size_t(in.tellg()));
    EXPECT_EQ(r.rgb.size(), size_t(r.width) * r.height * 3);
    return r;
}

TEST(WorkshopFileCommands, PrintToPdfDrawsTheViewOnAPageTitledAfterTheWindow) {
    WorkshopWindow f;
    test::TempDir dir;
    TWorkshopModel& m = f.w->Model();
    // A line along the X axis on the right half of the view, selected (no
    // marks on paper), and a tool-path line up the left half.
    m.Add(test::Ln(2, 0, 8, 0));
    m.SetSelected(0, true);
    f.w->ToolPath().push_back(test::Ln(-5, -5, -5, 5));
    const std::string pdf = dir.File("view.pdf");
    platform::DialogAnswers answers;
    answers.saveFile = [&](const std::string&, std::string& file) {
        file = pdf;
        return true;
    };
    platform::SetDialogAnswersForTesting(answers);
    const uint16_t orient = PrintPdfOrient;
    const int drawing = GColor, toolPath = TpColor;
    GColor = 0x008000;
    TpColor = 0xFF0000;
    for (uint16_t o : {uint16_t(1), uint16_t(0)}) {
        PrintPdfOrient = o;
        f.w->RunCommand("file.print_pdf");
        EXPECT_TRUE(f.boxes.empty());
        std::string info;
        ASSERT_EQ(test::RunProgram({"pdfinfo", pdf}, info), 0) << info;
        EXPECT_NE(info.find("Title:           Norvane 2020 : Geometry Workshop"), std::string::npos) << info;
        EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
        const Rendered page = Render(pdf, dir.Path());
        ASSERT_GT(page.width, 0);
        EXPECT_EQ(page.width > page.height, o == 1);
        // The drawing colour (green) only on the right half, in one thin row
        // at mid height; the tool-path colour (blue) only on the left (so no
        // blue selection marks at the line's ends).
        int greenLeft = page.width, greenRight = -1, greenTop = page.height, greenBottom = -1;
        int blueLeft = page.width, blueRight = -1;
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x) {
                if (page.Ink(x, y, 1)) {
                    greenLeft = std::min(greenLeft, x), greenRight = std::max(greenRight, x);
                    greenTop = std::min(greenTop, y), greenBottom = std::max(greenBottom, y);
                }
                if (page.Ink(x, y, 2)) blueLeft = std::min(blueLeft, x), blueRight = std::max(blueRight, x);
            }
        ASSERT_GE(greenRight, 0) << "no drawing on the page";
        EXPECT_GT(greenLeft, page.width / 2);
        EXPECT_LE(greenBottom - greenTop, 2);
        EXPECT_NEAR((greenTop + greenBottom) / 2.0, page.height / 2.0, page.height * 0.05);
        EXPECT_GT(greenRight - greenLeft, page.width / 8);
        ASSERT_GE(blueRight, 0) << "no tool path on the page";
        EXPECT_LT(blueRight, page.width / 2);
    }
    PrintPdfOrient = orient;
    GColor = drawing;
    TpColor = toolPath;
    platform::SetDialogAnswersForTesting({});
    // The title follows the caption; a cancelled file dialog writes nothing.
    f.w->SetCaption("/parts/BRACKET.DXF");
    platform::DeleteFile(pdf);
    answers.saveFile = [](const std::string&, std::string&) { return false; };
    platform::SetDialogAnswersForTesting(answers);
    f.w->RunCommand("file.print_pdf");
    EXPECT_FALSE(platform::FileExists(pdf));
    answers.saveFile = [&](const std::string&, std::string& file) {
        file = pdf;
        return true;
    };
    platform::SetDialogAnswersForTesting(answers);
    f.w->RunCommand("file.print_pdf");
    platform::SetDialogAnswersForTesting({});
    std::string info;
    ASSERT_EQ(test::RunProgram({"pdfinfo", pdf}, info), 0) << info;
    EXPECT_NE(info.find("Title:           Norvane 2020 : /parts/BRACKET.DXF"), std::string::npos) << info;
}

}  // namespace
}  // namespace nv
