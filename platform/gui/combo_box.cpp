#include "platform/gui/combo_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QWheelEvent>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <algorithm>

#include "platform/gui/native_control.h"

namespace nv::platform {

class ComboBoxHooks {
public:
    static void Picked(TComboBox& c) { GuardedCall([&] { c.Picked(); }); }
    static bool EditKeyDown(TComboBox& c, uint16_t key) {
        bool kept = false;
        GuardedCall([&] { kept = c.EditKeyDown(key); });
        return kept;
    }
    static bool BoxKeyDown(TComboBox& c, uint16_t key) {
        bool kept = false;
        GuardedCall([&] { kept = c.BoxKeyDown(key); });
        return kept;
    }
    static void EditCharTyped(TComboBox& c, char ch) { GuardedCall([&] { c.EditCharTyped(ch); }); }
    // A key pressed in the box or its edit part: OnKeyDown, then the
    // control's own handling, then OnKeyPress for a typed character. True
    // when the key is kept from the toolkit; a key the control hands on
    // (to a table) runs no OnKeyPress, since the box no longer has it.
    static bool KeyPressed(TComboBox& c, QKeyEvent* k, bool edit) {
        TComponent* sender = &c;
        const int vk = QtKeyToVirtualKey(k->key(), k->modifiers(), k->nativeVirtualKey());
        if (vk) {
            uint16_t key = uint16_t(vk);
            Fire(c.OnKeyDown, sender, key, ShiftStateOf(k->modifiers(), QGuiApplication::mouseButtons()));
            if (key == 0) return true;
            if (edit ? EditKeyDown(c, key) : BoxKeyDown(c, key)) return true;
        }
        const std::string text = SText(k->text());
        if (c.OnKeyPress && text.size() == 1) {
            char ch = text[0];
            Fire(c.OnKeyPress, sender, ch);
            if (ch == 0) return true;
        }
        return false;
    }
    // True when the key is kept from the toolkit.
    static bool KeyReleased(TComboBox& c, QKeyEvent* k) {
        const int vk = QtKeyToVirtualKey(k->key(), k->modifiers(), k->nativeVirtualKey());
        if (!vk) return false;
        uint16_t key = uint16_t(vk);
        Fire(c.OnKeyUp, static_cast<TComponent*>(&c), key,
             ShiftStateOf(k->modifiers(), QGuiApplication::mouseButtons()));
        return key == 0;
    }
    // A mouse event over `from` (the box or its edit part), in the box's
    // coordinates.
    static void Mouse(TComboBox& c, QWidget* box, QWidget* from, QMouseEvent* m) {
        TComponent* sender = &c;
        const QPoint at = from == box ? m->position().toPoint() : from->mapTo(box, m->position().toPoint());
        TShiftState shift = ShiftStateOf(m->modifiers(), m->buttons());
        const int button = m->button() == Qt::LeftButton    ? 0
                           : m->button() == Qt::RightButton ? 1
                           : m->button() == Qt::MiddleButton ? 2
                                                             : -1;
        switch (m->type()) {
            case QEvent::MouseButtonDblClick:
                if (button == 0) Fire(c.OnDblClick, sender);
                shift.Include(TShiftStateValue::ssDouble);
                [[fallthrough]];
            case QEvent::MouseButtonPress:
                if (button >= 0) Fire(c.OnMouseDown, sender, button, shift, at.x(), at.y());
                break;
            case QEvent::MouseButtonRelease:
                if (button == 0 && box->rect().contains(at)) Fire(c.OnClick, sender);
                if (button >= 0) Fire(c.OnMouseUp, sender, button, shift, at.x(), at.y());
                break;
            case QEvent::MouseMove: Fire(c.OnMouseMove, sender, shift, at.x(), at.y()); break;
            default: break;
        }
    }
    static bool PaintBox(TComboBox& c, TCanvas& canvas) {
        bool done = false;
        GuardedCall([&] { done = c.PaintBox(canvas); });
        return done;
    }
    static void PaintOverBox(TComboBox& c, TCanvas& canvas) { GuardedCall([&] { c.PaintOverBox(canvas); }); }
    static void MouseEntered(TComboBox& c) { GuardedCall([&] { c.MouseEntered(); }); }
    static void DroppingDown(TComboBox& c) { GuardedCall([&] { c.DroppingDown(); }); }
    static void ClosedUp(TComboBox& c) { GuardedCall([&] { c.ClosedUp(); }); }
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

// The toolkit's combo box with the owner-drawn closed box, the drop-down
// events, the always shown list of csSimple, and the box's own keys, focus,
// wheel and mouse entry handed to the control.
class NvComboBox : public QComboBox {
public:
    NvComboBox(TComboBox& owner, bool simple) : owner_(owner) {
        if (!simple) return;
        // The list under the edit shares the box's items and choice.
        list_ = new QListView(this);
        list_->setModel(model());
        list_->setFocusPolicy(Qt::NoFocus);
        list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        QObject::connect(list_, &QListView::clicked, this, [this](const QModelIndex& i) {
            setCurrentIndex(i.row());
            emit activated(i.row());
        });
        QObject::connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int) { SyncList(); });
    }
    QListView* SimpleList() const { return list_; }
    // csSimple: the edit strip at the top, the list under it (the toolkit
    // would give the edit the whole box).
    void Arrange() {
        if (!list_) return;
        const int h = EditHeight();
        const QRect edit(3, 3, std::max(0, width() - 6), std::max(0, h - 6));
        if (lineEdit() && lineEdit()->geometry() != edit) lineEdit()->setGeometry(edit);
        const QRect list(0, h, width(), std::max(0, height() - h));
        if (list_->geometry() != list) list_->setGeometry(list);
        list_->raise();
    }
    // The list shows the box's choice (also one made with the signals blocked).
    void SyncList() {
        if (!list_) return;
        if (currentIndex() < 0) list_->clearSelection();
        list_->setCurrentIndex(model()->index(currentIndex(), 0));
    }
    void showPopup() override {
        if (list_) return;  // the list is always shown
        ComboBoxHooks::DroppingDown(owner_);
        Fire(owner_.OnDropDown);
        QComboBox::showPopup();
    }
    void hidePopup() override {
        if (list_) return;
        QComboBox::hidePopup();
        Fire(owner_.OnCloseUp);
        ComboBoxHooks::ClosedUp(owner_);
    }
    // The edit strip's height in a csSimple box.
    int EditHeight() const { return std::min(height(), fontMetrics().height() + 8); }
    // A key event already handed to the control through the box (the box
    // passes its keys on to the edit part).
    QEvent* filtered = nullptr;
    // The mouse event now arriving is one the edit part left, already handed
    // to the control there.
    bool mouseFromEdit = false;

protected:
    bool event(QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            if (e == filtered) return QComboBox::event(e);
            auto* k = static_cast<QKeyEvent*>(e);
            const bool kept = e->type() == QEvent::KeyPress ? ComboBoxHooks::KeyPressed(owner_, k, lineEdit() != nullptr)
                                                           : ComboBoxHooks::KeyReleased(owner_, k);
            if (kept) {
                e->accept();
                return true;
            }
            filtered = e;
            const bool r = QComboBox::event(e);
            filtered = nullptr;
            return r;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            if (!mouseFromEdit) ComboBoxHooks::Mouse(owner_, this, this, static_cast<QMouseEvent*>(e));
            mouseFromEdit = false;
            return QComboBox::event(e);
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            const bool r = QComboBox::event(e);
            if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
                owner_.Perform(e->type() == QEvent::FocusIn ? WM_SETFOCUS : WM_KILLFOCUS);
            return r;
        }
        case QEvent::Wheel: {
            auto* we = static_cast<QWheelEvent*>(e);
            const bool r = QComboBox::event(e);
            const int delta = we->angleDelta().y();
            if (delta != 0) {
                const QPoint g = we->globalPosition().toPoint();
                uint32_t flags = 0;
                if (we->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
                if (we->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
                if (we->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
                if (we->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
                if (we->buttons() & Qt::MiddleButton) flags |= MK_MBUTTON;
                owner_.Perform(WM_MOUSEWHEEL, uintptr_t(flags) | (uintptr_t(uint16_t(int16_t(delta))) << 16),
                               MakeLParam(g.x(), g.y()));
            }
            return r;
        }
        case QEvent::Enter: {
            const bool r = QComboBox::event(e);
            ComboBoxHooks::MouseEntered(owner_);
            return r;
        }
        default: {
            const bool r = QComboBox::event(e);
            if (list_ && (e->type() == QEvent::LayoutRequest || e->type() == QEvent::StyleChange ||
                          e->type() == QEvent::FontChange || e->type() == QEvent::Polish))
                Arrange();
            return r;
        }
        }
    }
    void resizeEvent(QResizeEvent* e) override {
        QComboBox::resizeEvent(e);
        Arrange();
    }
    void showEvent(QShowEvent* e) override {
        QComboBox::showEvent(e);
        Arrange();
    }
    void paintEvent(QPaintEvent* e) override {
        // Only owner-drawn boxes paint themselves, in whole or over the toolkit.
        const bool own = owner_.OwnerDraw();
        QImage box;
        bool done = false;
        if (own) {
            box = QImage(size(), QImage::Format_RGB32);
            box.fill(Qt::white);
            std::unique_ptr<TCanvas> canvas = MakeImageCanvas(&box);
            done = ComboBoxHooks::PaintBox(owner_, *canvas);
        }
        if (done) {
            QPainter p(this);
            p.drawImage(0, 0, box);
        } else if (list_) {
            // The edit strip's frame; the edit and the list paint themselves.
            QPainter p(this);
            p.fillRect(rect(), palette().window());
            QStyleOptionFrame opt;
            opt.initFrom(this);
            opt.rect = QRect(0, 0, width(), EditHeight());
            opt.lineWidth = 1;
            opt.state |= QStyle::State_Sunken;
            style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
        } else if (!owner_.OwnerDraw() || isEditable()) {
            QComboBox::paintEvent(e);
        } else {
            QStylePainter sp(this);
            QStyleOptionComboBox opt;
            initStyleOption(&opt);
            opt.currentText.clear();
            opt.currentIcon = QIcon();
            sp.drawComplexControl(QStyle::CC_ComboBox, opt);
            const QRect edit = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
            TOwnerDrawState state{TOwnerDrawStateItem::odComboBoxEdit};
            if (hasFocus())
                state = state + TOwnerDrawState{TOwnerDrawStateItem::odFocused, TOwnerDrawStateItem::odSelected};
            PaintOwnerItem(owner_, sp, edit, currentIndex(), state);
        }
        if (!own) return;
        // What the control paints over the box.
        QImage over(size(), QImage::Format_ARGB32_Premultiplied);
        over.fill(Qt::transparent);
        {
            std::unique_ptr<TCanvas> canvas = MakeImageCanvas(&over);
            ComboBoxHooks::PaintOverBox(owner_, *canvas);
        }
        QPainter p(this);
        p.drawImage(0, 0, over);
    }

private:
    TComboBox& owner_;
    QListView* list_ = nullptr;
};

// The edit part's keys, handed to the control before the edit takes them.
class EditKeyFilter : public QObject {
public:
    EditKeyFilter(NvComboBox* box, TComboBox& owner) : QObject(box), box_(box), owner_(owner) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The toolkit lays the edit out over the whole box now and then.
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize) box_->Arrange();
        if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && e != box_->filtered) {
            auto* k = static_cast<QKeyEvent*>(e);
            const bool kept = e->type() == QEvent::KeyPress ? ComboBoxHooks::KeyPressed(owner_, k, true)
                                                           : ComboBoxHooks::KeyReleased(owner_, k);
            if (kept) {
                e->accept();
                return true;
            }
        }
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            {
                auto* edit = static_cast<QWidget*>(watched);
                ComboBoxHooks::Mouse(owner_, box_, edit, static_cast<QMouseEvent*>(e));
                // One the edit leaves comes on to the box as a copy, already handed over.
                static_cast<QObject*>(edit)->event(e);
                box_->mouseFromEdit = !e->isAccepted();
                return true;
            }
            default: break;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    NvComboBox* box_;
    TComboBox& owner_;
};

}  // namespace

