#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "controls/table/table_cell.h"
#include "controls/table/table_colors.h"
#include "controls/table/table_columns.h"
#include "controls/table/table_errors.h"
#include "controls/table/table_rows.h"
#include "tests/controls/misc/gui_fixture.h"

namespace nv {
namespace {

using namespace platform;
using Note = std::tuple<int, int, TUiTblActions>;

struct RowsFixture {
    TUiTableRows rows;
    std::vector<Note> notes;
    RowsFixture() {
        rows.OnRowsChanged = [this](void*, int a, int b, TUiTblActions x) { notes.emplace_back(a, b, x); };
    }
};

TEST(TableRows, HeightsHiddenRowsAndTheirNotices) {
    RowsFixture f;
    auto& rows = f.rows;
    EXPECT_EQ(rows.GetRow(9).Height, 30);
    EXPECT_FALSE(rows.GetRow(9).Hidden);
    try {
        rows.GetRow(10);
        FAIL();
    } catch (const EUiTable& e) {
        EXPECT_NE(e.Message(), "Unknown");
        EXPECT_NE(e.Message().find("10"), std::string::npos);
    }
    EXPECT_THROW(rows.SetRowHeight(-1, 5), EUiTable);
    EXPECT_THROW(rows.Exchange(0, 10), EUiTable);

    rows.SetRowHeight(3, 30);  // the default: nothing to keep, nothing to say
    EXPECT_FALSE(rows.HasEntry(3));
    EXPECT_TRUE(f.notes.empty());
    rows.SetRowHeight(3, 45);
    EXPECT_TRUE(rows.HasEntry(3));
    EXPECT_EQ(rows.GetRow(3).Height, 45);
    rows.SetRowHeight(3, 0);
    EXPECT_FALSE(rows.HasEntry(3));
    EXPECT_EQ(f.notes, (std::vector<Note>{{3, 0, tcaOne}, {3, 0, tcaOne}}));
    EXPECT_EQ(rows.EntryCount(), 0);

    // A hidden row keeps its entry at the default height, which follows the default.
    rows.SetRow(4, {30, true});
    rows.SetRowHeight(4, 0);
    EXPECT_TRUE(rows.HasEntry(4));
    rows.SetDefaultHeight(40);
    EXPECT_EQ(rows.GetRow(4).Height, 40);
    EXPECT_TRUE(rows.GetRow(4).Hidden);
    rows.SetRow(4, {40, false});
    EXPECT_FALSE(rows.HasEntry(4));

    rows.SetRowHeight(2, 50);
    rows.Rescale(2, 1);
    EXPECT_EQ(rows.DefaultHeight(), 80);
    EXPECT_EQ(rows.GetRow(2).Height, 100);
    EXPECT_EQ(rows.GetRow(1).Height, 80);

    f.notes.clear();
    rows.Exchange(2, 2);
    rows.Exchange(2, 5);
    EXPECT_EQ(rows.GetRow(5).Height, 100);
    EXPECT_FALSE(rows.HasEntry(2));
    EXPECT_EQ(f.notes, (std::vector<Note>{{2, 5, tcaExchange}}));

    f.notes.clear();
    rows.SetLimit(10);
    rows.SetLimit(0);
    EXPECT_EQ(rows.Limit(), 1);
    EXPECT_EQ(f.notes, (std::vector<Note>{{-2, 0, tcaLimit}}));
    // Rows beyond the sparse array's reach keep the defaults.
    rows.SetLimit(400000);
    rows.SetRowHeight(350000, 70);
    EXPECT_EQ(rows.GetRow(350000).Height, 80);
    EXPECT_FALSE(rows.HasEntry(350000));
}

TEST(TableColorsAndPens, DefaultsAssignAndNotices) {
    TUiGridPenSet set;
    EXPECT_EQ(set.NormalGrid().Style(), TPenStyle::psDot);
    EXPECT_EQ(set.NormalGrid().Effect(), geBoth);
    EXPECT_EQ(set.LockedGrid().Style(), TPenStyle::psSolid);
    EXPECT_EQ(set.LockedGrid().Effect(), ge3D);
    EXPECT_EQ(set.CellWhenFocused().NormalColor(), clBlack);
    EXPECT_EQ(set.CellWhenUnfocused().Style(), TPenStyle::psDash);
    EXPECT_EQ(set.NormalGrid().SecondColor(), clBtnHighlight);
    int changes = 0;
    set.SetOnChange([&](void*) { ++changes; });
    set.LockedGrid().SetEffect(ge3D);
    set.LockedGrid().SetEffect(geNone);
    EXPECT_EQ(changes, 1);
    TUiGridPenSet other;
    set.Assign(other);
    EXPECT_EQ(set.LockedGrid().Effect(), ge3D);
    EXPECT_EQ(changes, 5);  // one per pen

    TUiTableColors colors;
    EXPECT_EQ(colors.Locked(), clBtnFace);
    EXPECT_EQ(colors.SelectedText(), clHighlightText);
    int n = 0;
    colors.OnChange = [&](void*) { ++n; };
    colors.SetEditing(clBtnFace);
    colors.SetEditing(clYellow);
    EXPECT_EQ(n, 1);
    TUiTableColors fresh;
    colors.Assign(fresh);
    EXPECT_EQ(colors.Editing(), clBtnFace);
}

// A table with a window, as the grid will be: answers the cells' queries.
class TestTable : public TUiTableAncestor {
public:
    using TUiTableAncestor::TUiTableAncestor;
    void CellChanged(TComponent* sender) override { changed.push_back(sender); }
    uint8_t FilterKey(TWMKey&) override { return kaTable; }
    void GetCellAttributes(int, int, TUiCellAttributes& a) override {
        if (lockedBlue) a.Color = clBlue;
    }
    TColor TableColorValue() const override { return color; }
    const TFont& TableFontValue() const override { return font; }

