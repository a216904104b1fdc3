#pragma once
// The notebook's pages and the rules that choose the active one: page
// selectability, the page-index protocol with its events and re-entry
// guard, mouse presses on tabs, the navigation commands, accelerator
// characters, the colour coupling between notebook and tabs and the font
// checks of side tabs. The window side (showing and hiding page windows,
// moving the focus) is reached through NotebookHost, so the rules run and
// are tested without a window.
#include <functional>
#include <string>
#include <vector>

#include "controls/misc/misc_types.h"
#include "controls/misc/notebook_layout.h"

namespace nv::misc {

struct TabPageData : TabLayoutPage {
    bool Enabled = true;
    TColor TabColor = clBtnFace;
    TColor TextColor = clWindowText;
    int HelpContext = 0;
    std::string Hint;
};

// What the rules need of the notebook's window and its form.
class NotebookHost {
public:
    virtual ~NotebookHost() = default;
    // The form's active control lies inside the notebook: it becomes none.
    virtual void ReleaseFocusInside() = 0;
    // Brings the page to the front, shows and enables its window.
    virtual void ShowPage(int index) = 0;
    virtual void HidePage(int index) = 0;
    virtual void DestroyPageWindow(int index) = 0;
    virtual void Invalidate() = 0;                // repaint later
    virtual void Refresh() = 0;                   // repaint now
    virtual void InvalidateRect(const TRect& r) = 0;
    virtual bool Focused() = 0;
    virtual bool CanFocus() = 0;
    virtual void TakeFocus() = 0;
    virtual void CancelMode() = 0;                // WM_CANCELMODE to itself
    // After a tab click: the first control inside the notebook in tab order
    // that can take the focus (with TabStop first, then any); true when one
    // other than the page itself received it. False also without a form.
    virtual bool FocusFirstControlInside() = 0;
    // After an accelerator: the first TabStop control on the page that can
    // take the focus; false when there is none.
    virtual bool FocusFirstTabStopOn(int index) = 0;
    // Fonts (kNotebookFont, kActiveTabFont, page index).
    virtual bool FontIsTrueType(int font) = 0;
    virtual void SetFontName(int font, const std::string& name) = 0;
    virtual bool WindowExists() = 0;
    virtual void DesignerModified() {}
};

class NotebookModel {
public:
    explicit NotebookModel(NotebookHost& host);

    // Events (fired only when assigned, never while loading).
    std::function<void(int index, bool& allowChange)> OnPageChange;
    std::function<void(int index)> OnPageChanged;
    std::function<void(int index)> OnTabClick;
    std::function<void(int index)> OnMouseOverTab;
    std::function<void(int command)> OnUserCommand;

    std::vector<TabPageData>& Pages() { return pages_; }
    const std::vector<TabPageData>& Pages() const { return pages_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TabPageData* PageByIndex(int index);
    int AddPage(const std::string& caption);
    void RemovePage(int index);

    bool DesignMode() const { return design_; }
    void SetDesignMode(bool d) { design_ = d; layout_.DesignMode = d; }
    bool Loading() const { return loading_; }
    void SetLoading(bool l) { loading_ = l; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e) { enabled_ = e; }

    int PageIndex() const { return pageIndex_; }
    void SetPageIndex(int value);
    int DefaultPageIndex() const { return defaultPageIndex_; }
    void SetDefaultPageIndex(int value) { defaultPageIndex_ = value; }
    bool ConserveResources() const { return conserve_; }
    void SetConserveResources(bool value);

    bool IsSelectable(int index) const;
    int NextSelectable(int index) const;
    int PrevSelectable(int index) const;

    // The notebook's help context and hint, taken from the active page.
    int HelpContext() const { return helpContext_; }
    const std::string& Hint() const { return hint_; }

    // Page property setters.
    void SetPageCaption(int index, const std::string& caption);
    void SetPageEnabled(int index, bool enabled);
    void SetPageVisible(int index, bool visible);
    void SetPageTabColor(int index, TColor color);
    void SetPageTextColor(int index, TColor color);

    // Window events.
    void Loaded(TabTextMeasurer& measurer);
    void MouseActivate(TPoint p);
    // A left press; false when the press must not reach the inherited handling.
    bool MouseDown(TPoint p);
    void MouseMove(TPoint p);
    // A translated key command; false for 0 (inherited handling only),
    // true when the message result is set to 0.
    bool KeyCommand(int command);
    // An accelerator character; true when handled.
    bool DialogChar(char ch);
    void FocusChanged() { InvalidateTab(pageIndex_); }
    void InvalidateTab(int index);

    // Layout and appearance.
    TabLayoutOptions& Layout() { return layout_; }
    const TabLayoutOptions& Layout() const { return layout_; }
    TabLayoutState& LayoutState() { return state_; }
    const TabLayoutState& LayoutState() const { return state_; }
    void RunLayout(TabTextMeasurer& measurer);
    void SetSize(int width, int height, TabTextMeasurer& measurer);  // minimum size, then layout
    void SetTabHeight(int value);
    void SetTabAutoHeight(bool value);
    void SetTabRowCount(int value, TabTextMeasurer& measurer);
    void SetTabOrientation(TUiTabOrientation value, TabTextMeasurer& measurer);
    void SetOldStyle(bool value);
    void SetUseActiveTabFont(bool value);
    // Font change notifications; raise EInvalidTabFont after renaming
    // the font to "Arial" when a side tab font is not TrueType.
    void NotebookFontChanged();
    void PageFontChanged(int index);

    // Colours.
    TColor NotebookColor() const { return color_; }
    void SetColor(TColor c);           // a colour change from outside
    void SetColorFromPainting(TColor c);  // the painting follows the active tab's colour
    bool PageUsesTabColor() const { return pageUsesTabColor_; }
    void SetPageUsesTabColor(bool v);
    bool TabUseDefaultColor() const { return tabUseDefaultColor_; }
    void SetTabUseDefaultColor(bool v);

private:
    bool Contains(int index, TPoint p) const { return pages_[index].TabRect.Contains(p); }
    void FireTabClick(int index) {
        if (OnTabClick && !loading_) OnTabClick(index);
    }
    void CheckSideFont(int font, bool renameOnly);

    NotebookHost& host_;
    std::vector<TabPageData> pages_;
    TabLayoutOptions layout_;
    TabLayoutState state_;
    int pageIndex_ = 0;
    int defaultPageIndex_ = 0;
    bool conserve_ = false;
    bool design_ = false;
    bool loading_ = false;
    bool enabled_ = true;
    bool changing_ = false;
    bool colorGuard_ = false;
    TColor color_ = clBtnFace;
    bool pageUsesTabColor_ = true;
    bool tabUseDefaultColor_ = true;
    int helpContext_ = 0;
    std::string hint_;
};

}  // namespace nv::misc
