#include "controls/misc/notebook_model.h"

#include "editor/base/ui_exceptions.h"

namespace nv::misc {

NotebookModel::NotebookModel(NotebookHost& host) : host_(host) {}

TabPageData* NotebookModel::PageByIndex(int index) {
    if (index < 0 || index >= PageCount()) return nullptr;
    return &pages_[index];
}

int NotebookModel::AddPage(const std::string& caption) {
    TabPageData page;
    page.Caption = caption;
    if (tabUseDefaultColor_) page.TabColor = color_;
    pages_.push_back(page);
    host_.Invalidate();
    return PageCount() - 1;
}

void NotebookModel::RemovePage(int index) {
    if (index < 0 || index >= PageCount()) return;
    pages_.erase(pages_.begin() + index);
    if (pageIndex_ >= PageCount()) pageIndex_ = PageCount() - 1;
    host_.Invalidate();
}

bool NotebookModel::IsSelectable(int index) const {
    if (index < 0 || index >= PageCount()) return false;
    const TabPageData& p = pages_[index];
    return (p.Enabled || design_) && (p.PageVisible || design_);
}

int NotebookModel::NextSelectable(int index) const {
    const int count = PageCount();
    if (count == 0) return -1;
    if (index < 0 || index >= count) index = count - 1;
    for (int i = (index + 1) % count; i != index; i = (i + 1) % count)
        if (IsSelectable(i)) return i;
    return -1;
}

int NotebookModel::PrevSelectable(int index) const {
    const int count = PageCount();
    if (count == 0) return -1;
    if (index < 0 || index >= count) index = 0;
    for (int i = (index + count - 1) % count; i != index; i = (i + count - 1) % count)
        if (IsSelectable(i)) return i;
    return -1;
}

void NotebookModel::SetPageIndex(int v) {
    if (loading_) {
        pageIndex_ = v;
        return;
    }
    const int old = pageIndex_;
    if (v != old && IsSelectable(v)) {
        if (changing_) return;  // a handler or focus change re-entered: ignored
        changing_ = true;
        bool refused = false;
        auto finish = [&] {
            changing_ = false;
            if (!design_ && pageIndex_ == v && old != -1 && OnPageChanged) OnPageChanged(pageIndex_);
        };
        try {
            if (!design_ && old != -1 && OnPageChange) {
                bool allow = true;
                OnPageChange(v, allow);
                refused = !allow;
            }
            if (!refused) {
                host_.ReleaseFocusInside();
                host_.ShowPage(v);
                pages_[v].Enabled = true;
                if (IsSelectable(old)) {
                    host_.HidePage(old);
                    if (conserve_ && !design_) host_.DestroyPageWindow(old);
                }
                pageIndex_ = v;
                layout_.PageIndex = v;
                state_.ActiveRow = pages_[v].TabRow;
                helpContext_ = pages_[v].HelpContext;
                hint_ = pages_[v].Hint;
                host_.Invalidate();
            }
        } catch (...) {
            finish();
            throw;
        }
        finish();
        if (!refused && !IsSelectable(pageIndex_)) throw EInvalidPageIndex();
        return;
    }
    if (!IsSelectable(v)) throw EInvalidPageIndex();
    if (!IsSelectable(pageIndex_)) throw EInvalidPageIndex();
}

void NotebookModel::SetConserveResources(bool value) {
    if (value == conserve_) return;
    conserve_ = value;
    if (value && !design_ && !loading_)
        for (int i = 0; i < PageCount(); ++i)
            if (i != pageIndex_) host_.DestroyPageWindow(i);
}

void NotebookModel::SetPageCaption(int index, const std::string& caption) {
    if (!PageByIndex(index)) return;
    pages_[index].Caption = caption;
    host_.Invalidate();
}

void NotebookModel::SetPageEnabled(int index, bool enabled) {
    if (!PageByIndex(index)) return;
    pages_[index].Enabled = enabled;
    host_.Invalidate();
}

void NotebookModel::SetPageVisible(int index, bool visible) {
    if (!PageByIndex(index)) return;
    pages_[index].PageVisible = visible;
    host_.Invalidate();
}

void NotebookModel::SetPageTabColor(int index, TColor color) {
    if (!PageByIndex(index) || pages_[index].TabColor == color) return;
    pages_[index].TabColor = color;
    if (host_.WindowExists()) host_.InvalidateRect(pages_[index].TabRect);
}

void NotebookModel::SetPageTextColor(int index, TColor color) {
    if (!PageByIndex(index) || pages_[index].TextColor == color) return;
    pages_[index].TextColor = color;
    if (host_.WindowExists()) host_.InvalidateRect(pages_[index].TabRect);
}

void NotebookModel::Loaded(TabTextMeasurer& measurer) {
    loading_ = false;
    if (PageCount() > 0) {
        pageIndex_ = defaultPageIndex_;
        for (int i = 0; i < PageCount(); ++i) {
            if (i == defaultPageIndex_) continue;
            host_.HidePage(i);
            if (conserve_ && !design_) host_.DestroyPageWindow(i);
        }
        pageIndex_ = -1;
        SetPageIndex(defaultPageIndex_);
    }
    RunLayout(measurer);
}

void NotebookModel::MouseActivate(TPoint p) {
    if (design_) return;
    for (int i = 0; i < PageCount(); ++i)
        if (pages_[i].Enabled && Contains(i, p)) {
            host_.TakeFocus();
            return;
        }
}

bool NotebookModel::MouseDown(TPoint p) {
    for (int i = 0; i < PageCount(); ++i) {
        if (i == pageIndex_) {
            if (Contains(i, p)) {
                host_.TakeFocus();
                FireTabClick(i);
                break;
            }
            continue;
        }
        if (!Contains(i, p)) continue;
        if (IsSelectable(i)) {
            if (!host_.Focused() && !design_) {
                host_.CancelMode();
                return false;
            }
            SetPageIndex(i);
            if (pageIndex_ != i) return false;
            if (design_)
                host_.DesignerModified();
            else if (!host_.FocusFirstControlInside())
                host_.TakeFocus();
            FireTabClick(i);
            break;
        }
        FireTabClick(i);
    }
    return true;
}

void NotebookModel::MouseMove(TPoint p) {
    for (int i = 0; i < PageCount(); ++i)
        if (Contains(i, p)) {
            if (OnMouseOverTab && !loading_) OnMouseOverTab(i);
            return;
        }
}

bool NotebookModel::KeyCommand(int command) {
    if (command == 0) return false;
    enum Action { kNothing, kNext, kPrev, kFirst, kLast, kRowLeft, kRowRight, kRowUp, kRowDown };
    Action a = kNothing;
    const TUiTabOrientation o = layout_.Orientation;
    switch (command) {
        case 46:  // Left
            a = (o == toTop || o == toBottom) ? kPrev : (o == toLeft ? kRowLeft : kNothing);
            break;
        case 55:  // Right
            a = (o == toTop || o == toBottom) ? kNext : (o == toRight ? kRowRight : kNothing);
            break;
        case 73:  // Up
            a = o == toTop ? kRowUp : o == toRight ? kPrev : o == toLeft ? kNext : kNothing;
            break;
        case 15:  // Down
            a = o == toBottom ? kRowDown : o == toRight ? kNext : o == toLeft ? kPrev : kNothing;
            break;
        case 42: a = kFirst; break;
        case 16: a = kLast; break;
        default: break;
    }
    int index = -1;
    switch (a) {
        case kNext: index = NextSelectable(pageIndex_); break;
        case kPrev: index = PrevSelectable(pageIndex_); break;
        case kFirst: index = NextSelectable(PageCount() - 1); break;
        case kLast: index = PrevSelectable(0); break;
        case kRowLeft:
        case kRowRight:
        case kRowUp:
        case kRowDown: {
            // A press half a row beyond the active tab picks the tab in the
            // neighbouring row.
            const TabPageData* page = PageByIndex(pageIndex_);
            if (page && state_.RowsInUse > 1) {
                const TRect& r = page->TabRect;
                const int half = layout_.TabHeight / 2;
                const int mid = page->TabWidth / 2;
                TPoint pt;
                if (a == kRowLeft) pt = {r.Left - half, r.Top + mid};
                if (a == kRowRight) pt = {r.Right + half, r.Top + mid};
                if (a == kRowUp) pt = {r.Left + mid, r.Top - half};
                if (a == kRowDown) pt = {r.Left + mid, r.Bottom + half};
                MouseDown(pt);
            }
            break;
        }
        case kNothing: break;
    }
    if (index >= 0) {
        SetPageIndex(index);
        host_.TakeFocus();
    }
    if (command >= 256 && OnUserCommand && !loading_) OnUserCommand(command);
    return true;
}

bool NotebookModel::DialogChar(char ch) {
    const int count = PageCount();
    if (!enabled_ || count == 0) return false;
    for (int k = 1; k <= count; ++k) {
        const int i = (pageIndex_ + k + count) % count;
        if (!IsAccelerator(ch, pages_[i].Caption)) continue;
        if (!IsSelectable(i) || !host_.CanFocus()) return false;
        if (i == pageIndex_) {
            host_.TakeFocus();
        } else {
            SetPageIndex(i);
            if (!host_.FocusFirstTabStopOn(pageIndex_)) host_.TakeFocus();
            if (pageIndex_ == i) FireTabClick(i);
        }
        return true;
    }
    return false;
}

void NotebookModel::InvalidateTab(int index) {
    if (index < 0 || index >= PageCount() || !host_.WindowExists()) return;
    host_.InvalidateRect(TabInvalidateRect(layout_.Orientation, pages_[index].TabRect));
}

void NotebookModel::RunLayout(TabTextMeasurer& measurer) {
    layout_.PageIndex = pageIndex_;
    layout_.DesignMode = design_;
    std::vector<TabLayoutPage> plain(pages_.begin(), pages_.end());
    LayoutTabs(layout_, plain, state_, measurer);
    for (size_t i = 0; i < plain.size(); ++i) static_cast<TabLayoutPage&>(pages_[i]) = plain[i];
}

void NotebookModel::SetSize(int width, int height, TabTextMeasurer& measurer) {
    if (!loading_) {
        const bool side = layout_.Orientation == toRight || layout_.Orientation == toLeft;
        if (!side && width < 20) width = 20;
        if (side && height < 20) height = 20;
    }
    layout_.Width = width;
    layout_.Height = height;
    if (host_.WindowExists()) RunLayout(measurer);
}

void NotebookModel::SetTabHeight(int value) {
    if (value == layout_.TabHeight || value < 0) return;
    layout_.TabHeight = value;
    if (!loading_) layout_.TabAutoHeight = false;
    host_.Refresh();
}

void NotebookModel::SetTabAutoHeight(bool value) {
    if (value == layout_.TabAutoHeight) return;
    layout_.TabAutoHeight = value;
    if (value) host_.Refresh();
}

void NotebookModel::SetTabRowCount(int value, TabTextMeasurer& measurer) {
    if (loading_) {
        layout_.TabRowCount = value;
        return;
    }
    if (value != layout_.TabRowCount && value >= 0 && value <= PageCount()) layout_.TabRowCount = value;
    RunLayout(measurer);
    SetSize(layout_.Width, layout_.Height, measurer);
    host_.Refresh();
}

void NotebookModel::CheckSideFont(int font, bool renameOnly) {
    if (host_.FontIsTrueType(font)) return;
    if (renameOnly) {
        host_.SetFontName(font, "Arial");
        return;
    }
    throw EInvalidTabFont();
}

void NotebookModel::SetTabOrientation(TUiTabOrientation value, TabTextMeasurer& measurer) {
    if (value == layout_.Orientation) return;
    if (!loading_ && (value == toRight || value == toLeft)) {
        // Design time mends the font; at run time the orientation stays.
        CheckSideFont(kNotebookFont, design_);
        if (layout_.UseActiveTabFont) CheckSideFont(kActiveTabFont, design_);
        for (int i = 0; i < PageCount(); ++i) CheckSideFont(i, design_);
    }
    layout_.Orientation = value;
    SetSize(layout_.Width, layout_.Height, measurer);
    host_.Refresh();
}

void NotebookModel::SetOldStyle(bool value) {
    if (value == layout_.OldStyle) return;
    layout_.OldStyle = value;
    host_.Refresh();
}

void NotebookModel::SetUseActiveTabFont(bool value) {
    if (value == layout_.UseActiveTabFont) return;
    layout_.UseActiveTabFont = value;
    host_.Invalidate();
}

void NotebookModel::NotebookFontChanged() {
    if (loading_ || !host_.WindowExists()) return;
    const bool side = layout_.Orientation == toRight || layout_.Orientation == toLeft;
    if (side) {
        for (int font : {kNotebookFont, kActiveTabFont}) {
            if (font == kActiveTabFont && !layout_.UseActiveTabFont) break;
            if (!host_.FontIsTrueType(font)) {
                host_.SetFontName(font, "Arial");
                throw EInvalidTabFont();
            }
        }
    }
    host_.Refresh();
}

void NotebookModel::PageFontChanged(int index) {
    if (loading_ || !PageByIndex(index)) return;
    const bool side = layout_.Orientation == toRight || layout_.Orientation == toLeft;
    if (side && !host_.FontIsTrueType(index)) {
        host_.SetFontName(index, "Arial");
        throw EInvalidTabFont();
    }
    host_.Invalidate();
}

void NotebookModel::SetColor(TColor c) {
    color_ = c;
    if (loading_ || colorGuard_) return;
    pageUsesTabColor_ = false;
    if (tabUseDefaultColor_)
        for (auto& p : pages_) p.TabColor = c;
}

void NotebookModel::SetColorFromPainting(TColor c) {
    colorGuard_ = true;
    SetColor(c);
    colorGuard_ = false;
}

void NotebookModel::SetPageUsesTabColor(bool v) {
    if (v == pageUsesTabColor_) return;
    pageUsesTabColor_ = v;
    host_.Refresh();
}

void NotebookModel::SetTabUseDefaultColor(bool v) {
    if (v == tabUseDefaultColor_) return;
    tabUseDefaultColor_ = v;
    if (v && !loading_)
        for (auto& p : pages_) p.TabColor = color_;
    host_.Refresh();
}

}  // namespace nv::misc
