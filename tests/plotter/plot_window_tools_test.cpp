// The plot window's tools under the offscreen platform: the button strip,
// the speed slider and the pop-up menus, line tracking, the device copies
// (bitmap and vector drawing on the clipboard), the DIF export and the
// printed report.
#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>

#include "controls/misc/bound_dialog.h"
#include "plot_test_app.h"
#include "platform/base/clipboard.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/gui/button.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/component.h"
#include "platform/gui/print_job.h"
#include "platform/gui/static_text.h"
#include "platform/gui/track_bar.h"
#include "controls/misc/progress_window.h"
#include "plotter/plot_print.h"
#include "plotter/plot_window.h"
#include "plotter/time_graph_dlg.h"
#include "tests/support/test_support.h"

namespace nv {
namespace {

using test::ProgramText;

// A plot window in a form, so that it has its button strip.
struct Framed {
    struct App {
        App() { test::PlotApp(); }
    } app;  // before any window
    ProgramText program;
    platform::TForm form;
    std::unique_ptr<TPlotWindow> w;
    platform::MessageHandler before;
    std::vector<std::string> boxes;
    Framed() {
        test::PlotApp();
        before = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            boxes.push_back(r.text);
            return int(platform::mrNo);
        });
        form.SetBounds(0, 0, 900, 600);
        w = std::make_unique<TPlotWindow>(&form, program);
        form.Show();
        Pump();
        TPlotState& s = w->View().State();
        s.Params.PVI[141] = 0;
        s.Settings.STool = false;
        program.lines = {"T1 M6", "G0 X1 Y1", "G1 X3 Y1 F10", "G1 X3 Y2", "T2 M6", "G1 X1 Y2 F5", "M30"};
        w->View().SetWorldWindow(-1, -1, 5, 4);
        s.Settings.Skip = true;
    }
    ~Framed() {
        w.reset();
        platform::SetMessageHandler(before);
    }
    static void Pump() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
};

TEST(PlotWindowTools, StripSliderAndMenusSteerTheRun) {
    Framed f;
    ASSERT_NE(f.w->ButtonStrip(), nullptr);
    // The speed slider and the run pacing show the same speed either way.
    f.w->SpeedSlider()->Move(50);
    EXPECT_EQ(f.w->View().State().GetRunSpeed(), 50);
    EXPECT_EQ(f.w->View().State().TimerInterval(), 200);
    f.w->SetRunSpeed(100);
    EXPECT_EQ(f.w->SpeedSlider()->Position(), 100);
    // Run from the strip plots the whole program (the skip switch is on).
    f.w->StripButton("Run")->Click();
    Framed::Pump();
    EXPECT_EQ(f.w->View().State().Tools.size(), 4u);  // the reset mark, tool 0 to T1, T1 to T2, T2 to the end
    EXPECT_EQ(f.boxes.back(), "End of Program, Restart?");
    // The view list on the strip.
    f.w->ViewBox()->Pick(3);
    EXPECT_EQ(f.w->View().ViewIndex(), 3);
    f.w->View().SelectView(0);
    EXPECT_EQ(f.w->ViewBox()->ItemIndex(), 0);
    // "Stop at Tool Changes" toggles the skip switch; checked while it is off.
    TPlotSettings& st = f.w->View().State().Settings;
    ASSERT_NE(f.w->MenuItem("Stop at Tool Changes"), nullptr);
    f.w->MenuItem("Stop at Tool Changes")->Click();
    EXPECT_FALSE(st.Skip);
    f.w->SettingsMenu().Popup(*f.w->StripButton("Plot Settings"), 0, 0);
    Framed::Pump();
    EXPECT_TRUE(f.w->MenuItem("Stop at Tool Changes")->Checked());
    f.w->SettingsMenu().Close();
    // The readout: lime figures on black.
    f.w->HandleCommand(10);
    ASSERT_NE(f.w->Readout(), nullptr);
    EXPECT_EQ(f.w->Readout()->LabelColor(0), platform::clLime);
    f.w->HandleCommand(10);
    // The drawing area's pop-up: Clear Display empties the picture.
    f.w->MenuItem("Clear Display")->Click();
    EXPECT_EQ(f.w->View().Drawing().DisplayListRecords(), 0);
}

