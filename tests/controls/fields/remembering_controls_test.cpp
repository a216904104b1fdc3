// The recent-files menu, the component state saver and the hyperlink label
// on real menus, forms and labels: where the items go and what a click does,
// when the form's state is restored and saved, and which addresses open.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/core/ui_store.h"
#include "controls/fields/ui_component_state.h"
#include "controls/fields/ui_menu_mru.h"
#include "controls/fields/ui_url.h"
#include "editor/base/ui_exceptions.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/gui/menu.h"
#include "platform/gui/qt_internal.h"
#include "platform/gui/url_opener.h"
#include "support/test_support.h"
#include "tests/controls/misc/gui_fixture.h"

namespace nv {
namespace {

using namespace platform;

std::vector<std::string> Shown(const TMenuItem& menu) {
    std::vector<std::string> out;
    for (const auto& item : menu.Items())
        if (item->Visible()) out.push_back(item->IsSeparator() ? "-" : item->Caption());
    return out;
}

struct MenuFixture {
    MenuFixture() {
        file = &main.AddMenu("&File");
        file->Add("&Open");
        exit = &file->Add("E&xit");
        store.SetFolder(dir.Path());
        store.SetIniFileName("MRU.INI");
    }
    // A recent-files menu as a form sets one up: loaded with its properties.
    TUiMenuMRU* Make(TComponent* owner, std::vector<std::string> given = {}) {
        auto* mru = new TUiMenuMRU(owner);
        mru->SetName("UiMenuMRU1");
        mru->BeginLoading();
        mru->SetMaxItems(12);
        mru->SetMenuItem(file);
        mru->SetAnchorItem(exit);
        mru->SetStore(&store);
        mru->SetItems(given);
        mru->EndLoading();
        return mru;
    }
    bool app = (misc::testing::App(), true);
    test::TempDir dir;
    TUiIniFileStore store;
    TMainMenu main;
    TMenuItem* file = nullptr;
    TMenuItem* exit = nullptr;
};

TEST(MenuMRU, ItemsStandBeforeTheAnchorAndAClickMovesOrRemoves) {
    MenuFixture f;
    TForm form(nullptr);
    form.SetName("ArtWorkshop");
    TUiMenuMRU* mru = f.Make(&form, {"/given/in/the/form"});
    EXPECT_EQ(Shown(*f.file), (std::vector<std::string>{"&Open", "E&xit"}));  // the form's names are dropped
    mru->Add("/w/a.dxf");
    mru->Add("/w/b&c.dxf");
    EXPECT_EQ(Shown(*f.file), (std::vector<std::string>{"&Open", "&1 /w/b&&c.dxf", "&2 /w/a.dxf", "-", "E&xit"}));
    std::vector<std::string> clicked;
    TUiMRUClickAction next = TUiMRUClickAction::mraMoveToTop;
    mru->OnClick = [&](TUiMenuMRU&, const std::string& text, TUiMRUClickAction& action) {
        clicked.push_back(text);
        action = next;
    };
    ASSERT_TRUE(mru->MenuItems()[2]->Click());  // the separator comes first
    EXPECT_EQ(clicked, std::vector<std::string>{"/w/a.dxf"});
    EXPECT_EQ(mru->Items(), (std::vector<std::string>{"/w/a.dxf", "/w/b&c.dxf"}));
    next = TUiMRUClickAction::mraRemove;
    ASSERT_TRUE(mru->MenuItems()[2]->Click());
    EXPECT_EQ(Shown(*f.file), (std::vector<std::string>{"&Open", "&1 /w/a.dxf", "-", "E&xit"}));
    // Kept in the store when the component goes, found again by the next one.
    delete mru;
    EXPECT_EQ(Shown(*f.file), (std::vector<std::string>{"&Open", "E&xit"}));
    EXPECT_EQ(test::ReadFile(f.dir.File("MRU.INI")), "[ArtWorkshop.UiMenuMRU1.Items]\r\nCount=1\r\n0=/w/a.dxf\r\n");
    TUiMenuMRU* again = f.Make(&form);
    EXPECT_EQ(again->Items(), std::vector<std::string>{"/w/a.dxf"});
    // At the bottom the separator leads the list.
    again->SetAddPosition(TUiMRUAddPosition::apBottom);
    EXPECT_EQ(Shown(*f.file), (std::vector<std::string>{"&Open", "E&xit", "-", "&1 /w/a.dxf"}));
}

// A form with a list that the state saver keeps, and handlers of its own.
class StateForm : public TForm {
public:
    explicit StateForm(TUiIniFileStore& store, bool active = true, std::vector<std::string> lines = {"UiMenuMRU1.Items"}) {
        SetName("StateForm");
        mru = new TUiMenuMRU(this);
        mru->SetName("UiMenuMRU1");
        mru->SetMaxItems(12);
        state = new TUiComponentState(this);
        state->BeginLoading();
        state->SetActive(active);
        state->SetStorage(&store);
        state->SetStoredProperties(lines);
        OnCreate = [this] { ++created; };
        OnCloseQuery = [this](int) {
            ++asked;
            return allowClose;
        };
        OnDestroy = [this] { ++destroyed; };
        state->EndLoading();
        DoCreate();
    }
    ~StateForm() override {
        DoDestroy();
        DestroyComponents();
    }
    TUiMenuMRU* mru;
    TUiComponentState* state;
    int created = 0, asked = 0, destroyed = 0;
    bool allowClose = true;
};

TEST(ComponentState, RestoresAtCreateSavesAtAnAcceptedCloseOrOnceAtTheEnd) {
    misc::testing::App();
    test::TempDir dir;
    TUiIniFileStore store;
    store.SetFolder(dir.Path());
    store.SetIniFileName("STATE.INI");
    const std::string file = dir.File("STATE.INI");
    int saves = 0;
    {
        StateForm form(store);
        form.state->OnSaveState = [&] { ++saves; };
        EXPECT_EQ(form.created, 1);
        EXPECT_TRUE(form.state->Restored());
        EXPECT_EQ(form.state->Section(), "StateForm");  // the form's class name
        form.mru->Add("/a");
        form.mru->Add("/b");
        // The form's own handler refuses: nothing is saved.
        form.allowClose = false;
        EXPECT_FALSE(form.OnCloseQuery(mrCancel));
        EXPECT_EQ(form.asked, 1);
        EXPECT_EQ(saves, 0);
        EXPECT_FALSE(FileExists(file));
    }
    // ... so the end saves, once.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(test::ReadFile(file), "[StateForm.UiMenuMRU1.Items]\r\nCount=2\r\nItem0=/b\r\nItem1=/a\r\n");
    {
        StateForm form(store);
        EXPECT_EQ(form.mru->Items(), (std::vector<std::string>{"/b", "/a"}));
        form.state->OnSaveState = [&] { ++saves; };
        form.mru->Add("/c");
        EXPECT_TRUE(form.OnCloseQuery(mrOk));
        EXPECT_EQ(saves, 2);
    }
    EXPECT_EQ(saves, 2);  // a closed form does not save again at its end
    EXPECT_NE(test::ReadFile(file).find("Item0=/c"), std::string::npos);
    {
        // Switched off: the form's handlers still run, nothing is restored or saved.
        StateForm form(store, false);
        EXPECT_EQ(form.created, 1);
        EXPECT_TRUE(form.mru->Items().empty());
        form.mru->Add("/z");
        EXPECT_TRUE(form.OnCloseQuery(mrOk));
        EXPECT_EQ(form.asked, 1);
    }
    EXPECT_EQ(test::ReadFile(file).find("/z"), std::string::npos);
}

TEST(ComponentState, LinesStorageAndOwnerAreChecked) {
    misc::testing::App();
    test::TempDir dir;
    auto store = std::make_unique<TUiIniFileStore>();
    store->SetFolder(dir.Path());
    {
        StateForm form(*store, true, {"UiMenuMRU1.Items", "Nobody.Items", "NoDot", "UiMenuMRU1.MaxItems"});
        EXPECT_EQ(form.state->StoredProperties(), (std::vector<std::string>{"UiMenuMRU1.Items", "UiMenuMRU1.MaxItems"}));
        // The store goes: the saver switches off.
        store.reset();
        EXPECT_FALSE(form.state->Active());
        EXPECT_EQ(form.state->Storage(), nullptr);
        // A component that goes takes its lines along.
        delete form.mru;
        EXPECT_TRUE(form.state->StoredProperties().empty());
    }
    // Only a form or frame holds a saver.
    TUiMenuMRU owner(nullptr);
    try {
        new TUiComponentState(&owner);
        FAIL();
    } catch (const EUiException& e) {
        EXPECT_EQ(e.Message(), "This component can only be used on forms");
    }
    EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(HyperlinkLabel, OpensOnlyWebAddressesAndSaysWhenItCannot) {
    misc::testing::App();
    TForm form(nullptr);
    auto* link = new TUiURL(&form, &form);
    std::vector<std::string> opened, boxes;
    bool opens = true;
    SetWebAddressOpenerForTesting([&](const std::string& url) {
        opened.push_back(url);
        return opens;
    });
    MessageHandler previous = SetMessageHandler([&](const MessageRequest& r) {
        boxes.push_back(r.text);
        return mrOk;
    });
    int clicks = 0;
    link->OnClick = [&] { ++clicks; };
    // No URL: only the click event.
    link->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(boxes.empty());
    link->SetURL("https://example.org/a?b=1&c=2");
    EXPECT_EQ(link->ShownText(), "https://example.org/a?b=1&c=2");
    link->SetLinkCaption("Our web site");
    EXPECT_EQ(link->ShownText(), "Our web site");
    link->SetLinkCaption("");
    EXPECT_EQ(link->ShownText(), "https://example.org/a?b=1&c=2");
    // A real click on the label opens the address.
    form.SetBounds(0, 0, 300, 60);
    link->SetBounds(4, 4, 250, 20);
    form.Show();
    QTest::mouseClick(WidgetOf(*link), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/a?b=1&c=2"});
    EXPECT_EQ(clicks, 2);
    struct Case {
        const char* url;
        bool handed;  // reaches the desktop's opener
    };
    for (const Case& c : {Case{"http://example.org", true}, Case{"mailto:shop@example.org", true},
                          Case{"file:///etc/passwd", false}, Case{"/usr/bin/xterm", false},
                          Case{"javascript:alert(1)", false}, Case{"http://", false}}) {
        opened.clear();
        boxes.clear();
        link->SetURL(c.url);
        link->Click();
        EXPECT_EQ(opened.size(), c.handed ? 1u : 0u) << c.url;
        EXPECT_EQ(boxes.size(), c.handed ? 0u : 1u) << c.url;
    }
    // A desktop that cannot open the address: the user is told.
    opens = false;
    boxes.clear();
    link->SetURL("https://example.org");
    link->Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Cannot open https://example.org"), std::string::npos);
    SetMessageHandler(previous);
    SetWebAddressOpenerForTesting(nullptr);
}

TEST(HyperlinkLabel, HoverAndVisitedColours) {
    misc::testing::App();
    TForm form(nullptr);
    auto* link = new TUiURL(&form, &form);
    SetWebAddressOpenerForTesting([](const std::string&) { return true; });
    EXPECT_TRUE(link->Underline());
    link->SetTextColor(clBlue);
    link->MouseEntered();
    EXPECT_EQ(link->TextColor(), ColorToRGB(clRed));
    link->MouseLeft();
    EXPECT_EQ(link->TextColor(), ColorToRGB(clBlue));
    link->SetURL("https://example.org");
    link->SetUseVisitedColor(true);
    link->SetVisitedColor(clGreen);
    link->MouseEntered();
    link->Click();
    EXPECT_EQ(link->TextColor(), ColorToRGB(clRed));  // still under the mouse
    link->MouseLeft();
    EXPECT_EQ(link->TextColor(), ColorToRGB(clGreen));
    // clNone takes the text's current colour.
    link->SetTextColor(clPurple);
    link->SetHighlightColor(clNone);
    EXPECT_EQ(link->HighlightColor(), ColorToRGB(clPurple));
    SetWebAddressOpenerForTesting(nullptr);
}

}  // namespace
}  // namespace nv
