#pragma once
// The password manager: the user list above one user's name, password and
// rights, with Insert, Modify, Delete and View Log. A stored password is
// never shown; a typed one replaces it.
#include <functional>
#include <string>
#include <vector>

#include "controls/misc/bound_dialog.h"
#include "shell/core/pword.h"

namespace nv {

inline constexpr unsigned PasswordManagerHelpContext = 10031;

class TPasswordManagerForm {
public:
    // openLog opens the activity log in an editor window.
    TPasswordManagerForm(TPwordForm& users, std::function<void(const std::string& path)> openLog);
    TPasswordManagerForm(const TPasswordManagerForm&) = delete;
    TPasswordManagerForm& operator=(const TPasswordManagerForm&) = delete;
    int Exec() { return d_.Exec(); }

private:
    // The selected user's fields into the controls (a new user's when none).
    void Show();
    int Level() const;
    void InsertUser();
    void ModifyUser();
    void DeleteUser();
    void ViewLog();

    TPwordForm& users_;
    std::function<void(const std::string&)> openLog_;
    TBoundDialog d_;
    std::string name_, password_;
    bool rights_[8] = {true, true, true, true, true, true, true, true};
    bool logging_ = false;
    std::vector<std::string> names_;
    int selected_ = -1;
    int list_ = 0;
};

}  // namespace nv
