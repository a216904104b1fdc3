// The standard controls, the menus and the multiple-document frame driven
// with real toolkit events offscreen.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QTest>
#include <QTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>
#include <gtest/gtest.h>

#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/base/strings.h"
#include "platform/gui/application.h"
#include "platform/gui/button.h"
#include "platform/gui/check_box.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/edit.h"
#include "platform/gui/list_box.h"
#include "platform/gui/mdi.h"
#include "platform/gui/memo.h"
#include "platform/gui/menu.h"
#include "platform/gui/panel.h"
#include "platform/gui/qt_internal.h"
#include "platform/gui/radio_group.h"
#include "platform/gui/static_text.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/tool_bar.h"
#include "support/test_support.h"
#include "tests/platform/gui/gui_test_app.h"

namespace nv::platform {
namespace {

QMainWindow* FrameWidget() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMainWindow*>(w); m && m->isVisible()) return m;
    return nullptr;
}

TEST(MdiFrame, DroppedFilesCloseQueryAndMenuItems) {
    testing::GuiApp();
    TMDIFrame frame;
    frame.ShowFrame();
    std::vector<std::string> dropped;
    frame.OnDropFiles = [&](const std::vector<std::string>& f) { dropped = f; };
    QMainWindow* w = FrameWidget();
    ASSERT_NE(w, nullptr);
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile("/tmp/a b.nc"), QUrl::fromLocalFile("/tmp/\xC3\xA4.nc"),
                   QUrl("http://example.invalid/x")});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QApplication::sendEvent(w, &drop);
    ASSERT_TRUE(enter.isAccepted());
    // Local files only, with the file system's bytes.
    EXPECT_EQ(dropped, (std::vector<std::string>{"/tmp/a b.nc", "/tmp/\xC3\xA4.nc"}));
    delete mime;

    int clicks = 0, popups = 0;
    TMenuItem& file = frame.Menu().AddMenu("&File");
    file.OnPopup = [&] { ++popups; };
    TMenuItem& item = file.Add("&New", [&] { ++clicks; }, "Ctrl+N");
    // A tool button follows the item it runs.
    TToolBar bar(nullptr, nullptr);
    TToolButton& button = bar.AddButton("New", "New File", &item);
    EXPECT_TRUE(item.Click());
    button.Click();
    EXPECT_EQ(clicks, 2);
    item.SetEnabled(false);
    EXPECT_FALSE(button.Enabled());
    EXPECT_FALSE(item.Click());
    button.Click();
    EXPECT_EQ(clicks, 2);

    bool allow = false, closed = false;
    frame.OnCloseQuery = [&] { return allow; };
    frame.OnClosed = [&] { closed = true; };
    frame.Close();
    EXPECT_TRUE(frame.FrameVisible());
    EXPECT_FALSE(closed);
    allow = true;
    frame.Close();
    EXPECT_FALSE(frame.FrameVisible());
    EXPECT_TRUE(closed);
}

// A scrolling bar never holds its frame wider: narrower than its row it
// takes the scroll bar's line under the buttons, and gives it back when the
// row fits again; a row that grows while the bar stays as wide does the same.
TEST(ToolBar, AScrollingRowTakesTheScrollBarsLineOnlyWhileTooNarrow) {
    testing::GuiApp();
    TMDIFrame frame;
    auto* bar = new TToolBar(&frame, nullptr, true);
    frame.TopArea().FlowChild(*bar);
    for (int i = 0; i < 3; ++i) bar->AddButton("Button " + std::to_string(i), "");
    frame.Resize(900, 500);
    frame.ShowFrame();
    QWidget* row = WidgetOf(*bar);
    QScrollBar* scroll = static_cast<QScrollArea*>(row)->horizontalScrollBar();
    QWidget* first = row->findChild<QToolButton*>();
    ASSERT_NE(first, nullptr);
    auto settled = [&](bool narrow) {
        return QTest::qWaitFor([&] {
            const int wanted = first->sizeHint().height() + 4 + (narrow ? scroll->sizeHint().height() : 0);
            return row->height() == wanted && scroll->isVisible() == narrow;
        }, 20000);
    };
    EXPECT_TRUE(settled(false));
    for (int i = 3; i < 20; ++i) bar->AddButton("Button " + std::to_string(i), "");
    EXPECT_TRUE(settled(true));
    EXPECT_EQ(WidgetOf(frame)->width(), 900);
    frame.Resize(400, 500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return WidgetOf(frame)->width() == 400; }, 20000));
    EXPECT_TRUE(settled(true));
    // The wheel turned down over the row moves it on to the right.
    scroll->setValue(0);
    const QPointF at(10, 10);
    QWheelEvent wheel(at, row->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(static_cast<QScrollArea*>(row)->viewport(), &wheel);
    EXPECT_GT(scroll->value(), 0);
    frame.Resize(2400, 500);
    EXPECT_TRUE(settled(false));
}

