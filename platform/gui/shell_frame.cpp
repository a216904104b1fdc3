#include "platform/gui/shell_frame.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QListView>
#include <QTreeView>
#include <QDateTime>
#include <QPixmap>
#include <QClipboard>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <map>

#include "platform/base/message_box.h"
#include "platform/gui/application.h"
#include "platform/gui/qt_internal.h"

namespace nv::platform {

namespace {

DialogAnswers gAnswers;

QString Q(const std::string& s) { return FromCp1252(s); }
std::string S(const QString& s) { return ToCp1252(s); }
// File names are the file system's bytes, not text of the code page.
QString QPath(const std::string& p) { return QFile::decodeName(QByteArray::fromStdString(p)); }
std::string SPath(const QString& p) { return QFile::encodeName(p).toStdString(); }

// "Name|*.a;*.b|Name2|*.c" -> "Name (*.a *.b);;Name2 (*.c)"
QString QtFilter(const std::string& filter) {
    QStringList parts = Q(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        pattern.replace(';', ' ');
        out << parts[i] + " (" + pattern + ")";
    }
    return out.join(";;");
}

}  // namespace

// ---- frame ------------------------------------------------------------------------------

class FrameWindow : public QMainWindow {
public:
    TShellFrame* owner = nullptr;
    bool closing = false;

protected:
    void closeEvent(QCloseEvent* e) override {
        if (owner->OnCloseQuery && !owner->OnCloseQuery()) {
            e->ignore();
            return;
        }
        e->accept();
        if (owner->OnClosed) owner->OnClosed();
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (e->mimeData()->hasUrls()) e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override {
        std::vector<std::string> files;
        for (const QUrl& u : e->mimeData()->urls())
            if (u.isLocalFile()) files.push_back(SPath(u.toLocalFile()));
        e->acceptProposedAction();
        if (!files.empty() && owner->OnDropFiles) owner->OnDropFiles(files);
        if (isMinimized()) showNormal();
        else raise();
    }
};

struct TShellFrame::Impl {
    FrameWindow* window = nullptr;
    QMdiArea* mdi = nullptr;
    QTabWidget* tools = nullptr;
    QComboBox* machineBox = nullptr;
    QWidget* buttonBar = nullptr;
    QHBoxLayout* buttonRow = nullptr;
    QComboBox* barMachineBox = nullptr;
    std::vector<QLabel*> panels;
    int nextId = 1;
    std::map<int, QMenu*> menus;
    std::map<int, QAction*> actions;
    std::map<int, std::function<void()>> aboutToShow;
    std::vector<std::pair<QAction*, QToolButton*>> buttons;
    int windowMenu = 0;
    std::map<QMdiSubWindow*, TShellChild*> children;
    TShellChild* lastActive = nullptr;
    bool fillingMachines = false;

