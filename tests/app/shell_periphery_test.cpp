// The main window's small commands offscreen: printing a program to a PDF
// file and through the spooler (read back with pdftotext, and with a stand-in
// lp that holds the job), the properties dialog's rules and round trip
// through the settings file, the NC-file information against rs274's own
// count of the moves, and the spinners of the editor window, the setup
// dialog and the 3D view set-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <chrono>
#include <cmath>
#include <regex>
#include <sstream>
#include <thread>

#include "app/main_form.h"
#include "app/mdi_child.h"
#include "app/program_print.h"
#include "app/properties_dlg.h"
#include "machine/plotter_setup_form.h"
#include "workshop/workshop_window.h"
#include "controls/misc/bound_dialog.h"
#include "editor/core/text_file_editor.h"
#include "machine/core/setup_store.h"
#include "main_form_driving.h"
#include "platform/base/number_format.h"
#include "platform/base/datetime.h"
#include "platform/base/files.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_box.h"
#include "platform/base/ui_dispatcher.h"
#include "controls/misc/flat_spinner.h"
#include "controls/table/color_combo_box.h"
#include "platform/gui/application.h"
#include "platform/gui/check_box.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/component.h"
#include "shell/core/pword.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/font.h"
#include "platform/gui/print_job.h"
#include "shell/core/main_settings.h"
#include "shell/core/workbench_env.h"
#include "shell_test_app.h"
#include "support/test_support.h"

namespace nv {
namespace {

using test::App;

struct PeripheryTest : ::testing::Test {
    PeripheryTest() {
        App();
        env = std::make_unique<test::WorkbenchEnv>();
        platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            boxes.push_back(r.text);
            return static_cast<int>(platform::mrOk);
        });
        platform::DialogAnswers d;
        d.saveFile = [this](const std::string&, std::string& f) {
            if (saves.empty()) return false;
            f = saves.front();
            saves.pop_front();
            return true;
        };
        d.folder = [](std::string&) { return false; };
        platform::SetDialogAnswersForTesting(d);
        test::WriteFile(MainIniPath, "[GENERAL]\r\nSTARTNEWWINDOW=0\r\n");
        ZVXSetupDlg().Edit() = TSetupControls{};
        form = std::make_unique<TMainForm>();
        platform::SetNowForTesting(platform::EncodeDate(2026, 3, 4) + platform::EncodeTime(5, 6, 7, 0));
    }
    ~PeripheryTest() override {
        TBoundDialog::SetShownHookForTesting(nullptr);
        form.reset();
        platform::SetNowForTesting(0);
        platform::SetDialogAnswersForTesting({});
        platform::SetMessageHandler({});
        env.reset();
    }
    // The window started with the program open, and the print settings of the tests.
    TUiCustomTextFileEditor& Open(const std::string& text) {
        TUiCustomTextFileEditor& e = test::OpenProgram(*form, *env, text);
        PPrint = HPrint = true;
        CPrint = false;
        PrintMarginLeft = 1.0, PrintMarginTop = 0.5, PrintMarginBottom = 0.5;
        PrintFont = {"Courier New", 10, 0, false, false};
        PrintSysOrient = PrintPdfOrient = 0;
        return e;
    }
    TMDIChild& Child() { return static_cast<TMDIChild&>(*form->Workbench().ActiveWindow()); }

    std::unique_ptr<test::WorkbenchEnv> env;
    std::unique_ptr<TMainForm> form;
    std::vector<std::string> boxes;
    std::deque<std::string> saves;
};

// Handles the window's messages until pred holds or the time is up.
bool Until(const std::function<bool()>& pred, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        App().ProcessMessages();
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
}

// The program of n numbered lines, CR LF each.
std::string Numbered(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "N" + std::to_string(i * 10) + " G01 X" + std::to_string(i) + ".5 Y2.0\r\n";
    return text;
}

// Runs of blanks and line breaks as one blank: pdftotext gives the gaps of
// the text, not their width, and may break a line at a wide one.
std::string Squeezed(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n' || c == '\r') c = ' ';
        if (!(c == ' ' && (out.empty() || out.back() == ' '))) out += c;
    }
    return out;
}

std::vector<std::string> PdfPages(const std::string& pdf) {
    std::string text;
    EXPECT_EQ(test::RunProgram({"pdftotext", pdf, "-"}, text), 0) << "pdftotext (Debian package poppler-utils)";
    std::vector<std::string> pages;
    size_t at = 0;
    while (at < text.size()) {
        size_t ff = text.find('\f', at);
        if (ff == std::string::npos) ff = text.size();
        pages.push_back(Squeezed(text.substr(at, ff - at)));
        at = ff + 1;
    }
    return pages;
}

// The block numbers read back from a page's text, in order.
std::vector<int> BlockNumbers(const std::string& page) {
    std::vector<int> n;
    static const std::regex block(R"(N(\d+) ?G01)");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), block); it != std::sregex_iterator(); ++it)
        n.push_back(std::stoi((*it)[1]));
    return n;
}

