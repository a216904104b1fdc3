#include "machine/plotter_setup_form.h"

#include "controls/misc/bound_dialog.h"
#include "controls/misc/print_choice.h"
#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/gui/application.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/edit.h"
#include "platform/gui/font.h"
#include "platform/gui/memo.h"
#include "platform/gui/print_job.h"
#include "shell/core/html_help.h"
#include "shell/core/shared_vars.h"
#include "shell/maths/wmathlib.h"

namespace nv {

using namespace platform;

namespace {

constexpr const char* kMachineFilter = "Machine Files (*.MCH)|*.MCH";
constexpr unsigned kNoQuestionHelpContext = 10017;

// The entry box: Enter answers the question and makes no character.
class TEntryEdit : public TEdit {
public:
    explicit TEntryEdit(TComponent* owner) : TEdit(owner, nullptr, true) {}
    std::function<void()> OnEnterKey;
    void WndProc(Msg& m) override {
        if (m.id == WM_CHAR && m.wParam == 13) {
            if (OnEnterKey) GuardedCall(OnEnterKey);
            return;
        }
        TEdit::WndProc(m);
    }
};

void IoError(const Exception& e) { MessageDlg(e.Message(), MsgDlgType::mtError, mbOK); }

}  // namespace

struct TMsetupForm::Parts {
    TMemo* pane = nullptr;
    TEntryEdit* entry = nullptr;
};

TMsetupForm::TMsetupForm() : d_(std::make_unique<TBoundDialog>("Plotter Setup")), parts_(std::make_unique<Parts>()) {
    std::vector<std::string> groups;
    for (int g = 0; g < TPlotterSetup::GroupCount; ++g) groups.push_back(TPlotterSetup::GroupName(g));
    ids_.group = d_->AddTopCombo("Question Group", [this](int index) {
        // A group picked while a question waits stops it first.
        model_.RunGroup(index);
        Refresh();
    });
    d_->SetTopComboItems(ids_.group, groups, 0);
    d_->AddTopButton("Import MCH File", [this] { ImportMachineFile(); });
    d_->AddTopButton("Export MCH File", [this] { ExportMachineFile(); });
    d_->AddTopButton("&Print", [this] { Print(); });
    d_->AddTopButton("Return To Norvane", [this] { ReturnToNorvane(); });
    d_->AddTopButton("Quit Without Saving", [this] { QuitWithoutSaving(); });

    int page = d_->AddPage("Questions");
    parts_->pane = new TMemo(d_->ControlOwner(), nullptr);
    parts_->pane->SetReadOnly(true);
    parts_->pane->SetWordWrap(false);
    parts_->pane->SetFixedFont(true);
    ids_.pane = d_->AddCustom(page, "", parts_->pane, nullptr, nullptr, true);
    parts_->entry = new TEntryEdit(d_->ControlOwner());
    parts_->entry->OnEnterKey = [this] {
        model_.SetEntry(parts_->entry->Text());
        std::string error;
        if (!model_.Enter(&error)) {
            ShowEditFieldError(EvaluateEditFieldText(parts_->entry->Text()));
        }
        Refresh();
    };
    parts_->entry->OnChange = [this] { model_.SetEntry(parts_->entry->Text()); };
    ids_.entry = d_->AddCustom(page, "Entry :", parts_->entry, nullptr, nullptr);
    auto move = [this](void (TPlotterSetup::*step)()) {
        return [this, step] {
            model_.SetEntry(parts_->entry->Text());
            (model_.*step)();
            Refresh();
        };
    };
    ids_.numbers = d_->AddCheck(page, "&Display variable Numbers", &showNumbers_);
    ids_.autoHelp = d_->AddCheck(page, "&Automatic Help Display", &autoHelp_);
    // The answer and move buttons in one row under the pane, as on a terminal.
    d_->HideStandardButtons();
    d_->AddBottomButton("\"None\"", move(&TPlotterSetup::None));
    d_->AddBottomButton("&Next", move(&TPlotterSetup::Next));
    d_->AddBottomButton("&Previous", move(&TPlotterSetup::Previous));
    d_->AddBottomButton("&Top", move(&TPlotterSetup::Top));
    d_->AddBottomButton("&Bottom", move(&TPlotterSetup::Bottom));
    d_->AddBottomButton("&Help", [this] { Help(); });
    d_->OnEdited = [this] {
        d_->Store();
        model_.ShowNumbers = showNumbers_;
        model_.AutoHelp = autoHelp_;
    };
    model_.OnAutoHelp = [this](int) { Help(); };
}

TMsetupForm::~TMsetupForm() = default;

TMsetupForm& MsetupForm() {
    static TMsetupForm* form = new TMsetupForm;  // lives for the run, as the program's dialogs do
    return *form;
}

std::string TMsetupForm::PaneText() const { return parts_->pane->Text(); }

void TMsetupForm::Refresh() {
    std::string text;
    for (const std::string& l : model_.Lines()) text += l + "\r\n";
    parts_->pane->SetText(text);
    parts_->pane->ScrollToEnd();
    parts_->entry->SetText(model_.Running() ? model_.Entry() : std::string());
    parts_->entry->SelectAll();
    FlushListing();
    if (model_.Running()) d_->FocusControl(ids_.entry);
}

void TMsetupForm::FlushListing() {
    std::string text = model_.TakeListing();
    if (listingFile_.empty() || text.empty()) return;
    std::string old;
    ReadFileBytes(listingFile_, old);
    WriteFileAtomic(listingFile_, old + text, nullptr, 0600);
}

void TMsetupForm::FormShow() {
    // The listing goes to a file of our own in the private temporary folder,
    // never to a fixed name in a shared one.
    listingFile_ = CreateTempFile("ms", ".tmp");
    model_.TakeListing();
    model_.LoadMachine(MachinesIniPath, machine_);
    d_->SetCaption("Plotter Setup -- " + machine_);
    quitWithoutSaving_ = false;
    showNumbers_ = model_.ShowNumbers;
    autoHelp_ = model_.AutoHelp;
    d_->Load();
    Refresh();
}

void TMsetupForm::FormClose() {
    model_.StopQuestions();
    closedOnce_ = true;
    if (!listingFile_.empty()) DeleteFile(listingFile_);
    listingFile_.clear();
    if (quitWithoutSaving_) return;
    try {
        SaveParameters(MachinesIniPath, machine_, model_.Table());
    } catch (const Exception& e) {
        IoError(e);
    }
}

void TMsetupForm::ShowModal(const std::string& machine) {
    machine_ = machine.empty() ? CurrentMachine : machine;
    if (machine_.empty()) {
        MessageDlg("Select a machine first", MsgDlgType::mtInformation, mbOK);
        return;
    }
    FormShow();
    d_->Exec();
    FormClose();
}

void TMsetupForm::ReturnToNorvane() {
    model_.StopQuestions();
    model_.Table().PVI[141] = 1;
    d_->Close(mrOk);
}

void TMsetupForm::QuitWithoutSaving() {
    model_.StopQuestions();
    quitWithoutSaving_ = true;
    d_->Close(mrCancel);
}

void TMsetupForm::ImportMachineFile() {
    std::vector<std::string> files;
    if (!OpenFilesDialog("Import MCH File", CommonFolder, kMachineFilter, "MCH", false, files) || files.empty()) return;
    model_.StopQuestions();
    model_.MachineFileName = files.front();
    try {
        ReadMachineFile(files.front(), model_.Table());
    } catch (const Exception& e) {
        Refresh();
        IoError(e);
        return;
    }
    d_->SetTopComboItems(ids_.group, [] {
        std::vector<std::string> g;
        for (int i = 0; i < TPlotterSetup::GroupCount; ++i) g.push_back(TPlotterSetup::GroupName(i));
        return g;
    }(), 0);
    model_.RunGroup(0);
    Refresh();
}

void TMsetupForm::ExportMachineFile() {
    const int group = model_.Group();
    model_.StopQuestions();
    std::string file;
    if (SaveFileDialog("Export MCH File", CommonFolder, kMachineFilter, "MCH", "", file)) {
        model_.MachineFileName = file;
        try {
            WriteMachineFile(file, model_.Table());
        } catch (const Exception& e) {
            IoError(e);
        }
    }
    model_.RunGroup(group);
    Refresh();
}

void TMsetupForm::Print() {
    // The print dialog first: Cancel leaves the questions and the printer alone.
    bool pdf = false;
    if (!ChoosePrinter(PrinterSys, PrinterPdf, pdf)) return;
    const std::string text = model_.PrintListing();
    TPrintJob job("Machine Setup -- " + machine_, (pdf ? PrintPdfOrient : PrintSysOrient) == 1);
    TCanvas& c = job.Canvas();
    c.Font().SetName("Courier New");
    c.Font().SetPitch(TFontPitch::fpFixed);
    c.Font().SetSize(12);
    const TFont font = c.Font();
    const int height = std::max(1, c.TextHeight("Hg"));
    int y = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        if (y + height > job.PageHeight()) {
            job.NewPage();
            y = 0;
        }
        TCanvas& page = job.Canvas();
        page.SetFont(font);
        page.Brush().Style = TBrushStyle::bsClear;
        page.TextOut(0, y, text.substr(at, end - at));
        y += height;
        at = end + 2;
    }
    std::string error;
    if (!DeliverPrintJob(job, pdf, PrintSpooler(), "SETUP", PrinterSys, error))
        MessageDlg(error, MsgDlgType::mtError, mbOK);
    Refresh();
}

TPrintSpooler& TMsetupForm::PrintSpooler() {
    if (spooler_) return *spooler_;
    if (!ownSpooler_) ownSpooler_ = std::make_unique<TPrintSpooler>();
    return *ownSpooler_;
}

void TMsetupForm::Help() {
    if (model_.HelpTopic() < 0) ShowHelpContext(kNoQuestionHelpContext);
    else ShowHelpTopic("topic" + std::to_string(model_.HelpTopic()));
}

}  // namespace nv