TEST(PlotWindowTools, RunToEndShowsTheWholePathAndExtentsPlotsItAgainWithoutAsking) {
    Framed f;
    TPlotView& v = f.w->View();
    auto window = [&] {
        std::array<double, 4> w;
        v.GetWindow(w[0], w[1], w[2], w[3]);
        return w;
    };
    auto lit = [&](double x, double y) {
        int X, Y;
        v.Drawing().WorldToDevice(x, y, X, Y);
        const platform::TColor c = f.w->Surface().Pixel(X, Y);
        return c != platform::clWhite && c != -1;
    };
    // A path within the view leaves the view as it is.
    const auto before = window();
    f.w->StripButton("Run to End")->Click();
    Framed::Pump();
    EXPECT_EQ(f.boxes, std::vector<std::string>{"End of Program, Restart?"});
    EXPECT_EQ(window(), before);
    // One that reaches beyond it is shown whole, before the question.
    f.program.lines = {"G0 X0 Y0", "G1 X400 Y300 F1000", "G1 X-50 Y300", "M30"};
    f.boxes.clear();
    std::array<double, 4> asked{};
    platform::SetMessageHandler([&](const platform::MessageRequest& r) {
        f.boxes.push_back(r.text);
        asked = window();
        return int(platform::mrNo);
    });
    f.w->StripButton("Run to End")->Click();
    Framed::Pump();
    EXPECT_EQ(f.boxes, std::vector<std::string>{"End of Program, Restart?"});
    const auto fitted = window();
    EXPECT_EQ(asked, fitted);
    EXPECT_LE(fitted[0], -50);
    EXPECT_LE(fitted[1], 0);
    EXPECT_GE(fitted[2], 400);
    EXPECT_GE(fitted[3], 300);
    EXPECT_LT(fitted[2] - fitted[0], 2 * 450);  // fitted, not merely made larger
    EXPECT_TRUE(lit(200, 150));
    EXPECT_TRUE(lit(175, 300));
    // Extents plots the program again in its window without asking, so the
    // picture stays (a Yes would have wiped it).
    f.w->StripButton("Extents")->Click();
    Framed::Pump();
    EXPECT_EQ(f.boxes.size(), 1u) << f.boxes.back();
    EXPECT_GT(v.Drawing().DisplayListRecords(), 0);
    EXPECT_TRUE(lit(200, 150));
    EXPECT_FALSE(v.Interpreter().Silent);
    // A run afterwards asks again.
    f.w->StripButton("Run to End")->Click();
    Framed::Pump();
    EXPECT_EQ(f.boxes.size(), 2u);
}

TEST(PlotWindowTools, TrackCurrentLineFollowsOnlyWhenChecked) {
    Framed f;
    std::vector<int> lines;
    f.w->OnHighlightLine = [&](int line) { lines.push_back(line); };
    f.w->View().Run();
    Framed::Pump();
    EXPECT_TRUE(lines.empty());
    f.w->MenuItem("Track Current Line")->Click();
    EXPECT_TRUE(f.w->TrackCurrentLine());
    lines.clear();
    f.w->View().Rewind();
    f.w->View().Run();
    Framed::Pump();
    // Every line of the program, in order.
    std::vector<int> expected{1, 2, 3, 4, 5, 6, 7};
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<int>(lines.end() - 7, lines.end()), expected);
}

