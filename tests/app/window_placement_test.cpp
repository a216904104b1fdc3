// Where the windows open on a screen smaller than the main window's first
// size: the main window inside the work area with its status bar in sight,
// back where the user left it, fitted when the screen shrank; the modeless
// windows over the main window rather than in the screen's corner; and the
// plot window's strip and the DNC page's lamp names whole at the default font,
// and every control of the DNC page inside the page as the window's size changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/mdi_child.h"
#include "dnc/dnc_terminal.h"
#include "plotter/plot_window.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/panel.h"
#include "platform/gui/static_text.h"
#include "app/ncview.h"
#include "cam/brevocalc.h"
#include "cam/cam_commands.h"
#include "machine/core/setup_store.h"
#include "main_form_driving.h"
#include "platform/base/message_box.h"
#include "platform/gui/application.h"
#include "platform/gui/qt_internal.h"
#include "shell/core/shared_vars.h"
#include "shell/core/window_placement.h"
#include "shell/core/workbench_env.h"
#include "shell_test_app.h"
#include "support/test_support.h"
#include "workshop/workshop_dialogs.h"
#include "workshop/workshop_window.h"

namespace nv {
namespace {

using test::App;

struct PlacementTest : ::testing::Test {
    PlacementTest() {
        App();
        env = std::make_unique<test::WorkbenchEnv>();
        platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            boxes.push_back(r.text);
            return static_cast<int>(platform::mrOk);
        });
        test::WriteFile(MainIniPath, "[GENERAL]\r\nSTARTNEWWINDOW=0\r\n");
        ZVXSetupDlg().Edit() = TSetupControls{};
        area = QGuiApplication::primaryScreen()->availableGeometry();
    }
    ~PlacementTest() override {
        form.reset();
        platform::SetMessageHandler({});
        env.reset();
    }
    QMainWindow& Start() {
        form = std::make_unique<TMainForm>();
        EXPECT_TRUE(form->Start({}));
        App().ProcessMessages();
        return *static_cast<QMainWindow*>(platform::WidgetOf(form->Frame().Frame()));
    }
    void CloseAndForget() {
        form->Frame().Close();
        App().ProcessMessages();
        form.reset();
    }
    // The window with its frame lies in the work area, its status bar whole
    // and on show.
    void ExpectInside(QMainWindow& w) {
        EXPECT_TRUE(area.contains(w.frameGeometry()))
            << w.frameGeometry().x() << "," << w.frameGeometry().y() << " " << w.frameGeometry().width() << "x"
            << w.frameGeometry().height() << " in " << area.width() << "x" << area.height();
        QStatusBar* bar = w.statusBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_TRUE(area.contains(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())));
    }

    std::unique_ptr<test::WorkbenchEnv> env;
    std::unique_ptr<TMainForm> form;
    std::vector<std::string> boxes;
    QRect area;
};

TEST_F(PlacementTest, TheMainWindowFitsTheScreenAndComesBackWhereTheUserLeftIt) {
    // The screen the tests run on is smaller than the window's first size.
    ASSERT_TRUE(area.width() < kMainWindowWidth || area.height() < kMainWindowHeight)
        << area.width() << "x" << area.height();
    // The first start: the work area, the status bar on the screen.
    {
        QMainWindow& w = Start();
        ExpectInside(w);
        // The user makes it smaller and moves it; the next start has it there.
        w.showNormal();
        w.setGeometry(area.left() + 30, area.top() + 40, area.width() - 100, area.height() - 120);
        App().ProcessMessages();
        CloseAndForget();
    }
    {
        QMainWindow& w = Start();
        EXPECT_FALSE(w.isMaximized());
        EXPECT_EQ(w.geometry(), QRect(area.left() + 30, area.top() + 40, area.width() - 100, area.height() - 120));
        // Left maximised, it opens maximised.
        w.showMaximized();
        App().ProcessMessages();
        CloseAndForget();
    }
    {
        QMainWindow& w = Start();
        EXPECT_TRUE(w.isMaximized());
        CloseAndForget();
    }
    // Left on a larger screen, partly beyond this one: brought inside it.
    SaveMainWindowPlacement({platform::Bounds(area.left() + 300, area.top() + 200, 1900, 1200), {2, 2, 2, 2}, false});
    QMainWindow& w = Start();
    EXPECT_FALSE(w.isMaximized());
    ExpectInside(w);
}

