#pragma once
// The login form: "User Name  " and "Enter password:" (shown as '*') above
// OK and Cancel. The same form asks for the first administrator.
#include <functional>
#include <string>

namespace nv {

// False when cancelled.
bool LoginDialog(std::string& userName, std::string& password, const std::string& caption = "Login");

// Tests answer the login (caption "Login") and the first administrator
// (any other caption); empty functions restore the form.
struct LoginAnswers {
    std::function<bool(std::string& user, std::string& password)> login;
    std::function<bool(std::string& user, std::string& password)> newAdministrator;
};
void SetLoginAnswersForTesting(LoginAnswers answers);

}  // namespace nv
