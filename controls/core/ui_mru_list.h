#pragma once
// The list behind a recent-files menu: file names, most recent first, at
// most MaxItems (per part in the split style, where a "-" line divides a top
// part from a bottom part). Names are told apart exactly, as the file
// system tells them apart. The menu's captions are numbered with
// accelerators; the list is kept in a store between runs.
#include <functional>
#include <string>
#include <vector>

#include "controls/core/ui_store.h"
#include "platform/base/set.h"

namespace nv {

enum class TUiMRUAddPosition { apAnchor, apTop, apBottom };
enum class TUiMRUOption { moAddAccelerators, moStripPath, moAddSeparator };
using TUiMRUOptions = platform::Set<TUiMRUOption>;
enum class TUiMRUStyle { msNormal, msSplit };
enum class TUiMRUClickAction { mraMoveToTop, mraRemove };

class TUiMRUFileList {
public:
    const std::vector<std::string>& Items() const { return items_; }
    // Copies the names, keeping at most MaxItems (per part when split).
    void SetItems(const std::vector<std::string>& items);
    int MaxItems() const { return maxItems_; }
    // 0 or less keeps the limit; a lower limit drops names from the end.
    void SetMaxItems(int n);
    TUiMRUOptions Options() const { return options_; }
    void SetOptions(TUiMRUOptions o) { options_ = o; }
    TUiMRUStyle Style() const { return style_; }
    // The split style drops moAddSeparator (its parts carry their own).
    void SetStyle(TUiMRUStyle s);

    // Normal style: the name goes to the top (already first: nothing
    // changes, false); a name beyond the limit drops the oldest.
    // EMenuMRUError 30403 in the split style.
    bool Add(const std::string& name);
    // Split style: the name goes to the top of its part. EMenuMRUError 30402
    // for apAnchor or the normal style.
    void AddSplit(const std::string& name, TUiMRUAddPosition position);
    void Remove(const std::string& name);
    // What a click on entry index does after the handler chose the action.
    void Click(int index, TUiMRUClickAction action);

    // The caption of entry index ("-" for a separator line); shorten fits a
    // name to the menu's width (none: the name whole).
    std::string Caption(int index, const std::function<std::string(const std::string&)>& shorten = {}) const;

    // "Count" and the names under "0", "1", ... of the section; loading
    // reads at most MaxItems names and stops at the first missing one.
    void SaveTo(TUiAbstractStore& store, const std::string& section) const;
    void LoadFrom(TUiAbstractStore& store, const std::string& section);

    // After every change of the names.
    std::function<void()> OnChange;

private:
    void Changed();
    std::vector<std::string> items_;
    int maxItems_ = 4;
    TUiMRUOptions options_{TUiMRUOption::moAddAccelerators, TUiMRUOption::moAddSeparator};
    TUiMRUStyle style_ = TUiMRUStyle::msNormal;
    bool usedTop_ = false, usedBottom_ = false;
};

// The caption rule: "&1 " .. "&9 ", "&A " .. "&Z " for k = 10 .. 35, the
// name alone beyond; an "&" of the name shows as itself.
std::string MRUCaption(int k, const std::string& name, bool accelerators);

}  // namespace nv
