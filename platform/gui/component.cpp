#include "platform/gui/component.h"

#include <QApplication>
#include <QLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QPushButton>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <exception>
#include <utility>

#include "platform/base/strings.h"
#include "platform/gui/application.h"
#include "platform/gui/native_control.h"
#include "platform/gui/qt_internal.h"

namespace nv::platform {

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    destroying_ = true;
    DestroyComponents();
    // Everyone who asked hears of the end.
    std::vector<TComponent*> listeners = freeNotifies_;
    freeNotifies_.clear();
    for (TComponent* c : listeners) {
        auto& v = c->freeNotifies_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        c->Notification(this, TOperation::opRemove);
    }
    if (owner_) {
        TComponent* o = owner_;
        o->RemoveComponent(this);
        if (!o->destroying_) o->Notification(this, TOperation::opRemove);
    }
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* c = components_.back();
        components_.pop_back();
        c->owner_ = nullptr;
        delete c;
    }
}

void TComponent::SetName(const std::string& name) { name_ = name; }

TComponent* TComponent::FindComponent(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (TComponent* c : components_)
        if (SameText(c->name_, name)) return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* c) {
    if (!c || c->owner_ == this) return;
    if (c->owner_) c->owner_->RemoveComponent(c);
    components_.push_back(c);
    c->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* c) {
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it == components_.end()) return;
    components_.erase(it);
    c->owner_ = nullptr;
}

void TComponent::AnnounceInsert() {
    if (owner_) owner_->Notification(this, TOperation::opInsert);
}

void TComponent::FreeNotification(TComponent* c) {
    if (!c || c == this) return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), c) == freeNotifies_.end()) freeNotifies_.push_back(c);
    if (std::find(c->freeNotifies_.begin(), c->freeNotifies_.end(), this) == c->freeNotifies_.end())
        c->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* c) {
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), c), freeNotifies_.end());
    if (c) c->freeNotifies_.erase(std::remove(c->freeNotifies_.begin(), c->freeNotifies_.end(), this), c->freeNotifies_.end());
}

void TComponent::Notification(TComponent* c, TOperation op) {
    if (op == TOperation::opRemove && c) RemoveFreeNotification(c);
    std::vector<TComponent*> copy = components_;
    for (TComponent* x : copy)
        if (x != c && std::find(components_.begin(), components_.end(), x) != components_.end())
            x->Notification(c, op);
}

void TComponent::BeginLoading() {
    loading_ = true;
    for (TComponent* c : components_) c->BeginLoading();
}

void TComponent::EndLoading() {
    for (TComponent* c : components_)
        if (c->loading_) c->EndLoading();
    loading_ = false;
    Loaded();
}

// ---- TWinControl ------------------------------------------------------------------

TWinControl::TWinControl(TComponent* owner, uint32_t style, uint32_t exStyle)
    : TComponent(owner), TWindow(nullptr, style, exStyle) {}

TWinControl::TWinControl(TComponent* owner, NativeTag tag, uint32_t style, uint32_t exStyle)
    : TComponent(owner), TWindow(tag, nullptr, style, exStyle) {}

TWinControl::~TWinControl() {
    MarkDestroying();
    DestroyComponents();
    if (handleAllocated_) DestroyWnd();
}

void TWinControl::SetParentControl(TWinControl* parent) {
    if (parent == parentControl_) return;
    parentControl_ = parent;
    SetParent(parent);
    if (parent && visible_) {
        HandleNeeded();
        Show();
    }
}

TWinControl* TWinControl::GetParentForm() const {
    for (const TWinControl* c = this; c; c = c->parentControl_)
        if (c->IsFormOrFrame()) return const_cast<TWinControl*>(c);
    return nullptr;
}

void TWinControl::HandleNeeded() {
    if (handleAllocated_) return;
    handleAllocated_ = true;
    try {
        CreateWnd();
    } catch (...) {
        handleAllocated_ = false;
        throw;
    }
}

