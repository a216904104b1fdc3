#include "machine/core/machine_definitions.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "machine/core/setup_report.h"
#include "machine_test_env.h"
#include "platform/base/ini_file.h"

namespace nv {
namespace {

using platform::IniFile;

TEST(MachineDefinitions, SlotsAreReusedAndNumberNeverShrinks) {
    test::MachineEnv env;
    EXPECT_TRUE(ListMachines(MachinesIniPath, true).empty());
    RegisterMachineName(MachinesIniPath, "Mill");
    IniFile f(MachinesIniPath);
    EXPECT_EQ(f.ReadString("MACHINE NAMES", "NUMBER", ""), "1");
    EXPECT_EQ(f.ReadString("MACHINE NAMES", "MACHINE1", ""), "Mill");
    RegisterMachineName(MachinesIniPath, "Lathe");
    RegisterMachineName(MachinesIniPath, "Bravo");
    f.WriteString("Lathe", "MTYPE", "2");
    DeleteMachineDefinition(MachinesIniPath, "lathe");  // exact names only
    EXPECT_EQ(f.ReadString("MACHINE NAMES", "MACHINE2", ""), "Lathe");
    DeleteMachineDefinition(MachinesIniPath, "Lathe");
    EXPECT_EQ(f.ReadString("MACHINE NAMES", "NUMBER", ""), "3");
    EXPECT_EQ(f.ReadString("MACHINE NAMES", "MACHINE2", ""), "Not Used");
    EXPECT_FALSE(f.SectionExists("Lathe"));
    EXPECT_EQ(ListMachines(MachinesIniPath, true), (std::vector<std::string>{"Bravo", "Mill"}));
    EXPECT_EQ(ListMachines(MachinesIniPath, false), (std::vector<std::string>{"Mill", "Bravo"}));
    RegisterMachineName(MachinesIniPath, "Swiss");
    EXPECT_EQ(f.ReadString("MACHINE NAMES", "MACHINE2", ""), "Swiss");
    EXPECT_EQ(f.ReadString("MACHINE NAMES", "NUMBER", ""), "3");
    EXPECT_EQ(test::PythonSection(MachinesIniPath, "MACHINE NAMES"),
              "number=3\nmachine1=Mill\nmachine2=Swiss\nmachine3=Bravo\n");
}

TEST(MachineDefinitions, ListWithoutNumberKeyIsNotOverwritten) {
    test::MachineEnv env;
    // Written by Python, section and keys in other letter case, no NUMBER.
    std::string out;
    ASSERT_EQ(test::RunPython("import configparser,sys\n"
                              "c=configparser.ConfigParser(interpolation=None)\n"
                              "c.optionxform=str\n"
                              "c['Machine Names']={'Machine1':'Haas','Machine2':'Not Used','Machine3':'Okuma'}\n"
                              "c.write(open(sys.argv[1],'w'))\n",
                              {MachinesIniPath}, out),
              0);
    EXPECT_EQ(ListMachines(MachinesIniPath, true), (std::vector<std::string>{"Haas", "Okuma"}));
    RegisterMachineName(MachinesIniPath, "Mazak");
    EXPECT_EQ(ListMachines(MachinesIniPath, false), (std::vector<std::string>{"Haas", "Mazak", "Okuma"}));
    RegisterMachineName(MachinesIniPath, "Fadal");
    EXPECT_EQ(IniFile(MachinesIniPath).ReadString("MACHINE NAMES", "MACHINE4", ""), "Fadal");
    EXPECT_EQ(IniFile(MachinesIniPath).ReadString("MACHINE NAMES", "NUMBER", ""), "4");
}

// One slot rule for every reader: a list without NUMBER of 30 machines is
// listed whole by the setup dialog and by the DNC summary.
TEST(MachineDefinitions, EveryReaderCountsTheSlotsAlike) {
    test::MachineEnv env;
    std::string list = "[Machine Names]\r\n";
    for (int i = 1; i <= 30; ++i) list += "Machine" + std::to_string(i) + "=M" + std::to_string(i) + "\r\n";
    test::WriteFile(MachinesIniPath, list);
    EXPECT_EQ(ListMachines(MachinesIniPath, false).size(), 30u);
    EXPECT_NE(DncSummaryText(MachinesIniPath).find("Name: M30\r\n"), std::string::npos);
}

// A garbled NUMBER is bounded by the slot keys' range and costs what the file
// holds, not what the number says.
TEST(MachineDefinitions, AHugeNumberIsBounded) {
    test::MachineEnv env;
    test::WriteFile(MachinesIniPath, "[MACHINE NAMES]\r\nNUMBER=50000000\r\nMACHINE1=Haas\r\nMACHINE70000=Far\r\n");
    int rc = test::RunBounded([] {
        if (ListMachines(MachinesIniPath, false) != std::vector<std::string>{"Haas"}) throw std::runtime_error("list");
        if (MachineSlotCount(IniFile(MachinesIniPath).Load()) != MaxMachineSlots) throw std::runtime_error("count");
    }, 256u << 20, 10);
    EXPECT_EQ(rc, 0);
}

// A machine of 40,000 macro lines is exported in one pass over its section.
TEST(MachineSettingsFile, ALargeSectionExportsWithinBounds) {
    test::MachineEnv env;
    std::string ini = "[MACHINE NAMES]\r\nNUMBER=1\r\nMACHINE1=Haas\r\n[Haas]\r\n";
    for (int i = 1; i <= 40000; ++i) ini += "M" + std::to_string(1 + i % 100) + "L" + std::to_string(i) + "=G01 X" + std::to_string(i) + "\r\n";
    test::WriteFile(MachinesIniPath, ini);
    const std::string zvs = env.File("HAAS.ZVS");
    // A pass per key took seconds; one pass takes a small part of the bound.
    int rc = test::RunBounded([&] { ExportMachineSettings(MachinesIniPath, "Haas", zvs); }, 1u << 30, 3);
    EXPECT_EQ(rc, 0);
    const std::string out = test::ReadFile(zvs);
    EXPECT_NE(out.find("M1L40000=G01 X40000\r\n"), std::string::npos);
    EXPECT_NE(out.find("M2L1=G01 X1\r\n"), std::string::npos);
}

TEST(MachineDefinitions, NewNamesAreChecked) {
    test::MachineEnv env;
    RegisterMachineName(MachinesIniPath, "Mill");
    platform::IniDocument doc = IniFile(MachinesIniPath).Load();
    struct Case { const char* name; const char* why; };
    const Case cases[] = {
        {"Mill.2", ""}, {"C:\\Shop\\Lathe", ""}, {"", "Enter a Machine Name"},
        {" Mill 3", "A Machine Name cannot begin or end with a blank"},
        {"a]b", "A Machine Name cannot hold [ ] or control characters"},
        {"[GENERAL", "A Machine Name cannot hold [ ] or control characters"},
        {"x\r\ny", "A Machine Name cannot hold [ ] or control characters"}, {"\"q\"", "A Machine Name cannot be in quotes"},
        {"Not Used", "That Name is Reserved"}, {"machine names", "That Name is Reserved"},
        {"hub3", "That Name is Reserved"}, {"MILL", "That Machine Already Exists"},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckNewMachineName(doc, c.name), c.why) << c.name;
    std::string before = test::ReadFile(MachinesIniPath);
    EXPECT_THROW(RegisterMachineName(MachinesIniPath, "mill"), EMachineDefinitions);
    EXPECT_EQ(test::ReadFile(MachinesIniPath), before);
}

TEST(MachineDefinitions, RenameKeepsTableAndMacros) {
    test::MachineEnv env;
    RegisterMachineName(MachinesIniPath, "Mill");
    RegisterMachineName(MachinesIniPath, "Other");
    IniFile f(MachinesIniPath);
    platform::IniDocument doc = f.Load();
    doc.Set("Mill", "MTYPE", "1");
    doc.Set("Mill", "PVI1", "2");
    doc.Set("Mill", "M1N", "Start");
    doc.Set("Mill", "M1L1", "G90 G54");
    f.Save(doc);
    EXPECT_THROW(RenameMachineDefinition(MachinesIniPath, "Mill", "other"), EMachineDefinitions);
    RenameMachineDefinition(MachinesIniPath, "Mill", "Mill 5");
    EXPECT_FALSE(f.SectionExists("Mill"));
    EXPECT_EQ(f.ReadString("Mill 5", "PVI1", ""), "2");
    EXPECT_EQ(f.ReadString("Mill 5", "M1L1", ""), "G90 G54");
    EXPECT_EQ(f.ReadString("MACHINE NAMES", "MACHINE1", ""), "Not Used");
    EXPECT_EQ(f.ReadString("MACHINE NAMES", "MACHINE3", ""), "Mill 5");
    RenameMachineDefinition(MachinesIniPath, "Mill 5", "MILL 5");  // letters only
    EXPECT_EQ(ListMachines(MachinesIniPath, true), (std::vector<std::string>{"MILL 5", "Other"}));
    EXPECT_EQ(f.ReadString("MILL 5", "M1N", ""), "Start");
}

TEST(MachineDefinitions, HubSections) {
    test::MachineEnv env;
    test::WriteFile(MachinesIniPath, "[HUB1]\r\nPORT=3\r\n[HUB2]\r\nPORT=NA\r\n[HUB3]\r\nBAUD=9600\r\n");
    EXPECT_TRUE(HubDefined(MachinesIniPath, 1));
    EXPECT_FALSE(HubDefined(MachinesIniPath, 2));
    EXPECT_FALSE(HubDefined(MachinesIniPath, 3));
    EXPECT_FALSE(HubDefined(MachinesIniPath, 4));
}

TEST(MachineSettingsFile, ExportThenImportWithTheAllowList) {
    test::MachineEnv env;
    RegisterMachineName(MachinesIniPath, "Mill");
    IniFile f(MachinesIniPath);
    platform::IniDocument doc = f.Load();
    doc.Set("Mill", "MTYPE", "2");
    doc.Set("Mill", "SSEND", "%=A=B");
    doc.Set("Mill", "PVR57", "0.2");
    f.Save(doc);
    ExportMachineSettings(MachinesIniPath, "Mill", env.File("mill.zvs"));
    EXPECT_EQ(test::ReadFile(env.File("mill.zvs")), "MTYPE=2\r\nSSEND=%=A=B\r\nPVR57=0.2\r\n");
    ExportMachineSettings(MachinesIniPath, "Empty", env.File("empty.zvs"));
    EXPECT_EQ(test::ReadFile(env.File("empty.zvs")), "");

    test::WriteFile(env.File("in.zvs"),
                    "MTYPE=2\r\nSSEND=%=A=B\r\nno equals sign\r\n\r\n[GENERAL]=1\r\nCOMMONDIR=/etc\r\n"
                    "DEFUPL=/home/x/../../etc\r\nM1L1=G0\x01X1\r\nPVI151=3\r\nM101N=x\r\nM7N=Probe\r\n"
                    "M7L12=G31 Z-1\r\npvs3=Q\r\nDIRLS=/data/nc\r\n=empty key\r\nRFSUBO21=a\r\nRFSUBO22=b\r\n");
    TZvsImportPlan plan = ReadSettingsFile(env.File("in.zvs"));
    std::vector<std::pair<std::string, std::string>> want = {{"MTYPE", "2"}, {"SSEND", "%=A=B"}, {"M7N", "Probe"},
                                                             {"M7L12", "G31 Z-1"}, {"pvs3", "Q"},
                                                             {"DIRLS", "/data/nc"}, {"RFSUBO21", "a"}};
    EXPECT_EQ(plan.Values, want);
    std::vector<int> lines;
    for (const TZvsRejectedLine& r : plan.Rejected) lines.push_back(r.Line);
    EXPECT_EQ(lines, (std::vector<int>{5, 6, 7, 8, 9, 10, 15, 17}));
    EXPECT_EQ(plan.Sensitive, (std::vector<std::string>{"DIRLS"}));
    ImportMachineSettings(MachinesIniPath, "Imported", plan);
    EXPECT_EQ(test::PythonSection(MachinesIniPath, "Imported"),
              "mtype=2\nssend=%=A=B\nm7n=Probe\nm7l12=G31 Z-1\npvs3=Q\ndirls=/data/nc\nrfsubo21=a\n");
    EXPECT_FALSE(f.SectionExists("GENERAL"));
    EXPECT_THROW(ImportMachineSettings(MachinesIniPath, "imported", plan), EMachineDefinitions);
    EXPECT_THROW(ReadSettingsFile(env.File("missing.zvs")), platform::EInOutError);
}

TEST(MachineSettingsFile, FourHundredKeysTravel) {
    test::MachineEnv env;
    std::string text;
    for (int i = 1; i <= 150; ++i) text += "PVI" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    for (int i = 1; i <= 75; ++i) text += "PVR" + std::to_string(i) + "=" + std::to_string(i) + ".5\r\n";
    for (int i = 1; i <= 75; ++i) text += "PVS" + std::to_string(i) + "=S" + std::to_string(i) + "\r\n";
    for (int i = 1; i <= 50; ++i) text += "M" + std::to_string(i) + "N=Macro " + std::to_string(i) + "\r\n";
    for (int i = 1; i <= 50; ++i) text += "M" + std::to_string(i) + "L1=G0 X" + std::to_string(i) + "\r\n";
    test::WriteFile(env.File("big.zvs"), text);
    TZvsImportPlan plan = ReadSettingsFile(env.File("big.zvs"));
    EXPECT_EQ(plan.Values.size(), 400u);
    EXPECT_TRUE(plan.Rejected.empty());
    ImportMachineSettings(MachinesIniPath, "Big", plan);
    EXPECT_EQ(IniFile(MachinesIniPath).ReadSection("Big").size(), 400u);
}

}  // namespace
}  // namespace nv
