#include "controls/misc/notebook_layout.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace nv::misc {

bool PageHasTab(const TabLayoutPage& page, bool designMode) { return page.PageVisible || designMode; }

void LayoutTabs(TabLayoutOptions& o, std::vector<TabLayoutPage>& pages, TabLayoutState& s, TabTextMeasurer& m) {
    if (!o.Visible) return;
    if (!o.TabAutoHeight && o.TabHeight == 0) return;

    auto width = [&](int font, const std::string& text) {
        s.LastMeasureFont = font;
        return m.TextWidth(font, text);
    };
    auto height = [&](int font, const std::string& text) {
        s.LastMeasureFont = font;
        return m.TextHeight(font, text);
    };

    const int count = static_cast<int>(pages.size());
    if (o.TabAutoHeight) {
        int a = o.UseActiveTabFont ? height(kActiveTabFont, kTabHeightSample) + 4 : 0;
        int t = std::max(a, height(kNotebookFont, kTabHeightSample) + 4);
        for (int i = 0; i < count; ++i) t = std::max(t, height(i, kTabHeightSample) + 4);
        o.TabHeight = t;
    }

    const bool side = o.Orientation == toRight || o.Orientation == toLeft;
    const int length = side ? o.Height - 4 : o.Width - 4;
    if (count == 0) {
        s.RowsInUse = 0;
        s.ActiveRow = 0;
        s.LastRow = -1;
        return;
    }

    // Widths.
    if (!o.OldStyle) {
        for (int i = 0; i < count; ++i) {
            TabLayoutPage& p = pages[i];
            if (!PageHasTab(p, o.DesignMode)) {
                p.TabWidth = 0;
                continue;
            }
            int a = o.UseActiveTabFont ? width(kActiveTabFont, p.Caption) : 0;
            int w = std::max(a, width(i, p.Caption)) + 12;
            p.TabWidth = std::max(w, 20);
        }
    } else {
        // The 12 is added once per tab, so the common width grows with the
        // number of tabs; rows are justified afterwards.
        int common = 20;
        for (int i = 0; i < count; ++i) {
            if (!PageHasTab(pages[i], o.DesignMode)) continue;
            if (o.UseActiveTabFont) common = std::max(common, width(kActiveTabFont, pages[i].Caption));
            common = std::max(common, width(i, pages[i].Caption)) + 12;
        }
        for (auto& p : pages) p.TabWidth = PageHasTab(p, o.DesignMode) ? common : 0;
    }

    // Rows.
    s.ActiveRow = 0;
    auto assign = [&](int i, int row) {
        pages[i].TabRow = row;
        if (i == o.PageIndex) s.ActiveRow = row;
    };
    if (o.TabRowCount > 0) {
        const int rows = o.TabRowCount;
        s.RowsInUse = rows;
        const int per = count / rows;
        int row = 0;
        int countdown = per;
        int next = count;  // first page after the stopping point
        for (int i = 0; i < count; ++i) {
            if (!PageHasTab(pages[i], o.DesignMode)) continue;
            assign(i, row);
            if (--countdown == 0) {
                ++row;
                countdown = per;
                if (row == rows) {
                    next = i + 1;
                    break;
                }
            }
        }
        int extra = 0;
        for (int i = next; i < count; ++i) {
            if (!PageHasTab(pages[i], o.DesignMode)) continue;
            assign(i, extra % rows);
            ++extra;
        }
    } else {
        s.RowsInUse = 0;
        int i = 0;
        while (i < count) {
            // Pages without a tab neither start nor widen a row.
            while (i < count && !PageHasTab(pages[i], o.DesignMode)) ++i;
            if (i == count) break;
            const int row = s.RowsInUse++;
            int sum = pages[i].TabWidth;
            assign(i, row);
            ++i;
            while (i < count && sum + pages[i].TabWidth <= length) {
                if (PageHasTab(pages[i], o.DesignMode)) {
                    sum += pages[i].TabWidth;
                    assign(i, row);
                }
                ++i;
            }
        }
        if (s.RowsInUse == 0) s.RowsInUse = 1;
    }

    // Equal-width tabs fill each row exactly.
    if (o.OldStyle) {
        const int counted = s.RowsInUse;
        for (int r = 0; r < counted; ++r) {
            int n = 0;
            int sum = 0;
            for (auto& p : pages)
                if (PageHasTab(p, o.DesignMode) && p.TabRow == r) {
                    ++n;
                    sum += p.TabWidth;
                }
            if (n == 0) {
                --s.RowsInUse;
                continue;
            }
            const int d = length - sum;
            const int each = std::abs(d) / n;
            int extra = std::abs(d) % n;
            const int sign = d > 0 ? 1 : -1;
            for (auto& p : pages) {
                if (!PageHasTab(p, o.DesignMode) || p.TabRow != r) continue;
                p.TabWidth += sign * each;
                if (extra > 0) {
                    p.TabWidth += sign;
                    --extra;
                }
            }
        }
    }
    s.LastRow = s.RowsInUse - 1;
}

