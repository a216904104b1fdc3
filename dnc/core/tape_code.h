#pragma once
// The tape codes a machine control reads: EIA RS-244 (odd parity, a block
// ends with 0x80), ISO with even parity (a block ends with 0x8D 0x0A) and
// plain ASCII. The value of each enumerator is the machine setting TCODE.
#include <cstdint>
#include <string>
#include <string_view>

namespace nv {

enum TapeCode : int { tcEia = 0, tcIso = 1, tcAscii = 2 };

// The EIA code of a character (letters folded to upper case). A character
// without an EIA code gives 0x20, which is the code of '0': callers that
// send programs check HasEiaCode first.
uint8_t EncodeEIA(char c);
bool HasEiaCode(char c);
// Bit 7 set so that the byte holds an even number of 1 bits.
uint8_t SetISOParity(uint8_t b);
// The character of an EIA code; 0x80 gives LF, blank tape and the codes
// without a character give 0, every other code '?'.
char DecodeEIA(uint8_t b);

// One line's characters in the tape code, without its block end.
std::string EncodeLine(std::string_view text, int tcode);
// The bytes that end a block in the tape code.
std::string_view BlockEnd(int tcode);

// Where a text has a character without a code in the tape code: false and
// the 0-based offset and the character. EIA has codes for the table's
// characters, ISO for the 7-bit characters, ASCII for every byte.
bool FindUncodedChar(std::string_view text, int tcode, size_t& offset);

}  // namespace nv