void TWinControl::RecreateWnd() {
    if (!handleAllocated_) return;
    bool focused = Focused();
    DestroyWnd();
    handleAllocated_ = false;
    HandleNeeded();
    if (focused) SetFocus();
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    // An aligned control keeps a size it was given; otherwise it takes its natural one.
    if (QWidget* w = WidgetOf(*this)) w->setProperty("nvExplicitSize", true);
    TRect before = BoundsRect();
    ConstrainBounds(width, height);
    TWindow::SetBounds(left, top, width, height);
    if (BoundsRect() != before) BoundsChanged();
}

void TWinControl::SetVisible(bool on) {
    if (on == visible_) return;
    visible_ = on;
    if (on) {
        if (parentControl_ || IsFormOrFrame()) HandleNeeded();
        Show();
    } else {
        Hide();
    }
    VisibleChanged();
}

// ---- alignment ----------------------------------------------------------------------

namespace {

const char* const kAlignMargin = "nvAlignMargin";

// Watches a parent and its aligned children: a change of size or visibility
// arranges the parent's aligned children again.
class AlignWatcher : public QObject {
public:
    AlignWatcher(QObject* parent, TWinControl* control) : QObject(parent), control_(control) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::LayoutRequest:
            if (!busy_) {
                busy_ = true;
                control_->Realign();
                busy_ = false;
            }
            break;
        default: break;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    TWinControl* control_;
    bool busy_ = false;
};

AlignWatcher* WatcherOf(QWidget* w) {
    for (QObject* o : w->children())
        if (auto* a = dynamic_cast<AlignWatcher*>(o)) return a;
    return nullptr;
}

void Watch(TWinControl& parent, QWidget* also) {
    QWidget* pw = WidgetOf(parent);
    if (!pw) return;
    AlignWatcher* a = WatcherOf(pw);
    if (!a) {
        a = new AlignWatcher(pw, &parent);
        pw->installEventFilter(a);
    }
    if (also) also->installEventFilter(a);
}

}  // namespace

void TWinControl::SetAlign(TAlign align) {
    align_ = align;
    if (TWinControl* p = parentControl_) {
        Watch(*p, WidgetOf(*this));
        p->Realign();
    }
}

void TWinControl::SetAlignMargin(int margin) {
    if (QWidget* w = WidgetOf(*this)) w->setProperty(kAlignMargin, margin);
    Realign();
}

void TWinControl::KeepNaturalWidth() {
    if (QWidget* w = WidgetOf(*this)) {
        w->ensurePolished();
        w->setMinimumWidth(w->sizeHint().width());
    }
}

int TWinControl::NaturalWidth() const {
    QWidget* w = WidgetOf(*this);
    if (!w) return 0;
    w->ensurePolished();
    return w->sizeHint().expandedTo(w->minimumSizeHint()).width();
}

