#include "controls/fields/ui_menu_mru.h"

#include <algorithm>

#include "editor/base/ui_exceptions.h"
#include "editor/base/ui_string_resource.h"
#include "editor/base/ui_utils.h"
#include "platform/gui/application.h"
#include "platform/gui/menu.h"

namespace nv {

using namespace platform;

TUiMenuMRU::TUiMenuMRU(TComponent* owner) : TComponent(owner) {
    list_.OnChange = [this] { ListChanged(); };
}

TUiMenuMRU::~TUiMenuMRU() {
    if (store_) {
        store_->RemoveFreeListener(this);
        // The list of this run is kept for the next; a store that cannot be
        // written loses nothing else.
        GuardedCall([this] { list_.SaveTo(*store_, StoreSection()); });
    }
    if (menuItem_) {
        for (TMenuItem* item : retired_) menuItem_->Remove(*item);
        for (TMenuItem* item : created_) menuItem_->Remove(*item);
    }
}

void TUiMenuMRU::ListChanged() {
    if (!updating_ && !Loading()) Rebuild();
}

void TUiMenuMRU::SetOptions(TUiMRUOptions o) {
    list_.SetOptions(o);
    if (!Loading()) Rebuild();
}

void TUiMenuMRU::SetAddPosition(TUiMRUAddPosition p) {
    addPosition_ = p;
    if (!Loading()) Rebuild();
}

void TUiMenuMRU::SetMenuItem(TMenuItem* item) {
    if (menuItem_ && menuItem_ != item) {
        for (TMenuItem* old : retired_) menuItem_->Remove(*old);
        for (TMenuItem* old : created_) menuItem_->Remove(*old);
        retired_.clear();
        created_.clear();
    }
    menuItem_ = item;
    if (item && anchorItem_ && item->IndexOf(*anchorItem_) < 0) anchorItem_ = nullptr;
    if (!Loading()) Rebuild();
}

void TUiMenuMRU::SetAnchorItem(TMenuItem* item) {
    anchorItem_ = item;
    if (!Loading()) Rebuild();
}

void TUiMenuMRU::SetEnabled(bool on) {
    enabled_ = on;
    if (!Loading()) Rebuild();
}

void TUiMenuMRU::SetVisible(bool on) {
    visible_ = on;
    if (!Loading()) Rebuild();
}

void TUiMenuMRU::SetMaxMenuWidth(int w) {
    maxMenuWidth_ = w;
    if (!Loading()) Rebuild();
}

void TUiMenuMRU::SetStore(TUiAbstractStore* store) {
    if (store_) store_->RemoveFreeListener(this);
    store_ = store;
    if (store_) store_->AddFreeListener(this, [this] { store_ = nullptr; });
}

std::string TUiMenuMRU::StoreSection() const {
    return Owner() ? Owner()->Name() + "." + Name() + ".Items" : Name() + ".Items";
}

void TUiMenuMRU::AddSplit(const std::string& fileName, TUiMRUAddPosition position) {
    if (position != TUiMRUAddPosition::apAnchor && list_.Style() == TUiMRUStyle::msSplit && !menuItem_)
        throw EMenuMRUError(GetUiString(30400));
    list_.AddSplit(fileName, position);
}

void TUiMenuMRU::Loaded() {
    updating_ = true;
    try {
        list_.SetItems({});
        section_ = StoreSection();
        if (store_) list_.LoadFrom(*store_, section_);
    } catch (...) {
        updating_ = false;
        Rebuild();
        throw;
    }
    updating_ = false;
    Rebuild();
}

void TUiMenuMRU::ClickEntry(int index) {
    if (index < 0 || index >= int(list_.Items().size())) return;
    const std::string text = list_.Items()[size_t(index)];
    TUiMRUClickAction action = TUiMRUClickAction::mraMoveToTop;
    if (OnClick) OnClick(*this, text, action);
    // The handler may have changed the list: the entry is found again by its name.
    const auto& items = list_.Items();
    const auto it = std::find(items.begin(), items.end(), text);
    if (it != items.end()) list_.Click(int(it - items.begin()), action);
}

void TUiMenuMRU::Rebuild() {
    if (!menuItem_) return;
    for (TMenuItem* item : retired_) menuItem_->Remove(*item);
    retired_.clear();
    for (TMenuItem* item : created_) {
        item->SetVisible(false);
        retired_.push_back(item);
    }
    created_.clear();
    const std::vector<std::string>& items = list_.Items();
    if (items.empty() || !visible_) return;
    int at = 0;
    if (addPosition_ == TUiMRUAddPosition::apAnchor) at = anchorItem_ ? std::max(0, menuItem_->IndexOf(*anchorItem_)) : 0;
    else if (addPosition_ == TUiMRUAddPosition::apBottom) at = int(menuItem_->Items().size());
    if (list_.Options().Contains(TUiMRUOption::moAddSeparator)) {
        created_.push_back(&menuItem_->InsertSeparator(at));
        if (addPosition_ == TUiMRUAddPosition::apBottom) ++at;
    }
    auto shorten = [this](const std::string& t) {
        return ShortenPathToWidth(t, maxMenuWidth_, [this](const std::string& s) { return menuFont_.TextWidth(s); });
    };
    for (size_t i = 0; i < items.size(); ++i) {
        TMenuItem* item = nullptr;
        if (items[i] == "-") {
            item = &menuItem_->InsertSeparator(at + int(i));
        } else {
            const int index = int(i);
            item = &menuItem_->Insert(at + int(i), list_.Caption(index, shorten), [this, index] { ClickEntry(index); });
        }
        item->SetEnabled(enabled_);
        created_.push_back(item);
    }
}

void TUiMenuMRU::PublishProperties(TUiPropertyRegistry& r) {
    r.Enumeration("AddPosition", {"apAnchor", "apTop", "apBottom"}, [this] { return int(addPosition_); },
                  [this](int v) { SetAddPosition(TUiMRUAddPosition(std::clamp(v, 0, 2))); });
    r.Boolean("Enabled", [this] { return enabled_; }, [this](bool on) { SetEnabled(on); });
    r.Strings("Items", [this] { return list_.Items(); },
              [this](const std::vector<std::string>& v) { SetItems(v); });
    r.Integer("MaxItems", [this] { return MaxItems(); }, [this](int n) { SetMaxItems(n); });
    r.Integer("MaxMenuWidth", [this] { return maxMenuWidth_; }, [this](int w) { SetMaxMenuWidth(w); });
    r.SetOf("Options", {"moAddAccelerators", "moStripPath", "moAddSeparator"},
            [this] { return uint32_t(Options().Bits()); },
            [this](uint32_t bits) { SetOptions(TUiMRUOptions::FromBits(bits & 7)); });
    r.Enumeration("Style", {"msNormal", "msSplit"}, [this] { return int(Style()); },
                  [this](int v) { SetStyle(TUiMRUStyle(std::clamp(v, 0, 1))); });
    r.Boolean("Visible", [this] { return visible_; }, [this](bool on) { SetVisible(on); });
}

}  // namespace nv
