#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "controls/misc/notebook.h"
#include "editor/base/ui_exceptions.h"
#include "platform/gui/edit.h"
#include "platform/base/virtual_keys.h"
#include "tests/controls/misc/gui_fixture.h"

namespace nv {
namespace {

using namespace platform;
using misc::testing::Picture;
using misc::testing::Rgb;

// Writes a picture as a PPM file when NV_SHOTS names a folder (for looking at it).
void Keep(const TBitmap& p, const char* name) {
    const char* dir = std::getenv("NV_SHOTS");
    if (!dir) return;
    std::string path = std::string(dir) + "/" + name + ".ppm";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6 %d %d 255\n", p.Width(), p.Height());
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            TColor c = p.Pixel(x, y);
            unsigned char rgb[3] = {static_cast<unsigned char>(GetRValue(c)), static_cast<unsigned char>(GetGValue(c)),
                                    static_cast<unsigned char>(GetBValue(c))};
            std::fwrite(rgb, 1, 3, f);
        }
    std::fclose(f);
}

// A form with its controller and a notebook read as from a form description.
struct Book {
    bool app = (misc::testing::App(), true);
    TForm form{nullptr};
    TUiController* controller = new TUiController(&form);
    TUiNotebook* nb = new TUiNotebook(&form);  // the form frees it
    explicit Book(std::initializer_list<const char*> captions, int w = 300, int h = 200) {
        form.SetColor(clTeal);
        form.SetBounds(0, 0, w + 20, h + 20);
        nb->SetParentControl(&form);
        nb->SetBounds(0, 0, w, h);
        nb->SetLoading(true);
        for (const char* c : captions) TUiCollectibleControl::Make<TUiTabPage>(nb)->SetCaption(c);
    }
    void Loaded() { nb->SetLoading(false); }
    // On screen with the events through, the notebook focused and painted once.
    void ShowFocused() {
        form.Show();
        nb->Show();
        misc::testing::App().ProcessMessages();
        nb->SetFocus();
        Picture(*nb);
    }
};

int DarkPixels(const TBitmap& p, const TRect& r, TRect* extent = nullptr) {
    int n = 0;
    TRect e{r.Right, r.Bottom, r.Left, r.Top};
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            const TColor c = p.Pixel(x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) {
                ++n;
                e = {std::min(e.Left, x), std::min(e.Top, y), std::max(e.Right, x + 1), std::max(e.Bottom, y + 1)};
            }
        }
    if (extent) *extent = e;
    return n;
}

TEST(NotebookControl, RightTabsInTwoRowsWithTurnedLabels) {
    Book b({"Machine", "Ports", "Editor", "Files", "Colours"});
    b.nb->SetTabOrientation(toRight);
    b.nb->SetTabRowCount(2);
    b.Loaded();
    TBitmap p = Picture(*b.nb);
    Keep(p, "notebook_right_two_rows");
    const int W = 300, H = 200;
    const int T = b.nb->TabHeight();
    ASSERT_GT(T, 10);
    // Rows: pages 0, 1 and 4 in row 0 (next to the pages), 2 and 3 in row 1 (outside).
    const TRect r0 = b.nb->TabRect(0);
    const TRect r2 = b.nb->TabRect(2);
    EXPECT_EQ(r2.Right, W - 2);
    EXPECT_EQ(r0.Right, W - 2 - T);
    EXPECT_EQ(r0.Top, 2);
    EXPECT_EQ(b.nb->TabRect(1).Top, r0.Bottom);
    EXPECT_EQ(b.nb->TabRect(4).Top, b.nb->TabRect(1).Bottom);
    EXPECT_EQ(b.nb->TabRect(3).Top, r2.Bottom);
    // The pages fill the rest.
    TUiTabPage* page = b.nb->PageByIndex(0);
    EXPECT_EQ(page->Left(), 1);
    EXPECT_EQ(page->Top(), 1);
    EXPECT_EQ(page->Width(), W - 2 * T - 4);
    EXPECT_EQ(page->Height(), H - 3);
    // The strips at the right edge take the form's colour; the frame joins the active tab.
    EXPECT_EQ(p.Pixel(W - 1, H / 2), Rgb(clTeal));
    EXPECT_EQ(p.Pixel(0, H / 2), Rgb(clBtnHighlight));
    EXPECT_EQ(p.Pixel(10, H - 1), Rgb(clBlack));
    EXPECT_EQ(p.Pixel(10, H - 2), Rgb(clBtnShadow));
    // Each label is turned: its letters run down the tab, not across it.
    for (int i : {0, 2, 3}) {
        TRect extent;
        EXPECT_GT(DarkPixels(p, b.nb->TabRect(i), &extent), 10) << i;
        EXPECT_GT(extent.Height(), extent.Width()) << i;
    }
}

