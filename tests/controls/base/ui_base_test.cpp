#include <QTest>
#include <gtest/gtest.h>

#include "editor/base/ui_exceptions.h"
#include "controls/base/ui_base.h"
#include "controls/base/ui_custom_edit.h"
#include "platform/base/datetime.h"
#include "platform/base/message_box.h"
#include "platform/gui/qt_internal.h"
#include "tests/platform/gui/gui_test_app.h"

namespace nv {
namespace {

using namespace platform;

class UiBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::GuiApp();
        SetMessageHandler([this](const MessageRequest& r) {
            boxes.push_back(r);
            return int(mrOk);
        });
    }
    void TearDown() override {
        SetMessageHandler(MessageHandler{});
        SetNowForTesting(0);
    }
    static void Pump() {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    std::vector<MessageRequest> boxes;
};

TEST_F(UiBaseTest, ControllerDefaultsAndEpochRange) {
    SetNowForTesting(EncodeDate(2026, 5, 1));
    TForm form;
    auto* c = new TUiController(&form);
    EXPECT_EQ(c->Epoch(), 2000);
    EXPECT_EQ(c->EntryOptions(), (TUiBaseEFOptions{TUiBaseEFOption::efoAutoSelect, TUiBaseEFOption::efoBeepOnError,
                                                   TUiBaseEFOption::efoInsertPushes}));
    EXPECT_TRUE(c->InsertMode());
    EXPECT_FALSE(c->ErrorPending());
    ASSERT_NE(c->EntryCommands().GetCommandTable("Default"), nullptr);
    EXPECT_TRUE(c->EntryCommands().GetCommandTable("Default")->Active());
    EXPECT_FALSE(c->EntryCommands().GetCommandTable("WordStar")->Active());
    struct Case {
        int set, expect;
    } cases[] = {{1599, 2000}, {4000, 2000}, {0, 2000}, {1600, 1600}, {3999, 3999}};
    for (const Case& k : cases) {
        c->SetEpoch(2000);
        c->SetEpoch(k.set);
        EXPECT_EQ(c->Epoch(), k.expect) << k.set;
    }
    c->SetEpoch(1999);
    c->OnGetEpoch = [](TComponent*, int& e) { e += 100; };
    EXPECT_EQ(c->Epoch(), 2099);
    EXPECT_EQ(c->About(), "v3.06");
}

TEST_F(UiBaseTest, ControllerWindowDeliversNotificationsInPostingOrderAndContainsErrors) {
    TForm form;
    auto* c = new TUiController(&form);
    auto* field = new TUiCustomControlEx(&form);
    auto* other = new TUiCustomControlEx(&form);
    std::vector<std::string> got;
    c->OnPreEdit = [&](TComponent* s, TWinControl* losing) {
        got.push_back(std::string("pre ") + (s == field ? "field" : "?") + (losing == other ? " other" : " none"));
    };
    c->OnPostEdit = [&](TComponent* s, TWinControl* gaining) {
        got.push_back(std::string("post ") + (s == field ? "field" : "?") + (gaining ? " other" : " none"));
    };
    c->OnDelayNotify = [&](TComponent* s, uint16_t code) {
        got.push_back("delay " + std::to_string(code));
        if (code == 9) throw platform::Exception("Bad value");
    };
    EXPECT_FALSE(c->HandleAllocated());
    c->DoOnPreEdit(field, other);
    c->DoOnPostEdit(field, nullptr);
    PostMessage(c->GetHandle(), UIM_DELAYNOTIFY, MakeWParam(7, 99), intptr_t(field->Handle()));
    PostMessage(c->GetHandle(), UIM_DELAYNOTIFY, 9, 0);
    EXPECT_TRUE(got.empty());  // nothing before the current message completes
    Pump();
    EXPECT_EQ(got, (std::vector<std::string>{"pre field other", "post field none", "delay 7", "delay 9"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Bad value.");

    // Errors of a field: the event when assigned, else a box with the text.
    c->DoOnError(field, 5, "Out of range");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].type, MsgDlgType::mtError);
    EXPECT_EQ(boxes[1].buttons, uint32_t(mbOK));
    int seen = 0;
    c->OnError = [&](TComponent*, uint16_t code, const std::string&) { seen = code; };
    c->DoOnError(field, 5, "Out of range");
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(boxes.size(), 2u);
    bool asked = false;
    c->OnIsSpecialControl = [&](TComponent*, TWinControl* ctl, bool& special) {
        asked = true;
        special = ctl == other;
    };
    EXPECT_TRUE(c->IsSpecialControl(other->Handle()));
    EXPECT_FALSE(c->IsSpecialControl(field->Handle()));
    EXPECT_TRUE(asked);
}

TEST_F(UiBaseTest, ControlFindsItsControllerWhenItsWindowIsCreated) {
    TForm form;
    auto* lonely = new TUiCustomControlEx(&form);
    lonely->SetParentControl(&form);
    EXPECT_THROW(lonely->HandleNeeded(), ENoControllerAssigned);
    try {
        lonely->HandleNeeded();
    } catch (const ENoControllerAssigned& e) {
        EXPECT_EQ(e.Message(), "No Controller assigned");
    }

    // A controller set beforehand is kept, wherever it lives.
    TForm mainForm;
    auto* mainController = new TUiController(&mainForm);
    auto* preset = new TUiCustomControlEx(&form);
    preset->SetController(mainController);
    preset->HandleNeeded();
    EXPECT_EQ(preset->Controller(), mainController);

    // A controller dropped on the form is adopted; two: the first in component order.
    auto* first = new TUiController(&form);
    EXPECT_EQ(lonely->Controller(), first);
    new TUiController(&form);
    auto* later = new TUiCustomControlEx(&form);
    later->HandleNeeded();
    EXPECT_EQ(later->Controller(), first);
    delete first;
    EXPECT_FALSE(later->ControllerAssigned());
    delete mainController;
    EXPECT_EQ(preset->Controller(), nullptr);
}

TEST_F(UiBaseTest, FocusNotificationsArriveAfterTheChangeAndWheelCarriesItsData) {
    TForm form;
    new TUiController(&form);
    auto* a = new TUiCustomControlEx(&form);
    auto* b = new TUiCustomControlEx(&form);
    for (auto* c : {a, b}) c->SetParentControl(&form);
    a->SetBounds(0, 0, 40, 20);
    b->SetBounds(50, 0, 40, 20);
    for (auto* c : {a, b}) c->SetVisible(true);
    form.SetBounds(0, 0, 100, 40);
    form.SetVisible(true);
    (void)QTest::qWaitForWindowExposed(WidgetOf(form));
    a->SetFocus();
    Pump();
    std::vector<std::string> log;
    a->AfterExit = [&] { log.push_back(std::string("a exit, b focused ") + (b->Focused() ? "yes" : "no")); };
    b->AfterEnter = [&] { log.push_back("b enter"); };
    b->SetFocus();
    EXPECT_TRUE(log.empty());
    Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"a exit, b focused yes", "b enter"}));

    TShiftState shift;
    int16_t delta = 0, x = 0, y = 0;
    b->OnMouseWheel = [&](TComponent*, TShiftState s, int16_t d, int16_t px, int16_t py) {
        shift = s;
        delta = d;
        x = px;
        y = py;
    };
    b->Perform(WM_MOUSEWHEEL, uintptr_t(MK_SHIFT) | (uintptr_t(uint16_t(int16_t(-120))) << 16), MakeLParam(300, 200));
    EXPECT_EQ(shift, ssShift);
    EXPECT_EQ(delta, -120);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
}

