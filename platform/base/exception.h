#pragma once
// The root of every exception tree of the program: a message and the help
// context that the message box offers.
#include <exception>
#include <string>

namespace nv::platform {

class Exception : public std::exception {
public:
    explicit Exception(std::string message, int helpContext = 0)
        : message_(std::move(message)), helpContext_(helpContext) {}
    const std::string& Message() const { return message_; }
    void SetMessage(const std::string& m) { message_ = m; }
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int h) { helpContext_ = h; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
    int helpContext_;
};

// Raised by the number and text conversions ("'%s' is not a valid integer value").
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Raised by file operations; Code() is the run-time error number (2 file not
// found, 3 path not found, 5 access denied, 101 disk full, ...).
class EInOutError : public Exception {
public:
    EInOutError(std::string message, int code) : Exception(std::move(message)), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

// Maps an errno value to the run-time error numbers the program reports.
int ErrnoToIoCode(int err);
// The text of a run-time error number ("File not found", "Access denied", ...).
std::string IoCodeText(int code);
// The operating system's own message for error number `number`, or "" when
// the system has none for it.
std::string SystemErrorText(int number);

}  // namespace nv::platform