TEST(NotebookControl, TopTabsRowsRotateTowardThePage) {
    Book b({"One", "Two", "Three", "Four", "Five", "Six"}, 200, 150);
    b.nb->SetTabRowCount(3);
    b.Loaded();
    Picture(*b.nb);
    const int T = b.nb->TabHeight();
    // Active page 0 in row 0: rows painted 1, 2, 0, so row 0 is nearest to the page.
    EXPECT_EQ(b.nb->TabRect(2).Top, 2);
    EXPECT_EQ(b.nb->TabRect(4).Top, 2 + T);
    EXPECT_EQ(b.nb->TabRect(0).Top, 2 + 2 * T);
    b.nb->SetPageIndex(2);  // row 1: painted 2, 0, 1
    TBitmap p = Picture(*b.nb);
    Keep(p, "notebook_top_three_rows");
    EXPECT_EQ(b.nb->TabRect(4).Top, 2);
    EXPECT_EQ(b.nb->TabRect(0).Top, 2 + T);
    EXPECT_EQ(b.nb->TabRect(2).Top, 2 + 2 * T);
    EXPECT_EQ(b.nb->PageByIndex(0)->Top(), 3 * T + 3);
    // A horizontal label.
    TRect extent;
    EXPECT_GT(DarkPixels(p, b.nb->TabRect(0), &extent), 10);
    EXPECT_GT(extent.Width(), extent.Height());
}

TEST(NotebookControl, PageChangesByClickKeyAndAccelerator) {
    Book b({"&Alpha", "&Beta", "&Gamma"});
    b.Loaded();
    std::vector<std::string> events;
    b.nb->OnPageChange = [&](TUiNotebook&, int i, bool& allow) {
        events.push_back("change " + std::to_string(i));
        allow = i != 2;
    };
    b.nb->OnPageChanged = [&](TUiNotebook&, int i) { events.push_back("changed " + std::to_string(i)); };
    b.nb->OnTabClick = [&](TUiNotebook&, int i) { events.push_back("click " + std::to_string(i)); };
    b.ShowFocused();
    EXPECT_TRUE(b.nb->PageByIndex(0)->Visible());
    EXPECT_FALSE(b.nb->PageByIndex(1)->Visible());

    const TRect r1 = b.nb->TabRect(1);
    b.nb->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(r1.Left + 4, r1.Top + 4));
    EXPECT_EQ(b.nb->PageIndex(), 1);
    EXPECT_TRUE(b.nb->PageByIndex(1)->Visible());
    EXPECT_FALSE(b.nb->PageByIndex(0)->Visible());
    EXPECT_EQ(events, (std::vector<std::string>{"change 1", "changed 1", "click 1"}));

    // Refused: page, visibility and events stay.
    events.clear();
    Picture(*b.nb);
    const TRect r2 = b.nb->TabRect(2);
    b.nb->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(r2.Left + 4, r2.Top + 4));
    EXPECT_EQ(b.nb->PageIndex(), 1);
    EXPECT_TRUE(b.nb->PageByIndex(1)->Visible());
    EXPECT_EQ(events, (std::vector<std::string>{"change 2"}));

    // Keys through the command table: Left selects the previous page.
    events.clear();
    b.nb->Perform(WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(b.nb->PageIndex(), 0);
    EXPECT_TRUE(b.nb->DialogChar('b'));
    EXPECT_EQ(b.nb->PageIndex(), 1);
    EXPECT_EQ(events.back(), "click 1");

    // Disabling the active page keeps it; assigning it again raises.
    b.nb->PageByIndex(1)->SetEnabled(false);
    EXPECT_EQ(b.nb->PageIndex(), 1);
    EXPECT_THROW(b.nb->SetPageIndex(1), EInvalidPageIndex);
}

