#include "machine/core/setup_store.h"

#include <algorithm>
#include <cstdlib>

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

const SpinRange EOFTimeRange{0, 9999}, CdelayRange{0, 999}, LdelayRange{0, 999}, XoffTimeRange{1, 9999},
    MfileDelayRange{1, 9999}, RtsDelayRange{0, 9999}, RemoteDelayRange{0, 9999};

namespace {

constexpr int kPorts = 256;

// The machine folders' default: a folder under the user's home.
std::string DefaultMachineFolder() {
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/KOVAD";
}

int Clamp(int v, SpinRange r) { return std::min(std::max(v, r.Min), r.Max); }
int IndexOr(int v, int count, int def) { return v >= 0 && v < count ? v : def; }

class SectionReader {
public:
    SectionReader(const IniDocument& d, const std::string& s) : d_(d), s_(s) {}
    std::string Str(const char* key, const std::string& def) const { return d_.Get(s_, key, def); }
    int Int(const char* key, int def) const {
        std::string v = d_.Get(s_, key, "");
        return v.empty() ? def : StrToIntDef(v, def);
    }
    bool Bool(const char* key, bool def) const { return Int(key, def ? 1 : 0) != 0; }
    template <size_t N>
    int Item(const char* key, const char* def, const char* const (&items)[N]) const {
        std::string v = Str(key, def);
        for (size_t i = 0; i < N; ++i)
            if (v == items[i]) return static_cast<int>(i);
        return -1;
    }

private:
    const IniDocument& d_;
    const std::string& s_;
};

template <size_t N>
std::string ItemText(int index, const char* const (&items)[N]) {
    return index >= 0 && index < static_cast<int>(N) ? items[index] : "";
}

std::string B(bool v) { return v ? "1" : "0"; }
std::string I(int v) { return std::to_string(v); }

}  // namespace

TZVXSetupDlg::TZVXSetupDlg() {
    c_.DirUPL = c_.DirDNL = c_.DirLS = DefaultMachineFolder();
    c_.Arctype[5] = true;
}

