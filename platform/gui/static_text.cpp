#include "platform/gui/static_text.h"

#include <algorithm>

#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>

#include "platform/base/strings.h"
#include "platform/gui/native_control.h"
#include "platform/gui/qt_internal.h"

namespace nv::platform {

namespace {

// The caption as rich text with the mnemonic underlined.
QString Shown(const std::string& caption) {
    QString out;
    for (size_t i = 0; i < caption.size(); ++i) {
        char c = caption[i];
        if (c == '&' && i + 1 < caption.size()) {
            char next = caption[++i];
            QString n = QText(std::string(1, next)).toHtmlEscaped();
            out += next == '&' ? n : "<u>" + n + "</u>";
        } else if (c != '&') {
            out += QText(std::string(1, c)).toHtmlEscaped();
        }
    }
    return out;
}

// Clicks and the mouse coming and going, handed to the label's events.
class LabelMouseFilter : public QObject {
public:
    LabelMouseFilter(QObject* parent, TStaticText& owner) : QObject(parent), owner_(owner) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Enter: Fire(owner_.OnMouseEnter); break;
            case QEvent::Leave: Fire(owner_.OnMouseLeave); break;
            case QEvent::MouseButtonRelease: {
                auto* m = static_cast<QMouseEvent*>(e);
                auto* w = static_cast<QWidget*>(watched);
                if (m->button() == Qt::LeftButton && w->rect().contains(m->position().toPoint())) Fire(owner_.OnMouseClick);
                break;
            }
            default: break;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    TStaticText& owner_;
};

}  // namespace

TStaticText::TStaticText(TComponent* owner, TWinControl* parent, const std::string& caption)
    : TWinControl(owner, NativeTag{}, 0, 0) {
    auto* l = new QLabel;
    l->setTextFormat(Qt::RichText);
    AttachNative(l);
    l->installEventFilter(new LabelMouseFilter(l, *this));
    SetCaption(caption);
    Place(*this, parent);
}

TStaticText::~TStaticText() = default;

void TStaticText::SetCaption(const std::string& text) {
    TWinControl::SetCaption(text);
    auto* l = NativeOf<QLabel>(*this);
    if (!showAccelChar_) {
        l->setTextFormat(Qt::PlainText);
        l->setText(QText(text));
    } else if (focusControl_) {
        // The toolkit draws the mnemonic and routes Alt+letter to the buddy.
        l->setTextFormat(Qt::PlainText);
        l->setText(QText(text));
    } else {
        l->setTextFormat(Qt::RichText);
        l->setText(Shown(text));
    }
}

void TStaticText::SetFocusControl(TWinControl* control) {
    focusControl_ = control;
    NativeOf<QLabel>(*this)->setBuddy(control ? WidgetOf(*control) : nullptr);
    SetCaption(Caption());
}

void TStaticText::SetShowAccelChar(bool on) {
    showAccelChar_ = on;
    SetCaption(Caption());
}

std::string TStaticText::ShownText() const { return showAccelChar_ ? StripMnemonic(Caption()) : Caption(); }

void TStaticText::SetTextFont(const std::string& fontName, int heightPixels, TColor color) {
    auto* label = NativeOf<QLabel>(*this);
    QFont font(QText(fontName));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(std::max(1, heightPixels));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ToQColor(color));
    label->setPalette(palette);
}

void TStaticText::SetTextColor(TColor color) {
    auto* label = NativeOf<QLabel>(*this);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ToQColor(color));
    label->setPalette(palette);
}

void TStaticText::SetUnderline(bool on) {
    auto* label = NativeOf<QLabel>(*this);
    QFont font = label->font();
    font.setUnderline(on);
    label->setFont(font);
}

bool TStaticText::Underline() const { return NativeOf<QLabel>(*this)->font().underline(); }

void TStaticText::SetHandCursor(bool on) {
    auto* label = NativeOf<QLabel>(*this);
    if (on) label->setCursor(Qt::PointingHandCursor);
    else label->unsetCursor();
}

TColor TStaticText::TextColor() const {
    const QColor c = NativeOf<QLabel>(*this)->palette().color(QPalette::WindowText);
    return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}

}  // namespace nv::platform