void TWinControl::Realign() {
    QWidget* pw = WidgetOf(*this);
    if (!pw) return;
    int m = pw->property(kAlignMargin).isValid() ? pw->property(kAlignMargin).toInt() : 0;
    QRect area = pw->contentsRect().adjusted(m, m, -m, -m);
    auto size = [&area](QWidget* w, bool vertical) {
        // A bar whose rows follow its width (a wrapping flow) takes the rows it needs.
        if (vertical && w->property("nvWrapFlow").toBool() && w->layout())
            return std::max(w->layout()->heightForWidth(area.width()), w->minimumHeight());
        int own = vertical ? w->height() : w->width();
        QSize hint = w->sizeHint().expandedTo(w->minimumSizeHint());
        int natural = vertical ? hint.height() : hint.width();
        return w->property("nvExplicitSize").toBool() || natural <= 0 ? own : natural;
    };
    std::vector<std::pair<TWinControl*, QWidget*>> clients;
    for (QObject* o : pw->children()) {
        auto* cw = qobject_cast<QWidget*>(o);
        if (!cw || cw->isWindow() || cw->isHidden()) continue;
        auto* c = dynamic_cast<TWinControl*>(WindowOfWidget(cw));
        if (!c || WidgetOf(*c) != cw || c->ParentControl() != this) continue;
        QRect r;
        switch (c->Align()) {
        case TAlign::alTop: {
            int h = size(cw, true);
            r = QRect(area.left(), area.top(), area.width(), h);
            area.setTop(area.top() + h);
            break;
        }
        case TAlign::alBottom: {
            int h = size(cw, true);
            r = QRect(area.left(), area.bottom() + 1 - h, area.width(), h);
            area.setBottom(area.bottom() - h);
            break;
        }
        case TAlign::alLeft: {
            int wd = size(cw, false);
            r = QRect(area.left(), area.top(), wd, area.height());
            area.setLeft(area.left() + wd);
            break;
        }
        case TAlign::alRight: {
            int wd = size(cw, false);
            r = QRect(area.right() + 1 - wd, area.top(), wd, area.height());
            area.setRight(area.right() - wd);
            break;
        }
        case TAlign::alClient: clients.push_back({c, cw}); continue;
        case TAlign::alNone: continue;
        }
        if (cw->geometry() != r) cw->setGeometry(r);
    }
    for (auto& [c, cw] : clients)
        if (cw->geometry() != area) cw->setGeometry(area);
}

// ---- TForm ------------------------------------------------------------------------

namespace {

std::function<void(TForm&)> gModalHook;
// Set by test programs while they start up, before this file's globals may be.
std::function<void(const std::string&)>& ModalHookReporter() {
    static std::function<void(const std::string&)> reporter;
    return reporter;
}
// The modal hook running now (hooks nest when one opens another modal form).
struct RunningHook {
    bool failed = false;
};
thread_local RunningHook* tRunningHook = nullptr;

// The close box of a modal form answers mrCancel.
class ModalCloseFilter : public QObject {
public:
    ModalCloseFilter(QObject* parent, TForm* form) : QObject(parent), form_(form) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Close && form_->ModalResult() == mrNone) {
            e->ignore();
            form_->SetModalResult(mrCancel);
            return true;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    TForm* form_;
};

// Enter and Esc anywhere in a modal form: the default button, or mrCancel.
// A multi-line text box keeps its Enter.
class ModalKeyFilter : public QObject {
public:
    ModalKeyFilter(QWidget* form, TForm* owner) : form_(form), owner_(owner) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !form_) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->window() != form_) return false;
        int key = static_cast<QKeyEvent*>(e)->key();
        // An in-place editor ends its own edit with these keys.
        if ((key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) && WantsDialogKeys(w))
            return false;
        if (key == Qt::Key_Escape) {
            bool handled = false;
            if (owner_->OnEscape) GuardedCall([&] { handled = owner_->OnEscape(); });
            if (!handled) owner_->SetModalResult(mrCancel);
            return true;
        }
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) return false;
        for (QPushButton* b : form_->findChildren<QPushButton*>())
            if (b->isDefault() && b->isEnabled() && b->isVisible()) {
                b->click();
                return true;
            }
        return false;
    }

private:
    QPointer<QWidget> form_;
    TForm* owner_;
};

}  // namespace

