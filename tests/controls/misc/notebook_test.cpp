#include <gtest/gtest.h>

#include <map>

#include "tests/controls/misc/misc_print.h"
#include "editor/base/ui_exceptions.h"
#include "controls/misc/notebook_model.h"

namespace nv::misc {
namespace {

// 7 pixels a character unless a caption has a width of its own; heights per font.
class FixedMeasurer : public TabTextMeasurer {
public:
    std::map<std::string, int> widths;
    std::map<int, int> heights;
    int TextWidth(int, const std::string& text) override {
        auto it = widths.find(text);
        return it != widths.end() ? it->second : 7 * static_cast<int>(text.size());
    }
    int TextHeight(int font, const std::string&) override {
        auto it = heights.find(font);
        return it != heights.end() ? it->second : 13;
    }
};

class FakeHost : public NotebookHost {
public:
    std::vector<std::string> log;
    bool focused = true;
    bool canFocus = true;
    bool controlInside = true;
    bool tabStopOnPage = true;
    std::map<int, bool> trueType;
    std::map<int, std::string> fontNames;
    int invalidations = 0;
    std::vector<TRect> rects;

    void ReleaseFocusInside() override { log.push_back("release"); }
    void ShowPage(int i) override { log.push_back("show " + std::to_string(i)); }
    void HidePage(int i) override { log.push_back("hide " + std::to_string(i)); }
    void DestroyPageWindow(int i) override { log.push_back("destroy " + std::to_string(i)); }
    void Invalidate() override { ++invalidations; }
    void Refresh() override { ++invalidations; }
    void InvalidateRect(const TRect& r) override { rects.push_back(r); }
    bool Focused() override { return focused; }
    bool CanFocus() override { return canFocus; }
    void TakeFocus() override {
        log.push_back("focus");
        focused = true;
    }
    void CancelMode() override { log.push_back("cancel"); }
    bool FocusFirstControlInside() override {
        if (controlInside) log.push_back("focus control");
        return controlInside;
    }
    bool FocusFirstTabStopOn(int i) override {
        if (tabStopOnPage) log.push_back("focus control on " + std::to_string(i));
        return tabStopOnPage;
    }
    bool FontIsTrueType(int font) override {
        auto it = trueType.find(font);
        return it == trueType.end() || it->second;
    }
    void SetFontName(int font, const std::string& name) override { fontNames[font] = name; }
    bool WindowExists() override { return true; }
};

struct Fixture {
    FakeHost host;
    FixedMeasurer measurer;
    NotebookModel nb{host};
    std::vector<std::string> events;

