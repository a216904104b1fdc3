// The operations manager and the operation history under the offscreen
// platform, driven through their own menus, grid and pages with real keys:
// an operation file loaded, edited, saved and read back byte for byte; an
// operation picked from the history and one removed from it.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "controls/misc/notebook.h"
#include "controls/table/search_list.h"
#include "controls/table/table_grid.h"
#include "plot_test_app.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/gui/button.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/component.h"
#include "platform/gui/edit.h"
#include "platform/gui/menu.h"
#include "platform/gui/qt_internal.h"
#include "platform/gui/tool_bar.h"
#include "plotter/op_history_dlg.h"
#include "plotter/operations_dlg.h"
#include "plotter/plot_window.h"
#include "shell/core/shared_vars.h"
#include "tests/support/test_support.h"

namespace nv {
namespace {

void Pump() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}
// Where the keyboard is: the grid's open cell editor, else the focused widget.
TUiTable* gGrid = nullptr;
QWidget* KeyTarget() {
    if (gGrid && gGrid->EditingCell() && gGrid->EditingCell()->GetEditorControl())
        return platform::WidgetOf(*gGrid->EditingCell()->GetEditorControl());
    return QApplication::focusWidget();
}
// Key by key (the first key typed on a cell opens its editor, which takes the next ones).
void Type(const char* text) {
    for (const char* c = text; *c; ++c) {
        QTest::keyClicks(KeyTarget(), QString(QChar::fromLatin1(*c)));
        Pump();
    }
}
void Press(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(KeyTarget(), k, mods);
    Pump();
}
// Selects what the edit holds and types over it.
void TypeInto(platform::TEdit& e, const char* text) {
    e.SetFocus();
    Pump();
    Press(Qt::Key_A, Qt::ControlModifier);
    Type(text);
}

// Down in an open cell editor: the key reaches the table as a posted message,
// which saves the cell and moves on.
void LeaveCellDown(TUiTable& grid) {
    const int row = grid.ActiveRow();
    Press(Qt::Key_Down);
    (void)QTest::qWaitFor([&] { return grid.ActiveRow() != row; }, 30000);
    EXPECT_EQ(grid.ActiveRow(), row + 1);
    EXPECT_EQ(grid.EditingCell(), nullptr);
}

std::string Bytes(const TOperationRecord& r) {
    std::string b(OperationRecordSize, '\0');
    EncodeOperationRecord(r, reinterpret_cast<unsigned char*>(b.data()));
    return b;
}

TOperationRecord Op(int16_t number, float tool, const std::string& name) {
    TOperationRecord r = OperationRecordTemplate;
    r.OpNumber = number;
    r.ToolNumber = tool;
    r.OffsetNumber = tool;
    r.ToolDiameter = 0.5f;
    r.ShapeParam1 = 2.0f;
    r.LatheComp = 3;
    r.Description1 = name;
    return r;
}

// Each modal form shown runs the step given for its caption.
struct ModalSteps {
    std::map<std::string, std::vector<std::function<void(platform::TForm&)>>> steps;
    ModalSteps() {
        platform::TForm::SetModalHookForTesting([this](platform::TForm& f) {
            auto& list = steps[f.Caption()];
            if (list.empty()) {
                f.SetModalResult(platform::mrCancel);
                return;
            }
            auto step = std::move(list.front());
            list.erase(list.begin());
            step(f);
        });
    }
    ~ModalSteps() { platform::TForm::SetModalHookForTesting(nullptr); }
};

struct Boxes {
    platform::MessageHandler before;
    std::vector<std::string> texts;
    Boxes() {
        before = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            texts.push_back(r.text);
            return int(platform::mrYes);
        });
    }
    ~Boxes() { platform::SetMessageHandler(before); }
};

