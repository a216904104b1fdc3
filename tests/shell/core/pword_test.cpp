#include "shell/core/pword.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/base/datetime.h"
#include "platform/base/files.h"
#include "platform/base/ini_file.h"
#include "platform/base/password_hash.h"
#include "settings_test_env.h"

namespace nv {
namespace {

struct PwordFixture : ::testing::Test {
    PwordFixture() {
        form.FormCreate();
        form.SetFailureDelay([this](int ms) { delays.push_back(ms); });
        platform::SetNowForTesting(platform::EncodeDate(2024, 3, 7) + platform::EncodeTime(14, 5, 9, 0));
    }
    ~PwordFixture() override {
        platform::SetNowForTesting(0);
        UseSecurity = false;
    }
    // Answers the prompts in turn; then cancels.
    TPwordForm::LoginPrompt Answers(std::vector<std::pair<std::string, std::string>> a) {
        auto list = std::make_shared<std::vector<std::pair<std::string, std::string>>>(std::move(a));
        return [list](std::string& u, std::string& p) {
            if (list->empty()) return false;
            u = list->front().first;
            p = list->front().second;
            list->erase(list->begin());
            return true;
        };
    }
    std::string Log() { return platform::FileExists(form.LogFileName()) ? test::ReadFile(form.LogFileName()) : ""; }

