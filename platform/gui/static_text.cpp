#include "platform/gui/static_text.h"

#include <algorithm>

#include <QFont>
#include <QLabel>
#include <QPalette>

#include "platform/gui/native_control.h"
#include "platform/gui/qt_internal.h"

namespace nv::platform {

std::string StripMnemonic(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        else if (caption[i] == '&') continue;
        out += caption[i];
    }
    return out;
}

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

}  // namespace

TStaticText::TStaticText(TComponent* owner, TWinControl* parent, const std::string& caption)
    : TWinControl(owner, NativeTag{}, 0, 0) {
    auto* l = new QLabel;
    l->setTextFormat(Qt::RichText);
    AttachNative(l);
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

TColor TStaticText::TextColor() const {
    const QColor c = NativeOf<QLabel>(*this)->palette().color(QPalette::WindowText);
    return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}

}  // namespace nv::platform