TEST(OperationsDialog, LoadEditSaveAndReload) {
    test::PlotApp();
    test::TempDir dir;
    // Two operations; the second carries values no page shows, which must
    // come back unchanged.
    TOperationRecord rough = Op(10, 1, "Roughing");
    TOperationRecord finish = Op(20, 2, "Finish");
    finish.PostFlags = 0;
    finish.ColorIndex = 4;
    finish.HomeX = 1.5f, finish.HomeZ = 3.25f;
    finish.Reserved1 = 77, finish.Reserved15 = 8, finish.Reserved28 = 2.5f;
    finish.Reserved4 = "kept";
    const std::string in = dir.File("job.opf"), out = dir.File("saved.opf");
    ASSERT_TRUE(platform::WriteFileAtomic(in, Bytes(rough) + Bytes(finish)));
    platform::DialogAnswers answers;
    answers.openFiles = [&](std::vector<std::string>& files) {
        files = {in};
        return true;
    };
    answers.saveFile = [&](const std::string&, std::string& file) {
        file = out;
        return true;
    };
    platform::SetDialogAnswersForTesting(answers);
    Boxes boxes;

    TOperationTable table;
    TOperationsdlg dlg(table);
    TUiTable& grid = dlg.Grid();
    gGrid = &grid;
    ModalSteps modal;
    modal.steps["Machining Operations Manager"].push_back([&](platform::TForm& f) {
        dlg.MenuItem("&Retrieve File")->Click();
        EXPECT_EQ(dlg.CellText(1, 1), "10");
        EXPECT_EQ(dlg.CellText(2, 4), "Finish");
        EXPECT_EQ(dlg.CellText(3, 1), "");  // an empty row shows nothing
        // A new description typed into the grid; Down keeps it.
        grid.SetActiveCell(2, 4);
        grid.SetFocus();
        Pump();
        Type("Finish Pass");
        LeaveCellDown(grid);

        EXPECT_EQ(table.Slot(2).Description1, "Finish Pass");
        // The tool number on the Details page of row 1, kept when the list comes back.
        grid.SetActiveCell(1, 4);
        dlg.Notebook().SetPageIndex(1);
        EXPECT_EQ(dlg.FieldEdit("Operation #")->Text(), "10");
        EXPECT_EQ(dlg.FieldEdit("Tool Diameter")->Text(), "0.50000");
        TypeInto(*dlg.FieldEdit("Tool Number"), "7");
        dlg.Notebook().SetPageIndex(2);
        EXPECT_EQ(dlg.PreviewCaption(), "Tool Preview, Op# 10");
        EXPECT_EQ(dlg.FieldEdit("Edp1")->Text(), "0.50000");
        // The end mill is drawn in the preview.
        const platform::TBitmap& p = dlg.Preview();
        int inked = 0;
        for (int y = 0; y < p.Height(); y += 2)
            for (int x = 0; x < p.Width(); x += 2) inked += p.Pixel(x, y) != platform::clWhite;
        EXPECT_GT(inked, 20);
        dlg.Notebook().SetPageIndex(0);
        EXPECT_FLOAT_EQ(table.Slot(1).ToolNumber, 7);
        // Row 1 renumbered to 30 in the grid: leaving the cell sorts it below 20.
        grid.SetActiveCell(1, 1);
        grid.SetFocus();
        Pump();
        Type("30");
        LeaveCellDown(grid);
        EXPECT_EQ(table.Slot(1).OpNumber, 20);
        EXPECT_EQ(table.Slot(2).OpNumber, 30);
        // A number past 65534 is reported once and keeps the cell open;
        // Esc in the cell gives the old number back and leaves the dialog open.
        grid.SetActiveCell(1, 1);
        grid.SetFocus();
        Pump();
        Type("99999");
        Press(Qt::Key_Down);
        for (int i = 0; i < 4000 && boxes.texts.empty(); ++i) QTest::qWait(5);
        EXPECT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(grid.ActiveRow(), 1);
        ASSERT_NE(grid.EditingCell(), nullptr);
        Press(Qt::Key_Escape);
        for (int i = 0; i < 4000 && grid.EditingCell(); ++i) QTest::qWait(5);
        EXPECT_EQ(grid.EditingCell(), nullptr);
        EXPECT_EQ(f.ModalResult(), platform::mrNone);
        EXPECT_EQ(dlg.CellText(1, 1), "20");
        EXPECT_EQ(table.Slot(1).OpNumber, 20);
        boxes.texts.clear();
        dlg.MenuItem("&Save File")->Click();
        f.SetModalResult(platform::mrOk);
    });
    EXPECT_EQ(dlg.ShowModal(), platform::mrOk);
    gGrid = nullptr;
    platform::SetDialogAnswersForTesting({});
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();

    std::string saved;
    ASSERT_TRUE(platform::ReadFileBytes(out, saved));
    ASSERT_EQ(saved.size(), 2u * OperationRecordSize);
    // The renamed second operation, byte for byte as loaded but for its name.
    TOperationRecord finishPass = finish;
    finishPass.Description1 = "Finish Pass";
    EXPECT_EQ(saved.substr(0, OperationRecordSize), Bytes(finishPass));
    TOperationRecord rough7 = rough;
    rough7.OpNumber = 30;
    rough7.ToolNumber = 7;
    EXPECT_EQ(saved.substr(OperationRecordSize), Bytes(rough7));
    TOperationTable reread;
    std::string error;
    ASSERT_TRUE(reread.LoadOperationsFile(out, error)) << error;
    EXPECT_EQ(Bytes(reread.Slot(2)), Bytes(rough7));
    EXPECT_TRUE(reread.Slot(3).Empty());
}

