#include "platform/gui/mdi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "platform/gui/menu.h"
#include "platform/gui/native_control.h"
#include "platform/gui/panel.h"
#include "platform/gui/status_bar.h"

namespace nv::platform {

namespace {

class FrameWindow : public QMainWindow {
public:
    TMDIFrame* owner = nullptr;

protected:
    // Hints of the buttons and menu items go to the status bar's own text.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::StatusTip && owner) {
            owner->StatusBar().ShowHint(SText(static_cast<QStatusTipEvent*>(e)->tip()));
            return true;
        }
        return QMainWindow::event(e);
    }
    void closeEvent(QCloseEvent* e) override {
        if (owner->OnCloseQuery) {
            bool close = true;
            GuardedCall([&] { close = owner->OnCloseQuery(); });
            if (!close) {
                e->ignore();
                return;
            }
        }
        e->accept();
        Fire(owner->OnClosed);
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (e->mimeData()->hasUrls()) e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override {
        std::vector<std::string> files;
        for (const QUrl& u : e->mimeData()->urls())
            if (u.isLocalFile()) files.push_back(QFile::encodeName(u.toLocalFile()).toStdString());
        e->acceptProposedAction();
        if (!files.empty()) Fire(owner->OnDropFiles, files);
        if (isMinimized()) showNormal();
        else raise();
    }
};

class ChildSubWindow : public QMdiSubWindow {
public:
    TMDIChildWindow* owner = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override {
        QMdiSubWindow::resizeEvent(e);
        if (owner) Fire(owner->OnResize);
    }
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (!owner || !owner->OnCloseRequest) return;
        // Later, outside this window's own event: the owner may free it.
        TMDIChildWindow* o = owner;
        QPointer<ChildSubWindow> alive(this);
        QMetaObject::invokeMethod(
            qApp, [o, alive] {
                if (alive) Fire(o->OnCloseRequest);
            },
            Qt::QueuedConnection);
    }
};

// The height of a document window's title bar: the step of a cascade.
int TitleHeight(QWidget* w) {
    int h = w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w);
    return std::max(h, 18);
}

}  // namespace

struct TMDIFrame::Impl {
    FrameWindow* window = nullptr;
    QMdiArea* mdi = nullptr;
    std::map<QMdiSubWindow*, TMDIChildWindow*> children;
    TMDIChildWindow* lastActive = nullptr;
    TMenuItem* windowMenu = nullptr;
    std::vector<QAction*> windowEntries;

    std::vector<QMdiSubWindow*> Arrangeable() const {
        std::vector<QMdiSubWindow*> out;
        for (QMdiSubWindow* sw : mdi->subWindowList(QMdiArea::CreationOrder))
            if (sw->isVisible() && !sw->isMinimized()) out.push_back(sw);
        return out;
    }
    // Rows of the full width one below the other, or columns side by side.
    void Tile(bool rows) {
        std::vector<QMdiSubWindow*> list = Arrangeable();
        if (list.empty()) return;
        QRect area = mdi->viewport()->rect();
        int n = static_cast<int>(list.size());
        int extent = rows ? area.height() : area.width();
        for (int i = 0; i < n; ++i) {
            int from = extent * i / n, to = extent * (i + 1) / n;
            QMdiSubWindow* sw = list[static_cast<size_t>(i)];
            sw->showNormal();
            if (rows) sw->setGeometry(0, from, area.width(), to - from);
            else sw->setGeometry(from, 0, to - from, area.height());
        }
        RepaintAll();
    }
    // Moved and resized windows paint their frames and title bars anew
    // (the toolkit leaves the title bars of inactive ones as they were).
    void RepaintAll() {
        for (QMdiSubWindow* sw : mdi->subWindowList()) sw->update();
        mdi->viewport()->update();
    }
    void RefreshWindowMenu() {
        QMenu* m = windowMenu ? MenuOf(*windowMenu) : nullptr;
        for (QAction* a : windowEntries) {
            if (m) m->removeAction(a);
            delete a;
        }
        windowEntries.clear();
        if (!m) return;
        QList<QMdiSubWindow*> list = mdi->subWindowList(QMdiArea::CreationOrder);
        if (list.isEmpty()) return;
        windowEntries.push_back(m->addSeparator());
        int n = 1;
        for (QMdiSubWindow* sw : list) {
            QAction* a = m->addAction(QString("&%1 %2").arg(n++).arg(sw->windowTitle()));
            a->setCheckable(true);
            a->setChecked(sw == mdi->activeSubWindow());
            QPointer<QMdiSubWindow> p(sw);
            QObject::connect(a, &QAction::triggered, mdi, [this, p] {
                if (p) mdi->setActiveSubWindow(p);
            });
            windowEntries.push_back(a);
        }
    }
};