void TZVXSetupDlg::LoadMachineSettings(const std::string& name) {
    if (name.empty()) return;
    SettingsModified = false;
    IniDocument doc = IniFile(MachinesIniPath).Load();
    SectionReader r(doc, name);
    TSetupControls& c = c_;
    int mtype = r.Int("MTYPE", 1);
    c.MachType = mtype >= 1 && mtype <= 4 ? mtype - 1 : 0;
    c.Babs = r.Int("ABSINC", 1) == 1;
    c.Binc = !c.Babs;
    int format = r.Int("FORMAT", 1);
    if (format < 1 || format > 4) format = 1;
    c.Bdecimal = format == 1;
    c.BLzeros = format == 2;
    c.BTzeros = format == 3;
    c.BLTzeros = format == 4;
    c.Digl = r.Str("DIGL", "3");
    c.Digr = r.Str("DIGR", "4");
    c.Lformat = IndexOr(r.Int("LXFORMAT", 3), 4, 3);
    int arc = r.Int("ARCTYPE", 5);
    if (arc < 1 || arc > 6) arc = 6;
    c.Arctype.fill(false);
    c.Arctype[static_cast<size_t>(arc)] = true;
    c.Eddesc = r.Str("DESCRIPTION", "");
    c.RapCode = r.Str("RAPCODE", "G00");
    c.Lincode = r.Str("LINCODE", "G01");
    c.CWcode = r.Str("CWCODE", "G02");
    c.CCwcode = r.Str("CCWCODE", "G03");
    c.Bseq = r.Int("SEQOUT", 1) == 1;
    c.StartSeq = r.Str("STARTSEQ", "10");
    c.FeedDigits = r.Str("FDIGITS", "2");
    c.Bred = r.Bool("REDUN", false);
    c.CmtStart = r.Str("CMTSTART", "(");
    c.CmtEnd = r.Str("CMTEND", ")");
    c.ProgID = r.Str("PROGID", "O");

    c.Defext = r.Str("DEFEXT", "TAP");
    c.DirUPL = r.Str("DEFUPL", DefaultMachineFolder());
    c.DirDNL = r.Str("DEFDNL", DefaultMachineFolder());
    c.DirLS = r.Str("DIRLS", DefaultMachineFolder());
    c.CBUseDEFTAPEDIR = r.Bool("USEDEFTAPEDIR", false);
    c.CBForceUpload = r.Bool("FUDIR", true);
    c.CBforceDownload = r.Bool("FDDIR", true);
    c.CBForceloadsave = r.Bool("FLSDIR", true);

    TNcUtilityOptions& u = c.Utility;
    u.snum = r.Str("RSSEQST", "10");
    u.nincr = r.Str("RSINCR", "10");
    u.maxdig = r.Str("RSMAXDIG", "4");
    u.Seqchrs = r.Str("RSSEQCHR", "N/");
    u.skpchrs = r.Str("RSSKPCHR", "<(%=$#OE\\^@:");
    u.lzeros = r.Bool("RSLZEROS", false);
    u.Bfrom = r.Str("CLBFROM", "");
    u.Bto = r.Str("CLBTO", "");
    u.Efrom = r.Str("CLEFROM", "");
    u.Eto = r.Str("CLETO", "");
    u.Amount = r.Str("ARAMOUNT", "1.0");
    u.ArithRegs = r.Str("ARREGSTR", "XYZIJKR");
    int op = r.Int("AROPPR", 1);
    if (op >= 1 && op <= 4) u.AroPpr = op;
    u.Regorder = r.Str("MCREGORDER", "NGXYZRFSTHM");
    u.tabw = r.Str("MCTABW", "10");
    u.Cbrefreg = r.Bool("RFBFREGS", true);
    u.Cbgcode = r.Bool("RFBCGHG", true);
    u.Cbcmt = r.Bool("RFBCHGCMT", true);
    u.Cbusesub = r.Bool("RFBUSESUB", true);
    u.ReformatRegs = r.Str("RFREGS", "XYZIJKRF");
    LoadedMachineName = r.Str("Nmname", "");
    u.ReformatTarget = LoadedMachineName;  // the preselection of the reformat target
    for (int i = 1; i <= 21; ++i) {
        u.SubstOld[static_cast<size_t>(i)] = r.Str(("RFSUBO" + I(i)).c_str(), "").substr(0, 80);
        u.SubstNew[static_cast<size_t>(i)] = r.Str(("RFSUBN" + I(i)).c_str(), "").substr(0, 80);
    }
    for (int i = 1; i <= 9; ++i) u.FcOpt[static_cast<size_t>(i)] = r.Bool(("FCOPT" + I(i)).c_str(), false);

    c.Hubnum = IndexOr(r.Int("HUB", 0), 5, 0);
    int port = r.Int("PORT", 0);
    c.Portnum = port >= 1 && port <= kPorts ? port - 1 : -1;
    c.Baudnum = r.Item("BAUD", "4800", BaudItems);
    c.Bitsnum = r.Item("DATABITS", "7", DataBitsItems);
    std::string parity = r.Str("PARITY", "E");
    for (int i = 0; i < 5; ++i)
        if (!parity.empty() && parity[0] == ParityItems[i][0]) c.Paritynum = i;
    c.Sbitsnum = r.Item("STOPBITS", "2", StopBitsItems);
    c.Hdwhand = false;
    switch (r.Int("FLOW", 0)) {
        case 0: c.Xonxoff = 1; break;
        case 1: c.Xonxoff = 0; break;
        case 2: c.Xonxoff = 1; c.Hdwhand = true; break;
        case 3: c.Xonxoff = 0; c.Hdwhand = true; break;
        case 4: c.Xonxoff = 2; break;
        case 5: c.Xonxoff = 3; break;
        default: break;
    }
    c.Hdwhand = r.Bool("HDWHAND", c.Hdwhand);
    c.duplex = r.Bool("ECHO", true);
    c.autolf = r.Bool("AUTOLF", true);
    c.Ansiemu = r.Bool("ANSI", true);
    c.Tapecode = IndexOr(r.Int("TCODE", 2), 3, 2);
    c.llen = r.Str("LLEN", "0");
    c.Sendinit = r.Str("SINIT", "");
    c.Startsend = r.Str("SSEND", "");
    c.Endsend = r.Str("ESEND", "");
    c.Startrecv = r.Str("SRECV", "");
    c.Endrecv = r.Str("ERECV", "");
    c.CBStripBlanks = r.Bool("STRIPBLANK", false);
    c.CBStripLfs = r.Bool("STRIPLFS", false);
    c.CBRunFclean = r.Bool("RUNFCLEAN", false);
    c.crin = IndexOr(r.Int("CRIN", 2), 4, 2);
    c.Lfin = IndexOr(r.Int("LFIN", 2), 4, 2);
    c.Crout = IndexOr(r.Int("CROUT", 2), 4, 2);
    c.LFout = IndexOr(r.Int("LFOUT", 2), 4, 2);
    c.xonwait = r.Bool("XONWAIT", false);
    c.xonwait1 = r.Bool("XONWAIT1", false);
    c.Mproto = IndexOr(r.Int("PROTOCOL", 0), 5, 0);
    c.Edtype = IndexOr(r.Int("DTYPE", 0), 5, 0);
    c.EOFTime = Clamp(r.Int("EOFTIME", 10), EOFTimeRange);
    c.Cdelay = Clamp(r.Int("CDELAY", 0), CdelayRange);
    c.Ldelay = Clamp(r.Int("LDELAY", 0), LdelayRange);
    c.XoffTime = Clamp(r.Int("XOFFTIME", 1), XoffTimeRange);
    c.MfileDelay = Clamp(r.Int("MFILEDELAY", 1), MfileDelayRange);
    c.dropRTSDelay = Clamp(r.Int("DROPRTSDELAY", 0), RtsDelayRange);
    c.KeepRTSDelay = Clamp(r.Int("KEEPRTSDELAY", 0), RtsDelayRange);
    c.CBDFTask = r.Bool("DFTASK", false);
    c.EStartSend = r.Str("RMTSTARTSEND", "SND");
    c.EStartRecv = r.Str("RMTSTARTRECV", "RCV");
    c.EStartDir = r.Str("RMTSTARTDIR", "DIR");
    c.EStartPath = r.Str("RMTSTARTPATH", "PTH");
    c.EStartMSG = r.Str("RMTSTARTMSG", "MSG");
    c.Eendsend = r.Str("RMTENDSEND", ")");
    c.EEndRecv = r.Str("RMTENDRECV", ")");
    c.EEndDir = r.Str("RMTENDDIR", ")");
    c.Eendpath = r.Str("RMTENDPATH", ")");
    c.Eendmsg = r.Str("RMTENDMSG", ")");
    c.Sdelay = Clamp(r.Int("RMTSDELAY", 30), RemoteDelayRange);
    c.Rdelay = Clamp(r.Int("RMTRDELAY", 30), RemoteDelayRange);
    c.Ddelay = Clamp(r.Int("RMTDDELAY", 30), RemoteDelayRange);
    c.CBOverwrite = r.Bool("RMTOVERWRITE", false);
    FirstReceiveFolderUse = FirstSendFolderUse = FirstOpenFolderUse = true;
    loaded_ = name;
}

