#include "app/special_open_form.h"

#include <algorithm>

#include "platform/base/datetime.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/base/strings.h"
#include "platform/gui/button.h"
#include "platform/gui/check_box.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/image.h"
#include "platform/gui/list_box.h"
#include "platform/gui/panel.h"
#include "platform/gui/rich_edit.h"
#include "platform/gui/static_text.h"

namespace nv {

using namespace platform;

namespace {

std::function<bool(std::string&, bool&)> gAnswer;

constexpr size_t kPreviewBytes = 4 * 1024 * 1024;

struct Mask {
    const char* caption;
    std::vector<std::string> extensions;  // empty: every file
};
const Mask kMasks[] = {{"NC-Code Files (*.TAP,*.NC)", {".TAP", ".NC"}},
                       {"Text files (*.TXT)", {".TXT"}},
                       {"All Files (*.*)", {}}};

TPanel* Column(TWinControl& parent, TAlign align, int width) {
    auto* p = new TPanel(&parent, &parent);
    if (width > 0) p->SetBounds(0, 0, width, 10);
    p->SetAlign(align);
    return p;
}

}  // namespace

void SetSpecialOpenAnswerForTesting(std::function<bool(std::string&, bool&)> answer) { gAnswer = std::move(answer); }

bool SpecialOpenDialog(const std::string& startFolder, const TSpecialOpenActions& actions, std::string& chosen,
                       bool& stripMachineDump, TColor highlightColor) {
    if (gAnswer) return gAnswer(chosen, stripMachineDump);
    TSpecialOpenForm form(startFolder, actions, highlightColor);
    return form.Execute(chosen, stripMachineDump);
}

TSpecialOpenForm::TSpecialOpenForm(const std::string& startFolder, TSpecialOpenActions actions, TColor highlightColor)
    : actions_(std::move(actions)), highlight_(highlightColor) {
    form_.SetCaption("Norvane Special File Open");
    form_.SetAlignMargin(4);
    // Buttons along the bottom.
    auto* buttons = new TPanel(&form_, &form_);
    buttons->SetFlow(TFlowStyle::fsLeftToRight, 4);
    buttons->SetAlign(TAlign::alBottom);
    strip_ = new TCheckBox(buttons, nullptr, "Strip Mazak Header/Trailer");
    buttons->FlowChild(*strip_);
    buttons->AddFlowSpace();
    auto button = [&](const std::string& caption, std::function<void()> fn) {
        auto* b = new TButton(buttons, nullptr, caption);
        b->OnClick = std::move(fn);
        buttons->FlowChild(*b);
        return b;
    };
    button("Copy To Clipboard", [this] { text_->CopyAllToClipboard(); });
    button("Find", [this] { FindInPreview(); });
    button("Delete", [this] { DeleteCurrent(); });
    button("&Rename", [this] { RenameCurrent(); });
    TButton* open = button("&Open", [this] {
        if (!CurrentFile().empty()) form_.SetModalResult(mrOk);
    });
    open->SetDefault(true);
    button("Cancel", nullptr)->SetModalResult(mrCancel);
    TButton* help = button("&Help", [this] {
        if (actions_.help) actions_.help();
    });
    help->SetVisible(static_cast<bool>(actions_.help));

    // Folders, files, preview.
    TPanel* left = Column(form_, TAlign::alLeft, 260);
    path_ = new TStaticText(left, left);
    path_->SetShowAccelChar(false);
    path_->SetAlign(TAlign::alTop);
    folders_ = new TListBox(left, left);
    folders_->SetAlign(TAlign::alClient);
    folders_->OnDblClick = [this] {
        int i = folders_->ItemIndex();
        if (i == 0 && folder_ != "/") OpenFolder(ExtractFilePath(ExcludeTrailingPathDelimiter(folder_)));
        else if (i > 0) OpenFolder(IncludeTrailingPathDelimiter(folder_) + subFolders_[static_cast<size_t>(i - 1)]);
    };
    TPanel* middle = Column(form_, TAlign::alLeft, 280);
    mask_ = new TComboBox(middle, middle);
    mask_->SetAlign(TAlign::alTop);
    std::vector<std::string> masks;
    for (const Mask& m : kMasks) masks.push_back(m.caption);
    mask_->SetItems(masks);
    mask_->SetItemIndex(0);
    mask_->OnChange = [this] { ListFolder(); };
    date_ = new TStaticText(middle, middle);
    date_->SetAlign(TAlign::alBottom);
    size_ = new TStaticText(middle, middle);
    size_->SetAlign(TAlign::alBottom);
    fileList_ = new TListBox(middle, middle);
    fileList_->SetAlign(TAlign::alClient);
    fileList_->OnClick = [this] { ShowFile(); };
    fileList_->OnDblClick = [this] {
        if (!CurrentFile().empty()) form_.SetModalResult(mrOk);
    };
    TPanel* right = Column(form_, TAlign::alClient, 0);
    picture_ = new TImage(right, right);
    picture_->SetBounds(0, 0, 320, 200);
    picture_->SetAlign(TAlign::alBottom);
    picture_->SetPlaceholder("Preview Not Available");
    text_ = new TRichEdit(right, right);
    text_->SetWordWrap(false);
    text_->SetAlign(TAlign::alClient);
    form_.SetBounds(0, 0, 1000, 600);
    ClearView();
    OpenFolder(startFolder.empty() ? ExistingFolderOf(".") : ExistingFolderOf(startFolder));
}

TSpecialOpenForm::~TSpecialOpenForm() = default;

bool TSpecialOpenForm::Execute(std::string& chosen, bool& stripMachineDump) {
    if (form_.ShowModal() != mrOk || CurrentFile().empty()) return false;
    chosen = CurrentFile();
    stripMachineDump = strip_->Checked();
    return true;
}

void TSpecialOpenForm::OpenFolder(const std::string& folder) {
    folder_ = folder.size() > 1 ? ExcludeTrailingPathDelimiter(folder) : folder;
    path_->SetCaption(folder_);
    subFolders_.clear();
    for (const std::string& name : ListDirectory(folder_))
        if (DirectoryExists(IncludeTrailingPathDelimiter(folder_) + name)) subFolders_.push_back(name);
    std::sort(subFolders_.begin(), subFolders_.end());
    std::vector<std::string> entries{".."};
    entries.insert(entries.end(), subFolders_.begin(), subFolders_.end());
    folders_->SetItems(entries);
    ListFolder();
}

void TSpecialOpenForm::ListFolder() {
    const Mask& m = kMasks[std::clamp(mask_->ItemIndex(), 0, 2)];
    files_.clear();
    for (const std::string& name : ListDirectory(folder_)) {
        if (!FileExists(IncludeTrailingPathDelimiter(folder_) + name)) continue;
        std::string ext = ExtractFileExt(name);
        bool match = m.extensions.empty() || std::any_of(m.extensions.begin(), m.extensions.end(),
                                                         [&](const std::string& e) { return SameText(e, ext); });
        if (match) files_.push_back(name);
    }
    std::sort(files_.begin(), files_.end());
    fileList_->SetItems(files_);
    ClearView();
}

std::vector<std::string> TSpecialOpenForm::FolderEntries() const { return folders_->Items(); }
std::vector<std::string> TSpecialOpenForm::FileEntries() const { return files_; }

void TSpecialOpenForm::SelectFile(int index) { fileList_->ClickItem(index); }

std::string TSpecialOpenForm::CurrentFile() const {
    int i = fileList_->ItemIndex();
    if (i < 0 || i >= static_cast<int>(files_.size())) return std::string();
    return IncludeTrailingPathDelimiter(folder_) + files_[static_cast<size_t>(i)];
}

std::string TSpecialOpenForm::PreviewText() const { return text_->PlainText(); }
std::string TSpecialOpenForm::SizeText() const { return size_->Caption(); }
std::string TSpecialOpenForm::DateText() const { return date_->Caption(); }
bool TSpecialOpenForm::PictureShown() const { return !picture_->Empty(); }
void TSpecialOpenForm::SetMask(int index) { mask_->Pick(index); }

void TSpecialOpenForm::ClearView() {
    text_->SetPlainText("");
    picture_->Clear();
    size_->SetCaption("Size : ------");
    date_->SetCaption("Modified : ------");
}

void TSpecialOpenForm::ShowFile() {
    std::string f = CurrentFile();
    ClearView();
    if (f.empty()) return;
    std::string bytes;
    if (ReadFileBytes(f, bytes)) {
        if (bytes.size() > kPreviewBytes) bytes.resize(kPreviewBytes);
        text_->SetPlainText(bytes);
    }
    size_->SetCaption("Size : " + std::to_string(FileSize(f)));
    double when = 0;
    if (FileAge(f, when)) date_->SetCaption("Modified : " + FormatDateTime("mm/dd/yyyy", when));
    std::string pic = actions_.pictureFor ? actions_.pictureFor(f) : std::string();
    if (!pic.empty() && FileSize(pic) > 0) picture_->LoadFromFile(pic);
}

void TSpecialOpenForm::FindInPreview() {
    std::string what = lastFind_;
    if (!InputQuery("Find", "Find what:", what) || what.empty()) return;
    lastFind_ = what;
    // The match found before stays marked: highlighted and 5 points larger.
    if (text_->HasSelection()) text_->MarkSelection(highlight_, 5);
    if (!text_->FindNext(what)) {
        MessageDlg("Cannot find \"" + what + "\".", MsgDlgType::mtInformation, mbOK);
        return;
    }
    text_->SetFocus();
}

void TSpecialOpenForm::DeleteCurrent() {
    std::string f = CurrentFile();
    if (f.empty() || !actions_.deleteFile) return;
    if (MessageDlg("Move " + f + " to the trash?", MsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    std::string error;
    if (!actions_.deleteFile(f, error)) MessageDlg(error, MsgDlgType::mtError, mbOK);
    ListFolder();
}

void TSpecialOpenForm::RenameCurrent() {
    std::string f = CurrentFile();
    if (f.empty() || !actions_.renameFile) return;
    std::string typed;
    if (!InputQuery("Rename a File", "Enter The New Name", typed)) return;
    std::string message;
    if (!actions_.renameFile(f, typed, message) && !message.empty())
        MessageDlg(message, MsgDlgType::mtInformation, mbOK);
    ListFolder();
}

}  // namespace nv
