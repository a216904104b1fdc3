#include "platform/gui/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>

#include "platform/gui/native_control.h"

namespace nv::platform {

// The toolkit objects may go first (with the window that holds the bar).
struct TMenuItem::Impl {
    QPointer<QAction> action;
    QPointer<QMenu> menu;  // for drop-downs and sub-menus
};

struct TMainMenu::Impl {
    QPointer<QMenuBar> bar;
};

QMenu* MenuOf(TMenuItem& item) { return item.impl()->menu; }
QMenuBar* MenuBarOf(TMainMenu& menu) { return menu.impl()->bar; }

TMenuItem::TMenuItem() : impl_(std::make_unique<Impl>()) {}

TMenuItem::~TMenuItem() {
    items_.clear();
    if (impl_->menu) delete impl_->menu.data();
    else if (impl_->action) delete impl_->action.data();
}

namespace {

// A menu of the item (the main menu's drop-downs and sub-menus).
void MakeMenu(TMenuItem& item, QMenu* menu) {
    item.impl()->menu = menu;
    item.impl()->action = menu->menuAction();
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&item] { Fire(item.OnPopup); });
}

}  // namespace

TMenuItem& TMenuItem::Add(const std::string& caption, std::function<void()> onClick, const std::string& shortcut) {
    auto child = std::unique_ptr<TMenuItem>(new TMenuItem);
    TMenuItem& c = *child;
    c.OnClick = std::move(onClick);
    QAction* a = impl_->menu->addAction(QText(caption));
    if (!shortcut.empty()) a->setShortcut(QKeySequence(QText(shortcut)));
    QObject::connect(a, &QAction::triggered, a, [&c] { Fire(c.OnClick); });
    QObject::connect(a, &QAction::changed, a, [&c] { c.Changed(); });
    c.impl_->action = a;
    items_.push_back(std::move(child));
    return c;
}

TMenuItem& TMenuItem::AddSubMenu(const std::string& caption) {
    auto child = std::unique_ptr<TMenuItem>(new TMenuItem);
    MakeMenu(*child, impl_->menu->addMenu(QText(caption)));
    items_.push_back(std::move(child));
    return *items_.back();
}

TMenuItem& TMenuItem::AddSeparator() {
    auto child = std::unique_ptr<TMenuItem>(new TMenuItem);
    child->separator_ = true;
    child->impl_->action = impl_->menu->addSeparator();
    items_.push_back(std::move(child));
    return *items_.back();
}

TMenuItem& TMenuItem::Insert(int index, const std::string& caption, std::function<void()> onClick) {
    index = std::clamp(index, 0, int(items_.size()));
    auto child = std::unique_ptr<TMenuItem>(new TMenuItem);
    TMenuItem& c = *child;
    c.OnClick = std::move(onClick);
    QAction* before = index < int(items_.size()) ? items_[size_t(index)]->impl_->action.data() : nullptr;
    auto* a = new QAction(QText(caption), impl_->menu);
    impl_->menu->insertAction(before, a);
    QObject::connect(a, &QAction::triggered, a, [&c] { Fire(c.OnClick); });
    QObject::connect(a, &QAction::changed, a, [&c] { c.Changed(); });
    c.impl_->action = a;
    items_.insert(items_.begin() + index, std::move(child));
    return c;
}

TMenuItem& TMenuItem::InsertSeparator(int index) {
    index = std::clamp(index, 0, int(items_.size()));
    auto child = std::unique_ptr<TMenuItem>(new TMenuItem);
    child->separator_ = true;
    QAction* before = index < int(items_.size()) ? items_[size_t(index)]->impl_->action.data() : nullptr;
    child->impl_->action = impl_->menu->insertSeparator(before);
    TMenuItem& c = *child;
    items_.insert(items_.begin() + index, std::move(child));
    return c;
}

int TMenuItem::IndexOf(const TMenuItem& child) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == &child) return int(i);
    return -1;
}

