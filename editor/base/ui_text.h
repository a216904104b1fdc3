#pragma once
// Routines on NUL-terminated character buffers that the caller sizes
// (positions 0-based), the Boyer-Moore search of the editor's find and
// replace, number-to-text and text-to-number conversions. Characters are
// single bytes of the ANSI code page (CP1252); case changes go through its
// case mapping.
#include <array>
#include <cstdint>
#include <string>

namespace nv {

// One shift distance per character code.
using TBMTable = uint8_t[256];

// Patterns longer than this are searched without the table.
constexpr int kMaxBMPattern = 255;

void BuildBMTable(const char* pattern, TBMTable table);
// Case-sensitive search of `pattern` in the first `length` bytes of `buffer`;
// `position` receives the offset of the first match.
bool BMSearchBuffer(const char* buffer, uint32_t length, const TBMTable table, uint32_t& position,
                    const char* pattern);
// The same with every buffer byte upper-cased first; the pattern and its
// table must be upper case.
bool BMSearchBufferUpper(const char* buffer, uint32_t length, const TBMTable table, uint32_t& position,
                         const char* pattern);

char* FillCharText(char* buffer, char c, int n);
// Copies source to dest with each TAB replaced by blanks up to the next
// multiple of tabSize (columns counted in the output); tabSize 0 gives "".
char* ExpandTabsText(char* dest, const char* source, uint8_t tabSize);
std::string ExpandTabs(const std::string& source, uint8_t tabSize);

char* LongToBinaryText(char* buffer, uint32_t value);  // 32 digits, most significant first
char* WordToHexText(char* buffer, uint16_t value);     // 4 upper-case hex digits
char* LongToHexText(char* buffer, uint32_t value);     // 8 upper-case hex digits
char* LongToOctalText(char* buffer, uint32_t value);   // 12 octal digits

// The code page's upper case of every byte, indexed by the byte as unsigned.
const std::array<char, 256>& UpperCaseTable();
char UpperChar(char c);
char LowerChar(char c);

char* StrDeleteOneChar(char* s, int pos);
char* StrDeleteChars(char* s, int pos, int count);
char* StrInsertChar(char* s, char c, int pos);
char* StrInsertChars(char* s, char c, int pos, int count);
char* StrInsertText(char* s, const char* text, int pos);
char* StrCopySub(char* dest, const char* s, int pos, int count);
// `pos` is left unchanged when there is no match.
bool StrFindChar(const char* s, char c, int& pos);
bool StrFindText(const char* s, const char* text, int& pos);

// Text to a 32-bit integer: at most 255 characters (else false, position
// -1), trailing control characters and blanks cut, "0x" read like '$' as a
// hexadecimal prefix. On failure `errorPos` is the 0-based position of the
// offending character.
bool TextToLong(const char* s, int32_t& value, int& errorPos);
bool TextToLong(const char* s, int32_t& value);

char* TrimBlanksText(char* s);
char* TrimTrailingCtl(char* s);
char* TrimTrailingZeros(char* s);
char* TrimExponentZeros(char* s);

}  // namespace nv
