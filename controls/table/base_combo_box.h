#pragma once
// The owner-drawn combo box of the control family: variable item heights
// measured from its font, an optional section of the most recently chosen
// items at the top of its list (drawn on their own background above a
// separator), and completion of typed text against the list a short time
// after the last key (timed by the form's controller). It may paint itself
// flat, raised ("hot") while the mouse is over it or it has the focus
// (HotTrack), or with drawn edge lines (Borders); an attached label may sit
// above it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/base/ui_base.h"
#include "controls/base/ui_colors.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/font.h"

namespace nv {

class TUiController;

// The two colours of the hot-track frame.
struct TUiHTColors {
    platform::TColor Highlight = platform::clBtnHighlight;
    platform::TColor Shadow = platform::clBtnShadow;
    void Assign(const TUiHTColors& other) { *this = other; }
};

// The most recently chosen items, newest first, at most Limit of them.
class TUiMRUList {
public:
    struct TItem {
        std::string Text;
        intptr_t Object = 0;
    };
    int Limit() const { return limit_; }
    void SetLimit(int limit);
    const std::vector<TItem>& Items() const { return items_; }
    int Count() const { return int(items_.size()); }
    // The text (found exactly) moves to the top with the object; a new text
    // goes to the top and the list is trimmed to the limit.
    void MoveToTop(const std::string& text, intptr_t object);
    void TrimToLimit();

private:
    int limit_ = 3;
    std::vector<TItem> items_;
};

class TUiBaseComboBox : public platform::TComboBox, public TUiLabelHost {
public:
    // The pseudo-key the key-delay trigger sends: complete the typed text.
    static constexpr uint16_t kCompleteKey = 9999;

    TUiBaseComboBox(TComponent* owner, platform::TWinControl* parent,
                    platform::TComboBoxStyle style = platform::TComboBoxStyle::csDropDown);
    ~TUiBaseComboBox() override;

    // The items with their objects (the recent-items section first).
    void ClearItems();
    void AddItem(const std::string& text, intptr_t object = 0);
    void InsertItemObject(int index, const std::string& text, intptr_t object);
    void DeleteItemObject(int index);
    intptr_t Object(int index) const;

    // The height of one item without the 3 pixels of room the list adds.
    int ItemHeight() const { return itemHeight_; }
    // Stores the height and re-creates the window (the selection stays).
    void SetItemHeight(int h);
    platform::TFont& Font() { return font_; }
    // After a change of the font: the item height is measured again.
    void FontChanged();
    platform::TColor ItemColor() const { return color_; }
    void SetItemColor(platform::TColor c);

    TUiMRUList& MRUList() { return mru_; }
    int MRUCount() const { return mru_.Count(); }
    platform::TColor MRUColor() const { return mruColor_; }
    bool AutoSearch() const { return autoSearch_; }
    void SetAutoSearch(bool on) { autoSearch_ = on; }
    int KeyDelay() const { return keyDelay_; }
    bool CompletionPending() const { return trigger_ >= 0; }
    TUiController* Controller() const { return controller_; }
    void SetController(TUiController* c);

    std::string About() const { return kUiAboutText; }
    void SetAbout(const std::string&) {}

    // Hot tracking: flat, and raised while the mouse is over the box, it has
    // the focus or its list is open; a trigger of the controller's timer
    // pool finds the mouse gone. Needs the controller bound when set.
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool on);
    // The raised look has a 3-D frame in HotTrackColors; True disables all Borders.
    bool HotTrackBorder() const { return hotTrackBorder_; }
    void SetHotTrackBorder(bool on);
    TUiHTColors& HotTrackColors() { return hotColors_; }
    void SetHotTrackColors(const TUiHTColors& c);
    // Edge lines: enabling any turns HotTrack on and HotTrackBorder and Ctl3D
    // off; with none, Ctl3D comes back and HotTrack and HotTrackBorder go off.
    TUiBorders& Borders() { return *borders_; }
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool on);
    // The mouse is over the box (hot tracking only).
    bool Hot() const { return hot_; }
    // The hot-track trigger's handle (-1: none).
    int HotTrackTrigger() const { return hotTrigger_; }
    // Draws the enabled Borders on the canvas of the box.
    void DrawBorders(platform::TCanvas& canvas);

    // The item goes to the top of the recent items (a copy of it enters the
    // list's section when the section grows).
    void PromoteToMRU(int index);

    void DrawItem(platform::TCanvas& canvas, int index, const platform::TRect& rect, platform::TOwnerDrawState state) override;
    int MeasureItem(int index) override;
    void WndProc(platform::Msg& msg) override;

    std::function<void()> OnSelectionChange;
    // A choice from the list, or Enter completing the text.
    std::function<void()> OnClick;
    // Posted after the focus came / went.
    std::function<void()> AfterEnter;
    std::function<void()> AfterExit;
    TMouseWheelEvent OnMouseWheel;

    void Notification(TComponent* c, platform::TOperation op) override;
    void BoundsChanged() override;
    void VisibleChanged() override;

protected:
    void CreateWnd() override;
    void DestroyWnd() override;
    void Picked() override;
    bool EditKeyDown(uint16_t key) override {
        KeyDown(key);
        return false;
    }
    bool BoxKeyDown(uint16_t key) override {
        KeyDown(key);
        return false;
    }
    bool PaintBox(platform::TCanvas& canvas) override;
    void PaintOverBox(platform::TCanvas& canvas) override { DrawBorders(canvas); }
    void MouseEntered() override;
    void DroppingDown() override;
    void ClosedUp() override;
    // Refreshes the recent-items section, then OnSelectionChange.
    virtual void NotifySelectionChange();
    // Called by CreateWnd before the remembered selection returns.
    virtual void FillList() {}
    // Completes the text against the items after the recent section (Enter
    // or the key delay); false when no item begins with it.
    bool Complete(bool enter);

private:
    void RebuildMRUSection(int n);
    void KeyDown(uint16_t key);
    void StartKeyDelay();
    void CancelKeyDelay();
    void KeyDelayFired();
    TUiController* FindFormController();
    void BordersChanged();
    void StartHotTrigger(uint32_t interval);
    void StopHotTrigger();
    void HotTrackCheck();
    // The chosen item, as the hot look shows it, into r.
    void DrawChosen(platform::TCanvas& canvas, const platform::TRect& r, bool withState);

    std::vector<intptr_t> objects_;
    platform::TFont font_;
    int itemHeight_ = 13;
    platform::TColor color_ = platform::clWindow;
    platform::TColor mruColor_ = platform::clWindow;
    TUiMRUList mru_;
    TUiController* controller_ = nullptr;
    bool autoSearch_ = true;
    int keyDelay_ = 500;
    int trigger_ = -1;
    bool backspace_ = false;
    int savedIndex_ = -1;
    bool hotTrack_ = false;
    bool hotTrackBorder_ = true;
    TUiHTColors hotColors_;
    std::unique_ptr<TUiBorders> borders_;
    bool ctl3D_ = true;
    bool mutedBorders_ = false;
    int hotTrigger_ = -1;
    bool inHotCheck_ = false;
    bool hot_ = false;
    bool focused_ = false;
    int dropIndex_ = -1;
};

}  // namespace nv