TEST(PlotWindowTools, CopiesReachTheClipboard) {
    Framed f;
    f.w->View().Run();
    Framed::Pump();
    int X, Y;
    f.w->View().Drawing().WorldToDevice(3, 1, X, Y);
    f.w->CopyBitmap();
    platform::TBitmap copy;
    ASSERT_TRUE(platform::DecodePng(platform::GetClipboardData("image/png"), copy));
    EXPECT_EQ(copy.Width(), f.w->ClientWidth());
    EXPECT_NE(copy.Pixel(X, Y), platform::clWhite);  // the corner of the path
    EXPECT_EQ(copy.Pixel(2, 2), platform::clWhite);
    f.w->CopyVector();
    const std::string svg = platform::GetClipboardData("image/svg+xml");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("<path"), std::string::npos);
    // The corner is a vertex of a drawn path.
    EXPECT_NE(svg.find(std::to_string(X) + " " + std::to_string(Y)), std::string::npos);
}

TEST(PlotWindowTools, DifExportThroughTheSaveDialog) {
    Framed f;
    f.w->View().Run();
    Framed::Pump();
    test::TempDir dir;
    const std::string file = dir.File("times.dif");
    platform::DialogAnswers answers;
    answers.saveFile = [&](const std::string&, std::string& name) {
        name = file;
        return true;
    };
    platform::SetDialogAnswersForTesting(answers);
    f.w->View().RunPlotCommand(14);
    platform::SetDialogAnswersForTesting({});
    const std::string text = test::ReadFile(file);
    EXPECT_EQ(text.rfind("TABLE\r\n0,1\r\n", 0), 0u);
    // The time up to the first change (under tool 0), tool 1 (T1..T2) and tool 2 (to the end).
    EXPECT_NE(text.find("TUPLES\r\n0,4\r\n"), std::string::npos);
    EXPECT_NE(text.find("0,     1\r\nV\r\n"), std::string::npos);
    EXPECT_NE(text.find("0,     2\r\nV\r\n"), std::string::npos);
}

TEST(PlotWindowTools, FixtureDrawnBehindThePath) {
    Framed f;
    test::TempDir dir;
    const std::string file = dir.File("vise.dxf");
    test::WriteFile(file, "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n10\r\n0\r\n20\r\n3\r\n11\r\n4\r\n21\r\n3\r\n"
                          "0\r\nENDSEC\r\n0\r\nEOF\r\n");
    platform::DialogAnswers answers;
    answers.openFiles = [&](std::vector<std::string>& files) {
        files = {file};
        return true;
    };
    platform::SetDialogAnswersForTesting(answers);
    // The import options: a layer that is no number is refused, then all layers, moved up by .5.
    int shown = 0;
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        ++shown;
        d.ClickButton(d.FindControl("All Layers"));  // off
        d.SetControlText(d.FindControl("Layer"), "WALL");
        d.SetControlText(d.FindControl("Y Offset"), "0.5");
        ASSERT_TRUE(bool(d.OnOk));
        EXPECT_FALSE(d.OnOk());
        d.ClickButton(d.FindControl("All Layers"));  // on again
        d.Close(1);
    });
    f.w->View().RunPlotCommand(12);
    TBoundDialog::SetShownHookForTesting(nullptr);
    platform::SetDialogAnswersForTesting({});
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(f.boxes.back(), "'WALL' is not a valid integer value");
    EXPECT_TRUE(f.w->View().Fixture().ShowModel);
    EXPECT_EQ(f.w->View().Fixture().Count(), 1);
    // The model is on the screen at Y 3.5, and the path drawn after it does not start from it.
    int X, Y;
    f.w->View().Drawing().WorldToDevice(2, 3.5, X, Y);
    EXPECT_NE(f.w->Surface().Pixel(X, Y), platform::clWhite);
    f.w->View().ClearDisplay();
    f.w->View().Run();
    Framed::Pump();
    f.w->View().Drawing().WorldToDevice(2, 3.5, X, Y);
    EXPECT_NE(f.w->Surface().Pixel(X, Y), platform::clWhite);
    EXPECT_EQ(f.w->View().Drawing().DisplayListRecords() > 0, true);
}

