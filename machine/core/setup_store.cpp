#include "machine/core/setup_store.h"

#include "machine/core/setup_keys.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/files.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_box.h"
#include "platform/base/number_format.h"
#include "platform/base/strings.h"
#include "shell/core/shared_vars.h"

namespace nv {

using namespace platform;

const char* const BaudItems[11] = {"110", "300", "600", "1200", "2400", "4800",
                                   "9600", "19200", "38400", "57600", "115200"};
const char* const DataBitsItems[5] = {"4", "5", "6", "7", "8"};
const char* const ParityItems[5] = {"None", "Odd", "Even", "Mark", "Space"};
const char* const StopBitsItems[3] = {"1", "1.5", "2"};
const char* const XonXoffItems[4] = {"Send/Recv", "None", "Send", "Receive"};

const TSpinRange EOFTimeRange{0, 9999}, CdelayRange{0, 999}, LdelayRange{0, 999}, XoffTimeRange{1, 9999},
    MfileDelayRange{1, 9999}, RtsDelayRange{0, 9999}, RemoteDelayRange{0, 9999};

namespace {

constexpr int kPorts = 256;

int Clamp(int v, TSpinRange r) { return std::min(std::max(v, r.Min), r.Max); }
int IndexOr(int v, int count, int def) { return v >= 0 && v < count ? v : def; }

class SectionReader : public TSetupKeyReader {
public:
    SectionReader(const IniDocument& d, const std::string& s) : d_(d), s_(s) {}
    std::string Str(const std::string& key, const std::string& def) const override { return d_.Get(s_, key, def); }
    int Int(const std::string& key, int def) const override {
        std::string v = d_.Get(s_, key, "");
        return v.empty() ? def : StrToIntDef(v, def);
    }

private:
    const IniDocument& d_;
    const std::string& s_;
};

}  // namespace

TZVXSetupDlg::TZVXSetupDlg() {
    c_.DirUPL = c_.DirDNL = c_.DirLS = DefaultMachineFolder();
    c_.Arctype[5] = true;
}

void TZVXSetupDlg::LoadMachineSettings(const std::string& name) {
    if (name.empty()) return;
    SettingsModified = false;
    IniDocument doc = IniFile(MachinesIniPath).Load();
    LoadSetupKeys(c_, SectionReader(doc, name));
    FirstReceiveFolderUse = FirstSendFolderUse = FirstOpenFolderUse = true;
    loaded_ = name;
}

bool TZVXSetupDlg::SaveMachineSettings(const std::string& name) {
    if (name.empty()) return false;
    IniFile file(MachinesIniPath);
    IniDocument doc = file.Load();
    for (const auto& [k, val] : SaveSetupKeys(c_)) doc.Set(name, k, val);  // refused text raises before anything is written
    file.Save(doc);
    SettingsModified = false;
    return true;
}

namespace {

// The record's fields and the controls they stand in, by kind: a list's item
// index (one outside the list selects nothing), a spin edit's value (kept
// within its range), a check box, a text.
struct ListField {
    int32_t MachComRec::*rec;
    int TSetupControls::*ctl;
    int count;
};
struct SpinField {
    int32_t MachComRec::*rec;
    int TSetupControls::*ctl;
    const TSpinRange* range;
};
struct FlagField {
    int32_t MachComRec::*rec;
    bool TSetupControls::*ctl;
};
struct TextField {
    std::string MachComRec::*rec;
    std::string TSetupControls::*ctl;
};

using R = MachComRec;
using C = TSetupControls;

const ListField kListFields[] = {
    {&R::Hub, &C::Hubnum, 5},        {&R::Port, &C::Portnum, kPorts},  {&R::Baud, &C::Baudnum, 11},
    {&R::DataBits, &C::Bitsnum, 5},  {&R::Parity, &C::Paritynum, 5},   {&R::StopBits, &C::Sbitsnum, 3},
    {&R::XonXoff, &C::Xonxoff, 4},   {&R::TapeCode, &C::Tapecode, 3},  {&R::CrIn, &C::crin, 4},
    {&R::LfIn, &C::Lfin, 4},         {&R::CrOut, &C::Crout, 4},        {&R::LfOut, &C::LFout, 4},
    {&R::Protocol, &C::Mproto, 5},   {&R::DeviceType, &C::Edtype, 5}};
const SpinField kSpinFields[] = {
    {&R::EofTimeout, &C::EOFTime, &EOFTimeRange},       {&R::CharDelay, &C::Cdelay, &CdelayRange},
    {&R::LineDelay, &C::Ldelay, &LdelayRange},          {&R::MultiFileDelay, &C::MfileDelay, &MfileDelayRange},
    {&R::DropRtsDelay, &C::dropRTSDelay, &RtsDelayRange}, {&R::KeepRtsDelay, &C::KeepRTSDelay, &RtsDelayRange},
    {&R::XoffTimeout, &C::XoffTime, &XoffTimeRange},    {&R::RemoteSendDelay, &C::Sdelay, &RemoteDelayRange},
    {&R::RemoteRecvDelay, &C::Rdelay, &RemoteDelayRange}, {&R::RemoteDirDelay, &C::Ddelay, &RemoteDelayRange}};
const FlagField kFlagFields[] = {
    {&R::RtsCts, &C::Hdwhand},
    {&R::XonWaitSend, &C::xonwait},
    {&R::XonWaitReceive, &C::xonwait1},
    {&R::LocalEcho, &C::duplex},
    {&R::AutoLf, &C::autolf},
    {&R::UploadFolderFirst, &C::CBForceUpload},
    {&R::DownloadFolderFirst, &C::CBforceDownload},
    {&R::LoadSaveFolderFirst, &C::CBForceloadsave},
    {&R::RemoteOverwrite, &C::CBOverwrite},
    {&R::DftAsk, &C::CBDFTask},
    {&R::UseDefaultTapeFolder, &C::CBUseDEFTAPEDIR},
    {&R::AnsiCodes, &C::Ansiemu}};
const TextField kTextFields[] = {
    {&R::RemoteSendStart, &C::EStartSend}, {&R::RemoteSendEnd, &C::Eendsend},
    {&R::RemoteRecvStart, &C::EStartRecv}, {&R::RemoteRecvEnd, &C::EEndRecv},
    {&R::RemoteDirStart, &C::EStartDir},   {&R::RemoteDirEnd, &C::EEndDir},
    {&R::RemotePathStart, &C::EStartPath}, {&R::RemotePathEnd, &C::Eendpath},
    {&R::RemoteMsgStart, &C::EStartMSG},   {&R::RemoteMsgEnd, &C::Eendmsg},
    {&R::SendInit, &C::Sendinit},          {&R::SendStart, &C::Startsend},
    {&R::SendEnd, &C::Endsend},            {&R::RecvStart, &C::Startrecv},
    {&R::RecvEnd, &C::Endrecv}};

}  // namespace

void TZVXSetupDlg::MachineSettingsToRecord(MachComRec& rec, bool toControls) {
    TSetupControls& c = c_;
    if (!toControls) {
        for (const ListField& f : kListFields) rec.*f.rec = c.*f.ctl;
        for (const SpinField& f : kSpinFields) rec.*f.rec = c.*f.ctl;
        for (const FlagField& f : kFlagFields) rec.*f.rec = c.*f.ctl;
        for (const TextField& f : kTextFields) rec.*f.rec = c.*f.ctl;
        int ll;
        rec.LeaderLength = TryStrToInt(c.llen, ll) ? ll : 0;
        return;
    }
    for (const ListField& f : kListFields) c.*f.ctl = IndexOr(rec.*f.rec, f.count, -1);
    for (const SpinField& f : kSpinFields) c.*f.ctl = Clamp(rec.*f.rec, *f.range);
    for (const FlagField& f : kFlagFields) c.*f.ctl = rec.*f.rec != 0;
    for (const TextField& f : kTextFields) c.*f.ctl = rec.*f.rec;
    c.llen = std::to_string(rec.LeaderLength);
}

int TZVXSetupDlg::GetNumberFormat() const { return NumberFormatOf(c_); }

int TZVXSetupDlg::GetArcType() const { return ArcTypeOf(c_); }

void TZVXSetupDlg::RevertEdits() {
    if (!loaded_.empty()) LoadMachineSettings(loaded_);
}

void TZVXSetupDlg::ReloadMachineList() {
    mnames_ = ListMachines(MachinesIniPath, true);
    mnameIndex_ = -1;
}

void TZVXSetupDlg::SelectInList(const std::string& name) {
    mnameIndex_ = -1;
    for (size_t i = 0; i < mnames_.size(); ++i)
        if (SameText(mnames_[i], name)) {
            mnameIndex_ = static_cast<int>(i);
            break;
        }
}

void TZVXSetupDlg::UpdateFormatControls() {
    TFormatControlState s;
    int t = c_.MachType;
    bool millOrLathe = t == 0 || t == 1;
    if (t == 2) {
        s.AbsCaption = "Mill";
        s.IncCaption = "Lathe";
        s.CoordGroupCaption = "DXF File Mode";
    }
    s.CoordinateMode = t >= 0 && t <= 2;
    s.NumberFormat = s.ArcsAndCodes = s.SequenceAndFeed = millOrLathe;
    s.LatheXFormat = t == 1;
    format_ = s;
}

namespace {

// A folder the program chose itself (a new install's default, or the
// default NC-code folder the "D" buttons give) is made without a question:
// the user never named it. A folder the user typed is asked about.
bool ProgramChosenFolder(const std::string& folder) {
    const std::string f = ExcludeTrailingPathDelimiter(folder);
    if (f.empty()) return false;
    for (const std::string& d : {DefaultMachineFolder(), DefaultTapeFolder})
        if (!d.empty() && f == ExcludeTrailingPathDelimiter(d)) return true;
    return false;
}

}  // namespace

bool TZVXSetupDlg::CheckDefaultFolders() {
    if (c_.CBUseDEFTAPEDIR) return true;
    const std::pair<const std::string*, const char*> folders[] = {
        {&c_.DirUPL, "Default Upload"}, {&c_.DirDNL, "Default Download"}, {&c_.DirLS, "Default Load/Save"}};
    // An empty field names no folder: there is nothing to make.
    for (const auto& [folder, title] : folders)
        if (!folder->empty()) EnsureFolder(*folder, title, ProgramChosenFolder(*folder));
    return true;
}

namespace {

// Runs a change of the machine list; a refused one is shown as an error box.
template <typename F>
bool Reported(F change) {
    try {
        change();
        return true;
    } catch (const EMachineDefinitions& e) {
        MessageDlg(e.Message(), MsgDlgType::mtError, mbOK);
        return false;
    }
}

}  // namespace

bool TZVXSetupDlg::QuerySaveOrReselect() {
    if (QuerySaveMachine()) return true;
    SelectInList(CurrentMachine);
    return false;
}

bool TZVXSetupDlg::QuerySaveMachine() {
    if (!SettingsModified) return true;
    if (MessageDlg("Save Current Machine Settings?", MsgDlgType::mtInformation, mbYesNo) != mrYes) return false;
    SaveMachineSettings(CurrentMachine);
    SettingsModified = false;
    return true;
}

void TZVXSetupDlg::FormActivate() {
    ReloadMachineList();
    c_.Lformat = 0;
    SelectInList(CurrentMachine);
    LoadMachineSettings(CurrentMachine);
    UpdateFormatControls();
    SettingsModified = false;
}

bool TZVXSetupDlg::SelectMachine(const std::string& name) {
    if (!QuerySaveOrReselect()) return false;
    CurrentMachine = name;
    SelectInList(name);
    LoadMachineSettings(name);
    UpdateFormatControls();
    SettingsModified = false;
    return true;
}

bool TZVXSetupDlg::OKBtnClick() {
    SaveMachineSettings(CurrentMachine);
    CheckDefaultFolders();
    return QuerySaveMachine();
}

bool TZVXSetupDlg::AddMachine(const std::string& name) {
    if (!QuerySaveOrReselect()) return false;
    if (!Reported([&] { RegisterMachineName(MachinesIniPath, name); })) return false;
    ReloadMachineList();
    // The new machine takes the settings shown; a list that shows nothing
    // (the first machine of a fresh install) shows the default it will be
    // saved with.
    TSetupControls defaults;
    LoadSetupKeys(defaults, SectionReader(IniDocument{}, name));
    for (int TSetupControls::*list : {&TSetupControls::Baudnum, &TSetupControls::Bitsnum, &TSetupControls::Paritynum,
                                      &TSetupControls::Sbitsnum, &TSetupControls::Hubnum, &TSetupControls::Xonxoff,
                                      &TSetupControls::Tapecode, &TSetupControls::crin, &TSetupControls::Lfin,
                                      &TSetupControls::Crout, &TSetupControls::LFout, &TSetupControls::Mproto,
                                      &TSetupControls::Edtype})
        if (c_.*list < 0) c_.*list = defaults.*list;
    for (std::string TSetupControls::*folder : {&TSetupControls::DirUPL, &TSetupControls::DirDNL, &TSetupControls::DirLS})
        if ((c_.*folder).empty()) c_.*folder = defaults.*folder;
    CurrentMachine = name;
    SelectInList(name);
    return true;
}

bool TZVXSetupDlg::RenameMachine(const std::string& newName) {
    std::string oldName = CurrentMachine;
    if (!QuerySaveOrReselect()) return false;
    if (newName == "New Machine") return false;
    if (!Reported([&] { RenameMachineDefinition(MachinesIniPath, oldName, newName); })) return false;
    CurrentMachine = newName;
    ReloadMachineList();
    SelectInList(newName);
    CheckDefaultFolders();
    SaveMachineSettings(newName);
    loaded_ = newName;
    return true;
}

bool TZVXSetupDlg::DeleteMachine(const std::string& name, bool ask) {
    if (ask && MessageDlg("Delete Current Machine ?", MsgDlgType::mtConfirmation, mbYesNo) != mrYes) return false;
    DeleteMachineDefinition(MachinesIniPath, name);
    ReloadMachineList();
    SettingsModified = false;
    if (SameText(name, CurrentMachine)) {
        if (mnames_.empty()) {
            CurrentMachine.clear();
        } else {
            SelectMachine(mnames_.front());
        }
    }
    return true;
}

bool TZVXSetupDlg::ImportMachine(const TZvsImportPlan& plan, const std::string& newName) {
    if (!QuerySaveOrReselect()) return false;
    if (!Reported([&] { ImportMachineSettings(MachinesIniPath, newName, plan); })) return false;
    CurrentMachine = newName;
    ReloadMachineList();
    SelectInList(newName);
    LoadMachineSettings(newName);
    UpdateFormatControls();
    return true;
}

bool TZVXSetupDlg::ExportMachine(const std::string& zvsPath) {
    std::string machine = mnameIndex_ >= 0 ? mnames_[static_cast<size_t>(mnameIndex_)] : CurrentMachine;
    ExportMachineSettings(MachinesIniPath, machine, zvsPath);
    MessageDlg("File: " + zvsPath + " - Saved", MsgDlgType::mtInformation, mbOK);
    return true;
}

TZVXSetupDlg& ZVXSetupDlg() {
    static TZVXSetupDlg dlg;
    return dlg;
}

}  // namespace nv