TMDIFrame::TMDIFrame(TComponent* owner)
    : TWinControl(owner, NativeTag{}, 0, 0), impl_(std::make_unique<Impl>()), menu_(std::make_unique<TMainMenu>()) {
    auto* w = new FrameWindow;
    w->owner = this;
    w->setAcceptDrops(true);
    impl_->window = w;
    AttachNative(w);
    w->setMenuBar(MenuBarOf(*menu_));
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    w->setCentralWidget(central);
    top_ = new TPanel(this, nullptr);
    top_->SetFlow(TFlowStyle::fsTopToBottom, 0);
    QWidget* topWidget = WidgetOf(*top_);
    topWidget->setParent(central);
    topWidget->layout()->setContentsMargins(0, 0, 0, 0);
    topWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    layout->addWidget(topWidget);
    topWidget->show();
    impl_->mdi = new QMdiArea;
    impl_->mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    impl_->mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(impl_->mdi, 1);
    status_ = new TStatusBar(this, nullptr);
    w->setStatusBar(NativeOf<QStatusBar>(*status_));
    QObject::connect(impl_->mdi, &QMdiArea::subWindowActivated, w, [this](QMdiSubWindow* sw) {
        TMDIChildWindow* c = nullptr;
        if (sw) {
            auto it = impl_->children.find(sw);
            if (it != impl_->children.end()) c = it->second;
        }
        if (!sw && !impl_->mdi->subWindowList().isEmpty()) return;  // the frame lost focus only
        if (c == impl_->lastActive) return;
        impl_->lastActive = c;
        if (c) Fire(c->OnActivate);
        Fire(OnActiveChildChanged, c);
    });
}

TMDIFrame::~TMDIFrame() {
    // Bars and buttons first: they refer to menu items. Hints that arrive
    // while they go have no status bar to show in.
    impl_->window->owner = nullptr;
    MarkDestroying();
    DestroyComponents();
    impl_->children.clear();
    impl_->windowEntries.clear();
    menu_.reset();
}

void TMDIFrame::SetCaption(const std::string& caption) {
    TWinControl::SetCaption(caption);
    impl_->window->setWindowTitle(QText(caption));
}
void TMDIFrame::ShowFrame() {
    SetVisible(true);
    impl_->window->show();
}
void TMDIFrame::Close() { impl_->window->close(); }
bool TMDIFrame::FrameVisible() const { return impl_->window->isVisible(); }
void TMDIFrame::Resize(int width, int height) { impl_->window->resize(width, height); }

TRect TMDIFrame::NormalBounds() const {
    const FrameWindow* w = impl_->window;
    // A window never maximised has no normal geometry of its own apart from its geometry.
    QRect r = w->isMaximized() || w->isFullScreen() ? w->normalGeometry() : w->geometry();
    if (!r.isValid()) r = w->geometry();
    return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

TRect TMDIFrame::FrameMargins() const {
    const FrameWindow* w = impl_->window;
    if (!w->isVisible()) return TRect{0, 0, 0, 0};
    const QRect inside = w->geometry(), outside = w->frameGeometry();
    return TRect{inside.left() - outside.left(), inside.top() - outside.top(), outside.right() - inside.right(),
                 outside.bottom() - inside.bottom()};
}

bool TMDIFrame::Maximized() const { return impl_->window->isMaximized(); }

void TMDIFrame::Place(const TRect& bounds, bool maximized) {
    FrameWindow* w = impl_->window;
    if (w->isMaximized() && !maximized) w->showNormal();
    w->setGeometry(bounds.Left, bounds.Top, bounds.Right - bounds.Left, bounds.Bottom - bounds.Top);
    if (maximized) w->setWindowState(w->windowState() | Qt::WindowMaximized);
}

void TMDIFrame::SetWindowMenu(TMenuItem* menu) {
    impl_->windowMenu = menu;
    if (QMenu* m = menu ? MenuOf(*menu) : nullptr)
        QObject::connect(m, &QMenu::aboutToShow, m, [this] { impl_->RefreshWindowMenu(); });
}

TMDIChildWindow* TMDIFrame::ActiveChild() const {
    QMdiSubWindow* sw = impl_->mdi->activeSubWindow();
    if (!sw) return impl_->lastActive;
    auto it = impl_->children.find(sw);
    return it == impl_->children.end() ? nullptr : it->second;
}

std::vector<TMDIChildWindow*> TMDIFrame::Children() const {
    std::vector<TMDIChildWindow*> out;
    for (QMdiSubWindow* sw : impl_->mdi->subWindowList(QMdiArea::CreationOrder)) {
        auto it = impl_->children.find(sw);
        if (it != impl_->children.end()) out.push_back(it->second);
    }
    return out;
}

int TMDIFrame::WorkWidth() const { return impl_->mdi->viewport()->width(); }
int TMDIFrame::WorkHeight() const { return impl_->mdi->viewport()->height(); }

void TMDIFrame::Cascade() {
    std::vector<QMdiSubWindow*> list = impl_->Arrangeable();
    if (list.empty()) return;
    QRect area = impl_->mdi->viewport()->rect();
    int step = TitleHeight(impl_->mdi);
    int n = static_cast<int>(list.size());
    // Each window keeps at least two thirds of the work area, and the
    // cascade starts again at the top when it would run out of room.
    int w = std::max(area.width() * 2 / 3, area.width() - step * (n - 1));
    int h = std::max(area.height() * 2 / 3, area.height() - step * (n - 1));
    int room = std::max(1, std::min((area.width() - w) / step, (area.height() - h) / step) + 1);
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sw = list[static_cast<size_t>(i)];
        sw->showNormal();
        int k = i % room;
        sw->setGeometry(k * step, k * step, w, h);
        sw->raise();
    }
    if (QMdiSubWindow* active = impl_->mdi->activeSubWindow()) active->raise();
    impl_->RepaintAll();
}