// New windows open inside the work area and active; Cascade keeps them
// usable; Tile Horizontal stacks full-width rows, Tile Vertical columns.
TEST(MdiFrame, NewWindowsArrangeByTheMdiRules) {
    testing::GuiApp();
    TMDIFrame frame;
    frame.Resize(1000, 700);
    frame.ShowFrame();
    QApplication::processEvents();
    std::vector<std::unique_ptr<TMDIChildWindow>> children;
    int activations = 0;
    frame.OnActiveChildChanged = [&](TMDIChildWindow*) { ++activations; };
    for (int i = 0; i < 6; ++i) {
        auto c = std::make_unique<TMDIChildWindow>(frame);
        c->Resize(700, 450);
        c->Activate();
        QApplication::processEvents();
        TRect r = c->FrameBounds();
        EXPECT_GE(r.Left, 0);
        EXPECT_GE(r.Top, 0);
        EXPECT_LE(r.Right, frame.WorkWidth()) << i;
        EXPECT_LE(r.Bottom, frame.WorkHeight()) << i;
        EXPECT_EQ(frame.ActiveChild(), c.get());
        children.push_back(std::move(c));
    }
    EXPECT_EQ(activations, 6);
    frame.Cascade();
    for (auto& c : children) {
        TRect r = c->FrameBounds();
        EXPECT_GE(r.Width(), frame.WorkWidth() * 2 / 3);
        EXPECT_GE(r.Height(), frame.WorkHeight() * 2 / 3);
        EXPECT_LE(r.Bottom, frame.WorkHeight());
    }
    children.pop_back();
    children.pop_back();
    frame.TileHorizontal();
    int top = 0;
    for (auto& c : children) {
        TRect r = c->FrameBounds();
        EXPECT_EQ(r.Left, 0);
        EXPECT_EQ(r.Width(), frame.WorkWidth());
        EXPECT_EQ(r.Top, top);
        top = r.Bottom;
    }
    EXPECT_EQ(top, frame.WorkHeight());
    frame.TileVertical();
    int left = 0;
    for (auto& c : children) {
        TRect r = c->FrameBounds();
        EXPECT_EQ(r.Top, 0);
        EXPECT_EQ(r.Height(), frame.WorkHeight());
        EXPECT_EQ(r.Left, left);
        left = r.Right;
    }
    EXPECT_EQ(left, frame.WorkWidth());
}

TEST(PopupMenu, OffersTheItemsOfOtherMenus) {
    testing::GuiApp();
    TMainMenu main;
    TMenuItem& edit = main.AddMenu("&Edit");
    int copies = 0;
    TMenuItem& copy = edit.Add("&Copy", [&] { ++copies; });
    TWindow editor;
    editor.Show();
    TPopupMenu popup;
    int asked = 0;
    popup.OnPopup = [&] { ++asked; };
    popup.SetItems({&copy});
    popup.AttachTo(editor);
    QWidget* w = WidgetOf(editor);
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w, &e);
    EXPECT_EQ(asked, 1);
    auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->actions().size(), 1);
    m->actions()[0]->trigger();
    EXPECT_EQ(copies, 1);
    m->close();
}

