#pragma once
// The grid's columns: each with its width, hidden flag and the cell
// component that paints and edits it, reporting every change through the
// list's hook.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "controls/table/table_cell.h"
#include "controls/table/table_rows.h"

namespace nv {

using TColChangeNotifyEvent = std::function<void(void* sender, int colNum1, int colNum2, TUiTblActions action)>;

class TUiTableColumn {
public:
    explicit TUiTableColumn(TUiTableAncestor* table);
    virtual ~TUiTableColumn();
    TUiTableColumn(const TUiTableColumn&) = delete;
    TUiTableColumn& operator=(const TUiTableColumn&) = delete;

    int Width() const { return width_; }
    void SetWidth(int v);
    bool Hidden() const { return hidden_; }
    void SetHidden(bool v);
    TUiBaseTableCell* DefaultCell() const { return cell_; }
    // A cell another table uses is refused (the column keeps its cell).
    void SetDefaultCell(TUiBaseTableCell* cell);
    // Copies width and hidden without notice, then the cell through its setter.
    void Assign(const TUiTableColumn& source);
    void RemoveCell(TUiBaseTableCell* cell);
    int Number() const { return number_; }
    TUiTableAncestor* Table() const { return table_; }

private:
    friend class TUiTableColumns;
    void Notify() {
        if (hook_) hook_(this, number_, 0, tcaOne);
    }
    TUiTableAncestor* table_;
    int width_ = 150;
    bool hidden_ = false;
    TUiBaseTableCell* cell_ = nullptr;
    int number_ = 0;
    TColChangeNotifyEvent hook_;
};

// How the list makes its columns, and which columns it takes.
struct TUiTableColumnClass {
    std::function<std::unique_ptr<TUiTableColumn>(TUiTableAncestor*)> create;
    const std::type_info* type;
};
template <class T>
TUiTableColumnClass ColumnClassOf() {
    return {[](TUiTableAncestor* t) { return std::make_unique<T>(t); }, &typeid(T)};
}

class TUiTableColumns {
public:
    static constexpr int kMaxColumns = 0x7FFFFFF;

    TUiTableColumns(TUiTableAncestor* table, TUiTableColumnClass columnClass, int count);
    ~TUiTableColumns();
    TUiTableColumns(const TUiTableColumns&) = delete;
    TUiTableColumns& operator=(const TUiTableColumns&) = delete;

    // Takes the column and returns true; a column of another table or of
    // another class is refused (false, the caller keeps it). EUiTable when
    // the list is full.
    bool Add(std::unique_ptr<TUiTableColumn>& column);
    void Clear();
    void Delete(int index);
    void Exchange(int index1, int index2);
    TUiTableColumn* Column(int index) const;
    int Count() const { return static_cast<int>(columns_.size()); }
    TUiBaseTableCell* DefaultCell(int index) const;
    void SetCount(int n);
    void RemoveCell(TUiBaseTableCell* cell);
    void SetOnColumnsChanged(const TColChangeNotifyEvent& hook);

    // While a form description is read: the stored cell name of each column
    // whose cell is still to be found.
    void AddPendingCellName(const std::string& name, TUiTableColumn* column);
    int PendingCellNameCount() const { return static_cast<int>(pending_.size()); }
    void ResolvePendingCellNames();

private:
    void Notify(int c1, int c2, TUiTblActions a) {
        if (hook_) hook_(this, c1, c2, a);
    }
    TUiTableAncestor* table_;
    TUiTableColumnClass class_;
    std::vector<std::unique_ptr<TUiTableColumn>> columns_;
    TColChangeNotifyEvent hook_;
    std::vector<std::pair<std::string, TUiTableColumn*>> pending_;
};

}  // namespace nv