TEST_F(PeripheryTest, PrintToPdfRepeatsTheFramedHeaderAndBreaksPagesAtTheBottomMargin) {
    const std::string text = Numbered(150);
    Open(text);
    const std::string pdf = env->env.File("out.pdf");
    saves = {pdf};
    ASSERT_TRUE(form->Run("file.print_pdf"));
    ASSERT_TRUE(platform::FileExists(pdf)) << (boxes.empty() ? "" : boxes.back());

    // Lines per page from the page, the margins and the print font's line
    // height at the job's 300 pixels per inch: a 10-point line is 42 pixels
    // of character height.
    platform::TFont font;
    font.SetName("Courier New");
    font.SetHeight(-42);
    const int h = font.Metrics().tmHeight;
    const int top = 150, limit = 3300 - 150;
    const int firstLine = top + h / 2 + 4 * h;
    const int perPage = (limit - firstLine) / h;
    ASSERT_GT(perPage, 20);

    const std::vector<std::string> pages = PdfPages(pdf);
    const int expectedPages = (150 + perPage - 1) / perPage;
    ASSERT_EQ(int(pages.size()), expectedPages);
    const std::string date = platform::FormatDateTime("c", platform::Now());
    int next = 10;
    for (int p = 0; p < expectedPages; ++p) {
        const std::string& page = pages[size_t(p)];
        EXPECT_NE(page.find("File Name : " + env->env.File("PART.NC")), std::string::npos) << page;
        EXPECT_NE(page.find("Time/Date : " + date), std::string::npos) << page;
        EXPECT_NE(page.find("Page # " + std::to_string(p + 1)), std::string::npos) << page;
        EXPECT_NE(page.find(Squeezed(PrintSizeLine(int64_t(text.size())).substr(5))), std::string::npos) << page;
        // Every block once, in order, perPage to a page but the last.
        const std::vector<int> blocks = BlockNumbers(page);
        const int want = p + 1 < expectedPages ? perPage : 150 - perPage * (expectedPages - 1);
        ASSERT_EQ(int(blocks.size()), want) << "page " << p + 1 << ":\n" << page;
        for (int b : blocks) {
            EXPECT_EQ(b, next);
            next += 10;
        }
    }
    EXPECT_NE(pages[0].find("N10 G01 X1.5 Y2.0"), std::string::npos) << pages[0];
}

// A page of pdftotext's word boxes (points, from the top left).
struct PdfWord {
    double xMin, yMin, xMax, yMax;
    std::string text;
};
struct PdfPage {
    double width = 0, height = 0;
    std::vector<PdfWord> words;
};
std::vector<PdfPage> PdfWordBoxes(const std::string& pdf) {
    std::string out;
    EXPECT_EQ(test::RunProgram({"pdftotext", "-bbox", pdf, "-"}, out), 0) << "pdftotext (Debian package poppler-utils)";
    std::vector<PdfPage> pages;
    static const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)")re");
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::istringstream lines(out);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        auto number = [&](int i) { return platform::StrToFloat(m[i].str(), '.'); };
        if (std::regex_search(line, m, page)) pages.push_back({number(1), number(2), {}});
        else if (!pages.empty() && std::regex_search(line, m, word))
            pages.back().words.push_back({number(1), number(2), number(3), number(4), m[5].str()});
    }
    return pages;
}

// A new user's first print: the settings as a fresh settings file gives
// them, a program of 42 lines through "Print to PDF File". One portrait
// page; the header frame at the top margin; every line from the left
// margin, at the print font's size (its own advance and line height at 11
// points), all 42 in order.
TEST_F(PeripheryTest, AFirstPrintToPdfIsOnePortraitPageAtThePrintFontsSize) {
    std::string text;
    for (int i = 1; i <= 42; ++i) text += "N" + std::to_string(i * 10) + " G01 X" + std::to_string(i) + ".5 Y2.0\r\n";
    test::OpenProgram(*form, *env, text);
    EXPECT_EQ(PrintFont.Size, 11);
    const std::string pdf = env->env.File("first.pdf");
    saves = {pdf};
    ASSERT_TRUE(form->Run("file.print_pdf"));
    const std::vector<PdfPage> pages = PdfWordBoxes(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const PdfPage& page = pages[0];
    EXPECT_LT(page.width, page.height);
    // The line "N10 G01 X1.5 Y2.0" as the print font sets it at 300 pixels an inch.
    platform::TFont font;
    font.SetName("Courier New");
    font.SetHeight(-int(std::nearbyint(11 * 300 / 72.0)));
    const double lineWidth = font.TextWidth("N10 G01 X1.5 Y2.0") * 72.0 / 300, pitch = font.Metrics().tmHeight * 72.0 / 300;
    std::vector<const PdfWord*> starts;
    for (const PdfWord& w : page.words)
        if (w.text.size() > 1 && w.text[0] == 'N' && std::isdigit(static_cast<unsigned char>(w.text[1])))
            starts.push_back(&w);
    ASSERT_EQ(starts.size(), 42u);
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(starts[i]->text);
        EXPECT_EQ(starts[i]->text, "N" + std::to_string((i + 1) * 10));
        EXPECT_NEAR(starts[i]->xMin, 72.0, 0.5);  // the left margin, one inch
        if (i > 0) {
            EXPECT_NEAR(starts[i]->yMin - starts[i - 1]->yMin, pitch, 0.1);
        }
    }
    // The first line spans the width its characters take at 11 points.
    double right = 0;
    for (const PdfWord& w : page.words)
        if (std::abs(w.yMin - starts[0]->yMin) < 0.5) right = std::max(right, w.xMax);
    EXPECT_NEAR(right - starts[0]->xMin, lineWidth, 0.02 * lineWidth);
    // The framed header starts at the top margin, half an inch down.
    double top = page.height;
    for (const PdfWord& w : page.words) top = std::min(top, w.yMin);
    EXPECT_GT(top, 36.0);
    EXPECT_LT(top, 36.0 + 2 * pitch);
}