// Enter presses the default button, Esc cancels, a button's modal result
// closes the form; user picks run the events, settings from code do not.
TEST(StandardControls, ModalFormsButtonsAndListsByRealInput) {
    testing::GuiApp();
    TForm form;
    form.SetBounds(0, 0, 400, 300);
    auto* row = new TPanel(&form, &form);
    row->SetFlow(TFlowStyle::fsLeftToRight);
    row->SetAlign(TAlign::alBottom);
    auto* ok = new TButton(row, nullptr, "OK");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    row->FlowChild(*ok);
    auto* edit = new TEdit(&form, nullptr, true);
    edit->SetParentControl(&form);
    edit->SetAlign(TAlign::alTop);
    edit->SetVisible(true);
    auto* combo = new TComboBox(&form, &form);
    combo->SetAlign(TAlign::alTop);
    int changes = 0;
    combo->OnChange = [&] { ++changes; };
    combo->SetItems({"Mill", "Lathe"});
    combo->SetItemIndex(1);
    EXPECT_EQ(changes, 0);
    auto* list = new TListBox(&form, &form);
    list->SetAlign(TAlign::alClient);
    int clicks = 0, doubles = 0;
    list->OnClick = [&] { ++clicks; };
    list->OnDblClick = [&] { ++doubles; };
    list->SetItems({"A.NC", "B.NC"});
    list->SetItemIndex(0);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(list->ItemIndex(), 0);

    std::vector<std::function<void(TForm&)>> steps = {
        [&](TForm&) {
            edit->SetFocus();
            QTest::keyClick(WidgetOf(*edit), Qt::Key_Return);
        },
        [&](TForm&) { QTest::keyClick(WidgetOf(*edit), Qt::Key_Escape); },
        [&](TForm&) { ok->Click(); },
    };
    size_t step = 0;
    TForm::SetModalHookForTesting([&](TForm& f) { steps.at(step++)(f); });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.ShowModal(), mrCancel);
    form.OnCloseQuery = [](int) { return false; };  // the form may refuse
    TForm::SetModalHookForTesting([&](TForm& f) {
        ok->Click();
        EXPECT_EQ(f.ModalResult(), mrNone);
        f.OnCloseQuery = nullptr;
        f.SetModalResult(mrNo);
    });
    EXPECT_EQ(form.ShowModal(), mrNo);
    TForm::SetModalHookForTesting(nullptr);

    // Aligned children fill the form in the order they came.
    EXPECT_EQ(edit->Top(), 0);
    EXPECT_EQ(combo->Top(), edit->Height());
    EXPECT_EQ(list->Top(), combo->Top() + combo->Height());
    EXPECT_EQ(list->Top() + list->Height(), row->Top());
    EXPECT_EQ(row->Top() + row->Height(), form.ClientHeight());

    combo->Pick(0);
    EXPECT_EQ(changes, 1);
    list->DoubleClickItem(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubles, 1);
}

// A memo that scrolls to its end shows its last line whole, also when the
// lines turn out wider than the memo once they are laid out: the horizontal
// scroll bar they bring takes height, and the end is kept in view. Scrolling
// by hand ends the following.
TEST(StandardControls, AMemoScrolledToItsEndShowsItsLastLineWhole) {
    testing::GuiApp();
    TForm form;
    form.SetBounds(0, 0, 300, 200);
    TMemo memo(&form, &form);
    memo.SetBounds(0, 0, 240, 120);
    memo.SetWordWrap(false);
    memo.SetFixedFont(true);
    form.Show();
    auto* e = qobject_cast<QPlainTextEdit*>(WidgetOf(memo));
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(form)));
    for (const size_t width : {10u, 120u}) {
        std::string text;
        for (int i = 1; i <= 40; ++i) text += "LINE " + std::to_string(i) + std::string(width, '.') + "\r\n";
        text += "LAST";
        memo.SetText(text);
        memo.ScrollToEnd();
        QApplication::processEvents();
        const QTextCursor last = e->document()->find(QStringLiteral("LAST"));
        ASSERT_FALSE(last.isNull());
        const QRect at = e->cursorRect(last);
        EXPECT_GE(at.top(), 0) << width;
        EXPECT_LE(at.bottom(), e->viewport()->height() - 1) << width;
    }
    EXPECT_TRUE(e->horizontalScrollBar()->isVisible());
    e->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    memo.SetBounds(0, 0, 240, 100);
    QApplication::processEvents();
    EXPECT_EQ(e->verticalScrollBar()->value(), 0);
}

