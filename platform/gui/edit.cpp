#include "platform/gui/edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <climits>

#include "platform/gui/application.h"
#include "platform/gui/qt_internal.h"

namespace nv::platform {
namespace {

class NvLineEdit : public QLineEdit {
public:
    NvLineEdit(TWindow* w, QWidget* parent) : QLineEdit(parent), window_(w) {}
    void Detach() { window_ = nullptr; }
    bool BaseEvent(QEvent* e) { return QLineEdit::event(e); }

protected:
    bool event(QEvent* e) override {
        if (!window_) return QLineEdit::event(e);
        return RouteWidgetEvent(*window_, e);
    }

private:
    TWindow* window_;
};

bool PrintableKey(QKeyEvent* k) {
    if (k->modifiers() & Qt::ControlModifier) return false;
    QString t = k->text();
    return !t.isEmpty() && t.at(0).unicode() >= 32 && t.at(0).unicode() != 127;
}

}  // namespace

struct EditAccess {
    static NvLineEdit* Line(const TEdit& e) { return static_cast<NvLineEdit*>(WidgetOf(e)); }
};

TEdit::TEdit(TWindow* parent, bool border) : TEdit(nullptr, parent, border) {}

TEdit::TEdit(TComponent* owner, TWindow* parent, bool border)
    : TWinControl(owner, NativeTag{}, 0, border ? uint32_t(WS_EX_CLIENTEDGE) : 0u) {
    auto* le = new NvLineEdit(this, parent ? WidgetOf(*parent) : nullptr);
    le->setFrame(border);
    le->setFocusPolicy(Qt::TabFocus);  // clicks focus through WM_MOUSEACTIVATE
    impl()->base = [le](QEvent* e) { return le->BaseEvent(e); };
    impl()->customDefault = [this, le](Msg& m, QEvent* e) -> bool {
        switch (m.id) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (e && e->type() == QEvent::KeyPress) {
                // Keys that type a character insert it with their WM_CHAR.
                if (!PrintableKey(static_cast<QKeyEvent*>(e))) le->BaseEvent(e);
            }
            return true;
        case WM_CHAR:
            if (e && e->type() == QEvent::KeyPress) {
                auto* k = static_cast<QKeyEvent*>(e);
                int ch = int(m.wParam & 0xFF);
                if (m.wParam == 0 || ch < 32) return true;
                QString text = FromCp1252(std::string(1, char(ch)));
                if (PrintableKey(k) && k->text() == text)
                    le->BaseEvent(e);
                else if (!le->isReadOnly())
                    le->insert(text);
            } else if (!e && m.wParam >= 32 && !le->isReadOnly()) {
                le->insert(FromCp1252(std::string(1, char(m.wParam & 0xFF))));
            }
            return true;
        case WM_SETFOCUS:
            if (e) le->BaseEvent(e);
            if (autoSelect_ && e && e->type() == QEvent::FocusIn) {
                auto r = static_cast<QFocusEvent*>(e)->reason();
                if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason) le->selectAll();
            }
            return true;
        case EM_GETSEL: {
            int s = SelStart(), l = SelLength();
            m.result = MakeLParam(s, s + l);
            return true;
        }
        case EM_SETSEL: {
            int a = int(intptr_t(m.wParam)), b = int(m.lParam);
            int len = int(le->text().size());
            if (a < 0) {
                le->deselect();
                return true;
            }
            if (b < 0 || b > len) b = len;
            a = std::min(a, len);
            le->setSelection(std::min(a, b), std::abs(b - a));
            return true;
        }
        case EM_GETMODIFY: m.result = le->isModified() ? 1 : 0; return true;
        case EM_SETMODIFY: le->setModified(m.wParam != 0); return true;
        case WM_GETTEXTLENGTH: m.result = intptr_t(le->text().size()); return true;
        case WM_CUT: le->cut(); return true;
        case WM_COPY: le->copy(); return true;
        case WM_PASTE: le->paste(); return true;
        case WM_CLEAR: le->del(); return true;
        default:
            if (e) {
                le->BaseEvent(e);
                return true;
            }
            return false;
        }
    };
    QObject::connect(le, &QLineEdit::textChanged, le, [this]() {
        ApplyMaxLength();
        if (OnChange) GuardedCall(OnChange);
    });
    AttachNative(le);
    if (parent) SetParent(parent);
}