PageBounds PositionPages(const TabLayoutOptions& o, const TabLayoutState& s) {
    const int t = o.TabHeight;
    const int n = s.RowsInUse;
    if (t == 0) return {0, 0, o.Width, o.Height};
    switch (o.Orientation) {
        case toTop: return {1, t * n + 3, o.Width - 3, o.Height - t * n - 5};
        case toBottom: return {1, 1, o.Width - 3, o.Height - t * n - 5};
        case toRight: return {1, 1, o.Width - t * n - 4, o.Height - 3};
        case toLeft: return {t * n + 3, 1, o.Width - t * n - 5, o.Height - 3};
    }
    return {0, 0, o.Width, o.Height};
}

TRect GetTabTextRect(TUiTabOrientation orientation, int tabHeight, const TRect& r0) {
    if (tabHeight == 0) return {};
    TRect r = r0;
    switch (orientation) {
        case toTop:
            r.Left += 6 - 1;
            r.Right -= 6;
            r.Top += 3;
            break;
        case toBottom:
            r.Left += 6 - 1;
            r.Right -= 6;
            r.Bottom += 3;
            break;
        case toRight:
            r.Top += 6 - 1;
            r.Bottom -= 6;
            r.Right -= 3;
            break;
        case toLeft:
            r.Top += 6 - 1;
            r.Bottom -= 6;
            r.Left -= 3;
            break;
    }
    return r;
}

TRect TabInvalidateRect(TUiTabOrientation orientation, const TRect& r0) {
    TRect r = r0;
    switch (orientation) {
        case toTop: r.Bottom += 5; break;
        case toRight: r.Left -= 5; break;
        case toBottom: r.Top -= 5; break;
        case toLeft: r.Right += 5; break;
    }
    return r;
}

std::vector<int> RowPaintOrder(int rowsInUse, int activeRow) {
    std::vector<int> order;
    if (rowsInUse <= 0) return order;
    for (int k = 1; k <= rowsInUse; ++k) order.push_back((activeRow + k) % rowsInUse);
    return order;
}

std::vector<PlacedTab> PlaceTabs(const TabLayoutOptions& o, const std::vector<TabLayoutPage>& pages,
                                 const TabLayoutState& s) {
    std::vector<PlacedTab> out;
    const int t = o.TabHeight;
    const int w = o.Width;
    const int h = o.Height;
    const std::vector<int> order = RowPaintOrder(s.RowsInUse, s.ActiveRow);
    for (size_t k = 0; k < order.size(); ++k) {
        const int row = order[k];
        const int depth = static_cast<int>(k);
        int along = (o.Orientation == toLeft) ? h - 2 : 2;
        bool first = true;
        for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
            const TabLayoutPage& p = pages[i];
            if (!PageHasTab(p, o.DesignMode) || p.TabRow != row) continue;
            const int tw = p.TabWidth;
            TRect r;
            switch (o.Orientation) {
                case toTop: {
                    int y = 2 + depth * t;
                    r = {along, y, along + tw, y + t};
                    along = r.Right;
                    break;
                }
                case toBottom: {
                    int y = h - 3 - depth * t;
                    r = {along, y - t, along + tw, y};
                    along = r.Right;
                    break;
                }
                case toLeft: {
                    int x = 2 + depth * t;
                    r = {x, along - tw, x + t, along};
                    along = r.Top;
                    break;
                }
                case toRight: {
                    int x = w - 2 - depth * t;
                    r = {x - t, along, x, along + tw};
                    along = r.Bottom;
                    break;
                }
            }
            out.push_back({i, row, depth, first, r});
            first = false;
        }
    }
    return out;
}

bool IsAccelerator(char ch, const std::string& caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return std::toupper(static_cast<unsigned char>(caption[i + 1])) == std::toupper(static_cast<unsigned char>(ch));
    }
    return false;
}

}  // namespace nv::misc