    void RefreshWindowMenu(TShellFrame& f) {
        QMenu* m = menus[windowMenu];
        if (!m) return;
        for (QAction* a : m->actions())
            if (a->property("nvChild").isValid()) {
                m->removeAction(a);
                a->deleteLater();
            }
        bool first = true;
        int n = 1;
        for (QMdiSubWindow* sw : mdi->subWindowList()) {
            if (first) {
                QAction* sep = m->addSeparator();
                sep->setProperty("nvChild", true);
                first = false;
            }
            QAction* a = m->addAction(QString("&%1 %2").arg(n++).arg(sw->windowTitle()));
            a->setProperty("nvChild", true);
            a->setCheckable(true);
            a->setChecked(sw == mdi->activeSubWindow());
            QPointer<QMdiSubWindow> p(sw);
            QObject::connect(a, &QAction::triggered, mdi, [this, p] {
                if (p) mdi->setActiveSubWindow(p);
            });
        }
    }
};

TShellFrame::TShellFrame() : impl_(std::make_unique<Impl>()) {
    auto* w = new FrameWindow;
    w->owner = this;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setAcceptDrops(true);
    impl_->window = w;
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    impl_->tools = new QTabWidget;
    impl_->tools->setDocumentMode(true);
    impl_->tools->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    layout->addWidget(impl_->tools);
    impl_->buttonBar = new QWidget;
    impl_->buttonRow = new QHBoxLayout(impl_->buttonBar);
    impl_->buttonRow->setContentsMargins(2, 2, 2, 2);
    impl_->buttonRow->addStretch(1);
    impl_->buttonBar->hide();
    layout->addWidget(impl_->buttonBar);
    impl_->mdi = new QMdiArea;
    impl_->mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    impl_->mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(impl_->mdi, 1);
    w->setCentralWidget(central);
    QObject::connect(impl_->mdi, &QMdiArea::subWindowActivated, w, [this](QMdiSubWindow* sw) {
        TShellChild* c = nullptr;
        if (sw) {
            auto it = impl_->children.find(sw);
            if (it != impl_->children.end()) c = it->second;
        }
        if (!sw && !impl_->mdi->subWindowList().isEmpty()) return;  // the frame lost focus only
        if (c == impl_->lastActive) return;
        impl_->lastActive = c;
        if (c && c->OnActivate) c->OnActivate();
        if (OnActiveChildChanged) OnActiveChildChanged(c);
    });
}

TShellFrame::~TShellFrame() {
    impl_->children.clear();
    delete impl_->window;
}

void TShellFrame::SetCaption(const std::string& caption) { impl_->window->setWindowTitle(Q(caption)); }
std::string TShellFrame::Caption() const { return S(impl_->window->windowTitle()); }
void TShellFrame::Show() { impl_->window->show(); }
void TShellFrame::Close() { impl_->window->close(); }
bool TShellFrame::Visible() const { return impl_->window->isVisible(); }
void TShellFrame::Resize(int width, int height) { impl_->window->resize(width, height); }

int TShellFrame::AddMenu(const std::string& caption) {
    int id = impl_->nextId++;
    QMenu* m = impl_->window->menuBar()->addMenu(Q(caption));
    impl_->menus[id] = m;
    impl_->actions[id] = m->menuAction();
    QObject::connect(m, &QMenu::aboutToShow, m, [this, id] {
        auto it = impl_->aboutToShow.find(id);
        if (it != impl_->aboutToShow.end() && it->second) it->second();
        if (id == impl_->windowMenu) impl_->RefreshWindowMenu(*this);
    });
    return id;
}

int TShellFrame::AddSubMenu(int menu, const std::string& caption) {
    int id = impl_->nextId++;
    QMenu* m = impl_->menus.at(menu)->addMenu(Q(caption));
    impl_->menus[id] = m;
    impl_->actions[id] = m->menuAction();
    return id;
}

int TShellFrame::AddItem(int menu, const std::string& caption, std::function<void()> onClick,
                         const std::string& shortcut) {
    int id = impl_->nextId++;
    QAction* a = impl_->menus.at(menu)->addAction(Q(caption));
    if (!shortcut.empty()) a->setShortcut(QKeySequence(Q(shortcut)));
    QObject::connect(a, &QAction::triggered, a, [fn = std::move(onClick)] {
        if (fn) GuardedCall(fn);
    });
    impl_->actions[id] = a;
    return id;
}

int TShellFrame::AddSeparator(int menu) {
    int id = impl_->nextId++;
    impl_->actions[id] = impl_->menus.at(menu)->addSeparator();
    return id;
}

void TShellFrame::SetItemEnabled(int id, bool on) { impl_->actions.at(id)->setEnabled(on); }
bool TShellFrame::ItemEnabled(int id) const { return impl_->actions.at(id)->isEnabled(); }
void TShellFrame::SetItemVisible(int id, bool on) { impl_->actions.at(id)->setVisible(on); }
bool TShellFrame::ItemVisible(int id) const { return impl_->actions.at(id)->isVisible(); }
void TShellFrame::SetItemCaption(int id, const std::string& caption) { impl_->actions.at(id)->setText(Q(caption)); }
std::string TShellFrame::ItemCaption(int id) const { return S(impl_->actions.at(id)->text()); }

bool TShellFrame::TriggerItem(int id) {
    QAction* a = impl_->actions.at(id);
    if (!a->isEnabled()) return false;
    a->trigger();
    return true;
}

void TShellFrame::SetMenuAboutToShow(int menu, std::function<void()> fn) { impl_->aboutToShow[menu] = std::move(fn); }
void TShellFrame::SetWindowMenu(int menu) { impl_->windowMenu = menu; }

int TShellFrame::FindItem(int menu, const std::string& caption) const {
    QMenu* m = impl_->menus.at(menu);
    for (auto& [id, a] : impl_->actions)
        if (m->actions().contains(a) && S(a->text()) == caption) return id;
    return 0;
}

int TShellFrame::AddToolPage(const std::string& caption) {
    auto* page = new QWidget;
    auto* l = new QHBoxLayout(page);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(2);
    l->addStretch(1);
    return impl_->tools->addTab(page, Q(caption));
}

void TShellFrame::AddToolButton(int page, const std::string& caption, const std::string& hint, int itemId) {
    QWidget* p = impl_->tools->widget(page);
    auto* l = static_cast<QHBoxLayout*>(p->layout());
    auto* b = new QToolButton;
    QAction* a = impl_->actions.at(itemId);
    b->setText(Q(caption));
    b->setToolTip(Q(hint));
    b->setAutoRaise(true);
    b->setEnabled(a->isEnabled());
    QObject::connect(b, &QToolButton::clicked, a, [a] {
        if (a->isEnabled()) a->trigger();
    });
    QObject::connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
    l->insertWidget(l->count() - 1, b);
    impl_->buttons.push_back({a, b});
}

void TShellFrame::AddMachineBox(int page, const std::string& label) {
    QWidget* p = impl_->tools->widget(page);
    auto* l = static_cast<QHBoxLayout*>(p->layout());
    l->insertWidget(l->count() - 1, new QLabel(Q(label)));
    impl_->machineBox = new QComboBox;
    impl_->machineBox->setMinimumContentsLength(16);
    impl_->machineBox->setToolTip("Select a Machine name");
    QObject::connect(impl_->machineBox, QOverload<int>::of(&QComboBox::activated), impl_->machineBox,
                     [this](int index) {
                         if (impl_->barMachineBox) impl_->barMachineBox->setCurrentIndex(index);
                         if (OnMachineChange) GuardedCall([&] { OnMachineChange(index); });
                     });
    l->insertWidget(l->count() - 1, impl_->machineBox);
}

void TShellFrame::SetMachineItems(const std::vector<std::string>& items, int selected) {
    for (QComboBox* box : {impl_->machineBox, impl_->barMachineBox}) {
        if (!box) continue;
        box->clear();
        for (const std::string& s : items) box->addItem(Q(s));
        box->setCurrentIndex(selected);
    }
}

int TShellFrame::MachineIndex() const { return impl_->machineBox ? impl_->machineBox->currentIndex() : -1; }

void TShellFrame::AddBarButton(const std::string& caption, const std::string& hint, int itemId) {
    auto* b = new QToolButton;
    QAction* a = impl_->actions.at(itemId);
    b->setText(Q(caption));
    b->setToolTip(Q(hint));
    b->setEnabled(a->isEnabled());
    b->setVisible(a->isVisible());
    QObject::connect(b, &QToolButton::clicked, a, [a] {
        if (a->isEnabled()) a->trigger();
    });
    QObject::connect(a, &QAction::changed, b, [a, b] {
        b->setEnabled(a->isEnabled());
        b->setVisible(a->isVisible());
    });
    impl_->buttonRow->insertWidget(impl_->buttonRow->count() - 1, b);
}

void TShellFrame::AddBarMachineBox() {
    impl_->barMachineBox = new QComboBox;
    impl_->barMachineBox->setMinimumContentsLength(16);
    impl_->barMachineBox->setToolTip("Select a Machine name");
    QObject::connect(impl_->barMachineBox, QOverload<int>::of(&QComboBox::activated), impl_->barMachineBox,
                     [this](int index) {
                         if (impl_->machineBox) impl_->machineBox->setCurrentIndex(index);
                         if (OnMachineChange) GuardedCall([&] { OnMachineChange(index); });
                     });
    impl_->buttonRow->insertWidget(impl_->buttonRow->count() - 1, impl_->barMachineBox);
}

void TShellFrame::SetButtonBarVisible(bool on) {
    impl_->buttonBar->setVisible(on);
    impl_->buttonBar->setEnabled(on);
}
bool TShellFrame::ButtonBarVisible() const { return !impl_->buttonBar->isHidden(); }
int TShellFrame::BarMachineIndex() const { return impl_->barMachineBox ? impl_->barMachineBox->currentIndex() : -1; }

void TShellFrame::SetToolPagesVisible(bool on) { impl_->tools->setVisible(on); }
bool TShellFrame::ToolPagesVisible() const { return !impl_->tools->isHidden(); }

void TShellFrame::SetPanelCount(int n) {
    for (QLabel* l : impl_->panels) delete l;
    impl_->panels.clear();
    for (int i = 0; i < n; ++i) {
        auto* l = new QLabel;
        l->setMinimumWidth(i == 0 ? 160 : 80);
        l->setFrameShape(QFrame::StyledPanel);
        impl_->window->statusBar()->addPermanentWidget(l);
        impl_->panels.push_back(l);
    }
}

void TShellFrame::SetPanelText(int index, const std::string& text) {
    if (index >= 0 && index < static_cast<int>(impl_->panels.size())) impl_->panels[index]->setText(Q(text));
}

std::string TShellFrame::PanelText(int index) const {
    if (index >= 0 && index < static_cast<int>(impl_->panels.size())) return S(impl_->panels[index]->text());
    return std::string();
}

void TShellFrame::AddStatusButton(const std::string& caption, const std::string& hint, int itemId) {
    auto* b = new QToolButton;
    QAction* a = impl_->actions.at(itemId);
    b->setText(Q(caption));
    b->setToolTip(Q(hint));
    QObject::connect(b, &QToolButton::clicked, a, [a] {
        if (a->isEnabled()) a->trigger();
    });
    impl_->window->statusBar()->addWidget(b);
}

TShellChild* TShellFrame::ActiveChild() const {
    QMdiSubWindow* sw = impl_->mdi->activeSubWindow();
    if (!sw) return impl_->lastActive;
    auto it = impl_->children.find(sw);
    return it == impl_->children.end() ? nullptr : it->second;
}

std::vector<TShellChild*> TShellFrame::Children() const {
    std::vector<TShellChild*> out;
    for (QMdiSubWindow* sw : impl_->mdi->subWindowList(QMdiArea::CreationOrder)) {
        auto it = impl_->children.find(sw);
        if (it != impl_->children.end()) out.push_back(it->second);
    }
    return out;
}

void TShellFrame::Cascade() { impl_->mdi->cascadeSubWindows(); }
void TShellFrame::TileHorizontal() { impl_->mdi->tileSubWindows(); }
void TShellFrame::TileVertical() {
    QList<QMdiSubWindow*> list = impl_->mdi->subWindowList();
    if (list.isEmpty()) return;
    QRect r = impl_->mdi->viewport()->rect();
    int w = r.width() / list.size();
    for (int i = 0; i < list.size(); ++i) {
        list[i]->showNormal();
        list[i]->setGeometry(i * w, 0, w, r.height());
    }
}
void TShellFrame::MinimizeAll() {
    QList<QMdiSubWindow*> list = impl_->mdi->subWindowList();
    for (int i = list.size(); i-- > 0;) list[i]->showMinimized();
}

bool TShellFrame::SaveScreenshot(const std::string& path) const {
    return impl_->window->grab().save(QString::fromLocal8Bit(path.c_str()), "PNG");
}

// ---- rich text box ------------------------------------------------------------------------

struct TRichTextBox::Impl {
    QTextEdit* edit = nullptr;
    bool loading = false;
};

TRichTextBox::TRichTextBox() : impl_(std::make_unique<Impl>()) {
    impl_->edit = new QTextEdit;
    impl_->edit->setAcceptRichText(false);
    // Bold, italic and underline from the keyboard.
    struct Key {
        const char* seq;
        void (TRichTextBox::*fn)();
    } keys[] = {{"Ctrl+B", &TRichTextBox::ToggleBold},
                {"Ctrl+I", &TRichTextBox::ToggleItalic},
                {"Ctrl+U", &TRichTextBox::ToggleUnderline}};
    for (const Key& k : keys) {
        auto* a = new QAction(impl_->edit);
        a->setShortcut(QKeySequence(k.seq));
        a->setShortcutContext(Qt::WidgetShortcut);
        auto fn = k.fn;
        QObject::connect(a, &QAction::triggered, impl_->edit, [this, fn] { (this->*fn)(); });
        impl_->edit->addAction(a);
    }
    QObject::connect(impl_->edit->document(), &QTextDocument::contentsChanged, impl_->edit, [this] {
        if (!impl_->loading && OnChange) OnChange();
    });
}

TRichTextBox::~TRichTextBox() {
    if (impl_->edit && !impl_->edit->parent()) delete impl_->edit;
}

void TRichTextBox::SetDocument(const RichTextDocument& doc) {
    impl_->loading = true;
    QTextEdit* e = impl_->edit;
    e->clear();
    QTextCursor c(e->document());
    bool first = true;
    for (const RichTextParagraph& p : doc.paragraphs) {
        if (!first) c.insertBlock();
        first = false;
        for (const RichTextRun& r : p.runs) {
            QTextCharFormat f;
            f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
            f.setFontItalic(r.italic);
            f.setFontUnderline(r.underline);
            f.setFontPointSize(r.halfPoints / 2.0);
            c.insertText(Q(r.text), f);
        }
    }
    e->document()->setModified(false);
    impl_->loading = false;
}

RichTextDocument TRichTextBox::Document() const {
    RichTextDocument doc;
    for (QTextBlock b = impl_->edit->document()->begin(); b.isValid(); b = b.next()) {
        RichTextParagraph p;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextFragment fr = it.fragment();
            if (!fr.isValid()) continue;
            QTextCharFormat f = fr.charFormat();
            RichTextRun r;
            r.text = S(fr.text());
            r.bold = f.fontWeight() >= QFont::Bold;
            r.italic = f.fontItalic();
            r.underline = f.fontUnderline();
            double pt = f.fontPointSize();
            r.halfPoints = pt > 0 ? static_cast<int>(pt * 2 + 0.5) : 20;
            p.runs.push_back(r);
        }
        doc.paragraphs.push_back(p);
    }
    doc.Normalize();
    return doc;
}

bool TRichTextBox::Modified() const { return impl_->edit->document()->isModified(); }
void TRichTextBox::SetModified(bool on) { impl_->edit->document()->setModified(on); }
bool TRichTextBox::ReadOnly() const { return impl_->edit->isReadOnly(); }
void TRichTextBox::SetReadOnly(bool on) { impl_->edit->setReadOnly(on); }
void TRichTextBox::SetPlainText(const std::string& text) { impl_->edit->setPlainText(Q(text)); }
std::string TRichTextBox::PlainText() const { return S(impl_->edit->toPlainText()); }

void TRichTextBox::ToggleBold() {
    QTextEdit* e = impl_->edit;
    e->setFontWeight(e->fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
}
void TRichTextBox::ToggleItalic() { impl_->edit->setFontItalic(!impl_->edit->fontItalic()); }
void TRichTextBox::ToggleUnderline() { impl_->edit->setFontUnderline(!impl_->edit->fontUnderline()); }

// ---- document window ----------------------------------------------------------------------

class ChildSubWindow : public QMdiSubWindow {
public:
    TShellChild* owner = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override {
        QMdiSubWindow::resizeEvent(e);
        if (owner && owner->OnResize) owner->OnResize();
    }
    void closeEvent(QCloseEvent* e) override {
        // The owner decides and frees the child itself.
        e->ignore();
        if (owner && owner->OnCloseRequest) {
            // Later, outside this window's own event: the owner may free it.
            TShellChild* o = owner;
            QPointer<ChildSubWindow> alive(this);
            QMetaObject::invokeMethod(
                qApp,
                [o, alive] {
                    if (alive) GuardedCall([o] { o->OnCloseRequest(); });
                },
                Qt::QueuedConnection);
        }
    }
};

struct TShellChild::Impl {
    TShellFrame* frame = nullptr;
    ChildSubWindow* sub = nullptr;
    QWidget* body = nullptr;
    QWidget* editorHost = nullptr;
    QWidget* pane = nullptr;
    QHBoxLayout* top = nullptr;
    QButtonGroup* modes = nullptr;
    QHBoxLayout* modeRow = nullptr;
    QComboBox* machines = nullptr;
    QLabel* paneTitle = nullptr;
    TRichTextBox notes;
    TWindow* editor = nullptr;
    std::vector<int> contextItems;
    QMenu* contextMenu = nullptr;
};

TShellChild::TShellChild(TShellFrame& frame) : impl_(std::make_unique<Impl>()) {
    impl_->frame = &frame;
    auto* sub = new ChildSubWindow;
    sub->owner = this;
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    impl_->sub = sub;
    auto* body = new QWidget;
    impl_->body = body;
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* topWidget = new QWidget;
    impl_->top = new QHBoxLayout(topWidget);
    impl_->top->setContentsMargins(0, 0, 0, 0);
    impl_->top->setSpacing(0);
    impl_->editorHost = new QWidget;
    auto* eh = new QVBoxLayout(impl_->editorHost);
    eh->setContentsMargins(0, 0, 0, 0);
    impl_->top->addWidget(impl_->editorHost, 1);
    impl_->pane = new QWidget;
    impl_->pane->setAutoFillBackground(true);
    QPalette pal = impl_->pane->palette();
    pal.setColor(QPalette::Window, QColor(0xF0, 0xFB, 0xFF));  // 16776176: a light cyan
    impl_->pane->setPalette(pal);
    auto* pl = new QVBoxLayout(impl_->pane);
    pl->setContentsMargins(2, 2, 2, 2);
    impl_->paneTitle = new QLabel;
    pl->addWidget(impl_->paneTitle);
    pl->addWidget(impl_->notes.impl()->edit);
    impl_->pane->hide();
    impl_->top->addWidget(impl_->pane, 0);
    v->addWidget(topWidget, 1);
    // Bottom bar.
    auto* bar = new QWidget;
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(4, 2, 4, 2);
    auto* modeBox = new QGroupBox("Mode");
    impl_->modeRow = new QHBoxLayout(modeBox);
    impl_->modeRow->setContentsMargins(4, 0, 4, 0);
    impl_->modes = new QButtonGroup(bar);
    h->addWidget(modeBox);
    h->addWidget(new QLabel("Machine"));
    impl_->machines = new QComboBox;
    impl_->machines->setToolTip("Select a Machine name");
    impl_->machines->setMinimumContentsLength(14);
    h->addWidget(impl_->machines);
    auto* down = new QToolButton;
    down->setArrowType(Qt::LeftArrow);
    down->setToolTip("Set Editor Width");
    auto* up = new QToolButton;
    up->setArrowType(Qt::RightArrow);
    up->setToolTip("Set Editor Width");
    h->addWidget(down);
    h->addWidget(up);
    h->addStretch(1);
    v->addWidget(bar, 0);
    sub->setWidget(body);
    QObject::connect(impl_->modes, &QButtonGroup::idClicked, bar, [this](int id) {
        if (OnModeClick) GuardedCall([&] { OnModeClick(id); });
    });
    QObject::connect(impl_->machines, QOverload<int>::of(&QComboBox::activated), bar, [this](int index) {
        if (OnMachineChange) GuardedCall([&] { OnMachineChange(index); });
    });
    QObject::connect(up, &QToolButton::clicked, bar, [this] {
        if (OnSplitClick) OnSplitClick(true);
    });
    QObject::connect(down, &QToolButton::clicked, bar, [this] {
        if (OnSplitClick) OnSplitClick(false);
    });
    frame.impl()->children[sub] = this;
    frame.impl()->mdi->addSubWindow(sub);
}

TShellChild::~TShellChild() {
    TShellFrame::Impl* f = impl_->frame->impl();
    f->children.erase(impl_->sub);
    if (f->lastActive == this) f->lastActive = nullptr;
    if (impl_->editor) {
        // The editor window belongs to its owner: take its widget out first.
        QWidget* w = WidgetOf(*impl_->editor);
        if (w) w->setParent(nullptr);
    }
    impl_->notes.impl()->edit->setParent(nullptr);
    f->mdi->removeSubWindow(impl_->sub);
    delete impl_->sub;
}

void TShellChild::SetCaption(const std::string& caption) { impl_->sub->setWindowTitle(Q(caption)); }
std::string TShellChild::Caption() const { return S(impl_->sub->windowTitle()); }

void TShellChild::SetEditor(TWindow* editor) {
    impl_->editor = editor;
    QWidget* w = WidgetOf(*editor);
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(w, &QWidget::customContextMenuRequested, w, [this, w](const QPoint& at) {
        if (impl_->contextItems.empty()) return;
        if (!impl_->contextMenu) {
            impl_->contextMenu = new QMenu(impl_->body);
            for (int id : impl_->contextItems) {
                if (id == 0) impl_->contextMenu->addSeparator();
                else impl_->contextMenu->addAction(impl_->frame->impl()->actions.at(id));
            }
        }
        if (OnContextMenu) OnContextMenu();
        impl_->contextMenu->popup(w->mapToGlobal(at));
    });
    w->setParent(impl_->editorHost);
    impl_->editorHost->layout()->addWidget(w);
    w->show();
}

void TShellChild::SetContextMenu(const std::vector<int>& itemIds) {
    impl_->contextItems = itemIds;
    delete impl_->contextMenu;
    impl_->contextMenu = nullptr;
}

void TShellChild::Resize(int width, int height) { impl_->sub->resize(width, height); }
void TShellChild::Show() { impl_->sub->show(); }
void TShellChild::Activate() {
    impl_->sub->show();
    impl_->frame->impl()->mdi->setActiveSubWindow(impl_->sub);
    if (impl_->editor) WidgetOf(*impl_->editor)->setFocus();
}
void TShellChild::RestoreNormal() { impl_->sub->showNormal(); }
void TShellChild::RequestClose() { impl_->sub->close(); }
bool TShellChild::IsMaximized() const { return impl_->sub->isMaximized(); }
void TShellChild::Maximize() { impl_->sub->showMaximized(); }
void TShellChild::Minimize() { impl_->sub->showMinimized(); }
int TShellChild::ClientWidth() const { return impl_->body->width(); }

void TShellChild::SetModeCaptions(const std::vector<std::string>& captions) {
    int id = 0;
    for (const std::string& c : captions) {
        auto* r = new QRadioButton(Q(c));
        impl_->modes->addButton(r, id);
        impl_->modeRow->addWidget(r);
        if (id == 0) r->setChecked(true);
        ++id;
    }
}

void TShellChild::SetModeEnabled(int index, bool on) {
    if (QAbstractButton* b = impl_->modes->button(index)) b->setEnabled(on);
}

void TShellChild::SetModeIndex(int index) {
    if (QAbstractButton* b = impl_->modes->button(index)) b->setChecked(true);
}

int TShellChild::ModeIndex() const { return impl_->modes->checkedId(); }

void TShellChild::SetMachineItems(const std::vector<std::string>& items, int selected) {
    impl_->machines->clear();
    for (const std::string& s : items) impl_->machines->addItem(Q(s));
    impl_->machines->setCurrentIndex(selected);
}

int TShellChild::MachineIndex() const { return impl_->machines->currentIndex(); }
std::string TShellChild::MachineText() const { return S(impl_->machines->currentText()); }

void TShellChild::SetPane(bool notesShown, int editorWidth) {
    if (!notesShown) {
        impl_->pane->hide();
        impl_->editorHost->setMaximumWidth(QWIDGETSIZE_MAX);
        impl_->editorHost->setMinimumWidth(0);
        return;
    }
    impl_->editorHost->setFixedWidth(std::max(editorWidth, 40));
    impl_->pane->show();
}

TRichTextBox& TShellChild::Notes() { return impl_->notes; }
void TShellChild::SetPaneTitle(const std::string& title) { impl_->paneTitle->setText(Q(title)); }
std::string TShellChild::PaneTitle() const { return S(impl_->paneTitle->text()); }

// ---- progress frame ---------------------------------------------------------------------

struct TProgressFrame::Impl {
    QDialog* dialog = nullptr;
    QVBoxLayout* layout = nullptr;
    TWindow* content = nullptr;
};

TProgressFrame::TProgressFrame() : impl_(std::make_unique<Impl>()) {
    impl_->dialog = new QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
    impl_->dialog->setWindowTitle("Working ...");
    impl_->layout = new QVBoxLayout(impl_->dialog);
    auto* cancel = new QPushButton("Cancel");
    impl_->layout->addWidget(cancel, 0, Qt::AlignHCenter);
    QObject::connect(cancel, &QPushButton::clicked, impl_->dialog, [this] { ClickCancel(); });
    impl_->dialog->resize(320, 110);
}

TProgressFrame::~TProgressFrame() {
    if (impl_->content) {
        if (QWidget* w = WidgetOf(*impl_->content)) w->setParent(nullptr);
    }
    delete impl_->dialog;
}

void TProgressFrame::SetCaption(const std::string& caption) { impl_->dialog->setWindowTitle(Q(caption)); }
std::string TProgressFrame::Caption() const { return S(impl_->dialog->windowTitle()); }

void TProgressFrame::SetContent(TWindow* content) {
    impl_->content = content;
    QWidget* w = WidgetOf(*content);
    w->setParent(impl_->dialog);
    w->setMinimumHeight(24);
    impl_->layout->insertWidget(0, w, 1);
    w->show();
}

void TProgressFrame::Show() { impl_->dialog->show(); }
void TProgressFrame::Hide() { impl_->dialog->hide(); }
bool TProgressFrame::Visible() const { return impl_->dialog->isVisible(); }

void TProgressFrame::ClickCancel() {
    if (OnCancel) OnCancel();
    impl_->dialog->hide();
}

// ---- dialogs ------------------------------------------------------------------------------

void SetDialogAnswersForTesting(DialogAnswers answers) { gAnswers = std::move(answers); }

bool OpenFilesDialog(const std::string& title, const std::string& initialFolder, const std::string& filter,
                     const std::string& defaultExt, bool multiSelect, std::vector<std::string>& files) {
    if (gAnswers.openFiles) return gAnswers.openFiles(files);
    QFileDialog d(QApplication::activeWindow(), Q(title), QPath(initialFolder), QtFilter(filter));
    d.setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    d.setDefaultSuffix(Q(defaultExt));
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    if (d.exec() != QDialog::Accepted) return false;
    files.clear();
    for (const QString& f : d.selectedFiles()) files.push_back(SPath(f));
    return !files.empty();
}

bool SaveFileDialog(const std::string& title, const std::string& initialFolder, const std::string& filter,
                    const std::string& defaultExt, const std::string& proposed, std::string& file) {
    if (gAnswers.saveFile) return gAnswers.saveFile(proposed, file);
    QFileDialog d(QApplication::activeWindow(), Q(title), QPath(initialFolder), QtFilter(filter));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(Q(defaultExt));
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setOption(QFileDialog::DontConfirmOverwrite, true);  // the caller asks
    if (!proposed.empty()) d.selectFile(QPath(proposed));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
    file = SPath(d.selectedFiles().front());
    return true;
}

bool SelectFolderDialog(const std::string& caption, std::string& folder) {
    if (gAnswers.folder) return gAnswers.folder(folder);
    QString f = QFileDialog::getExistingDirectory(QApplication::activeWindow(), Q(caption), QPath(folder),
                                                  QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (f.isEmpty()) return false;
    folder = SPath(f);
    return true;
}

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    if (gAnswers.input) return gAnswers.input(prompt, value);
    bool ok = false;
    QString t = QInputDialog::getText(QApplication::activeWindow(), Q(caption), Q(prompt), QLineEdit::Normal,
                                      Q(value), &ok);
    if (ok) value = S(t);
    return ok;
}

bool LoginDialog(std::string& userName, std::string& password, const std::string& caption) {
    if (caption == "Login" && gAnswers.login) return gAnswers.login(userName, password);
    if (caption != "Login" && gAnswers.newAdministrator) return gAnswers.newAdministrator(userName, password);
    QDialog d(QApplication::activeWindow());
    d.setWindowTitle(Q(caption));
    auto* form = new QFormLayout(&d);
    auto* user = new QLineEdit;
    user->setMaxLength(20);
    auto* pw = new QLineEdit;
    pw->setEchoMode(QLineEdit::Password);
    form->addRow("User Name  ", user);
    form->addRow("Enter password:", pw);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    user->setFocus();
    if (d.exec() != QDialog::Accepted) return false;
    userName = S(user->text());
    password = S(pw->text());
    return true;
}

bool ConfirmTextDialog(const std::string& caption, const std::string& text) {
    if (gAnswers.input) {
        std::string v;
        return gAnswers.input(caption, v);
    }
    QDialog d(QApplication::activeWindow());
    d.setWindowTitle(Q(caption));
    auto* l = new QVBoxLayout(&d);
    auto* view = new QPlainTextEdit(Q(text));
    view->setReadOnly(true);
    l->addWidget(view);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No);
    l->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    d.resize(560, 400);
    return d.exec() == QDialog::Accepted;
}

bool SpecialOpenDialog(const std::string& startFolder, const TSpecialOpenActions& actions, std::string& chosen,
                       bool& stripMachineDump, TColor highlightColor) {
    if (gAnswers.specialOpen) return gAnswers.specialOpen(chosen, stripMachineDump);
    QDialog d(QApplication::activeWindow());
    d.setWindowTitle("Norvane Special File Open");
    auto* v = new QVBoxLayout(&d);
    auto* split = new QSplitter;
    v->addWidget(split, 1);
    auto* dirs = new QFileSystemModel(&d);
    dirs->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    dirs->setRootPath("/");
    auto* tree = new QTreeView;
    tree->setModel(dirs);
    for (int c = 1; c < 4; ++c) tree->hideColumn(c);
    tree->setHeaderHidden(true);
    split->addWidget(tree);
    auto* left = new QWidget;
    auto* lv = new QVBoxLayout(left);
    auto* mask = new QComboBox;
    mask->addItem("NC-Code Files (*.TAP,*.NC)", "*.TAP *.NC");
    mask->addItem("Text files (*.TXT)", "*.TXT");
    mask->addItem("All Files (*.*)", "*");
    lv->addWidget(mask);
    auto* files = new QFileSystemModel(&d);
    files->setFilter(QDir::Files);
    files->setNameFilterDisables(false);
    files->setNameFilters({"*.TAP", "*.NC", "*.tap", "*.nc"});
    auto* list = new QListView;
    list->setModel(files);
    lv->addWidget(list, 1);
    auto* size = new QLabel("Size : ------");
    auto* date = new QLabel("Modified : ------");
    lv->addWidget(size);
    lv->addWidget(date);
    split->addWidget(left);
    auto* right = new QWidget;
    auto* rv = new QVBoxLayout(right);
    auto* text = new QTextEdit;
    text->setAcceptRichText(false);
    text->setLineWrapMode(QTextEdit::NoWrap);
    rv->addWidget(text, 2);
    auto* picture = new QLabel("Preview Not Available");
    picture->setAlignment(Qt::AlignCenter);
    picture->setMinimumHeight(160);
    rv->addWidget(picture, 1);
    split->addWidget(right);
    auto* row = new QHBoxLayout;
    auto* strip = new QCheckBox("Strip Mazak Header/Trailer");
    row->addWidget(strip);
    row->addStretch(1);
    auto* copy = new QPushButton("Copy To Clipboard");
    auto* find = new QPushButton("Find");
    auto* del = new QPushButton("Delete");
    auto* ren = new QPushButton("&Rename");
    auto* open = new QPushButton("&Open");
    open->setDefault(true);
    auto* cancel = new QPushButton("Cancel");
    auto* help = new QPushButton("&Help");
    for (QPushButton* b : {copy, find, del, ren, open, cancel, help}) row->addWidget(b);
    help->setVisible(static_cast<bool>(actions.help));
    QObject::connect(help, &QPushButton::clicked, &d, [&] {
        if (actions.help) actions.help();
    });
    v->addLayout(row);

    QString start = QFileInfo::exists(QPath(startFolder)) ? QPath(startFolder) : QDir::homePath();
    tree->setCurrentIndex(dirs->index(start));
    tree->scrollTo(dirs->index(start));
    list->setRootIndex(files->setRootPath(start));
    auto current = [&]() -> QString {
        QModelIndex i = list->currentIndex();
        return i.isValid() ? files->filePath(i) : QString();
    };
    auto clearView = [&] {
        text->clear();
        picture->setPixmap(QPixmap());
        picture->setText("Preview Not Available");
        size->setText("Size : ------");
        date->setText("Modified : ------");
    };
    auto showFile = [&] {
        QString f = current();
        clearView();
        if (f.isEmpty()) return;
        QFile file(f);
        if (file.open(QIODevice::ReadOnly)) text->setPlainText(FromCp1252(file.read(4 * 1024 * 1024).toStdString()));
        QFileInfo info(f);
        size->setText("Size : " + QString::number(info.size()));
        date->setText("Modified : " + info.lastModified().toString("MM/dd/yyyy"));
        std::string pic = actions.pictureFor ? actions.pictureFor(SPath(f)) : std::string();
        QPixmap pm;
        if (!pic.empty() && QFileInfo(QPath(pic)).size() > 0 && pm.load(QPath(pic))) {
            picture->setText(QString());
            picture->setPixmap(pm.scaled(320, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    };
    QObject::connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, &d,
                     [&](const QModelIndex& i) {
                         list->setRootIndex(files->setRootPath(dirs->filePath(i)));
                         clearView();
                     });
    QObject::connect(list->selectionModel(), &QItemSelectionModel::currentChanged, &d, [&] { showFile(); });
    QObject::connect(mask, QOverload<int>::of(&QComboBox::activated), &d, [&](int) {
        QStringList m = mask->currentData().toString().split(' ');
        QStringList both = m;
        for (const QString& x : m) both << x.toLower();
        files->setNameFilters(both);
    });
    std::string lastFind;
    QObject::connect(find, &QPushButton::clicked, &d, [&] {
        std::string what = lastFind;
        if (!InputQuery("Find", "Find what:", what) || what.empty()) return;
        lastFind = what;
        // The match found before stays marked: highlighted and 5 points larger.
        QTextCursor previous = text->textCursor();
        if (previous.hasSelection()) {
            QTextCharFormat f;
            f.setBackground(ToQColor(highlightColor));
            f.setFontPointSize(text->font().pointSizeF() + 5);
            previous.mergeCharFormat(f);
        }
        QTextCursor from = text->textCursor();
        from.setPosition(from.selectionEnd());
        QTextCursor found = text->document()->find(Q(what), from);
        if (found.isNull()) {
            MessageDlg("Cannot find \"" + what + "\".", MsgDlgType::mtInformation, mbOK);
            return;
        }
        text->setFocus();
        text->setTextCursor(found);
    });
    QObject::connect(copy, &QPushButton::clicked, &d, [&] {
        QApplication::clipboard()->setText(text->toPlainText());
    });
    QObject::connect(del, &QPushButton::clicked, &d, [&] {
        QString f = current();
        if (f.isEmpty() || !actions.deleteFile) return;
        if (MessageDlg("Move " + S(f) + " to the trash?", MsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
        std::string error;
        if (!actions.deleteFile(SPath(f), error)) MessageDlg(error, MsgDlgType::mtError, mbOK);
        clearView();
    });
    QObject::connect(ren, &QPushButton::clicked, &d, [&] {
        QString f = current();
        if (f.isEmpty() || !actions.renameFile) return;
        std::string typed;
        if (!InputQuery("Rename a File", "Enter The New Name", typed)) return;
        std::string message;
        if (!actions.renameFile(SPath(f), typed, message) && !message.empty())
            MessageDlg(message, MsgDlgType::mtInformation, mbOK);
        clearView();
    });
    QObject::connect(open, &QPushButton::clicked, &d, [&] {
        if (!current().isEmpty()) d.accept();
    });
    QObject::connect(list, &QListView::doubleClicked, &d, [&] { d.accept(); });
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    d.resize(1000, 600);
    if (d.exec() != QDialog::Accepted || current().isEmpty()) return false;
    chosen = SPath(current());
    stripMachineDump = strip->isChecked();
    return true;
}

// ---- bound dialog -------------------------------------------------------------------------

struct TBoundDialog::Impl {
    QDialog* dialog = nullptr;
    QTabWidget* tabs = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QHBoxLayout* topRow = nullptr;
    QHBoxLayout* bottomRow = nullptr;
    std::vector<QWidget*> pages;        // page widgets (tabs and groups)
    std::vector<QFormLayout*> forms;    // their layouts
    std::vector<QTabWidget*> subTabs;   // per page: its sub-notebook or nullptr
    std::vector<QTabWidget*> pageOwner; // the notebook that holds the page (nullptr for groups)
    std::map<int, QWidget*> controls;
    std::map<int, QLabel*> labels;
    std::map<int, QButtonGroup*> radioGroups;  // per page
    std::vector<std::function<void()>> loaders, storers;
    int nextId = 1;
    bool loading = false;
    TBoundDialog* owner = nullptr;
    std::map<int, std::function<void()>> exits;
    int focusRequested = 0;

    int Add(QWidget* w, int page, const std::string& label) {
        int id = nextId++;
        controls[id] = w;
        QFormLayout* f = forms.at(page);
        if (label.empty()) {
            f->addRow(w);
        } else {
            auto* l = new QLabel(Q(label));
            labels[id] = l;
            f->addRow(l, w);
        }
        return id;
    }
    void Edited() {
        if (!loading && owner->OnEdited) owner->OnEdited();
    }
};

TBoundDialog::TBoundDialog(const std::string& caption) : impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
    impl_->dialog = new QDialog(QApplication::activeWindow());
    impl_->dialog->setWindowTitle(Q(caption));
    auto* v = new QVBoxLayout(impl_->dialog);
    impl_->topRow = new QHBoxLayout;
    v->addLayout(impl_->topRow);
    impl_->tabs = new QTabWidget;
    v->addWidget(impl_->tabs, 1);
    impl_->bottomRow = new QHBoxLayout;
    v->addLayout(impl_->bottomRow);
    auto* ok = new QPushButton("OK");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel");
    impl_->bottomRow->addStretch(1);
    impl_->bottomRow->addWidget(ok);
    impl_->bottomRow->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, impl_->dialog, [this] { Close(mrOk); });
    QObject::connect(cancel, &QPushButton::clicked, impl_->dialog, [this] { impl_->dialog->reject(); });
    impl_->okButton = ok;
    impl_->cancelButton = cancel;
}

void TBoundDialog::HideStandardButtons() {
    impl_->okButton->hide();
    impl_->cancelButton->hide();
    impl_->okButton->setDefault(false);
}

TBoundDialog::~TBoundDialog() { delete impl_->dialog; }

int TBoundDialog::AddPage(const std::string& caption, int parentPage) {
    auto* w = new QWidget;
    auto* f = new QFormLayout(w);
    QTabWidget* owner = impl_->tabs;
    if (parentPage >= 0) {
        QTabWidget*& sub = impl_->subTabs.at(parentPage);
        if (!sub) {
            sub = new QTabWidget;
            impl_->forms.at(parentPage)->addRow(sub);
        }
        owner = sub;
    }
    owner->addTab(w, Q(caption));
    impl_->pages.push_back(w);
    impl_->forms.push_back(f);
    impl_->subTabs.push_back(nullptr);
    impl_->pageOwner.push_back(owner);
    return static_cast<int>(impl_->pages.size()) - 1;
}

int TBoundDialog::AddGroup(int page, const std::string& caption) {
    auto* g = new QGroupBox(Q(caption));
    auto* f = new QFormLayout(g);
    impl_->forms.at(page)->addRow(g);
    impl_->pages.push_back(g);
    impl_->forms.push_back(f);
    impl_->subTabs.push_back(nullptr);
    impl_->pageOwner.push_back(nullptr);
    int index = static_cast<int>(impl_->pages.size()) - 1;
    int id = impl_->nextId++;
    impl_->controls[id] = g;
    (void)id;
    return index;
}

int TBoundDialog::AddText(int page, const std::string& label, std::string* field, int maxLength, bool password) {
    auto* e = new QLineEdit;
    if (password) e->setEchoMode(QLineEdit::Password);
    if (maxLength > 0) e->setMaxLength(maxLength);
    int id = impl_->Add(e, page, label);
    impl_->loaders.push_back([e, field] { e->setText(Q(*field)); });
    impl_->storers.push_back([e, field] { *field = S(e->text()); });
    QObject::connect(e, &QLineEdit::textEdited, e, [this] { impl_->Edited(); });
    return id;
}

int TBoundDialog::AddCombo(int page, const std::string& label, const std::vector<std::string>& items, int* field) {
    auto* c = new QComboBox;
    for (const std::string& s : items) c->addItem(Q(s));
    int id = impl_->Add(c, page, label);
    impl_->loaders.push_back([c, field] { c->setCurrentIndex(*field < c->count() ? *field : -1); });
    impl_->storers.push_back([c, field] { *field = c->currentIndex(); });
    QObject::connect(c, QOverload<int>::of(&QComboBox::activated), c, [this] { impl_->Edited(); });
    return id;
}

int TBoundDialog::AddCheck(int page, const std::string& caption, bool* field) {
    auto* b = new QCheckBox(Q(caption));
    int id = impl_->Add(b, page, "");
    impl_->loaders.push_back([b, field] { b->setChecked(*field); });
    impl_->storers.push_back([b, field] { *field = b->isChecked(); });
    QObject::connect(b, &QCheckBox::clicked, b, [this] { impl_->Edited(); });
    return id;
}

int TBoundDialog::AddRadio(int page, const std::string& caption, bool* field) {
    auto* r = new QRadioButton(Q(caption));
    QButtonGroup*& g = impl_->radioGroups[page];
    if (!g) {
        g = new QButtonGroup(impl_->pages.at(page));
        g->setExclusive(false);  // the fields may hold none ticked; clicks keep one
    }
    g->addButton(r);
    int id = impl_->Add(r, page, "");
    impl_->loaders.push_back([r, field] { r->setChecked(*field); });
    impl_->storers.push_back([r, field] { *field = r->isChecked(); });
    QButtonGroup* group = g;
    QObject::connect(r, &QRadioButton::clicked, r, [this, r, group] {
        for (QAbstractButton* b : group->buttons()) b->setChecked(b == r);
        impl_->Edited();
    });
    return id;
}

int TBoundDialog::AddSpin(int page, const std::string& label, int min, int max, int* field) {
    auto* s = new QSpinBox;
    s->setRange(min, max);
    int id = impl_->Add(s, page, label);
    impl_->loaders.push_back([s, field] { s->setValue(*field); });
    impl_->storers.push_back([s, field] { *field = s->value(); });
    QObject::connect(s, QOverload<int>::of(&QSpinBox::valueChanged), s, [this] { impl_->Edited(); });
    return id;
}

int TBoundDialog::AddButton(int page, const std::string& caption, std::function<void()> onClick) {
    auto* b = new QPushButton(Q(caption));
    int id = impl_->Add(b, page, "");
    QObject::connect(b, &QPushButton::clicked, b, [fn = std::move(onClick)] {
        if (fn) GuardedCall(fn);
    });
    return id;
}

int TBoundDialog::AddTopCombo(const std::string& label, std::function<void(int)> onChange) {
    int id = impl_->nextId++;
    auto* l = new QLabel(Q(label));
    impl_->labels[id] = l;
    impl_->topRow->addWidget(l);
    auto* c = new QComboBox;
    c->setMinimumContentsLength(18);
    impl_->topRow->addWidget(c);
    impl_->controls[id] = c;
    QObject::connect(c, QOverload<int>::of(&QComboBox::activated), c,
                     [fn = std::move(onChange)](int i) { GuardedCall([&] { fn(i); }); });
    return id;
}

void TBoundDialog::SetTopComboItems(int id, const std::vector<std::string>& items, int selected) {
    auto* c = static_cast<QComboBox*>(impl_->controls.at(id));
    c->clear();
    for (const std::string& s : items) c->addItem(Q(s));
    c->setCurrentIndex(selected);
}

int TBoundDialog::TopComboIndex(int id) const {
    return static_cast<QComboBox*>(impl_->controls.at(id))->currentIndex();
}

int TBoundDialog::AddTopButton(const std::string& caption, std::function<void()> onClick) {
    int id = impl_->nextId++;
    auto* b = new QPushButton(Q(caption));
    impl_->topRow->addWidget(b);
    impl_->controls[id] = b;
    QObject::connect(b, &QPushButton::clicked, b, [fn = std::move(onClick)] {
        if (fn) GuardedCall(fn);
    });
    return id;
}

int TBoundDialog::AddBottomButton(const std::string& caption, std::function<void()> onClick) {
    int id = impl_->nextId++;
    auto* b = new QPushButton(Q(caption));
    impl_->bottomRow->insertWidget(0, b);
    impl_->controls[id] = b;
    QObject::connect(b, &QPushButton::clicked, b, [fn = std::move(onClick)] {
        if (fn) GuardedCall(fn);
    });
    return id;
}

void TBoundDialog::SetControlEnabled(int id, bool on) {
    impl_->controls.at(id)->setEnabled(on);
    if (auto it = impl_->labels.find(id); it != impl_->labels.end()) it->second->setEnabled(on);
}

void TBoundDialog::SetControlHint(int id, const std::string& hint) { impl_->controls.at(id)->setToolTip(Q(hint)); }

void TBoundDialog::SetControlVisible(int id, bool on) {
    impl_->controls.at(id)->setVisible(on);
    if (auto it = impl_->labels.find(id); it != impl_->labels.end()) it->second->setVisible(on);
}

void TBoundDialog::SetControlCaption(int id, const std::string& caption) {
    if (auto it = impl_->labels.find(id); it != impl_->labels.end()) {
        it->second->setText(Q(caption));
        return;
    }
    QWidget* w = impl_->controls.at(id);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(Q(caption));
    else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(Q(caption));
}

void TBoundDialog::SetPageEnabled(int page, bool on) {
    QWidget* w = impl_->pages.at(page);
    if (QTabWidget* owner = impl_->pageOwner.at(page)) owner->setTabEnabled(owner->indexOf(w), on);
    else w->setEnabled(on);
}

void TBoundDialog::Load() {
    impl_->loading = true;
    for (auto& l : impl_->loaders) l();
    impl_->loading = false;
}

void TBoundDialog::Store() {
    for (auto& s : impl_->storers) s();
}

namespace {
std::function<void(TBoundDialog&)> gShownHook;
}

void TBoundDialog::SetShownHookForTesting(std::function<void(TBoundDialog&)> hook) { gShownHook = std::move(hook); }

int TBoundDialog::Exec() {
    if (gShownHook) {
        auto hook = gShownHook;
        QMetaObject::invokeMethod(
            impl_->dialog, [this, hook] { hook(*this); }, Qt::QueuedConnection);
    }
    return impl_->dialog->exec() == QDialog::Accepted ? mrOk : mrCancel;
}

std::string TBoundDialog::ControlText(int id) const {
    QWidget* w = impl_->controls.at(id);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return S(e->text());
    if (auto* c = qobject_cast<QComboBox*>(w)) return S(c->currentText());
    if (auto* s = qobject_cast<QSpinBox*>(w)) return std::to_string(s->value());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isChecked() ? "1" : "0";
    return std::string();
}

void TBoundDialog::ClickButton(int id) {
    if (auto* b = qobject_cast<QAbstractButton*>(impl_->controls.at(id))) b->click();
}

int TBoundDialog::FindControl(const std::string& label) const {
    QString q = Q(label);
    for (auto& [id, l] : impl_->labels)
        if (l->text() == q) return id;
    for (auto& [id, w] : impl_->controls)
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->text() == q) return id;
    return 0;
}

void TBoundDialog::SetControlText(int id, const std::string& text) {
    QWidget* w = impl_->controls.at(id);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(Q(text));
        emit e->textEdited(e->text());
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->setCurrentIndex(c->findText(Q(text)));
        emit c->activated(c->currentIndex());
    }
}

namespace {
// Runs a text control's exit handler when the control loses the focus.
class ExitFilter : public QObject {
public:
    ExitFilter(QObject* parent, std::function<void()> fn) : QObject(parent), fn_(std::move(fn)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Focus lost to another window (a message box, a menu) is no exit.
        if (event->type() == QEvent::FocusOut && fn_) {
            Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            // Nor is the focus a closing or closed dialog takes away.
            auto* w = static_cast<QWidget*>(watched);
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason && w->window()->isVisible())
                GuardedCall(fn_);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> fn_;
};
}  // namespace

void TBoundDialog::SetControlExit(int id, std::function<void()> onExit) {
    QWidget* w = impl_->controls.at(id);
    impl_->exits[id] = onExit;
    w->installEventFilter(new ExitFilter(w, [this, id] {
        auto it = impl_->exits.find(id);
        if (it != impl_->exits.end() && it->second) it->second();
    }));
}

void TBoundDialog::FocusControl(int id) {
    impl_->focusRequested = id;
    QWidget* w = impl_->controls.at(id);
    // Back to the field once the focus change that left it is over.
    QPointer<QWidget> guard(w);
    QMetaObject::invokeMethod(
        w, [guard] {
            if (guard) guard->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

int TBoundDialog::FocusRequested() const { return impl_->focusRequested; }

void TBoundDialog::ExitControl(int id) {
    auto it = impl_->exits.find(id);
    if (it != impl_->exits.end() && it->second) GuardedCall(it->second);
}

void TBoundDialog::Close(int result) {
    if (result != mrOk) {
        impl_->dialog->reject();
        return;
    }
    Store();
    bool close = true;
    if (OnOk) GuardedCall([&] { close = OnOk(); });
    if (close) impl_->dialog->accept();
}

}  // namespace nv::platform
