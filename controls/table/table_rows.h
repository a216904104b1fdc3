#pragma once
// The grid's rows: the default height, the row limit, and a height or hidden
// flag for the few rows that differ, kept in a sparse array so that a table
// of 100,000 rows costs nothing per ordinary row. Every change is reported
// through one hook.
#include <functional>
#include <memory>

#include "controls/table/sparse_array.h"

namespace nv {

enum TGridEffect { geNone, geVertical, geHorizontal, geBoth, ge3D };

// What a change notification of the rows or columns reports.
enum TUiTblActions { tcaLimit, tcaOne, tcaAll, tcaInsert, tcaDelete, tcaExchange };

struct TTableRowEntry {
    int Height = -1;  // -1: the default height
    bool Hidden = false;
};

using TRowChangeNotifyEvent = std::function<void(void* sender, int rowNum1, int rowNum2, TUiTblActions action)>;

class TUiTableRows {
public:
    TUiTableRows();
    ~TUiTableRows();
    TUiTableRows(const TUiTableRows&) = delete;
    TUiTableRows& operator=(const TUiTableRows&) = delete;

    void Clear();
    // The row's height (the default where it has none) and hidden flag. Every
    // operation on a row raises EUiTable for a row outside 0..Limit-1; rows of
    // 320,000 and above always have the defaults and take no entry.
    TTableRowEntry GetRow(int rowNum) const;
    bool IsHidden(int rowNum) const;
    bool HasEntry(int rowNum) const;
    void SetRow(int rowNum, const TTableRowEntry& entry);
    // A height of 0 or less, or equal to the default, follows the default.
    void SetRowHeight(int rowNum, int height);
    void ResetRow(int rowNum);
    void Exchange(int rowNum1, int rowNum2);
    void SetDefaultHeight(int height);
    // A count of 0 or less becomes 1. Entries beyond a lowered limit stay.
    void SetLimit(int count);
    void Rescale(int m, int d);

    int DefaultHeight() const { return defaultHeight_; }
    int Limit() const { return limit_; }
    int EntryCount() const { return entryCount_; }
    TRowChangeNotifyEvent OnRowsChanged;

private:
    void Check(int rowNum) const;
    TTableRowEntry* Entry(int rowNum) const;
    void Notify(int r1, int r2, TUiTblActions a);
    void FreeEntries();

    TUiSparseArray entries_;
    int entryCount_ = 0;
    int defaultHeight_ = 30;
    int limit_ = 10;
};

// MulDiv: a * b / c rounded to the nearest, halves away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

}  // namespace nv