    explicit Fixture(int pages, int defaultPage = 0) {
        nb.SetLoading(true);
        for (int i = 0; i < pages; ++i) nb.AddPage("Page" + std::to_string(i));
        nb.SetDefaultPageIndex(defaultPage);
        nb.OnPageChange = [this](int i, bool&) { events.push_back("change " + std::to_string(i)); };
        nb.OnPageChanged = [this](int i) { events.push_back("changed " + std::to_string(i)); };
        nb.OnTabClick = [this](int i) { events.push_back("click " + std::to_string(i)); };
        nb.Loaded(measurer);
        host.log.clear();
    }
    // Tab rectangles as the painting stores them.
    void Place() {
        nb.RunLayout(measurer);
        std::vector<TabLayoutPage> plain(nb.Pages().begin(), nb.Pages().end());
        for (const PlacedTab& t : PlaceTabs(nb.Layout(), plain, nb.LayoutState())) nb.Pages()[t.Page].TabRect = t.Rect;
    }
};

TEST(NotebookPageIndex, LoadingSelectsTheDefaultPageWithoutEvents) {
    Fixture f(3, 1);
    EXPECT_EQ(f.nb.PageIndex(), 1);
    EXPECT_TRUE(f.events.empty());

    FakeHost host;
    NotebookModel nb(host);
    nb.SetLoading(true);
    for (int i = 0; i < 3; ++i) nb.AddPage("P");
    nb.SetDefaultPageIndex(2);
    nb.SetConserveResources(true);
    EXPECT_TRUE(host.log.empty());  // no windows while reading
    FixedMeasurer m;
    nb.Loaded(m);
    EXPECT_EQ(host.log, (std::vector<std::string>{"hide 0", "destroy 0", "hide 1", "destroy 1", "release", "show 2"}));

    NotebookModel bad(host);
    bad.SetLoading(true);
    bad.AddPage("A");
    bad.AddPage("B");
    bad.Pages()[1].Enabled = false;
    bad.SetDefaultPageIndex(1);
    EXPECT_THROW(bad.Loaded(m), EInvalidPageIndex);
}

TEST(NotebookPageIndex, AcceptedChangeRunsTheStepsInOrder) {
    Fixture f(3);
    f.nb.Pages()[2].HelpContext = 77;
    f.nb.Pages()[2].Hint = "third";
    f.nb.SetPageIndex(2);
    EXPECT_EQ(f.nb.PageIndex(), 2);
    EXPECT_EQ(f.events, (std::vector<std::string>{"change 2", "changed 2"}));
    EXPECT_EQ(f.host.log, (std::vector<std::string>{"release", "show 2", "hide 0"}));
    EXPECT_EQ(f.nb.HelpContext(), 77);
    EXPECT_EQ(f.nb.Hint(), "third");

    // The same index again: nothing at all.
    f.events.clear();
    f.host.log.clear();
    f.nb.SetPageIndex(2);
    EXPECT_TRUE(f.events.empty());
    EXPECT_TRUE(f.host.log.empty());
}

TEST(NotebookPageIndex, RefusalLeavesPageAndFocus) {
    Fixture f(3);
    f.nb.OnPageChange = [&](int i, bool& allow) {
        f.events.push_back("change " + std::to_string(i));
        allow = false;
    };
    EXPECT_NO_THROW(f.nb.SetPageIndex(1));
    EXPECT_EQ(f.nb.PageIndex(), 0);
    EXPECT_EQ(f.events, (std::vector<std::string>{"change 1"}));
    EXPECT_TRUE(f.host.log.empty());  // no focus release, no page shown or hidden

    // A click on the refused tab skips the inherited handling and OnTabClick.
    f.Place();
    TRect r = f.nb.Pages()[1].TabRect;
    EXPECT_FALSE(f.nb.MouseDown({r.Left + 3, r.Top + 3}));
    EXPECT_EQ(f.events.back(), "change 1");
}

TEST(NotebookPageIndex, NestedAssignmentFromAHandlerIsIgnored) {
    Fixture f(3);
    f.nb.OnPageChange = [&](int, bool&) { f.nb.SetPageIndex(2); };
    f.nb.SetPageIndex(1);
    EXPECT_EQ(f.nb.PageIndex(), 1);
    f.nb.OnPageChange = nullptr;
    f.nb.OnPageChanged = [&](int) { f.nb.SetPageIndex(0); };
    f.nb.SetPageIndex(2);
    EXPECT_EQ(f.nb.PageIndex(), 0);  // the guard is cleared before OnPageChanged
}

TEST(NotebookPageIndex, UnselectablePagesRaise) {
    Fixture f(3);
    try {
        f.nb.SetPageIndex(3);
        ADD_FAILURE();
    } catch (const EInvalidPageIndex& e) {
        EXPECT_EQ(e.Message(), "Invalid page index value");
    }
    EXPECT_THROW(f.nb.SetPageIndex(-1), EInvalidPageIndex);
    f.nb.SetPageVisible(2, false);
    EXPECT_THROW(f.nb.SetPageIndex(2), EInvalidPageIndex);

    // Disabling the active page keeps it; the same index then raises, another
    // selectable one changes normally.
    f.nb.SetPageEnabled(0, false);
    EXPECT_EQ(f.nb.PageIndex(), 0);
    EXPECT_THROW(f.nb.SetPageIndex(0), EInvalidPageIndex);
    f.events.clear();
    f.nb.SetPageIndex(1);
    EXPECT_EQ(f.nb.PageIndex(), 1);
    EXPECT_EQ(f.events, (std::vector<std::string>{"change 1", "changed 1"}));
    // The old page was not selectable, so it was not hidden again.
    EXPECT_EQ(f.host.log, (std::vector<std::string>{"release", "show 1"}));

    // Design mode: disabled and hidden pages are selectable, no events.
    f.nb.SetDesignMode(true);
    f.events.clear();
    f.nb.SetPageIndex(2);
    EXPECT_EQ(f.nb.PageIndex(), 2);
    EXPECT_TRUE(f.events.empty());
}

TEST(NotebookPageIndex, ConserveResourcesDestroysThePageLeftBehind) {
    Fixture f(3);
    f.nb.SetConserveResources(true);
    EXPECT_EQ(f.host.log, (std::vector<std::string>{"destroy 1", "destroy 2"}));
    f.host.log.clear();
    f.nb.SetPageIndex(1);
    EXPECT_EQ(f.host.log, (std::vector<std::string>{"release", "show 1", "hide 0", "destroy 0"}));
}

TEST(NotebookSelectable, NextAndPrevWrapAndSkip) {
    Fixture f(5);
    f.nb.SetPageEnabled(1, false);
    f.nb.SetPageVisible(3, false);
    struct Case { int from, next, prev; };
    for (Case c : {Case{0, 2, 4}, Case{4, 0, 2}, Case{2, 4, 0}, Case{-1, 0, 4}, Case{9, 0, 4}}) {
        EXPECT_EQ(f.nb.NextSelectable(c.from), c.next) << c.from;
        EXPECT_EQ(f.nb.PrevSelectable(c.from), c.prev) << c.from;
    }
    Fixture g(3, 2);
    g.nb.SetPageEnabled(0, false);
    g.nb.SetPageEnabled(1, false);
    EXPECT_EQ(g.nb.NextSelectable(2), -1);
    // Home with only the last page selectable, End with only page 0: nothing.
    g.host.log.clear();
    g.nb.KeyCommand(42);
    EXPECT_EQ(g.nb.PageIndex(), 2);
    EXPECT_TRUE(g.host.log.empty());
    Fixture h(3);
    h.nb.SetPageEnabled(1, false);
    h.nb.SetPageEnabled(2, false);
    h.nb.KeyCommand(16);
    EXPECT_EQ(h.nb.PageIndex(), 0);
}

TEST(NotebookKeys, CommandsFollowTheOrientation) {
    struct Case { TUiTabOrientation o; int command; int expected; };
    // From page 1 of 3.
    const Case cases[] = {
        {toTop, 46, 0},    {toTop, 55, 2},    {toTop, 73, 1},    {toTop, 15, 1},
        {toBottom, 46, 0}, {toBottom, 55, 2}, {toBottom, 15, 1},
        {toRight, 73, 0},  {toRight, 15, 2},  {toRight, 46, 1},  {toRight, 55, 1},
        {toLeft, 73, 2},   {toLeft, 15, 0},   {toLeft, 46, 1},   {toLeft, 55, 1},
        {toTop, 42, 0},    {toLeft, 16, 2},
    };
    for (const Case& c : cases) {
        Fixture f(3, 1);
        f.nb.SetTabOrientation(c.o, f.measurer);
        f.Place();
        EXPECT_TRUE(f.nb.KeyCommand(c.command));
        EXPECT_EQ(f.nb.PageIndex(), c.expected) << c.o << " " << c.command;
    }
    Fixture f(3);
    EXPECT_FALSE(f.nb.KeyCommand(0));
    int user = 0;
    f.nb.OnUserCommand = [&](int c) { user = c; };
    EXPECT_TRUE(f.nb.KeyCommand(300));
    EXPECT_EQ(user, 300);
}

TEST(NotebookKeys, UpOnTopTabsMovesToTheTabInTheRowBehind) {
    Fixture f(4);
    f.nb.Layout().Width = 104;  // two 47-pixel tabs a row
    f.nb.SetTabRowCount(2, f.measurer);
    f.Place();
    ASSERT_EQ(f.nb.LayoutState().RowsInUse, 2);
    // Page 0 is in row 0 (front); rows 0 and 1 hold pages 0,1 and 2,3.
    EXPECT_EQ(f.nb.Pages()[2].TabRow, 1);
    f.nb.KeyCommand(73);
    EXPECT_EQ(f.nb.PageIndex(), 2);
    f.Place();
    f.nb.KeyCommand(73);
    EXPECT_EQ(f.nb.PageIndex(), 0);
}

TEST(NotebookMouse, ClicksOnTabs) {
    Fixture f(3);
    f.nb.SetPageEnabled(2, false);
    f.Place();
    auto inside = [&](int i) {
        TRect r = f.nb.Pages()[i].TabRect;
        return TPoint{r.Left + 2, r.Top + 2};
    };
    // A disabled tab: only OnTabClick.
    EXPECT_TRUE(f.nb.MouseDown(inside(2)));
    EXPECT_EQ(f.events, (std::vector<std::string>{"click 2"}));
    EXPECT_EQ(f.nb.PageIndex(), 0);

    // Another control keeps the focus: cancel mode, no change, no click.
    f.events.clear();
    f.host.focused = false;
    EXPECT_FALSE(f.nb.MouseDown(inside(1)));
    EXPECT_EQ(f.host.log, (std::vector<std::string>{"cancel"}));
    EXPECT_TRUE(f.events.empty());

    // Accepted: the first control inside gets the focus, then OnTabClick.
    f.host.focused = true;
    f.host.log.clear();
    EXPECT_TRUE(f.nb.MouseDown(inside(1)));
    EXPECT_EQ(f.nb.PageIndex(), 1);
    EXPECT_EQ(f.events, (std::vector<std::string>{"change 1", "changed 1", "click 1"}));
    EXPECT_EQ(f.host.log.back(), "focus control");

    // Without a control to focus the notebook takes the focus.
    f.host.controlInside = false;
    f.host.log.clear();
    f.nb.MouseDown(inside(0));
    EXPECT_EQ(f.host.log.back(), "focus");

    // The active tab: focus and OnTabClick.
    f.events.clear();
    f.nb.MouseDown(inside(0));
    EXPECT_EQ(f.events, (std::vector<std::string>{"click 0"}));
}

TEST(NotebookAccelerators, CaptionsChooseThePage) {
    EXPECT_TRUE(IsAccelerator('f', "Machine &Format"));
    EXPECT_FALSE(IsAccelerator('e', "Save && Exit"));
    EXPECT_TRUE(IsAccelerator('x', "Save && E&xit"));
    EXPECT_FALSE(IsAccelerator('a', "Page"));

    Fixture f(3);
    f.nb.SetPageCaption(1, "&Setup");
    f.nb.SetPageCaption(2, "&Second");
    EXPECT_TRUE(f.nb.DialogChar('s'));  // the scan starts after the active page
    EXPECT_EQ(f.nb.PageIndex(), 1);
    EXPECT_EQ(f.events.back(), "click 1");
    EXPECT_EQ(f.host.log.back(), "focus control on 1");
    EXPECT_TRUE(f.nb.DialogChar('S'));
    EXPECT_EQ(f.nb.PageIndex(), 2);

    f.nb.SetPageCaption(1, "Plain");
    f.host.log.clear();
    EXPECT_TRUE(f.nb.DialogChar('s'));  // the active page itself: focus only
    EXPECT_EQ(f.nb.PageIndex(), 2);
    EXPECT_EQ(f.host.log, (std::vector<std::string>{"focus"}));
    f.nb.SetPageCaption(1, "&Setup");
    f.nb.SetPageVisible(1, false);
    EXPECT_FALSE(f.nb.DialogChar('s'));  // the first match is a hidden page
    f.nb.SetPageVisible(1, true);
    f.nb.SetEnabled(false);
    EXPECT_FALSE(f.nb.DialogChar('s'));
}

TEST(NotebookFonts, SideTabsNeedTrueTypeFonts) {
    Fixture f(2);
    f.host.trueType[1] = false;
    EXPECT_THROW(f.nb.SetTabOrientation(toRight, f.measurer), EInvalidTabFont);
    EXPECT_EQ(f.nb.Layout().Orientation, toTop);
    EXPECT_TRUE(f.host.fontNames.empty());

    f.nb.SetDesignMode(true);
    f.nb.SetTabOrientation(toRight, f.measurer);
    EXPECT_EQ(f.nb.Layout().Orientation, toRight);
    EXPECT_EQ(f.host.fontNames[1], "Arial");

    // A font change on a side notebook: renamed first, then raised.
    f.host.fontNames.clear();
    f.host.trueType[kActiveTabFont] = false;
    EXPECT_THROW(f.nb.NotebookFontChanged(), EInvalidTabFont);
    EXPECT_EQ(f.host.fontNames[kActiveTabFont], "Arial");
    EXPECT_THROW(f.nb.PageFontChanged(1), EInvalidTabFont);
    EXPECT_NO_THROW(f.nb.PageFontChanged(0));
}

TEST(NotebookColors, NotebookColourAndTabColours) {
    Fixture f(2);
    f.nb.SetColorFromPainting(clWhite);
    EXPECT_TRUE(f.nb.PageUsesTabColor());
    EXPECT_EQ(f.nb.Pages()[0].TabColor, clBtnFace);
    f.nb.SetColor(clTeal);
    EXPECT_FALSE(f.nb.PageUsesTabColor());
    EXPECT_EQ(f.nb.Pages()[0].TabColor, clTeal);
    EXPECT_EQ(f.nb.Pages()[1].TabColor, clTeal);
}

}  // namespace
}  // namespace nv::misc
