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
    // The menu bar the item is under (main menus only): its window keeps
    // the items' keys working while the bar's menus are hidden.
    QPointer<QMenuBar> bar;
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
void MakeMenu(TMenuItem& item, QMenu* menu, QMenuBar* bar) {
    item.impl()->menu = menu;
    item.impl()->bar = bar;
    item.impl()->action = menu->menuAction();
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&item] { Fire(item.OnPopup); });
}

}  // namespace

TMenuItem& TMenuItem::Add(const std::string& caption, std::function<void()> onClick, const std::string& shortcut) {
    auto child = std::unique_ptr<TMenuItem>(new TMenuItem);
    TMenuItem& c = *child;
    c.OnClick = std::move(onClick);
    QAction* a = impl_->menu->addAction(QText(caption));
    c.impl_->action = a;
    c.impl_->bar = impl_->bar;
    c.Connect();
    if (!shortcut.empty()) c.AddShortcut(shortcut);
    items_.push_back(std::move(child));
    return c;
}

TMenuItem& TMenuItem::AddSubMenu(const std::string& caption) {
    auto child = std::unique_ptr<TMenuItem>(new TMenuItem);
    MakeMenu(*child, impl_->menu->addMenu(QText(caption)), impl_->bar);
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
    c.impl_->action = a;
    c.impl_->bar = impl_->bar;
    c.Connect();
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
void TMenuItem::Connect() {
    QAction* a = impl_->action;
    QObject::connect(a, &QAction::triggered, a, [this] {
        // The toolkit flips a check item's mark on its own: the mark is
        // the item's, changed by OnClick only.
        if (impl_->action->isCheckable()) impl_->action->setChecked(checked_);
        Fire(OnClick);
    });
    QObject::connect(a, &QAction::changed, a, [this] { Changed(); });
}

void TMenuItem::KeepKeysInWindow() {
    // A hidden drop-down takes its items' keys with it; the window the
    // bar belongs to holds them as well, so that the keys stay.
    QWidget* window = impl_->bar ? impl_->bar->parentWidget() : nullptr;
    if (window) window->addAction(impl_->action);
}

void TMenuItem::AddShortcut(const std::string& shortcut) {
    QList<QKeySequence> keys = impl_->action->shortcuts();
    keys.append(QKeySequence(QText(shortcut)));
    impl_->action->setShortcuts(keys);
    KeepKeysInWindow();
}

void TMenuItem::SetCheckable(bool on) { impl_->action->setCheckable(on); }
bool TMenuItem::Checkable() const { return impl_->action->isCheckable(); }
bool TMenuItem::Checked() const { return checked_; }
void TMenuItem::SetChecked(bool on) {
    checked_ = on;
    impl_->action->setCheckable(true);
    impl_->action->setChecked(on);
}
void TMenuItem::SetHint(const std::string& hint) { impl_->action->setStatusTip(QText(hint)); }
std::string TMenuItem::Hint() const { return SText(impl_->action->statusTip()); }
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
    MakeMenu(*item, impl_->bar->addMenu(QText(caption)), impl_->bar);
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
    std::vector<TEntry> entries;  // with captions of their own
    QPointer<QMenu> menu;
    // The entries' own actions and the items they stand for.
    std::vector<std::pair<QPointer<QAction>, TMenuItem*>> own;

    void Build(QWidget* parent) {
        if (menu) return;
        menu = new QMenu(parent);
        own.clear();
        for (TMenuItem* item : items) {
            if (!item) menu->addSeparator();
            else menu->addAction(item->impl()->action);
        }
        for (const TEntry& e : entries) {
            if (!e.Item) {
                menu->addSeparator();
                continue;
            }
            TMenuItem* item = e.Item;
            QAction* a = menu->addAction(e.Caption.empty() ? item->impl()->action->text() : QText(e.Caption));
            QObject::connect(a, &QAction::triggered, a, [item] { item->Click(); });
            own.emplace_back(a, item);
        }
    }
    // The entries follow their items as the menu opens.
    void Follow() {
        for (auto& [a, item] : own) {
            if (!a) continue;
            a->setEnabled(item->Enabled());
            a->setVisible(item->Visible());
        }
    }
};

TPopupMenu::TPopupMenu() : impl_(std::make_unique<Impl>()) {}
TPopupMenu::~TPopupMenu() { delete impl_->menu.data(); }

void TPopupMenu::SetItems(const std::vector<TMenuItem*>& items) {
    impl_->items = items;
    impl_->entries.clear();
    delete impl_->menu.data();
}

void TPopupMenu::SetEntries(const std::vector<TEntry>& entries) {
    impl_->items.clear();
    impl_->entries = entries;
    delete impl_->menu.data();
}

std::vector<std::string> TPopupMenu::Captions() {
    impl_->Build(nullptr);
    std::vector<std::string> out;
    for (QAction* a : impl_->menu->actions()) out.push_back(a->isSeparator() ? "-" : SText(a->text()));
    return out;
}

void TPopupMenu::ShowAt(void* widget, int x, int y) {
    auto* w = static_cast<QWidget*>(widget);
    if (impl_->items.empty() && impl_->entries.empty()) return;
    if (impl_->menu && impl_->menu->parentWidget() != w) delete impl_->menu.data();
    impl_->Build(w);
    Fire(OnPopup);
    impl_->Follow();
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