TEST_F(PeripheryTest, SizeLineAndEmphasisAndPlainMargins) {
    // 1200 bytes are 10 feet of tape at ten characters to the inch.
    EXPECT_EQ(PrintSizeLine(1200), "     File Size : 1200 Chars,  10.0 Feet,   3.0 Meters");
    EXPECT_EQ(PrintSizeLine(0), "     File Size : 0 Chars,   0.0 Feet,   0.0 Meters");

    TUiTextFileEditor e;
    e.InsertText("G01 X1.5 (CUT)\r\n\r\nM30");
    TProgramPrintOptions o;
    o.Font = {"Courier New", 10, 0, false, false};
    o.Headers = false;
    o.DateTime = "x";
    {
        platform::TPrintJob job("t", false, 300);
        PrintProgram(job, e, "/p/PART.NC", o);
        // Letters bold, digits and signs plain, the comment in italics.
        std::string styles;
        for (const auto& run : job.TextRunsAt(0)) {
            const auto s = run.Font.Style();
            styles += s & platform::fsItalic ? 'i' : s & platform::fsBold ? 'b' : 'n';
        }
        EXPECT_EQ(styles, "bnnbbnnnbiiiii" "bnn");
    }
    {
        o.Color = true;
        o.AlphaColor = 0x0000FF, o.NonAlphaColor = 0x008000, o.CommentColor = 0xFF0000;
        platform::TPrintJob job("t", false, 300);
        PrintProgram(job, e, "/p/PART.NC", o);
        const auto& runs = job.TextRunsAt(0);
        ASSERT_EQ(runs.size(), 17u);
        EXPECT_EQ(runs[0].Font.Color(), 0x0000FF);   // G
        EXPECT_EQ(runs[1].Font.Color(), 0x008000);   // 0
        EXPECT_EQ(runs[9].Font.Color(), 0xFF0000);   // (
        EXPECT_EQ(runs[13].Font.Color(), 0xFF0000);  // )
        EXPECT_EQ(runs[0].Font.Style(), 0u);
    }
    {
        // Plain: the header line, then each line behind the blanks that fill
        // the left margin (one inch of 10-point Courier at 300 per inch).
        o.Pretty = false;
        o.Headers = true;
        o.MarginLeft = 1.0;
        platform::TPrintJob job("t", false, 300);
        PrintProgram(job, e, "/p/PART.NC", o);
        const auto& runs = job.TextRunsAt(0);
        ASSERT_EQ(runs.size(), 4u);
        EXPECT_EQ(runs[0].Text, "**** PART.NC -- x ****");
        platform::TFont f;
        f.SetName("Courier New");
        f.SetHeight(-42);
        const std::string margin(size_t(std::lround(300.0 / f.TextWidth(" "))), ' ');
        EXPECT_EQ(runs[1].Text, margin + "G01 X1.5 (CUT)");
        EXPECT_EQ(runs[2].Text, margin);
        EXPECT_EQ(runs[3].Text, margin + "M30");
        EXPECT_EQ(runs[3].Y - runs[1].Y, 2 * f.Metrics().tmHeight);
    }
}

TEST_F(PeripheryTest, TheSpoolerWorksBesideTheWindowAndAnUnlistedPrinterIsTheDefault) {
    test::StandInSpooler lp("Shop", true);
    Open(Numbered(3));
    for (const char* name : {"Gone", "Shop"}) {
        SCOPED_TRACE(name);
        platform::DeleteFile(lp.dir.File("args"));
        platform::DeleteFile(lp.dir.File("release"));
        PrinterSys = name;
        ASSERT_TRUE(form->Run("file.print"));
        // The command is back while lp still holds the job, and the window's
        // messages go on being handled.
        bool posted = false;
        platform::CurrentUiDispatcher().Post([&] { posted = true; });
        const bool taken = Until([&] { return posted && platform::FileExists(lp.dir.File("args")); }, 60000);
        ASSERT_TRUE(taken);
        EXPECT_EQ(form->Spooler().Running(), 1);
        const std::string args = test::ReadFile(lp.dir.File("args"));
        // The option, not a "-d" inside the temporary path.
        if (std::string(name) == "Gone") EXPECT_EQ((" " + args).find(" -d "), std::string::npos) << args;
        else EXPECT_EQ(args.rfind("-d Shop ", 0), 0u) << args;
        test::WriteFile(lp.dir.File("release"), "");
        ASSERT_TRUE(Until([&] { return form->Spooler().Running() == 0; }, 60000));
        std::vector<std::string> pages = PdfPages(lp.dir.File("job.pdf"));
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(BlockNumbers(pages[0]), (std::vector<int>{10, 20, 30}));
        // The print file went once lp had it.
        const std::string file = args.substr(args.rfind(' ') + 1, args.find_last_not_of("\n") - args.rfind(' '));
        EXPECT_FALSE(platform::FileExists(file)) << file;
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// The plot window's report goes through the main window's spooler as the
// program's print does: the window goes on while lp holds the job, and a
// failing lp is said rather than lost.
TEST_F(PeripheryTest, ThePlotWindowPrintsThroughTheSpoolerAndSaysWhenLpFails) {
    test::StandInSpooler lp("Shop", true);
    Open("G0 X1. Y1.\r\nG1 X2.\r\nM30\r\n");
    Child().SetMode(TEditorWindowMode::ewmPlot);
    App().ProcessMessages();
    PrinterSys = "Shop";
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        d.ClickButton(d.FindControl("Shop"));
        test::SetCheck(d, "Print Data File", true);
        d.Close(platform::mrOk);
    });
    ASSERT_TRUE(form->Run("plot.print"));
    bool posted = false;
    platform::CurrentUiDispatcher().Post([&] { posted = true; });
    ASSERT_TRUE(Until([&] { return posted && platform::FileExists(lp.dir.File("args")); }, 60000));
    EXPECT_EQ(form->Spooler().Running(), 1);
    const std::string args = test::ReadFile(lp.dir.File("args"));
    EXPECT_EQ(args.rfind("-d Shop ", 0), 0u) << args;
    test::WriteFile(lp.dir.File("release"), "");
    ASSERT_TRUE(Until([&] { return form->Spooler().Running() == 0; }, 60000));
    EXPECT_FALSE(PdfPages(lp.dir.File("job.pdf")).empty());
    const std::string file = args.substr(args.rfind(' ') + 1, args.find_last_not_of("\n") - args.rfind(' '));
    EXPECT_FALSE(platform::FileExists(file)) << file;
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    test::WriteFile(lp.dir.File("lp"), "#!/bin/sh\nexit 1\n");
    std::string out;
    ASSERT_EQ(test::RunProgram({"chmod", "+x", lp.dir.File("lp")}, out), 0) << out;
    ASSERT_TRUE(form->Run("plot.print"));
    ASSERT_TRUE(Until([&] { return !boxes.empty(); }, 60000));
    TBoundDialog::SetShownHookForTesting(nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"The print spooler did not take the job (lp failed): the page was not printed"});
}