// A modeless form's close box and Enter key, and files dropped on a form.
class FormEventFilter : public QObject {
public:
    FormEventFilter(QObject* parent, TForm* form) : QObject(parent), form_(form) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::KeyPress: {
                // Enter that no control took presses the default button, as
                // in a modal form (which has its own filter).
                int key = static_cast<QKeyEvent*>(e)->key();
                auto* w = qobject_cast<QWidget*>(watched);
                if (form_->Modal() || !w) break;
                if (key == Qt::Key_Escape && form_->OnEscape) {
                    bool handled = false;
                    GuardedCall([&] { handled = form_->OnEscape(); });
                    if (handled) return true;
                    break;
                }
                if (key != Qt::Key_Return && key != Qt::Key_Enter) break;
                for (QPushButton* b : w->findChildren<QPushButton*>())
                    if (b->isDefault() && b->isEnabled() && b->isVisible()) {
                        b->click();
                        return true;
                    }
                break;
            }
            case QEvent::Close:
                if (form_->Modal()) break;
                if (form_->OnCloseRequest) {
                    bool close = true;
                    GuardedCall([&] { close = form_->OnCloseRequest(); });
                    if (!close) {
                        e->ignore();
                        return true;
                    }
                }
                Fire(form_->OnClose);
                break;
            case QEvent::DragEnter: {
                auto* d = static_cast<QDragEnterEvent*>(e);
                if (form_->AcceptFiles() && form_->OnDropFiles && d->mimeData()->hasUrls()) d->acceptProposedAction();
                else d->ignore();
                return true;
            }
            case QEvent::Drop: {
                auto* d = static_cast<QDropEvent*>(e);
                std::vector<std::string> files;
                for (const QUrl& u : d->mimeData()->urls())
                    if (u.isLocalFile()) files.push_back(QFile::encodeName(u.toLocalFile()).toStdString());
                d->acceptProposedAction();
                if (!files.empty() && form_->AcceptFiles()) Fire(form_->OnDropFiles, files);
                return true;
            }
            default: break;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    TForm* form_;
};

TForm::TForm(TComponent* owner) : TWinControl(owner) {
    SetColor(clBtnFace);
    if (QWidget* w = WidgetOf(*this)) w->installEventFilter(new FormEventFilter(w, this));
}

void TForm::SetAcceptFiles(bool on) {
    acceptFiles_ = on;
    if (QWidget* w = WidgetOf(*this)) w->setAcceptDrops(on);
}
TForm::~TForm() { MarkDestroying(); }

void TForm::SetModalHookForTesting(std::function<void(TForm&)> hook) { gModalHook = std::move(hook); }

void TForm::SetModalHookErrorReporterForTesting(std::function<void(const std::string&)> reporter) {
    ModalHookReporter() = std::move(reporter);
}

void TForm::FailModalHookForTesting() {
    if (tRunningHook) tRunningHook->failed = true;
}

void TForm::SetModalResult(int result) {
    if (result != mrNone && OnCloseQuery) {
        bool close = true;
        GuardedCall([&] { close = OnCloseQuery(result); });
        if (!close) return;
    }
    modalResult_ = result;
}

bool TForm::Close() {
    QWidget* w = WidgetOf(*this);
    return w && w->close();
}

void TForm::SetStayOnTop(bool on) {
    if (QWidget* w = WidgetOf(*this))
        w->setWindowFlags(on ? (Qt::Dialog | Qt::WindowStaysOnTopHint) : Qt::Window);
}

