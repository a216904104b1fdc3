#include "platform/gui/application.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QCursor>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>
#include <set>
#include <condition_variable>
#include <mutex>

#include "platform/base/clipboard.h"
#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/input_state.h"
#include "platform/base/message_box.h"
#include "platform/base/timer_service.h"
#include "platform/base/ui_dispatcher.h"
#include "platform/gui/qt_internal.h"

namespace nv::platform {
namespace {

TApplication* gApplication = nullptr;
int gBeeps = 0;
std::function<bool()> gPrimaryDown;
std::function<TPoint()> gCursorPos;

// The text the class library's application object shows for an exception.
std::string ExceptionText(std::exception_ptr e, bool& silent) {
    silent = false;
    try {
        std::rethrow_exception(e);
    } catch (const EAbort&) {
        silent = true;
        return {};
    } catch (const Exception& x) {
        return x.Message();
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "Unknown exception";
    }
}

void ShowExceptionBox(std::exception_ptr e) {
    bool silent = false;
    std::string text = ExceptionText(e, silent);
    if (silent) return;
    // A full stop is added unless the text ends in one or in a character below it.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    MessageBox(text, ApplicationTitle(), MB_OK | MB_ICONERROR);
}

// Posted work and sends with a time-out on the toolkit's loop.
class QtUiDispatcher : public UiDispatcher {
public:
    void Post(std::function<void()> fn) override { PostToUi(std::move(fn)); }

    bool Send(std::function<void()> fn, int timeoutMs) override {
        if (IsUiThread()) {
            GuardedCall(fn);
            return true;
        }
        struct State {
            std::mutex m;
            std::condition_variable cv;
            bool started = false, done = false, cancelled = false;
        };
        auto st = std::make_shared<State>();
        PostToUi([st, fn = std::move(fn)]() {
            {
                std::lock_guard<std::mutex> l(st->m);
                if (st->cancelled) return;
                st->started = true;
            }
            GuardedCall(fn);
            std::lock_guard<std::mutex> l(st->m);
            st->done = true;
            st->cv.notify_all();
        });
        std::unique_lock<std::mutex> l(st->m);
        if (!st->cv.wait_for(l, std::chrono::milliseconds(timeoutMs), [&] { return st->started; })) {
            if (!st->started) {
                st->cancelled = true;
                return false;
            }
        }
        st->cv.wait(l, [&] { return st->done; });
        return true;
    }

    bool IsUiThread() const override {
        QCoreApplication* app = QCoreApplication::instance();
        return app && QThread::currentThread() == app->thread();
    }