// A modal form or message box that closes with no window active gives the
// keyboard back to the window that was active before it, to the control
// that had the focus there, so that its keys work without a click.
TEST(StandardControls, AClosedModalGivesTheKeyboardBackToTheWindowBeforeIt) {
    testing::GuiApp();
    TForm form;
    form.SetBounds(0, 0, 300, 200);
    auto* edit = new TEdit(&form, nullptr, true);
    edit->SetParentControl(&form);
    edit->SetAlign(TAlign::alTop);
    edit->SetVisible(true);
    form.Show();
    QWidget* window = WidgetOf(form);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    WidgetOf(*edit)->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), WidgetOf(*edit));
    auto keyboardBack = [&] {
        return QTest::qWaitFor([&] { return QApplication::focusWidget() == WidgetOf(*edit); }, 2000) &&
               QApplication::activeWindow() == window;
    };
    TForm modal;
    modal.SetBounds(0, 0, 200, 100);
    TForm::SetModalHookForTesting([](TForm& f) { f.SetModalResult(mrOk); });
    EXPECT_EQ(modal.ShowModal(), int(mrOk));
    TForm::SetModalHookForTesting(nullptr);
    EXPECT_TRUE(keyboardBack());
    SetMessageHandler(MessageHandler{});
    InstallGuiServices();
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(MessageDlg("End of Program, Restart?", MsgDlgType::mtInformation, mbYesNo), int(mrNo));
    EXPECT_TRUE(keyboardBack());
    SetMessageHandler(MessageHandler{});
}

// A modeless form's close box asks first: refused, the form stays shown and
// its close handler does not run; Close goes the same way.
TEST(StandardControls, AModelessFormsCloseBoxAsksBeforeItCloses) {
    testing::GuiApp();
    TForm form;
    bool allow = false;
    int asked = 0, closed = 0;
    form.OnCloseRequest = [&] {
        ++asked;
        return allow;
    };
    form.OnClose = [&] { ++closed; };
    form.Show();
    EXPECT_FALSE(WidgetOf(form)->close());
    EXPECT_FALSE(form.Close());
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(closed, 0);
    allow = true;
    EXPECT_TRUE(form.Close());
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(closed, 1);
}

TEST(StandardControls, RadioGroupAndCheckBox) {
    testing::GuiApp();
    TForm form;
    TRadioGroup group(&form, &form, "Mode");
    group.SetItems({"Edit", "Plot", "DNC", "Notes"});
    int clicks = 0;
    group.OnClick = [&] { ++clicks; };
    group.SetItemIndex(3);
    EXPECT_EQ(clicks, 0);
    group.SetItemEnabled(1, false);
    group.ClickItem(1);  // disabled: nothing
    EXPECT_EQ(group.ItemIndex(), 3);
    group.ClickItem(2);
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    group.SetItemIndex(-1);
    EXPECT_EQ(group.ItemIndex(), -1);

    TRadioButton a(&form, &form, "Abs"), b(&form, &form, "Incr");
    a.SetChecked(true);
    b.Click();
    EXPECT_FALSE(a.Checked());
    EXPECT_TRUE(b.Checked());
    b.SetChecked(false);  // a radio may be cleared from code
    EXPECT_FALSE(b.Checked());
}