// The other windows that print to the system printer do it as the program's
// print does: the command is back while lp holds the job, the PDF reaches
// lp and its file goes once lp has it, and a refusing lp is said in a box
// with lp's own reason.
TEST_F(PeripheryTest, EveryPrintPathGoesThroughTheSpoolerAndSaysLpsReason) {
    test::StandInSpooler lp("Shop", true);
    Open(Numbered(3));
    PrinterSys = "Shop";
    struct Path {
        const char* name;
        std::function<void()> print;
        std::string text;  // what the printed page says, in part (the pictures say nothing)
    } paths[] = {
        {"program", [&] { ASSERT_TRUE(form->Run("file.print")); }, "N10"},
        {"plotter setup",
         [] {
             TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) { d.Close(platform::mrOk); });
             MsetupForm().Print();
             TBoundDialog::SetShownHookForTesting(nullptr);
         },
         ""},
        {"workshop",
         [&] {
             platform::TForm::SetModalHookForTesting([](platform::TForm& f) {
                 auto& workshop = dynamic_cast<TArtWorkshop&>(f);
                 // The workshop keeps its drawing for the run: an earlier
                 // test's unsaved one would ask to be saved on the way out.
                 workshop.Model().Clear();
                 workshop.RunCommand("file.print");
                 workshop.RunCommand("file.exit");
             });
             ASSERT_TRUE(form->Run("calc.geometry_workshop"));
             platform::TForm::SetModalHookForTesting(nullptr);
         },
         ""},
    };
    auto printed = [&] {
        const std::string args = test::ReadFile(lp.dir.File("args"));
        return args.substr(args.rfind(' ') + 1, args.find_last_not_of("\n") - args.rfind(' '));
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        for (const char* f : {"args", "release", "refuse", "job.pdf"}) platform::DeleteFile(lp.dir.File(f));
        path.print();
        ASSERT_TRUE(Until([&] { return platform::FileExists(lp.dir.File("args")); }, 60000));
        EXPECT_EQ(form->Spooler().Running(), 1);
        EXPECT_EQ(test::ReadFile(lp.dir.File("args")).rfind("-d Shop ", 0), 0u);
        test::WriteFile(lp.dir.File("release"), "");
        ASSERT_TRUE(Until([&] { return form->Spooler().Running() == 0; }, 60000));
        const std::vector<std::string> pages = PdfPages(lp.dir.File("job.pdf"));
        ASSERT_FALSE(pages.empty());
        EXPECT_NE(pages[0].find(path.text), std::string::npos) << pages[0];
        EXPECT_FALSE(platform::FileExists(printed())) << printed();
        App().ProcessMessages();
        EXPECT_TRUE(boxes.empty()) << boxes.front();

        platform::DeleteFile(lp.dir.File("args"));
        test::WriteFile(lp.dir.File("refuse"), "lp: The printer or class does not exist.\n");
        boxes.clear();
        path.print();
        ASSERT_TRUE(Until([&] { return !boxes.empty(); }, 60000));
        EXPECT_EQ(boxes, std::vector<std::string>{"The print spooler did not take the job (lp failed): the page was "
                                                  "not printed\nlp: The printer or class does not exist."});
        EXPECT_FALSE(platform::FileExists(printed())) << printed();
        boxes.clear();
    }
}

// The plotter setup's Print asks for the printer first: Cancel prints
// nothing, the system printer takes one job through the spooler, and the PDF
// file is the one the save dialog names (lp never sees it).
TEST_F(PeripheryTest, ThePlotterSetupsPrintAsksForThePrinterFirst) {
    test::StandInSpooler lp("Shop", true);
    ASSERT_TRUE(form->Start({}));
    test::WriteFile(MachinesIniPath, "[MACHINE NAMES]\r\nNUMBER=1\r\nMACHINE1=Mill\r\n");
    PrinterSys = "Shop";
    const std::string pdf = env->env.File("setup.pdf");
    const struct {
        const char* name;
        int answer;
        const char* printer;  // the radio picked in the print dialog
        bool toLp, toPdf;
    } cases[] = {
        {"cancel", platform::mrCancel, "Shop", false, false},
        {"system", platform::mrOk, "Shop", true, false},
        {"pdf", platform::mrOk, "PDF File", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* f : {"args", "release", "job.pdf"}) platform::DeleteFile(lp.dir.File(f));
        platform::DeleteFile(pdf);
        saves = {pdf};
        std::vector<std::string> shown;
        TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
            shown.push_back(d.Caption());
            if (shown.size() == 1) {
                d.ClickButton(d.FindControl("&Print"));
                d.ClickButton(d.FindControl("Quit Without Saving"));
                return;
            }
            d.ClickButton(d.FindControl(c.printer));
            d.Close(c.answer);
        });
        MsetupForm().ShowModal("Mill");
        TBoundDialog::SetShownHookForTesting(nullptr);
        EXPECT_EQ(shown, (std::vector<std::string>{"Plotter Setup -- Mill", "Print"}));
        EXPECT_EQ(form->Spooler().Running(), c.toLp ? 1 : 0);
        EXPECT_EQ(platform::FileExists(pdf), c.toPdf);
        if (c.toPdf) {
            EXPECT_FALSE(PdfPages(pdf).empty());
        }
        if (c.toLp) {
            ASSERT_TRUE(Until([&] { return platform::FileExists(lp.dir.File("args")); }, 60000));
            EXPECT_EQ(test::ReadFile(lp.dir.File("args")).rfind("-d Shop ", 0), 0u);
            test::WriteFile(lp.dir.File("release"), "");
            ASSERT_TRUE(Until([&] { return form->Spooler().Running() == 0; }, 60000));
            EXPECT_FALSE(PdfPages(lp.dir.File("job.pdf")).empty());
        }
        App().ProcessMessages();
        EXPECT_FALSE(platform::FileExists(lp.dir.File("args")) && !c.toLp);
        EXPECT_TRUE(boxes.empty()) << boxes.front();
    }
}

