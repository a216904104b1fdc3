#include "shell/core/pword.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/base/datetime.h"
#include "platform/base/exception.h"
#include "platform/base/file_append.h"
#include "platform/base/files.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_box.h"
#include "platform/base/password_hash.h"
#include "platform/base/strings.h"
#include "shell/core/shared_vars.h"

namespace nv {

using namespace platform;

namespace {

const char* const kCaptions[8] = {"Change System Settings", "Overwrite Files", "Change Folders",
                                  "Change Passwords", "Edit Files", "DNC Transfers",
                                  "Job Database (Read Only)", "Job Database (Full Access)"};
const char* const kRefusals[8] = {"Failed Attempt to Change System Settings", "Failed Attempt to Overwrite File",
                                  "Failed Attempt to Change Folders", "Failed Attempt to Change Passwords",
                                  "Failed Attempt to Edit Files", "Failed Attempt to Run DNC",
                                  "Failed Attempt to Start Job Database (RO)",
                                  "Failed Attempt to Start Job Database"};

constexpr uint16_t kNameLength = 21;
// Wide enough for the hash text.
constexpr uint16_t kPasswordLength = static_cast<uint16_t>(MaxPasswordHashLength);
constexpr int kMaxDelayMs = 30000;

void ErrorBox(const std::string& text) { MessageDlg(text, MsgDlgType::mtError, mbOK); }

// Writes a user's record; a name taken or a key refused is shown as an error box.
template <typename F>
bool Stored(F write) {
    try {
        write();
        return true;
    } catch (const ERecordExists&) {
        ErrorBox("A record with that name already exists");
        return false;
    } catch (const EInvalidIndexKey& e) {
        ErrorBox(e.Message());
        return false;
    }
}

}  // namespace

const char* RightCaption(int right) { return right >= 0 && right < 8 ? kCaptions[right] : ""; }
const char* RightRefusalText(int right) { return right >= 0 && right < 8 ? kRefusals[right] : ""; }

void TrimTrailingControls(const std::string& source, std::string& dest) {
    size_t n = source.size();
    while (n > 0 && static_cast<unsigned char>(source[n - 1]) < 33) --n;
    dest = source.substr(0, n);
}

TPwordForm::TPwordForm() {
    db_.SetFieldList({{"Name", kNameLength, true}, {"Pword", kPasswordLength, true}, {"Level", 20, false}});
    db_.SetIndexedField("Name");
    db_.SetSortedIndex(true);
    db_.SetNewFileMode(0600);
    delay_ = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

void TPwordForm::FormCreate() {
    db_.SetOpen(false);
    db_.SetFileName(IncludeTrailingPathDelimiter(CommonFolder) + "ZVXPWL.INI");
    userLevel_ = 0;
    IniFile main(MainIniPath);
    loggingOn_ = main.ReadBool("GENERAL", "LOGGING", false);
    legacyKey_ = static_cast<uint8_t>(main.ReadInteger("GENERAL", "LEGACYPWKEY", legacyKey_));
    logFileName_ = IncludeTrailingPathDelimiter(CommonFolder) + "ZVXDNC.LOG";
}

void TPwordForm::SetLoggingOn(bool on) {
    loggingOn_ = on;
    ForceDirectories(ExtractFileDir(MainIniPath));
    IniFile(MainIniPath).WriteBool("GENERAL", "LOGGING", on);
}

void TPwordForm::LogActivity(const std::string& text) {
    if (!loggingOn_) return;
    // One event is one line: line breaks and other control characters in a
    // text from outside (a typed user name) cannot forge further entries.
    std::string clean = text;
    for (char& c : clean)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    std::string line = FormatDateTime("mm/dd/yyyy,hh:nn:ss,", Now()) + clean + "\r\n";
    int code = 0;
    if (!AppendFileBytes(logFileName_, line, &code, 0600)) throw EInOutError(IoCodeText(code), code);
}

bool TPwordForm::HasRight(int level, int right) {
    return right >= 0 && right < 32 && ((static_cast<uint32_t>(level) >> right) & 1u) != 0;
}

bool TPwordForm::CheckRight(int right, bool report) {
    if (!UseSecurity) return true;
    bool ok = HasRight(userLevel_, right);
    if (!ok && report) {
        ShowMessage("Insufficient Priviliges for this Function");
        if (right >= 0 && right < 8) LogActivity(kRefusals[right]);
    }
    return ok;
}

TPwordForm::ListState TPwordForm::UserListState() {
    const std::string& file = db_.FileName();
    if (FileExists(file)) {
        std::string bytes;
        if (!ReadFileBytes(file, bytes)) return ListState::Unreadable;
    }
    try {
        const int count = db_.GetNumRecords();
        const std::string damaged = db_.DamagedCount();
        if (!damaged.empty() && damageReportedFor_ != file) {
            // Said once per list; the count the index gives is used, so an
            // administrator can still log in (or be created) and repair it.
            damageReportedFor_ = file;
            ErrorBox("The User List (" + ExtractFileName(file) + ") Is Damaged: its entry count reads " + damaged +
                     ", but it holds " + std::to_string(count) + " user(s). The users it holds are used.");
        }
        return count > 0 && !db_.GetIndex().empty() ? ListState::Usable : ListState::Empty;
    } catch (const Exception&) {
        return ListState::Unreadable;
    }
}

bool TPwordForm::NeedsAdministrator() { return UserListState() != ListState::Usable; }

std::string TPwordForm::ScramblePassword(const std::string& text, uint8_t key) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
    return out;
}

bool TPwordForm::FindUser(const std::string& name, std::string& storedName) {
    for (const std::string& k : db_.GetIndex())
        if (SameText(k, name)) {
            storedName = k;
            return true;
        }
    return false;
}

bool TPwordForm::VerifyStored(const std::string& stored, const std::string& typed, bool& legacy) const {
    legacy = !IsPasswordHash(stored);
    if (!legacy) return VerifyPasswordHash(stored, typed);
    // The old form: exact comparison of the unscrambled text.
    return ScramblePassword(stored, legacyKey_) == typed;
}

void TPwordForm::RefuseAttempt(const std::string& message, const std::string& logText) {
    ShowMessage(message);
    LogActivity(logText);
    ++failures_;
    int ms = 1000;
    for (int i = 1; i < failures_ && ms < kMaxDelayMs; ++i) ms *= 2;
    if (delay_) delay_(std::min(ms, kMaxDelayMs));
}

bool TPwordForm::Login(const LoginPrompt& prompt) {
    userLevel_ = 0;
    if (UserListState() != ListState::Usable) {
        ErrorBox("No User List: Create an Administrator First");
        LogActivity("Login Refused, No User List");
        return false;
    }
    for (;;) {
        std::string name, typed;
        if (!prompt || !prompt(name, typed)) return false;
        userName_ = name;
        std::string typedPw;
        TrimTrailingControls(typed, typedPw);
        std::string key;
        if (!FindUser(name, key)) {
            RefuseAttempt("Invalid User Name", "Login Failed, Invalid User Name [" + name + "]");
            continue;
        }
        std::string rec;
        db_.GetRecord(key, rec);
        std::string stored = db_.FieldString(rec, "Pword");
        bool legacy = false;
        if (!stored.empty() && !VerifyStored(stored, typedPw, legacy)) {
            RefuseAttempt("Invalid Password", "Login Failed, Invalid Password [" + name + "]");
            continue;
        }
        if (!stored.empty() && legacy) {
            std::string hash = PasswordHash(typedPw);
            if (!hash.empty()) {
                db_.SetFieldString(rec, "Name", key);
                db_.SetFieldString(rec, "Pword", hash);
                db_.UpdateRecord(key, rec);
            }
        }
        failures_ = 0;
        LogActivity(">>> Login: User Name [" + name + "] <<<");
        userLevel_ = db_.FieldInt(rec, "Level");
        return true;
    }
}

void TPwordForm::LogOff() {
    LogActivity("Log Off: User Name [" + userName_ + "]");
    userLevel_ = 0;
    userName_.clear();
}

bool TPwordForm::BuildRecord(const std::string& name, const std::string& passwordField, int level,
                             std::string& record) {
    std::string n;
    TrimTrailingControls(name, n);
    if (n.empty()) {
        ErrorBox("You must enter a name");
        return false;
    }
    record = db_.NewRecord();
    db_.SetFieldString(record, "Name", n.substr(0, kNameLength));
    db_.SetFieldString(record, "Pword", passwordField);
    db_.SetFieldInt(record, "Level", level);
    return true;
}

namespace {
// The stored form of a password typed in the manager: its hash, "" for none.
bool HashField(const std::string& typed, std::string& field) {
    std::string pw;
    TrimTrailingControls(typed, pw);
    if (pw.empty()) {
        field.clear();
        return true;
    }
    field = PasswordHash(pw);
    if (field.empty()) MessageDlg("Unable to Store the Password", MsgDlgType::mtError, mbOK);
    return !field.empty();
}
}  // namespace

bool TPwordForm::CreateAdministrator(const std::string& name, const std::string& password) {
    if (UserListState() != ListState::Empty) return false;
    std::string pw, field, rec;
    TrimTrailingControls(password, pw);
    if (pw.empty()) {
        ErrorBox("The administrator needs a password");
        return false;
    }
    if (!HashField(pw, field) || !BuildRecord(name, field, AllRightsLevel, rec)) return false;
    try {
        db_.AddRecord(rec);
    } catch (const EINI& e) {
        ErrorBox(e.Message());
        return false;
    }
    LogActivity("Administrator Created [" + db_.FieldString(rec, "Name") + "]");
    return true;
}

std::vector<std::string> TPwordForm::UserNames() {
    try {
        return db_.GetIndex();
    } catch (const Exception&) {
        return {};
    }
}

bool TPwordForm::GetUser(const std::string& name, TUserInfo& info) {
    std::string key;
    if (!FindUser(name, key)) return false;
    std::string rec;
    db_.GetRecord(key, rec);
    info.Name = key;
    info.HasPassword = !db_.FieldString(rec, "Pword").empty();
    info.Level = db_.FieldInt(rec, "Level");
    return true;
}

bool TPwordForm::InsertUser(const std::string& name, const std::string& password, int level) {
    if (!CheckRight(urChangePasswords, true)) return false;
    std::string field, rec;
    if (!BuildRecord(name, "", level, rec)) return false;
    std::string existing;
    if (FindUser(db_.FieldString(rec, "Name"), existing)) {
        ErrorBox("A record with that name already exists");
        return false;
    }
    if (!HashField(password, field)) return false;
    db_.SetFieldString(rec, "Pword", field);
    return Stored([&] { db_.AddRecord(rec); });
}

bool TPwordForm::ModifyUser(const std::string& oldName, const std::string& newName, const std::string* newPassword,
                            int level) {
    if (!CheckRight(urChangePasswords, true)) return false;
    std::string key, rec, old;
    if (!FindUser(oldName, key)) return false;
    db_.GetRecord(key, old);
    std::string field = db_.FieldString(old, "Pword");
    if (newPassword && !HashField(*newPassword, field)) return false;
    if (!BuildRecord(newName, field, level, rec)) return false;
    return Stored([&] { db_.UpdateRecord(key, rec); });
}

bool TPwordForm::DeleteUser(const std::string& name, bool ask) {
    if (!CheckRight(urChangePasswords, true)) return false;
    std::string key;
    if (!FindUser(name, key)) return false;
    if (ask && MessageDlg("Are you sure you want to delete \"" + key + "\"?", MsgDlgType::mtConfirmation, mbYesNo) !=
                   mrYes)
        return false;
    db_.DeleteRecord(key);
    return true;
}

bool TPwordForm::ViewLog(std::string& path) {
    if (!FileExists(logFileName_)) {
        ErrorBox("LOG File is Empty");
        return false;
    }
    path = logFileName_;
    return true;
}

int TPwordForm::LevelFromRights(const std::array<bool, 8>& rights) {
    int level = 0;
    for (int i = 0; i < 8; ++i)
        if (rights[static_cast<size_t>(i)]) level |= 1 << i;
    return level;
}

void TPwordForm::FormShow() {
    list_ = UserNames();
    SelectUser(list_.empty() ? -1 : 0);
}

void TPwordForm::SelectUser(int index) {
    itemIndex_ = index >= 0 && index < static_cast<int>(list_.size()) ? index : -1;
    controls_ = TUserControls();
    TUserInfo info;
    if (itemIndex_ < 0 || !GetUser(list_[static_cast<size_t>(itemIndex_)], info)) {
        controls_.Rights.fill(true);
        return;
    }
    controls_.Name = info.Name;
    for (int i = 0; i < 8; ++i) controls_.Rights[static_cast<size_t>(i)] = HasRight(info.Level, i);
}

bool TPwordForm::BitBtn1Click() {
    if (!InsertUser(controls_.Name, controls_.Password, LevelFromRights(controls_.Rights))) return false;
    std::string n;
    TrimTrailingControls(controls_.Name, n);
    n = n.substr(0, kNameLength);
    list_.push_back(n);
    SelectUser(static_cast<int>(list_.size()) - 1);
    return true;
}

bool TPwordForm::BitBtn2Click() {
    if (itemIndex_ < 0) return false;
    const std::string* pw = controls_.Password.empty() ? nullptr : &controls_.Password;
    if (!ModifyUser(list_[static_cast<size_t>(itemIndex_)], controls_.Name, pw, LevelFromRights(controls_.Rights)))
        return false;
    std::string n;
    TrimTrailingControls(controls_.Name, n);
    list_[static_cast<size_t>(itemIndex_)] = n.substr(0, kNameLength);
    SelectUser(itemIndex_);
    return true;
}

bool TPwordForm::BitBtn3Click() {
    if (itemIndex_ < 0) return false;
    if (!DeleteUser(list_[static_cast<size_t>(itemIndex_)], true)) return false;
    list_.erase(list_.begin() + itemIndex_);
    SelectUser(itemIndex_ < static_cast<int>(list_.size()) ? itemIndex_ : static_cast<int>(list_.size()) - 1);
    return true;
}

TPwordForm& PwordForm() {
    static TPwordForm form;
    return form;
}

}  // namespace nv