TEST(PlotWindowTools, SolidsVerificationWritesTheFileAndStartsTheVerifier) {
    Framed f;
    test::TempDir dir;
    // Without the verifier in its folder the command is not offered.
    f.w->SetSolidsFolder(dir.Path());
    EXPECT_FALSE(f.w->VerifierPresent());
    EXPECT_FALSE(f.w->StripButton("Solid Verification")->Visible());
    // Nothing plotted yet: the message, and nothing else.
    f.w->SolidsVerification();
    EXPECT_EQ(f.boxes.back(), "File Must be Plotted First,\r\nWith a complete-accurate operation list\r\n");
    // A verifier that notes its argument.
    const std::string verifier = dir.File("MORVATEX.EXE");
    test::WriteFile(verifier, "#!/bin/sh\necho \"$1\" > \"" + dir.File("started") + "\"\n");
    ASSERT_EQ(::chmod(verifier.c_str(), 0755), 0);
    f.w->SetSolidsFolder(dir.Path());
    EXPECT_TRUE(f.w->VerifierPresent());
    EXPECT_TRUE(f.w->StripButton("Solid Verification")->Visible());
    TPlotState& s = f.w->View().State();
    for (int t = 1; t <= 2; ++t) {
        TOperationRecord& op = s.Operations.Slot(t);
        op.OpNumber = int16_t(10 * t);
        op.ToolNumber = float(t);
        op.ToolDiameter = 0.25f;
    }
    f.w->View().Run();
    Framed::Pump();
    ASSERT_GT(s.Motion.Records(), 0);
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        d.ClickButton(d.FindControl("&Calculate Extents"));
        EXPECT_EQ(d.ControlText(d.FindControl("-X- Origin")), "0.50000");  // X from 1, less the .5 offset
        d.Close(1);
    });
    f.w->SolidsVerification();
    TBoundDialog::SetShownHookForTesting(nullptr);
    const std::string solid = test::ReadFile(dir.File("ZVX2020.APT"));
    EXPECT_EQ(solid.rfind("PARTNO/", 0), 0u);
    EXPECT_NE(solid.find("LOADTL/ 2"), std::string::npos);
    EXPECT_NE(solid.find("\r\nFINI\r\n"), std::string::npos);
    // The verifier runs in the background: wait for its note, a few seconds at most.
    for (int i = 0; i < 1000 && !platform::FileExists(dir.File("started")); ++i) QTest::qWait(20);
    EXPECT_EQ(test::ReadFile(dir.File("started")), dir.File("ZVX2020.APT") + "\n");
    // One that others may change is never started.
    ASSERT_EQ(::chmod(verifier.c_str(), 0777), 0);
    EXPECT_FALSE(f.w->VerifierPresent());
}

