#include "machine/core/setup_store.h"

#include <gtest/gtest.h>

#include "machine/core/setup_keys.h"
#include "machine_test_env.h"
#include "platform/base/files.h"
#include "platform/base/ini_file.h"

namespace nv {
namespace {

using platform::IniFile;

void WriteSection(const std::string& section, const std::vector<std::pair<std::string, std::string>>& values) {
    IniFile f(MachinesIniPath);
    platform::IniDocument d = f.Load();
    for (const auto& [k, v] : values) d.Set(section, k, v);
    f.Save(d);
}

TEST(SetupStore, MissingSectionLoadsTheDefaults) {
    test::MachineEnv env;
    TZVXSetupDlg dlg;
    TSetupControls before = dlg.Controls();
    FirstOpenFolderUse = false;
    dlg.LoadMachineSettings("");
    EXPECT_EQ(dlg.Controls(), before);
    EXPECT_FALSE(FirstOpenFolderUse);
    dlg.Edit();
    dlg.LoadMachineSettings("Nowhere");
    EXPECT_FALSE(dlg.SettingsModified);
    EXPECT_TRUE(FirstOpenFolderUse && FirstSendFolderUse && FirstReceiveFolderUse);
    const TSetupControls& c = dlg.Controls();
    EXPECT_EQ(c.MachType, 0);
    EXPECT_TRUE(c.Babs);
    EXPECT_EQ(dlg.GetNumberFormat(), 1);
    EXPECT_EQ(dlg.GetArcType(), 5);
    EXPECT_EQ(c.Lformat, 3);
    EXPECT_TRUE(c.Bseq);
    EXPECT_EQ(c.Baudnum, 5);
    EXPECT_EQ(c.Bitsnum, 3);
    EXPECT_EQ(c.Paritynum, 2);
    EXPECT_EQ(c.Sbitsnum, 2);
    EXPECT_EQ(c.Xonxoff, 1);  // FLOW 0: "None"
    EXPECT_FALSE(c.Hdwhand);
    EXPECT_EQ(c.Portnum, -1);
    EXPECT_EQ(c.Tapecode, 2);
    EXPECT_EQ(c.EOFTime, 10);
    EXPECT_EQ(c.XoffTime, 1);
    EXPECT_EQ(c.MfileDelay, 1);
    EXPECT_EQ(c.Sdelay, 30);
    EXPECT_EQ(c.EStartPath, "PTH");
    EXPECT_EQ(c.Utility.skpchrs, "<(%=$#OE\\^@:");
    EXPECT_EQ(c.DirLS, std::string(std::getenv("HOME")) + "/KOVAD");
    EXPECT_FALSE(platform::FileExists(MachinesIniPath));  // nothing written by a load
}

TEST(SetupStore, LoadRulesForStoredValues) {
    test::MachineEnv env;
    TZVXSetupDlg dlg;
    struct Case {
        std::vector<std::pair<std::string, std::string>> keys;
        std::function<bool(const TSetupControls&, const TZVXSetupDlg&)> check;
        const char* what;
    };
    const Case cases[] = {
        {{{"PARITY", "O"}}, [](auto& c, auto&) { return c.Paritynum == 1; }, "parity O"},
        {{{"PARITY", "X"}}, [](auto& c, auto&) { return c.Paritynum == 1; }, "parity X keeps Odd"},
        {{{"PARITY", ""}}, [](auto& c, auto&) { return c.Paritynum == 1; }, "empty parity keeps Odd"},
        {{{"BAUD", "4801"}}, [](auto& c, auto&) { return c.Baudnum == -1; }, "unlisted baud"},
        {{{"BAUD", "115200"}}, [](auto& c, auto&) { return c.Baudnum == 10; }, "baud"},
        {{{"STOPBITS", "1.5"}}, [](auto& c, auto&) { return c.Sbitsnum == 1; }, "stop bits"},
        {{{"FLOW", "3"}}, [](auto& c, auto&) { return c.Xonxoff == 0 && c.Hdwhand; }, "flow 3"},
        {{{"FLOW", "3"}, {"HDWHAND", "0"}}, [](auto& c, auto&) { return c.Xonxoff == 0 && !c.Hdwhand; }, "flow 3 hw 0"},
        {{{"FLOW", "5"}}, [](auto& c, auto&) { return c.Xonxoff == 3 && !c.Hdwhand; }, "flow 5"},
        {{{"EOFTIME", "20000"}}, [](auto& c, auto&) { return c.EOFTime == 9999; }, "eof clamped"},
        {{{"XOFFTIME", "0"}}, [](auto& c, auto&) { return c.XoffTime == 1; }, "xoff clamped"},
        {{{"CDELAY", "-4"}, {"LDELAY", "1000"}}, [](auto& c, auto&) { return c.Cdelay == 0 && c.Ldelay == 999; }, "delays"},
        {{{"ARCTYPE", "9"}}, [](auto&, auto& d) { return d.GetArcType() == 6; }, "arc 9"},
        {{{"ARCTYPE", "2"}}, [](auto&, auto& d) { return d.GetArcType() == 2; }, "arc 2"},
        {{{"FORMAT", "7"}}, [](auto&, auto& d) { return d.GetNumberFormat() == 1; }, "format 7"},
        {{{"FORMAT", "4"}}, [](auto&, auto& d) { return d.GetNumberFormat() == 4; }, "format 4"},
        {{{"MTYPE", "3"}, {"ABSINC", "2"}}, [](auto& c, auto&) { return c.MachType == 2 && c.Binc && !c.Babs; }, "dxf"},
        {{{"MTYPE", "9"}}, [](auto& c, auto&) { return c.MachType == 0; }, "mtype out of range"},
        {{{"SEQOUT", "2"}}, [](auto& c, auto&) { return !c.Bseq; }, "seqout only 1"},
        {{{"REDUN", "0x10"}}, [](auto& c, auto&) { return c.Bred; }, "hex boolean"},
        {{{"PORT", "5"}}, [](auto& c, auto&) { return c.Portnum == 4; }, "port"},
        {{{"PORT", "300"}}, [](auto& c, auto&) { return c.Portnum == -1; }, "port out of range"},
        {{{"TCODE", "x"}}, [](auto& c, auto&) { return c.Tapecode == 2; }, "bad integer"},
        {{{"AROPPR", "3"}}, [](auto& c, auto&) { return c.Utility.AroPpr == 3; }, "arith op"},
        {{{"AROPPR", "9"}}, [](auto& c, auto&) { return c.Utility.AroPpr == 3; }, "arith op kept"},
        {{{"RFSUBO1", std::string(100, 'x')}}, [](auto& c, auto&) { return c.Utility.SubstOld[1].size() == 80; }, "80"},
        {{{"Nmname", "Lathe"}}, [](auto&, auto&) { return LoadedMachineName == "Lathe"; }, "reformat target"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string section = "M" + std::to_string(++n);
        WriteSection(section, c.keys);
        dlg.LoadMachineSettings(section);
        EXPECT_TRUE(c.check(dlg.Controls(), dlg)) << c.what;
    }
}

TEST(SetupStore, SaveAndLoadReproduceTheControls) {
    test::MachineEnv env;
    TZVXSetupDlg dlg;
    dlg.LoadMachineSettings("Fresh");
    TSetupControls& c = dlg.Edit();
    c.MachType = 1;
    c.Babs = false;
    c.Binc = true;
    c.Bdecimal = false;
    c.BTzeros = true;
    c.Arctype.fill(false);
    c.Arctype[4] = true;
    c.Digl = "2";
    c.Eddesc = "Okuma LB; 2 axis = lathe";
    c.CmtStart = "[";
    c.CmtEnd = "]";
    c.Bseq = false;
    c.Lformat = 1;
    c.Baudnum = 6;
    c.Paritynum = 0;
    c.Sbitsnum = 0;
    c.Bitsnum = 4;
    c.Hubnum = 2;
    c.Portnum = 7;
    c.Xonxoff = 2;
    c.Hdwhand = true;
    c.duplex = false;
    c.Tapecode = 0;
    c.llen = "25";
    c.Startsend = "%";
    c.Mproto = 3;
    c.Edtype = 3;
    c.EOFTime = 99;
    c.XoffTime = 7;
    c.MfileDelay = 2;
    c.EStartSend = "SEND(";
    c.CBOverwrite = true;
    c.DirUPL = "/data/up";
    c.CBUseDEFTAPEDIR = true;
    c.Utility.AroPpr = 4;
    c.Utility.Seqchrs = "N";
    c.Utility.SubstOld[21] = "G91";
    c.Utility.SubstNew[21] = "G90";
    c.Utility.FcOpt[9] = true;
    c.Utility.ReformatTarget = "Mill";
    TSetupControls saved = c;
    ASSERT_TRUE(dlg.SaveMachineSettings("Lathe 1"));
    EXPECT_FALSE(dlg.SettingsModified);
    TZVXSetupDlg other;
    other.LoadMachineSettings("lathe 1");
    EXPECT_EQ(other.Controls(), saved);
    EXPECT_TRUE(other.RemotePageEnabled());

    // The section as Python reads it: every key, in the saving order.
    std::string py = test::PythonSection(MachinesIniPath, "Lathe 1");
    EXPECT_EQ(py.substr(0, 30), "mtype=2\nabsinc=2\nformat=3\ndigl");
    EXPECT_NE(py.find("\ndescription=Okuma LB; 2 axis = lathe\n"), std::string::npos);
    EXPECT_NE(py.find("\nhdwhand=1\nflow=4\necho=0\n"), std::string::npos);
    EXPECT_NE(py.find("\nbaud=9600\ndatabits=8\nparity=N\nstopbits=1\n"), std::string::npos);
    EXPECT_NE(py.find("\nrfsubo21=G91\nrfsubn21=G90\nfcopt1=0"), std::string::npos);
    EXPECT_EQ(std::count(py.begin(), py.end(), '\n'), 150);
    EXPECT_NE(py.rfind("rmtoverwrite=1\n"), std::string::npos);
    std::string cr;
    ASSERT_EQ(test::RunProgram({"crudini", "--get", MachinesIniPath, "Lathe 1", "DESCRIPTION"}, cr), 0);
    EXPECT_EQ(cr, "Okuma LB; 2 axis = lathe\n");
    ASSERT_EQ(test::RunProgram({"crudini", "--get", MachinesIniPath, "Lathe 1", "RSSKPCHR"}, cr), 0);
    EXPECT_EQ(cr, "<(%=$#OE\\^@:\n");

    // Nothing selected: saved empty, loaded as nothing (or the default).
    dlg.Edit().Baudnum = -1;
    dlg.Edit().Xonxoff = -1;
    dlg.Edit().Paritynum = -1;
    dlg.SaveMachineSettings("Lathe 1");
    IniFile f(MachinesIniPath);
    EXPECT_EQ(f.ReadString("Lathe 1", "BAUD", "x"), "");
    EXPECT_EQ(f.ReadString("Lathe 1", "FLOW", "x"), "");
    EXPECT_EQ(f.ReadString("Lathe 1", "PARITY", "x"), "");
    other.LoadMachineSettings("Lathe 1");
    EXPECT_EQ(other.Controls().Baudnum, -1);
    EXPECT_EQ(other.Controls().Xonxoff, 1);

    // An empty name is refused; a text that would break the file writes nothing.
    EXPECT_FALSE(dlg.SaveMachineSettings(""));
    std::string before = test::ReadFile(MachinesIniPath);
    dlg.Edit().Sendinit = "AT\r\n[GENERAL]";
    EXPECT_THROW(dlg.SaveMachineSettings("Lathe 1"), platform::EIniFileException);
    EXPECT_EQ(test::ReadFile(MachinesIniPath), before);
}

TEST(SetupStore, PythonWrittenSectionsAreRead) {
    test::MachineEnv env;
    std::string out;
    ASSERT_EQ(test::RunPython("import configparser,sys\n"
                              "c=configparser.ConfigParser(interpolation=None)\n"
                              "c['Machine Names']={'number':'1','machine1':'Haas VF2'}\n"
                              "c['Haas VF2']={'mtype':'1','cmtstart':'(','baud':'9600','flow':'2','rmtsdelay':'45'}\n"
                              "c.write(open(sys.argv[1],'w'))\n",
                              {MachinesIniPath}, out),
              0);
    TZVXSetupDlg dlg;
    CurrentMachine = "haas vf2";
    dlg.FormActivate();
    EXPECT_EQ(dlg.MachineNames(), (std::vector<std::string>{"Haas VF2"}));
    EXPECT_EQ(dlg.MnameboxIndex(), 0);
    EXPECT_EQ(dlg.Controls().Baudnum, 6);
    EXPECT_EQ(dlg.Controls().Xonxoff, 1);
    EXPECT_TRUE(dlg.Controls().Hdwhand);
    EXPECT_EQ(dlg.Controls().Sdelay, 45);
    EXPECT_EQ(dlg.Controls().Lformat, 3);
}

TEST(SetupStore, RecordCopies) {
    test::MachineEnv env;
    TZVXSetupDlg dlg;
    dlg.LoadMachineSettings("X");
    MachComRec rec;
    struct Case { const char* llen; int value; };
    for (Case c : {Case{"12", 12}, Case{"12x", 0}, Case{"", 0}, Case{"-3", -3}}) {
        dlg.Edit().llen = c.llen;
        dlg.MachineSettingsToRecord(rec, false);
        EXPECT_EQ(rec.LeaderLength, c.value) << c.llen;
    }
    dlg.Edit().Portnum = -1;
    dlg.MachineSettingsToRecord(rec, false);
    EXPECT_EQ(rec.Port, -1);
    EXPECT_EQ(rec.Parity, 2);
    EXPECT_EQ(rec.TapeCode, 2);
    EXPECT_EQ(rec.EofTimeout, 10);

    MachComRec in;
    in.Port = 3;
    in.Baud = 9;
    in.XonXoff = 3;
    in.RtsCts = 1;
    in.LeaderLength = 40;
    in.EofTimeout = 60;
    in.XoffTimeout = 5;
    in.MultiFileDelay = 3;
    in.DeviceType = 4;
    in.RemoteMsgEnd = "]";
    in.SendEnd = "M30";
    dlg.MachineSettingsToRecord(in, true);
    EXPECT_EQ(dlg.Controls().llen, "40");
    EXPECT_TRUE(dlg.DftAskVisible());
    MachComRec back;
    dlg.MachineSettingsToRecord(back, false);
    EXPECT_EQ(back, in);
    // Out of the lists: nothing selected; out of range: clamped.
    MachComRec odd;
    odd.Baud = 11;
    odd.EofTimeout = 20000;
    odd.Port = -1;
    dlg.MachineSettingsToRecord(odd, true);
    EXPECT_EQ(dlg.Controls().Baudnum, -1);
    EXPECT_EQ(dlg.Controls().EOFTime, 9999);
    EXPECT_EQ(dlg.Controls().Portnum, -1);

    // Every field away from its default and within its list or range comes back.
    MachComRec all{4, 7, 10, 4, 4, 1, 2, 1, 25, 1, 3, 1, 0, 3, 77, 5, 6, 8, 9, 11, 1, 1, 12, 0, 0, 3, 0, 0, 0, 2,
                   13, 14, 15, 1, 1, 1, 0, "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o"};
    dlg.MachineSettingsToRecord(all, true);
    EXPECT_EQ(dlg.Controls().Hubnum, 4);
    EXPECT_EQ(dlg.Controls().KeepRTSDelay, 11);
    EXPECT_FALSE(dlg.Controls().Ansiemu);
    EXPECT_EQ(dlg.Controls().Eendmsg, "j");
    EXPECT_EQ(dlg.Controls().Endrecv, "o");
    MachComRec allBack;
    dlg.MachineSettingsToRecord(allBack, false);
    EXPECT_EQ(allBack, all);

    EXPECT_EQ(UndefinedHubRecord().Port, -1);
    MachComRec hub = UndefinedHubRecord();
    hub.Port = DefaultMachComRec().Port;
    EXPECT_EQ(hub, DefaultMachComRec());
    EXPECT_EQ(DefaultMachComRec().EofTimeout, 20);
    EXPECT_EQ(DefaultMachComRec().TapeCode, 0);
}

TEST(SetupStore, DeviceAndMachineTypeState) {
    test::MachineEnv env;
    TZVXSetupDlg dlg;
    WriteSection("T1", {{"DTYPE", "1"}, {"MTYPE", "3"}});
    dlg.LoadMachineSettings("T1");
    EXPECT_EQ(dlg.DelayLabel1(), "Time Out  ");
    EXPECT_EQ(dlg.DelayLabel2(), "Term Lines");
    EXPECT_FALSE(dlg.RemotePageEnabled());
    EXPECT_EQ(dlg.FormatState().AbsCaption, "Abs");  // the load leaves the machine-type state alone
    dlg.UpdateFormatControls();
    const TFormatControlState& s = dlg.FormatState();
    EXPECT_EQ(s.AbsCaption, "Mill");
    EXPECT_EQ(s.IncCaption, "Lathe");
    EXPECT_EQ(s.CoordGroupCaption, "DXF File Mode");
    EXPECT_TRUE(s.CoordinateMode);
    EXPECT_FALSE(s.NumberFormat || s.ArcsAndCodes || s.SequenceAndFeed || s.LatheXFormat);
    dlg.Edit().MachType = 1;
    dlg.UpdateFormatControls();
    EXPECT_TRUE(dlg.FormatState().LatheXFormat && dlg.FormatState().NumberFormat);
    dlg.Edit().MachType = 3;
    dlg.UpdateFormatControls();
    EXPECT_FALSE(dlg.FormatState().CoordinateMode || dlg.FormatState().NumberFormat);
    dlg.Edit().Edtype = 0;
    EXPECT_EQ(dlg.DelayLabel1(), "Char Delay");
    // No radio button ticked.
    dlg.Edit().Bdecimal = false;
    dlg.Edit().Arctype.fill(false);
    EXPECT_EQ(dlg.GetNumberFormat(), 1);
    EXPECT_EQ(dlg.GetArcType(), 0);
}

TEST(SetupStore, UnsavedEditsAreDetectedWhenChangingMachine) {
    test::MachineEnv env;
    RegisterMachineName(MachinesIniPath, "Mill");
    RegisterMachineName(MachinesIniPath, "Lathe");
    WriteSection("Lathe", {{"CMTSTART", ";"}});
    TZVXSetupDlg dlg;
    CurrentMachine = "Mill";
    dlg.FormActivate();
    dlg.Edit().CmtStart = "{";
    env.answer = platform::mrNo;
    EXPECT_FALSE(dlg.SelectMachine("Lathe"));
    EXPECT_EQ(env.boxes.back(), "Save Current Machine Settings?");
    EXPECT_EQ(CurrentMachine, "Mill");
    EXPECT_EQ(dlg.MachineNames()[static_cast<size_t>(dlg.MnameboxIndex())], "Mill");
    EXPECT_EQ(dlg.Controls().CmtStart, "{");
    env.answer = platform::mrYes;
    EXPECT_TRUE(dlg.SelectMachine("Lathe"));
    EXPECT_EQ(IniFile(MachinesIniPath).ReadString("Mill", "CMTSTART", ""), "{");
    EXPECT_EQ(dlg.Controls().CmtStart, ";");
    EXPECT_FALSE(dlg.SettingsModified);
    // Cancel: the edits can be dropped again.
    dlg.Edit().CmtStart = "#";
    dlg.RevertEdits();
    EXPECT_EQ(dlg.Controls().CmtStart, ";");
}

TEST(SetupStore, ManagementCommands) {
    test::MachineEnv env;
    TZVXSetupDlg dlg;
    ASSERT_TRUE(dlg.AddMachine("Mill"));
    EXPECT_EQ(CurrentMachine, "Mill");
    EXPECT_FALSE(IniFile(MachinesIniPath).SectionExists("Mill"));  // registered, no section yet
    EXPECT_FALSE(dlg.AddMachine("MILL"));
    EXPECT_EQ(env.boxes.back(), "That Machine Already Exists");
    dlg.Edit().RapCode = "G0";
    ASSERT_TRUE(dlg.OKBtnClick());
    IniFile f(MachinesIniPath);
    f.WriteString("Mill", "PVI1", "1");
    f.WriteString("Mill", "M1N", "Home");
    EXPECT_FALSE(dlg.RenameMachine("New Machine"));
    ASSERT_TRUE(dlg.RenameMachine("Mill 2"));
    EXPECT_EQ(CurrentMachine, "Mill 2");
    EXPECT_EQ(f.ReadString("Mill 2", "RAPCODE", ""), "G0");
    EXPECT_EQ(f.ReadString("Mill 2", "PVI1", ""), "1");
    EXPECT_EQ(f.ReadString("Mill 2", "M1N", ""), "Home");
    ASSERT_TRUE(dlg.ExportMachine(env.File("m.zvs")));
    EXPECT_EQ(env.boxes.back(), "File: " + env.File("m.zvs") + " - Saved");
    TZvsImportPlan plan = ReadSettingsFile(env.File("m.zvs"));
    EXPECT_FALSE(dlg.ImportMachine(plan, "mill 2"));
    ASSERT_TRUE(dlg.ImportMachine(plan, "Copy"));
    EXPECT_EQ(dlg.LoadedSection(), "Copy");
    EXPECT_EQ(dlg.Controls().RapCode, "G0");
    env.answer = platform::mrNo;
    EXPECT_FALSE(dlg.DeleteMachine("Copy", true));
    EXPECT_EQ(env.boxes.back(), "Delete Current Machine ?");
    ASSERT_TRUE(dlg.DeleteMachine("Copy", false));
    EXPECT_EQ(CurrentMachine, "Mill 2");
    ASSERT_TRUE(dlg.DeleteMachine("Mill 2", false));
    EXPECT_EQ(CurrentMachine, "");
    EXPECT_TRUE(dlg.MachineNames().empty());
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

// The folders the program chose itself are made without a question; a folder
// the user typed is asked about, and stays missing when refused.
TEST(SetupStore, DefaultFoldersAreMadeWithoutAskingTypedOnesAreAsked) {
    test::MachineEnv env;
    env.answer = platform::mrNo;
    DefaultTapeFolder = env.File("tapes/");
    TZVXSetupDlg dlg;
    const std::string typed = env.File("typed");
    dlg.Edit().DirUPL = DefaultMachineFolder();
    dlg.Edit().DirDNL = DefaultTapeFolder;
    dlg.Edit().DirLS = typed;
    EXPECT_TRUE(dlg.CheckDefaultFolders());
    EXPECT_EQ(env.boxes, std::vector<std::string>{"Folder for \"Default Load/Save\" Does Not Exist, Create ?"});
    EXPECT_TRUE(platform::DirectoryExists(DefaultMachineFolder()));
    EXPECT_TRUE(platform::DirectoryExists(DefaultTapeFolder));
    EXPECT_FALSE(platform::DirectoryExists(typed));
}

}  // namespace
}  // namespace nv
