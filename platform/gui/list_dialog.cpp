#include "platform/gui/list_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/gui/qt_internal.h"

namespace nv::platform {

namespace {
std::function<void(TListDialog&)> gListShownHook;
}

struct TListDialog::Impl {
    Options options;
    QDialog* dialog = nullptr;
    std::vector<QLabel*> labels;
    QListWidget* list = nullptr;
    QComboBox* combo = nullptr;
    QCheckBox* check = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* help = nullptr;
    TListDialog* self = nullptr;

    int Index() const { return list ? list->currentRow() : combo->currentIndex(); }
    int Count() const { return list ? list->count() : combo->count(); }
    void UpdateOk() { ok->setEnabled(Index() >= 0 && Index() < Count()); }
    void Changed() {
        UpdateOk();
        if (self->OnChange) self->OnChange();
    }
    void Ok() {
        // OK needs a selected item; the query may refuse it further.
        if (!ok->isEnabled() || Index() < 0 || Index() >= Count()) return;
        if (self->OnOkQuery && !self->OnOkQuery()) return;
        dialog->done(1);
    }
};

TListDialog::TListDialog(const Options& options) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.options = options;
    m.self = this;
    m.dialog = new QDialog(QApplication::activeWindow(),
                           Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    m.dialog->setWindowTitle(FromCp1252(options.caption));
    auto* layout = new QVBoxLayout(m.dialog);
    for (const std::string& l : options.labels) {
        auto* label = new QLabel(FromCp1252(l));
        m.labels.push_back(label);
        layout->addWidget(label);
    }
    QFont font;
    bool ownFont = !options.fontName.empty() || options.fontSize > 0;
    if (!options.fontName.empty()) font.setFamily(FromCp1252(options.fontName));
    if (options.fontSize > 0) font.setPointSize(options.fontSize);
    if (options.dropDown) {
        m.combo = new QComboBox;
        m.combo->setEditable(false);
        if (ownFont) m.combo->setFont(font);
        layout->addWidget(m.combo);
        QObject::connect(m.combo, &QComboBox::currentIndexChanged, m.dialog, [this] { impl_->Changed(); });
    } else {
        m.list = new QListWidget;
        m.list->setUniformItemSizes(true);  // long programs list quickly
        m.list->setSelectionMode(QAbstractItemView::SingleSelection);
        if (ownFont) m.list->setFont(font);
        layout->addWidget(m.list, 1);
        QObject::connect(m.list, &QListWidget::currentRowChanged, m.dialog, [this] { impl_->Changed(); });
        QObject::connect(m.list, &QListWidget::itemDoubleClicked, m.dialog, [this] { impl_->Ok(); });
    }
    if (!options.checkCaption.empty()) {
        m.check = new QCheckBox(FromCp1252(options.checkCaption));
        layout->addWidget(m.check);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m.ok = new QPushButton(FromCp1252(options.okCaption));
    m.ok->setDefault(true);
    m.cancel = new QPushButton(FromCp1252(options.cancelCaption));
    buttons->addWidget(m.ok);
    buttons->addWidget(m.cancel);
    if (!options.helpCaption.empty()) {
        m.help = new QPushButton(FromCp1252(options.helpCaption));
        buttons->addWidget(m.help);
        QObject::connect(m.help, &QPushButton::clicked, m.dialog, [this] {
            if (OnHelp) OnHelp();
        });
    }
    layout->addLayout(buttons);
    QObject::connect(m.ok, &QPushButton::clicked, m.dialog, [this] { impl_->Ok(); });
    QObject::connect(m.cancel, &QPushButton::clicked, m.dialog,
                     [this] { impl_->dialog->done(impl_->options.cancelResult); });
    if (options.clientWidth > 0 && options.clientHeight > 0)
        m.dialog->resize(options.clientWidth, options.clientHeight);
    m.UpdateOk();
}

TListDialog::~TListDialog() { delete impl_->dialog; }

void TListDialog::SetItems(const std::vector<std::string>& items) {
    Impl& m = *impl_;
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string& s : items) texts.push_back(FromCp1252(s));
    if (m.list) {
        QSignalBlocker block(m.list);
        m.list->clear();
        m.list->addItems(texts);
    } else {
        QSignalBlocker block(m.combo);
        m.combo->clear();
        m.combo->addItems(texts);
        m.combo->setCurrentIndex(-1);
    }
    m.UpdateOk();
}

int TListDialog::Count() const { return impl_->Count(); }

std::string TListDialog::Item(int index) const {
    if (index < 0 || index >= Count()) return std::string();
    return ToCp1252(impl_->list ? impl_->list->item(index)->text() : impl_->combo->itemText(index));
}

int TListDialog::ItemIndex() const { return impl_->Index(); }

void TListDialog::SetItemIndex(int index) {
    if (index < -1 || index >= Count()) index = -1;
    if (impl_->list)
        impl_->list->setCurrentRow(index);
    else
        impl_->combo->setCurrentIndex(index);
    impl_->UpdateOk();
}

bool TListDialog::Checked() const { return impl_->check && impl_->check->isChecked(); }
void TListDialog::SetChecked(bool on) {
    if (impl_->check) impl_->check->setChecked(on);
}
std::string TListDialog::Caption() const { return ToCp1252(impl_->dialog->windowTitle()); }
std::vector<std::string> TListDialog::LabelTexts() const {
    std::vector<std::string> out;
    for (QLabel* l : impl_->labels) out.push_back(ToCp1252(l->text()));
    return out;
}
bool TListDialog::OkEnabled() const { return impl_->ok->isEnabled(); }

int TListDialog::Exec() {
    if (gListShownHook) {
        auto hook = gListShownHook;
        QMetaObject::invokeMethod(impl_->dialog, [this, hook] { hook(*this); }, Qt::QueuedConnection);
    }
    int r = impl_->dialog->exec();
    return r == 1 ? 1 : impl_->options.cancelResult;
}

void TListDialog::ClickOk() { impl_->ok->click(); }
void TListDialog::ClickCancel() { impl_->cancel->click(); }
void TListDialog::ClickHelp() {
    if (impl_->help) impl_->help->click();
}
void TListDialog::DoubleClickItem(int index) {
    SetItemIndex(index);
    if (impl_->list && index >= 0) emit impl_->list->itemDoubleClicked(impl_->list->item(index));
}

void TListDialog::SetShownHookForTesting(std::function<void(TListDialog&)> hook) { gListShownHook = std::move(hook); }

}  // namespace nv::platform
