#include "platform/gui/list_box.h"

#include <QListWidget>

#include "platform/gui/native_control.h"

namespace nv::platform {

TListBox::TListBox(TComponent* owner, TWinControl* parent) : TWinControl(owner, NativeTag{}, WS_TABSTOP, 0) {
    auto* l = new QListWidget;
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    AttachNative(l);
    QObject::connect(l, &QListWidget::itemClicked, l, [this] { Fire(OnClick); });
    QObject::connect(l, &QListWidget::currentRowChanged, l, [this, l] {
        // Keys move the selection as clicks do.
        if (l->hasFocus()) Fire(OnClick);
    });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l, [this] { Fire(OnDblClick); });
    Place(*this, parent);
}

TListBox::~TListBox() = default;

void TListBox::SetItems(const std::vector<std::string>& items) {
    auto* l = NativeOf<QListWidget>(*this);
    QSignalBlocker block(l);
    l->clear();
    for (const std::string& s : items) l->addItem(QText(s));
    l->setCurrentRow(-1);
}

std::vector<std::string> TListBox::Items() const {
    std::vector<std::string> out;
    for (int i = 0; i < Count(); ++i) out.push_back(Item(i));
    return out;
}

int TListBox::Count() const { return NativeOf<QListWidget>(*this)->count(); }
std::string TListBox::Item(int index) const {
    QListWidgetItem* it = NativeOf<QListWidget>(*this)->item(index);
    return it ? SText(it->text()) : std::string();
}
int TListBox::ItemIndex() const {
    auto* l = NativeOf<QListWidget>(*this);
    return l->currentItem() && l->currentItem()->isSelected() ? l->currentRow() : -1;
}
void TListBox::SetItemIndex(int index) {
    auto* l = NativeOf<QListWidget>(*this);
    QSignalBlocker block(l);
    if (index < 0 || index >= l->count()) {
        l->clearSelection();
        l->setCurrentRow(-1);
        return;
    }
    l->setCurrentRow(index);
    l->item(index)->setSelected(true);
}
void TListBox::ClickItem(int index) {
    SetItemIndex(index);
    if (ItemIndex() == index) Fire(OnClick);
}
void TListBox::DoubleClickItem(int index) {
    ClickItem(index);
    if (ItemIndex() == index) Fire(OnDblClick);
}

}  // namespace nv::platform
