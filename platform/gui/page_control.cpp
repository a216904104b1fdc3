#include "platform/gui/page_control.h"

#include <QTabWidget>
#include <algorithm>

#include "platform/gui/native_control.h"

namespace nv::platform {

TTabSheet::TTabSheet(TPageControl& pages, const std::string& caption)
    : TPanel(&pages, nullptr), pages_(pages) {
    TWinControl::SetCaption(caption);
}

TTabSheet::~TTabSheet() {
    auto& list = pages_.pages_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TTabSheet::SetCaption(const std::string& text) {
    TWinControl::SetCaption(text);
    auto* tabs = NativeOf<QTabWidget>(pages_);
    int i = tabs->indexOf(WidgetOf(*this));
    if (i >= 0) tabs->setTabText(i, QText(text));
}

int TTabSheet::PageIndex() const { return NativeOf<QTabWidget>(pages_)->indexOf(WidgetOf(*this)); }
void TTabSheet::SetTabEnabled(bool on) { NativeOf<QTabWidget>(pages_)->setTabEnabled(PageIndex(), on); }
bool TTabSheet::TabEnabled() const { return NativeOf<QTabWidget>(pages_)->isTabEnabled(PageIndex()); }

TPageControl::TPageControl(TComponent* owner, TWinControl* parent) : TWinControl(owner, NativeTag{}, WS_TABSTOP, 0) {
    auto* tabs = new QTabWidget;
    AttachNative(tabs);
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this] { Fire(OnChange); });
    Place(*this, parent);
}

TPageControl::~TPageControl() {
    // The pages go first, while the notebook that shows them still exists.
    MarkDestroying();
    DestroyComponents();
}

TTabSheet& TPageControl::AddPage(const std::string& caption) {
    auto* page = new TTabSheet(*this, caption);
    pages_.push_back(page);
    // The notebook parents the page's window itself.
    NativeOf<QTabWidget>(*this)->addTab(WidgetOf(*page), QText(caption));
    page->AdoptParentControl(this);
    return *page;
}

int TPageControl::PageCount() const { return static_cast<int>(pages_.size()); }
TTabSheet& TPageControl::Page(int index) const { return *pages_.at(static_cast<size_t>(index)); }
int TPageControl::ActivePageIndex() const { return NativeOf<QTabWidget>(*this)->currentIndex(); }
void TPageControl::SetActivePageIndex(int index) { NativeOf<QTabWidget>(*this)->setCurrentIndex(index); }
void TPageControl::SetDocumentMode(bool on) { NativeOf<QTabWidget>(*this)->setDocumentMode(on); }

}  // namespace nv::platform
