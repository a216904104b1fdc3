#include "platform/gui/rich_edit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "platform/gui/native_control.h"

namespace nv::platform {


namespace {
QTextEdit* EditOf(const TWindow& w) { return NativeOf<QTextEdit>(w); }
}  // namespace

TRichEdit::TRichEdit(TComponent* owner, TWinControl* parent) : TWinControl(owner, NativeTag{}, WS_TABSTOP, 0) {
    auto* edit = new QTextEdit;
    edit->setAcceptRichText(false);
    AttachNative(edit);
    // Bold, italic and underline from the keyboard.
    struct Key {
        const char* seq;
        void (TRichEdit::*fn)();
    } keys[] = {{"Ctrl+B", &TRichEdit::ToggleBold},
                {"Ctrl+I", &TRichEdit::ToggleItalic},
                {"Ctrl+U", &TRichEdit::ToggleUnderline}};
    for (const Key& k : keys) {
        auto* a = new QAction(edit);
        a->setShortcut(QKeySequence(k.seq));
        a->setShortcutContext(Qt::WidgetShortcut);
        auto fn = k.fn;
        QObject::connect(a, &QAction::triggered, edit, [this, fn] { (this->*fn)(); });
        edit->addAction(a);
    }
    QObject::connect(edit->document(), &QTextDocument::contentsChanged, edit, [this] {
        if (!loading_) Fire(OnChange);
    });
    Place(*this, parent);
}

TRichEdit::~TRichEdit() = default;

void TRichEdit::SetDocument(const RichTextDocument& doc) {
    loading_ = true;
    QTextEdit* e = EditOf(*this);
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
            c.insertText(QText(r.text), f);
        }
    }
    e->document()->setModified(false);
    loading_ = false;
}

RichTextDocument TRichEdit::Document() const {
    RichTextDocument doc;
    for (QTextBlock b = EditOf(*this)->document()->begin(); b.isValid(); b = b.next()) {
        RichTextParagraph p;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextFragment fr = it.fragment();
            if (!fr.isValid()) continue;
            QTextCharFormat f = fr.charFormat();
            RichTextRun r;
            r.text = SText(fr.text());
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

bool TRichEdit::Modified() const { return EditOf(*this)->document()->isModified(); }
void TRichEdit::SetModified(bool on) { EditOf(*this)->document()->setModified(on); }
void TRichEdit::SetPlainText(const std::string& text) { EditOf(*this)->setPlainText(QText(text)); }
std::string TRichEdit::PlainText() const { return SText(EditOf(*this)->toPlainText()); }

void TRichEdit::ToggleBold() {
    QTextEdit* e = EditOf(*this);
    e->setFontWeight(e->fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
}
void TRichEdit::ToggleItalic() { EditOf(*this)->setFontItalic(!EditOf(*this)->fontItalic()); }
void TRichEdit::ToggleUnderline() { EditOf(*this)->setFontUnderline(!EditOf(*this)->fontUnderline()); }

bool TRichEdit::ReadOnly() const { return EditOf(*this)->isReadOnly(); }
void TRichEdit::SetReadOnly(bool on) { EditOf(*this)->setReadOnly(on); }

void TRichEdit::SetWordWrap(bool on) {
    EditOf(*this)->setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

bool TRichEdit::FindNext(const std::string& text) {
    QTextEdit* e = EditOf(*this);
    QTextCursor from = e->textCursor();
    from.setPosition(from.selectionEnd());
    QTextCursor found = e->document()->find(QText(text), from);
    if (found.isNull()) return false;
    e->setTextCursor(found);
    return true;
}

bool TRichEdit::HasSelection() const { return EditOf(*this)->textCursor().hasSelection(); }

void TRichEdit::MarkSelection(TColor background, int growPoints) {
    QTextEdit* e = EditOf(*this);
    QTextCursor c = e->textCursor();
    if (!c.hasSelection()) return;
    QTextCharFormat f;
    f.setBackground(ToQColor(background));
    f.setFontPointSize(e->font().pointSizeF() + growPoints);
    c.mergeCharFormat(f);
}

void TRichEdit::CopyAllToClipboard() { QApplication::clipboard()->setText(EditOf(*this)->toPlainText()); }

}  // namespace nv::platform
