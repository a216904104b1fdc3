#include "machine/core/setup_keys.h"

#include <algorithm>

#include "machine/core/setup_test_port.h"
#include "platform/base/files.h"
#include "platform/base/number_format.h"
#include "platform/base/strings.h"
#include "shell/core/shared_vars.h"

namespace nv {

using platform::SameText;

namespace {

constexpr int kPorts = 256;

const char* const kMachTypes[] = {"Mill", "Lathe", "DXF File", "Not Used"};
const char* const kLatheX[] = {"Out 2' Dia as X2.0", "Out 2' Dia as X1.0", "Out 2' Dia as X-1.0",
                               "Out 2' Dia as X-2.0"};
const char* const kHubs[] = {"Std. PC Ports", "Hub #1", "Hub #2", "Hub #3", "Hub #4"};
// TCODE 1 is ISO with even parity and 2 plain ASCII (what the send file
// does with each, and what stored machines hold): the names follow that.
const char* const kTapeCodes[] = {"EIA", "ISO", "ASCII"};
const char* const kCrLf[] = {"Add<Cr>Before", "Add<Lf>After", "None", "Strip"};
const char* const kProtocols[] = {"ASCII", "XMODEM", "YMODEM", "ZMODEM", "KERMIT"};
const char* const kDeviceTypes[] = {"Machine Control/Hub", "Terminal on DNC-8 Hub", "Shop Terminal",
                                    "Remote CNC Control", "Direct File Transfer (DFT)"};
const char* const kArcTexts[] = {"",
                                 "Distance From Tool to Arc Center",
                                 "Distance From Arc Center to Tool",
                                 "Un-Signed Incremental Diatance",
                                 "Absolute Arc Center Coordinates ",
                                 "Radius of Arc \"R\" Values ",
                                 "Use Linear Moves for Arcs "};

std::string B(bool v) { return v ? "1" : "0"; }
std::string I(int v) { return std::to_string(v); }

std::string ItemAt(const char* const* items, int count, int index) {
    return items && index >= 0 && index < count ? items[index] : std::string();
}

std::string NumberFormatText(const TSetupControls& c) {
    if (c.Bdecimal) return "Decimal";
    if (c.BLzeros) return "Leading Zeros";
    if (c.BTzeros) return "Trailing Zeros";
    if (c.BLTzeros) return "Leading/Trailing Zeros";
    return std::string();
}

void LoadFlow(TSetupControls& c, const TSetupKeyReader& r) {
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
}

std::string SaveFlow(const TSetupControls& c) {
    switch (c.Xonxoff) {
        case 0: return c.Hdwhand ? "3" : "1";
        case 1: return c.Hdwhand ? "2" : "0";
        case 2: return "4";
        case 3: return "5";
        default: return "";
    }
}

using K = TSetupKeyKind;
using F = TSetupKeyFlag;
using C = TSetupControls;

#define NV_FIELD(expr) +[](C & c, [[maybe_unused]] size_t i) -> auto& { return c.expr; }

const TSetupKey kKeys[] = {
    {.Key = "MTYPE", .Kind = K::skSpecial, .Field = NV_FIELD(MachType), .ItemCount = 4, .ReportLabel = "Machine Type",
     .ReportItems = kMachTypes,
     .Load = [](C& c, const TSetupKeyReader& r) {
         int t = r.Int("MTYPE", 1);
         c.MachType = t >= 1 && t <= 4 ? t - 1 : 0;
     },
     .Save = [](const C& c) { return I(c.MachType + 1); }},
    {.Key = "ABSINC", .Kind = K::skSpecial, .ReportLabel = "Coordinate Mode",
     .Load = [](C& c, const TSetupKeyReader& r) {
         c.Babs = r.Int("ABSINC", 1) == 1;
         c.Binc = !c.Babs;
     },
     .Save = [](const C& c) { return std::string(c.Babs ? "1" : "2"); },
     .ReportValue = [](const C& c) { return std::string(c.Babs ? "Absolute" : "Incremental"); }},
    {.Key = "FORMAT", .Kind = K::skSpecial, .ReportLabel = "Number Format",
     .Load = [](C& c, const TSetupKeyReader& r) {
         int f = r.Int("FORMAT", 1);
         if (f < 1 || f > 4) f = 1;
         c.Bdecimal = f == 1;
         c.BLzeros = f == 2;
         c.BTzeros = f == 3;
         c.BLTzeros = f == 4;
     },
     .Save = [](const C& c) { return I(NumberFormatOf(c)); },
     .ReportValue = NumberFormatText},
    {.Key = "DIGL", .Kind = K::skText, .Field = NV_FIELD(Digl), .Default = "3",
     .ReportLabel = "Digits Left of The Decimal"},
    {.Key = "DIGR", .Kind = K::skText, .Field = NV_FIELD(Digr), .Default = "4",
     .ReportLabel = "Digits Right of The Decimal"},
    {.Key = "LXFORMAT", .Kind = K::skIndex, .Field = NV_FIELD(Lformat), .Default = "3", .ItemCount = 4,
     .ReportLabel = "Lathe -X- Format", .ReportItems = kLatheX},
    {.Key = "ARCTYPE", .Kind = K::skSpecial, .ReportLabel = "Arc Center Type",
     .Load = [](C& c, const TSetupKeyReader& r) {
         int arc = r.Int("ARCTYPE", 5);
         if (arc < 1 || arc > 6) arc = 6;
         c.Arctype.fill(false);
         c.Arctype[static_cast<size_t>(arc)] = true;
     },
     .Save = [](const C& c) { return I(ArcTypeOf(c)); },
     .ReportValue = [](const C& c) { return std::string(kArcTexts[ArcTypeOf(c)]); }},
    {.Key = "DESCRIPTION", .Kind = K::skText, .Field = NV_FIELD(Eddesc)},
    {.Key = "RAPCODE", .Kind = K::skText, .Field = NV_FIELD(RapCode), .Default = "G00",
     .ReportLabel = "-G- Code For Rapid"},
    {.Key = "LINCODE", .Kind = K::skText, .Field = NV_FIELD(Lincode), .Default = "G01",
     .ReportLabel = "-G- Code For Linear"},
    {.Key = "CWCODE", .Kind = K::skText, .Field = NV_FIELD(CWcode), .Default = "G02",
     .ReportLabel = "-G- Code For Clockwise"},
    {.Key = "CCWCODE", .Kind = K::skText, .Field = NV_FIELD(CCwcode), .Default = "G03",
     .ReportLabel = "-G- Code For Counter Clockwise"},
    {.Key = "SEQOUT", .Kind = K::skBool, .Field = NV_FIELD(Bseq), .Default = "1",
     .ReportLabel = "Output Sequence Numbers",
     .Load = [](C& c, const TSetupKeyReader& r) { c.Bseq = r.Int("SEQOUT", 1) == 1; }},
    {.Key = "STARTSEQ", .Kind = K::skText, .Field = NV_FIELD(StartSeq), .Default = "10",
     .ReportLabel = "Starting Sequence Number"},
    {.Key = "FDIGITS", .Kind = K::skText, .Field = NV_FIELD(FeedDigits), .Default = "2",
     .ReportLabel = "Feed Digits Right of Decimal"},
    {.Key = "REDUN", .Kind = K::skBool, .Field = NV_FIELD(Bred), .Default = "0",
     .ReportLabel = "Output Redundant Positions"},
    {.Key = "CMTSTART", .Kind = K::skText, .Field = NV_FIELD(CmtStart), .Default = "(",
     .ReportLabel = "Comment Start Character"},
    {.Key = "CMTEND", .Kind = K::skText, .Field = NV_FIELD(CmtEnd), .Default = ")",
     .ReportLabel = "Comment End   Character"},
    {.Key = "PROGID", .Kind = K::skText, .Field = NV_FIELD(ProgID), .Default = "O",
     .ReportLabel = "Program ID    Character"},

    {.Key = "DEFEXT", .Kind = K::skText, .Field = NV_FIELD(Defext), .Default = "TAP",
     .ReportLabel = "Default File Extension"},
    {.Key = "DEFUPL", .Kind = K::skText, .Field = NV_FIELD(DirUPL), .Flags = {F::kfFolder, F::kfSensitive},
     .ReportLabel = "Default Upload Folder",
     .Load = [](C& c, const TSetupKeyReader& r) { c.DirUPL = r.Str("DEFUPL", DefaultMachineFolder()); }},
    {.Key = "DEFDNL", .Kind = K::skText, .Field = NV_FIELD(DirDNL), .Flags = {F::kfFolder, F::kfSensitive},
     .ReportLabel = "Default Download Folder",
     .Load = [](C& c, const TSetupKeyReader& r) { c.DirDNL = r.Str("DEFDNL", DefaultMachineFolder()); }},
    {.Key = "DIRLS", .Kind = K::skText, .Field = NV_FIELD(DirLS), .Flags = {F::kfFolder, F::kfSensitive},
     .ReportLabel = "Default Load/Save Direcctory",
     .Load = [](C& c, const TSetupKeyReader& r) { c.DirLS = r.Str("DIRLS", DefaultMachineFolder()); }},
    {.Key = "USEDEFTAPEDIR", .Kind = K::skBool, .Field = NV_FIELD(CBUseDEFTAPEDIR), .Default = "0",
     .Flags = {F::kfSensitive}},

    {.Key = "RSSEQST", .Kind = K::skText, .Field = NV_FIELD(Utility.snum), .Default = "10"},
    {.Key = "RSINCR", .Kind = K::skText, .Field = NV_FIELD(Utility.nincr), .Default = "10"},
    {.Key = "RSMAXDIG", .Kind = K::skText, .Field = NV_FIELD(Utility.maxdig), .Default = "4"},
    {.Key = "RSSEQCHR", .Kind = K::skText, .Field = NV_FIELD(Utility.Seqchrs), .Default = "N/"},
    {.Key = "RSSKPCHR", .Kind = K::skText, .Field = NV_FIELD(Utility.skpchrs), .Default = "<(%=$#OE\\^@:"},
    {.Key = "RSLZEROS", .Kind = K::skBool, .Field = NV_FIELD(Utility.lzeros), .Default = "0"},
    {.Key = "CLBFROM", .Kind = K::skText, .Field = NV_FIELD(Utility.Bfrom)},
    {.Key = "CLBTO", .Kind = K::skText, .Field = NV_FIELD(Utility.Bto)},
    {.Key = "CLEFROM", .Kind = K::skText, .Field = NV_FIELD(Utility.Efrom)},
    {.Key = "CLETO", .Kind = K::skText, .Field = NV_FIELD(Utility.Eto)},
    {.Key = "ARAMOUNT", .Kind = K::skText, .Field = NV_FIELD(Utility.Amount), .Default = "1.0"},
    {.Key = "ARREGSTR", .Kind = K::skText, .Field = NV_FIELD(Utility.ArithRegs), .Default = "XYZIJKR"},
    // An operation outside 1..4 leaves the one chosen before.
    {.Key = "AROPPR", .Kind = K::skInt, .Field = NV_FIELD(Utility.AroPpr), .Default = "1",
     .Load = [](C& c, const TSetupKeyReader& r) {
         int op = r.Int("AROPPR", 1);
         if (op >= 1 && op <= 4) c.Utility.AroPpr = op;
     }},
    {.Key = "MCREGORDER", .Kind = K::skText, .Field = NV_FIELD(Utility.Regorder), .Default = "NGXYZRFSTHM"},
    {.Key = "MCTABW", .Kind = K::skText, .Field = NV_FIELD(Utility.tabw), .Default = "10"},
    {.Key = "RFBFREGS", .Kind = K::skBool, .Field = NV_FIELD(Utility.Cbrefreg), .Default = "1"},
    {.Key = "RFBCGHG", .Kind = K::skBool, .Field = NV_FIELD(Utility.Cbgcode), .Default = "1"},
    {.Key = "RFBCHGCMT", .Kind = K::skBool, .Field = NV_FIELD(Utility.Cbcmt), .Default = "1"},
    {.Key = "RFBUSESUB", .Kind = K::skBool, .Field = NV_FIELD(Utility.Cbusesub), .Default = "1"},
    {.Key = "RFREGS", .Kind = K::skText, .Field = NV_FIELD(Utility.ReformatRegs), .Default = "XYZIJKRF"},
    // The reformat target's preselection, kept for the reformat dialog as well.
    {.Key = "Nmname", .Kind = K::skText, .Field = NV_FIELD(Utility.ReformatTarget),
     .Load = [](C& c, const TSetupKeyReader& r) {
         LoadedMachineName = r.Str("Nmname", "");
         c.Utility.ReformatTarget = LoadedMachineName;
     }},
    // Saved in pairs: RFSUBO1, RFSUBN1, RFSUBO2 ...
    {.Key = "RFSUBO", .Kind = K::skText, .Field = NV_FIELD(Utility.SubstOld[i]), .Count = 21, .MaxLength = 80,
     .Flags = {F::kfPairedWithNext}},
    {.Key = "RFSUBN", .Kind = K::skText, .Field = NV_FIELD(Utility.SubstNew[i]), .Count = 21, .MaxLength = 80},
    {.Key = "FCOPT", .Kind = K::skBool, .Field = NV_FIELD(Utility.FcOpt[i]), .Default = "0", .Count = 9},

    {.Key = "HUB", .Kind = K::skIndex, .Field = NV_FIELD(Hubnum), .Default = "0", .ItemCount = 5,
     .ReportLabel = "DNC-8 Hub Number", .ReportItems = kHubs},
    {.Key = "PORT", .Kind = K::skSpecial, .Field = NV_FIELD(Portnum), .ReportLabel = "Port Number",
     .Load = [](C& c, const TSetupKeyReader& r) {
         int port = r.Int("PORT", 0);
         c.Portnum = port >= 1 && port <= kPorts ? port - 1 : -1;
     },
     .Save = [](const C& c) { return I(c.Portnum >= 0 ? c.Portnum + 1 : 0); },
     .ReportValue = [](const C& c) {
         // The Port list's text, as the dialog shows it ("Port #2 [N/A]").
         return c.Portnum >= 0 ? SetupPortListItem(c.Portnum + 1) : std::string();
     }},
    {.Key = "BAUD", .Kind = K::skItem, .Field = NV_FIELD(Baudnum), .Default = "4800", .ItemCount = 11,
     .Items = BaudItems, .ReportLabel = "Baud Rate"},
    {.Key = "DATABITS", .Kind = K::skItem, .Field = NV_FIELD(Bitsnum), .Default = "7", .ItemCount = 5,
     .Items = DataBitsItems, .ReportLabel = "Number of Bits"},
    // Stored as the first letter of the item.
    {.Key = "PARITY", .Kind = K::skItem, .Field = NV_FIELD(Paritynum), .Default = "E", .ItemCount = 5,
     .Items = ParityItems, .ReportLabel = "Parity",
     .Load = [](C& c, const TSetupKeyReader& r) {
         std::string parity = r.Str("PARITY", "E");
         for (int i = 0; i < 5; ++i)
             if (!parity.empty() && parity[0] == ParityItems[i][0]) c.Paritynum = i;
     },
     .Save = [](const C& c) { return ItemAt(ParityItems, 5, c.Paritynum).substr(0, 1); }},
    {.Key = "STOPBITS", .Kind = K::skItem, .Field = NV_FIELD(Sbitsnum), .Default = "2", .ItemCount = 3,
     .Items = StopBitsItems, .ReportLabel = "Number of Stop Bits"},
    // Read together with FLOW, on whose value its default depends.
    {.Key = "HDWHAND", .Kind = K::skBool, .Field = NV_FIELD(Hdwhand), .ReportLabel = "RTS/CTS  Handshaking",
     .Load = [](C&, const TSetupKeyReader&) {}},
    {.Key = "FLOW", .Kind = K::skSpecial, .Field = NV_FIELD(Xonxoff), .ItemCount = 4, .Items = XonXoffItems,
     .ReportLabel = "Xon/Xoff Handshaking", .Load = LoadFlow, .Save = SaveFlow},
    {.Key = "ECHO", .Kind = K::skBool, .Field = NV_FIELD(duplex), .Default = "1",
     .ReportLabel = "Terminal: Local Echo"},
    {.Key = "AUTOLF", .Kind = K::skBool, .Field = NV_FIELD(autolf), .Default = "1",
     .ReportLabel = "Terminal: Auto <lf>"},
    {.Key = "ANSI", .Kind = K::skBool, .Field = NV_FIELD(Ansiemu), .Default = "1",
     .ReportLabel = "Terminal: Ansi Codes"},
    {.Key = "FUDIR", .Kind = K::skBool, .Field = NV_FIELD(CBForceUpload), .Default = "1",
     .ReportLabel = "Upload Folder Always First"},
    {.Key = "FDDIR", .Kind = K::skBool, .Field = NV_FIELD(CBforceDownload), .Default = "1",
     .ReportLabel = "Download Folder Always First"},
    {.Key = "FLSDIR", .Kind = K::skBool, .Field = NV_FIELD(CBForceloadsave), .Default = "1",
     .ReportLabel = "Load/Save Folder Always First"},
    {.Key = "LLEN", .Kind = K::skText, .Field = NV_FIELD(llen), .Default = "0",
     .ReportLabel = "Leader Length (Inches)"},
    {.Key = "TCODE", .Kind = K::skIndex, .Field = NV_FIELD(Tapecode), .Default = "2", .ItemCount = 3,
     .ReportLabel = "Code", .ReportItems = kTapeCodes},
    {.Key = "SINIT", .Kind = K::skText, .Field = NV_FIELD(Sendinit), .ReportLabel = "Send Init"},
    {.Key = "SSEND", .Kind = K::skText, .Field = NV_FIELD(Startsend), .ReportLabel = "Start Send"},
    {.Key = "ESEND", .Kind = K::skText, .Field = NV_FIELD(Endsend), .ReportLabel = "End Send"},
    {.Key = "SRECV", .Kind = K::skText, .Field = NV_FIELD(Startrecv), .ReportLabel = "Start Recv"},
    {.Key = "ERECV", .Kind = K::skText, .Field = NV_FIELD(Endrecv), .ReportLabel = "End Recv"},
    {.Key = "STRIPBLANK", .Kind = K::skBool, .Field = NV_FIELD(CBStripBlanks), .Default = "0",
     .ReportLabel = "Strip Blank Lines While Sending"},
    {.Key = "STRIPLFS", .Kind = K::skBool, .Field = NV_FIELD(CBStripLfs), .Default = "0",
     .ReportLabel = "Filter Redundant Line Feeds"},
    {.Key = "RUNFCLEAN", .Kind = K::skBool, .Field = NV_FIELD(CBRunFclean), .Default = "0"},
    {.Key = "CRIN", .Kind = K::skIndex, .Field = NV_FIELD(crin), .Default = "2", .ItemCount = 4,
     .ReportLabel = "<CR> In (Filter)", .ReportItems = kCrLf},
    {.Key = "LFIN", .Kind = K::skIndex, .Field = NV_FIELD(Lfin), .Default = "2", .ItemCount = 4,
     .ReportLabel = "<LF> In (Filter)", .ReportItems = kCrLf},
    {.Key = "CROUT", .Kind = K::skIndex, .Field = NV_FIELD(Crout), .Default = "2", .ItemCount = 4,
     .ReportLabel = "<CR> Out (Filter)", .ReportItems = kCrLf},
    {.Key = "LFOUT", .Kind = K::skIndex, .Field = NV_FIELD(LFout), .Default = "2", .ItemCount = 4,
     .ReportLabel = "<LF> Out (Filter)", .ReportItems = kCrLf},
    {.Key = "XONWAIT", .Kind = K::skBool, .Field = NV_FIELD(xonwait), .Default = "0",
     .ReportLabel = "Send Wait for Xon"},
    {.Key = "XONWAIT1", .Kind = K::skBool, .Field = NV_FIELD(xonwait1), .Default = "0",
     .ReportLabel = "Receive Wait for Char"},
    {.Key = "PROTOCOL", .Kind = K::skIndex, .Field = NV_FIELD(Mproto), .Default = "0", .ItemCount = 5,
     .ReportLabel = "Protocol", .ReportItems = kProtocols},
    {.Key = "DTYPE", .Kind = K::skIndex, .Field = NV_FIELD(Edtype), .Default = "0", .ItemCount = 5,
     .ReportLabel = "Device Type", .ReportItems = kDeviceTypes},
    {.Key = "EOFTIME", .Kind = K::skInt, .Field = NV_FIELD(EOFTime), .Default = "10", .Range = &EOFTimeRange,
     .ReportLabel = "EOF Timeout"},
    {.Key = "CDELAY", .Kind = K::skInt, .Field = NV_FIELD(Cdelay), .Default = "0", .Range = &CdelayRange,
     .ReportLabel = "Char Delay"},
    {.Key = "LDELAY", .Kind = K::skInt, .Field = NV_FIELD(Ldelay), .Default = "0", .Range = &LdelayRange,
     .ReportLabel = "Line Delay"},
    {.Key = "XOFFTIME", .Kind = K::skInt, .Field = NV_FIELD(XoffTime), .Default = "1", .Range = &XoffTimeRange,
     .ReportLabel = "Xoff Timeout"},
    {.Key = "MFILEDELAY", .Kind = K::skInt, .Field = NV_FIELD(MfileDelay), .Default = "1",
     .Range = &MfileDelayRange, .ReportLabel = "Multi File Send Delay"},
    {.Key = "DROPRTSDELAY", .Kind = K::skInt, .Field = NV_FIELD(dropRTSDelay), .Default = "0",
     .Range = &RtsDelayRange, .ReportLabel = "Drop RTS Delay"},
    {.Key = "KEEPRTSDELAY", .Kind = K::skInt, .Field = NV_FIELD(KeepRTSDelay), .Default = "0",
     .Range = &RtsDelayRange, .ReportLabel = "Keep RTS Delay"},
    {.Key = "DFTASK", .Kind = K::skBool, .Field = NV_FIELD(CBDFTask), .Default = "0"},
    {.Key = "RMTSTARTSEND", .Kind = K::skText, .Field = NV_FIELD(EStartSend), .Default = "SND",
     .ReportLabel = "Send Start"},
    {.Key = "RMTSTARTRECV", .Kind = K::skText, .Field = NV_FIELD(EStartRecv), .Default = "RCV",
     .ReportLabel = "Receive Start"},
    {.Key = "RMTSTARTDIR", .Kind = K::skText, .Field = NV_FIELD(EStartDir), .Default = "DIR",
     .ReportLabel = "Folder Start"},
    {.Key = "RMTSTARTPATH", .Kind = K::skText, .Field = NV_FIELD(EStartPath), .Default = "PTH",
     .ReportLabel = "Path Start"},
    {.Key = "RMTSTARTMSG", .Kind = K::skText, .Field = NV_FIELD(EStartMSG), .Default = "MSG",
     .ReportLabel = "Message Start"},
    {.Key = "RMTENDSEND", .Kind = K::skText, .Field = NV_FIELD(Eendsend), .Default = ")",
     .ReportLabel = "Send End"},
    {.Key = "RMTENDRECV", .Kind = K::skText, .Field = NV_FIELD(EEndRecv), .Default = ")",
     .ReportLabel = "Receive End"},
    {.Key = "RMTENDDIR", .Kind = K::skText, .Field = NV_FIELD(EEndDir), .Default = ")",
     .ReportLabel = "Folder End"},
    {.Key = "RMTENDPATH", .Kind = K::skText, .Field = NV_FIELD(Eendpath), .Default = ")",
     .ReportLabel = "Path End"},
    {.Key = "RMTENDMSG", .Kind = K::skText, .Field = NV_FIELD(Eendmsg), .Default = ")",
     .ReportLabel = "Message End"},
    {.Key = "RMTSDELAY", .Kind = K::skInt, .Field = NV_FIELD(Sdelay), .Default = "30",
     .Range = &RemoteDelayRange, .ReportLabel = "Send Delay"},
    {.Key = "RMTRDELAY", .Kind = K::skInt, .Field = NV_FIELD(Rdelay), .Default = "30",
     .Range = &RemoteDelayRange, .ReportLabel = "Receive Delay"},
    {.Key = "RMTDDELAY", .Kind = K::skInt, .Field = NV_FIELD(Ddelay), .Default = "30",
     .Range = &RemoteDelayRange, .ReportLabel = "Folder Delay"},
    {.Key = "RMTOVERWRITE", .Kind = K::skBool, .Field = NV_FIELD(CBOverwrite), .Default = "0",
     .Flags = {F::kfSensitive}, .ReportLabel = "Allow Overwrites"},
};

#undef NV_FIELD

std::string KeyName(const TSetupKey& k, size_t index) { return k.Count ? k.Key + std::to_string(index) : k.Key; }

template <typename T>
T* FieldOf(const TSetupKey& k, TSetupControls& c, size_t index) {
    auto* f = std::get_if<T& (*)(TSetupControls&, size_t)>(&k.Field);
    return f ? &(*f)(c, index) : nullptr;
}

void LoadOne(const TSetupKey& k, TSetupControls& c, const TSetupKeyReader& r, size_t index) {
    const std::string key = KeyName(k, index);
    switch (k.Kind) {
        case K::skText:
            if (std::string* s = FieldOf<std::string>(k, c, index)) {
                *s = r.Str(key, k.Default);
                if (k.MaxLength) *s = s->substr(0, k.MaxLength);
            }
            break;
        case K::skBool:
            if (bool* b = FieldOf<bool>(k, c, index)) *b = r.Bool(key, std::string_view(k.Default) == "1");
            break;
        case K::skInt:
            if (int* v = FieldOf<int>(k, c, index)) {
                *v = r.Int(key, platform::StrToIntDef(k.Default, 0));
                if (k.Range) *v = std::min(std::max(*v, k.Range->Min), k.Range->Max);
            }
            break;
        case K::skIndex:
            if (int* v = FieldOf<int>(k, c, index)) {
                int def = platform::StrToIntDef(k.Default, 0);
                *v = r.Int(key, def);
                if (*v < 0 || *v >= k.ItemCount) *v = def;
            }
            break;
        case K::skItem:
            if (int* v = FieldOf<int>(k, c, index)) {
                std::string text = r.Str(key, k.Default);
                *v = -1;
                for (int i = 0; i < k.ItemCount; ++i)
                    if (text == k.Items[i]) {
                        *v = i;
                        break;
                    }
            }
            break;
        case K::skSpecial: break;
    }
}

std::string SaveOne(const TSetupKey& k, const TSetupControls& cc, size_t index) {
    if (k.Save) return k.Save(cc);
    auto& c = const_cast<TSetupControls&>(cc);  // the accessors only hand out the field
    switch (k.Kind) {
        case K::skText: return *FieldOf<std::string>(k, c, index);
        case K::skBool: return B(*FieldOf<bool>(k, c, index));
        case K::skInt:
        case K::skIndex: return I(*FieldOf<int>(k, c, index));
        case K::skItem: return ItemAt(k.Items, k.ItemCount, *FieldOf<int>(k, c, index));
        case K::skSpecial: break;
    }
    return std::string();
}

}  // namespace

std::string DefaultMachineFolder() {
    const std::string home = platform::HomeFolder();
    return (home.empty() ? std::string(".") : home) + "/KOVAD";
}

int NumberFormatOf(const TSetupControls& c) {
    if (c.BLzeros) return 2;
    if (c.BTzeros) return 3;
    if (c.BLTzeros) return 4;
    return 1;
}

int ArcTypeOf(const TSetupControls& c) {
    for (int i = 1; i <= 6; ++i)
        if (c.Arctype[static_cast<size_t>(i)]) return i;
    return 0;
}

bool KeyNumberIn(std::string_view s, int max) {
    if (s.empty() || s.size() > 5 || s[0] == '0') return false;
    int v = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + (ch - '0');
    }
    return v >= 1 && v <= max;
}

