#include "platform/gui/radio_group.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

#include "platform/gui/native_control.h"

namespace nv::platform {

namespace {
QButtonGroup* GroupOf(const TWindow& w) { return NativeOf<QGroupBox>(w)->findChild<QButtonGroup*>(); }
}  // namespace

TRadioGroup::TRadioGroup(TComponent* owner, TWinControl* parent, const std::string& caption)
    : TWinControl(owner, NativeTag{}, WS_TABSTOP, 0) {
    auto* g = new QGroupBox;
    auto* group = new QButtonGroup(g);
    new QBoxLayout(QBoxLayout::TopToBottom, g);
    g->layout()->setContentsMargins(4, 0, 4, 0);
    AttachNative(g);
    QObject::connect(group, &QButtonGroup::idClicked, g, [this] { Fire(OnClick); });
    SetCaption(caption);
    Place(*this, parent);
}

TRadioGroup::~TRadioGroup() = default;

void TRadioGroup::SetCaption(const std::string& text) {
    TWinControl::SetCaption(text);
    NativeOf<QGroupBox>(*this)->setTitle(QText(text));
}

void TRadioGroup::SetItems(const std::vector<std::string>& items) {
    QButtonGroup* group = GroupOf(*this);
    for (QAbstractButton* b : group->buttons()) {
        group->removeButton(b);
        delete b;
    }
    auto* l = static_cast<QBoxLayout*>(NativeOf<QGroupBox>(*this)->layout());
    int id = 0;
    for (const std::string& s : items) {
        auto* r = new QRadioButton(QText(s));
        group->addButton(r, id++);
        l->addWidget(r);
    }
}

int TRadioGroup::Count() const { return static_cast<int>(GroupOf(*this)->buttons().size()); }
int TRadioGroup::ItemIndex() const { return GroupOf(*this)->checkedId(); }
void TRadioGroup::SetItemIndex(int index) {
    QButtonGroup* group = GroupOf(*this);
    if (QAbstractButton* b = group->button(index)) {
        b->setChecked(true);
    } else if (QAbstractButton* c = group->checkedButton()) {
        group->setExclusive(false);
        c->setChecked(false);
        group->setExclusive(true);
    }
}
void TRadioGroup::SetItemEnabled(int index, bool on) {
    if (QAbstractButton* b = GroupOf(*this)->button(index)) b->setEnabled(on);
}
bool TRadioGroup::ItemEnabled(int index) const {
    QAbstractButton* b = GroupOf(*this)->button(index);
    return b && b->isEnabled();
}
void TRadioGroup::SetHorizontal(bool on) {
    horizontal_ = on;
    static_cast<QBoxLayout*>(NativeOf<QGroupBox>(*this)->layout())
        ->setDirection(on ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}
void TRadioGroup::ClickItem(int index) {
    if (QAbstractButton* b = GroupOf(*this)->button(index); b && b->isEnabled() && Enabled()) b->click();
}

}  // namespace nv::platform
