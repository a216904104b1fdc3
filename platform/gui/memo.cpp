#include "platform/gui/memo.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/gui/native_control.h"

namespace nv::platform {

TMemo::TMemo(TComponent* owner, TWinControl* parent) : TWinControl(owner, NativeTag{}, WS_TABSTOP, 0) {
    auto* e = new QPlainTextEdit;
    AttachNative(e);
    QObject::connect(e, &QPlainTextEdit::textChanged, e, [this] { Fire(OnChange); });
    // The lines are laid out lazily, after the scroll: a horizontal scroll
    // bar that wide lines (in a wider font) bring, or a new size, moves the
    // end again. While the memo follows its end, every new range keeps it
    // at the bottom; the user's own scrolling ends that.
    QScrollBar* bar = e->verticalScrollBar();
    QObject::connect(bar, &QScrollBar::rangeChanged, e, [this, bar](int, int max) {
        if (followEnd_) bar->setValue(max);
    });
    QObject::connect(bar, &QScrollBar::actionTriggered, e, [this](int) { followEnd_ = false; });
    Place(*this, parent);
}

TMemo::~TMemo() = default;

std::string TMemo::Text() const {
    QString t = NativeOf<QPlainTextEdit>(*this)->toPlainText();
    t.replace('\n', "\r\n");
    return SText(t);
}
void TMemo::SetText(const std::string& text) {
    QString t = QText(text);
    t.replace("\r\n", "\n");
    t.replace('\r', '\n');
    // New text starts at the top unless the caller scrolls to its end again.
    followEnd_ = false;
    NativeOf<QPlainTextEdit>(*this)->setPlainText(t);
}
void TMemo::ScrollToEnd() {
    auto* e = NativeOf<QPlainTextEdit>(*this);
    followEnd_ = true;
    e->moveCursor(QTextCursor::End);
    e->ensureCursorVisible();
    e->verticalScrollBar()->setValue(e->verticalScrollBar()->maximum());
}
bool TMemo::ReadOnly() const { return NativeOf<QPlainTextEdit>(*this)->isReadOnly(); }
void TMemo::SetReadOnly(bool on) { NativeOf<QPlainTextEdit>(*this)->setReadOnly(on); }
void TMemo::SetWordWrap(bool on) {
    NativeOf<QPlainTextEdit>(*this)->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}
void TMemo::SetFixedFont(bool on) {
    auto* e = NativeOf<QPlainTextEdit>(*this);
    e->setFont(on ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QApplication::font());
}
bool TMemo::FindNext(const std::string& text, bool matchCase) {
    auto* e = NativeOf<QPlainTextEdit>(*this);
    QTextDocument::FindFlags flags;
    if (matchCase) flags |= QTextDocument::FindCaseSensitively;
    QTextCursor found = e->document()->find(QText(text), e->textCursor(), flags);
    if (found.isNull()) found = e->document()->find(QText(text), 0, flags);
    if (found.isNull()) return false;
    followEnd_ = false;
    e->setTextCursor(found);
    return true;
}
std::string TMemo::SelText() const { return SText(NativeOf<QPlainTextEdit>(*this)->textCursor().selectedText()); }
void TMemo::CopyAllToClipboard() { QApplication::clipboard()->setText(NativeOf<QPlainTextEdit>(*this)->toPlainText()); }

}  // namespace nv::platform