TEST(OperationsDialog, PicksFromTheHistoryAndRemovesFromIt) {
    test::PlotApp();
    test::TempDir dir;
    const std::string saved = CommonFolder;
    CommonFolder = dir.Path() + "/";
    TOperationRecord unnamed = Op(5, 9, "");
    ASSERT_TRUE(platform::WriteFileAtomic(TOphistoryDlg::HistoryPath(), Bytes(Op(1, 3, "Roughing")) +
                                                                           Bytes(Op(2, 4, "Finish")) +
                                                                           Bytes(Op(3, 5, "Finish")) + Bytes(unnamed)));
    Boxes boxes;
    TOperationTable table;
    table.Slot(1) = Op(10, 1, "Facing");
    TOperationsdlg dlg(table);
    TOphistoryDlg& history = OphistoryDlg();
    ModalSteps modal;
    modal.steps["Machining Operations Manager"].push_back([&](platform::TForm& f) {
        dlg.ToolButton("Select From Operation History")->Click();
        // The second time: one of the two "Finish" records is removed.
        dlg.MenuItem("Select From &History")->Click();
        f.SetModalResult(platform::mrOk);
    });
    modal.steps["Operation History"].push_back([&](platform::TForm& f) {
        EXPECT_EQ(history.List().Items(), (std::vector<std::string>{"Finish", "Finish", "Roughing"}));
        // Typed text selects the first item that begins with it, whatever the case.
        history.List().Edit().SetFocus();
        Pump();
        Type("ro");
        (void)QTest::qWaitFor([&] { return history.List().GetItemIndex() == 2; }, 30000);
        EXPECT_EQ(history.List().SelectedText(), "Roughing");
        history.OkButton().Click();
        Pump();
        if (f.ModalResult() == platform::mrNone) f.SetModalResult(platform::mrOk);
    });
    modal.steps["Operation History"].push_back([&](platform::TForm& f) {
        history.List().ListBox().ClickItem(0);
        EXPECT_EQ(history.List().Edit().Text(), "Finish");
        history.RemoveButton().Click();
        EXPECT_EQ(history.List().Items(), (std::vector<std::string>{"Finish", "Roughing"}));
        f.SetModalResult(platform::mrCancel);
    });
    dlg.ShowModal();
    // The pick went into the first empty slot, numbered ten on from slot 1.
    EXPECT_EQ(table.Slot(2).OpNumber, 20);
    EXPECT_EQ(table.Slot(2).Description1, "Roughing");
    EXPECT_FLOAT_EQ(table.Slot(2).ToolNumber, 3);
    EXPECT_TRUE(table.Slot(3).Empty());  // the cancelled second pick added nothing
    std::string bytes;
    ASSERT_TRUE(platform::ReadFileBytes(TOphistoryDlg::HistoryPath(), bytes));
    ASSERT_EQ(bytes.size(), 3u * OperationRecordSize);
    // The first "Finish" (tool 4) went; the second and the unnamed record stay.
    EXPECT_EQ(bytes.substr(OperationRecordSize), Bytes(Op(3, 5, "Finish")) + Bytes(unnamed));

    // The table's new names join the history; a name listed in another case does not.
    table.Slot(3) = Op(30, 6, "ROUGHING");
    std::string error;
    ASSERT_TRUE(history.AddActiveOperations(table, error)) << error;
    EXPECT_TRUE(history.HistoryHasName("facing"));
    ASSERT_TRUE(platform::ReadFileBytes(TOphistoryDlg::HistoryPath(), bytes));
    EXPECT_EQ(bytes.size(), 4u * OperationRecordSize);
    EXPECT_TRUE(boxes.texts.empty());
    CommonFolder = saved;
}

