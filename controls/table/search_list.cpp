#include "controls/table/search_list.h"

#include <algorithm>

#include "editor/base/ui_timer_pool.h"

namespace nv {

using namespace platform;

namespace {

std::string Upper(const std::string& s) {
    std::string t = s;
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return t;
}

}  // namespace

TUiSearchEdit::TUiSearchEdit(TComponent* owner, TUiSearchList& list) : TUiCustomEdit(owner, nullptr), list_(list) {}

TUiSearchEdit::~TUiSearchEdit() { CancelTrigger(); }

std::string TUiSearchEdit::Folded(const std::string& s) const { return caseSensitive_ ? s : Upper(s); }

void TUiSearchEdit::CancelTrigger() {
    if (trigger_ >= 0 && Controller()) Controller()->TimerPool().Remove(trigger_);
    trigger_ = -1;
}

void TUiSearchEdit::Fired() {
    trigger_ = -1;
    if (!Modified()) return;
    SetModified(false);
    ExecuteSearch();
}

void TUiSearchEdit::ExecuteSearch() {
    const std::string text = Text();
    if (text.empty()) {
        if (!list_.Items().empty()) list_.SetItemIndex(0);
        return;
    }
    const std::string folded = Folded(text);
    const int i = list_.FindPrefix(folded);
    if (i < 0) return;
    list_.SetItemIndex(i);
    if (showResults_) {
        lastSearch_ = folded;
        const std::string& item = list_.Items()[size_t(i)];
        const int typed = int(text.size());
        SetText(item);
        SetSelStart(typed);
        SetSelLength(int(item.size()) - typed);
        SetModified(false);
    }
}

void TUiSearchEdit::WndProc(Msg& msg) {
    switch (msg.id) {
        case WM_KEYUP: {
            const std::string folded = Folded(Text());
            TUiCustomEdit::WndProc(msg);
            if (!autoSearch_ || folded == lastSearch_) return;
            CancelTrigger();
            if (!Controller())
                if (TUiController* c = FindController(GetImmediateParentForm(this))) SetController(c);
            if (!Controller()) {
                Fired();
                return;
            }
            trigger_ = Controller()->TimerPool().AddOneShot(uint32_t(keyDelay_),
                                                            [this](TUiTimerPool*, int, uint32_t, int) { Fired(); });
            return;
        }
        case WM_KILLFOCUS:
            // A search still waiting runs when the focus leaves.
            CancelTrigger();
            if (Modified()) {
                SetModified(false);
                ExecuteSearch();
            }
            TUiCustomEdit::WndProc(msg);
            return;
        default: TUiCustomEdit::WndProc(msg);
    }
}

TUiSearchList::TUiSearchList(TComponent* owner, TWinControl* parent) : TPanel(owner, parent) {
    SetBevel(TBevel::bvLowered);
    edit_ = new TUiSearchEdit(this, *this);
    edit_->SetParentControl(this);
    edit_->SetBorder(false);
    edit_->SetHideSelection(false);
    list_ = new TListBox(this, this);
    list_->OnClick = [this] {
        if (list_->ItemIndex() >= 0) edit_->SetText(list_->Item(list_->ItemIndex()));
    };
    list_->OnDblClick = [this] {
        if (OnDblClick) OnDblClick();
    };
    edit_->OnChange = [this] {
        if (OnChange) OnChange();
    };
    SetBounds(0, 0, 100, 150);
}

TUiSearchList::~TUiSearchList() = default;

std::string TUiSearchList::Fold(const std::string& s) const { return edit_->CaseSensitive() ? s : Upper(s); }

void TUiSearchList::SetItems(std::vector<std::string> items) {
    // Sorted as the search's bisection needs them (by their folded texts).
    std::stable_sort(items.begin(), items.end(),
                     [this](const std::string& a, const std::string& b) { return Fold(a) < Fold(b); });
    items_ = std::move(items);
    list_->SetItems(items_);
}

int TUiSearchList::IndexOf(const std::string& text) const {
    const std::string t = Upper(text);
    for (size_t i = 0; i < items_.size(); ++i)
        if (Upper(items_[i]) == t) return int(i);
    return -1;
}

std::string TUiSearchList::SelectedText() const {
    const int i = GetItemIndex();
    return i >= 0 && i < int(items_.size()) ? items_[size_t(i)] : std::string();
}

int TUiSearchList::FindPrefix(const std::string& folded) const {
    auto begins = [&](int i) { return Fold(items_[size_t(i)]).compare(0, folded.size(), folded) == 0; };
    int low = 0, high = int(items_.size()) - 1, hit = -1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (begins(middle)) {
            hit = middle;
            break;
        }
        if (folded < Fold(items_[size_t(middle)])) high = middle - 1;
        else low = middle + 1;
    }
    if (hit < 0) return -1;
    while (hit > 0 && begins(hit - 1)) --hit;
    return hit;
}

void TUiSearchList::SetItemHeight(int h) {
    itemHeight_ = std::max(8, h);
    Layout();
}

void TUiSearchList::BoundsChanged() {
    TPanel::BoundsChanged();
    Layout();
}

void TUiSearchList::Layout() {
    const int w = ClientWidth(), h = ClientHeight();
    edit_->SetBounds(3, 1, std::max(1, w - 6), itemHeight_);
    list_->SetBounds(0, itemHeight_ + 5, w, std::max(1, h - itemHeight_ - 5));
}

}  // namespace nv