// Mnemonics render as the class library draws them: never a literal '&'.
TEST(StandardControls, StaticTextShowsMnemonicsNotAmpersands) {
    testing::GuiApp();
    struct Case {
        const char* caption;
        const char* shown;
    } cases[] = {{"User &Name", "User Name"}, {"&Password", "Password"}, {"Leading && Trailing", "Leading & Trailing"},
                 {"End &", "End "}};
    TForm form;
    TEdit edit(&form, nullptr, true);
    for (const Case& c : cases) {
        EXPECT_EQ(StripMnemonic(c.caption), c.shown);
        TStaticText t(&form, &form, c.caption);
        auto* label = static_cast<QLabel*>(WidgetOf(t));
        EXPECT_EQ(QTextDocumentFragment::fromHtml(label->text()).toPlainText().toStdString(), c.shown) << c.caption;
        t.SetFocusControl(&edit);
        EXPECT_EQ(label->buddy(), WidgetOf(edit));
    }
    TStaticText plain(&form, &form, "R&D.NC");
    plain.SetShowAccelChar(false);
    EXPECT_EQ(static_cast<QLabel*>(WidgetOf(plain))->text().toStdString(), "R&D.NC");
}

TEST(CommonDialogs, FiltersShowEachPatternOnceAndFoldersExist) {
    struct Case {
        const char* filter;
        const char* shown;
    } cases[] = {{"NC-Code files (*.TAP)|*.TAP", "NC-Code files (*.TAP)"},
                 {"NC-Code files|*.TAP;*.NC|All|*.*", "NC-Code files (*.TAP *.NC);;All (*.*)"},
                 {"Norvane Settings|*.ZVS", "Norvane Settings (*.ZVS)"}};
    for (const Case& c : cases) EXPECT_EQ(ToolkitFilter(c.filter), c.shown) << c.filter;
    test::TempDir dir;
    std::string sub = dir.Path() + "/jobs";
    ASSERT_TRUE(ForceDirectories(sub));
    EXPECT_EQ(ExistingFolderOf(sub), sub);
    // A machine folder that does not exist yet: the nearest one above it.
    EXPECT_EQ(ExistingFolderOf(sub + "/KOVAD"), sub);
    EXPECT_EQ(ExistingFolderOf(sub + "/KOVAD/deeper/"), sub);
}

// The real open dialog, typed into: Enter on a folder's name (lower case,
// no extension) opens the folder; then a file name in it is the answer.
TEST(CommonDialogs, EnterOnAFolderNameOpensItInTheOpenDialog) {
    testing::GuiApp();
    test::TempDir dir;
    ASSERT_TRUE(ForceDirectories(dir.Path() + "/jobs"));
    test::WriteFile(dir.File("jobs/part1.tap"), "%\r\n");
    SetDialogAnswersForTesting({});
    std::vector<std::string> typed = {"jobs", "part1.tap"};
    std::vector<QString> folders;
    std::vector<QString> complaints;
    // Timers of the test's own, so that no step outlives it. A complaint
    // ("… File not found") waits inside a key press, so a second timer
    // keeps it, answers it and ends the typing.
    QTimer complaintTicks;
    complaintTicks.setInterval(20);
    QObject::connect(&complaintTicks, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            complaints.push_back(box->text());
            box->done(QMessageBox::Ok);
            typed.clear();
        }
    });
    complaintTicks.start();
    QTimer ticks;
    ticks.setInterval(20);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* edit = d ? d->findChild<QLineEdit*>("fileNameEdit") : nullptr;
        if (!edit) return;
        if (typed.empty()) {
            d->reject();
            return;
        }
        folders.push_back(d->directory().absolutePath());
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, QString::fromStdString(typed.front()));
        typed.erase(typed.begin());
        QTest::keyClick(edit, Qt::Key_Return);
    });
    ticks.start();
    std::vector<std::string> files;
    EXPECT_TRUE(OpenFilesDialog("Open", dir.Path(), "NC-Code files (*.TAP)|*.TAP;*.tap", "TAP", false, files));
    EXPECT_TRUE(complaints.empty()) << complaints.front().toStdString();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[1].toStdString(), dir.Path() + "/jobs");
    EXPECT_EQ(files, std::vector<std::string>{dir.File("jobs/part1.tap")});
}

