#pragma once
// The tabbed notebook and its pages. The rules (page index, selectable
// pages, keys, accelerators, layout) live in NotebookModel; this is the
// window side: page windows, focus, messages and the painting of the tabs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/misc/notebook_model.h"
#include "platform/gui/canvas.h"
#include "platform/gui/font.h"
#include "controls/base/ui_base.h"

namespace nv {

class TUiNotebook;

// A page of a notebook: a plain container window whose owner and parent is
// the notebook (any other owner fails as an invalid cast). It joins the
// notebook's page collection; the notebook frees it. Make pages with
// TUiCollectibleControl::Make<TUiTabPage>(notebook).
class TUiTabPage : public TUiCollectibleControl {
public:
    explicit TUiTabPage(platform::TComponent* owner);
    ~TUiTabPage() override;
    std::string ItemClassName() const override { return "TUiTabPage"; }
    std::string BaseName() const override;

    TUiNotebook& Notebook() const { return notebook_; }
    int PageIndex() const;

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool PageVisible() const;
    void SetPageVisible(bool visible);
    platform::TColor TabColor() const;
    void SetTabColor(platform::TColor c);
    platform::TColor TextColor() const;
    void SetTextColor(platform::TColor c);
    const std::string& Hint() const;
    void SetHint(const std::string& hint);
    int HelpContext() const;
    void SetHelpContext(int h);
    // The label font; follows the notebook's Font while ParentFont is set.
    const platform::TFont& Font() const;
    void SetFont(const platform::TFont& font);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool v);
    // The collection editor's text: "Caption: TUiTabPage" (the name when empty).
    std::string GetItemDisplayText(const std::string& name) const;

private:
    friend class TUiNotebook;
    static TUiNotebook& NotebookOf(platform::TComponent* owner);
    TUiNotebook& notebook_;
    platform::TFont font_;
    bool parentFont_ = true;
};

class TUiNotebook : public TUiCustomControlEx {
public:
    explicit TUiNotebook(platform::TComponent* owner);
    ~TUiNotebook() override;

    // Events; Sender is the notebook.
    std::function<void(TUiNotebook& sender, int index, bool& allowChange)> OnPageChange;
    std::function<void(TUiNotebook& sender, int index)> OnPageChanged;
    std::function<void(TUiNotebook& sender, int index)> OnTabClick;
    std::function<void(TUiNotebook& sender, int index)> OnMouseOverTab;
    std::function<void(TUiNotebook& sender, int index, const std::string& title, platform::TRect& r, bool enabled,
                       bool active)>
        OnDrawTab;
    std::function<void(TUiNotebook& sender, int command)> OnUserCommand;
    std::function<void(TUiNotebook& sender, int x, int y)> OnMouseDown;

    int PageCount() const { return model_.PageCount(); }
    TUiTabPage* PageByIndex(int index) const;
    int PageIndex() const { return model_.PageIndex(); }
    void SetPageIndex(int index) { model_.SetPageIndex(index); }
    int DefaultPageIndex() const { return model_.DefaultPageIndex(); }
    void SetDefaultPageIndex(int index) { model_.SetDefaultPageIndex(index); }
    bool ConserveResources() const { return model_.ConserveResources(); }
    void SetConserveResources(bool v) { model_.SetConserveResources(v); }
    bool IsSelectable(int index) const { return model_.IsSelectable(index); }
    int NextSelectable(int index) const { return model_.NextSelectable(index); }
    int PrevSelectable(int index) const { return model_.PrevSelectable(index); }