    std::vector<TComponent*> changed;
    TColor color = clWindow;
    TFont font;
    bool lockedBlue = false;

protected:
    intptr_t AnswerQuery(uint32_t msg) override {
        if (msg == TBLM_GETOPTIONS) return static_cast<intptr_t>(TUiTblOptionSet{otoTabToArrow}.Bits());
        return msg == TBLM_GETLOCKEDROWS ? 1 : 0;
    }
};

struct Form {
    bool app = (misc::testing::App(), true);
    TForm form{nullptr};
    TUiController* controller = new TUiController(&form);
    TestTable* table = new TestTable(&form);
    Form(const char* name = "ReformatDlg") {
        form.SetName(name);
        table->SetName("Grid");
        table->SetParentControl(&form);
        table->HandleNeeded();
    }
    TUiBaseTableCell* Cell(const char* name) {
        auto* c = new TUiBaseTableCell(&form);
        c->SetName(name);
        return c;
    }
};

TEST(TableCell, FollowsTheTableUntilSetAndResolvesDefaults) {
    Form f;
    TUiBaseTableCell* cell = f.Cell("UiTCString1");
    TUiTableColumns cols(f.table, ColumnClassOf<TUiTableColumn>(), 2);
    cols.Column(0)->SetDefaultCell(cell);
    EXPECT_EQ(cell->Table(), f.table);
    TUiCellAttributes a;
    cell->ResolveAttributes(0, 0, a);
    EXPECT_EQ(a.Color, clWindow);
    EXPECT_EQ(a.Access, otxNormal);
    EXPECT_EQ(a.Adjust, otaCenterLeft);
    EXPECT_EQ(a.TextStyle, tsFlat);

    cell->SetColor(clYellow);
    EXPECT_FALSE(cell->TableColor());
    f.table->color = clAqua;
    cell->SetTableColor(true);
    EXPECT_EQ(cell->Color(), clAqua);
    EXPECT_FALSE(f.table->changed.empty());  // the cell told its table

    // Changing the font size ends the use of the table's font; only then
    // does scaling touch it.
    f.table->font.SetSize(10);
    cell->TableChanged();
    f.table->ChangeScale(2, 1);
    EXPECT_EQ(cell->Font().Size(), 10);
    cell->SetFontSize(9);
    EXPECT_FALSE(cell->TableFont());
    f.table->ChangeScale(2, 1);
    EXPECT_EQ(cell->Font().Size(), 18);

    // Queries through the table's window.
    EXPECT_TRUE(cell->TableOptionTabToArrow());
    EXPECT_FALSE(cell->TableOptionEnterToArrow());
    EXPECT_EQ(cell->TableLockedRows(), 1);
    TWMKey key;
    EXPECT_EQ(cell->FilterTableKey(key), kaTable);
    TUiBaseTableCell loose(nullptr);
    EXPECT_EQ(loose.FilterTableKey(key), kaEditor);
    EXPECT_FALSE(loose.TableOptionTabToArrow());
}

TEST(TableCell, ReferencesAcrossColumnsAndTables) {
    Form a("Form1"), b("Form2");
    TUiBaseTableCell* cell = a.Cell("Cell");
    TUiTableColumns colsA(a.table, ColumnClassOf<TUiTableColumn>(), 2);
    TUiTableColumns colsB(b.table, ColumnClassOf<TUiTableColumn>(), 1);
    colsA.Column(0)->SetDefaultCell(cell);
    colsA.Column(1)->SetDefaultCell(cell);
    EXPECT_EQ(cell->ReferenceCount(), 2);
    EXPECT_EQ(a.table->RegisteredCells().size(), 1u);
    colsB.Column(0)->SetDefaultCell(cell);  // another table's cell: refused
    EXPECT_EQ(colsB.DefaultCell(0), nullptr);
    colsA.Column(0)->SetDefaultCell(nullptr);
    colsA.Column(1)->SetDefaultCell(nullptr);
    EXPECT_EQ(cell->Table(), nullptr);
    EXPECT_TRUE(a.table->RegisteredCells().empty());
    colsB.Column(0)->SetDefaultCell(cell);  // free again: taken
    EXPECT_EQ(cell->Table(), b.table);
}

TEST(TableCell, OwnerDrawSkipsThePaint) {
    Form f;
    TUiBaseTableCell* cell = f.Cell("C");
    TBitmap bmp(20, 10);
    bmp.Canvas().FillRect({0, 0, 20, 10}, clWhite);
    TUiCellAttributes a;
    a.Color = clRed;
    cell->DrawCell(bmp.Canvas(), {0, 0, 10, 10}, 0, 0, a, {});
    EXPECT_EQ(bmp.Pixel(5, 5), ColorToRGB(clRed));
    cell->OnOwnerDraw = [](TComponent*, TCanvas&, const TRect&, int, int, const TUiCellAttributes&, TUiCellData,
                           bool& done) { done = true; };
    cell->DrawCell(bmp.Canvas(), {10, 0, 20, 10}, 0, 0, a, {});
    EXPECT_EQ(bmp.Pixel(15, 5), ColorToRGB(clWhite));
}

TEST(TableCell, StoredCellNames) {
    EXPECT_TRUE(CellOwnerMatchesForm("Form1", "Form1"));
    EXPECT_TRUE(CellOwnerMatchesForm("Form1", "Form1_2"));
    EXPECT_FALSE(CellOwnerMatchesForm("Form1", "Form2"));
    EXPECT_FALSE(CellOwnerMatchesForm("form1", "Form1"));
    EXPECT_TRUE(CellOwnerMatchesForm("Anything", ""));

    Form f;
    TUiBaseTableCell* head = f.Cell("UiTCColHead1");
    TUiBaseTableCell* str = f.Cell("UiTCString1");
    TUiBaseTableCell* row = f.Cell("UiTCRowHead1");
    for (auto* c : {head, str, row}) f.table->RegisterCell(c);
    TUiBaseTableCell bare(nullptr);
    bare.SetName("Bare");
    f.table->RegisterCell(&bare);
    const auto stored = f.table->WriteCellData();
    EXPECT_EQ(stored, (std::vector<std::string>{"ReformatDlg.UiTCColHead1", "ReformatDlg.UiTCString1",
                                                "ReformatDlg.UiTCRowHead1", "Bare"}));
    for (auto* c : {head, str, row}) f.table->UnregisterCell(c);
    f.table->UnregisterCell(&bare);

    // Read back on a second instance of the form: found by the "_2" rule;
    // a name of another form is not.
    Form g("ReformatDlg_2");
    for (const char* n : {"UiTCColHead1", "UiTCString1", "UiTCRowHead1"}) g.Cell(n);
    g.table->ReadCellData({"ReformatDlg.UiTCColHead1", "ReformatDlg.UiTCString1", "Other.UiTCRowHead1",
                           "UiTCRowHead1"});
    g.table->ResolveCellData();
    std::vector<std::string> names;
    for (auto* c : g.table->RegisteredCells()) names.push_back(c->Name());
    // Resolved from the last name to the first.
    EXPECT_EQ(names, (std::vector<std::string>{"UiTCRowHead1", "UiTCString1", "UiTCColHead1"}));
    for (auto* c : std::vector<TUiTableCellAncestor*>(g.table->RegisteredCells())) g.table->UnregisterCell(c);

    // The columns' stored cells by the same rule.
    TUiTableColumns cols(g.table, ColumnClassOf<TUiTableColumn>(), 2);
    cols.AddPendingCellName("ReformatDlg.UiTCString1", cols.Column(1));
    cols.AddPendingCellName("Nowhere.UiTCString1", cols.Column(0));
    cols.ResolvePendingCellNames();
    EXPECT_EQ(cols.DefaultCell(0), nullptr);
    ASSERT_NE(cols.DefaultCell(1), nullptr);
    EXPECT_EQ(cols.DefaultCell(1)->Name(), "UiTCString1");
    EXPECT_EQ(cols.PendingCellNameCount(), 0);
}

TEST(TableColumns, CountNumbersAndNotices) {
    Form f;
    TUiTableColumns cols(f.table, ColumnClassOf<TUiTableColumn>(), 10);
    std::vector<Note> notes;
    cols.SetOnColumnsChanged([&](void*, int a, int b, TUiTblActions x) { notes.emplace_back(a, b, x); });
    cols.SetCount(3);
    EXPECT_EQ(cols.Count(), 3);
    ASSERT_EQ(notes.size(), 7u);
    EXPECT_EQ(notes.front(), Note(9, 0, tcaDelete));
    EXPECT_EQ(notes.back(), Note(3, 0, tcaDelete));
    notes.clear();
    cols.SetCount(0);
    EXPECT_TRUE(notes.empty());
    cols.Column(2)->SetWidth(80);
    cols.Delete(0);
    for (int k = 0; k < cols.Count(); ++k) EXPECT_EQ(cols.Column(k)->Number(), k);
    EXPECT_EQ(cols.Column(1)->Width(), 80);
    cols.Column(1)->SetWidth(80);  // unchanged: no notice
    EXPECT_EQ(notes, (std::vector<Note>{{2, 0, tcaOne}, {0, 0, tcaDelete}}));
    cols.Exchange(0, 1);
    EXPECT_EQ(cols.Column(0)->Width(), 80);
    EXPECT_EQ(cols.Column(0)->Number(), 0);
    EXPECT_EQ(cols.Column(5), nullptr);

    // Columns of another table or of another class are refused.
    Form g;
    auto foreign = std::make_unique<TUiTableColumn>(g.table);
    EXPECT_FALSE(cols.Add(foreign));
    EXPECT_TRUE(foreign);
    struct Special : TUiTableColumn {
        using TUiTableColumn::TUiTableColumn;
    };
    std::unique_ptr<TUiTableColumn> special = std::make_unique<Special>(f.table);
    EXPECT_FALSE(cols.Add(special));
    auto mine = std::make_unique<TUiTableColumn>(f.table);
    EXPECT_TRUE(cols.Add(mine));
    EXPECT_EQ(cols.Count(), 3);
    EXPECT_EQ(cols.Column(2)->Number(), 2);
}

}  // namespace
}  // namespace nv