TEST(PlotWindowTools, PrintedReportSectionsAndPdf) {
    Framed f;
    f.w->View().Run();
    Framed::Pump();
    // The options dialog: "Include Tool Images" follows "Print Tool List"; Select All checks all.
    TPlotPrintOptions options;
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        const int images = d.FindControl("Include Tool Images");
        d.ClickButton(d.FindControl("Select All"));
        EXPECT_EQ(d.ControlText(images), "1");
        d.ClickButton(d.FindControl("PDF File"));
        d.Close(1);
    });
    ASSERT_TRUE(ShowPlotPrintOptions(options, "", ""));
    TBoundDialog::SetShownHookForTesting(nullptr);
    EXPECT_TRUE(options.DataFile && options.Plot && options.TimeGraph && options.ToolList && options.ToolImages);
    EXPECT_EQ(options.Printer, 1);
    platform::TPrintJob job("Norvane 2020 - Plotter");
    PrintPlotJob(job, f.w->View(), options, "PART.NC", "10:00:00  01/02/2026");
    // Data file, plot, graph, tool list: a page each (the short data file fits one).
    ASSERT_EQ(job.PageCount(), 4);
    auto inked = [&](int page) {
        const platform::TBitmap& b = job.PageAt(page);
        int n = 0;
        for (int y = 0; y < b.Height(); y += 3)
            for (int x = 0; x < b.Width(); x += 3)
                if (b.Pixel(x, y) != platform::clWhite) ++n;
        return n;
    };
    for (int p = 0; p < 4; ++p) EXPECT_GT(inked(p), 10) << p;
    // The summary is the report's: the data file stays open for later runs and
    // holds none, so printing again adds no second summary.
    EXPECT_TRUE(f.w->View().ControlData().IsOpen());
    EXPECT_EQ(f.w->View().ControlData().Contents().find("Program Summary"), std::string::npos);
    const std::string pdf = job.PdfBytes();
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(job.SavePdf(dir.File("plot.pdf"), error)) << error;
    EXPECT_GT(platform::FileSize(dir.File("plot.pdf")), 1000);
    // The tool list with the tools' pictures carries more ink than without them.
    TOperationRecord& op = f.w->View().State().Operations.Slot(1);
    op.OpNumber = 10, op.ToolNumber = 1, op.ToolDiameter = 0.5f, op.ShapeParam1 = 2, op.Description1 = "ROUGH";
    TPlotPrintOptions list;
    list.ToolList = true;
    platform::TPrintJob plain("x"), pictured("x");
    PrintPlotJob(plain, f.w->View(), list, "PART.NC", "");
    list.ToolImages = true;
    PrintPlotJob(pictured, f.w->View(), list, "PART.NC", "");
    auto ink = [](const platform::TBitmap& b) {
        int n = 0;
        for (int y = 0; y < b.Height(); y += 2)
            for (int x = 0; x < b.Width(); x += 2) n += b.Pixel(x, y) != platform::clWhite;
        return n;
    };
    EXPECT_GT(ink(pictured.PageAt(0)), ink(plain.PageAt(0)) + 50);
    // Nothing chosen: no page is drawn on.
    platform::TPrintJob empty("x");
    PrintPlotJob(empty, f.w->View(), TPlotPrintOptions{}, "PART.NC", "");
    EXPECT_EQ(empty.PageCount(), 1);
    EXPECT_EQ(inked(0) > 0, true);
    EXPECT_EQ(empty.PageAt(0).Pixel(10, 10), platform::clWhite);
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

TEST(PlotWindowTools, ThePopUpsReachTheDeviceCopiesAndTheModelSwitch) {
    Framed f;
    f.w->View().Run();
    Framed::Pump();
    // Copy and Copy Metafile from the drawing area's pop-up.
    platform::SetClipboardData("text/plain", "x");
    ASSERT_NE(f.w->MenuItem("Copy"), nullptr);
    f.w->MenuItem("Copy")->Click();
    EXPECT_FALSE(platform::GetClipboardData("image/png").empty());
    f.w->MenuItem("Copy Metafile")->Click();
    EXPECT_NE(platform::GetClipboardData("image/svg+xml").find("<path"), std::string::npos);
    // Export Dif File through its save dialog.
    test::TempDir dir;
    platform::DialogAnswers answers;
    answers.saveFile = [&](const std::string&, std::string& name) {
        name = dir.File("t.dif");
        return true;
    };
    platform::SetDialogAnswersForTesting(answers);
    f.w->MenuItem("Export Dif File")->Click();
    platform::SetDialogAnswersForTesting({});
    EXPECT_EQ(test::ReadFile(dir.File("t.dif")).rfind("TABLE\r\n", 0), 0u);
    // "Show Model" hides and shows the loaded fixture at once, checked while shown.
    std::string error;
    ASSERT_TRUE(f.w->View().Fixture().LoadFixtureText(
        "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n10\r\n0\r\n20\r\n3.5\r\n11\r\n4\r\n21\r\n3.5\r\n"
        "0\r\nENDSEC\r\n0\r\nEOF\r\n",
        TFixtureDxfOptions{}, false, error))
        << error;
    f.w->SetShowModel(true);
    int X, Y;
    f.w->View().Drawing().WorldToDevice(2, 3.5, X, Y);
    EXPECT_NE(f.w->Surface().Pixel(X, Y), platform::clWhite);
    f.w->MenuItem("Show Model")->Click();
    EXPECT_FALSE(f.w->View().Fixture().ShowModel);
    EXPECT_EQ(f.w->Surface().Pixel(X, Y), platform::clWhite);
    f.w->SettingsMenu().Popup(*f.w->StripButton("Plot Settings"), 0, 0);
    Framed::Pump();
    EXPECT_FALSE(f.w->MenuItem("Show Model")->Checked());
    f.w->SettingsMenu().Close();
    f.w->MenuItem("Show Model")->Click();
    EXPECT_TRUE(f.w->View().Fixture().ShowModel);
    EXPECT_NE(f.w->Surface().Pixel(X, Y), platform::clWhite);
}