// The printer set-up of the properties dialog does not wait for lpstat: it
// offers the stored printer while lpstat runs, and its list follows the
// spooler's answer when that comes (a stored printer the spooler does not
// list then gives the default).
TEST_F(PeripheryTest, ThePrinterSetUpListsThePrintersWithoutWaitingForLpstat) {
    test::StandInSpooler lp("Shop", true);
    ASSERT_TRUE(form->Start({}));
    struct KeepPrinter {
        std::string name = PrinterSys;
        ~KeepPrinter() { PrinterSys = name; }
    } keep;
    // lpstat says it was asked, then answers only once the test lets it.
    test::WriteFile(lp.dir.File("lpstat"), "#!/bin/sh\nd=" + lp.dir.Path() +
                                               "\n: > \"$d/asked\"\n"
                                               "n=0; while [ ! -e \"$d/answer\" ] && [ $n -lt 2400 ]; do sleep 0.01; n=$((n+1)); done\n"
                                               "printf 'Office\\nShop\\n'\n");
    std::string out;
    ASSERT_EQ(test::RunProgram({"chmod", "+x", lp.dir.File("lpstat")}, out), 0) << out;
    struct Case {
        std::string stored, shownAfter, kept;
    } cases[] = {
        {"Shop", "Shop", "Shop"},
        {"Gone", "(Default Printer)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        for (const char* f : {"asked", "answer"}) platform::DeleteFile(lp.dir.File(f));
        PrinterSys = c.stored;
        std::vector<std::string> before, after;
        std::string shown;
        bool waited = false;
        TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
            const int name = d.FindControl("Name");
            if (!name) {  // the properties dialog
                d.ClickButton(d.FindControl("Default Printer Setup"));
                d.Close(platform::mrCancel);  // the set-up's choice stands all the same
                return;
            }
            auto* box = static_cast<platform::TComboBox*>(d.Control(name));
            // lpstat is running and the set-up is shown, handling its messages.
            waited = Until([&] { return platform::FileExists(lp.dir.File("asked")); }, 60000);
            before = box->Items();
            test::WriteFile(lp.dir.File("answer"), "");
            Until([&] { return box->Items().size() == 3; }, 60000);
            after = box->Items();
            shown = d.ControlText(name);
            d.Close(platform::mrOk);
        });
        ASSERT_TRUE(form->Run("setup.properties"));
        TBoundDialog::SetShownHookForTesting(nullptr);
        EXPECT_TRUE(waited);
        EXPECT_EQ(before, (std::vector<std::string>{"(Default Printer)", c.stored}));
        EXPECT_EQ(after, (std::vector<std::string>{"(Default Printer)", "Office", "Shop"}));
        EXPECT_EQ(shown, c.shownAfter);
        EXPECT_EQ(PrinterSys, c.kept);
    }
    // Closed before lpstat answers: the late answer finds no dialog and does no harm.
    for (const char* f : {"asked", "answer"}) platform::DeleteFile(lp.dir.File(f));
    test::AnswerDialog(nullptr, platform::mrCancel);
    ASSERT_TRUE(form->Run("setup.properties"));
    TBoundDialog::SetShownHookForTesting(nullptr);
    test::WriteFile(lp.dir.File("answer"), "");
    ASSERT_TRUE(Until([&] { return form->Spooler().Running() == 0; }, 60000));
    App().ProcessMessages();
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(PeripheryTest, APrintWithoutASpoolerSaysSo) {
    test::TempDir empty;
    const std::string oldPath = std::getenv("PATH");
    setenv("PATH", empty.Path().c_str(), 1);
    Open(Numbered(2));
    form->Run("file.print");
    const bool said = Until([&] { return !boxes.empty(); }, 60000);
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(said);
    EXPECT_EQ(boxes.back(), "No print spooler client (lp) is installed: the page was not printed");
}

// Without a program, or with an empty one, there is nothing to print: both
// print commands stay disabled and do nothing.
TEST_F(PeripheryTest, PrintingNeedsAProgramWithText) {
    ASSERT_TRUE(form->Start({}));
    EXPECT_FALSE(form->Run("file.print_pdf"));
    ASSERT_TRUE(form->Run("file.new"));
    for (const char* id : {"file.print", "file.print_pdf"}) EXPECT_FALSE(form->Run(id)) << id;
    EXPECT_TRUE(boxes.empty());
    form->Workbench().ActiveWindow()->Editor().InsertText("G0 X1\r\n");
    form->UpdateCommandStates("&File");
    for (const char* id : {"file.print", "file.print_pdf"}) EXPECT_TRUE(form->Frame().ItemEnabled(form->Item(id))) << id;
}


// rs274's moves of a program, counted by kind: traverses, feeds, clockwise
// and counter-clockwise arcs (an arc's rotation is its fifth argument).
std::vector<int> Rs274Counts(const std::string& program) {
    static const char* script = R"(
import os, re, subprocess, sys, tempfile
with tempfile.TemporaryDirectory() as home:
    out = os.path.join(home, 'canon.txt')
    subprocess.run(['rs274', '-g', sys.argv[1], out], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, env=dict(os.environ, HOME=home), timeout=60)
    n = [0, 0, 0, 0]
    for line in open(out):
        m = re.search(r'(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED)\((.*)\)', line)
        if not m: continue
        if m.group(1) == 'STRAIGHT_TRAVERSE': n[0] += 1
        elif m.group(1) == 'STRAIGHT_FEED': n[1] += 1
        elif int(m.group(2).split(',')[4]) < 0: n[2] += 1
        else: n[3] += 1
    print(*n)
)";
    std::string out;
    EXPECT_EQ(test::RunPython(script, {program}, out), 0) << "rs274 (Debian package linuxcnc-uspace)";
    std::vector<int> n(4, -1);
    sscanf(out.c_str(), "%d %d %d %d", &n[0], &n[1], &n[2], &n[3]);
    return n;
}

std::vector<std::string> InformationLines(TMainForm& form) {
    std::vector<std::string> lines;
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        lines = d.LabelTexts();
        d.Close(platform::mrOk);
    });
    form.Run("ncutil.information");
    TBoundDialog::SetShownHookForTesting(nullptr);
    return lines;
}