TEST(NotebookControl, SideTabsNeedTrueTypeFontsAndFontErrorsAreReported) {
    Book b({"A", "B"});
    b.Loaded();
    // The default font stands for a bitmap font of the original desktop.
    EXPECT_THROW(b.nb->SetTabOrientation(toRight), EInvalidTabFont);
    EXPECT_EQ(b.nb->TabOrientation(), toTop);
    TFont arial;
    arial.SetName("Arial");
    b.nb->SetFont(arial);
    b.nb->SetActiveTabFont(arial);
    for (int i = 0; i < 2; ++i) b.nb->PageByIndex(i)->SetFont(arial);
    b.nb->SetTabOrientation(toRight);
    EXPECT_EQ(b.nb->TabOrientation(), toRight);

    // A font change to a bitmap font: renamed and reported, not thrown
    // through the caller.
    std::vector<std::string> reported;
    TApplication& app = misc::testing::App();
    app.OnException = [&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const platform::Exception& x) {
            reported.push_back(x.Message());
        }
    };
    TFont bitmap;
    bitmap.SetName("MS Sans Serif");
    EXPECT_NO_THROW(b.nb->PageByIndex(1)->SetFont(bitmap));
    EXPECT_NO_THROW(b.nb->SetFont(bitmap));
    app.OnException = nullptr;
    EXPECT_EQ(reported, (std::vector<std::string>(2, "Invalid font. Non toTop oriented tabs require a True-Type font")));
    EXPECT_EQ(b.nb->PageByIndex(1)->Font().Name(), "Arial");
    EXPECT_EQ(b.nb->Font().Name(), "Arial");
}

TEST(NotebookControl, DisabledLabelsAreEmbossedAndOnDrawTabReplacesLabels) {
    Book b({"Enabled", "Disabled"});
    b.Loaded();
    b.nb->PageByIndex(1)->SetEnabled(false);
    TBitmap p = Picture(*b.nb);
    Keep(p, "notebook_disabled");
    const TRect t1 = b.nb->GetTabTextRect(1);
    int light = 0;
    for (int y = t1.Top; y < t1.Bottom; ++y)
        for (int x = t1.Left; x < t1.Right; ++x) {
            const TColor c = p.Pixel(x, y);
            light += GetRValue(c) + GetGValue(c) + GetBValue(c) > 3 * 0xC0 + 60;  // lighter than the face
        }
    EXPECT_GT(light, 5);
    EXPECT_EQ(DarkPixels(p, t1), 0);  // no text in the plain text colour

    std::vector<int> drawn;
    b.nb->OnDrawTab = [&](TUiNotebook& nb, int i, const std::string&, TRect& r, bool, bool) {
        drawn.push_back(i);
        EXPECT_EQ(r, nb.GetTabTextRect(i));
    };
    p = Picture(*b.nb);
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 0}));  // every tab, the enlarged active one too
    EXPECT_EQ(DarkPixels(p, b.nb->GetTabTextRect(0)), 0);
}

