#pragma once
// Opening a web or mail address with the desktop's handler (the browser,
// the mail program). Only http, https and mailto addresses are opened, and
// never through a command line: an address is data, not a command.
#include <functional>
#include <string>

namespace nv::platform {

// True when the text parses as an absolute http, https or mailto address.
bool IsWebAddress(const std::string& url);
// Hands the address to the desktop's handler; false with the reason in
// `error` when it is no web address or no handler took it.
bool OpenWebAddress(const std::string& url, std::string& error);
// Tests: the handler that receives the addresses (nullptr: the desktop's);
// it answers whether it opened the address.
void SetWebAddressOpenerForTesting(std::function<bool(const std::string&)> opener);

}  // namespace nv::platform