TEST(OperationsDialog, ListCommandsAskFirst) {
    test::PlotApp();
    Boxes boxes;
    TOperationTable table;
    table.Slot(1) = Op(5, 1, "A");
    table.Slot(2) = Op(7, 2, "B");
    TOperationsdlg dlg(table);
    // Delete Current without a current operation asks nothing.
    dlg.DeleteCurrent();
    EXPECT_TRUE(boxes.texts.empty());
    // A double click on "Current" makes the row's operation current.
    dlg.Grid().SetActiveCell(2, 0);
    ASSERT_TRUE(dlg.Grid().OnDblClick);
    dlg.Grid().OnDblClick(&dlg.Grid());
    EXPECT_EQ(table.CurrentOperation(), 7);
    EXPECT_EQ(dlg.CellText(2, 0), "Yes");
    dlg.DeleteCurrent();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Sure You Want to Delete OP 7");
    EXPECT_EQ(table.UsedCount(), 1);
    // Renumber by the answer; Cancel renumbers nothing.
    platform::DialogAnswers answers;
    std::string answer = "25";
    bool cancel = false;
    answers.input = [&](const std::string& prompt, std::string& text) {
        EXPECT_EQ(prompt, "Increment to Renumber By");
        EXPECT_EQ(text, "10");
        text = answer;
        return !cancel;
    };
    platform::SetDialogAnswersForTesting(answers);
    dlg.Renumber();
    EXPECT_EQ(table.Slot(1).OpNumber, 25);
    cancel = true;
    answer = "3";
    dlg.Renumber();
    EXPECT_EQ(table.Slot(1).OpNumber, 25);
    platform::SetDialogAnswersForTesting({});
    dlg.DeleteAll();
    EXPECT_EQ(boxes.texts.back(), "Are You Sure you want to delete All Operations?");
    EXPECT_EQ(table.UsedCount(), 0);
}

TEST(OperationsDialog, PlotCommandEightShowsTheWindowsOwnManager) {
    test::PlotApp();
    test::ProgramText program;
    TPlotWindow a(nullptr, program), b(nullptr, program);
    a.View().State().Operations.Slot(1) = Op(10, 1, "Mine");
    ModalSteps modal;
    std::string shown;
    modal.steps["Machining Operations Manager"].push_back([&](platform::TForm& f) {
        shown = a.OperationsManager().CellText(1, 4);
        f.SetModalResult(platform::mrOk);
    });
    a.View().RunPlotCommand(8);
    EXPECT_EQ(shown, "Mine");
    EXPECT_NE(&a.OperationsManager(), &b.OperationsManager());
    EXPECT_EQ(b.OperationsManager().CellText(1, 4), "");
    ASSERT_NE(a.MenuItem("Operations Manager"), nullptr);
}

}  // namespace
}  // namespace nv