    TUiTabOrientation TabOrientation() const { return model_.Layout().Orientation; }
    void SetTabOrientation(TUiTabOrientation o);
    int TabHeight() const { return model_.Layout().TabHeight; }
    void SetTabHeight(int v) { model_.SetTabHeight(v); }
    bool TabAutoHeight() const { return model_.Layout().TabAutoHeight; }
    void SetTabAutoHeight(bool v) { model_.SetTabAutoHeight(v); }
    int TabRowCount() const { return model_.Layout().TabRowCount; }
    void SetTabRowCount(int v);
    bool OldStyle() const { return model_.Layout().OldStyle; }
    void SetOldStyle(bool v) { model_.SetOldStyle(v); }
    bool UseActiveTabFont() const { return model_.Layout().UseActiveTabFont; }
    void SetUseActiveTabFont(bool v) { model_.SetUseActiveTabFont(v); }
    bool PageUsesTabColor() const { return model_.PageUsesTabColor(); }
    void SetPageUsesTabColor(bool v) { model_.SetPageUsesTabColor(v); }
    bool TabUseDefaultColor() const { return model_.TabUseDefaultColor(); }
    void SetTabUseDefaultColor(bool v) { model_.SetTabUseDefaultColor(v); }
    platform::TColor HighlightColor() const { return highlight_; }
    void SetHighlightColor(platform::TColor c) { SetRefreshing(highlight_, c); }
    platform::TColor ShadowColor() const { return shadow_; }
    void SetShadowColor(platform::TColor c) { SetRefreshing(shadow_, c); }
    platform::TColor TextShadowColor() const { return textShadow_; }
    void SetTextShadowColor(platform::TColor c) { SetRefreshing(textShadow_, c); }
    bool ShadowedText() const { return shadowedText_; }
    void SetShadowedText(bool v);
    // The notebook's colour; an outside change turns PageUsesTabColor off.
    void SetNotebookColor(platform::TColor c);

    const platform::TFont& Font() const { return font_; }
    // A changed font of a side notebook must be TrueType; a failing font is
    // renamed "Arial" and the error is reported by the application.
    void SetFont(const platform::TFont& f);
    const platform::TFont& ActiveTabFont() const { return activeFont_; }
    void SetActiveTabFont(const platform::TFont& f);

    // Reading a form description: PageIndex and TabRowCount are stored
    // unchecked; the end of loading selects DefaultPageIndex.
    void SetLoading(bool v);
    void Loaded() override;
    TUiCollection& PageCollection() { return *collection_; }
    bool DesignMode() const { return model_.DesignMode(); }
    void SetDesignMode(bool v) { model_.SetDesignMode(v); }


    // A character typed in the form that no control took: a page whose
    // caption marks it as its accelerator is selected. True when handled.
    bool DialogChar(char ch) { return model_.DialogChar(ch); }

    platform::TRect TabRect(int index) const;
    platform::TRect GetTabTextRect(int index) const;
    void InvalidateTab(int index) { model_.InvalidateTab(index); }
    misc::NotebookModel& Model() { return model_; }

    void WndProc(platform::Msg& msg) override;
    void BoundsChanged() override;
    // Scaling of the form by M / D: the tab height and the active tab font follow.
    void ChangeScale(int m, int d);
    // Shows a page control by selecting it.
    void ShowControl(platform::TWinControl* control);
    // Paints the notebook (the tab band and the page frame) into canvas.
    void PaintTo(platform::TCanvas& canvas);

protected:
    void CreateWnd() override;

private:
    friend class TUiTabPage;
    class Host;
    class Measurer;
    int AddPage(TUiTabPage* page);
    void RemovePage(TUiTabPage* page);
    int IndexOf(const TUiTabPage* page) const;
    void Relayout();
    const platform::TFont& FontFor(int key) const;
    void PageFontChanged(int index);
    void SetRefreshing(platform::TColor& field, platform::TColor c);
    void ReportFontError();
    // Painting.
    void PaintTab(platform::TCanvas& c, int index, const platform::TRect& tab, bool active, bool enabled, int b,
                  const platform::TFont& font, bool firstOrActive, platform::TColor bg);
    void PaintLabel(platform::TCanvas& c, int index, const platform::TRect& tab, bool enabled, bool active, int b,
                    const platform::TFont& font);

    std::unique_ptr<Host> host_;
    std::unique_ptr<Measurer> measurer_;
    misc::NotebookModel model_;
    std::vector<TUiTabPage*> pages_;
    platform::TFont font_;
    platform::TFont activeFont_;
    platform::TColor highlight_ = platform::clBtnHighlight;
    platform::TColor shadow_ = platform::clBtnShadow;
    platform::TColor textShadow_ = platform::clBtnShadow;
    bool shadowedText_ = false;
    std::unique_ptr<TUiCommandProcessor> ownProcessor_;  // while no controller is found
    std::unique_ptr<TUiCollection> collection_;
    std::unique_ptr<platform::TBitmap> bitmap_;
};

}  // namespace nv
