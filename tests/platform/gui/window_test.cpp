#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/base/clipboard.h"
#include "platform/base/exception.h"
#include "platform/base/message_box.h"
#include "platform/base/ui_dispatcher.h"
#include "platform/gui/edit.h"
#include "platform/gui/qt_internal.h"
#include "platform/gui/window.h"
#include "tests/platform/gui/gui_test_app.h"

namespace nv::platform {
namespace {

// A window that records its messages and paints a fixed picture.
class Recorder : public TWindow {
public:
    using TWindow::TWindow;
    std::vector<Msg> log;
    std::vector<TRect> paints;
    std::function<void(Msg&)> hook;
    int dlgCode = DLGC_WANTARROWS | DLGC_WANTCHARS;

    void WndProc(Msg& m) override {
        if (m.id != WM_PAINT && m.id != WM_ERASEBKGND && m.id != WM_GETDLGCODE) log.push_back(m);
        if (hook) hook(m);
        if (m.id == WM_GETDLGCODE) {
            m.result = dlgCode;
            return;
        }
        if (m.id == WM_ERASEBKGND) {
            m.result = 1;
            return;
        }
        if (m.id == WM_PAINT) {
            paints.push_back(PaintRect());
            TCanvas& c = PaintCanvas();
            c.FillRect(ClientRect(), clWhite);
            c.Pen().Color = clBlack;
            c.MoveTo(0, 0);
            c.LineTo(10, 0);
            return;
        }
        TWindow::WndProc(m);
    }
    std::vector<uint32_t> Ids(std::initializer_list<uint32_t> keep) const {
        std::vector<uint32_t> out;
        for (const Msg& m : log)
            for (uint32_t k : keep)
                if (m.id == k) out.push_back(m.id);
        return out;
    }
    const Msg* Last(uint32_t id) const {
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->id == id) return &*it;
        return nullptr;
    }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::GuiApp();
        boxes.clear();
        SetMessageHandler([this](const MessageRequest& r) {
            boxes.push_back(r);
            return int(mrOk);
        });
    }
    void TearDown() override { SetMessageHandler(MessageHandler{}); }
    static void Show(TWindow& w, int width = 100, int height = 60) {
        w.SetBounds(0, 0, width, height);
        w.Show();
        QWidget* wd = WidgetOf(w);
        wd->activateWindow();
        (void)QTest::qWaitForWindowExposed(wd);
        QApplication::processEvents();
    }
    std::vector<MessageRequest> boxes;
};