TEdit::~TEdit() {
    if (auto* le = EditAccess::Line(*this)) le->Detach();
}

void TEdit::WndProc(Msg& msg) { TWinControl::WndProc(msg); }

std::string TEdit::Text() const { return ToCp1252(EditAccess::Line(*this)->text()); }
void TEdit::SetText(const std::string& text) {
    auto* le = EditAccess::Line(*this);
    le->setMaxLength(INT_MAX);  // the toolkit's edit would cut the text to its limit
    le->setText(FromCp1252(text));
    ApplyMaxLength();
}
int TEdit::MaxLength() const { return maxLength_; }
void TEdit::WidenToText(int maxWidth) {
    auto* le = EditAccess::Line(*this);
    const int text = le->fontMetrics().horizontalAdvance(le->text()) + 16;  // frame and margins
    // A width its maker set stays the least.
    const int fixed = le->property("nvExplicitSize").toBool() ? le->width() : 0;
    le->setMinimumWidth(std::max(fixed, std::min(maxWidth, text)));
}
void TEdit::SetMaxLength(int n) {
    maxLength_ = std::max(n, 0);
    ApplyMaxLength();
}
void TEdit::ApplyMaxLength() {
    auto* le = EditAccess::Line(*this);
    if (!le) return;
    const int limit = maxLength_ <= 0 ? INT_MAX : std::max(maxLength_, static_cast<int>(le->text().size()));
    if (le->maxLength() != limit) le->setMaxLength(limit);
}
bool TEdit::Modified() const { return EditAccess::Line(*this)->isModified(); }
void TEdit::SetModified(bool on) { EditAccess::Line(*this)->setModified(on); }
int TEdit::SelStart() const {
    auto* le = EditAccess::Line(*this);
    return le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
}
int TEdit::SelLength() const {
    auto* le = EditAccess::Line(*this);
    return le->hasSelectedText() ? int(le->selectedText().size()) : 0;
}
void TEdit::SetSelStart(int pos) {
    auto* le = EditAccess::Line(*this);
    le->deselect();
    le->setCursorPosition(std::clamp(pos, 0, int(le->text().size())));
}
void TEdit::SetSelLength(int len) {
    auto* le = EditAccess::Line(*this);
    int s = SelStart();
    len = std::clamp(len, 0, int(le->text().size()) - s);
    if (len == 0) {
        le->deselect();
        le->setCursorPosition(s);
    } else {
        le->setSelection(s, len);
    }
}
void TEdit::SelectAll() { EditAccess::Line(*this)->selectAll(); }
std::string TEdit::SelText() const { return ToCp1252(EditAccess::Line(*this)->selectedText()); }
void TEdit::SetSelText(const std::string& text) { EditAccess::Line(*this)->insert(FromCp1252(text)); }
bool TEdit::ReadOnly() const { return EditAccess::Line(*this)->isReadOnly(); }
void TEdit::SetReadOnly(bool on) { EditAccess::Line(*this)->setReadOnly(on); }
void TEdit::SetPasswordChar(char c) {
    passwordChar_ = c;
    EditAccess::Line(*this)->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
}
void TEdit::SetHideSelection(bool on) { hideSelection_ = on; }
void TEdit::SetBorder(bool on) {
    EditAccess::Line(*this)->setFrame(on);
    SetStyle(Style(), on ? (ExStyle() | WS_EX_CLIENTEDGE) : (ExStyle() & ~WS_EX_CLIENTEDGE));
}
void TEdit::CutToClipboard() { EditAccess::Line(*this)->cut(); }
void TEdit::CopyToClipboard() { EditAccess::Line(*this)->copy(); }
void TEdit::PasteFromClipboard() { EditAccess::Line(*this)->paste(); }
void TEdit::Clear() { EditAccess::Line(*this)->clear(); }

}  // namespace nv::platform
