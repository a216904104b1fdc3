#include "shell/core/main_settings.h"

#include <gtest/gtest.h>

#include "platform/base/ini_file.h"
#include "platform/base/message_box.h"
#include "settings_test_env.h"

namespace nv {
namespace {

TEST(MainSettings, MissingFileGivesTheDefaults) {
    test::SettingsEnv env;
    LoadGeneralSettings();
    EXPECT_FALSE(UseSecurity);
    EXPECT_TRUE(EdBackup && ForceCaps && StartNewWindow && HPrint && ShowSyntax);
    EXPECT_EQ(EdTabType, 1);
    EXPECT_EQ(EdWrapColumn, 80);
    EXPECT_EQ(DtrDelay, 36);  // 2 s
    EXPECT_EQ(ComOpenDelay, 0);
    EXPECT_EQ(ComInSize, 4096);
    EXPECT_EQ(NaColor, 0xFF0000);
    EXPECT_EQ(GColor, 0x8000);
    EXPECT_DOUBLE_EQ(PickZone, 0.05);
    EXPECT_DOUBLE_EQ(DrawTol, 0.005);
    EXPECT_EQ(PrintFont.Name, "Courier New");
    EXPECT_EQ(PrintFont.Size, 11);
    // Empty folder keys never give the file-system root.
    EXPECT_EQ(AssetsFolder, CommonFolder);
    EXPECT_EQ(MachinesIniPath, CommonFolder + "WPOSTS.INI");
}

TEST(MainSettings, ReadingRules) {
    test::SettingsEnv env;
    test::WriteFile(MainIniPath,
                    "[general]\r\nFONTSIZE=20\r\nPFONTITALIC=1\r\nDTRDELAY=-5\r\nCOMOPENDELAY=3\r\n"
                    "ASSETSDIR=/data/assets\r\nWPOSTSDIR=/data/m/\r\nPMARGINL=0,75\r\nPMARGINT=junk\r\nPICKZONE=1/8\r\n"
                    "USESECURE=7\r\nTABSIZE=x\r\nPRINLWIDTH=65539\r\nCMACHINE=Mill\r\n");
    EditorFont = TFontSettings{"Mono", 9, 0, false, false};
    std::vector<std::string> warnings;
    auto previous = platform::SetMessageHandler([&](const platform::MessageRequest& r) {
        warnings.push_back(r.text);
        return static_cast<int>(platform::mrOk);
    });
    LoadGeneralSettings();
    platform::SetMessageHandler(previous);
    EXPECT_EQ(warnings, std::vector<std::string>{"Integer/Double String Conversion Error\r\nS = [junk]\r\nEr = 1"});
    EXPECT_EQ(EditorFont.Size, 9);  // FONTSIZE ignored without FONTNAME
    EXPECT_EQ(EditorFont.Name, "Mono");
    EXPECT_FALSE(EditorFont.Italic);
    EXPECT_TRUE(PrintFont.Italic);
    EXPECT_EQ(DtrDelay, 5);
    EXPECT_EQ(ComOpenDelay, 54);
    EXPECT_EQ(AssetsFolder, "/data/assets/");
    EXPECT_EQ(MachinesIniPath, "/data/m/WPOSTS.INI");
    EXPECT_DOUBLE_EQ(PrintMarginLeft, 0.75);
    EXPECT_DOUBLE_EQ(PrintMarginTop, 0);  // neither a number nor an expression: 0 and a warning
    EXPECT_DOUBLE_EQ(PickZone, 0.125);       // an expression goes through the evaluator
    EXPECT_TRUE(UseSecurity);
    EXPECT_EQ(EdTabSize, 8);
    EXPECT_EQ(PrintLineWidth, 3);  // 16 bits kept
    EXPECT_EQ(CurrentMachine, "Mill");

    SetSettingsNumberEvaluator([](const std::string& s, double& v) {
        if (s != "junk") return false;
        v = 0.25;
        return true;
    });
    LoadGeneralSettings();
    EXPECT_DOUBLE_EQ(PrintMarginTop, 0.25);
    SetSettingsNumberEvaluator(nullptr);

    test::WriteFile(MainIniPath, "[GENERAL]\r\nFONTNAME=Courier\r\nFONTSIZE=20\r\nFONTBOLD=1\r\nFONTITALIC=1\r\n");
    LoadGeneralSettings();
    EXPECT_EQ(EditorFont.Name, "Courier");
    EXPECT_EQ(EditorFont.Size, 20);
    EXPECT_TRUE(EditorFont.Bold && EditorFont.Italic);
}

TEST(MainSettings, DelaysSurviveTheRoundTrip) {
    struct Case { int stored; int ticks; int written; };
    const Case cases[] = {{2, 36, 2}, {0, 0, 0}, {-5, 5, -5}, {-36, 36, 2}, {1, 18, 1}, {-18, 18, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(DelayFromSettings(c.stored), c.ticks) << c.stored;
        EXPECT_EQ(DelayToSettings(c.ticks), c.written) << c.stored;
    }
    EXPECT_EQ(SettingsTicksToSecs(5), 0);
}

TEST(MainSettings, SaveWritesOwnedKeysAndKeepsOthers) {
    test::SettingsEnv env;
    test::WriteFile(MainIniPath, "[GENERAL]\r\nDNCALERT=1\r\nREMOTENAME=R9\r\nLOGGING=1\r\n[TA]\r\nX=1\r\n");
    LoadGeneralSettings();
    PrintMarginLeft = 1;
    DtrDelay = 5;
    AssetsFolder = "/data/a/";
    SaveGeneralSettings("Lathe 2");
    platform::IniFile f(MainIniPath);
    EXPECT_EQ(f.ReadString("GENERAL", "PMARGINL", ""), "1.00000");
    EXPECT_EQ(f.ReadString("GENERAL", "PICKZONE", ""), "0.05000");
    EXPECT_EQ(f.ReadString("GENERAL", "DTRDELAY", ""), "-5");
    EXPECT_EQ(f.ReadString("GENERAL", "CMACHINE", ""), "Lathe 2");
    EXPECT_EQ(f.ReadString("GENERAL", "REMOTENAME", ""), "R9");
    EXPECT_EQ(f.ReadString("GENERAL", "DNCALERT", ""), "1");
    EXPECT_EQ(f.ReadString("TA", "X", ""), "1");
    auto keys = f.ReadSection("GENERAL");
    EXPECT_EQ(keys.size(), 3u + 60u);
    EXPECT_EQ(keys[3], "USESECURE");  // written keys follow in the saving order
    EXPECT_EQ(keys.back(), "PRINLWIDTH");
    // Python reads what we wrote, and we read back what we wrote.
    std::string dump = test::PythonDump(MainIniPath);
    EXPECT_NE(dump.find("GENERAL/pmarginl=1.00000\n"), std::string::npos);
    EXPECT_NE(dump.find("GENERAL/assetsdir=/data/a/\n"), std::string::npos);
    PrintMarginLeft = 3;
    LoadGeneralSettings();
    EXPECT_DOUBLE_EQ(PrintMarginLeft, 1.0);
    EXPECT_EQ(DtrDelay, 5);
    EXPECT_EQ(AssetsFolder, "/data/a/");
}

TEST(MainSettings, RecentFilesKeepTwelveWithoutDuplicates) {
    test::SettingsEnv env;
    std::vector<std::string> mru = LoadRecentFiles();
    ASSERT_EQ(mru.size(), 12u);
    for (int i = 1; i <= 14; ++i) AddRecentFile(mru, "/p/" + std::to_string(i) + ".nc");
    EXPECT_EQ(mru.front(), "/p/14.nc");
    EXPECT_EQ(mru.back(), "/p/3.nc");
    AddRecentFile(mru, "/p/9.nc");
    EXPECT_EQ(mru.size(), 12u);
    EXPECT_EQ(mru[0], "/p/9.nc");
    EXPECT_EQ(std::count(mru.begin(), mru.end(), "/p/9.nc"), 1);
    EXPECT_EQ(mru[1], "/p/14.nc");
    AddRecentFile(mru, "/P/9.NC");  // another name: letter case counts
    EXPECT_EQ(mru[1], "/p/9.nc");

    std::vector<std::string> few = {"/a", "", "/b"};
    SaveRecentFiles(few);
    std::string out;
    test::RunPython(
        "import configparser,sys\n"
        "c=configparser.ConfigParser(strict=False,interpolation=None)\n"
        "c.read(sys.argv[1])\n"
        "print(len(c['MRU']), repr(c['MRU']['1']), c['MRU']['2'], repr(c['MRU']['11']))\n"
        "c['MRU']['0']='/from/python'\n"
        "c.write(open(sys.argv[1],'w'))\n",
        {MainIniPath}, out);
    EXPECT_EQ(out, "12 '' /b ''\n");
    mru = LoadRecentFiles();
    EXPECT_EQ(mru[0], "/from/python");
    EXPECT_EQ(mru[2], "/b");
    EXPECT_EQ(mru[11], "");
}

}  // namespace
}  // namespace nv