TEST_F(PeripheryTest, InformationCountsTheMovesAsRs274Makes) {
    ASSERT_TRUE(form->Start({}));
    const std::string corpus = std::string(NV_SOURCE_DIR) + "/tests/plotter/core/rs274_corpus/";
    for (const char* name : {"lines_planes.nc", "arcs_xy.nc", "arcs_planes.nc"}) {
        SCOPED_TRACE(name);
        const std::string path = env->env.File(name);
        platform::CopyFileBytes(corpus + name, path, false);
        form->Workbench().OpenFileByName(path);
        App().ProcessMessages();
        const std::vector<std::string> lines = InformationLines(*form);
        ASSERT_EQ(lines.size(), 16u);
        EXPECT_EQ(lines[0], std::string("File Name: ") + name);
        EXPECT_EQ(lines[5], "Modified: No");
        const std::vector<int> n = Rs274Counts(path);
        ASSERT_GT(n[0] + n[1] + n[2] + n[3], 4);
        EXPECT_EQ(lines[12], "G00 = " + std::to_string(n[0]));
        EXPECT_EQ(lines[13], "G01 = " + std::to_string(n[1]));
        EXPECT_EQ(lines[14], "G02 = " + std::to_string(n[2]));
        EXPECT_EQ(lines[15], "G03 = " + std::to_string(n[3]));
        if (std::string(name) == "lines_planes.nc") {
            // Home, the incremental moves and the retract are inside.
            EXPECT_EQ(lines[6], "X-Min: 0.00000");
            EXPECT_EQ(lines[9], "X-Max: 3.25000");
            EXPECT_EQ(lines[8], "Z-Min: -0.12500");
            EXPECT_EQ(lines[11], "Z-Max: 1.00000");
        }
    }
    // A program of 1200 characters is 10 feet of tape; G words read whole
    // (G17, G04 and a comment's G01 are no moves), modal moves count.
    std::string text = "G17 G04 P1. X0\r\nG1 X1. (G01 X2)\r\nY2.\r\nG00G91X1.\r\nG80\r\nX3.\r\n";
    text += std::string(1200 - text.size() - 2, ';') + "\r\n";
    Open(text);
    Child().Editor().InsertText("X");
    const std::vector<std::string> lines = InformationLines(*form);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[1], "Characters: 1201");
    EXPECT_EQ(lines[2], "Lines: 8");  // the empty line after the last line end is the editor's too
    EXPECT_EQ(lines[3], "Feet: 10.0");
    EXPECT_EQ(lines[4], "Meters: 3.0");
    EXPECT_EQ(lines[5], "Modified: Yes");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 12, lines.end()),
              (std::vector<std::string>{"G00 = 1", "G01 = 2", "G02 = 0", "G03 = 0"}));
    // A selection counts its own lines, the Y2. under the G1 before it.
    Child().Editor().SetSelection(3, 1, 4, 3, true);
    const std::vector<std::string> selected = InformationLines(*form);
    ASSERT_EQ(selected.size(), 16u);
    EXPECT_EQ(std::vector<std::string>(selected.begin() + 12, selected.end()),
              (std::vector<std::string>{"G00 = 1", "G01 = 1", "G02 = 0", "G03 = 0"}));
}

TEST_F(PeripheryTest, InformationNeedsAProgram) {
    ASSERT_TRUE(form->Start({}));
    EXPECT_TRUE(InformationLines(*form).empty());
    EXPECT_EQ(boxes, std::vector<std::string>{"No File Currently Loaded\r\nSelect File Open/New First"});
}

bool Checked(TBoundDialog& d, const std::string& caption) {
    return static_cast<platform::TCheckBox*>(d.Control(d.FindControl(caption)))->Checked();
}
void Click(TBoundDialog& d, const std::string& caption) {
    static_cast<platform::TCheckBox*>(d.Control(d.FindControl(caption)))->Click();
}
TUiColorComboBox& Colour(TBoundDialog& d, const std::string& caption) {
    return *static_cast<TUiColorComboBox*>(d.Control(d.FindControl(caption)));
}
bool Enabled(TBoundDialog& d, const std::string& caption) { return d.Control(d.FindControl(caption))->Enabled(); }

