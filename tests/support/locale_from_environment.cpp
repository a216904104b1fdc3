// Linked into every test program: the C locale follows the environment, as
// it does in the workbench (Qt sets it at start-up), so a suite run under
// LANG=de_DE.UTF-8 meets the same decimal comma a German desktop gives.
#include <clocale>

namespace {
const bool localeFromEnvironment = std::setlocale(LC_ALL, "") != nullptr;
}  // namespace