TEST_F(UiBaseTest, AttachedLabelSitsAboveTheControlAndFollowsIt) {
    TForm form;
    new TUiController(&form);
    auto* ctl = new TUiCustomControlEx(&form);
    ctl->SetName("Field");
    ctl->SetParentControl(&form);
    ctl->SetBounds(20, 40, 60, 20);
    ctl->SetVisible(true);
    form.SetBounds(0, 0, 200, 100);
    form.SetVisible(true);
    ctl->LabelInfo().SetVisible(true);
    TUiAttachedLabel* label = ctl->LabelInfo().Label();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Name(), "FieldLabel1");
    EXPECT_EQ(label->Caption(), "FieldLabel1");
    EXPECT_EQ(label->Owner(), &form);
    EXPECT_EQ(label->FocusControl(), ctl);
    EXPECT_TRUE(label->AutoSize());
    EXPECT_EQ(label->Left(), 20);
    EXPECT_EQ(label->Top() + label->Height(), 40);
    Pump();

    ctl->LabelInfo().SetOffsets(5, -2);
    EXPECT_EQ(label->Left(), 25);
    EXPECT_EQ(label->Top() + label->Height(), 38);
    // Moving the control moves the label with the same offsets.
    ctl->SetBounds(100, 60, 60, 20);
    Pump();
    EXPECT_EQ(label->Left(), 105);
    EXPECT_EQ(label->Top() + label->Height(), 58);
    // Moving the label changes the offsets.
    label->SetBounds(90, 10, label->Width(), label->Height());
    Pump();
    EXPECT_EQ(ctl->LabelInfo().OffsetX(), -10);
    EXPECT_EQ(ctl->LabelInfo().OffsetY(), 10 + label->Height() - 60);
    // Visibility follows; a destroyed label clears the flag.
    ctl->SetVisible(false);
    EXPECT_FALSE(label->ControlVisible());
    ctl->SetVisible(true);
    EXPECT_TRUE(label->ControlVisible());
    delete label;
    EXPECT_FALSE(ctl->LabelInfo().Visible());
    EXPECT_EQ(ctl->LabelInfo().Label(), nullptr);
    // Visible without a label cannot follow the control.
    ctl->LabelInfo().MarkVisible(true);
    EXPECT_THROW(ctl->SetVisible(false), EUiException);
}