TEST(NotebookControl, PagesCollectionAndController) {
    Book b({"Machine &Format", ""});
    b.Loaded();
    EXPECT_EQ(b.nb->PageCollection().GetCount(), 2);
    EXPECT_EQ(b.nb->PageByIndex(0)->GetItemDisplayText("Page1"), "Machine &Format: TUiTabPage");
    EXPECT_EQ(b.nb->PageByIndex(1)->GetItemDisplayText("Page2"), "Page2: TUiTabPage");
    EXPECT_EQ(b.nb->PageByIndex(1)->BaseName(), "Page");
    EXPECT_THROW(TUiCollectibleControl::Make<TUiTabPage>(&b.form), platform::Exception);
    // Freeing a page takes it out of the notebook.
    delete b.nb->PageByIndex(1);
    EXPECT_EQ(b.nb->PageCount(), 1);
    EXPECT_EQ(b.nb->PageCollection().GetCount(), 1);

    // Creating the window finds the form's controller; a form without one fails.
    b.nb->SetVisible(true);
    EXPECT_EQ(b.nb->Controller(), b.controller);
    TForm bare(nullptr);
    auto* lone = new TUiNotebook(&bare);
    lone->SetParentControl(&bare);
    EXPECT_THROW(lone->SetVisible(true), ENoControllerAssigned);
}

TEST(NotebookControl, AClickFocusesTheFirstControlOfThePageAndTakesItsColour) {
    Book b({"One", "Two"});
    TUiTabPage* two = b.nb->PageByIndex(1);
    auto* edit = new TEdit(&b.form, two, true);
    edit->SetParentControl(two);
    edit->SetBounds(5, 5, 60, 20);
    edit->SetStyle(edit->Style() | WS_TABSTOP, edit->ExStyle());
    two->SetTabColor(clWhite);
    b.Loaded();
    b.ShowFocused();
    const TRect r = b.nb->TabRect(1);
    b.nb->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(r.Left + 4, r.Top + 4));
    misc::testing::App().ProcessMessages();
    ASSERT_EQ(b.nb->PageIndex(), 1);
    EXPECT_EQ(TWindow::FocusedHandle(), edit->Handle());
    // The notebook follows the active tab's colour and keeps doing so.
    TBitmap p = Picture(*b.nb);
    EXPECT_EQ(b.nb->Color(), clWhite);
    EXPECT_TRUE(b.nb->PageUsesTabColor());
    EXPECT_EQ(p.Pixel(r.Left + 3, r.Top + 3), Rgb(clWhite));
    b.nb->SetNotebookColor(clSilver);  // a colour set from outside ends the coupling
    EXPECT_FALSE(b.nb->PageUsesTabColor());
    EXPECT_EQ(two->TabColor(), clSilver);
}

TEST(NotebookControl, TopTabOutlinePixels) {
    Book b({"First", "Second", "Third"});
    b.Loaded();
    TBitmap p = Picture(*b.nb);
    Keep(p, "notebook_top");
    const TRect r = b.nb->TabRect(2);  // an inactive tab of the only row, away from the active one
    const TRect a = b.nb->TabRect(0);
    ASSERT_EQ(r.Left, b.nb->TabRect(1).Right);
    // The enlarged active tab covers the left edge of its neighbour.
    EXPECT_EQ(p.Pixel(a.Right, a.Top + 5), Rgb(clBtnShadow));
    EXPECT_EQ(p.Pixel(a.Right + 1, a.Top + 5), Rgb(clBlack));
    ASSERT_EQ(r.Top, 2);
    const int L = r.Left, T0 = r.Top, R = r.Right, B = r.Bottom;
    EXPECT_EQ(p.Pixel(L, T0 + 5), Rgb(clBtnHighlight));      // left edge
    EXPECT_EQ(p.Pixel(L + 5, T0), Rgb(clBtnHighlight));      // top edge
    EXPECT_EQ(p.Pixel(R - 1, T0 + 5), Rgb(clBlack));         // dark right edge
    EXPECT_EQ(p.Pixel(R - 2, T0 + 5), Rgb(clBtnShadow));     // shadow inside it
    EXPECT_EQ(p.Pixel(L + 2, B - 2), Rgb(clBtnFace));        // the tab's face
    EXPECT_EQ(p.Pixel(L, T0), Rgb(clTeal));                  // both outer corners cut
    EXPECT_EQ(p.Pixel(R - 1, T0), Rgb(clTeal));
    EXPECT_EQ(p.Pixel(L + 3, B), Rgb(clBtnHighlight));       // the page frame runs under it
    // The active tab is drawn two pixels larger, joined to the page: no frame line under it.
    EXPECT_EQ(p.Pixel(a.Left + 5, 0), Rgb(clBtnHighlight));
    EXPECT_EQ(p.Pixel(a.Left + 5, a.Bottom), Rgb(clBtnFace));
    EXPECT_EQ(p.Pixel(0, a.Bottom + 5), Rgb(clBtnHighlight));  // frame: left edge of the page area
    EXPECT_EQ(p.Pixel(299, a.Bottom + 5), Rgb(clBlack));       // right edge
}

