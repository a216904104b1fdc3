#pragma once
// Salted, slow password hashes (Argon2id) in their self-describing text form
// ("$argon2id$v=19$m=...,t=...,p=...$salt$hash"). Verification is exact.
#include <string>

namespace nv::platform {

// Longest hash text PasswordHash produces.
constexpr size_t MaxPasswordHashLength = 127;

// The hash text of a password; "" when hashing failed (out of memory).
std::string PasswordHash(const std::string& password);
// True when the password matches the hash text; false for anything that is
// not a hash of this kind.
bool VerifyPasswordHash(const std::string& hash, const std::string& password);
// True when the text has the form PasswordHash produces.
bool IsPasswordHash(const std::string& text);

}  // namespace nv::platform
