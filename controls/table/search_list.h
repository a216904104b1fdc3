#pragma once
// The incremental-search list: a borderless edit above a sorted list. A
// short time after the user stops typing (KeyDelay milliseconds, timed by
// the controller's timer pool) the list selects the first item that begins
// with the typed text; a click on an item puts its text into the edit.
#include <functional>
#include <string>
#include <vector>

#include "controls/base/ui_custom_edit.h"
#include "platform/gui/list_box.h"
#include "platform/gui/panel.h"

namespace nv {

class TUiSearchList;

// The edit that searches some time after the last key release.
class TUiSearchEdit : public TUiCustomEdit {
public:
    TUiSearchEdit(TComponent* owner, TUiSearchList& list);
    ~TUiSearchEdit() override;

    bool AutoSearch() const { return autoSearch_; }
    void SetAutoSearch(bool on) { autoSearch_ = on; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool on) { caseSensitive_ = on; }
    int KeyDelay() const { return keyDelay_; }
    void SetKeyDelay(int ms) {
        if (ms >= 0) keyDelay_ = ms;
    }
    bool ShowResults() const { return showResults_; }
    void SetShowResults(bool on) { showResults_ = on; }
    // Whether a search waits for its delay.
    bool SearchPending() const { return trigger_ >= 0; }

    // The search now: the list selects the first item that begins with the text.
    void ExecuteSearch();
    void WndProc(Msg& msg) override;

private:
    std::string Folded(const std::string& s) const;
    void CancelTrigger();
    void Fired();
    TUiSearchList& list_;
    bool autoSearch_ = true, caseSensitive_ = false, showResults_ = true;
    int keyDelay_ = 500;
    std::string lastSearch_;
    int trigger_ = -1;
};

class TUiSearchList : public platform::TPanel {
public:
    TUiSearchList(TComponent* owner, platform::TWinControl* parent);
    ~TUiSearchList() override;

    TUiSearchEdit& Edit() { return *edit_; }
    platform::TListBox& ListBox() { return *list_; }
    // The items, kept sorted.
    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(std::vector<std::string> items);
    // The first item equal to the text, compared without regard to case; -1 when none.
    int IndexOf(const std::string& text) const;
    int GetItemIndex() const { return list_->ItemIndex(); }
    void SetItemIndex(int index) { list_->SetItemIndex(index); }
    std::string SelectedText() const;
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int h);
    // The lowest index of an item whose (case-folded) text begins with the
    // folded text, -1 when none (the items are sorted).
    int FindPrefix(const std::string& folded) const;
    std::string Fold(const std::string& s) const;

    void BoundsChanged() override;
    std::function<void()> OnChange;
    std::function<void()> OnDblClick;

private:
    void Layout();
    TUiSearchEdit* edit_;
    platform::TListBox* list_;
    std::vector<std::string> items_;
    int itemHeight_ = 20;
};

}  // namespace nv
