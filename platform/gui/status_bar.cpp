#include "platform/gui/status_bar.h"

#include <QLabel>
#include <QStatusBar>

#include "platform/gui/native_control.h"
#include "platform/gui/tool_bar.h"

namespace nv::platform {

namespace {
QLabel* PanelOf(const TStatusBar& bar, int index) {
    return NativeOf<QStatusBar>(bar)->findChild<QLabel*>(QString("nvPanel%1").arg(index));
}
}  // namespace

TStatusBar::TStatusBar(TComponent* owner, TWinControl* parent) : TWinControl(owner, NativeTag{}, 0, 0) {
    auto* bar = new QStatusBar;
    bar->setSizeGripEnabled(false);
    auto* hint = new QLabel;
    hint->setObjectName("nvHint");
    hint->setTextFormat(Qt::PlainText);
    bar->addWidget(hint, 1);
    AttachNative(bar);
    Place(*this, parent);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetPanelCount(int n, int firstWidth, int width) {
    auto* bar = NativeOf<QStatusBar>(*this);
    for (int i = 0; i < panels_; ++i) delete PanelOf(*this, i);
    panels_ = n;
    for (int i = 0; i < n; ++i) {
        auto* l = new QLabel;
        l->setObjectName(QString("nvPanel%1").arg(i));
        l->setMinimumWidth(i == 0 ? firstWidth : width);
        l->setFrameShape(QFrame::StyledPanel);
        bar->addPermanentWidget(l);
        l->setVisible(panelsShown_);
    }
}

void TStatusBar::SetPanelText(int index, const std::string& text) {
    if (QLabel* l = PanelOf(*this, index)) l->setText(QText(text));
}

std::string TStatusBar::PanelText(int index) const {
    QLabel* l = PanelOf(*this, index);
    return l ? SText(l->text()) : std::string();
}

TToolButton& TStatusBar::AddButton(const std::string& caption, const std::string& hint, TMenuItem* item) {
    auto* b = new TToolButton(this, this, caption, hint, item);
    // The buttons sit before the bar's own text.
    NativeOf<QStatusBar>(*this)->insertWidget(buttons_++, WidgetOf(*b));
    return *b;
}

void TStatusBar::ShowHint(const std::string& hint) {
    auto* bar = NativeOf<QStatusBar>(*this);
    bar->findChild<QLabel*>("nvHint")->setText(QText(hint));
    panelsShown_ = hint.empty();
    for (int i = 0; i < panels_; ++i)
        if (QLabel* l = PanelOf(*this, i)) l->setVisible(panelsShown_);
}

std::string TStatusBar::HintText() const {
    return SText(NativeOf<QStatusBar>(*this)->findChild<QLabel*>("nvHint")->text());
}

}  // namespace nv::platform