    void ProcessMessages() override {
        if (IsUiThread()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
};

QtUiDispatcher* gDispatcher = nullptr;

// Window timers on the toolkit's timers. A timer's tick is one queued event,
// so ticks never pile up behind a busy loop.
class QtWindowTimer : public WindowTimer {
public:
    explicit QtWindowTimer(std::function<void()> fn) {
        timer_.setTimerType(Qt::CoarseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [fn = std::move(fn)]() { GuardedCall(fn); });
    }
    bool Start(uint32_t intervalMs) override {
        timer_.start(int(std::min<uint32_t>(intervalMs, 0x7FFFFFFF)));
        return true;
    }
    void Stop() override { timer_.stop(); }

private:
    QTimer timer_;
};

class QtTimerService : public TimerService {
public:
    uint32_t TickCount() override { return GetTickCount(); }
    std::unique_ptr<WindowTimer> CreateTimer(std::function<void()> onTimer) override {
        return std::make_unique<QtWindowTimer>(std::move(onTimer));
    }
};
QtTimerService* gTimers = nullptr;

// The modifiers as of the input event being handled, like the platform's key
// state that moves with the message queue; before any event, the toolkit's query.
bool gHaveEventModifiers = false;
Qt::KeyboardModifiers gEventModifiers;
Qt::KeyboardModifiers CurrentModifiers() {
    return gHaveEventModifiers ? gEventModifiers : QGuiApplication::queryKeyboardModifiers();
}

// Keys held now: modifiers and buttons from the toolkit, other keys from the
// key events the application has seen.
class QtInputState : public QObject, public InputStateProvider {
public:
    bool IsKeyDown(int vk) const override {
        Qt::KeyboardModifiers m = CurrentModifiers();
        Qt::MouseButtons b = QGuiApplication::mouseButtons();
        switch (vk) {
        case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT: return m & Qt::ShiftModifier;
        case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: return m & Qt::ControlModifier;
        case VK_MENU: case VK_LMENU: case VK_RMENU: return m & Qt::AltModifier;
        case VK_LBUTTON: return b & Qt::LeftButton;
        case VK_RBUTTON: return b & Qt::RightButton;
        case VK_MBUTTON: return b & Qt::MiddleButton;
        default: return held_.count(vk) != 0;
        }
    }
    bool MouseButtonsSwapped() const override { return false; }
    bool eventFilter(QObject*, QEvent* e) override {
        if (auto* ie = dynamic_cast<QInputEvent*>(e)) {
            gEventModifiers = ie->modifiers();
            gHaveEventModifiers = true;
        }
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
            auto* k = static_cast<QKeyEvent*>(e);
            int vk = QtKeyToVirtualKey(k->key(), k->modifiers(), k->nativeVirtualKey());
            if (vk) {
                if (e->type() == QEvent::KeyPress) held_.insert(vk);
                else if (!k->isAutoRepeat()) held_.erase(vk);
            }
        } else if (e->type() == QEvent::ApplicationDeactivate) {
            held_.clear();
        }
        return false;
    }

private:
    std::set<int> held_;
};
std::shared_ptr<QtInputState> gInput;

QMessageBox::StandardButton QtButton(uint32_t bit) {
    switch (bit) {
    case mbYes: return QMessageBox::Yes;
    case mbNo: return QMessageBox::No;
    case mbOK: return QMessageBox::Ok;
    case mbCancel: return QMessageBox::Cancel;
    case mbAbort: return QMessageBox::Abort;
    case mbRetry: return QMessageBox::Retry;
    case mbIgnore: return QMessageBox::Ignore;
    case mbAll: return QMessageBox::YesToAll;
    case mbNoToAll: return QMessageBox::NoToAll;
    case mbYesToAll: return QMessageBox::YesToAll;
    case mbHelp: return QMessageBox::Help;
    default: return QMessageBox::NoButton;
    }
}

int RealMessageBox(const MessageRequest& r) {
    TKeepActiveWindow keepActive;
    QMessageBox box;
    keepActive.SetModal(&box);
    switch (r.type) {
    case MsgDlgType::mtWarning: box.setIcon(QMessageBox::Warning); break;
    case MsgDlgType::mtError: box.setIcon(QMessageBox::Critical); break;
    case MsgDlgType::mtInformation: box.setIcon(QMessageBox::Information); break;
    case MsgDlgType::mtConfirmation: box.setIcon(QMessageBox::Question); break;
    case MsgDlgType::mtCustom: box.setIcon(QMessageBox::NoIcon); break;
    }
    box.setWindowTitle(FromCp1252(r.caption.empty() ? ApplicationTitle() : r.caption));
    std::string text = r.text;
    box.setText(FromCp1252(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    struct Pair {
        uint32_t bit;
        int result;
    };
    static const Pair kPairs[] = {{mbYes, mrYes},       {mbNo, mrNo},         {mbOK, mrOk},
                                  {mbCancel, mrCancel}, {mbAbort, mrAbort},   {mbRetry, mrRetry},
                                  {mbIgnore, mrIgnore}, {mbAll, mrAll},       {mbNoToAll, mrNoToAll},
                                  {mbYesToAll, mrYesToAll}};
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    uint32_t set = r.buttons ? r.buttons : mbOK;
    for (const Pair& p : kPairs) {
        if (!(set & p.bit)) continue;
        QAbstractButton* b = box.addButton(QtButton(p.bit));
        if (p.bit == mbAll) b->setText(QStringLiteral("All"));
        buttons.push_back({b, p.result});
    }
    QAbstractButton* help = (set & mbHelp) ? box.addButton(QMessageBox::Help) : nullptr;
    if (!buttons.empty()) box.setDefaultButton(static_cast<QPushButton*>(buttons.front().first));
    // Help shows the box's help context and leaves the question open.
    box.exec();
    while (help && box.clickedButton() == help) {
        ShowMessageHelp(r.helpContext);
        box.exec();
    }
    QAbstractButton* clicked = box.clickedButton();
    for (auto& [b, res] : buttons)
        if (b == clicked) return res;
    // Closed without a button: Cancel when offered, else No, else OK.
    if (set & mbCancel) return mrCancel;
    if (set & mbNo) return mrNo;
    return mrOk;
}

}  // namespace

void Abort() { throw EAbort(); }

bool GuardedCall(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        if (gApplication)
            gApplication->HandleException(std::current_exception());
        else
            ShowExceptionBox(std::current_exception());
        return false;
    }
}

void InstallGuiServices() {
    EnsureMessagePoster();
    if (!gDispatcher) gDispatcher = new QtUiDispatcher;
    SetUiDispatcher(gDispatcher);
    ClipboardProvider cp;
    cp.setText = [](const std::string& t) { QGuiApplication::clipboard()->setText(FromCp1252(t)); };
    cp.getText = []() { return ToCp1252(QGuiApplication::clipboard()->text()); };
    cp.hasText = []() {
        const QMimeData* m = QGuiApplication::clipboard()->mimeData();
        return m && m->hasText();
    };
    cp.setData = [](const std::string& mime, const std::string& bytes) {
        auto* data = new QMimeData;
        const QByteArray raw(bytes.data(), qsizetype(bytes.size()));
        data->setData(QString::fromStdString(mime), raw);
        // A picture is also offered as the system's image, for any program to paste.
        if (mime == "image/png") {
            QImage image;
            if (image.loadFromData(raw, "PNG")) data->setImageData(image);
        }
        QGuiApplication::clipboard()->setMimeData(data);
    };
    cp.getData = [](const std::string& mime) {
        const QMimeData* m = QGuiApplication::clipboard()->mimeData();
        if (!m) return std::string();
        QByteArray raw = m->data(QString::fromStdString(mime));
        if (raw.isEmpty() && mime == "image/png" && m->hasImage()) {
            QBuffer buffer(&raw);
            buffer.open(QIODevice::WriteOnly);
            qvariant_cast<QImage>(m->imageData()).save(&buffer, "PNG");
        }
        return std::string(raw.constData(), size_t(raw.size()));
    };
    SetClipboardProvider(cp);
    SetMessageHandler(RealMessageBox);
    if (!gTimers) gTimers = new QtTimerService;
    SetTimerService(gTimers);
    if (!gInput) {
        gInput = std::make_shared<QtInputState>();
        QCoreApplication::instance()->installEventFilter(gInput.get());
    }
    SetInputStateProvider(gInput);
}

struct TApplication::Impl {
    std::unique_ptr<QApplication> qt;
    std::string title;
};

TApplication::TApplication(int& argc, char** argv) : impl_(std::make_unique<Impl>()) {
    if (!QCoreApplication::instance()) {
        impl_->qt = std::make_unique<QApplication>(argc, argv);
        ownsQt_ = true;
    }
    gApplication = this;
    impl_->title = ApplicationTitle();
    InstallGuiServices();
}

TApplication::~TApplication() {
    if (gApplication == this) gApplication = nullptr;
    SetUiDispatcher(nullptr);
    SetClipboardProvider(ClipboardProvider{});
    SetMessageHandler(MessageHandler{});
    SetTimerService(nullptr);
    SetInputStateProvider(nullptr);
}

TApplication* TApplication::Instance() { return gApplication; }

int TApplication::Run() {
    terminated_ = false;
    return QApplication::exec();
}

void TApplication::Terminate() {
    terminated_ = true;
    QCoreApplication::quit();
}

void TApplication::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool TApplication::ProcessUntil(const std::function<bool()>& pred, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() >= timeoutMs) return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

const std::string& TApplication::Title() const { return impl_->title; }
void TApplication::SetTitle(const std::string& title) {
    impl_->title = title;
    SetApplicationTitle(title);
}

void TApplication::HandleException(std::exception_ptr e) {
    ++exceptionsHandled_;
    bool silent = false;
    ExceptionText(e, silent);
    if (silent) return;
    if (OnException) {
        try {
            OnException(e);
        } catch (...) {
            ShowExceptionBox(std::current_exception());
        }
        return;
    }
    ShowExceptionBox(e);
}

uint8_t GetShiftByte() { return ShiftByteOf(CurrentModifiers()); }

TShiftState GetShiftState() { return ShiftStateOf(CurrentModifiers(), QGuiApplication::mouseButtons()); }

bool IsPrimaryButtonDown() {
    if (gPrimaryDown) return gPrimaryDown();
    return QGuiApplication::mouseButtons() & Qt::LeftButton;
}

TPoint GetCursorPos() {
    if (gCursorPos) return gCursorPos();
    QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

WindowHandle WindowFromPoint(TPoint screen) {
    if (!qApp) return 0;
    QWidget* w = QApplication::widgetAt(QPoint(screen.x, screen.y));
    TWindow* window = w ? WindowOfWidget(w) : nullptr;
    return window ? window->Handle() : 0;
}

bool ApplicationActive() {
    if (!qApp) return false;
    return QApplication::activeWindow() != nullptr || QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void SetInputStateForTesting(std::function<bool()> primaryDown, std::function<TPoint()> cursorPos) {
    gPrimaryDown = std::move(primaryDown);
    gCursorPos = std::move(cursorPos);
}

void Beep() {
    ++gBeeps;
    if (QApplication::instance()) QApplication::beep();
}
int BeepCount() { return gBeeps; }

uint32_t GetMessageTime() { return GetTickCount(); }

TRect ScreenBounds() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return TRect{0, 0, 1024, 768};
    const QRect g = screen->geometry();
    return TRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

TRect ScreenWorkArea() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return ScreenBounds();
    const QRect g = screen->availableGeometry();
    return TRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

}  // namespace nv::platform
