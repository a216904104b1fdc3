#include "machine/core/setup_report.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "machine_test_env.h"
#include "platform/base/files.h"

namespace nv {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find("\r\n", i);
        EXPECT_NE(j, std::string::npos) << "every line ends with CR LF";
        if (j == std::string::npos) break;
        out.push_back(text.substr(i, j - i));
        i = j + 2;
    }
    return out;
}

size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == line) return i;
    return std::string::npos;
}

struct SetupReportTest : ::testing::Test {
    SetupReportTest() {
        test::WriteFile(MachinesIniPath,
                        "[MACHINE NAMES]\r\nNUMBER=3\r\nMACHINE1=Haas\r\nMACHINE2=Not Used\r\nMACHINE3=Plasma\r\n"
                        "[Haas]\r\nPORT=2\r\nBAUD=9600\r\nDATABITS=7\r\nSTOPBITS=2\r\nPARITY=E\r\nDTYPE=3\r\n"
                        "DESCRIPTION=saved text\r\n"
                        "[Plasma]\r\nDTYPE=7\r\n");
        test::WriteFile(CommonFolder + "PORTS.INI", "[PORTS]\r\nCOM2=" + CommonFolder + "no-such-tty\r\n");
    }
    test::MachineEnv env;
};

TEST_F(SetupReportTest, MillSettingsLinesAndHeaders) {
    TSetupControls c;
    c.MachType = 0;
    c.Bseq = true;
    c.StartSeq = "100";
    c.Arctype[5] = true;
    c.Eddesc = "unsaved text";
    c.Baudnum = 6;
    c.Portnum = 1;
    std::vector<std::string> l = Lines(SetupReportText(c, "Haas", MachinesIniPath));
    ASSERT_GT(l.size(), 10u);
    EXPECT_EQ(l[0], "****** Settings for Machine [Haas] *******");
    EXPECT_EQ(l[2], "Description : unsaved text");
    EXPECT_EQ(l[5], "          [Machine Format]      ");
    EXPECT_EQ(l[7], "Machine Type                   : Mill");
    EXPECT_EQ(l[8], "Coordinate Mode                : Absolute");
    EXPECT_EQ(l[9], "Number Format                  : Decimal");
    EXPECT_NE(IndexOf(l, "Arc Center Type                : Radius of Arc \"R\" Values "), std::string::npos);
    EXPECT_NE(IndexOf(l, "Starting Sequence Number       : 100"), std::string::npos);
    EXPECT_NE(IndexOf(l, "Comment End   Character        : )"), std::string::npos);
    EXPECT_EQ(IndexOf(l, "Lathe -X- Format               : Out 2' Dia as X2.0"), std::string::npos);  // mills only
    EXPECT_NE(IndexOf(l, "Baud Rate                      : 9600"), std::string::npos);
    // The Port list's own text; port 2's device does not exist.
    EXPECT_NE(IndexOf(l, "Port Number                    : Port #2 (" + CommonFolder + "no-such-tty) [N/A]"),
              std::string::npos);
    EXPECT_NE(IndexOf(l, "Parity                         : "), std::string::npos);  // nothing selected
    EXPECT_NE(IndexOf(l, "Terminal: Local Echo           : TRUE"), std::string::npos);
    EXPECT_NE(IndexOf(l, "Allow Overwrites               : FALSE"), std::string::npos);

    // The summary: labels of 30, machines as saved, unsaved edits absent.
    EXPECT_NE(IndexOf(l, std::string(26, ' ') + "DNC Summary"), std::string::npos);
    EXPECT_NE(IndexOf(l, "Comport Logging               : FALSE"), std::string::npos);
    EXPECT_NE(IndexOf(l, "Name: Haas"), std::string::npos);
    EXPECT_NE(IndexOf(l, "Settings: com: 2 baud: 9600 bits: 7 stop: 2 parity: E"), std::string::npos);
    EXPECT_NE(IndexOf(l, "Device Type: Remote CNC Control"), std::string::npos);
    EXPECT_NE(IndexOf(l, "Description: saved text"), std::string::npos);
    size_t plasma = IndexOf(l, "Name: Plasma");
    ASSERT_NE(plasma, std::string::npos);
    EXPECT_EQ(l[plasma + 1], "Settings: com: N/A baud: 0 bits: 8 stop: 1 parity: N");
    EXPECT_EQ(l[plasma + 2], "Device Type: ");
    EXPECT_EQ(l[plasma - 1], std::string(75, '_'));
}

TEST_F(SetupReportTest, MachineTypesThatPrintFewLines) {
    TSetupControls c;
    c.MachType = 2;
    c.Babs = false;
    c.Bred = true;
    std::vector<std::string> l = Lines(SetupReportText(c, "Plasma", MachinesIniPath));
    size_t t = IndexOf(l, "Machine Type                   : DXF File");
    ASSERT_NE(t, std::string::npos);
    EXPECT_EQ(l[t + 1], "DXF File Orientation           : Lathe");
    EXPECT_EQ(l[t + 2], "DXF File Coordinates           : 3D");
    EXPECT_EQ(l[t + 4], "          [Defaults]      ");

    c.MachType = 3;
    l = Lines(SetupReportText(c, "Plasma", MachinesIniPath));
    t = IndexOf(l, "Machine Type                   : Not Used");
    ASSERT_NE(t, std::string::npos);
    EXPECT_EQ(l[t + 1], "  -- No Additional Settings --");

    c.MachType = 1;
    c.Lformat = 3;
    l = Lines(SetupReportText(c, "Plasma", MachinesIniPath));
    EXPECT_NE(IndexOf(l, "Lathe -X- Format               : Out 2' Dia as X-2.0"), std::string::npos);
}

TEST_F(SetupReportTest, ReportGoesToAPrivateFileThatTheNextPrintReplaces) {
    TZVXSetupDlg dlg;
    std::string first, second, error;
    ASSERT_TRUE(WriteSetupReport(dlg, "Haas", first, error));
    EXPECT_EQ(first.rfind(platform::PrivateTempFolder(), 0), 0u);
    EXPECT_EQ(platform::ExtractFileName(first).rfind("SETUP", 0), 0u);
    EXPECT_EQ(platform::ExtractFileExt(first), ".TMP");
    struct stat st {};
    ASSERT_EQ(stat(first.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(test::ReadFile(first), SetupReportText(dlg.Controls(), "Haas", MachinesIniPath));
    ASSERT_TRUE(WriteSetupReport(dlg, "Haas", second, error));
    EXPECT_FALSE(platform::FileExists(first));
    EXPECT_TRUE(platform::FileExists(second));
    platform::DeleteFile(second);
}

}  // namespace
}  // namespace nv