    test::SettingsEnv env;
    TPwordForm form;
    std::vector<int> delays;
};

TEST_F(PwordFixture, LogLineFormatAndSwitch) {
    form.LogActivity("X");
    EXPECT_EQ(Log(), "");  // logging off
    form.SetLoggingOn(true);
    EXPECT_EQ(platform::IniFile(MainIniPath).ReadString("GENERAL", "LOGGING", ""), "1");
    form.LogActivity("X");
    form.LogActivity("Y");
    EXPECT_EQ(Log(), "03/07/2024,14:05:09,X\r\n03/07/2024,14:05:09,Y\r\n");
    form.LogActivity("Z]\r\n03/07/2024,14:05:09,>>> Login: User Name [admin] <<<");
    EXPECT_EQ(Log().substr(46), "03/07/2024,14:05:09,Z]??03/07/2024,14:05:09,>>> Login: User Name [admin] <<<\r\n");
    // A log that cannot be written raises the input/output error.
    platform::DeleteFile(form.LogFileName());
    platform::ForceDirectories(form.LogFileName());
    EXPECT_THROW(form.LogActivity("W"), platform::EInOutError);
    TPwordForm other;
    other.FormCreate();
    EXPECT_TRUE(other.LoggingOn());
}

TEST_F(PwordFixture, SecurityOffGrantsEverythingSilently) {
    form.SetLoggingOn(true);
    for (int r = 0; r < 8; ++r) EXPECT_TRUE(form.CheckRight(r, true));
    EXPECT_TRUE(env.boxes.empty());
    EXPECT_EQ(Log(), "");
}

TEST_F(PwordFixture, EmptyOrUnreadableListNeverGrantsEveryRight) {
    UseSecurity = true;
    form.SetLoggingOn(true);
    EXPECT_TRUE(form.NeedsAdministrator());
    EXPECT_FALSE(form.Login(Answers({{"a", "b"}})));
    EXPECT_EQ(form.UserLevel(), 0);
    EXPECT_FALSE(form.CheckRight(urDncTransfers, true));
    ASSERT_EQ(env.boxes.size(), 2u);
    EXPECT_EQ(env.boxes[1], "Insufficient Priviliges for this Function");
    EXPECT_NE(Log().find("03/07/2024,14:05:09,Failed Attempt to Run DNC\r\n"), std::string::npos);
    std::string before = Log();
    EXPECT_FALSE(form.CheckRight(9, true));  // outside 0..7: refused, nothing logged
    EXPECT_EQ(Log(), before);

    // A user list with records that cannot be read.
    EXPECT_FALSE(form.CreateAdministrator("admin", ""));  // a password is required
    ASSERT_TRUE(form.CreateAdministrator("admin", "Secret1"));
    EXPECT_FALSE(form.CreateAdministrator("second", "x"));  // only while there is none
    std::string list = form.UserListFileName();
    test::WriteFile(list + ".bak", test::ReadFile(list));
    platform::DeleteFile(list);
    ASSERT_TRUE(platform::ForceDirectories(list));  // a folder in its place cannot be read as a file
    TPwordForm broken;
    broken.FormCreate();
    broken.SetFailureDelay([](int) {});
    EXPECT_TRUE(broken.NeedsAdministrator());
    EXPECT_FALSE(broken.Login(Answers({{"admin", "Secret1"}})));
    EXPECT_FALSE(broken.CreateAdministrator("admin", "x"));
}

TEST_F(PwordFixture, UserListIsPrivateAndHoldsOnlyHashes) {
    UseSecurity = true;
    ASSERT_TRUE(form.CreateAdministrator("Admin", "Tr0ub4dor&3"));
    std::string text = test::ReadFile(form.UserListFileName());
    EXPECT_EQ(text.find("Tr0ub4dor"), std::string::npos);
    std::string stored = platform::IniFile(form.UserListFileName()).ReadString("Admin", "Pword", "");
    EXPECT_TRUE(platform::IsPasswordHash(stored));
    std::string out;
    test::RunPython("import os,sys\nprint(oct(os.stat(sys.argv[1]).st_mode & 0o777))\n", {form.UserListFileName()}, out);
    EXPECT_EQ(out, "0o600\n");
}

TEST_F(PwordFixture, LoginChecksExactlyLogsWithoutThePasswordAndSlowsFailures) {
    UseSecurity = true;
    form.SetLoggingOn(true);
    ASSERT_TRUE(form.CreateAdministrator("Admin", "Secret1"));
    ASSERT_TRUE(form.Login(Answers({{"nobody", "x"}, {"ADMIN", "secret1"}, {"admin", "Wrong"}, {"admin", "Secret1"}})));
    EXPECT_EQ(form.UserLevel(), AllRightsLevel);
    EXPECT_EQ(form.UserName(), "admin");
    EXPECT_EQ(env.boxes, (std::vector<std::string>{"Invalid User Name", "Invalid Password", "Invalid Password"}));
    EXPECT_EQ(delays, (std::vector<int>{1000, 2000, 4000}));
    std::string log = Log();
    EXPECT_NE(log.find(",Login Failed, Invalid User Name [nobody]\r\n"), std::string::npos);
    EXPECT_NE(log.find(",Login Failed, Invalid Password [ADMIN]\r\n"), std::string::npos);
    EXPECT_NE(log.find(",>>> Login: User Name [admin] <<<\r\n"), std::string::npos);
    EXPECT_EQ(log.find("secret1"), std::string::npos);
    EXPECT_EQ(log.find("Wrong"), std::string::npos);
    EXPECT_EQ(form.FailedAttempts(), 0);
    std::string name;
    form.LogOff();
    form.GetUserName(name);
    EXPECT_EQ(name, "");
    EXPECT_EQ(form.UserLevel(), 0);
    EXPECT_NE(Log().find(",Log Off: User Name [admin]\r\n"), std::string::npos);
    EXPECT_FALSE(form.Login(Answers({})));  // cancelled
}

TEST_F(PwordFixture, RightsOfAUserAndTheManagerCommands) {
    UseSecurity = true;
    form.SetLoggingOn(true);
    ASSERT_TRUE(form.CreateAdministrator("Admin", "pw"));
    // Before any login nothing is allowed, the manager included.
    EXPECT_FALSE(form.InsertUser("op", "x", 0));
    EXPECT_NE(Log().find("Failed Attempt to Change Passwords"), std::string::npos);
    ASSERT_TRUE(form.Login(Answers({{"admin", "pw"}})));
    env.boxes.clear();
    const int opLevel = (1 << urEditFiles) | (1 << urOverwriteFiles);
    ASSERT_TRUE(form.InsertUser("Operator  \t", "op pass", opLevel));
    EXPECT_FALSE(form.InsertUser("OPERATOR", "y", 0));
    EXPECT_FALSE(form.InsertUser("  ", "y", 0));
    EXPECT_FALSE(form.InsertUser("bad]name", "y", 0));
    ASSERT_EQ(env.boxes.size(), 3u);
    EXPECT_EQ(env.boxes[0], "A record with that name already exists");
    EXPECT_EQ(env.boxes[1], "You must enter a name");
    ASSERT_TRUE(form.InsertUser("guest", "", 1 << urEditFiles));
    EXPECT_EQ(form.UserNames(), (std::vector<std::string>{"Admin", "guest", "Operator"}));
    TUserInfo info;
    ASSERT_TRUE(form.GetUser("operator", info));
    EXPECT_TRUE(info.HasPassword);
    EXPECT_EQ(info.Level, opLevel);

    form.LogOff();
    ASSERT_TRUE(form.Login(Answers({{"operator", "op pass"}})));
    EXPECT_TRUE(form.CheckRight(urEditFiles, true));
    EXPECT_TRUE(form.CheckRight(urOverwriteFiles, false));
    env.boxes.clear();
    EXPECT_FALSE(form.CheckRight(urChangeFolders, false));
    EXPECT_TRUE(env.boxes.empty());  // silent test
    EXPECT_FALSE(form.CheckRight(urChangeSystemSettings, true));
    EXPECT_FALSE(form.DeleteUser("Admin", false));
    EXPECT_NE(Log().find("Failed Attempt to Change System Settings"), std::string::npos);

    // A user without a password logs in with anything.
    form.LogOff();
    ASSERT_TRUE(form.Login(Answers({{"GUEST", "whatever"}})));
    EXPECT_EQ(form.UserLevel(), 1 << urEditFiles);

    // The manager sets a new password and renames; the old password is gone.
    form.LogOff();
    ASSERT_TRUE(form.Login(Answers({{"admin", "pw"}})));
    std::string newPw = "n3w";
    ASSERT_TRUE(form.ModifyUser("operator", "Op2", &newPw, opLevel));
    ASSERT_TRUE(form.ModifyUser("op2", "Op2", nullptr, opLevel | 1));  // keeps the password
    EXPECT_FALSE(form.ModifyUser("Op2", "admin", nullptr, 0));
    ASSERT_FALSE(env.boxes.empty());
    EXPECT_EQ(env.boxes.back(), "A record with that name already exists");
    env.answer = platform::mrNo;
    EXPECT_FALSE(form.DeleteUser("guest", true));
    EXPECT_EQ(env.boxes.back(), "Are you sure you want to delete \"guest\"?");
    env.answer = platform::mrYes;
    EXPECT_TRUE(form.DeleteUser("guest", true));
    EXPECT_EQ(form.UserNames(), (std::vector<std::string>{"Admin", "Op2"}));
    form.LogOff();
    delays.clear();
    ASSERT_TRUE(form.Login(Answers({{"op2", "op pass"}, {"op2", "n3w"}})));
    EXPECT_EQ(delays.size(), 1u);
    EXPECT_EQ(form.UserLevel(), opLevel | 1);
}

TEST_F(PwordFixture, OldScrambledPasswordsAreRehashedAtLogin) {
    UseSecurity = true;
    const uint8_t key = form.LegacyScrambleKey();
    std::string scrambled = TPwordForm::ScramblePassword("OldPw", key);
    // A user list written in the old form.
    platform::IniDocument doc;
    doc.Set("Index", "Smith", "#");
    doc.Set("Defaults", "_Entries", "1");
    doc.Set("Smith", "Pword", scrambled);
    doc.Set("Smith", "Level", "33");
    platform::IniFile(form.UserListFileName()).Save(doc);
    ASSERT_FALSE(form.NeedsAdministrator());
    ASSERT_TRUE(form.Login(Answers({{"smith", "oldpw"}, {"smith", "OldPw"}})));  // exact now
    EXPECT_EQ(form.UserLevel(), 33);
    std::string stored = platform::IniFile(form.UserListFileName()).ReadString("Smith", "Pword", "");
    EXPECT_TRUE(platform::VerifyPasswordHash(stored, "OldPw"));
    form.LogOff();
    ASSERT_TRUE(form.Login(Answers({{"Smith", "OldPw"}})));
}

// A garbled count in the user list neither exhausts memory nor locks the
// administrator out: it is reported, and the users the index holds count.
TEST_F(PwordFixture, AGarbledEntryCountIsReportedAndBounded) {
    UseSecurity = true;
    ASSERT_TRUE(form.CreateAdministrator("admin", "Secret1"));
    const std::string list = form.UserListFileName();
    const std::string whole = test::ReadFile(list);
    for (const char* count : {"2147483647", "70000000", "-5", "x"}) {
        SCOPED_TRACE(count);
        platform::IniDocument doc(whole);
        doc.Set("Defaults", "_Entries", count);
        platform::IniFile(list).Save(doc);
        env.boxes.clear();
        int rc = test::RunBounded([&] {
            TPwordForm f;
            f.FormCreate();
            f.SetFailureDelay([](int) {});
            if (f.NeedsAdministrator()) throw std::runtime_error("locked out");
            if (!f.Login(Answers({{"admin", "Secret1"}}))) throw std::runtime_error("login");
        }, 512u << 20, 20);
        EXPECT_EQ(rc, 0);
        TPwordForm f;
        f.FormCreate();
        EXPECT_FALSE(f.NeedsAdministrator());
        ASSERT_EQ(env.boxes.size(), 1u);
        EXPECT_NE(env.boxes[0].find("Is Damaged"), std::string::npos) << env.boxes[0];
        EXPECT_NE(env.boxes[0].find(count), std::string::npos) << env.boxes[0];
    }
    // An index emptied by the damage: an administrator can be created again.
    platform::IniDocument doc(whole);
    doc.EraseSection("Index");
    doc.Set("Defaults", "_Entries", "70000000");
    platform::IniFile(list).Save(doc);
    TPwordForm f;
    f.FormCreate();
    EXPECT_TRUE(f.NeedsAdministrator());
    EXPECT_TRUE(f.CreateAdministrator("admin2", "Secret2"));
}

TEST_F(PwordFixture, ManagerListAndSelection) {
    form.FormShow();
    EXPECT_EQ(form.ItemIndex(), -1);
    EXPECT_EQ(form.UserControls().Rights, (std::array<bool, 8>{true, true, true, true, true, true, true, true}));
    EXPECT_FALSE(form.BitBtn2Click());  // nothing selected
    EXPECT_FALSE(form.BitBtn3Click());
    for (const char* n : {"Carl", "Anna", "Bert"}) {
        form.SelectUser(-1);
        form.EditUserControls().Name = n;
        form.EditUserControls().Password = "pw";
        form.EditUserControls().Rights = {true, false, false, false, true, false, false, false};
        ASSERT_TRUE(form.BitBtn1Click()) << n;
        EXPECT_EQ(form.ListBox1()[static_cast<size_t>(form.ItemIndex())], n);
    }
    form.FormShow();
    EXPECT_EQ(form.ListBox1(), (std::vector<std::string>{"Anna", "Bert", "Carl"}));
    EXPECT_EQ(form.UserControls().Name, "Anna");
    EXPECT_EQ(form.UserControls().Password, "");  // never shown
    EXPECT_EQ(TPwordForm::LevelFromRights(form.UserControls().Rights), 0x11);
    form.SelectUser(1);
    form.EditUserControls().Name = "Berta";
    form.EditUserControls().Rights[5] = true;
    ASSERT_TRUE(form.BitBtn2Click());
    EXPECT_EQ(form.ListBox1()[1], "Berta");
    EXPECT_TRUE(form.UserControls().Rights[5]);
    // Deleting: the next entry takes the place, then the previous one, then none.
    ASSERT_TRUE(form.BitBtn3Click());
    EXPECT_EQ(form.UserControls().Name, "Carl");
    ASSERT_TRUE(form.BitBtn3Click());
    EXPECT_EQ(form.UserControls().Name, "Anna");
    ASSERT_TRUE(form.BitBtn3Click());
    EXPECT_EQ(form.ItemIndex(), -1);
    EXPECT_EQ(form.UserControls().Name, "");
    EXPECT_TRUE(form.UserControls().Rights[7]);
}

TEST(PwordHelpers, TrimTrailingControlsAndRights) {
    std::string d;
    TrimTrailingControls("ab c \t\r\n\x01", d);
    EXPECT_EQ(d, "ab c");
    TrimTrailingControls("   ", d);
    EXPECT_EQ(d, "");
    EXPECT_TRUE(TPwordForm::HasRight(0x20, 5));
    EXPECT_FALSE(TPwordForm::HasRight(0x20, 4));
    EXPECT_TRUE(TPwordForm::HasRight(static_cast<int>(0x80000000u), 31));
    EXPECT_STREQ(RightCaption(5), "DNC Transfers");
    EXPECT_STREQ(RightRefusalText(6), "Failed Attempt to Start Job Database (RO)");
}

}  // namespace
}  // namespace nv
