#include "dnc/dnc_server_dlg.h"

#include <algorithm>

#include "controls/misc/bound_dialog.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_box.h"
#include "shell/core/html_help.h"
#include "shell/core/pword.h"
#include "shell/core/shared_vars.h"

namespace nv {

namespace {
const char* const kSection = "Machine Names";
}

std::vector<TDncServerMachine> ReadDncServerMachines(const std::string& iniPath) {
    std::vector<TDncServerMachine> v;
    int number = platform::GetPrivateProfileInt(kSection, "Number", 25, iniPath);
    number = std::clamp(number, 0, 1000);  // a count read from a file is bounded
    for (int i = 1; i <= number; ++i) {
        std::string name = platform::GetPrivateProfileString(kSection, "Machine" + std::to_string(i), "Not Used", iniPath);
        if (name == "Not Used") continue;
        bool marked = platform::GetPrivateProfileInt(kSection, "DNCMachine" + std::to_string(i), 0, iniPath) != 0;
        v.push_back({i, name, marked});
    }
    return v;
}

void WriteDncServerMarks(const std::string& iniPath, const std::vector<TDncServerMachine>& machines) {
    int number = std::clamp(platform::GetPrivateProfileInt(kSection, "Number", 25, iniPath), 0, 1000);
    for (int i = 1; i <= number; ++i) {
        std::string name = platform::GetPrivateProfileString(kSection, "Machine" + std::to_string(i), "Not Used", iniPath);
        if (name == "Not Used") continue;
        auto it = std::find_if(machines.begin(), machines.end(), [&](const TDncServerMachine& m) { return m.Name == name; });
        if (it == machines.end()) continue;
        platform::WritePrivateProfileString(kSection, ("DNCMachine" + std::to_string(i)).c_str(), it->Marked ? "1" : "0",
                                            iniPath);
    }
}

TDncServerDlg::TDncServerDlg(TWorkbench& bench) : bench_(bench) {}

TDncServerDlg::~TDncServerDlg() = default;

int TDncServerDlg::Execute() {
    machines_ = ReadDncServerMachines(MachinesIniPath);
    marks_ = std::make_unique<bool[]>(machines_.size() + 1);
    for (size_t i = 0; i < machines_.size(); ++i) marks_[i] = machines_[i].Marked;
    dialog_ = std::make_unique<TBoundDialog>("DNC Server");
    int page = dialog_->AddPage("DNC Server");
    int group = dialog_->AddGroup(page, "Select DNC Windows to Start");
    for (size_t i = 0; i < machines_.size(); ++i) dialog_->AddCheck(group, machines_[i].Name, &marks_[i]);
    dialog_->AddCheck(page, "Minimize DNC Windows", &minimize_);
    auto store = [this] {
        dialog_->Store();
        for (size_t i = 0; i < machines_.size(); ++i) machines_[i].Marked = marks_[i];
    };
    dialog_->AddButton(page, "Start DNC Windows", [this, store] {
        store();
        StartDncWindows();
    });
    dialog_->AddButton(page, "Close DNC Windows", [this] { StopDncWindows(); });
    dialog_->HideStandardButtons();
    dialog_->AddBottomButton("OK", [this, store] {
        store();
        WriteDncServerMarks(MachinesIniPath, machines_);
        dialog_->Close(platform::mrOk);
    });
    dialog_->AddBottomButton("&Help", [] { ShowHelpTopic("DNCServer"); });
    dialog_->Load();
    return dialog_->Exec();
}

std::vector<TEditorWindowModel*> TDncServerDlg::OpenWindows() const {
    std::vector<TEditorWindowModel*> v;
    for (TEditorWindowModel* w : own_)
        for (const auto& open : bench_.Windows())
            if (open.get() == w) v.push_back(w);
    return v;
}

void TDncServerDlg::StartDncWindows() {
    PwordForm().LogActivity("DNC Server Started");
    for (const TDncServerMachine& m : machines_) {
        if (!m.Marked) continue;
        TEditorWindowModel* w = bench_.OpenEditorChild("DNC-" + m.Name, true);
        if (!w) continue;
        w->SelectMachineName(m.Name, bench_.MachineNames());
        w->SetMode(TEditorWindowMode::ewmDnc);
        if (minimize_) w->Minimize();
        own_.push_back(w);
    }
}

void TDncServerDlg::StopDncWindows() {
    PwordForm().LogActivity("DNC Server Shutdown");
    // Only the server's own windows: an editor window that happens to have
    // "DNC-" in its caption is the user's.
    std::vector<TEditorWindowModel*> open = OpenWindows();
    for (auto it = open.rbegin(); it != open.rend(); ++it) bench_.CloseWindow(**it);
    own_ = OpenWindows();
}

}  // namespace nv
