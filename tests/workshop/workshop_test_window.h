#pragma once
// The workshop window under the offscreen platform, driven by real toolkit
// mouse events. A command that waits for clicks runs its nested loop while a
// script of timed steps clicks, drags and presses keys.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/misc/bound_dialog.h"
#include "platform/base/message_box.h"
#include "platform/gui/application.h"
#include "platform/gui/modal_hook_failures.h"
#include "support/test_support.h"
#include "workshop/workshop_window.h"
#include "core/workshop_entities.h"

namespace nv::test {

inline platform::TApplication& WorkshopApp() {
    // The window keeps its recent files in the user's configuration folder:
    // the tests' own, never the user's.
    static TempDir* config = [] {
        auto* d = new TempDir;
        setenv("XDG_CONFIG_HOME", d->Path().c_str(), 1);
        return d;
    }();
    (void)config;
    static int argc = 1;
    static char name[] = "test_workshop_forms";
    static char* argv[] = {name, nullptr};
    static platform::TApplication* app = new platform::TApplication(argc, argv);
    return *app;
}


struct WorkshopWindow {
    std::unique_ptr<TArtWorkshop> w;
    std::vector<platform::MessageRequest> boxes;
    int answer = platform::mrOk;
    platform::MessageHandler before;
    std::deque<std::function<void()>> steps;
    bool watchdogFired = false;
    // The script's timers may still be due when the fixture goes: they then
    // find it gone instead of calling into freed memory.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    WorkshopWindow() {
        WorkshopApp();
        before = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            boxes.push_back(r);
            return answer;
        });
        w = std::make_unique<TArtWorkshop>();
        w->SetBounds(0, 0, 800, 600);
        w->SetVisible(true);
        w->Show();
        (void)QTest::qWaitForWindowExposed(static_cast<QWidget*>(w->NativeWidget()));
        Pump();
        w->PrepareShow();
        w->View().Default();
        w->ApplyView();
        Pump();
    }
    ~WorkshopWindow() {
        *alive = false;
        TBoundDialog::SetShownHookForTesting(nullptr);
        w.reset();
        platform::SetMessageHandler(before);
    }
    QWidget* Display() { return static_cast<QWidget*>(w->Display().NativeWidget()); }
    static void Pump() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    QPoint At(double x, double y) {
        int X, Y;
        w->Drawing().WorldToDevice(x, y, X, Y);
        return {X, Y};
    }
    // World size of one pixel.
    double Pixel() {
        double x0, y0, x1, y1;
        w->Drawing().DeviceToWorld(0, 0, x0, y0);
        w->Drawing().DeviceToWorld(1, 0, x1, y1);
        return std::abs(x1 - x0);
    }
    void Click(double x, double y, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton) {
        const QPoint p = At(x, y);
        QTest::mousePress(Display(), b, mods, p);
        QTest::mouseRelease(Display(), b, mods, p);
    }
    void Press(double x, double y) { QTest::mousePress(Display(), Qt::LeftButton, Qt::NoModifier, At(x, y)); }
    void MoveTo(double x, double y) { QTest::mouseMove(Display(), At(x, y)); }
    void Release(double x, double y) { QTest::mouseRelease(Display(), Qt::LeftButton, Qt::NoModifier, At(x, y)); }
    void Esc() { QTest::keyClick(Display(), Qt::Key_Escape); }

    // Steps run one per turn of the event loop while the command waits.
    void Then(std::function<void()> step) { steps.push_back(std::move(step)); }
    void Drag(double ax, double ay, double bx, double by) {
        Then([=, this] { Press(ax, ay); });
        Then([=, this] { MoveTo((ax + bx) / 2, (ay + by) / 2); });
        Then([=, this] { MoveTo(bx, by); });
        Then([=, this] { Release(bx, by); });
    }
    void ClickLater(double x, double y) {
        Then([=, this] { Click(x, y); });
    }
    // A step runs only while the command waits for the mouse, as a user
    // clicks once the prompt shows.
    void Next() {
        if (steps.empty()) return;
        if (!w->Waiting()) {
            QTimer::singleShot(5, [this, a = alive] { if (*a) Next(); });
            return;
        }
        auto step = steps.front();
        steps.pop_front();
        step();
        QTimer::singleShot(5, [this, a = alive] { if (*a) Next(); });
    }
    // Runs a command while the script plays; a command still waiting after
    // a minute (a busy machine is slow, a hung one is not) is cancelled
    // and the test fails.
    void Run(const std::string& id) {
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            watchdogFired = true;
            w->CancelMode();
        });
        watchdog.start(60000);
        QTimer::singleShot(5, [this, a = alive] { if (*a) Next(); });
        EXPECT_TRUE(w->RunCommand(id)) << id;
        watchdog.stop();
        EXPECT_FALSE(watchdogFired) << id << " still waited";
        EXPECT_TRUE(steps.empty()) << id << " ended before its script";
        steps.clear();
        Pump();
    }
    platform::TColor Background() { return w->Drawing().BlackBackground() ? platform::clBlack : platform::clWhite; }
};

}  // namespace nv::test