TComboBox::TComboBox(TComponent* owner, TWinControl* parent, TComboBoxStyle style)
    : TWinControl(owner, NativeTag{}, WS_TABSTOP, 0), style_(style) {
    auto* c = new NvComboBox(*this, style == TComboBoxStyle::csSimple);
    c->setEditable(HasEditPart());
    // Enter in the edit part adds nothing to the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMouseTracking(true);
    AttachNative(c);
    QObject::connect(c, QOverload<int>::of(&QComboBox::activated), c, [this] { ComboBoxHooks::Picked(*this); });
    if (c->lineEdit()) {
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [this, c](const QString& text) {
            // Typing into the closed box leaves no item chosen, as the platform has it.
            if (c->currentIndex() >= 0 && !DroppedDown()) {
                QSignalBlocker block(c);
                const int caret = c->lineEdit()->cursorPosition();
                c->setCurrentIndex(-1);
                c->setEditText(text);
                c->lineEdit()->setCursorPosition(caret);
                c->SyncList();
            }
            Fire(OnChange);
            // The character just typed, where the caret stands after it.
            const int at = c->lineEdit()->cursorPosition();
            if (at > 0 && at <= text.size()) {
                const std::string ch = SText(text.mid(at - 1, 1));
                if (ch.size() == 1) ComboBoxHooks::EditCharTyped(*this, ch[0]);
            }
        });
        c->lineEdit()->installEventFilter(new EditKeyFilter(c, *this));
        // OnMouseMove runs without a button held, too.
        c->lineEdit()->setMouseTracking(true);
    }
    if (style == TComboBoxStyle::csOwnerDrawFixed || style == TComboBoxStyle::csOwnerDrawVariable) SetOwnerDraw(true);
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
    static_cast<NvComboBox*>(c)->SyncList();
}