TEST_F(WindowTest, KeyDownComesBeforeItsCharWithVirtualKeysAndControlCodes) {
    Recorder w;
    Show(w);
    w.SetFocus();
    QWidget* wd = WidgetOf(w);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int vk;
        int ch;  // -1: no WM_CHAR
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, 'A', 'a'},
        {Qt::Key_A, Qt::ShiftModifier, 'A', 'A'},
        {Qt::Key_Z, Qt::ControlModifier, 'Z', 26},
        {Qt::Key_Left, Qt::NoModifier, 0x25, -1},
        {Qt::Key_F2, Qt::NoModifier, 0x71, -1},
        {Qt::Key_Backspace, Qt::NoModifier, 8, 8},
        {Qt::Key_Return, Qt::NoModifier, 13, 13},
        {Qt::Key_5, Qt::KeypadModifier, 0x65, '5'},
        {Qt::Key_Semicolon, Qt::NoModifier, 0xBA, ';'},
    };
    for (const Case& k : cases) {
        w.log.clear();
        QString text;
        if (k.ch >= 32) text = QString(QChar(k.ch));
        else if (k.ch == 8) text = "\b";
        else if (k.ch == 13) text = "\r";
        else if (k.ch == 26) text = QString(QChar(26));
        QTest::sendKeyEvent(QTest::KeyAction::Press, wd, k.key, text, k.mods);
        // The modifier keys arrive as key-downs of their own first.
        std::erase_if(w.log, [](const Msg& m) { return m.id == WM_KEYDOWN && m.wParam >= 0x10 && m.wParam <= 0x12; });
        auto ids = w.Ids({WM_KEYDOWN, WM_CHAR});
        ASSERT_FALSE(ids.empty()) << k.vk;
        EXPECT_EQ(ids[0], uint32_t(WM_KEYDOWN));
        EXPECT_EQ(w.log.front().wParam, uintptr_t(k.vk));
        if (k.ch >= 0) {
            ASSERT_EQ(ids.size(), 2u) << k.vk;
            EXPECT_EQ(w.Last(WM_CHAR)->wParam, uintptr_t(k.ch)) << k.vk;
        } else {
            EXPECT_EQ(ids.size(), 1u) << k.vk;
        }
    }
    // Tab reaches the window only when it asks for tabs; else the focus moves on.
    TWindow top;
    Recorder a(&top), b(&top);
    a.SetBounds(0, 0, 20, 20);
    b.SetBounds(30, 0, 20, 20);
    Show(top, 60, 30);
    a.SetFocus();
    QApplication::processEvents();
    a.log.clear();
    QTest::keyClick(WidgetOf(a), Qt::Key_Tab);
    EXPECT_EQ(a.Last(WM_KEYDOWN), nullptr);
    EXPECT_TRUE(b.Focused());
    b.dlgCode |= DLGC_WANTTAB;
    b.log.clear();
    QTest::keyClick(WidgetOf(b), Qt::Key_Tab);
    ASSERT_NE(b.Last(WM_KEYDOWN), nullptr);
    EXPECT_EQ(b.Last(WM_KEYDOWN)->wParam, uintptr_t(VK_TAB));
    EXPECT_TRUE(b.Focused());
    w.SetFocus();
    QApplication::processEvents();

    // Alt makes it a system key.
    w.log.clear();
    QTest::sendKeyEvent(QTest::KeyAction::Press, wd, Qt::Key_X, "x", Qt::AltModifier);
    ASSERT_FALSE(w.log.empty());
    EXPECT_EQ(w.log.front().id, uint32_t(WM_SYSKEYDOWN));
    EXPECT_TRUE(w.log.front().lParam & (intptr_t(1) << 29));
    EXPECT_NE(w.Last(WM_SYSCHAR), nullptr);
}