void TForm::FitToContents(int minWidth, int minHeight) {
    QWidget* pw = WidgetOf(*this);
    if (!pw) return;
    pw->ensurePolished();
    int m = pw->property(kAlignMargin).isValid() ? pw->property(kAlignMargin).toInt() : 0;
    // The aligned children as Realign places them: the top and bottom ones
    // stacked round the client one, the left and right ones beside it.
    int stackHeight = 0, sideWidth = 0, wide = 0, clientHeight = 0, sideHeight = 0;
    for (QObject* o : pw->children()) {
        auto* cw = qobject_cast<QWidget*>(o);
        if (!cw || cw->isWindow() || cw->isHidden()) continue;
        auto* c = dynamic_cast<TWinControl*>(WindowOfWidget(cw));
        if (!c || WidgetOf(*c) != cw || c->ParentControl() != this) continue;
        QSize hint = cw->sizeHint().expandedTo(cw->minimumSizeHint());
        if (cw->property("nvExplicitSize").toBool() || !hint.isValid()) hint = hint.expandedTo(cw->size());
        switch (c->Align()) {
        case TAlign::alTop:
        case TAlign::alBottom:
            stackHeight += hint.height();
            wide = std::max(wide, hint.width());
            break;
        case TAlign::alLeft:
        case TAlign::alRight:
            sideWidth += hint.width();
            sideHeight = std::max(sideHeight, hint.height());
            break;
        case TAlign::alClient:
            wide = std::max(wide, hint.width() + sideWidth);
            clientHeight = std::max(clientHeight, hint.height());
            break;
        case TAlign::alNone: break;
        }
    }
    QMargins frame = pw->contentsMargins();
    int width = std::max({minWidth, wide + 2 * m + frame.left() + frame.right(), sideWidth + 2 * m});
    int height = std::max(minHeight, stackHeight + std::max(clientHeight, sideHeight) + 2 * m + frame.top() +
                                         frame.bottom());
    QRect avail = (pw->screen() ? pw->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    pw->resize(std::min(width, avail.width()), std::min(height, avail.height()));
    Realign();
}

void TForm::CentreOnOwner() {
    QWidget* pw = WidgetOf(*this);
    if (!pw) return;
    QWidget* owner = QApplication::activeWindow();
    if (owner == pw || !owner || !owner->isVisible()) owner = nullptr;
    if (!owner)
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != pw && top->isVisible() && !top->isMinimized() && top->width() > pw->width()) {
                owner = top;
                break;
            }
    QRect avail = (pw->screen() ? pw->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    QRect around = owner ? owner->frameGeometry() : avail;
    QSize size = pw->frameGeometry().size().expandedTo(pw->size());
    QPoint at(around.center().x() - size.width() / 2, around.center().y() - size.height() / 2);
    // Kept on the screen, its title bar in sight.
    at.setX(std::clamp(at.x(), avail.left(), std::max(avail.left(), avail.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), avail.top(), std::max(avail.top(), avail.bottom() + 1 - size.height())));
    pw->move(at);
}

void TForm::CentreOnScreen() {
    QWidget* pw = WidgetOf(*this);
    if (!pw) return;
    const QRect avail = (pw->screen() ? pw->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const QSize size = pw->frameGeometry().size().expandedTo(pw->size());
    pw->move(std::max(avail.left(), avail.center().x() - size.width() / 2),
             std::max(avail.top(), avail.center().y() - size.height() / 2));
}

namespace {

// Gives a form back to the desktop when the modal form it was lent to hides.
class LentFormFilter : public QObject {
public:
    LentFormFilter(QWidget* owner, QWidget* form) : QObject(owner), form_(form) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if ((e->type() == QEvent::Hide || e->type() == QEvent::Close) && form_) {
            QPointer<QWidget> form = form_;
            form->hide();
            form->setParent(nullptr, Qt::Window);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> form_;
};

}  // namespace

void TForm::ShowOverModalForm() {
    QWidget* w = WidgetOf(*this);
    if (!w) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != w && w->parentWidget() != modal) {
        const QSize size = w->size();
        w->setParent(modal, Qt::Tool);
        w->resize(size);
        modal->installEventFilter(new LentFormFilter(modal, w));
        const QRect around = modal->geometry();
        w->move(std::max(around.left(), around.right() - size.width() - 16),
                std::max(around.top(), around.bottom() - size.height() - 16));
    }
    SetVisible(true);
    w->show();
    w->raise();
}

void TForm::DoCreate() {
    if (OnCreate) GuardedCall([this] { OnCreate(); });
}

void TForm::DoDestroy() {
    if (destroyDone_) return;
    destroyDone_ = true;
    if (OnDestroy) GuardedCall([this] { OnDestroy(); });
}

TKeepActiveWindow::TKeepActiveWindow() : window_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) {}

TKeepActiveWindow::~TKeepActiveWindow() {
    QWidget* active = QApplication::activeWindow();
    if (active && active != modal_.data()) return;  // another window took the keyboard
    if (!window_ || window_ == modal_.data() || !window_->isVisible()) return;
    window_->activateWindow();
    if (focus_ && focus_->window() == window_ && focus_->isVisible() && focus_->isEnabled()) focus_->setFocus();
}

int TForm::ShowModal() {
    QWidget* w = WidgetOf(*this);
    if (!w || modal_) return mrCancel;
    // A form nobody placed opens centred on its owner, not in the screen's corner.
    if (w->pos() == QPoint(0, 0)) CentreOnOwner();
    TKeepActiveWindow keepActive;
    keepActive.SetModal(w);
    modal_ = true;
    modalResult_ = mrNone;
    auto* closer = new ModalCloseFilter(w, this);
    w->installEventFilter(closer);
    w->setWindowModality(Qt::ApplicationModal);
    SetVisible(true);
    w->show();
    w->raise();
    w->activateWindow();
    // Enter presses the default button, Esc cancels, as in a dialog.
    auto* keys = new ModalKeyFilter(w, this);
    QApplication::instance()->installEventFilter(keys);
    if (gModalHook) {
        auto hook = gModalHook;
        QPointer<QWidget> alive(w);
        PostToUi([this, hook, alive] {
            if (!alive || !modal_) return;
            RunningHook running;
            RunningHook* outer = std::exchange(tRunningHook, &running);
            std::exception_ptr error;
            std::string what;
            try {
                hook(*this);
            } catch (const std::exception& e) {
                error = std::current_exception();
                what = e.what();
            } catch (...) {
                error = std::current_exception();
                what = "an exception that is no std::exception";
            }
            tRunningHook = outer;
            if (!error && !running.failed) return;
            // Closed whatever its close query says: nobody is left to close it.
            if (alive && modal_ && modalResult_ == mrNone) modalResult_ = mrCancel;
            if (!error) return;
            if (!ModalHookReporter()) std::rethrow_exception(error);
            ModalHookReporter()("The test hook of a modal form threw: " + what);
        });
    }
    QEventLoop loop;
    QPointer<QWidget> alive(w);
    while (alive && modalResult_ == mrNone && w->isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    if (alive) {
        SetVisible(false);
        w->hide();
        w->setWindowModality(Qt::NonModal);
        delete closer;
    }
    delete keys;
    modal_ = false;
    return modalResult_;
}

TWinControl* TForm::ActiveControl() const {
    TWindow* w = TWindow::FromHandle(TWindow::FocusedHandle());
    return dynamic_cast<TWinControl*>(w);
}

// ---- TLabel -----------------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TWinControl(owner) {
    if (QWidget* w = WidgetOf(*this)) w->setFocusPolicy(Qt::NoFocus);
    font_.SetName("MS Sans Serif");
}

void TLabel::SetCaption(const std::string& text) {
    TWindow::SetCaption(text);
    AdjustBounds();
    Invalidate();
}

void TLabel::SetAutoSize(bool on) {
    autoSize_ = on;
    AdjustBounds();
}

void TLabel::AdjustBounds() {
    if (!autoSize_) return;
    TBitmap probe(1, 1);
    probe.Canvas().SetFont(font_);
    TRect r = Rect(0, 0, 0, 0);
    probe.Canvas().DrawText(Caption().empty() ? std::string(" ") : Caption(), r, DT_CALCRECT | DT_SINGLELINE);
    TWinControl::SetBounds(Left(), Top(), r.Width(), r.Height());
}

void TLabel::WndProc(Msg& m) {
    if (m.id == WM_ERASEBKGND) {
        m.result = 1;
        return;
    }
    if (m.id == WM_PAINT) {
        TCanvas& c = PaintCanvas();
        c.SetFont(font_);
        c.Brush().Color = Color();
        if (!transparent_) c.FillRect(ClientRect());
        TRect r = ClientRect();
        c.DrawText(Caption(), r, DT_SINGLELINE);
        return;
    }
    TWinControl::WndProc(m);
}

}  // namespace nv::platform
