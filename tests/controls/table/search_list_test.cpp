// The incremental-search list with real keys: the search waits for the key
// delay, finds the first item of a run whatever the case, leaves the
// selection alone when nothing matches, and a click copies an item.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/table/search_list.h"
#include "platform/gui/qt_internal.h"
#include "tests/controls/misc/gui_fixture.h"

namespace nv {
namespace {

using namespace platform;

void Pump() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

TEST(SearchList, FindsTheFirstOfARunAfterTheKeyDelay) {
    misc::testing::App();
    TForm form(nullptr);
    new TUiController(&form);
    auto* list = new TUiSearchList(&form, &form);
    list->SetBounds(0, 0, 300, 200);
    list->Edit().SetKeyDelay(250);
    list->Edit().SetShowResults(false);
    list->SetItems({"Gamma", "beta", "Alpha", "Beta2"});
    EXPECT_EQ(list->Items(), (std::vector<std::string>{"Alpha", "beta", "Beta2", "Gamma"}));
    EXPECT_EQ(list->FindPrefix("BE"), 1);
    EXPECT_EQ(list->FindPrefix("X"), -1);
    EXPECT_EQ(list->IndexOf("GAMMA"), 3);
    form.SetBounds(0, 0, 320, 220);
    form.Show();
    list->Edit().SetFocus();
    Pump();
    QWidget* edit = WidgetOf(list->Edit());
    QTest::keyClicks(edit, "BE");
    Pump();
    // Not yet: the search waits for the delay after the last key.
    EXPECT_TRUE(list->Edit().SearchPending());
    EXPECT_EQ(list->GetItemIndex(), -1);
    for (int i = 0; i < 2000 && list->GetItemIndex() < 0; ++i) QTest::qWait(10);
    EXPECT_EQ(list->SelectedText(), "beta");
    EXPECT_EQ(list->Edit().Text(), "BE");  // results are not shown in the edit
    // No item begins with BEX: the selection stays.
    QTest::keyClicks(edit, "X");
    for (int i = 0; i < 2000 && list->Edit().SearchPending(); ++i) QTest::qWait(10);
    EXPECT_EQ(list->SelectedText(), "beta");
    // A click on an item puts its text into the edit.
    list->ListBox().ClickItem(3);
    EXPECT_EQ(list->Edit().Text(), "Gamma");
}

TEST(SearchList, ShowingResultsCompletesTheTypedText) {
    misc::testing::App();
    TForm form(nullptr);
    new TUiController(&form);
    auto* list = new TUiSearchList(&form, &form);
    list->SetItems({"Alpha", "Gamma"});
    list->Edit().SetText("ga");
    list->Edit().SetModified(true);
    list->Edit().ExecuteSearch();
    EXPECT_EQ(list->GetItemIndex(), 1);
    EXPECT_EQ(list->Edit().Text(), "Gamma");
    EXPECT_EQ(list->Edit().SelStart(), 2);
    EXPECT_EQ(list->Edit().SelLength(), 3);
    EXPECT_FALSE(list->Edit().Modified());
}

}  // namespace
}  // namespace nv
