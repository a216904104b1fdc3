#include "platform/gui/combo_box.h"

#include <QComboBox>
#include <algorithm>
#include <QLineEdit>

#include "platform/gui/native_control.h"

namespace nv::platform {

TComboBox::TComboBox(TComponent* owner, TWinControl* parent, TComboBoxStyle style)
    : TWinControl(owner, NativeTag{}, WS_TABSTOP, 0) {
    auto* c = new QComboBox;
    c->setEditable(style == TComboBoxStyle::csDropDown);
    AttachNative(c);
    QObject::connect(c, QOverload<int>::of(&QComboBox::activated), c, [this] { Fire(OnChange); });
    if (c->lineEdit()) QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [this] { Fire(OnChange); });
    Place(*this, parent);
}

TComboBox::~TComboBox() = default;

void TComboBox::SetItems(const std::vector<std::string>& items) {
    auto* c = NativeOf<QComboBox>(*this);
    QSignalBlocker block(c);
    c->clear();
    for (const std::string& s : items) c->addItem(QText(s));
    c->setCurrentIndex(-1);
}

std::vector<std::string> TComboBox::Items() const {
    auto* c = NativeOf<QComboBox>(*this);
    std::vector<std::string> out;
    for (int i = 0; i < c->count(); ++i) out.push_back(SText(c->itemText(i)));
    return out;
}

int TComboBox::Count() const { return NativeOf<QComboBox>(*this)->count(); }
int TComboBox::ItemIndex() const { return NativeOf<QComboBox>(*this)->currentIndex(); }
void TComboBox::SetItemIndex(int index) {
    auto* c = NativeOf<QComboBox>(*this);
    QSignalBlocker block(c);
    c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
}
std::string TComboBox::Text() const { return SText(NativeOf<QComboBox>(*this)->currentText()); }
void TComboBox::SetText(const std::string& text) {
    auto* c = NativeOf<QComboBox>(*this);
    QSignalBlocker block(c);
    if (c->isEditable()) c->setEditText(QText(text));
    else c->setCurrentIndex(c->findText(QText(text)));
}
void TComboBox::SetHint(const std::string& hint) { NativeOf<QComboBox>(*this)->setToolTip(QText(hint)); }
void TComboBox::SetMinimumChars(int chars) { NativeOf<QComboBox>(*this)->setMinimumContentsLength(chars); }
int TComboBox::SelStart() const {
    auto* e = NativeOf<QComboBox>(*this)->lineEdit();
    if (!e) return 0;
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}
int TComboBox::SelLength() const {
    auto* e = NativeOf<QComboBox>(*this)->lineEdit();
    return e && e->hasSelectedText() ? int(e->selectedText().size()) : 0;
}
void TComboBox::SetDropDownCount(int n) { NativeOf<QComboBox>(*this)->setMaxVisibleItems(std::max(1, n)); }
void TComboBox::SetMaxLength(int n) {
    if (auto* e = NativeOf<QComboBox>(*this)->lineEdit()) e->setMaxLength(n > 0 ? n : 32767);
}
void TComboBox::Pick(int index) {
    SetItemIndex(index);
    Fire(OnChange);
}

}  // namespace nv::platform