TEST_F(UiBaseTest, EditBaseTakesTheControllerAndAFixedSizeLabel) {
    TForm form;
    auto* edit = new TUiCustomEdit(&form, &form);
    edit->SetName("Search");
    edit->SetParentControl(&form);
    EXPECT_THROW(edit->HandleNeeded(), ENoControllerAssigned);
    auto* c = new TUiController(&form);
    EXPECT_EQ(edit->Controller(), c);
    edit->SetBounds(10, 30, 80, 22);
    edit->SetVisible(true);
    edit->LabelInfo().SetVisible(true);
    ASSERT_NE(edit->LabelInfo().Label(), nullptr);
    EXPECT_FALSE(edit->LabelInfo().Label()->AutoSize());
    EXPECT_EQ(edit->LabelInfo().Label()->Top() + edit->LabelInfo().Label()->Height(), 30);
    delete c;
    EXPECT_FALSE(edit->ControllerAssigned());
}

struct Page : TUiCollectibleControl {
    using TUiCollectibleControl::TUiCollectibleControl;
};
struct OtherItem : TUiCollectibleControl {
    using TUiCollectibleControl::TUiCollectibleControl;
};

TEST_F(UiBaseTest, CollectionsCheckOwnersAndItemClasses) {
    TForm form;
    EXPECT_THROW(TUiCollection(&form, ItemClassOf<Page>()), platform::Exception);
    try {
        TUiCollection bad(&form, ItemClassOf<Page>());
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "Owner must be a TUiComponent or TUiCustomComponent descendant");
    }
    auto* book = new TUiCustomControl(&form);
    try {
        TUiCollectibleControl::Make<Page>(book);
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "No collection exists in the owner component");
    }
    int changes = 0;
    {
        TUiCollection pages(book, ItemClassOf<Page>());
        pages.OnChanged = [&] { ++changes; };
        Page* p1 = TUiCollectibleControl::Make<Page>(book);
        Page* p2 = TUiCollectibleControl::Make<Page>(book);
        p1->SetName("Page1");
        p2->SetName("page2");
        EXPECT_EQ(changes, 2);
        try {
            TUiCollectibleControl::Make<OtherItem>(book);
            FAIL();
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.Message(), "No collection found for this type");
        }
        EXPECT_EQ(pages.GetCount(), 2);
        EXPECT_EQ(pages.ItemByName("Page1"), p1);
        EXPECT_EQ(pages.ItemByName("Page2"), nullptr);  // exact comparison
        EXPECT_EQ(book->StreamedChildren(), (std::vector<TComponent*>{p1, p2}));
        pages.SetStored(false);
        EXPECT_TRUE(book->StreamedChildren().empty());
        delete p1;
        EXPECT_EQ(pages.GetCount(), 1);
        EXPECT_EQ(book->ComponentCount(), 1);
    }
    // The collection freed its items with it.
    EXPECT_EQ(book->ComponentCount(), 0);
}

}  // namespace
}  // namespace nv
