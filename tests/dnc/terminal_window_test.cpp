// The terminal window offscreen: its painting of the buffer, and the whole
// terminal on a real line (a socat pseudo-terminal pair) with the peer
// printing a screen, asking for the cursor position and reading keys.
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "../platform/serial/socat_pty_pair.h"
#include "comm/core/sio_port.h"
#include "dnc/terminal_form.h"
#include "platform/gui/application.h"
#include "platform/serial/serial_device.h"
#include "app/shell_test_app.h"
#include "support/test_support.h"

namespace nv {
namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;
using test::App;

QImage Grab(TTerminalWindow& t) {
    auto* w = static_cast<QWidget*>(t.NativeWidget());
    return w->grab(QRect(0, 0, t.ClientWidth(), t.ClientHeight())).toImage().convertToFormat(QImage::Format_RGB32);
}

// How many pixels of a screen cell pass the test (text is smoothed, so
// glyph pixels are judged by their hue, not by one exact colour).
template <class F>
int PixelsOf(const QImage& img, const TTerminalWindow& t, int row, int col, F test) {
    int n = 0;
    for (int y = row * t.CharHeight(); y < (row + 1) * t.CharHeight(); ++y)
        for (int x = col * t.CharWidth(); x < (col + 1) * t.CharWidth(); ++x) {
            QRgb p = img.pixel(x, y);
            if (test(qRed(p), qGreen(p), qBlue(p))) ++n;
        }
    return n;
}

bool Black(int r, int g, int b) { return r == 0 && g == 0 && b == 0; }
bool Greyish(int r, int g, int b) { return r > 60 && std::abs(r - g) < 12 && std::abs(r - b) < 12; }
bool Reddish(int r, int g, int b) { return r > 90 && g < r / 3 && b < r / 3; }

char ScreenChar(const TTerminalWindow& t, int row, int col) { return t.Buffer().CharAt(t.Buffer().ViewTop() + row, col); }

// A test screen: a frame of '*', a bright red title, a reversed word.
std::string ScreenBytes() {
    std::string s = "\x1b[2J\x1b[H" + std::string(40, '*');
    for (int r = 2; r < 10; ++r) s += "\x1b[" + std::to_string(r) + ";1H*\x1b[" + std::to_string(r) + ";40H*";
    s += "\x1b[10;1H" + std::string(40, '*');
    s += "\x1b[4;5H\x1b[1;31mTITLE\x1b[0m\x1b[6;5H\x1b[7mREVERSE\x1b[0m\x1b[8;5Hplain";
    return s;
}

void ExpectScreenPainted(TTerminalWindow& t) {
    QImage img = Grab(t);
    ASSERT_GE(img.width(), 40 * t.CharWidth());
    int cell = t.CharWidth() * t.CharHeight();
    // The frame's stars are grey on black.
    EXPECT_GT(PixelsOf(img, t, 0, 0, Greyish), 0);
    EXPECT_GT(PixelsOf(img, t, 0, 0, Black), cell / 2);
    // The title is bright red, the reversed word dark on grey.
    EXPECT_GT(PixelsOf(img, t, 3, 4, Reddish), 0);
    EXPECT_EQ(PixelsOf(img, t, 3, 4, Greyish), 0);
    EXPECT_GT(PixelsOf(img, t, 5, 5, Greyish), cell / 2);
    // Blank cells are all background; plain text has no red.
    EXPECT_EQ(PixelsOf(img, t, 2, 20, Black), cell);
    EXPECT_EQ(PixelsOf(img, t, 7, 4, Reddish), 0);
    EXPECT_GT(PixelsOf(img, t, 7, 4, Greyish), 0);
}

// A terminal with an emulator on a form of its own.
struct TerminalOnForm {
    TerminalOnForm() {
        t.SetParentControl(&form);
        t.SetEmulator(&emulator);
    }
    // The application comes before the first window.
    struct AppFirst {
        AppFirst() { App(); }
    } app;
    TForm form;
    TSioEmulator emulator;
    TSioTerminal t{&form};
};

TEST(TerminalWindow, ThePageIsPaintedInItsColours) {
    TerminalOnForm on;
    TForm& form = on.form;
    TSioTerminal& t = on.t;
    TSioEmulator& emulator = on.emulator;
    t.SetClientSize(80 * t.CharWidth(), 25 * t.CharHeight());
    form.SetClientSize(80 * t.CharWidth(), 25 * t.CharHeight());
    form.Show();
    t.WriteString(ScreenBytes());
    App().ProcessMessages();
    EXPECT_EQ(t.Buffer().RowText(t.Buffer().ViewTop() + 3).substr(4, 5), "TITLE");
    ExpectScreenPainted(t);
    // Colours map to the palette: yellow text is index 11; a colour the
    // palette lacks takes the place of the current background's entry.
    t.SetTextColor(RGB(255, 255, 0));
    EXPECT_EQ(t.Buffer().SgrFg(), 11);
    t.SetBackgroundColor(RGB(10, 20, 30));
    EXPECT_EQ(t.Buffer().SgrBg(), 0);
    EXPECT_EQ(t.PaletteColor(0), RGB(10, 20, 30));
    // A second terminal finds the emulator in use and works without one.
    TSioTerminal other(&form);
    other.SetEmulator(&emulator);
    EXPECT_EQ(other.Emulator(), nullptr);
}

TEST(TerminalWindow, AWindowShorterThanThePageKeepsTheCursorInSight) {
    TerminalOnForm on;
    TForm& form = on.form;
    TSioTerminal& t = on.t;
    form.Show();
    t.SetClientSize(52 * t.CharWidth(), 16 * t.CharHeight());
    ASSERT_EQ(t.DisplayRows(), 16);
    for (int i = 0; i < 20; ++i) t.WriteString("line " + std::to_string(i) + "\r\n");
    // The cursor is on page row 20: the window shows page rows 5..20.
    EXPECT_EQ(t.DisplayTop(), t.Buffer().ViewTop() + 5);
    t.WriteString("\x1b[1;1H");
    EXPECT_EQ(t.DisplayTop(), t.Buffer().ViewTop());
    // The scroll bar moves the view within the page, and keeps the content.
    t.SetScrollBars(TScrollStyle::ssVertical);
    t.Perform(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(t.DisplayTop(), t.Buffer().ViewTop() + 9);
    EXPECT_EQ(t.Buffer().RowText(t.Buffer().ViewTop() + 19).substr(0, 7), "line 19");
    // A selection dragged below the window scrolls it, 3 rows a tick when
    // far below, and follows the pointer.
    t.Perform(WM_VSCROLL, SB_TOP);
    ASSERT_EQ(t.DisplayTop(), t.Buffer().ViewTop());
    t.Perform(WM_LBUTTONDOWN, 0, MakeLParam(1, 1));
    t.Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(3 * t.CharWidth(), t.ClientHeight() + 30));
    t.Perform(WM_TIMER, 1);
    EXPECT_EQ(t.DisplayTop(), t.Buffer().ViewTop() + 3);
    t.Perform(WM_LBUTTONUP, 0, MakeLParam(3 * t.CharWidth(), t.ClientHeight() + 30));
    EXPECT_EQ(t.Buffer().SelectedText().substr(0, 6), "line 0");
    std::string selected = t.Buffer().SelectedText();
    // Rows 0 to 18 (the window's last row after the scroll), the last up to the pointer.
    EXPECT_EQ(selected.substr(selected.size() - 7), "\r\nlin\r\n");
    EXPECT_EQ(std::count(selected.begin(), selected.end(), '\n'), 19);
    // Tab goes to the line unless the form is to have it.
    EXPECT_NE(t.Perform(WM_GETDLGCODE) & DLGC_WANTTAB, 0);
    t.SetWantTabs(false);
    EXPECT_EQ(t.Perform(WM_GETDLGCODE) & DLGC_WANTTAB, 0);
}

TEST(TerminalWindow, SizesFollowTheLimits) {
    App();
    TForm form;
    TSioTerminal t(&form);
    t.SetRows(1000);
    EXPECT_EQ(t.Columns(), 65);
    EXPECT_EQ(t.Buffer().Columns(), 65);
    t.SetRows(200);
    EXPECT_THROW(t.SetColumns(134), std::exception);
    t.SetActive(false);
    EXPECT_THROW(t.SetActive(true), std::exception);  // no port
    // A proportional font is refused and the cell size kept.
    int w = t.CharWidth();
    TFont sans;
    sans.SetName("DejaVu Sans");
    sans.SetSize(12);
    EXPECT_FALSE(t.SetTerminalFont(sans));
    EXPECT_EQ(t.CharWidth(), w);
}

TEST(TerminalWindow, AFormsPortAndEmulatorsAreFoundWhenTheWindowIsMade) {
    App();
    TForm form;
    TSioComPort port;
    port.SetAutoOpen(false);
    TSioEmulator emulator;
    TSioKeyboardEmulator keyboard;
    new TSioFormPart(&form, port);
    auto* emulatorPart = new TSioFormPart(&form, emulator);
    new TSioFormPart(&form, keyboard);
    auto* first = new TSioTerminal(&form);
    first->SetParentControl(&form);
    first->SetVisible(true);
    EXPECT_EQ(first->ComPort(), &port);
    EXPECT_EQ(first->Emulator(), &emulator);
    EXPECT_EQ(first->KeyBoardEmu(), &keyboard);
    // A closed port without AutoOpen: the activation waits for it.
    EXPECT_FALSE(first->Active());
    EXPECT_TRUE(first->ActivationPending());
    // A second terminal shares the port; the emulators serve one terminal.
    auto* second = new TSioTerminal(&form);
    second->SetParentControl(&form);
    second->SetVisible(true);
    EXPECT_EQ(second->ComPort(), &port);
    EXPECT_EQ(second->Emulator(), nullptr);
    EXPECT_EQ(second->KeyBoardEmu(), nullptr);
    // An emulator that goes is let go.
    delete emulatorPart;
    EXPECT_EQ(first->Emulator(), nullptr);
    EXPECT_FALSE(emulator.InUse());

    // A port placed after the window is made is taken by a terminal without one.
    TForm other;
    auto* lone = new TSioTerminal(&other);
    lone->SetParentControl(&other);
    lone->SetVisible(true);
    EXPECT_EQ(lone->ComPort(), nullptr);
    TSioComPort later;
    later.SetAutoOpen(false);
    auto* laterPart = new TSioFormPart(&other, later);
    EXPECT_EQ(lone->ComPort(), &later);
    delete laterPart;
    EXPECT_EQ(lone->ComPort(), nullptr);
    delete lone;
    delete second;
    delete first;
}

TEST(TerminalWindow, ScrollBarsAutomaticScrollingAndIntegralSizeKeepTheBuffer) {
    TerminalOnForm on;
    TForm& form = on.form;
    TSioTerminal& t = on.t;
    form.SetClientSize(100 * t.CharWidth(), 30 * t.CharHeight());
    form.Show();
    int cw = t.CharWidth(), ch = t.CharHeight();
    // Cut to whole cells, and never larger than one page (80 x 25).
    t.SetClientSize(40 * cw + cw / 2, 10 * ch + ch / 2);
    App().ProcessMessages();
    EXPECT_EQ(t.ClientWidth(), 40 * cw);
    EXPECT_EQ(t.ClientHeight(), 10 * ch);
    t.SetClientSize(90 * cw, 28 * ch);
    App().ProcessMessages();
    EXPECT_EQ(t.ClientWidth(), 80 * cw);
    EXPECT_EQ(t.ClientHeight(), 25 * ch);
    t.WriteString("first line\r\nsecond line");

    // Automatic vertical scrolling: the bar shows only while the window is
    // shorter than the page.
    t.SetAutoScroll(TAutoScroll::asVertical);
    EXPECT_FALSE(t.ScrollBarVisible(SB_VERT));
    t.SetDisplayRows(16);
    App().ProcessMessages();
    EXPECT_TRUE(t.ScrollBarVisible(SB_VERT));
    EXPECT_EQ(t.DisplayRows(), 16);
    // A bar of its own in that direction ends the automatic scrolling.
    t.SetScrollBars(TScrollStyle::ssBoth);
    EXPECT_EQ(t.AutoScroll(), TAutoScroll::asNone);
    EXPECT_TRUE(t.ScrollBarVisible(SB_VERT));
    EXPECT_TRUE(t.ScrollBarVisible(SB_HORZ));
    t.SetAutoScroll(TAutoScroll::asBoth);
    t.SetScrollBars(TScrollStyle::ssHorizontal);
    EXPECT_EQ(t.AutoScroll(), TAutoScroll::asVertical);
    EXPECT_EQ(t.Buffer().RowText(t.Buffer().ViewTop()).substr(0, 10), "first line");
    EXPECT_EQ(t.Buffer().CursorCol(), 11);

    // Without integral sizing the rows shown are not set, and any size is kept.
    t.SetIntegralSize(TIntegralSize::isNone);
    int rows = t.DisplayRows();
    t.SetDisplayRows(5);
    EXPECT_EQ(t.DisplayRows(), rows);
    t.SetClientSize(30 * cw + 3, 8 * ch + 5);
    App().ProcessMessages();
    EXPECT_EQ(t.ClientWidth(), 30 * cw + 3);
    EXPECT_EQ(t.ClientHeight(), 8 * ch + 5);
    EXPECT_EQ(t.Buffer().RowText(t.Buffer().ViewTop() + 1).substr(0, 11), "second line");
}

TEST(TerminalWindow, AWholePageRequestAndAResizeMoveTheViewWithinThePage) {
    TerminalOnForm on;
    TForm& form = on.form;
    TSioTerminal& t = on.t;
    form.SetClientSize(100 * t.CharWidth(), 30 * t.CharHeight());
    form.Show();
    t.SetColumns(132);
    t.SetScrollBars(TScrollStyle::ssBoth);
    t.SetDisplayColumns(52);
    t.SetDisplayRows(16);
    App().ProcessMessages();
    for (int i = 0; i < 20; ++i) t.WriteString("line " + std::to_string(i) + "\r\n");
    ASSERT_EQ(t.DisplayTop() - t.Buffer().ViewTop(), 5);
    // A request of a whole page goes to the page's top or bottom; the scroll
    // bar's page is a page of rows (and as many columns).
    struct Step {
        int dx, dy, top, left;
    } steps[] = {{0, -1, 4, 0}, {0, 25, 9, 0}, {0, -25, 0, 0}, {0, 3, 3, 0}, {0, 40, 9, 0}, {30, 0, 9, 30}, {200, 0, 9, 80}};
    for (const Step& s : steps) {
        t.ScrollView(s.dx, s.dy);
        EXPECT_EQ(t.DisplayTop() - t.Buffer().ViewTop(), s.top) << s.dx << "," << s.dy;
        EXPECT_EQ(t.ViewLeft(), s.left) << s.dx << "," << s.dy;
    }
    t.Perform(WM_HSCROLL, SB_TOP);
    t.Perform(WM_HSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(t.ViewLeft(), 25);
    t.Perform(WM_VSCROLL, SB_PAGEUP);
    EXPECT_EQ(t.DisplayTop(), t.Buffer().ViewTop());
    t.Perform(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(t.DisplayTop() - t.Buffer().ViewTop(), 9);

    // Resizing keeps the bottom row where it can: rows added move the view
    // up (not above the page), rows taken away move it down (not past the
    // cursor).
    t.ScrollView(0, -25);
    t.WriteString("\x1b[21;1H");  // cursor on page row 20, view 5..20
    ASSERT_EQ(t.DisplayTop() - t.Buffer().ViewTop(), 5);
    struct Size {
        const char* cursor;
        int rows, top;
    } sizes[] = {{"", 20, 1}, {"", 10, 11}, {"", 25, 0}, {"\x1b[4;1H", 8, 3}, {"", 16, 0}};
    for (const Size& z : sizes) {
        if (*z.cursor) t.WriteString(z.cursor);
        t.SetDisplayRows(z.rows);
        App().ProcessMessages();
        ASSERT_EQ(t.DisplayRows(), z.rows);
        EXPECT_EQ(t.DisplayTop() - t.Buffer().ViewTop(), z.top) << z.rows << " rows";
    }
    // Sized while minimised: the view stays.
    form.SetWindowState(TWindowState::wsMinimized);
    App().ProcessMessages();
    ASSERT_EQ(form.WindowState(), TWindowState::wsMinimized);
    t.SetDisplayRows(10);
    App().ProcessMessages();
    EXPECT_EQ(t.DisplayTop() - t.Buffer().ViewTop(), 0);
    form.SetWindowState(TWindowState::wsNormal);
    App().ProcessMessages();
    // A full page shown: nothing to scroll to within it.
    t.SetDisplayRows(25);
    App().ProcessMessages();
    t.ScrollView(0, 3);
    EXPECT_EQ(t.DisplayTop(), t.Buffer().ViewTop());
}

TEST(TerminalWindow, AWindowOfItsOwnIsNeverSizedBeyondAPage) {
    App();
    TTerminalWindow t(nullptr);
    t.Show();
    App().ProcessMessages();
    int frameW = t.Width() - t.ClientWidth(), frameH = t.Height() - t.ClientHeight();
    TRect screen = ScreenBounds();
    EXPECT_EQ(t.MaximumSize().x, std::min(80 * t.CharWidth() + frameW, screen.Width()));
    EXPECT_EQ(t.MaximumSize().y, std::min(25 * t.CharHeight() + frameH, screen.Height()));
    t.SetBounds(0, 0, 3000, 3000);
    App().ProcessMessages();
    EXPECT_LE(t.Width(), t.MaximumSize().x);
    EXPECT_LE(t.Height(), t.MaximumSize().y);
    // A wider and taller page: the limit follows it, up to the screen.
    ASSERT_EQ(t.Reallocate(10, 200, 133), 0);
    EXPECT_EQ(t.MaximumSize().x, std::min(133 * t.CharWidth() + frameW, screen.Width()));
    EXPECT_EQ(t.MaximumSize().y, std::min(10 * t.CharHeight() + frameH, screen.Height()));
    // A window on a form is sized by the form: no limit of its own.
    TerminalOnForm on;
    on.form.Show();
    App().ProcessMessages();
    EXPECT_EQ(on.t.MaximumSize().x, 0);
    EXPECT_EQ(on.t.MaximumSize().y, 0);
}

TEST(TerminalWindow, HeightAndWidthStayWhereIntegralSizingFixesThem) {
    TerminalOnForm on;
    TForm& form = on.form;
    TSioTerminal& t = on.t;
    form.SetClientSize(100 * t.CharWidth(), 30 * t.CharHeight());
    form.Show();
    struct Case {
        TIntegralSize mode;
        bool widthFree, heightFree;
    } cases[] = {{TIntegralSize::isNone, true, true},
                 {TIntegralSize::isWidth, false, true},
                 {TIntegralSize::isHeight, true, false},
                 {TIntegralSize::isBoth, false, false}};
    for (const Case& c : cases) {
        t.SetIntegralSize(TIntegralSize::isNone);
        t.SetBounds(0, 0, 30 * t.CharWidth() + 4, 10 * t.CharHeight() + 4);
        t.SetIntegralSize(c.mode);
        App().ProcessMessages();
        int w = t.Width(), h = t.Height();
        t.SetBounds(7, 9, 20 * t.CharWidth() + 4, 6 * t.CharHeight() + 4);
        App().ProcessMessages();
        // It moves either way.
        EXPECT_EQ(t.Left(), 7);
        EXPECT_EQ(t.Top(), 9);
        EXPECT_EQ(t.Width(), c.widthFree ? 20 * t.CharWidth() + 4 : w) << int(c.mode);
        EXPECT_EQ(t.Height(), c.heightFree ? 6 * t.CharHeight() + 4 : h) << int(c.mode);
    }
    // The display rows and columns still size it.
    t.SetDisplayColumns(40);
    t.SetDisplayRows(12);
    App().ProcessMessages();
    EXPECT_EQ(t.ClientWidth(), 40 * t.CharWidth());
    EXPECT_EQ(t.ClientHeight(), 12 * t.CharHeight());
    // While loading the size is taken as it is given.
    int frameW = t.Width() - t.ClientWidth(), frameH = t.Height() - t.ClientHeight();
    t.BeginLoading();
    t.SetBounds(0, 0, 25 * t.CharWidth() + frameW, 8 * t.CharHeight() + frameH);
    t.EndLoading();
    EXPECT_EQ(t.DisplayColumns(), 25);
    EXPECT_EQ(t.DisplayRows(), 8);
}

// The terminal on port 5, mapped to one side of a pty pair; the test is the
// peer on the other side.
class TerminalLine : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        pair = std::make_unique<test::SocatPtyPair>(dir.Path());
        ASSERT_TRUE(pair->Ready());
        test::WriteFile(dir.File("PORTS.INI"), "[PORTS]\r\nCOM5=" + pair->A() + "\r\n");
        SetSerialCommonFolder(dir.Path());
        ASSERT_EQ(peer.Open(pair->B()), 0);
        ASSERT_EQ(peer.SetLine({}), SerialSetResult::Ok);
        port.SetComNumber(5);
        port.SetPromptForPort(false);
        port.SetBaud(115200);
    }
    void TearDown() override {
        window.reset();
        port.SetOpen(false);
        App().ProcessUntil([&] { return !port.IsClosing(); }, 30000);
        peer.Close();
        SetSerialCommonFolder("");
    }
    void PeerWrite(const std::string& s) {
        size_t done = 0;
        auto end = Clock::now() + std::chrono::seconds(20);
        while (done < s.size() && Clock::now() < end) {
            size_t n = peer.Write(s.data() + done, s.size() - done).count;
            if (n > 0) done += n;
            else std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // What the peer reads within the time (until `want` bytes came).
    std::string PeerRead(size_t want, int ms = 30000) {
        std::string got;
        auto end = Clock::now() + std::chrono::milliseconds(ms);
        char buf[256];
        while (got.size() < want && Clock::now() < end) {
            App().ProcessMessages();
            size_t n = peer.Read(buf, sizeof buf).count;
            if (n > 0) got.append(buf, n);
            else std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return got;
    }
    bool Shows(int row, const std::string& text, int ms = 30000) {
        return App().ProcessUntil(
            [&] {
                const TBuffer& b = window->Terminal().Buffer();
                return b.RowText(b.ViewTop() + row).substr(0, text.size()) == text;
            },
            ms);
    }
    test::TempDir dir;
    std::unique_ptr<test::SocatPtyPair> pair;
    SerialDevice peer;
    TSioComPort port;
    std::unique_ptr<TTerminalForm> window;
};

TEST_F(TerminalLine, APeerPrintsAScreenAndAsksWhereTheCursorIs) {
    port.SetOpen(true);
    window = std::make_unique<TTerminalForm>(port);
    window->Show();
    ASSERT_TRUE(window->Terminal().Active());
    PeerWrite(ScreenBytes() + "\x1b[9;12H\x1b[6n");
    ASSERT_TRUE(Shows(7, "*   plain"));
    EXPECT_EQ(PeerRead(7), "\x1b[9;12R");
    App().ProcessMessages();
    ExpectScreenPainted(window->Terminal());
    // A typed character goes to the line; with half duplex it shows too.
    window->Terminal().Perform(WM_CHAR, 'k');
    EXPECT_EQ(PeerRead(1), "k");
    window->Terminal().SetHalfDuplex(true);
    window->Terminal().Perform(WM_CHAR, 'e');
    EXPECT_EQ(PeerRead(1), "e");
    EXPECT_EQ(ScreenChar(window->Terminal(), 8, 11), 'e');
}

TEST_F(TerminalLine, BytesThatArriveWhileFrozenShowAfterwardsInOrder) {
    port.SetOpen(true);
    window = std::make_unique<TTerminalForm>(port);
    TSioTerminal& t = window->Terminal();
    PeerWrite("before\r\n");
    ASSERT_TRUE(Shows(0, "before"));
    t.SetScrollback(true);
    PeerWrite("while frozen 1\r\nwhile frozen 2\r\n");
    EXPECT_FALSE(Shows(1, "while", 500));
    t.SetScrollback(false);
    ASSERT_TRUE(Shows(1, "while frozen 1"));
    ASSERT_TRUE(Shows(2, "while frozen 2"));
}

TEST_F(TerminalLine, AWindowClosedWhileThePeerStreamsIsLetGoCleanly) {
    port.SetOpen(true);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        std::string line = "\x1b[1;32mstreaming\x1b[0m data line\r\n";
        // Until the rounds are over; the limit only ends a test that hangs.
        auto end = Clock::now() + std::chrono::seconds(300);
        while (!stop && Clock::now() < end) {
            if (peer.Write(line.data(), line.size()).count == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (int round = 0; round < 5; ++round) {
        window = std::make_unique<TTerminalForm>(port);
        bool shown = Shows(0, "streaming", 30000) || Shows(24, "streaming", 100) ||
                     window->Terminal().Buffer().ViewTop() > 0;
        TSioBaseDispatcher* d = port.CurrentDispatcher();
        EXPECT_TRUE(shown) << "round " << round << ": " << d->InBuffUsed() << " bytes waiting, delivering "
                           << d->Delivering() << ", more input " << d->MoreInputWaiting() << ", started "
                           << window->Terminal().Started();
        App().ProcessUntil([] { return false; }, 50);
        window.reset();  // while deliveries keep coming
        App().ProcessUntil([] { return false; }, 20);
    }
    stop = true;
    writer.join();
}

TEST_F(TerminalLine, TheKeyMapSendsTheSequenceOfACursorKey) {
    test::WriteFile(dir.File("keys.ini"), "[Index]\r\nVT100=#\r\nPlain=#\r\n[Defaults]\r\n_Entries=2\r\n"
                                          "[VT100]\r\nEMULATOR=VT100\r\nKey1=38,14,\x1b[A\r\n"
                                          "[Plain]\r\nEMULATOR=Plain\r\n");
    port.SetOpen(true);
    window = std::make_unique<TTerminalForm>(port);
    TSioKeyboardEmulator keys;
    keys.SetMapFileName(dir.File("keys.ini"));
    keys.SetProcessExtended(true);
    keys.SetEnabled(true);
    EXPECT_EQ(keys.EmulatorType(), "VT100");
    window->Terminal().SetKeyBoardEmu(&keys);
    window->Terminal().Perform(WM_KEYDOWN, VK_UP);
    EXPECT_EQ(PeerRead(3), "\x1b[A");
    EXPECT_THROW(keys.SetEmulatorType("Nonesuch"), std::exception);
    window->Terminal().SetKeyBoardEmu(nullptr);
}

TEST_F(TerminalLine, AnActivationWaitsForThePortToOpen) {
    port.SetAutoOpen(false);
    window = std::make_unique<TTerminalForm>(port);
    TSioTerminal& t = window->Terminal();
    EXPECT_FALSE(t.Active());
    EXPECT_TRUE(t.ActivationPending());
    port.SetOpen(true);
    EXPECT_TRUE(App().ProcessUntil([&] { return t.Active(); }, 30000));
    PeerWrite("opened later");
    EXPECT_TRUE(Shows(0, "opened later"));
    // Capture to a file in append mode creates it and keeps every byte.
    std::string file = dir.File("line.cap");
    EXPECT_EQ(window->StartCapture(file), file);
    PeerWrite("\r\ncaptured");
    ASSERT_TRUE(Shows(1, "captured"));
    window->StopCapture();
    EXPECT_EQ(test::ReadFile(file), "\r\ncaptured");
    // Closing the port lets the dispatcher go and leaves the activation
    // pending; opening it again resumes.
    auto start = Clock::now();
    port.SetOpen(false);
    App().ProcessUntil([&] { return !port.IsClosing(); }, 30000);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(t.Active());
    EXPECT_TRUE(t.ActivationPending());
    EXPECT_EQ(t.Dispatcher(), nullptr);
    port.SetOpen(true);
    EXPECT_TRUE(App().ProcessUntil([&] { return t.Active(); }, 30000));
    PeerWrite("\r\nagain");
    EXPECT_TRUE(Shows(2, "again"));
}

// The window of its own port (the DNC menu's terminal) opens with no port
// chosen yet; Connect opens the port picked in its box, and the peer's bytes show.
TEST_F(TerminalLine, TheWindowOfItsOwnPortOpensClosedAndConnectsToThePortChosen) {
    test::WriteFile(dir.File("PORTS.INI"), "[PORTS]\r\nCOM1=" + pair->A() + "\r\n");
    window = std::make_unique<TTerminalForm>();
    window->Show();
    ASSERT_NE(window->Port(), nullptr);
    EXPECT_FALSE(window->Port()->Open());
    ASSERT_TRUE(window->Connect()) << window->StatusText();
    EXPECT_TRUE(App().ProcessUntil([&] { return window->Terminal().Active(); }, 30000));
    PeerWrite("connected");
    EXPECT_TRUE(Shows(0, "connected"));
    window->Disconnect();
    EXPECT_FALSE(window->Port()->Open());
}

// The DNC menu's terminal takes its port's device from the user: a path that
// is no full path is refused, one that cannot be opened is named, and the
// pseudo-terminal typed in is stored in the port map and connects.
TEST_F(TerminalLine, TheOwnPortsDeviceIsChosenInTheWindow) {
    test::WriteFile(dir.File("PORTS.INI"), "");
    window = std::make_unique<TTerminalForm>();
    window->Show();
    ASSERT_NE(window->DeviceBox(), nullptr);
    EXPECT_EQ(window->DeviceBox()->Text(), "/dev/ttyS0");
    window->DeviceBox()->SetText("ttyUSB0");
    EXPECT_FALSE(window->Connect());
    EXPECT_EQ(window->StatusText(), "The device [ttyUSB0] is not a full path, such as /dev/ttyUSB0");
    window->DeviceBox()->SetText(dir.File("gone"));
    EXPECT_FALSE(window->Connect());
    EXPECT_NE(window->StatusText().find(dir.File("gone")), std::string::npos) << window->StatusText();
    window->DeviceBox()->SetText(pair->A());
    ASSERT_TRUE(window->Connect()) << window->StatusText();
    EXPECT_EQ(SerialPortPath(1), pair->A());
    EXPECT_TRUE(App().ProcessUntil([&] { return window->Terminal().Active(); }, 30000));
    PeerWrite("chosen");
    EXPECT_TRUE(Shows(0, "chosen"));
    window->Disconnect();
}

TEST_F(TerminalLine, AnActivationDuringThePortsSetUpOpensItWhenTheSetUpEnds) {
    TForm form;
    TSioTerminal t(&form);
    t.SetParentControl(&form);
    t.SetVisible(true);
    form.Show();
    // Without AutoOpen the port is left to its owner: it stays closed.
    port.SetAutoOpen(false);
    port.SetLoading(true);
    t.SetComPort(&port);
    t.SetActive(true);
    EXPECT_TRUE(t.ActivationPending());
    port.Loaded();
    EXPECT_FALSE(port.Open());
    EXPECT_FALSE(t.Active());
    // With AutoOpen, placed on a form being set up: the port opens when the
    // form's set-up ends, and the terminal starts on it.
    t.SetComPort(nullptr);
    port.SetAutoOpen(true);
    form.BeginLoading();
    port.SetLoading(true);
    new TSioFormPart(&form, port);
    EXPECT_EQ(t.ComPort(), &port);
    t.SetActive(true);
    EXPECT_FALSE(port.Open());
    EXPECT_FALSE(t.Active());
    EXPECT_TRUE(t.ActivationPending());
    form.EndLoading();
    EXPECT_TRUE(port.Open());
    EXPECT_TRUE(App().ProcessUntil([&] { return t.Active(); }, 30000));
    PeerWrite("set up");
    EXPECT_TRUE(App().ProcessUntil([&] { return t.Buffer().RowText(t.Buffer().ViewTop()).substr(0, 6) == "set up"; }, 30000));
    t.SetComPort(nullptr);
}

}  // namespace
}  // namespace nv
