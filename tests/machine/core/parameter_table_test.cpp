#include "machine/core/parameter_table.h"

#include <gtest/gtest.h>

#include "machine/core/machine_definitions.h"
#include "machine_test_env.h"
#include "platform/base/exception.h"
#include "platform/base/ini_file.h"
#include "platform/base/locale.h"

namespace nv {
namespace {

using platform::IniFile;

TEST(ParameterTable, NewMachineValues) {
    TMachineParameters t;
    t.SetNewMachine();
    struct IntCase { int n; int32_t v; };
    for (IntCase c : {IntCase{1, 1}, {2, 0}, {3, -9999}, {10, 5}, {11, 5}, {15, 90}, {46, 30}, {78, 2}, {79, 3}, {85, 46},
                      {111, 9999}, {112, -9999}, {117, 27}, {141, -1}, {147, 1}, {150, -9999}})
        EXPECT_EQ(t.PVI[static_cast<size_t>(c.n)], c.v) << "PVI" << c.n;
    struct RealCase { int n; double v; };
    for (RealCase c : {RealCase{1, 1.0}, {7, 50.0}, {11, -999.9999}, {37, 0.001}, {53, 0.1}, {57, 0.2},
                       {58, 1.0}, {59, -9999.0}, {75, -9999.0}})
        EXPECT_DOUBLE_EQ(t.PVR[static_cast<size_t>(c.n)], c.v) << "PVR" << c.n;
    struct StrCase { int n; const char* v; };
    for (StrCase c : {StrCase{1, "X"}, {17, "NONE"}, {24, "("}, {26, "$"}, {34, "N"}, {43, "13.220.0"},
                      {44, "01101208"}, {67, "TAP"}, {69, "C"}, {74, "NONE"}, {75, "NONE"}})
        EXPECT_EQ(t.PVS[static_cast<size_t>(c.n)], c.v) << "PVS" << c.n;
    EXPECT_FALSE(TMachineParameters::RealHasValue(-10000.0));
    EXPECT_TRUE(TMachineParameters::RealHasValue(-9998.5));
    EXPECT_FALSE(TMachineParameters::StringHasValue("@"));
    EXPECT_FALSE(TMachineParameters::IntHasValue(-9999));
}

TEST(ParameterTable, MachineFileFormat) {
    TMachineParameters t;
    t.SetNewMachine();
    std::string text = MachineFileText(t);
    EXPECT_EQ(text.substr(0, 10), "I    1 1\r\n");
    EXPECT_NE(text.find("\r\nI  150 -9999\r\nR    1 1.00000\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nR   57 0.20000\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nR   75 -9999.00000\r\nS    1 X\r\n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 300);

    TMachineParameters r;
    r.SetNewMachine();
    ApplyMachineFileText(
        "I    2 2.9\r\nI    3 -2.9\r\nS    5 XNONEX\r\nZ    1 5\r\nI  200 4\r\nR    0 1\r\ni    4 7\n"
        "I\t   9 12\rS    6 ABCDEFGHIJKLMNOPQRST\r\nR    8 1.2345678\r\nI   10 junk\r\nS    7\r\n"
        "S   12 " + std::string(73, 'B') + "NONE\r\nI   11 99999999999\r\n",
        r);
    EXPECT_EQ(r.PVI[2], 2);
    EXPECT_EQ(r.PVI[3], -2);
    EXPECT_EQ(r.PVS[5], "NONE");
    EXPECT_EQ(r.PVI[1], 1);     // the Z line is skipped
    EXPECT_EQ(r.PVI[4], 1);     // so is a lower-case kind
    EXPECT_EQ(r.PVI[9], 12);    // blanks and tabs in the number columns
    EXPECT_EQ(r.PVS[6], "ABCDEFGHIJKLMNOP");
    EXPECT_DOUBLE_EQ(r.PVR[8], static_cast<double>(1.2345678f));
    EXPECT_EQ(r.PVI[10], 5);    // not a number: refused
    EXPECT_EQ(r.PVS[7], "");
    EXPECT_EQ(r.PVS[12], std::string(16, 'B'));  // "NONE" lies beyond column 80
    EXPECT_EQ(r.PVI[11], 5);    // no 32-bit integer: refused
}

// A NUL byte in a machine file's string ends it, so the machine can still be saved.
TEST(ParameterTable, ANulInAMachineFileStringKeepsTheMachineSavable) {
    test::MachineEnv env;
    RegisterMachineName(MachinesIniPath, "Mill");
    TMachineParameters t;
    t.SetNewMachine();
    ApplyMachineFileText(std::string("S    5 AB\0CD\r\n", 15), t);
    EXPECT_EQ(t.PVS[5], "AB");
    EXPECT_TRUE(SaveParameters(MachinesIniPath, "Mill", t));
    EXPECT_EQ(IniFile(MachinesIniPath).ReadString("Mill", "PVS5", ""), "AB");
}

TEST(ParameterTable, MachineFileRoundTrip) {
    test::TempDir dir;
    TMachineParameters t;
    t.SetNewMachine();
    t.PVR[5] = 1.2345678;
    t.PVI[20] = 1;
    t.PVS[35] = "MYSTART";
    WriteMachineFile(dir.File("haas.mch"), t);
    TMachineParameters back;
    back.SetNewMachine();
    back.PVI[20] = 0;
    ReadMachineFile(dir.File("haas.mch"), back);
    EXPECT_EQ(back.PVI, t.PVI);
    EXPECT_DOUBLE_EQ(back.PVR[5], static_cast<double>(1.23457f));
    EXPECT_EQ(back.PVS[35], "MYSTART");
    EXPECT_EQ(back.PVS[74], "haas.mch");
    EXPECT_THROW(ReadMachineFile(dir.File("none.mch"), back), platform::EInOutError);
    EXPECT_THROW(WriteMachineFile(dir.File("no/such/dir/x.mch"), t), platform::EInOutError);
    // A file written by Python is read the same way.
    std::string out;
    ASSERT_EQ(test::RunPython("import sys\n"
                              "open(sys.argv[1],'w',newline='').write('I%5d %d\\r\\nR%5d %.5f\\r\\nS%5d %s\\r\\n' % "
                              "(126, 6, 57, 0.35, 41, 'C'))\n",
                              {dir.File("py.mch")}, out),
              0);
    ReadMachineFile(dir.File("py.mch"), back);
    EXPECT_EQ(back.PVI[126], 6);
    EXPECT_DOUBLE_EQ(back.PVR[57], static_cast<double>(0.35f));
    EXPECT_EQ(back.PVS[41], "C");
}

TEST(ParameterTable, IniStorageKeepsEveryMachineApart) {
    test::MachineEnv env;
    RegisterMachineName(MachinesIniPath, "Mill");
    RegisterMachineName(MachinesIniPath, "Mill.2");
    TMachineParameters mill, mill2;
    mill.SetNewMachine();
    mill2.SetNewMachine();
    mill2.PVI[1] = 2;
    mill2.PVR[57] = 0.25;
    mill2.PVS[1] = std::string(20, 'A');
    // Reals keep "." whatever the locale.
    platform::FormatSettings saved = platform::DefaultFormatSettings();
    platform::DefaultFormatSettings().DecimalSeparator = ',';
    ASSERT_TRUE(SaveParameters(MachinesIniPath, "Mill", mill));
    ASSERT_TRUE(SaveParameters(MachinesIniPath, "Mill.2", mill2));
    platform::DefaultFormatSettings() = saved;
    IniFile f(MachinesIniPath);
    EXPECT_EQ(f.ReadString("Mill", "PVI1", ""), "1");
    EXPECT_EQ(f.ReadString("Mill.2", "PVI1", ""), "2");
    EXPECT_EQ(f.ReadString("Mill.2", "PVR57", ""), "0.25");
    EXPECT_EQ(f.ReadString("Mill.2", "PVR11", ""), "-999.9999");
    EXPECT_EQ(f.ReadString("Mill.2", "PVS1", ""), std::string(16, 'A'));
    EXPECT_EQ(f.ReadSection("Mill").size(), 300u);
    std::string py = test::PythonSection(MachinesIniPath, "Mill.2");
    EXPECT_EQ(py.substr(0, 16), "pvi1=2\npvi2=0\npv");
    EXPECT_NE(py.find("\npvi150=-9999\npvr1=1\n"), std::string::npos);
    EXPECT_NE(py.find("\npvr75=-9999\npvs1=AAAAAAAAAAAAAAAA\n"), std::string::npos);

    TMachineParameters held;
    held.SetNewMachine();
    ASSERT_TRUE(LoadParameters(MachinesIniPath, "Mill.2", held));
    EXPECT_EQ(held.PVI[1], 2);
    ASSERT_TRUE(LoadParameters(MachinesIniPath, "Mill", held));
    EXPECT_EQ(held.PVI[1], 1);
    EXPECT_DOUBLE_EQ(held.PVR[57], 0.2);
    // Missing, empty and unreadable values keep what is held.
    f.WriteString("Lathe", "PVI5", "");
    f.WriteString("Lathe", "PVI6", "0x10");
    f.WriteString("Lathe", "PVI7", "12abc");
    f.WriteString("Lathe", "PVR3", "1,5");
    f.WriteString("Lathe", "PVR4", "wide");
    f.WriteString("Lathe", "PVS2", "Q");
    held.PVI[5] = 77;
    ASSERT_TRUE(LoadParameters(MachinesIniPath, "Lathe", held));
    EXPECT_EQ(held.PVI[5], 77);
    EXPECT_EQ(held.PVI[6], 16);
    EXPECT_EQ(held.PVI[7], -9999);
    EXPECT_DOUBLE_EQ(held.PVR[3], 1.5);
    EXPECT_DOUBLE_EQ(held.PVR[4], 1.0);
    EXPECT_EQ(held.PVS[2], "Q");
    EXPECT_EQ(held.PVI[1], 1);  // the previous machine's value stays
}

TEST(ParameterTable, TablesOfEarlierVersionsAreFound) {
    test::MachineEnv env;
    RegisterMachineName(MachinesIniPath, "C:\\Shop\\Lathe.old");
    IniFile f(MachinesIniPath);
    f.WriteString("Lathe", "PVI1", "2");  // kept under the reduced name, which no machine owns
    TMachineParameters t;
    t.SetNewMachine();
    LoadParameters(MachinesIniPath, "C:\\Shop\\Lathe.old", t);
    EXPECT_EQ(t.PVI[1], 2);
    EXPECT_EQ(LegacyParameterSection("C:\\Shop\\Lathe.old"), "Lathe");
    EXPECT_EQ(LegacyParameterSection("Mill.2"), "Mill");
    // Once a machine named like the reduced section exists, the table is its own.
    RegisterMachineName(MachinesIniPath, "Lathe");
    t.SetNewMachine();
    LoadParameters(MachinesIniPath, "C:\\Shop\\Lathe.old", t);
    EXPECT_EQ(t.PVI[1], 1);
    SaveParameters(MachinesIniPath, "C:\\Shop\\Lathe.old", t);
    EXPECT_EQ(f.ReadString("C:\\Shop\\Lathe.old", "PVI1", ""), "1");
    EXPECT_EQ(f.ReadString("Lathe", "PVI1", ""), "2");
}

}  // namespace
}  // namespace nv
