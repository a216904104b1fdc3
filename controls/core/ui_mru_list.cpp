#include "controls/core/ui_mru_list.h"

#include <algorithm>

#include "editor/base/ui_exceptions.h"
#include "editor/base/ui_string_resource.h"
#include "platform/base/files.h"
#include "platform/base/number_format.h"

namespace nv {

namespace {

constexpr uint16_t kInvalidAnchor = 30402;
constexpr uint16_t kCallAddSplit = 30403;

}  // namespace

std::string MRUCaption(int k, const std::string& name, bool accelerators) {
    std::string shown;
    for (char ch : name) {
        if (ch == '&') shown += '&';
        shown += ch;
    }
    if (!accelerators) return shown;
    if (k >= 1 && k <= 9) return "&" + std::to_string(k) + " " + shown;
    if (k >= 10 && k <= 35) return std::string("&") + static_cast<char>(k + 55) + " " + shown;
    return shown;
}

void TUiMRUFileList::Changed() {
    if (OnChange) OnChange();
}

void TUiMRUFileList::SetItems(const std::vector<std::string>& items) {
    items_ = items;
    // Names from a stored form or file never make the menu longer than its limit.
    const size_t limit = size_t(style_ == TUiMRUStyle::msSplit ? 2 * maxItems_ + 1 : maxItems_);
    if (items_.size() > limit) items_.resize(limit);
    Changed();
}

void TUiMRUFileList::SetMaxItems(int n) {
    if (n <= 0) return;
    maxItems_ = n;
    if (int(items_.size()) > maxItems_ && style_ == TUiMRUStyle::msNormal) {
        items_.resize(size_t(maxItems_));
        Changed();
    }
}

void TUiMRUFileList::SetStyle(TUiMRUStyle s) {
    style_ = s;
    if (s == TUiMRUStyle::msSplit) options_.Exclude(TUiMRUOption::moAddSeparator);
}

bool TUiMRUFileList::Add(const std::string& name) {
    if (style_ == TUiMRUStyle::msSplit) throw EMenuMRUError(GetUiString(kCallAddSplit));
    if (!items_.empty() && items_.front() == name) return false;
    auto it = std::find(items_.rbegin(), items_.rend(), name);
    if (it != items_.rend()) items_.erase(std::next(it).base());
    items_.insert(items_.begin(), name);
    if (int(items_.size()) > maxItems_) items_.pop_back();
    Changed();
    return true;
}

void TUiMRUFileList::AddSplit(const std::string& name, TUiMRUAddPosition position) {
    if (position == TUiMRUAddPosition::apAnchor || style_ == TUiMRUStyle::msNormal)
        throw EMenuMRUError(GetUiString(kInvalidAnchor));
    if (position == TUiMRUAddPosition::apTop) usedTop_ = true;
    else usedBottom_ = true;
    if (items_.empty()) {
        items_.push_back(name);
        Changed();
        return;
    }
    std::erase(items_, name);
    long s = -1;
    for (size_t i = items_.size(); i-- > 0;)
        if (items_[i] == "-") {
            s = long(i);
            break;
        }
    if (position == TUiMRUAddPosition::apTop) {
        items_.insert(items_.begin(), name);
        if (s != -1) {
            if (s + 1 > maxItems_) items_.erase(items_.begin() + s);
        } else {
            if (!usedBottom_ && int(items_.size()) > maxItems_) items_.pop_back();
            if (usedBottom_) items_.insert(items_.begin() + 1, "-");
        }
    } else if (s != -1) {
        items_.insert(items_.begin() + s + 1, name);
        if (int(items_.size()) - maxItems_ > maxItems_ + 1) items_.pop_back();
    } else if (usedTop_) {
        items_.push_back("-");
        items_.push_back(name);
    } else {
        items_.insert(items_.begin(), name);
        if (int(items_.size()) > maxItems_) items_.pop_back();
    }
    Changed();
}

void TUiMRUFileList::Remove(const std::string& name) {
    const size_t before = items_.size();
    std::erase(items_, name);
    if (items_.size() != before) Changed();
}

void TUiMRUFileList::Click(int index, TUiMRUClickAction action) {
    if (index < 0 || index >= int(items_.size())) return;
    const std::string t = items_[size_t(index)];
    if (action == TUiMRUClickAction::mraRemove) {
        items_.erase(items_.begin() + index);
        Changed();
        return;
    }
    if (action != TUiMRUClickAction::mraMoveToTop) return;
    if (style_ == TUiMRUStyle::msNormal) {
        Add(t);
        return;
    }
    const auto sep = std::find(items_.begin(), items_.end(), std::string("-"));
    if (sep == items_.end()) AddSplit(t, usedTop_ ? TUiMRUAddPosition::apTop : TUiMRUAddPosition::apBottom);
    else AddSplit(t, index > sep - items_.begin() ? TUiMRUAddPosition::apBottom : TUiMRUAddPosition::apTop);
}

std::string TUiMRUFileList::Caption(int index, const std::function<std::string(const std::string&)>& shorten) const {
    std::string t = items_.at(size_t(index));
    if (t == "-") return t;
    int k = 0;
    for (int i = 0; i <= index; ++i)
        if (items_[size_t(i)] != "-") ++k;
    if (options_.Contains(TUiMRUOption::moStripPath)) t = platform::ExtractFileName(t);
    if (shorten) t = shorten(t);
    return MRUCaption(k, t, options_.Contains(TUiMRUOption::moAddAccelerators));
}

void TUiMRUFileList::SaveTo(TUiAbstractStore& store, const std::string& section) const {
    store.Open();
    try {
        store.EraseSection(section);
        store.WriteInteger(section, "Count", int(items_.size()));
        for (size_t i = 0; i < items_.size(); ++i) store.WriteString(section, platform::IntToStr(int64_t(i)), items_[i]);
    } catch (...) {
        store.Close();
        throw;
    }
    store.Close();
}

void TUiMRUFileList::LoadFrom(TUiAbstractStore& store, const std::string& section) {
    store.Open();
    std::vector<std::string> names;
    try {
        const int limit = style_ == TUiMRUStyle::msSplit ? 2 * maxItems_ + 1 : maxItems_;
        const int n = std::clamp(store.ReadInteger(section, "Count", 0), 0, limit);
        for (int i = 0; i < n; ++i) {
            const std::string key = platform::IntToStr(i);
            if (!store.ValueExists(section, key)) break;
            names.push_back(store.ReadString(section, key, ""));
        }
    } catch (...) {
        store.Close();
        throw;
    }
    store.Close();
    items_.insert(items_.end(), names.begin(), names.end());
    Changed();
}

}  // namespace nv
