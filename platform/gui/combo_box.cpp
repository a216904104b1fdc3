#include "platform/gui/combo_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <algorithm>

#include "platform/gui/native_control.h"

namespace nv::platform {

class ComboBoxHooks {
public:
    static void Picked(TComboBox& c) { GuardedCall([&] { c.Picked(); }); }
    static void EditKeyDown(TComboBox& c, uint16_t key) { GuardedCall([&] { c.EditKeyDown(key); }); }
};

namespace {

// Paints one item through the control's DrawItem on an image of the item's size.
void PaintOwnerItem(TComboBox& owner, QPainter& painter, const QRect& rect, int index, TOwnerDrawState state) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    QImage image(rect.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        std::unique_ptr<TCanvas> canvas = MakeImageCanvas(&image);
        GuardedCall([&] { owner.DrawItem(*canvas, index, TRect{0, 0, rect.width(), rect.height()}, state); });
    }
    painter.drawImage(rect.topLeft(), image);
}

class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(QObject* parent, TComboBox& owner) : QStyledItemDelegate(parent), owner_(owner) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        TOwnerDrawState state;
        if (option.state & QStyle::State_Selected) state.Include(TOwnerDrawStateItem::odSelected);
        if (option.state & QStyle::State_HasFocus) state.Include(TOwnerDrawStateItem::odFocused);
        PaintOwnerItem(owner_, *painter, option.rect, index.row(), state);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(option.rect.width(), std::max(1, owner_.MeasureItem(index.row())));
    }

private:
    TComboBox& owner_;
};

// The toolkit's combo box with the owner-drawn closed box and the drop-down events.
class NvComboBox : public QComboBox {
public:
    explicit NvComboBox(TComboBox& owner) : owner_(owner) {}
    void showPopup() override {
        Fire(owner_.OnDropDown);
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        Fire(owner_.OnCloseUp);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        if (!owner_.OwnerDraw() || isEditable()) {
            QComboBox::paintEvent(e);
            return;
        }
        QStylePainter p(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        opt.currentText.clear();
        opt.currentIcon = QIcon();
        p.drawComplexControl(QStyle::CC_ComboBox, opt);
        const QRect edit = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        TOwnerDrawState state{TOwnerDrawStateItem::odComboBoxEdit};
        if (hasFocus()) state = state + TOwnerDrawState{TOwnerDrawStateItem::odFocused, TOwnerDrawStateItem::odSelected};
        PaintOwnerItem(owner_, p, edit, currentIndex(), state);
    }

private:
    TComboBox& owner_;
};

// The edit part's keys, handed to the control before the edit takes them.
class EditKeyFilter : public QObject {
public:
    EditKeyFilter(QObject* parent, TComboBox& owner) : QObject(parent), owner_(owner) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (int vk = QtKeyToVirtualKey(k->key(), k->modifiers(), k->nativeVirtualKey()))
                ComboBoxHooks::EditKeyDown(owner_, uint16_t(vk));
        }
        return QObject::eventFilter(watched, e);
    }

private:
    TComboBox& owner_;
};

}  // namespace

TComboBox::TComboBox(TComponent* owner, TWinControl* parent, TComboBoxStyle style)
    : TWinControl(owner, NativeTag{}, WS_TABSTOP, 0) {
    auto* c = new NvComboBox(*this);
    c->setEditable(style == TComboBoxStyle::csDropDown);
    AttachNative(c);
    QObject::connect(c, QOverload<int>::of(&QComboBox::activated), c, [this] { ComboBoxHooks::Picked(*this); });
    if (c->lineEdit()) {
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [this] { Fire(OnChange); });
        c->lineEdit()->installEventFilter(new EditKeyFilter(c, *this));
    }
    Place(*this, parent);
}

void TComboBox::Picked() {
    if (OnChange) OnChange();
}

