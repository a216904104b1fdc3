#include "controls/table/table_columns.h"

#include <algorithm>

#include "controls/table/table_errors.h"

namespace nv {

TUiTableColumn::TUiTableColumn(TUiTableAncestor* table) : table_(table) {}

TUiTableColumn::~TUiTableColumn() {
    hook_ = nullptr;
    SetDefaultCell(nullptr);
}

void TUiTableColumn::SetWidth(int v) {
    if (v == width_) return;
    width_ = v;
    Notify();
}

void TUiTableColumn::SetHidden(bool v) {
    if (v == hidden_) return;
    hidden_ = v;
    Notify();
}

void TUiTableColumn::SetDefaultCell(TUiBaseTableCell* cell) {
    if (cell == cell_) return;
    if (cell && cell->ReferenceCount() > 0 && cell->Table() != table_) return;
    if (cell_) cell_->ReleaseReference();
    cell_ = cell;
    if (cell_) {
        if (cell_->ReferenceCount() == 0) cell_->SetTable(table_);
        cell_->AddReference();
    }
    Notify();
}

void TUiTableColumn::Assign(const TUiTableColumn& source) {
    width_ = source.width_;
    hidden_ = source.hidden_;
    SetDefaultCell(source.cell_);
}

void TUiTableColumn::RemoveCell(TUiBaseTableCell* cell) {
    if (cell && cell == cell_) SetDefaultCell(nullptr);
}

TUiTableColumns::TUiTableColumns(TUiTableAncestor* table, TUiTableColumnClass columnClass, int count)
    : table_(table), class_(std::move(columnClass)) {
    for (int k = 0; k < count; ++k) {
        auto c = class_.create(table_);
        Add(c);
    }
}

TUiTableColumns::~TUiTableColumns() {
    hook_ = nullptr;
    for (auto& c : columns_) c->hook_ = nullptr;
    columns_.clear();
}

bool TUiTableColumns::Add(std::unique_ptr<TUiTableColumn>& column) {
    if (Count() >= kMaxColumns) throw EUiTable::TooManyColumns();
    if (!column || column->table_ != table_ || typeid(*column) != *class_.type) return false;
    column->number_ = Count();
    column->hook_ = hook_;
    columns_.push_back(std::move(column));
    Notify(columns_.back()->number_, 0, tcaInsert);
    return true;
}

void TUiTableColumns::Clear() {
    pending_.clear();
    columns_.clear();
    Notify(0, 0, tcaAll);
}

void TUiTableColumns::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    TUiTableColumn* gone = columns_[static_cast<size_t>(index)].get();
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [&](const auto& p) { return p.second == gone; }),
                   pending_.end());
    columns_.erase(columns_.begin() + index);
    for (int k = 0; k < Count(); ++k) columns_[static_cast<size_t>(k)]->number_ = k;
    Notify(index, 0, tcaDelete);
}

void TUiTableColumns::Exchange(int index1, int index2) {
    if (index1 == index2 || index1 < 0 || index2 < 0 || index1 >= Count() || index2 >= Count()) return;
    std::swap(columns_[static_cast<size_t>(index1)], columns_[static_cast<size_t>(index2)]);
    columns_[static_cast<size_t>(index1)]->number_ = index1;
    columns_[static_cast<size_t>(index2)]->number_ = index2;
    Notify(index1, index2, tcaExchange);
}

TUiTableColumn* TUiTableColumns::Column(int index) const {
    return index >= 0 && index < Count() ? columns_[static_cast<size_t>(index)].get() : nullptr;
}

TUiBaseTableCell* TUiTableColumns::DefaultCell(int index) const {
    const TUiTableColumn* c = Column(index);
    return c ? c->DefaultCell() : nullptr;
}

void TUiTableColumns::SetCount(int n) {
    if (n <= 0 || n == Count()) return;
    while (Count() > n) Delete(Count() - 1);
    while (Count() < n) {
        auto c = class_.create(table_);
        Add(c);
    }
}

void TUiTableColumns::RemoveCell(TUiBaseTableCell* cell) {
    for (auto& c : columns_) c->RemoveCell(cell);
}

void TUiTableColumns::SetOnColumnsChanged(const TColChangeNotifyEvent& hook) {
    hook_ = hook;
    for (auto& c : columns_) c->hook_ = hook;
}

void TUiTableColumns::AddPendingCellName(const std::string& name, TUiTableColumn* column) {
    pending_.emplace_back(name, column);
}

void TUiTableColumns::ResolvePendingCellNames() {
    if (table_) {
        for (size_t k = pending_.size(); k-- > 0;) {
            std::vector<std::string> one{pending_[k].first};
            TUiTableColumn* column = pending_[k].second;
            table_->ResolveStoredNames(
                one, [](TComponent* c) { return dynamic_cast<TUiBaseTableCell*>(c) != nullptr; },
                [column](TComponent* c) { column->SetDefaultCell(static_cast<TUiBaseTableCell*>(c)); });
        }
    }
    pending_.clear();
}

}  // namespace nv