TEST(PlotWindowTools, ThePlotPictureIsAJpegOfThePathAndTheClipboardCopy) {
    Framed f;
    test::TempDir dir;
    const std::string jpg = dir.File("PART.JPG");
    // Nothing plotted: no picture.
    EXPECT_FALSE(f.w->SavePlotImage(jpg));
    EXPECT_FALSE(platform::FileExists(jpg));
    f.w->View().Run();
    Framed::Pump();
    ASSERT_TRUE(f.w->SavePlotImage(jpg));
    QImage picture(QString::fromStdString(jpg), "JPEG");
    ASSERT_FALSE(picture.isNull());
    const platform::TBitmap& shown = f.w->Surface();
    ASSERT_EQ(picture.width(), shown.Width());
    ASSERT_EQ(picture.height(), shown.Height());
    // The picture matches the window's drawing: dark where the path is, light elsewhere.
    int X, Y;
    f.w->View().Drawing().WorldToDevice(3, 1.5, X, Y);  // on the X3 side of the path
    auto dark = [](QRgb c) { return qGray(c) < 200; };
    EXPECT_TRUE(dark(picture.pixel(X, Y)));
    EXPECT_NE(shown.Pixel(X, Y), platform::clWhite);
    EXPECT_FALSE(dark(picture.pixel(2, 2)));
    int differing = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            differing += dark(picture.pixel(x, y)) != (shown.Pixel(x, y) != platform::clWhite);
    EXPECT_LT(differing, picture.width() * picture.height() / 400);
    // The same picture went to the clipboard.
    platform::TBitmap copy;
    ASSERT_TRUE(platform::DecodePng(platform::GetClipboardData("image/png"), copy));
    EXPECT_EQ(copy.Width(), picture.width());
    EXPECT_NE(copy.Pixel(X, Y), platform::clWhite);
    // A folder that is not there: said, and no file.
    EXPECT_FALSE(f.w->SavePlotImage(dir.File("none/PART.JPG")));
    EXPECT_EQ(f.boxes.back().rfind("Cannot write", 0), 0u);
}

TEST(PlotWindowTools, ExtentsBehindTheirProgressWindowCancelled) {
    Framed f;
    TPlotState& s = f.w->View().State();
    s.Absolute = false;
    TProgramExtents e;
    std::vector<int> shown;
    f.w->OnExtentsProgress = [&](TProgressWindow& p, int percent) {
        EXPECT_EQ(p.Caption(), "Calculating Extents ...");
        EXPECT_TRUE(p.Visible());
        shown.push_back(percent);
    };
    ASSERT_TRUE(f.w->ComputeExtents(e));
    ASSERT_TRUE(e.Found);
    EXPECT_EQ(e.XMin, 1);
    EXPECT_EQ(e.XMax, 3);
    EXPECT_EQ(e.YMax, 2);
    EXPECT_EQ(shown.back(), 100);
    EXPECT_FALSE(s.Absolute);  // the plot's own mode stays
    // Cancel pressed on the way: false.
    f.w->OnExtentsProgress = [](TProgressWindow& p, int percent) {
        if (percent >= 40) p.ClickCancel();
    };
    TProgramExtents kept;
    EXPECT_FALSE(f.w->ComputeExtents(kept));
    EXPECT_FALSE(kept.Found);
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

int CountColor(const platform::TBitmap& b, platform::TColor color) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) == color;
    return n;
}