const TSetupKey* SetupKeys() { return kKeys; }
size_t SetupKeyCount() { return std::size(kKeys); }

const TSetupKey* FindSetupKey(const std::string& key) {
    for (const TSetupKey& k : kKeys) {
        if (!k.Count) {
            if (SameText(k.Key, key)) return &k;
            continue;
        }
        size_t n = std::char_traits<char>::length(k.Key);
        if (key.size() > n && SameText(k.Key, key.substr(0, n)) && KeyNumberIn(std::string_view(key).substr(n), k.Count))
            return &k;
    }
    return nullptr;
}

void LoadSetupKeys(TSetupControls& c, const TSetupKeyReader& r) {
    for (const TSetupKey& k : kKeys) {
        if (k.Load) {
            k.Load(c, r);
            continue;
        }
        if (!k.Count) LoadOne(k, c, r, 0);
        for (int i = 1; i <= k.Count; ++i) LoadOne(k, c, r, static_cast<size_t>(i));
    }
}

std::vector<std::pair<std::string, std::string>> SaveSetupKeys(const TSetupControls& c) {
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t r = 0; r < std::size(kKeys); ++r) {
        const TSetupKey& k = kKeys[r];
        if (!k.Count) {
            out.emplace_back(k.Key, SaveOne(k, c, 0));
            continue;
        }
        const bool paired = k.Flags.Contains(F::kfPairedWithNext) && r + 1 < std::size(kKeys);
        for (int i = 1; i <= k.Count; ++i) {
            const size_t n = static_cast<size_t>(i);
            out.emplace_back(KeyName(k, n), SaveOne(k, c, n));
            if (paired) out.emplace_back(KeyName(kKeys[r + 1], n), SaveOne(kKeys[r + 1], c, n));
        }
        if (paired) ++r;
    }
    return out;
}

std::string SetupKeyReportText(const TSetupKey& k, const TSetupControls& cc) {
    if (k.ReportValue) return k.ReportValue(cc);
    auto& c = const_cast<TSetupControls&>(cc);
    if (const std::string* s = FieldOf<std::string>(k, c, 0)) return *s;
    if (const bool* b = FieldOf<bool>(k, c, 0)) return *b ? "TRUE" : "FALSE";
    if (const int* v = FieldOf<int>(k, c, 0)) {
        if (k.ReportItems || k.Items) return ItemAt(k.ReportItems ? k.ReportItems : k.Items, k.ItemCount, *v);
        return I(*v);
    }
    return std::string();
}

}  // namespace nv