// csSimple: the list stands under the edit as far as the box's height lets
// it, never drops down, and a click on an item chooses it as a pick does;
// typing leaves no item chosen.
TEST(ComboBox, SimpleStyleShowsItsListUnderTheEdit) {
    testing::GuiApp();
    TForm form(nullptr);
    form.SetBounds(0, 0, 240, 200);
    auto* combo = new TComboBox(&form, &form, TComboBoxStyle::csSimple);
    combo->SetBounds(4, 4, 200, 150);
    combo->SetItems({"G17", "G18", "G19"});
    int changes = 0, drops = 0;
    combo->OnChange = [&] { ++changes; };
    combo->OnDropDown = [&] { ++drops; };
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(form)));
    EXPECT_TRUE(combo->HasEditPart());
    auto* box = static_cast<QComboBox*>(WidgetOf(*combo));
    QLineEdit* edit = box->lineEdit();
    ASSERT_NE(edit, nullptr);
    QAbstractItemView* list = nullptr;
    for (QAbstractItemView* v : box->findChildren<QAbstractItemView*>(Qt::FindDirectChildrenOnly))
        if (v->isVisible()) list = v;
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->y(), edit->y() + edit->height());
    EXPECT_GT(list->height(), 90);
    const QRect second = list->visualRect(list->model()->index(1, 0));
    EXPECT_TRUE(list->viewport()->rect().contains(second.center()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "G18");
    EXPECT_EQ(changes, 1);
    // Alt+Down and F4 open nothing: the list is always there.
    combo->SetFocus();
    QTest::keyClick(box, Qt::Key_F4);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(drops, 0);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, "1");
    EXPECT_EQ(combo->Text(), "G181");
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(edit->cursorPosition(), 4);
    // The edit stays a strip at the top; the list shows no choice.
    EXPECT_LT(edit->y() + edit->height(), list->y() + 1);
    EXPECT_LT(edit->height(), 30);
    EXPECT_TRUE(list->selectionModel()->selectedIndexes().isEmpty());
    // A low box shows the edit alone.
    combo->SetBounds(4, 4, 200, 24);
    QApplication::processEvents();
    EXPECT_LE(list->height(), 2);
}

// The owner-drawn styles draw every item through OnDrawItem; the variable
// one asks OnMeasureItem for each height.
TEST(ComboBox, OwnerDrawnStylesUseTheirEvents) {
    testing::GuiApp();
    TForm form(nullptr);
    auto* fixed = new TComboBox(&form, &form, TComboBoxStyle::csOwnerDrawFixed);
    auto* variable = new TComboBox(&form, &form, TComboBoxStyle::csOwnerDrawVariable);
    for (TComboBox* c : {fixed, variable}) {
        EXPECT_TRUE(c->OwnerDraw());
        EXPECT_FALSE(c->HasEditPart());
        c->SetItems({"A", "B"});
        c->OnMeasureItem = [](TComboBox*, int index, int& h) { h = 30 + index; };
        c->OnDrawItem = [](TComboBox*, TCanvas& canvas, int, const TRect& r, TOwnerDrawState) {
            canvas.FillRect(r, 0x00FF00);
        };
    }
    EXPECT_EQ(fixed->MeasureItem(1), 16);
    EXPECT_EQ(variable->MeasureItem(1), 31);
    TBitmap picture(20, 20);
    variable->DrawItem(picture.Canvas(), 0, TRect{0, 0, 20, 20}, {});
    EXPECT_EQ(picture.Canvas().Pixel(10, 10), TColor(0x00FF00));
}

}  // namespace
}  // namespace nv::platform