void TMenuItem::Remove(TMenuItem& child) {
    auto it = std::find_if(items_.begin(), items_.end(), [&](auto& p) { return p.get() == &child; });
    if (it != items_.end()) items_.erase(it);
}

std::string TMenuItem::Caption() const { return SText(impl_->action->text()); }
void TMenuItem::SetCaption(const std::string& caption) { impl_->action->setText(QText(caption)); }
bool TMenuItem::Enabled() const { return impl_->action->isEnabled(); }
void TMenuItem::SetEnabled(bool on) { impl_->action->setEnabled(on); }
bool TMenuItem::Visible() const { return impl_->action->isVisible(); }
void TMenuItem::SetVisible(bool on) { impl_->action->setVisible(on); }
bool TMenuItem::Checked() const { return impl_->action->isChecked(); }
void TMenuItem::SetChecked(bool on) {
    impl_->action->setCheckable(true);
    impl_->action->setChecked(on);
}
bool TMenuItem::Click() {
    if (!impl_->action->isEnabled()) return false;
    impl_->action->trigger();
    return true;
}
void TMenuItem::Changed() {
    for (auto& fn : listeners_) fn();
}

TMainMenu::TMainMenu() : impl_(std::make_unique<Impl>()) { impl_->bar = new QMenuBar; }

TMainMenu::~TMainMenu() {
    menus_.clear();
    delete impl_->bar.data();
}

TMenuItem& TMainMenu::AddMenu(const std::string& caption) {
    auto item = std::unique_ptr<TMenuItem>(new TMenuItem);
    MakeMenu(*item, impl_->bar->addMenu(QText(caption)));
    menus_.push_back(std::move(item));
    return *menus_.back();
}

TMenuItem* TMainMenu::FindItem(const std::string& caption) const {
    for (const auto& menu : menus_)
        for (const auto& item : menu->Items())
            if (item->Caption() == caption) return item.get();
    return nullptr;
}

TMenuBarControl::TMenuBarControl(TComponent* owner, TWinControl* parent, TMainMenu& menu)
    : TWinControl(owner, NativeTag{}, 0, 0) {
    AttachNative(MenuBarOf(menu));
    Place(*this, parent);
    SetAlign(TAlign::alTop);
}

TMenuBarControl::~TMenuBarControl() = default;

struct TPopupMenu::Impl {
    std::vector<TMenuItem*> items;
    QPointer<QMenu> menu;
};

TPopupMenu::TPopupMenu() : impl_(std::make_unique<Impl>()) {}
TPopupMenu::~TPopupMenu() { delete impl_->menu.data(); }

void TPopupMenu::SetItems(const std::vector<TMenuItem*>& items) {
    impl_->items = items;
    delete impl_->menu.data();
}

void TPopupMenu::ShowAt(void* widget, int x, int y) {
    auto* w = static_cast<QWidget*>(widget);
    if (impl_->items.empty()) return;
    if (!impl_->menu) {
        impl_->menu = new QMenu(w);
        for (TMenuItem* item : impl_->items) {
            if (!item) impl_->menu->addSeparator();
            else impl_->menu->addAction(item->impl()->action);
        }
    }
    Fire(OnPopup);
    impl_->menu->popup(w->mapToGlobal(QPoint(x, y)));
}

void TPopupMenu::AttachTo(TWindow& window) {
    QWidget* w = WidgetOf(window);
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(w, &QWidget::customContextMenuRequested, w, [this, w](const QPoint& at) {
        if (CanPopup && !CanPopup()) return;
        ShowAt(w, at.x(), at.y());
    });
}

void TPopupMenu::Popup(TWindow& window, int x, int y) { ShowAt(WidgetOf(window), x, y); }

bool TPopupMenu::Shown() const { return impl_->menu && impl_->menu->isVisible(); }

void TPopupMenu::Close() {
    if (impl_->menu) impl_->menu->hide();
}

}  // namespace nv::platform