TEST_F(PeripheryTest, PropertiesEnableByTheirBoxesAndRoundTripThroughTheSettingsFile) {
    ASSERT_TRUE(form->Start({}));
    ShowSyntax = EdWordWrap = true;
    EdWrapToWindow = false, EdWrapToColumn = true;
    EdWordStarKeys = true;
    EdColor = 0xFFFFFF;
    TpColor = 0x123456;
    PPrint = true;
    const std::string tapes = DefaultTapeFolder;
    // Cancel: the rules and the folder defaults, and nothing changed.
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        EXPECT_TRUE(Enabled(d, "Alpha"));
        Click(d, "Syntax Highlighting");
        EXPECT_FALSE(Enabled(d, "Alpha"));
        EXPECT_FALSE(Enabled(d, "Non-Alpha"));
        EXPECT_FALSE(Enabled(d, "Comments"));
        Click(d, "Syntax Highlighting");
        EXPECT_TRUE(Enabled(d, "Comments"));

        EXPECT_TRUE(Enabled(d, "Wrap Column"));
        Click(d, "Wrap to Window");
        EXPECT_FALSE(Checked(d, "Wrap to Column"));
        EXPECT_FALSE(Enabled(d, "Wrap Column"));
        Click(d, "Wordwrap");
        EXPECT_FALSE(Enabled(d, "Wrap to Window"));
        EXPECT_FALSE(Enabled(d, "Wrap to Column"));
        EXPECT_FALSE(Enabled(d, "Wrap Column"));

        Click(d, "Pretty Printing");
        EXPECT_FALSE(Enabled(d, "Print In Color"));

        // The colour boxes paint as ordinary owner-drawn boxes: no hot tracking, no edge lines.
        TUiColorComboBox& colour = Colour(d, "Editor Background Color");
        EXPECT_FALSE(colour.HotTrack());
        EXPECT_TRUE(colour.HotTrackBorder());
        EXPECT_EQ(colour.HotTrackTrigger(), -1);
        EXPECT_FALSE(colour.Borders().AnyEnabled());
        EXPECT_EQ(colour.Borders().TopBorder().PenWidth(), 2);
        EXPECT_FALSE(colour.LabelInfo().Visible());
        EXPECT_EQ(colour.SelectedColor(), TColor(0xFFFFFF));

        d.ClickButton(d.FindControl("RQ Defaults"));
        EXPECT_EQ(d.ControlText(d.FindControl("Default Folder for NC-Code Files")), BaseFolder + "RQ/TAPES/");
        d.ClickButton(d.FindControl("New Defaults"));
        EXPECT_EQ(d.ControlText(d.FindControl("Folder For Post/Plotter Settings")), BaseFolder + "Common/");
        d.Close(platform::mrCancel);
    });
    ASSERT_TRUE(form->Run("setup.properties"));
    EXPECT_EQ(DefaultTapeFolder, tapes);
    EXPECT_TRUE(EdWordWrap && ShowSyntax && EdWrapToColumn);

    // OK: what was typed reaches the settings file.
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        const int left = d.FindControl("Left");
        d.SetControlText(left, "3/4");
        d.ExitControl(left);
        EXPECT_EQ(d.ControlText(left), "0.75000");
        d.SetControlText(d.FindControl("DTR Delay (DNC-8 HUB)"), "-5");
        d.SetControlText(d.FindControl("Com Port Open Delay"), "2");
        Colour(d, "Editor Background Color").Pick(4);  // Navy
        d.SetControlText(d.FindControl("Entity Pick Zone:"), "nonsense");
        Click(d, "Print Page Headers");
        d.Close(platform::mrOk);
    });
    ASSERT_TRUE(form->Run("setup.properties"));
    EXPECT_EQ(DtrDelay, 5);
    EXPECT_EQ(ComOpenDelay, SettingsSecsToTicks(2));
    EXPECT_EQ(PrintMarginLeft, 0.75);
    EXPECT_EQ(PickZone, 0);
    EXPECT_EQ(EdColor, 0x800000);
    EXPECT_EQ(TpColor, 0x123456);  // kept: no other was chosen
    EXPECT_FALSE(EdWordStarKeys);  // the hidden box is never loaded
    platform::IniFile ini(MainIniPath);
    EXPECT_EQ(ini.ReadString("GENERAL", "EDCOLOR", ""), "8388608");
    EXPECT_EQ(ini.ReadString("GENERAL", "DTRDELAY", ""), "-5");
    EXPECT_EQ(ini.ReadString("GENERAL", "COMOPENDELAY", ""), "2");
    EXPECT_EQ(ini.ReadString("GENERAL", "WORDSTAR", ""), "0");
    const bool headers = HPrint;

    // Read back, the dialog shows the same: two seconds as 2, five ticks as -5.
    DtrDelay = ComOpenDelay = 0, EdColor = 0, PrintMarginLeft = 0;
    LoadGeneralSettings();
    EXPECT_EQ(HPrint, headers);
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        EXPECT_EQ(d.ControlText(d.FindControl("Com Port Open Delay")), "2");
        EXPECT_EQ(d.ControlText(d.FindControl("DTR Delay (DNC-8 HUB)")), "-5");
        EXPECT_EQ(Colour(d, "Editor Background Color").Text(), "Navy");
        EXPECT_EQ(d.ControlText(d.FindControl("Left")), "0.75000");
        d.Close(platform::mrOk);
    });
    ASSERT_TRUE(form->Run("setup.properties"));
    EXPECT_EQ(DtrDelay, 5);
}

TEST_F(PeripheryTest, PropertiesNeedTheRightsToSettingsFoldersAndPasswords) {
    ASSERT_TRUE(form->Start({}));
    for (int rights : {(1 << urChangeSystemSettings) | (1 << urChangeFolders),
                       (1 << urChangeSystemSettings) | (1 << urChangePasswords),
                       (1 << urChangeFolders) | (1 << urChangePasswords)}) {
        SCOPED_TRACE(rights);
        boxes.clear();
        env->LogInUserWithRights(rights);
        bool shown = false;
        TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
            shown = true;
            d.Close(platform::mrCancel);
        });
        form->Run("setup.properties");
        EXPECT_FALSE(shown);
        EXPECT_EQ(boxes, std::vector<std::string>{"Insufficient Priviliges for this Function"});
        PwordForm().LogOff();
        platform::DeleteFile(PwordForm().UserListFileName());
        PwordForm().FormCreate();
    }
    env->LogInUserWithRights((1 << urChangeSystemSettings) | (1 << urChangeFolders) | (1 << urChangePasswords));
    bool shown = false;
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        shown = true;
        d.Close(platform::mrCancel);
    });
    form->Run("setup.properties");
    EXPECT_TRUE(shown);
}

// The mouse as a spinner's press loop polls it: the button up again at
// once, the pointer on a client point of the control.
struct ShortClick {
    ShortClick(platform::TWindow& w, int x, int y) {
        const platform::TPoint screen = w.ClientToScreen({x, y});
        platform::SetInputStateForTesting([] { return false; }, [screen] { return screen; });
        w.Perform(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::MakeLParam(x, y));
    }
    ~ShortClick() { platform::SetInputStateForTesting(nullptr, nullptr); }
};

TEST_F(PeripheryTest, TheWidthSpinnerWidensAndNarrowsTheEditorWithinItsBounds) {
    Open("G0 X1.\r\n");
    TMDIChild& c = Child();
    TUiFlatSpinner& s = c.View().WidthSpinner();
    EXPECT_EQ(s.Width(), 22);
    EXPECT_EQ(s.Height(), 13);
    EXPECT_EQ(s.Hint(), "Set Editor Width");
    EXPECT_EQ(s.Style(), stNormalHorizontal);
    c.SetPlotSplit(7);
    { ShortClick right(s, 16, 6); }
    EXPECT_EQ(c.PlotSplit(), 8);
    { ShortClick left(s, 4, 6); }
    { ShortClick left(s, 4, 6); }
    EXPECT_EQ(c.PlotSplit(), 6);
    for (int i = 0; i < 8; ++i) ShortClick right(s, 16, 6);
    EXPECT_EQ(c.PlotSplit(), 12);
    for (int i = 0; i < 12; ++i) ShortClick left(s, 4, 6);
    EXPECT_EQ(c.PlotSplit(), 2);
}

platform::TWindow& Spinner(TBoundDialog& d) {
    auto* w = dynamic_cast<platform::TWindow*>(d.ControlOwner()->FindComponent("UiSpinner1"));
    EXPECT_NE(w, nullptr);
    return *w;
}

