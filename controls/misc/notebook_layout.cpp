#include "controls/misc/notebook_layout.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace nv::misc {

bool PageHasTab(const TabLayoutPage& page, bool designMode) { return page.pageVisible || designMode; }

void LayoutTabs(TabLayoutOptions& o, std::vector<TabLayoutPage>& pages, TabLayoutState& s, TabTextMeasurer& m) {
    if (!o.visible) return;
    if (!o.tabAutoHeight && o.tabHeight == 0) return;

    auto width = [&](int font, const std::string& text) {
        s.lastMeasureFont = font;
        return m.TextWidth(font, text);
    };
    auto height = [&](int font, const std::string& text) {
        s.lastMeasureFont = font;
        return m.TextHeight(font, text);
    };

    const int count = static_cast<int>(pages.size());
    if (o.tabAutoHeight) {
        int a = o.useActiveTabFont ? height(kActiveTabFont, kTabHeightSample) + 4 : 0;
        int t = std::max(a, height(kNotebookFont, kTabHeightSample) + 4);
        for (int i = 0; i < count; ++i) t = std::max(t, height(i, kTabHeightSample) + 4);
        o.tabHeight = t;
    }

    const bool side = o.orientation == toRight || o.orientation == toLeft;
    const int length = side ? o.height - 4 : o.width - 4;
    if (count == 0) {
        s.rowsInUse = 0;
        s.activeRow = 0;
        s.lastRow = -1;
        return;
    }

    // Widths.
    if (!o.oldStyle) {
        for (int i = 0; i < count; ++i) {
            TabLayoutPage& p = pages[i];
            if (!PageHasTab(p, o.designMode)) {
                p.tabWidth = 0;
                continue;
            }
            int a = o.useActiveTabFont ? width(kActiveTabFont, p.caption) : 0;
            int w = std::max(a, width(i, p.caption)) + 12;
            p.tabWidth = std::max(w, 20);
        }
    } else {
        // The 12 is added once per tab, so the common width grows with the
        // number of tabs; rows are justified afterwards.
        int common = 20;
        for (int i = 0; i < count; ++i) {
            if (!PageHasTab(pages[i], o.designMode)) continue;
            if (o.useActiveTabFont) common = std::max(common, width(kActiveTabFont, pages[i].caption));
            common = std::max(common, width(i, pages[i].caption)) + 12;
        }
        for (auto& p : pages) p.tabWidth = PageHasTab(p, o.designMode) ? common : 0;
    }

    // Rows.
    s.activeRow = 0;
    auto assign = [&](int i, int row) {
        pages[i].tabRow = row;
        if (i == o.pageIndex) s.activeRow = row;
    };
    if (o.tabRowCount > 0) {
        const int rows = o.tabRowCount;
        s.rowsInUse = rows;
        const int per = count / rows;
        int row = 0;
        int countdown = per;
        int next = count;  // first page after the stopping point
        for (int i = 0; i < count; ++i) {
            if (!PageHasTab(pages[i], o.designMode)) continue;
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
            if (!PageHasTab(pages[i], o.designMode)) continue;
            assign(i, extra % rows);
            ++extra;
        }
    } else {
        s.rowsInUse = 0;
        int i = 0;
        while (i < count) {
            // Pages without a tab neither start nor widen a row.
            while (i < count && !PageHasTab(pages[i], o.designMode)) ++i;
            if (i == count) break;
            const int row = s.rowsInUse++;
            int sum = pages[i].tabWidth;
            assign(i, row);
            ++i;
            while (i < count && sum + pages[i].tabWidth <= length) {
                if (PageHasTab(pages[i], o.designMode)) {
                    sum += pages[i].tabWidth;
                    assign(i, row);
                }
                ++i;
            }
        }
        if (s.rowsInUse == 0) s.rowsInUse = 1;
    }

    // Equal-width tabs fill each row exactly.
    if (o.oldStyle) {
        const int counted = s.rowsInUse;
        for (int r = 0; r < counted; ++r) {
            int n = 0;
            int sum = 0;
            for (auto& p : pages)
                if (PageHasTab(p, o.designMode) && p.tabRow == r) {
                    ++n;
                    sum += p.tabWidth;
                }
            if (n == 0) {
                --s.rowsInUse;
                continue;
            }
            const int d = length - sum;
            const int each = std::abs(d) / n;
            int extra = std::abs(d) % n;
            const int sign = d > 0 ? 1 : -1;
            for (auto& p : pages) {
                if (!PageHasTab(p, o.designMode) || p.tabRow != r) continue;
                p.tabWidth += sign * each;
                if (extra > 0) {
                    p.tabWidth += sign;
                    --extra;
                }
            }
        }
    }
    s.lastRow = s.rowsInUse - 1;
}

PageBounds PositionPages(const TabLayoutOptions& o, const TabLayoutState& s) {
    const int t = o.tabHeight;
    const int n = s.rowsInUse;
    if (t == 0) return {0, 0, o.width, o.height};
    switch (o.orientation) {
        case toTop: return {1, t * n + 3, o.width - 3, o.height - t * n - 5};
        case toBottom: return {1, 1, o.width - 3, o.height - t * n - 5};
        case toRight: return {1, 1, o.width - t * n - 4, o.height - 3};
        case toLeft: return {t * n + 3, 1, o.width - t * n - 5, o.height - 3};
    }
    return {0, 0, o.width, o.height};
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
    const int t = o.tabHeight;
    const int w = o.width;
    const int h = o.height;
    const std::vector<int> order = RowPaintOrder(s.rowsInUse, s.activeRow);
    for (size_t k = 0; k < order.size(); ++k) {
        const int row = order[k];
        const int depth = static_cast<int>(k);
        int along = (o.orientation == toLeft) ? h - 2 : 2;
        bool first = true;
        for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
            const TabLayoutPage& p = pages[i];
            if (!PageHasTab(p, o.designMode) || p.tabRow != row) continue;
            const int tw = p.tabWidth;
            TRect r;
            switch (o.orientation) {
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
