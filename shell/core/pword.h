#pragma once
// Users, login, rights and the activity log. When password security is on
// (UseSecurity) the program asks for a user name and password at start-up and
// every guarded command tests one of eight rights of the logged-in user;
// significant actions and refusals go to the activity log "ZVXDNC.LOG".
//
// Passwords are kept as salted slow hashes (never in the clear, never
// logged); a user list still holding the old scrambled form is verified once
// that way and re-stored as a hash at the user's next successful login.
// With security on, a user list that is missing, empty or unreadable grants
// nothing: login refuses until an administrator has been created.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "comm/base/ini_record_db.h"

namespace nv {

enum TUserRight : int {
    urChangeSystemSettings = 0,
    urOverwriteFiles = 1,
    urChangeFolders = 2,
    urChangePasswords = 3,
    urEditFiles = 4,
    urDncTransfers = 5,
    urJobDatabaseReadOnly = 6,
    urJobDatabaseFull = 7,
};
constexpr int AllRightsLevel = 0xFF;

// Captions of the eight rights and the log text of a refused check.
const char* RightCaption(int right);
const char* RightRefusalText(int right);

// Copies source without its trailing characters below 33 (blanks, controls).
void TrimTrailingControls(const std::string& source, std::string& dest);

// What the manager's controls show for the selected user. The password box
// never shows a stored password: it starts empty, and a text typed into it
// becomes the user's new password.
struct TUserControls {
    std::string Name;
    std::string Password;
    std::array<bool, 8> Rights{};
};

struct TUserInfo {
    std::string Name;
    bool HasPassword = false;
    int Level = 0;
};

class TPwordForm {
public:
    using LoginPrompt = std::function<bool(std::string& userName, std::string& password)>;
    using FailureDelay = std::function<void(int milliseconds)>;

    TPwordForm();

    // Creation: the user list and log in the common folder, LoggingOn from
    // GENERAL/LOGGING of the main settings file. Run again when the common
    // folder changes.
    void FormCreate();

    int UserLevel() const { return userLevel_; }
    const std::string& UserName() const { return userName_; }
    void GetUserName(std::string& name) const { name = userName_; }
    const std::string& LogFileName() const { return logFileName_; }
    const std::string& UserListFileName() const { return db_.FileName(); }
    bool LoggingOn() const { return loggingOn_; }
    // The manager's close: stores the switch and writes GENERAL/LOGGING.
    void SetLoggingOn(bool on);

    // Appends "mm/dd/yyyy,hh:mm:ss,<text>" when logging is on; an input/output
    // failure raises EInOutError.
    void LogActivity(const std::string& text);
    // Security off: true. Otherwise the right of the logged-in user; a refusal
    // with report shows "Insufficient Priviliges for this Function" and logs
    // the right's refusal text.
    bool CheckRight(int right, bool report);
    static bool HasRight(int level, int right);

    // With security on: asks through the prompt until a user name and its
    // password match (true) or the prompt is cancelled (false). Each refusal
    // is reported, logged (never with the typed text) and slowed.
    bool Login(const LoginPrompt& prompt);
    void LogOff();

    // True while login cannot succeed because no user is defined (or the user
    // list cannot be read).
    bool NeedsAdministrator();
    // Creates the first user with every right; only while NeedsAdministrator
    // and the list is not unreadable; the password must not be empty.
    bool CreateAdministrator(const std::string& name, const std::string& password);

    // The manager's operations (right 3, reported, when security is on).
    std::vector<std::string> UserNames();
    bool GetUser(const std::string& name, TUserInfo& info);
    // The "&Insert" button: false with "A record with that name already
    // exists" for a duplicate, "You must enter a name" for an empty name.
    bool InsertUser(const std::string& name, const std::string& password, int level);
    // The "&Modify" button. newPassword nullptr keeps the stored password; the
    // manager never shows a stored one, it can only set a new one.
    bool ModifyUser(const std::string& oldName, const std::string& newName, const std::string* newPassword,
                    int level);
    // The "&Delete" button; with ask, "Are you sure you want to delete "NAME"?".
    bool DeleteUser(const std::string& name, bool ask);
    // The "&View Log" button: true and the log's path when it exists, else the
    // error "LOG File is Empty".
    bool ViewLog(std::string& path);

    // The manager's list ("User List") and its selection (-1 none).
    const std::vector<std::string>& ListBox1() const { return list_; }
    int ItemIndex() const { return itemIndex_; }
    // Showing the manager: the list reloaded, the first name selected.
    void FormShow();
    // Selects a list entry (-1 none) and fills the controls from it; with no
    // selection the boxes are empty and every right is ticked.
    void SelectUser(int index);
    const TUserControls& UserControls() const { return controls_; }
    TUserControls& EditUserControls() { return controls_; }
    // The buttons on the controls: "&Insert" adds and selects the new name;
    // "&Modify" replaces the selected user (a typed password replaces the
    // stored one, an empty box keeps it); "&Delete" asks and moves the
    // selection to the entry that took the deleted one's place, the one
    // before it when the last was deleted, or none. Without a selection
    // Modify and Delete only beep (false).
    bool BitBtn1Click();
    bool BitBtn2Click();
    bool BitBtn3Click();
    static int LevelFromRights(const std::array<bool, 8>& rights);

    // Waits after a refused login; the wait doubles with each refusal in a
    // row (1 s, 2 s, 4 s ... at most 30 s). Tests install their own.
    void SetFailureDelay(FailureDelay delay) { delay_ = std::move(delay); }
    int FailedAttempts() const { return failures_; }
    // The key byte of user lists written in the old scrambled form.
    void SetLegacyScrambleKey(uint8_t key) { legacyKey_ = key; }
    uint8_t LegacyScrambleKey() const { return legacyKey_; }
    // The old scrambling (exclusive-or with the key byte), kept only to read
    // old user lists once.
    static std::string ScramblePassword(const std::string& text, uint8_t key);

    TSioIniDBase& IniDBase1() { return db_; }

private:
    enum class ListState { Usable, Empty, Unreadable };
    ListState UserListState();
    bool FindUser(const std::string& name, std::string& storedName);
    bool BuildRecord(const std::string& name, const std::string& passwordField, int level, std::string& record);
    bool VerifyStored(const std::string& stored, const std::string& typed, bool& legacy) const;
    void RefuseAttempt(const std::string& message, const std::string& logText);

    TSioIniDBase db_;
    std::vector<std::string> list_;
    int itemIndex_ = -1;
    TUserControls controls_;
    int userLevel_ = 0;
    std::string userName_;
    std::string logFileName_;
    bool loggingOn_ = false;
    int failures_ = 0;
    std::string damageReportedFor_;  // the user list whose damaged count was reported
    uint8_t legacyKey_ = 0xA5;
    FailureDelay delay_;
};

// The one instance the program uses.
TPwordForm& PwordForm();

}  // namespace nv
