#include "app/password_manager_form.h"

#include "platform/base/message_box.h"
#include "platform/base/strings.h"
#include "platform/gui/application.h"
#include "shell/core/html_help.h"

namespace nv {

TPasswordManagerForm::TPasswordManagerForm(TPwordForm& users, std::function<void(const std::string&)> openLog)
    : users_(users), openLog_(std::move(openLog)), d_("Norvane Password Manager") {
    logging_ = users_.LoggingOn();
    list_ = d_.AddTopCombo("User List", [this](int index) {
        selected_ = index;
        Show();
    });
    int page = d_.AddPage("User");
    d_.AddText(page, "User &Name", &name_, 20);
    d_.AddText(page, "&Password", &password_, 20, true);
    int g = d_.AddGroup(page, "User Privileges");
    for (int r = 0; r < 6; ++r) d_.AddCheck(g, RightCaption(r), &rights_[r]);
    d_.AddCheck(page, "Enable System Activity Log", &logging_);
    d_.AddTopButton("&Insert", [this] { InsertUser(); });
    d_.AddTopButton("&Modify", [this] { ModifyUser(); });
    d_.AddTopButton("&Delete", [this] { DeleteUser(); });
    d_.AddTopButton("&View Log", [this] { ViewLog(); });
    d_.AddBottomButton("&Help", [] { ShowHelpContext(PasswordManagerHelpContext); });
    d_.OnOk = [this] {
        users_.SetLoggingOn(logging_);
        return true;
    };
    selected_ = users_.UserNames().empty() ? -1 : 0;
    Show();
}

void TPasswordManagerForm::Show() {
    names_ = users_.UserNames();
    if (selected_ >= static_cast<int>(names_.size())) selected_ = static_cast<int>(names_.size()) - 1;
    d_.SetTopComboItems(list_, names_, selected_);
    TUserInfo info;
    name_.clear();
    password_.clear();
    if (selected_ >= 0 && users_.GetUser(names_[selected_], info)) {
        name_ = info.Name;
        for (int r = 0; r < 8; ++r) rights_[r] = TPwordForm::HasRight(info.Level, r);
    } else {
        for (bool& r : rights_) r = true;
    }
    d_.Load();
}

int TPasswordManagerForm::Level() const {
    int l = 0;
    for (int r = 0; r < 8; ++r)
        if (rights_[r]) l |= 1 << r;
    return l;
}

void TPasswordManagerForm::InsertUser() {
    d_.Store();
    if (users_.InsertUser(name_, password_, Level())) {
        names_ = users_.UserNames();
        for (size_t i = 0; i < names_.size(); ++i)
            if (platform::SameText(names_[i], name_)) selected_ = static_cast<int>(i);
    }
    Show();
}

void TPasswordManagerForm::ModifyUser() {
    d_.Store();
    if (selected_ < 0) {
        platform::Beep();
        return;
    }
    const std::string* newPassword = password_.empty() ? nullptr : &password_;
    users_.ModifyUser(names_[selected_], name_, newPassword, Level());
    Show();
}

void TPasswordManagerForm::DeleteUser() {
    if (selected_ < 0) {
        platform::Beep();
        return;
    }
    users_.DeleteUser(names_[selected_], true);
    Show();
}

void TPasswordManagerForm::ViewLog() {
    std::string path;
    if (users_.ViewLog(path) && openLog_) openLog_(path);
}

}  // namespace nv
