#pragma once
// Byte strings. Program text, INI files and wire data are bytes; CP1252 is
// decoded only where text is shown or typed.
#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nv::platform {

using Bytes = std::string;

// ASCII case mapping, the way the class library's UpperCase/LowerCase work.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
char UpCase(char c);
// CP1252 case mapping (CharUpper/CharLower of the ANSI code page).
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);
bool IsCharAlpha1252(unsigned char c);

bool SameText(std::string_view a, std::string_view b);    // ASCII, ignoring case
int CompareText(std::string_view a, std::string_view b);  // <0, 0, >0 ignoring ASCII case

// Trim removes bytes <= ' ' at both ends, like the class library's Trim.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

bool StartsText(std::string_view prefix, std::string_view s);  // ignoring case
bool EndsText(std::string_view suffix, std::string_view s);
std::vector<std::string> SplitString(std::string_view s, char sep);
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);

// A caption without its mnemonic marks, as a label shows it: "User &Name"
// -> "User Name", "A && B" -> "A & B"; a lone '&' at the end goes. Tabs and
// what follows them, and "(&F)" forms, stay (only the mark goes).
std::string StripMnemonic(std::string_view caption);

// Windows-1252 <-> UTF-8 at the UI and clipboard boundary. Bytes without a
// mapping in CP1252 (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the same C1 code
// point, so that every byte string round-trips.
std::string Cp1252ToUtf8(std::string_view bytes);
// Characters without a CP1252 byte become '?'.
std::string Utf8ToCp1252(std::string_view utf8);
uint16_t Cp1252ToUnicode(unsigned char c);
// Returns -1 where the code point has no CP1252 byte.
int UnicodeToCp1252(uint32_t cp);

// printf-style formatting into a std::string.
std::string StringPrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string StringVPrintf(const char* fmt, va_list ap);

}  // namespace nv::platform
