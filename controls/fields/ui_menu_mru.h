#pragma once
// The recent-files menu: the names of a recent-files list shown as items
// inside a menu item of the form (numbered captions with accelerators, an
// optional separator), placed before an anchor item, at the top or at the
// bottom. A click reports the chosen name and, as the handler decides,
// moves it to the top or removes it. With a store the list is loaded when
// the component is loaded and saved when it is destroyed, in the section
// "<owner>.<name>.Items".
#include <functional>
#include <string>
#include <vector>

#include "controls/core/ui_data_filer.h"
#include "controls/core/ui_mru_list.h"
#include "platform/gui/component.h"
#include "platform/gui/font.h"

namespace nv::platform {
class TMenuItem;
}

namespace nv {

class TUiMenuMRU : public platform::TComponent, public IUiPublished {
public:
    explicit TUiMenuMRU(TComponent* owner);
    ~TUiMenuMRU() override;

    TUiMRUFileList& List() { return list_; }
    const std::vector<std::string>& Items() const { return list_.Items(); }
    // Copies the names (at most MaxItems).
    void SetItems(const std::vector<std::string>& items) { list_.SetItems(items); }
    int MaxItems() const { return list_.MaxItems(); }
    void SetMaxItems(int n) { list_.SetMaxItems(n); }
    TUiMRUOptions Options() const { return list_.Options(); }
    void SetOptions(TUiMRUOptions o);
    TUiMRUStyle Style() const { return list_.Style(); }
    void SetStyle(TUiMRUStyle s) { list_.SetStyle(s); }
    TUiMRUAddPosition AddPosition() const { return addPosition_; }
    void SetAddPosition(TUiMRUAddPosition p);
    // The menu whose children the items become; the anchor is one of its
    // children (another is dropped). Neither may go before this component.
    platform::TMenuItem* MenuItem() const { return menuItem_; }
    void SetMenuItem(platform::TMenuItem* item);
    platform::TMenuItem* AnchorItem() const { return anchorItem_; }
    void SetAnchorItem(platform::TMenuItem* item);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    // Captions are fitted to this many pixels of the menu font (0: whole).
    int MaxMenuWidth() const { return maxMenuWidth_; }
    void SetMaxMenuWidth(int w);
    TUiAbstractStore* Store() const { return store_; }
    void SetStore(TUiAbstractStore* store);
    // "<owner>.<name>.Items", or "<name>.Items" without an owner.
    std::string StoreSection() const;

    void Add(const std::string& fileName) { list_.Add(fileName); }
    // EMenuMRUError 30400 without a menu item.
    void AddSplit(const std::string& fileName, TUiMRUAddPosition position);
    // As a click on item index of the list.
    void ClickEntry(int index);
    // The menu items showing the names now (a separator first when one is made).
    const std::vector<platform::TMenuItem*>& MenuItems() const { return created_; }

    // Names given before loading are dropped; the stored list is read.
    void Loaded() override;
    void Rebuild();

    std::function<void(TUiMenuMRU& sender, const std::string& itemText, TUiMRUClickAction& action)> OnClick;

    std::string PublishedName() const override { return Name(); }
    void PublishProperties(TUiPropertyRegistry& registry) override;

private:
    void ListChanged();
    TUiMRUFileList list_;
    TUiMRUAddPosition addPosition_ = TUiMRUAddPosition::apAnchor;
    platform::TMenuItem* menuItem_ = nullptr;
    platform::TMenuItem* anchorItem_ = nullptr;
    bool enabled_ = true, visible_ = true;
    int maxMenuWidth_ = 0;
    TUiAbstractStore* store_ = nullptr;
    std::string section_;
    bool updating_ = false;
    std::vector<platform::TMenuItem*> created_;
    // Items of the last build, hidden: freed at the next build, since one of
    // them may be the item whose click is running.
    std::vector<platform::TMenuItem*> retired_;
    platform::TFont menuFont_;
};

}  // namespace nv
