#include "platform/base/password_hash.h"

#include <sodium.h>

namespace nv::platform {

namespace {
bool Ready() {
    static const bool ok = sodium_init() >= 0;
    return ok;
}
}  // namespace

std::string PasswordHash(const std::string& password) {
    if (!Ready()) return {};
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return out;
}

bool VerifyPasswordHash(const std::string& hash, const std::string& password) {
    if (!Ready() || !IsPasswordHash(hash) || hash.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool IsPasswordHash(const std::string& text) { return text.rfind("$argon2id$", 0) == 0; }

}  // namespace nv::platform