void TMDIFrame::TileHorizontal() { impl_->Tile(true); }
void TMDIFrame::TileVertical() { impl_->Tile(false); }

void TMDIFrame::ArrangeIcons() {
    // Minimized windows line up along the bottom of the work area.
    QRect area = impl_->mdi->viewport()->rect();
    int x = 0;
    for (QMdiSubWindow* sw : impl_->mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (!sw->isMinimized()) continue;
        QSize s = sw->size();
        sw->move(x, area.height() - s.height());
        x += s.width();
    }
}

void TMDIFrame::MinimizeAll() {
    QList<QMdiSubWindow*> list = impl_->mdi->subWindowList();
    for (int i = list.size(); i-- > 0;) list[i]->showMinimized();
}

bool TMDIFrame::SaveScreenshot(const std::string& path) const {
    return impl_->window->grab().save(QFile::decodeName(QByteArray::fromStdString(path)), "PNG");
}

// ---- document window -------------------------------------------------------------------

struct TMDIChildWindow::Impl {
    ChildSubWindow* sub = nullptr;
    bool placed = false;
};

TMDIChildWindow::TMDIChildWindow(TMDIFrame& frame)
    : TWinControl(nullptr, NativeTag{}, 0, 0), frame_(frame), impl_(std::make_unique<Impl>()) {
    auto* sub = new ChildSubWindow;
    sub->owner = this;
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    impl_->sub = sub;
    AttachNative(sub);
    AdoptParentControl(&frame);
    client_ = new TPanel(this, nullptr);
    client_->AdoptParentControl(this);
    sub->setWidget(WidgetOf(*client_));
    client_->SetVisible(true);
    frame.impl_->children[sub] = this;
    frame.impl_->mdi->addSubWindow(sub);
}

TMDIChildWindow::~TMDIChildWindow() {
    MarkDestroying();
    DestroyComponents();
    TMDIFrame::Impl* f = frame_.impl_.get();
    f->children.erase(impl_->sub);
    if (f->lastActive == this) f->lastActive = nullptr;
    impl_->sub->owner = nullptr;
    f->mdi->removeSubWindow(impl_->sub);
}

void TMDIChildWindow::SetCaption(const std::string& caption) {
    TWinControl::SetCaption(caption);
    impl_->sub->setWindowTitle(QText(caption));
}

void TMDIChildWindow::Resize(int width, int height) { impl_->sub->resize(width, height); }

void TMDIChildWindow::ShowChild() {
    QMdiSubWindow* sub = impl_->sub;
    if (!impl_->placed) {
        // Inside the work area: a step right and down from the window opened
        // before, back at the corner when that would leave the area; never
        // larger than the area.
        impl_->placed = true;
        QRect area = frame_.impl_->mdi->viewport()->rect();
        if (area.width() > 50 && area.height() > 50) {
            QSize size = sub->size().boundedTo(area.size());
            int step = TitleHeight(sub);
            QPoint at(0, 0);
            for (TMDIChildWindow* other : frame_.Children()) {
                if (other == this || !other->impl_->placed) continue;
                QRect g = other->impl_->sub->geometry();
                if (!other->impl_->sub->isMinimized()) at = g.topLeft() + QPoint(step, step);
            }
            if (at.x() + size.width() > area.width() || at.y() + size.height() > area.height()) at = QPoint(0, 0);
            sub->setGeometry(QRect(at, size));
        }
    }
    SetVisible(true);
    sub->show();
}

void TMDIChildWindow::Activate() {
    ShowChild();
    frame_.impl_->mdi->setActiveSubWindow(impl_->sub);
    if (focusControl_) focusControl_->SetFocus();
}

void TMDIChildWindow::RestoreNormal() { impl_->sub->showNormal(); }
void TMDIChildWindow::Maximize() { impl_->sub->showMaximized(); }
void TMDIChildWindow::Minimize() { impl_->sub->showMinimized(); }
bool TMDIChildWindow::IsMaximized() const { return impl_->sub->isMaximized(); }
bool TMDIChildWindow::IsMinimized() const { return impl_->sub->isMinimized(); }
void TMDIChildWindow::RequestClose() { impl_->sub->close(); }
int TMDIChildWindow::ClientWidth() const { return WidgetOf(*client_)->width(); }
TRect TMDIChildWindow::FrameBounds() const { return FromQRect(impl_->sub->geometry()); }

}  // namespace nv::platform