bool TZVXSetupDlg::SaveMachineSettings(const std::string& name) {
    if (name.empty()) return false;
    const TSetupControls& c = c_;
    const TNcUtilityOptions& u = c.Utility;
    std::vector<std::pair<std::string, std::string>> v = {
        {"MTYPE", I(c.MachType + 1)}, {"ABSINC", c.Babs ? "1" : "2"}, {"FORMAT", I(GetNumberFormat())},
        {"DIGL", c.Digl}, {"DIGR", c.Digr}, {"LXFORMAT", I(c.Lformat)}, {"ARCTYPE", I(GetArcType())},
        {"DESCRIPTION", c.Eddesc}, {"RAPCODE", c.RapCode}, {"LINCODE", c.Lincode}, {"CWCODE", c.CWcode},
        {"CCWCODE", c.CCwcode}, {"SEQOUT", B(c.Bseq)}, {"STARTSEQ", c.StartSeq}, {"FDIGITS", c.FeedDigits},
        {"REDUN", B(c.Bred)}, {"CMTSTART", c.CmtStart}, {"CMTEND", c.CmtEnd}, {"PROGID", c.ProgID},
        {"DEFEXT", c.Defext}, {"DEFUPL", c.DirUPL}, {"DEFDNL", c.DirDNL}, {"DIRLS", c.DirLS},
        {"USEDEFTAPEDIR", B(c.CBUseDEFTAPEDIR)}, {"RSSEQST", u.snum}, {"RSINCR", u.nincr},
        {"RSMAXDIG", u.maxdig}, {"RSSEQCHR", u.Seqchrs}, {"RSSKPCHR", u.skpchrs}, {"RSLZEROS", B(u.lzeros)},
        {"CLBFROM", u.Bfrom}, {"CLBTO", u.Bto}, {"CLEFROM", u.Efrom}, {"CLETO", u.Eto},
        {"ARAMOUNT", u.Amount}, {"ARREGSTR", u.ArithRegs}, {"AROPPR", I(u.AroPpr)},
        {"MCREGORDER", u.Regorder}, {"MCTABW", u.tabw}, {"RFBFREGS", B(u.Cbrefreg)}, {"RFBCGHG", B(u.Cbgcode)},
        {"RFBCHGCMT", B(u.Cbcmt)}, {"RFBUSESUB", B(u.Cbusesub)}, {"RFREGS", u.ReformatRegs},
        {"Nmname", u.ReformatTarget}};
    for (int i = 1; i <= 21; ++i) {
        v.emplace_back("RFSUBO" + I(i), u.SubstOld[static_cast<size_t>(i)]);
        v.emplace_back("RFSUBN" + I(i), u.SubstNew[static_cast<size_t>(i)]);
    }
    for (int i = 1; i <= 9; ++i) v.emplace_back("FCOPT" + I(i), B(u.FcOpt[static_cast<size_t>(i)]));
    std::string flow;
    switch (c.Xonxoff) {
        case 0: flow = c.Hdwhand ? "3" : "1"; break;
        case 1: flow = c.Hdwhand ? "2" : "0"; break;
        case 2: flow = "4"; break;
        case 3: flow = "5"; break;
        default: break;
    }
    std::vector<std::pair<std::string, std::string>> comm = {
        {"HUB", I(c.Hubnum)}, {"PORT", I(c.Portnum >= 0 ? c.Portnum + 1 : 0)},
        {"BAUD", ItemText(c.Baudnum, BaudItems)}, {"DATABITS", ItemText(c.Bitsnum, DataBitsItems)},
        {"PARITY", ItemText(c.Paritynum, ParityItems).substr(0, 1)}, {"STOPBITS", ItemText(c.Sbitsnum, StopBitsItems)},
        {"HDWHAND", B(c.Hdwhand)}, {"FLOW", flow}, {"ECHO", B(c.duplex)}, {"AUTOLF", B(c.autolf)},
        {"ANSI", B(c.Ansiemu)}, {"FUDIR", B(c.CBForceUpload)}, {"FDDIR", B(c.CBforceDownload)},
        {"FLSDIR", B(c.CBForceloadsave)}, {"LLEN", c.llen}, {"TCODE", I(c.Tapecode)}, {"SINIT", c.Sendinit},
        {"SSEND", c.Startsend}, {"ESEND", c.Endsend}, {"SRECV", c.Startrecv}, {"ERECV", c.Endrecv},
        {"STRIPBLANK", B(c.CBStripBlanks)}, {"STRIPLFS", B(c.CBStripLfs)}, {"RUNFCLEAN", B(c.CBRunFclean)},
        {"CRIN", I(c.crin)}, {"LFIN", I(c.Lfin)}, {"CROUT", I(c.Crout)}, {"LFOUT", I(c.LFout)},
        {"XONWAIT", B(c.xonwait)}, {"XONWAIT1", B(c.xonwait1)}, {"PROTOCOL", I(c.Mproto)}, {"DTYPE", I(c.Edtype)},
        {"EOFTIME", I(c.EOFTime)}, {"CDELAY", I(c.Cdelay)}, {"LDELAY", I(c.Ldelay)}, {"XOFFTIME", I(c.XoffTime)},
        {"MFILEDELAY", I(c.MfileDelay)}, {"DROPRTSDELAY", I(c.dropRTSDelay)}, {"KEEPRTSDELAY", I(c.KeepRTSDelay)},
        {"DFTASK", B(c.CBDFTask)}, {"RMTSTARTSEND", c.EStartSend}, {"RMTSTARTRECV", c.EStartRecv},
        {"RMTSTARTDIR", c.EStartDir}, {"RMTSTARTPATH", c.EStartPath}, {"RMTSTARTMSG", c.EStartMSG},
        {"RMTENDSEND", c.Eendsend}, {"RMTENDRECV", c.EEndRecv}, {"RMTENDDIR", c.EEndDir},
        {"RMTENDPATH", c.Eendpath}, {"RMTENDMSG", c.Eendmsg}, {"RMTSDELAY", I(c.Sdelay)},
        {"RMTRDELAY", I(c.Rdelay)}, {"RMTDDELAY", I(c.Ddelay)}, {"RMTOVERWRITE", B(c.CBOverwrite)}};
    v.insert(v.end(), comm.begin(), comm.end());
    IniFile file(MachinesIniPath);
    IniDocument doc = file.Load();
    for (const auto& [k, val] : v) doc.Set(name, k, val);  // refused text raises before anything is written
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
    const SpinRange* range;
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

int TZVXSetupDlg::GetNumberFormat() const {
    if (c_.BLzeros) return 2;
    if (c_.BTzeros) return 3;
    if (c_.BLTzeros) return 4;
    return 1;
}

int TZVXSetupDlg::GetArcType() const {
    for (int i = 1; i <= 6; ++i)
        if (c_.Arctype[static_cast<size_t>(i)]) return i;
    return 0;
}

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

bool TZVXSetupDlg::CheckDefaultFolders() {
    if (!c_.CBUseDEFTAPEDIR) {
        EnsureFolder(c_.DirUPL, "Default Upload", false);
        EnsureFolder(c_.DirDNL, "Default Download", false);
        EnsureFolder(c_.DirLS, "Default Load/Save", false);
    }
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

bool TZVXSetupDlg::ImportMachine(const ZvsImportPlan& plan, const std::string& newName) {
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