void TComboBox::InsertItem(int index, const std::string& text) {
    auto* c = NativeOf<QComboBox>(*this);
    QSignalBlocker block(c);
    const int current = c->currentIndex();
    c->insertItem(index < 0 || index > c->count() ? c->count() : index, QText(text));
    // The first item is not chosen by being added.
    if (current < 0 && c->currentIndex() >= 0) {
        const QString typed = c->isEditable() ? c->currentText() : QString();
        c->setCurrentIndex(-1);
        if (c->isEditable()) c->setEditText(c->count() == 1 ? QString() : typed);
    }
}

void TComboBox::DeleteItem(int index) {
    auto* c = NativeOf<QComboBox>(*this);
    QSignalBlocker block(c);
    if (index >= 0 && index < c->count()) c->removeItem(index);
}

std::string TComboBox::Item(int index) const {
    auto* c = NativeOf<QComboBox>(*this);
    return index >= 0 && index < c->count() ? SText(c->itemText(index)) : std::string();
}

namespace {

char UpperAscii(char ch) { return ch >= 'a' && ch <= 'z' ? char(ch - 32) : ch; }

bool SameText(const std::string& a, const std::string& b, bool prefix) {
    if (prefix ? a.size() < b.size() : a.size() != b.size()) return false;
    for (size_t i = 0; i < b.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

}  // namespace

int TComboBox::FindString(const std::string& text, int after) const {
    for (int i = std::max(0, after + 1); i < Count(); ++i)
        if (SameText(Item(i), text, true)) return i;
    return -1;
}

int TComboBox::FindStringExact(const std::string& text, int after) const {
    for (int i = std::max(0, after + 1); i < Count(); ++i)
        if (SameText(Item(i), text, false)) return i;
    return -1;
}

void TComboBox::SetSelection(int start, int length) {
    if (auto* e = NativeOf<QComboBox>(*this)->lineEdit()) e->setSelection(start, length);
}

bool TComboBox::DroppedDown() const {
    auto* c = NativeOf<QComboBox>(*this);
    return c->view() && c->view()->isVisible();
}

void TComboBox::SetDroppedDown(bool on) {
    auto* c = NativeOf<QComboBox>(*this);
    if (on) c->showPopup();
    else c->hidePopup();
}

void TComboBox::SetOwnerDraw(bool on) {
    if (on == ownerDraw_) return;
    ownerDraw_ = on;
    auto* c = NativeOf<QComboBox>(*this);
    QAbstractItemDelegate* old = c->itemDelegate();
    c->setItemDelegate(on ? static_cast<QAbstractItemDelegate*>(new OwnerDrawDelegate(c, *this))
                          : new QStyledItemDelegate(c));
    if (old && old->parent() == c) old->deleteLater();
    ItemsChanged();
}

void TComboBox::ItemsChanged() {
    auto* c = NativeOf<QComboBox>(*this);
    if (c->view()) c->view()->doItemsLayout();
    c->update();
}

void TComboBox::DrawItem(TCanvas& canvas, int index, const TRect& rect, TOwnerDrawState state) {
    const bool selected = state.Contains(TOwnerDrawStateItem::odSelected);
    canvas.Brush().Color = selected ? clHighlight : clWindow;
    canvas.FillRect(rect);
    canvas.Font().SetColor(selected ? clHighlightText : clWindowText);
    canvas.Brush().Style = TBrushStyle::bsClear;
    TRect r = rect;
    r.Left += 2;
    canvas.DrawText(Item(index), r, DT_VCENTER | DT_SINGLELINE);
    canvas.Brush().Style = TBrushStyle::bsSolid;
}

int TComboBox::MeasureItem(int) { return 16; }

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
void TComboBox::SetHint(const std::string& hint) {
    NativeOf<QComboBox>(*this)->setToolTip(QText(hint));
    NativeOf<QComboBox>(*this)->setStatusTip(QText(hint));
}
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
    ComboBoxHooks::Picked(*this);
}

}  // namespace nv::platform