TEST_F(WindowTest, MouseMessagesCarryClientPointsAndKeyFlags) {
    Recorder w(nullptr, WS_BORDER);
    Show(w);
    QWidget* wd = WidgetOf(w);
    QTest::mousePress(wd, Qt::LeftButton, Qt::ShiftModifier, QPoint(11, 21));
    const Msg* down = w.Last(WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(LoSigned(uintptr_t(down->lParam)), 10);  // the 1-pixel border is outside the client area
    EXPECT_EQ(HiSigned(uintptr_t(down->lParam)), 20);
    EXPECT_EQ(down->wParam, uintptr_t(MK_LBUTTON | MK_SHIFT));
    EXPECT_TRUE(w.HasCapture());
    QTest::mouseMove(wd, QPoint(200, 5));  // outside: still ours while the button is held
    QTest::mouseRelease(wd, Qt::LeftButton, Qt::NoModifier, QPoint(200, 5));
    const Msg* up = w.Last(WM_LBUTTONUP);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(LoSigned(uintptr_t(up->lParam)), 199);
    EXPECT_EQ(up->wParam, 0u);
    EXPECT_FALSE(w.HasCapture());

    // A second click in time: down, up, double click, up -- or two downs for
    // windows that take no double clicks.
    for (bool wants : {true, false}) {
        w.SetWantsDoubleClicks(wants);
        w.log.clear();
        QTest::mouseClick(wd, Qt::LeftButton, Qt::NoModifier, QPoint(30, 5));  // far away: no pairing
        w.log.clear();
        QTest::mouseClick(wd, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseDClick(wd, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(wd, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        auto ids = w.Ids({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK});
        if (wants)
            EXPECT_EQ(ids, (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
        else
            EXPECT_EQ(ids, (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    }

    // The wheel: signed delta in the high word, key flags in the low word.
    w.log.clear();
    QWheelEvent we(QPointF(5, 5), wd->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(wd, &we);
    const Msg* wheel = w.Last(WM_MOUSEWHEEL);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(HiSigned(wheel->wParam), -120);
    EXPECT_EQ(LoWord(wheel->wParam), int(MK_CONTROL));
}

TEST_F(WindowTest, FocusChangeNamesTheOtherWindow) {
    TWindow top;
    Recorder a(&top), b(&top);
    a.SetBounds(0, 0, 40, 40);
    b.SetBounds(50, 0, 40, 40);
    Show(top, 100, 50);
    a.SetFocus();
    QApplication::processEvents();
    a.log.clear();
    b.log.clear();
    std::vector<std::string> order;
    a.hook = [&](Msg& m) { if (m.id == WM_KILLFOCUS) order.push_back("kill a"); };
    b.hook = [&](Msg& m) { if (m.id == WM_SETFOCUS) order.push_back("set b"); };
    b.SetFocus();
    QApplication::processEvents();
    ASSERT_EQ(order, (std::vector<std::string>{"kill a", "set b"}));
    EXPECT_EQ(a.Last(WM_KILLFOCUS)->wParam, b.Handle());
    EXPECT_EQ(b.Last(WM_SETFOCUS)->wParam, a.Handle());
    EXPECT_TRUE(b.Focused());
    EXPECT_EQ(TWindow::FocusedHandle(), b.Handle());

    // Losing the focus with a button held: the mouse action is cancelled first.
    QTest::mousePress(WidgetOf(b), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    ASSERT_TRUE(b.HasCapture());
    b.log.clear();
    a.SetFocus();
    QApplication::processEvents();
    auto ids = b.Ids({WM_CANCELMODE, WM_CAPTURECHANGED, WM_KILLFOCUS});
    EXPECT_EQ(ids, (std::vector<uint32_t>{WM_CANCELMODE, WM_CAPTURECHANGED, WM_KILLFOCUS}));
    EXPECT_FALSE(b.HasCapture());
    QTest::mouseRelease(WidgetOf(b), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

TEST_F(WindowTest, PostedMessagesRunInOrderAfterTheCurrentOneAndSentOnesAtOnce) {
    Recorder a, b;
    std::vector<int> order;
    a.hook = [&](Msg& m) {
        if (m.id == WM_USER + 1) {
            order.push_back(1);
            PostMessage(b.Handle(), WM_USER + 3);
            SendMessage(b.Handle(), WM_USER + 2);
            order.push_back(11);
        }
    };
    b.hook = [&](Msg& m) {
        if (m.id >= WM_USER) order.push_back(int(m.id - WM_USER));
    };
    PostMessage(a.Handle(), WM_USER + 1);
    PostMessage(b.Handle(), WM_USER + 4);
    CurrentUiDispatcher().Post([&] { order.push_back(5); });
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 11, 4, 5, 3}));
    // Messages to a window that has gone are dropped.
    WindowHandle gone;
    {
        Recorder c;
        gone = c.Handle();
        EXPECT_TRUE(PostMessage(gone, WM_USER));
    }
    QApplication::processEvents();
    EXPECT_FALSE(PostMessage(gone, WM_USER));
    EXPECT_EQ(SendMessage(gone, WM_USER), 0);
}

TEST_F(WindowTest, AWindowMayDestroyItselfInsideItsOwnMessages) {
    struct SelfDeleting : TWindow {
        uint32_t on;
        explicit SelfDeleting(uint32_t id) : on(id) {}
        void WndProc(Msg& m) override {
            if (m.id == on) {
                delete this;
                return;
            }
            TWindow::WndProc(m);
        }
    };
    for (uint32_t id : {uint32_t(WM_KEYDOWN), uint32_t(WM_LBUTTONDOWN), uint32_t(WM_USER)}) {
        auto* w = new SelfDeleting(id);
        Show(*w, 40, 30);
        WindowHandle h = w->Handle();
        QPointer<QWidget> widget = WidgetOf(*w);
        if (id == WM_KEYDOWN) QTest::keyClick(widget, Qt::Key_A);
        if (id == WM_LBUTTONDOWN) QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        if (id == WM_USER) PostMessage(h, WM_USER);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(TWindow::FromHandle(h), nullptr) << id;
        EXPECT_TRUE(widget.isNull()) << id;  // its widget went after the handler
    }
}

TEST_F(WindowTest, SendFromAWorkerThreadWaitsForTheUiThread) {
    Recorder a;
    a.hook = [](Msg& m) {
        if (m.id == WM_USER + 7) m.result = 42;
    };
    std::atomic<intptr_t> got{0};
    std::thread t([&] { got = SendMessage(a.Handle(), WM_USER + 7); });
    (void)QTest::qWaitFor([&] { return got != 0; }, 30000);
    t.join();
    EXPECT_EQ(got.load(), 42);
    // Posts from a worker arrive on the UI thread in their order.
    std::vector<int> seen;
    a.hook = [&](Msg& m) {
        if (m.id == WM_USER + 8) {
            EXPECT_TRUE(CurrentUiDispatcher().IsUiThread());
            seen.push_back(int(m.wParam));
        }
    };
    std::thread poster([&] {
        for (int i = 0; i < 200; ++i) PostMessage(a.Handle(), WM_USER + 8, uintptr_t(i));
    });
    poster.join();
    QApplication::processEvents();
    ASSERT_EQ(seen.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(seen[size_t(i)], i);
    // Nobody serving the loop: the send gives up after its time-out and never runs.
    bool ran = false;
    bool sent = true;
    std::thread u([&] { sent = CurrentUiDispatcher().Send([&] { ran = true; }, 50); });
    u.join();
    QApplication::processEvents();
    EXPECT_FALSE(sent);
    EXPECT_FALSE(ran);
}

TEST_F(WindowTest, ExceptionsInADispatchAreShownTheLibraryWay) {
    Recorder a;
    a.hook = [](Msg& m) {
        if (m.id == WM_USER) throw Exception("Disk is full");
        if (m.id == WM_USER + 1) throw Exception("Really?");
        if (m.id == WM_USER + 2) throw std::runtime_error("plain");
    };
    SetApplicationTitle("Norvane");
    EXPECT_EQ(a.Perform(WM_USER), 0);
    PostMessage(a.Handle(), WM_USER + 1);
    PostMessage(a.Handle(), WM_USER + 2);
    QApplication::processEvents();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "Disk is full.");
    EXPECT_EQ(boxes[0].caption, "Norvane");
    EXPECT_EQ(boxes[0].type, MsgDlgType::mtError);
    EXPECT_EQ(boxes[1].text, "Really?.");  // '?' sorts after '.', so it gets one
    EXPECT_EQ(boxes[2].text, "plain.");
    // The loop keeps going after a failed dispatch.
    a.log.clear();
    a.Perform(WM_USER + 5);
    EXPECT_EQ(a.log.size(), 1u);
}

TEST_F(WindowTest, TheApplicationObjectRoutesExceptionsAndAbortIsSilent) {
    int argc = 1;
    char name[] = "test_gui";
    char* argv[] = {name, nullptr};
    {
        TApplication app(argc, argv);  // over the toolkit application the tests made
        SetMessageHandler([this](const MessageRequest& r) {
            boxes.push_back(r);
            return int(mrOk);
        });
        EXPECT_EQ(TApplication::Instance(), &app);
        app.SetTitle("Norvane Test");
        Recorder a;
        a.hook = [](Msg& m) {
            if (m.id == WM_USER) Abort();
            if (m.id == WM_USER + 1) throw Exception("Port busy");
        };
        a.Perform(WM_USER);
        EXPECT_TRUE(boxes.empty());
        a.Perform(WM_USER + 1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Norvane Test");
        std::string seen;
        app.OnException = [&](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const Exception& x) {
                seen = x.Message();
            }
        };
        PostMessage(a.Handle(), WM_USER + 1);
        EXPECT_TRUE(app.ProcessUntil([&] { return !seen.empty(); }, 30000));
        EXPECT_EQ(seen, "Port busy");
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_EQ(app.ExceptionsHandled(), 3);
    }
    EXPECT_EQ(TApplication::Instance(), nullptr);
    InstallGuiServices();
}

TEST_F(WindowTest, PaintGetsTheInvalidRectangleAndXorFiguresLeaveNoTrail) {
    Recorder w;
    Show(w, 60, 40);
    QImage before = WidgetOf(w)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(before.pixel(5, 0) & 0xFFFFFF, 0u);   // the line
    EXPECT_EQ(before.pixel(10, 0) & 0xFFFFFF, 0xFFFFFFu);  // its end point is left out
    w.paints.clear();
    TRect r = Rect(5, 5, 15, 12);
    w.Invalidate(&r);
    w.Update();
    ASSERT_EQ(w.paints.size(), 1u);
    EXPECT_EQ(w.paints[0], r);

    // A rubber band drawn outside paint: on top of the picture, gone when drawn again,
    // and a repaint underneath keeps it intact.
    XorFigure band{XorFigure::Frame, Rect(10, 10, 30, 25)};
    w.ToggleXorFigure(band);
    w.Repaint();
    QImage on = WidgetOf(w)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(on.pixel(10, 10) & 0xFFFFFF, 0u);
    EXPECT_EQ(on.pixel(29, 24) & 0xFFFFFF, 0u);
    EXPECT_EQ(on.pixel(30, 24) & 0xFFFFFF, 0xFFFFFFu);
    w.ToggleXorFigure(band);
    QApplication::processEvents();
    QImage off = WidgetOf(w)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(off.pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(w.XorFigureCount(), 0);
}

TEST_F(WindowTest, CaretIsOneForTheApplicationAndDrawnInverted) {
    Recorder a, b;
    Show(a, 60, 40);
    ASSERT_TRUE(CreateCaret(&a, nullptr, 2, 10));
    SetCaretPos(20, 5);
    EXPECT_FALSE(GetCaretState().visible);  // created hidden
    ShowCaret(&a);
    EXPECT_TRUE(GetCaretState().visible);
    QApplication::processEvents();
    QImage img = WidgetOf(a)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(img.pixel(20, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(img.pixel(21, 14) & 0xFFFFFF, 0u);
    EXPECT_EQ(img.pixel(22, 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(img.pixel(20, 15) & 0xFFFFFF, 0xFFFFFFu);
    HideCaret(&a);
    HideCaret(&a);
    ShowCaret(&a);
    EXPECT_FALSE(GetCaretState().visible);  // counted
    ShowCaret(&a);
    EXPECT_TRUE(GetCaretState().visible);
    // Another window taking the caret removes it from the first.
    CreateCaret(&b, nullptr, 1, 1);
    EXPECT_EQ(GetCaretState().owner, b.Handle());
    EXPECT_FALSE(ShowCaret(&a));
    DestroyCaret();
    EXPECT_EQ(GetCaretState().owner, 0u);
}

// A window whose picture is one band per row: scrolling shows where pixels went.
class Bands : public TWindow {
public:
    using TWindow::TWindow;
    int offset = 0;  // the row number painted at y = 0
    std::vector<TRect> paints;
    void WndProc(Msg& m) override {
        if (m.id == WM_ERASEBKGND) {
            m.result = 1;
            return;
        }
        if (m.id == WM_PAINT) {
            paints.push_back(PaintRect());
            TCanvas& c = PaintCanvas();
            for (int y = 0; y < ClientHeight(); ++y) c.FillRect(Rect(0, y, ClientWidth(), y + 1), TColor((y + offset) * 4));
            return;
        }
        TWindow::WndProc(m);
    }
};

TEST_F(WindowTest, ScrollWindowMovesPixelsRepaintsTheStripAndCarriesTheCaret) {
    Bands w;
    Show(w, 60, 40);
    w.Repaint();
    ASSERT_TRUE(CreateCaret(&w, nullptr, 1, 4));
    SetCaretPos(10, 20);
    ShowCaret(&w);
    // The content moves up by 5 rows: only the 5 rows at the bottom are painted.
    w.offset = 5;
    w.paints.clear();
    TRect area = Rect(0, 0, 60, 40);
    w.ScrollWindow(0, -5, &area);
    w.Update();
    ASSERT_EQ(w.paints.size(), 1u);
    EXPECT_EQ(w.paints[0], Rect(0, 35, 60, 40));
    QImage img = WidgetOf(w)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y : {0, 20, 34, 35, 39}) EXPECT_EQ(img.pixel(40, y) & 0xFFFFFF, uint32_t((y + 5) * 4) << 16) << y;
    // The caret went with the text; one outside the scrolled area stays.
    EXPECT_EQ(GetCaretPos(), (TPoint{10, 15}));
    TRect right = Rect(30, 0, 60, 40);
    w.ScrollWindow(0, 3, &right);
    EXPECT_EQ(GetCaretPos(), (TPoint{10, 15}));
    DestroyCaret();
}

TEST_F(WindowTest, ScrollBarsShrinkTheClientAreaAndReportWindowsCodes) {
    Recorder w(nullptr, WS_VSCROLL | WS_HSCROLL | WS_BORDER, WS_EX_CLIENTEDGE);
    Show(w, 120, 80);
    EXPECT_EQ(w.ClientWidth(), 120 - 6 - kScrollBarSize);
    EXPECT_EQ(w.ClientHeight(), 80 - 6 - kScrollBarSize);
    TScrollInfo info;
    info.nMin = 0;
    info.nMax = 99;
    info.nPage = 10;
    info.nPos = 200;
    w.SetScrollInfo(SB_VERT, info);
    EXPECT_EQ(w.GetScrollPos(SB_VERT), 90);  // max - page + 1
    auto* bar = WidgetOf(w)->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    QScrollBar* vbar = nullptr;
    for (QScrollBar* s : WidgetOf(w)->findChildren<QScrollBar*>())
        if (s->orientation() == Qt::Vertical) vbar = s;
    ASSERT_NE(vbar, nullptr);
    w.SetScrollPos(SB_VERT, 30);
    w.log.clear();
    vbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    const Msg* m = w.Last(WM_VSCROLL);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(LoWord(m->wParam), SB_LINEDOWN);
    // The bar stays where the window puts it.
    EXPECT_EQ(vbar->value(), 30);
    vbar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(LoWord(w.Last(WM_VSCROLL)->wParam), SB_PAGEUP);
    w.ShowScrollBar(SB_HORZ, false);
    EXPECT_EQ(w.ClientHeight(), 80 - 6);
    const Msg* size = w.Last(WM_SIZE);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(HiWord(uintptr_t(size->lParam)), 80 - 6);
}

TEST_F(WindowTest, APanByScrollBarsStepsWithinTheRangeAndPostsOnceAtTheEnd) {
    Recorder w(nullptr, WS_VSCROLL | WS_HSCROLL);
    w.SetScrollRange(SB_HORZ, -20, 20, false);
    bool posted = false;
    int pans = 0;
    w.hook = [&](Msg& m) {
        if (m.id != WM_HSCROLL && m.id != WM_VSCROLL) return;
        PanScrollMessage(w, m, 2, 15, WM_USER + 7, posted);
    };
    auto scroll = [&](int code, int pos = 0) {
        SendMessage(w.Handle(), WM_HSCROLL, uintptr_t(code) | (uintptr_t(uint16_t(pos)) << 16));
    };
    struct Step {
        int code, pos, expect;
    };
    for (const Step& s : {Step{SB_LINEDOWN, 0, 2}, Step{SB_PAGEDOWN, 0, 17}, Step{SB_PAGEDOWN, 0, 20},
                          Step{SB_THUMBTRACK, -5, -5}, Step{SB_LINEUP, 0, -7}, Step{SB_THUMBPOSITION, -90, -20},
                          Step{SB_PAGEUP, 0, -20}}) {
        scroll(s.code, s.pos);
        EXPECT_EQ(w.GetScrollPos(SB_HORZ), s.expect) << s.code;
    }
    EXPECT_EQ(w.Last(WM_USER + 7), nullptr);  // nothing until the user lets go
    scroll(SB_ENDSCROLL);
    scroll(SB_ENDSCROLL);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    for (const Msg& m : w.log) pans += m.id == WM_USER + 7;
    EXPECT_EQ(pans, 1);
    EXPECT_EQ(w.GetScrollPos(SB_HORZ), -20);
}

TEST_F(WindowTest, RealMessageBoxesAnswerWithTheButtonPressed) {
    SetMessageHandler(MessageHandler{});
    InstallGuiServices();
    QString seenText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seenText = box->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(MessageDlg("Save changes to PART.NC?", MsgDlgType::mtConfirmation, mbYesNoCancel), int(mrNo));
    EXPECT_EQ(seenText, QString("Save changes to PART.NC?"));
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    // Closed without a button: Cancel when it is offered.
    EXPECT_EQ(MessageDlg("Stop?", MsgDlgType::mtWarning, mbOKCancel), int(mrCancel));

    // Help shows the box's help context and the box stays for the answer.
    std::vector<int> helped;
    SetMessageHelpHandler([&](int context) { helped.push_back(context); });
    std::function<void(const char*)> press = [&](const char* which) {
        QTimer::singleShot(0, [&, which] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            if (std::string(which) == "help") {
                box->button(QMessageBox::Help)->click();
                press("ok");
            } else {
                box->button(QMessageBox::Ok)->click();
            }
        });
    };
    press("help");
    EXPECT_EQ(MessageDlg("Division by zero", MsgDlgType::mtWarning, mbOK | mbHelp, 100), int(mrOk));
    EXPECT_EQ(helped, std::vector<int>{100});
    SetMessageHelpHandler(nullptr);
}

TEST_F(WindowTest, TimersArriveAsTimerMessages) {
    Recorder w;
    int ticks = 0;
    w.hook = [&](Msg& m) {
        if (m.id == WM_TIMER && m.wParam == 7) ++ticks;
    };
    w.SetTimer(7, 5);
    (void)QTest::qWaitFor([&] { return ticks >= 2; }, 30000);
    w.KillTimer(7);
    int seen = ticks;
    QTest::qWait(30);
    EXPECT_GE(seen, 2);
    EXPECT_EQ(ticks, seen);
}

TEST_F(WindowTest, EditControlTypesThroughItsWindowProcedure) {
    TWindow top;
    struct Upper : TEdit {
        using TEdit::TEdit;
        void WndProc(Msg& m) override {
            if (m.id == WM_CHAR && m.wParam >= 'a' && m.wParam <= 'z') m.wParam -= 32;
            if (m.id == WM_KEYDOWN && m.wParam == 0x70) return;  // F1 eaten
            TEdit::WndProc(m);
        }
    } e(&top);
    e.SetBounds(0, 0, 100, 24);
    Show(top, 120, 30);
    e.SetFocus();
    int changes = 0;
    e.OnChange = [&] { ++changes; };
    QTest::keyClicks(WidgetOf(e), "g01x");
    EXPECT_EQ(e.Text(), "G01X");
    EXPECT_TRUE(e.Modified());
    EXPECT_EQ(changes, 4);
    QTest::keyClick(WidgetOf(e), Qt::Key_Backspace);
    QTest::keyClick(WidgetOf(e), Qt::Key_Home);
    QTest::keyClick(WidgetOf(e), Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(e.SelText(), "G01");
    EXPECT_EQ(e.Perform(EM_GETSEL), MakeLParam(0, 3));
    e.CopyToClipboard();
    EXPECT_EQ(GetClipboardText(), "G01");
    SetClipboardText("\xB0" "5");  // degree sign in CP1252
    e.SetSelStart(3);
    e.PasteFromClipboard();
    EXPECT_EQ(e.Text(), "G01\xB0" "5");
    e.SetMaxLength(6);
    QTest::keyClicks(WidgetOf(e), "abc");
    EXPECT_EQ(e.Text(), "G01\xB0" "5A");
    e.SetText("");
    e.SetModified(false);
    EXPECT_EQ(e.Perform(EM_GETMODIFY), 0);
}

}  // namespace
}  // namespace nv::platform
