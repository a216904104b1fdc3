#include "app/ncview.h"

#include "controls/base/ui_base.h"
#include "controls/viewer/file_viewer.h"
#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/component.h"
#include "platform/gui/menu_bar.h"

namespace nv {

using namespace platform;

namespace {
Tncviewer* gWindow = nullptr;
}  // namespace

struct Tncviewer::Impl {
    TForm form;
    TMenuBar* menu = nullptr;
    TMenuItem* hexItem = nullptr;
    TUiFileViewer* viewer = nullptr;
    std::string folder;
};

Tncviewer::Tncviewer() : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    TForm& f = m.form;
    f.SetCaption("File Viewer");
    if (!FindController(&f)) new TUiController(&f);
    m.menu = new TMenuBar(&f, &f);
    m.menu->SetAlign(TAlign::alTop);
    TMainMenu& menu = m.menu->Menu();
    TMenuItem& file = menu.AddMenu("&File");
    file.Add("&Open", [this] { Open1Click(); });
    file.AddSeparator();
    file.Add("E&xit", [this] { Exit1Click(); });
    TMenuItem& mode = menu.AddMenu("&Mode");
    m.hexItem = &mode.Add("View as &Hex", [this] { ViewasHex1Click(); });
    m.hexItem->SetCheckable(true);
    m.viewer = new TUiFileViewer(&f);
    m.viewer->SetParentControl(&f);
    m.viewer->SetAlign(TAlign::alClient);
    m.viewer->FixedFont().SetName("Courier New");
    m.viewer->FixedFont().SetSize(10);
    m.viewer->FixedFont().SetColor(clWindowText);
    m.viewer->CaretShape().SetCaretHeight(22);
    m.viewer->HandleNeeded();  // finds the form's controller, whose tables turn keys into commands
    f.OnClose = [this] { Release(); };
    f.SetBounds(0, 0, 640, 480);
    gWindow = this;
}

Tncviewer::~Tncviewer() {
    impl_->form.OnClose = nullptr;
    if (gWindow == this) gWindow = nullptr;
}

void Tncviewer::Show() {
    impl_->form.Show();
    impl_->form.BringToFront();
    impl_->viewer->SetFocus();
}

void Tncviewer::Open1Click() {
    std::vector<std::string> files;
    if (!OpenFilesDialog("Open", impl_->folder, "All Files (*.*)|*.*", "TAP", false, files) || files.empty()) return;
    impl_->folder = ExtractFilePath(files.front());
    OpenFile(files.front());
}

bool Tncviewer::OpenFile(const std::string& name) {
    TUiFileViewer& v = *impl_->viewer;
    try {
        v.SetFileName(name);
        v.SetIsOpen(true);
    } catch (const Exception& e) {
        v.SetFileName("");
        impl_->form.SetCaption("File Viewer");
        MessageDlg(e.Message(), MsgDlgType::mtError, mbOK);
        return false;
    }
    impl_->form.SetCaption("File Viewer - " + name);
    return true;
}

void Tncviewer::ViewasHex1Click() {
    TMenuItem& item = *impl_->hexItem;
    item.SetChecked(!item.Checked());
    impl_->viewer->SetInHexMode(item.Checked());
}

void Tncviewer::Release() {
    impl_->viewer->SetFileName("");
    impl_->viewer->SetIsOpen(false);
}

void Tncviewer::Exit1Click() {
    Release();
    impl_->form.Hide();
}

TForm& Tncviewer::Form() { return impl_->form; }
TUiFileViewer& Tncviewer::Viewer1() { return *impl_->viewer; }

TMenuItem* Tncviewer::MenuItem(const std::string& caption) const { return impl_->menu->Menu().FindItem(caption); }

Tncviewer* FileViewerWindow() { return gWindow; }

}  // namespace nv