// The placement rules by themselves, on the work area of a 1280 x 800 screen
// below a 32-pixel panel.
TEST(WindowPlacement, SavedPlacesStayAsFarAsTheAreaAllowsAndTheFirstStartFits) {
    const platform::TRect area{0, 32, 1280, 800};
    const platform::TRect frame{4, 30, 4, 4};
    const struct {
        const char* name;
        std::optional<TWindowPlacement> saved;
        platform::TRect bounds;
        bool maximized;
    } cases[] = {
        {"first start, too big: maximised", std::nullopt, {8, 72, 1272, 792}, true},
        {"kept as left", TWindowPlacement{{100, 120, 900, 700}, frame, false}, {100, 120, 900, 700}, false},
        {"maximised as left", TWindowPlacement{{100, 120, 900, 700}, frame, true}, {100, 120, 900, 700}, true},
        {"off the right and the bottom: moved in", TWindowPlacement{{1000, 600, 1600, 900}, frame, false},
         {676, 496, 1276, 796}, false},
        {"above the panel: moved down", TWindowPlacement{{50, 10, 650, 410}, frame, false}, {50, 62, 650, 462}, false},
        {"larger than the area: cut to it", TWindowPlacement{{-20, 0, 1900, 1200}, frame, false},
         {4, 62, 1276, 796}, false},
        {"an empty one is no placement", TWindowPlacement{{100, 100, 100, 400}, frame, false}, {8, 72, 1272, 792},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TWindowPlacement p = FitWindowPlacement(c.saved, area, kMainWindowWidth, kMainWindowHeight);
        EXPECT_EQ(p.Bounds, c.bounds) << p.Bounds.Left << "," << p.Bounds.Top << "," << p.Bounds.Right << ","
                                      << p.Bounds.Bottom;
        EXPECT_EQ(p.Maximized, c.maximized);
    }
    // On a screen with room for it, the first size, centred.
    const TWindowPlacement big = FitWindowPlacement(std::nullopt, {0, 0, 1920, 1080}, 1400, 900);
    EXPECT_FALSE(big.Maximized);
    EXPECT_EQ(big.Bounds, platform::Bounds(260, 106, 1400, 900));
}

// The File Viewer and Brevo-Calc open over the main window, not in the
// screen's corner over its menu; the workshop's information window (the
// dialog family that sits in the middle of the screen) in the middle of
// the screen; each stays where the user then puts it.
TEST_F(PlacementTest, ModelessWindowsOpenOverTheMainWindow) {
    QMainWindow& main = Start();
    main.showNormal();
    main.setGeometry(area.left() + 20, area.top() + 30, area.width() - 60, area.height() - 80);
    App().ProcessMessages();
    auto centred = [](const QRect& inner, const QRect& outer) {
        return std::abs(inner.center().x() - outer.center().x()) <= 2 &&
               std::abs(inner.center().y() - outer.center().y()) <= 2;
    };
    ASSERT_TRUE(form->Run("window.file_viewer"));
    App().ProcessMessages();
    ASSERT_NE(FileViewerWindow(), nullptr);
    QWidget* viewer = platform::WidgetOf(FileViewerWindow()->Form());
    EXPECT_TRUE(centred(viewer->frameGeometry(), main.frameGeometry()));
    main.activateWindow();
    App().ProcessMessages();
    ASSERT_TRUE(form->Run("calc.brevo_calc"));
    App().ProcessMessages();
    ASSERT_NE(MainBrevocalcForm(), nullptr);
    QWidget* calc = platform::WidgetOf(*MainBrevocalcForm());
    EXPECT_TRUE(centred(calc->frameGeometry(), main.frameGeometry()))
        << calc->frameGeometry().x() << "," << calc->frameGeometry().y();
    // Moved by the user, hidden and shown again: where the user put it.
    calc->move(area.left() + 5, area.top() + 6);
    MainBrevocalcForm()->Hide();
    ASSERT_TRUE(form->Run("calc.brevo_calc"));
    App().ProcessMessages();
    EXPECT_EQ(calc->pos(), QPoint(area.left() + 5, area.top() + 6));

    // Drawing Information, from inside the workshop.
    QRect info;
    platform::TForm::SetModalHookForTesting([&](platform::TForm& f) {
        auto& workshop = dynamic_cast<TArtWorkshop&>(f);
        workshop.RunCommand("file.information");
        App().ProcessMessages();
        info = platform::WidgetOf(workshop.InfoDialog().Form())->frameGeometry();
        workshop.InfoDialog().Close();
        workshop.Model().SetModified(false);
        workshop.RunCommand("file.exit");
    });
    ASSERT_TRUE(form->Run("calc.geometry_workshop"));
    platform::TForm::SetModalHookForTesting(nullptr);
    EXPECT_TRUE(centred(info, area)) << info.x() << "," << info.y();
}

// Each label shows its whole text (inside its bar, when the bar is a row
// of its own) and neighbouring texts keep at least a blank between them.
// Widths come from the labels' own font.
void ExpectWhole(QWidget* bar, const std::vector<QLabel*>& labels, bool insideBar) {
    ASSERT_FALSE(labels.empty());
    for (QLabel* l : labels) {
        SCOPED_TRACE(l->text().toStdString());
        const int text = l->fontMetrics().horizontalAdvance(l->text());
        EXPECT_GE(l->contentsRect().width(), text);
        if (insideBar) {
            EXPECT_TRUE(bar->rect().contains(QRect(l->mapTo(bar, QPoint(0, 0)), l->size())));
        }
        for (QLabel* other : labels) {
            if (other == l || other->mapTo(bar, QPoint(0, 0)).x() <= l->mapTo(bar, QPoint(0, 0)).x()) continue;
            const QRect a(l->mapTo(bar, QPoint(0, 0)), l->size()), b(other->mapTo(bar, QPoint(0, 0)), other->size());
            if (a.top() > b.bottom() || b.top() > a.bottom()) continue;  // another row
            EXPECT_GE(b.left() - (a.left() + text), l->fontMetrics().horizontalAdvance(' '))
                << "runs into " << other->text().toStdString();
        }
    }
}

TEST_F(PlacementTest, ThePlotStripAndTheLampNamesShowWhole) {
    Start();
    const std::string path = env->env.File("PART.NC");
    test::WriteFile(path, "G0 X1. Y1.\r\nG1 X2.\r\nM30\r\n");
    form->Workbench().OpenFileByName(path);
    App().ProcessMessages();
    auto& child = static_cast<TMDIChild&>(*form->Workbench().ActiveWindow());
    child.SetMode(TEditorWindowMode::ewmPlot);
    App().ProcessMessages();
    QWidget* strip = platform::WidgetOf(*child.Plotter().ButtonStrip());
    auto* time = qobject_cast<QLabel*>(platform::WidgetOf(*child.Plotter().TimeLabel()));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->text().left(5), "Time:");
    ExpectWhole(strip, {time}, true);
    auto* views = qobject_cast<QComboBox*>(platform::WidgetOf(*child.Plotter().ViewBox()));
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(views->currentText(), "XY - View");
    EXPECT_GE(views->width(), views->sizeHint().width());
    // No control of the strip lies over another or past its edge.
    std::vector<QRect> placed;
    for (QWidget* w : strip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible()) continue;
        EXPECT_TRUE(strip->rect().contains(w->geometry())) << w->metaObject()->className();
        for (const QRect& r : placed) EXPECT_FALSE(r.intersects(w->geometry())) << w->metaObject()->className();
        placed.push_back(w->geometry());
    }

    child.SetMode(TEditorWindowMode::ewmDnc);
    App().ProcessMessages();
    QWidget* dnc = platform::WidgetOf(child.Terminal());
    std::vector<QLabel*> lamps;
    for (QLabel* l : dnc->findChildren<QLabel*>())
        for (const char* name : {"CTS", "DSR", "DCD", "TXD", "RXD", "ERR", "BRK"})
            if (l->text() == name) lamps.push_back(l);
    EXPECT_EQ(lamps.size(), 7u);
    // Every control of the page lies inside it and none over another (the
    // bar behind the top row aside), at the window's first size and after
    // it is made narrower and wider.
    auto expectLaidOut = [&](const char* size) {
        SCOPED_TRACE(size);
        ExpectWhole(dnc, lamps, false);
        std::vector<QWidget*> placed;
        for (QWidget* w : dnc->findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            const QRect r(w->mapTo(dnc, QPoint(0, 0)), w->size());
            EXPECT_TRUE(dnc->rect().contains(r))
                << w->metaObject()->className() << " " << r.x() << "," << r.y() << " " << r.width() << "x"
                << r.height() << " in " << dnc->width() << "x" << dnc->height();
            if (w->parentWidget() != dnc || r.topLeft() == QPoint(0, 0)) continue;
            for (QWidget* other : placed)
                EXPECT_FALSE(r.intersects(other->geometry()))
                    << w->metaObject()->className() << " over " << other->metaObject()->className();
            placed.push_back(w);
        }
    };
    expectLaidOut("first size");
    QWidget* sub = dnc;
    while (sub && !qobject_cast<QMdiSubWindow*>(sub)) sub = sub->parentWidget();
    ASSERT_NE(sub, nullptr);
    const QSize first = sub->size();
    for (int change : {-70, 260}) {
        const int before = dnc->width();
        sub->resize(first.width() + change, first.height() + change / 4);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (dnc->width() == before && std::chrono::steady_clock::now() < end) App().ProcessMessages();
        App().ProcessMessages();
        ASSERT_NE(dnc->width(), before);
        expectLaidOut(change < 0 ? "narrower" : "wider");
    }
}

}  // namespace
}  // namespace nv
