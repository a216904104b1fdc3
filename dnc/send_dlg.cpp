#include "dnc/send_dlg.h"

#include "machine/core/setup_store.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/gui/button.h"
#include "platform/gui/check_box.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/group_box.h"
#include "platform/gui/static_text.h"
#include "shell/core/html_help.h"
#include "shell/core/shared_vars.h"

namespace nv {

using namespace platform;

namespace {

constexpr int kHelpContext = 115;

}  // namespace

std::string TapeFileFilter(const std::string& ext) {
    return "Tape files (*." + ext + ")|*." + ext + "|Text Files (*.txt)|*.txt|All files (*.*)|*.*";
}

TSendDlg::TSendDlg(TComponent* owner, TSendDlgHost& host) : TForm(owner), host_(host), rec_(DefaultMachComRec()) {
    SetCaption("Select What To Send to CNC");
    SetClientSize(284, 216);
    bSendEdited_ = new TRadioButton(this, this, "Send Current Editor File");
    bSendEdited_->SetBounds(16, 10, 250, 20);
    bSendEdited_->SetChecked(true);
    bSendSelect_ = new TRadioButton(this, this, "Send Selected Editor text");
    bSendSelect_->SetBounds(16, 32, 250, 20);
    bSendToEnd_ = new TRadioButton(this, this, "Send Editor Text From Cursor to End");
    bSendToEnd_->SetBounds(16, 54, 250, 20);
    bSendFile_ = new TRadioButton(this, this, "Send From Disk File");
    bSendFile_->SetBounds(16, 76, 250, 20);
    auto* group = new TGroupBox(this, this, "Current Editor File");
    group->SetBounds(8, 104, 268, 56);
    label2_ = new TStaticText(group, group, "NONE");
    label2_->SetShowAccelChar(false);
    label2_->SetBounds(10, 24, 250, 18);
    ok_ = new TButton(this, this, "OK");
    ok_->SetBounds(16, 176, 75, 26);
    ok_->SetDefault(true);
    ok_->OnClick = [this] { OkClick(); };
    cancel_ = new TButton(this, this, "Cancel");
    cancel_->SetBounds(104, 176, 75, 26);
    cancel_->SetModalResult(mrCancel);
    help_ = new TButton(this, this, "&Help");
    help_->SetBounds(192, 176, 75, 26);
    help_->OnClick = [] { ShowHelpContext(kHelpContext); };
}

TSendDlg::~TSendDlg() = default;

void TSendDlg::SetFiles(const std::string& sendFile, const std::string& bodyFile) {
    sendFile_ = sendFile;
    bodyFile_ = bodyFile;
}

void TSendDlg::EnableEditorChoices(bool on) {
    bSendSelect_->SetEnabled(on);
    bSendToEnd_->SetEnabled(on);
}

int TSendDlg::Execute() {
    // The label shows the editor window the choices act on.
    label2_->SetCaption(host_.ActiveFileName());
    return ShowModal();
}

void TSendDlg::OkClick() {
    bool built = false;
    if (bSendEdited_->Checked()) built = SendCurrentFile();
    else if (bSendSelect_->Checked()) built = BuildSendFile(2);
    else if (bSendFile_->Checked()) built = BuildSendFile(3);
    else if (bSendToEnd_->Checked()) built = BuildSendFile(5);
    SetModalResult(built ? mrOk : mrCancel);
}

bool TSendDlg::SendCurrentFile() {
    if (ZVXSetupDlg().Controls().CBRunFclean) host_.RunFileCleanup();
    return BuildSendFile(1);
}

TSendBodyOptions SendBodyOptionsFor(const MachComRec& rec) {
    const TSetupControls& c = ZVXSetupDlg().Controls();
    TSendBodyOptions o;
    o.TapeCode = rec.TapeCode;
    o.StripLfs = c.CBStripLfs;
    o.StripBlanks = c.CBStripBlanks;
    o.LineCommentChar = LineCommentChar;
    return o;
}

TSendBodyOptions TSendDlg::BodyOptions() const { return SendBodyOptionsFor(rec_); }

bool TSendDlg::Build(const std::string& sourceText, const std::string* storedBytes) {
    TSendBodyResult r;
    if (!storedBytes) {
        r = BuildSendFiles(rec_, BodyOptions(), sourceText, sendFile_, bodyFile_);
    } else {
        // The named file goes out as stored; its converted body is kept for
        // the remote send request.
        if (std::string m = UncodedSendStrings(rec_); !m.empty()) r = {false, "", 0, 0, m};
        else r = ConvertSendBody(sourceText, BodyOptions());
        if (r.Ok && !WriteFileAtomic(bodyFile_, r.Body)) r = {false, "", 0, 0, "File [" + bodyFile_ + "] could not be written"};
        if (r.Ok && !WriteFileAtomic(sendFile_, AssembleSendFile(rec_, *storedBytes)))
            r = {false, "", 0, 0, "File [" + sendFile_ + "] could not be written"};
    }
    if (!r.Ok) {
        host_.LogActivity("DNC Send Refused [" + sourceName_ + "]: " + r.Message);
        MessageDlg(r.Message, MsgDlgType::mtError, mbOK);
    }
    return r.Ok;
}

bool TSendDlg::BuildSendFile(int mode, const std::string& fileName) {
    chosen_.clear();
    std::string source;
    if (mode == 4 || mode == 3) {
        std::string file = fileName;
        if (mode == 3) {
            const TSetupControls& c = ZVXSetupDlg().Controls();
            std::string folder = (FirstSendFolderUse || c.CBforceDownload) ? c.DirDNL : std::string();
            FirstSendFolderUse = false;
            std::vector<std::string> files;
            if (!OpenFilesDialog("Open", folder, TapeFileFilter(c.Defext), c.Defext, true, files) || files.empty())
                return false;
            if (files.size() > 1) {
                // The terminal sends each of them as stored.
                chosen_ = files;
                WriteFileAtomic(sendFile_, "");
                return true;
            }
            file = files.front();
            chosen_ = files;
        }
        sourceName_ = file;
        std::string bytes;
        if (!ReadFileBytes(file, bytes)) {
            MessageDlg("File [" + file + "] could not be read", MsgDlgType::mtError, mbOK);
            return false;
        }
        return Build(bytes, mode == 4 ? &bytes : nullptr);
    }
    if (!host_.ExtractEditorText(mode, sourceName_, bodyFile_)) return false;
    if (!ReadFileBytes(bodyFile_, source)) return false;
    return Build(source, nullptr);
}

}  // namespace nv