TEST_F(PeripheryTest, TheSetupDialogsSpinnerStepsTheLeaderLength) {
    ASSERT_TRUE(form->Start({}));
    std::vector<std::string> texts;
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        const int llen = d.FindControl("Leader Len");
        platform::TWindow& spin = Spinner(d);
        EXPECT_EQ(spin.Width(), 14);
        EXPECT_EQ(spin.Height(), 19);
        d.SetControlText(llen, "3");
        { ShortClick up(spin, 7, 4); }
        texts.push_back(d.ControlText(llen));
        { ShortClick up(spin, 7, 4); }
        { ShortClick down(spin, 7, 15); }
        { ShortClick down(spin, 7, 15); }
        { ShortClick down(spin, 7, 15); }
        { ShortClick down(spin, 7, 15); }
        texts.push_back(d.ControlText(llen));
        d.SetControlText(llen, "2.5");
        { ShortClick up(spin, 7, 4); }
        texts.push_back(d.ControlText(llen));
        d.Close(platform::mrCancel);
    });
    form->Run("setup.machine");
    EXPECT_EQ(texts, (std::vector<std::string>{"4", "1", "2.5"}));
    EXPECT_EQ(boxes, std::vector<std::string>{"'2.5' is not a valid integer value."});
}

TEST_F(PeripheryTest, TheViewSetupsStarSpinnerTurnsTheEye) {
    Open("G0 X1. Y1. Z1.\r\nG1 X2.\r\n");
    TMDIChild& c = Child();
    c.SetMode(TEditorWindowMode::ewmPlot);
    App().ProcessMessages();
    std::vector<double> eyes;
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        platform::TWindow& star = Spinner(d);
        EXPECT_EQ(star.Width(), 49);
        EXPECT_EQ(star.Hint(), "Rotate View, Center Button for Default");
        auto eye = [&] {
            for (const char* f : {"X - Eye", "Y - Eye", "Z - Eye"}) eyes.push_back(platform::StrToFloat(d.ControlText(d.FindControl(f)), '.'));
        };
        // The plain star's four buttons meet in its middle: the view's
        // default is the button beside it.
        d.ClickButton(d.FindControl("Default"));
        eye();
        { ShortClick up(star, 24, 4); }
        eye();
        { ShortClick down(star, 24, 44); }
        eye();
        { ShortClick right(star, 44, 24); }
        eye();
        d.Close(platform::mrCancel);
    });
    ASSERT_TRUE(form->Run("plot.view_3d"));
    ASSERT_EQ(eyes.size(), 12u);
    // The default eye near (-50, -50, 50).
    EXPECT_NEAR(eyes[0], -50, 0.1);
    EXPECT_NEAR(eyes[1], -50, 0.1);
    EXPECT_NEAR(eyes[2], 50, 0.1);
    // Up turns the polar angle 5 degrees: the eye keeps its distance and
    // azimuth and comes lower; down turns it back.
    const double d0 = std::hypot(eyes[0], eyes[1], eyes[2]), d1 = std::hypot(eyes[3], eyes[4], eyes[5]);
    EXPECT_NEAR(d1, d0, 1e-3);
    EXPECT_NEAR(std::acos(eyes[5] / d1) - std::acos(eyes[2] / d0), 5 * M_PI / 180, 1e-4);
    EXPECT_NEAR(eyes[6], eyes[0], 1e-4);
    EXPECT_NEAR(eyes[8], eyes[2], 1e-4);
    // Right turns the azimuth 5 degrees at the same height.
    EXPECT_NEAR(eyes[11], eyes[8], 1e-4);
    EXPECT_NEAR(std::atan2(eyes[10], eyes[9]) - std::atan2(eyes[7], eyes[6]), 5 * M_PI / 180, 1e-4);
}

TEST_F(PeripheryTest, TheFontButtonsChangeTheFontsAtOnceAndOkWritesThem) {
    ASSERT_TRUE(form->Start({}));
    struct Keep {
        TFontSettings editor = EditorFont, print = PrintFont;
        ~Keep() { EditorFont = editor, PrintFont = print; }
    } keep;
    std::vector<bool> fixedOnly;
    platform::DialogAnswers a;
    a.font = [&](bool fixed, platform::TFontChoice& f) {
        fixedOnly.push_back(fixed);
        f.Name = fixed ? "DejaVu Sans Mono" : "Liberation Serif";
        f.Size = fixed ? 12 : 14;
        f.Bold = !fixed;
        return true;
    };
    platform::SetDialogAnswersForTesting(a);
    std::string editorFontDuring;
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        d.ClickButton(d.FindControl("Editor Font"));
        editorFontDuring = EditorFont.Name;
        d.ClickButton(d.FindControl("Printer Font"));
        d.Close(platform::mrCancel);
    });
    ASSERT_TRUE(form->Run("setup.properties"));
    EXPECT_EQ(fixedOnly, (std::vector<bool>{true, false}));  // the editor's font is of fixed pitch
    EXPECT_EQ(editorFontDuring, "DejaVu Sans Mono");
    // Cancel keeps what the font buttons set; OK writes it.
    EXPECT_EQ(EditorFont.Size, 12);
    EXPECT_EQ(PrintFont.Name, "Liberation Serif");
    EXPECT_TRUE(PrintFont.Bold);
    test::AnswerDialog(nullptr);
    ASSERT_TRUE(form->Run("setup.properties"));
    platform::IniFile ini(MainIniPath);
    EXPECT_EQ(ini.ReadString("GENERAL", "FONTNAME", ""), "DejaVu Sans Mono");
    EXPECT_EQ(ini.ReadString("GENERAL", "FONTSIZE", ""), "12");
    EXPECT_EQ(ini.ReadString("GENERAL", "PFONTNAME", ""), "Liberation Serif");
    EXPECT_EQ(ini.ReadString("GENERAL", "PFONTSIZE", ""), "14");
    EditorFont = {};
    PrintFont = {};
    LoadGeneralSettings();
    EXPECT_EQ(EditorFont.Name, "DejaVu Sans Mono");
    EXPECT_EQ(PrintFont.Size, 14);
    EXPECT_TRUE(PrintFont.Bold);
}

}  // namespace
}  // namespace nv