TEST(PlotWindowTools, TheCycleTimeChartWithItsPrintAndCopy) {
    Framed f;
    f.w->SetFileName("/parts/PART7.NC");
    f.program.lines = {"T1 M6", "G1 X2 F10", "T1 M6", "G1 X4", "T2 M6", "G1 X4 Y2 F5", "T1 M6", "G1 X1", "M30"};
    f.w->View().Run();
    Framed::Pump();
    test::TempDir dir;
    const std::string pdf = dir.File("chart.pdf");
    platform::DialogAnswers answers;
    answers.saveFile = [&](const std::string&, std::string& name) {
        name = pdf;
        return true;
    };
    platform::SetDialogAnswersForTesting(answers);
    platform::SetClipboardData("text/plain", "x");
    int shown = 0;
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        if (++shown == 1) {
            d.ClickButton(d.FindControl("Copy"));
            d.ClickButton(d.FindControl("Print"));  // the printer dialog, answered below
            d.Close(1);
        } else {
            d.ClickButton(d.FindControl("PDF File"));
            d.Close(1);
        }
    });
    f.w->MenuItem("Cycle Time Graph")->Click();
    TBoundDialog::SetShownHookForTesting(nullptr);
    platform::SetDialogAnswersForTesting({});
    EXPECT_EQ(shown, 2);
    // Tools 1, 1, 2, 1: the repeated tool joins its bar, the return to tool 1 is a bar of its own
    // (the first bar is the time up to the first change, under tool 0).
    std::vector<std::string> labels;
    for (const TTimeBar& b : TimeGraphDlg().Bars()) labels.push_back(b.Label);
    EXPECT_EQ(labels, (std::vector<std::string>{"T0", "T1", "T2", "T1"}));
    const auto& bars = TimeGraphDlg().Bars();
    for (size_t i = 1; i < bars.size(); ++i) EXPECT_NE(bars[i].Color, bars[i - 1].Color) << i;
    // The copy: the chart with both bar colours.
    platform::TBitmap copy;
    ASSERT_TRUE(platform::DecodePng(platform::GetClipboardData("image/png"), copy));
    EXPECT_EQ(copy.Width(), TTimeGraphDlg::ChartWidth);
    EXPECT_GT(CountColor(copy, platform::clBlue), 50);
    EXPECT_GT(CountColor(copy, platform::clLime), 50);
    // The print: one page with the bars, and the clipboard untouched by it.
    std::string out;
    ASSERT_EQ(test::RunProgram({"pdftoppm", "-r", "30", "-png", pdf, dir.File("page")}, out), 0) << out;
    platform::TBitmap page;
    ASSERT_TRUE(platform::DecodePng(test::ReadFile(dir.File("page-1.png")), page));
    EXPECT_FALSE(platform::FileExists(dir.File("page-2.png")));
    int bluish = 0;
    for (int y = 0; y < page.Height(); ++y)
        for (int x = 0; x < page.Width(); ++x) {
            const platform::TColor c = page.Pixel(x, y);
            bluish += (c >> 16 & 0xFF) > 200 && (c & 0xFF) < 60 && (c >> 8 & 0xFF) < 60;  // BGR: blue high
        }
    EXPECT_GT(bluish, 10);
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