void TComboBox::DeleteItem(int index) {
    auto* c = NativeOf<QComboBox>(*this);
    QSignalBlocker block(c);
    if (index >= 0 && index < c->count()) c->removeItem(index);
    static_cast<NvComboBox*>(c)->SyncList();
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
    auto* c = NativeOf<NvComboBox>(*this);
    return !c->SimpleList() && c->view() && c->view()->isVisible();
}

void TComboBox::SetDroppedDown(bool on) {
    auto* c = NativeOf<NvComboBox>(*this);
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
    if (QListView* list = static_cast<NvComboBox*>(c)->SimpleList()) list->setItemDelegate(c->itemDelegate());
    ItemsChanged();
}

void TComboBox::ItemsChanged() {
    auto* c = NativeOf<NvComboBox>(*this);
    if (c->view()) c->view()->doItemsLayout();
    if (c->SimpleList()) c->SimpleList()->doItemsLayout();
    c->update();
}

void TComboBox::DrawItem(TCanvas& canvas, int index, const TRect& rect, TOwnerDrawState state) {
    if (OnDrawItem) {
        OnDrawItem(this, canvas, index, rect, state);
        return;
    }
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

int TComboBox::MeasureItem(int index) {
    int height = 16;
    if (style_ == TComboBoxStyle::csOwnerDrawVariable && OnMeasureItem) OnMeasureItem(this, index, height);
    return height;
}

TComboBox::~TComboBox() = default;

void TComboBox::SetItems(const std::vector<std::string>& items) {
    auto* c = NativeOf<QComboBox>(*this);
    QSignalBlocker block(c);
    c->clear();
    for (const std::string& s : items) c->addItem(QText(s));
    c->setCurrentIndex(-1);
    static_cast<NvComboBox*>(c)->SyncList();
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
    static_cast<NvComboBox*>(c)->SyncList();
}
std::string TComboBox::Text() const { return SText(NativeOf<QComboBox>(*this)->currentText()); }
void TComboBox::SetText(const std::string& text) {
    auto* c = NativeOf<QComboBox>(*this);
    QSignalBlocker block(c);
    if (c->isEditable()) c->setEditText(QText(text));
    else c->setCurrentIndex(c->findText(QText(text)));
    static_cast<NvComboBox*>(c)->SyncList();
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
