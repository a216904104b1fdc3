#include "app/notes_editor.h"

#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/base/rich_text.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/component.h"
#include "platform/gui/menu_bar.h"
#include "platform/gui/rich_edit.h"
#include "platform/gui/status_bar.h"
#include "shell/core/shared_vars.h"

namespace nv {

using namespace platform;

namespace {
const char* const kFilter = "Rich Text Files (*.RTF)|*.RTF|All Files (*.*)|*.*";
}  // namespace

struct Teditnote::Impl {
    TForm form;
    TMenuBar* menu = nullptr;
    TRichEdit* editor = nullptr;
    TStatusBar* status = nullptr;
    std::string fileName;
    std::string folder;
};

Teditnote::Teditnote() : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    TForm& f = m.form;
    f.SetCaption("Notes");
    m.menu = new TMenuBar(&f, &f);
    m.menu->SetAlign(TAlign::alTop);
    TMainMenu& menu = m.menu->Menu();
    TMenuItem& file = menu.AddMenu("&File");
    file.Add("&New", [this] { New1Click(); });
    file.Add("&Open...", [this] { Open1Click(); });
    file.Add("&Save", [this] { Save1Click(); });
    file.Add("Save &As...", [this] { SaveAs1Click(); });
    file.AddSeparator();
    file.Add("E&xit", [this] { Exit1Click(); });
    TMenuItem& format = menu.AddMenu("F&ormat");
    format.Add("&Bold", [this] { impl_->editor->ToggleBold(); });
    format.Add("&Italic", [this] { impl_->editor->ToggleItalic(); });
    format.Add("&Underline", [this] { impl_->editor->ToggleUnderline(); });
    m.status = new TStatusBar(&f, &f);
    m.status->SetAlign(TAlign::alBottom);
    m.status->SetPanelCount(2, 120, 200);
    m.editor = new TRichEdit(&f, &f);
    m.editor->SetAlign(TAlign::alClient);
    m.editor->SetWordWrap(true);
    m.editor->OnChange = [this] { ShowModifiedState(impl_->editor->Modified()); };
    // The close box asks as Exit does.
    f.OnCloseQuery = [this](int) { return MayLeave(); };
    f.SetBounds(0, 0, 560, 420);
}

Teditnote::~Teditnote() { impl_->form.OnCloseQuery = nullptr; }

int Teditnote::ShowModal() {
    impl_->form.CentreOnOwner();
    return impl_->form.ShowModal();
}

void Teditnote::SetNoteFileName(const std::string& name) {
    impl_->fileName = name;
    impl_->form.SetCaption(name.empty() ? std::string("Notes")
                                        : ExtractFileName(name) + " - " + ApplicationTitle());
}

const std::string& Teditnote::NoteFileName() const { return impl_->fileName; }

void Teditnote::ShowModifiedState(bool modified) { impl_->status->SetPanelText(1, modified ? "Modified" : ""); }

bool Teditnote::SaveTo(const std::string& name) {
    int code = 0;
    if (!WriteFileAtomic(name, impl_->editor->Document().ToRtf(), &code)) {
        MessageDlg("The notes could not be saved to " + name + " (error " + std::to_string(code) + ").",
                   MsgDlgType::mtError, mbOK);
        return false;
    }
    SetNoteFileName(name);
    impl_->editor->SetModified(false);
    ShowModifiedState(false);
    return true;
}

bool Teditnote::SaveNote() {
    if (impl_->fileName.empty()) {
        SaveAs1Click();
        return !impl_->fileName.empty() && !impl_->editor->Modified();
    }
    return SaveTo(impl_->fileName);
}

bool Teditnote::LoadNote(const std::string& name) {
    std::string bytes, error;
    RichTextDocument doc;
    if (!ReadFileBytes(name, bytes)) {
        MessageDlg("The notes file " + name + " cannot be read.", MsgDlgType::mtError, mbOK);
        return false;
    }
    if (!doc.FromRtf(bytes, &error)) {
        MessageDlg("The notes file " + name + " is damaged (" + error + ").", MsgDlgType::mtError, mbOK);
        return false;
    }
    impl_->editor->SetDocument(doc);
    impl_->editor->SetModified(false);
    SetNoteFileName(name);
    ShowModifiedState(false);
    return true;
}

// The notes' first file dialog starts in the base folder, later ones where the last one was.
static std::string StartFolder(std::string& folder) {
    if (FirstOpenFolderUse || folder.empty()) folder = BaseFolder;
    FirstOpenFolderUse = false;
    return folder;
}

void Teditnote::New1Click() {
    if (!MayLeave()) return;
    impl_->editor->SetDocument(RichTextDocument{});
    impl_->editor->SetModified(false);
    SetNoteFileName("");
    ShowModifiedState(false);
}

void Teditnote::Open1Click() {
    if (!MayLeave()) return;
    std::vector<std::string> files;
    if (!OpenFilesDialog("Open Notes", StartFolder(impl_->folder), kFilter, "RTF", false, files) || files.empty())
        return;
    impl_->folder = ExtractFilePath(files.front());
    LoadNote(files.front());
}

void Teditnote::SaveAs1Click() {
    std::string name = impl_->fileName;
    if (!SaveFileDialog("Save Notes As", StartFolder(impl_->folder), kFilter, "RTF", name, name)) return;
    impl_->folder = ExtractFilePath(name);
    SaveTo(name);
}

bool Teditnote::MayLeave() {
    if (!impl_->editor->Modified()) return true;
    const std::string name = impl_->fileName.empty() ? std::string("Notes") : ExtractFileName(impl_->fileName);
    switch (MessageDlg(name + " has changed, do you wish to save?", MsgDlgType::mtConfirmation, mbYesNoCancel)) {
        case mrYes: return SaveNote();
        case mrNo: return true;
        default: return false;
    }
}

// Closing asks about unsaved notes (OnCloseQuery); notes left unsaved stay
// in the editor, still marked changed, until the program ends.
void Teditnote::Exit1Click() { impl_->form.SetModalResult(mrOk); }

TForm& Teditnote::Form() { return impl_->form; }
TRichEdit& Teditnote::Editor() { return *impl_->editor; }
std::string Teditnote::StatusText() const { return impl_->status->PanelText(1); }

TMenuItem* Teditnote::MenuItem(const std::string& caption) const { return impl_->menu->Menu().FindItem(caption); }

Teditnote& GlobalNotesEditor() {
    static Teditnote* editor = new Teditnote;
    return *editor;
}

}  // namespace nv