// The strip's time label starts at zero, shows the program's time so far at
// each tool change (stopping there) and the whole at the end, and starts
// again from zero when the next run clears the display.
TEST(PlotWindowTools, TheTimeLabelAddsUpAtToolChanges) {
    Framed f;
    f.program.lines = {"T1 M6", "G1 X10 F10", "T2 M6", "G1 X0 F5", "M30"};
    f.w->View().State().Settings.Skip = false;
    f.w->View().State().Params.PVR[5] = 6;  // seconds per tool change
    ASSERT_NE(f.w->TimeLabel(), nullptr);
    auto shown = [&] {
        EXPECT_EQ(f.w->TimeLabel()->ShownText(), f.w->View().TimeText());
        return f.w->View().TimeText();
    };
    EXPECT_EQ(shown(), "Time: 00:00:00");
    // Feed moves only: 10 inches at 10 per minute, then 10 at 5 per minute;
    // each tool's time takes the change's seconds.
    const char* after[] = {"Time: 00:00:06", "Time: 00:01:12", "Time: 00:03:18"};
    for (const char* expected : after) {
        f.w->View().Run();
        Framed::Pump();
        EXPECT_EQ(shown(), expected);
    }
    f.w->View().Rewind();
    f.w->View().State().Tools.clear();
    f.program.lines = {"G1 X10 F10", "T2 M6", "M30"};
    f.w->View().SingleBlock();  // the first block clears the display: no tool has ended yet
    Framed::Pump();
    EXPECT_EQ(shown(), "Time: 00:00:00");
}

// "Output DXF File" starts the path DXF file through the save dialog and ends
// it when chosen again; its check mark, like the readout's, shows the state.
TEST(PlotWindowTools, OutputDxfAndReadoutAreCheckItemsThatFollowTheirState) {
    Framed f;
    test::TempDir dir;
    int asked = 0;
    bool answer = false;
    platform::DialogAnswers answers;
    answers.saveFile = [&](const std::string&, std::string& name) {
        ++asked;
        name = dir.File("path.dxf");
        return answer;
    };
    platform::SetDialogAnswersForTesting(answers);
    platform::TMenuItem* output = f.w->MenuItem("Output DXF File");
    ASSERT_NE(output, nullptr);
    auto checkedInPopup = [&](platform::TPopupMenu& menu, platform::TMenuItem* item) {
        menu.Popup(*f.w, 0, 0);
        Framed::Pump();
        const bool on = item->Checked();
        menu.Close();
        return on;
    };
    output->Click();  // cancelled: nothing starts
    EXPECT_FALSE(f.w->OutputFileOpen());
    EXPECT_FALSE(platform::FileExists(dir.File("path.dxf")));
    answer = true;
    output->Click();
    EXPECT_TRUE(f.w->OutputFileOpen());
    EXPECT_TRUE(checkedInPopup(f.w->DrawingMenu(), output));
    f.w->View().Run();
    Framed::Pump();
    output->Click();  // ends it without asking
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(f.w->OutputFileOpen());
    EXPECT_FALSE(checkedInPopup(f.w->DrawingMenu(), output));
    platform::SetDialogAnswersForTesting({});
    const std::string dxf = test::ReadFile(dir.File("path.dxf"));
    EXPECT_NE(dxf.find("LINE"), std::string::npos);
    const std::string trailer = "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    ASSERT_GT(dxf.size(), trailer.size());
    EXPECT_EQ(dxf.substr(dxf.size() - trailer.size()), trailer);
    // Ended, the file takes no more of the path.
    f.w->View().Rewind();
    f.w->View().Run();
    Framed::Pump();
    EXPECT_EQ(test::ReadFile(dir.File("path.dxf")), dxf);
    // The readout's check mark.
    platform::TMenuItem* readout = f.w->MenuItem("Digital Readout");
    EXPECT_FALSE(checkedInPopup(f.w->SettingsMenu(), readout));
    readout->Click();
    EXPECT_TRUE(checkedInPopup(f.w->SettingsMenu(), readout));
    readout->Click();
    EXPECT_FALSE(checkedInPopup(f.w->SettingsMenu(), readout));
}

}  // namespace
}  // namespace nv