// Side labels: the accelerator is underlined by a line along the text at
// the bottom row of the turned text cell; a doubled ampersand underlines
// nothing.
TEST(NotebookControl, SideLabelAccelerators) {
    for (TUiTabOrientation o : {toRight, toLeft}) {
        for (const char* caption : {"&Save", "Save && Exit"}) {
            Book b({caption, "x"});
            TFont arial;
            arial.SetName("Arial");
            b.nb->SetFont(arial);
            b.nb->SetActiveTabFont(arial);
            for (int i = 0; i < 2; ++i) b.nb->PageByIndex(i)->SetFont(arial);
            b.nb->SetTabOrientation(o);
            b.Loaded();
            b.nb->SetPageIndex(1);  // page 0 is drawn as an ordinary tab
            TBitmap p = Picture(*b.nb);
            Keep(p, o == toRight ? "side_accel_right" : "side_accel_left");
            const TRect tab = b.nb->TabRect(0);
            const int T = b.nb->TabHeight();
            const int h = arial.Metrics().tmHeight;
            const int bOffset = (T - h) / 2 - 1;
            const std::string text = caption[0] == '&' ? "Save" : "Save & Exit";
            const int along = (tab.Bottom - 6) - (tab.Top + 6);
            const int tw = arial.TextWidth(text);
            const int c = tw < along ? (along - tw) / 2 : 0;
            const int cw = arial.TextWidth("S");
            int dark = 0;
            for (int k = 0; k < cw; ++k) {
                const int x = o == toRight ? tab.Right - bOffset - (h - 1) : tab.Left + bOffset + (h - 1);
                const int y = o == toRight ? tab.Top + 6 + c + k : tab.Bottom - 6 - c - k;
                const TColor px = p.Pixel(x, y);
                dark += GetRValue(px) + GetGValue(px) + GetBValue(px) < 200;
            }
            if (caption[0] == '&')
                EXPECT_EQ(dark, cw) << o;
            else
                EXPECT_LT(dark, cw) << o;
        }
    }
}

TEST(NotebookControl, MinimumSizeAndScale) {
    Book b({"A", "B"});
    b.Loaded();
    b.nb->SetBounds(0, 0, 10, 100);
    EXPECT_EQ(b.nb->Width(), 20);  // top tabs need 20 pixels across
    b.nb->SetBounds(0, 0, 200, 100);
    const int t = b.nb->TabHeight();
    b.nb->ChangeScale(3, 2);
    EXPECT_EQ(b.nb->TabHeight(), (t * 3 + 1) / 2);
    EXPECT_FALSE(b.nb->TabAutoHeight());
    EXPECT_EQ(b.nb->PageByIndex(0)->Top(), b.nb->TabHeight() + 3);
}

TEST(NotebookControl, NoPagesIsAPlainRectangle) {
    misc::testing::App();
    TUiNotebook nb(nullptr);
    nb.SetLoading(true);
    nb.SetLoading(false);
    TBitmap p = Picture(nb);
    EXPECT_EQ(p.Pixel(0, 0), Rgb(clBtnFace));
    EXPECT_EQ(p.Pixel(110, 90), Rgb(clBtnFace));
}

}  // namespace
}  // namespace nv
