#pragma once
// The byte stream a machine control is sent: start string, a leader of NUL
// bytes, the program body line by line in the tape code, the trailer and the
// end string; and the way back from a received tape to text.
#include <string>
#include <string_view>
#include <vector>

#include "machine/core/mach_com_rec.h"

namespace nv {

// One piece of a start or end string: a character, or a '/' followed by a
// three-character number (a byte value, or a pause in milliseconds when
// negative).
struct TControlStringItem {
    bool IsNumber = false;
    char Char = 0;
    int Value = 0;
};
std::vector<TControlStringItem> ParseControlString(std::string_view text);
// The bytes of a start or end string as they go into a send file: numbers
// as their low 8 bits, characters EIA-encoded for EIA, else unchanged.
std::string WriteControlString(std::string_view text, int tcode);
// Where a start or end string (or the port's initialisation string) has a
// character without a code in the tape code: the message that refuses it,
// naming the setting by its label ("Start Send"...); "" when it can be sent.
// Only EIA codes these strings (ASCII and ISO send them as they are), and a
// number after '/' is a byte in every tape code.
std::string UncodedControlString(std::string_view text, int tcode, std::string_view label);
// The same for the send file's start and end strings ("" when both can be sent).
std::string UncodedSendStrings(const MachComRec& rec);
// The NUL leader (and trailer) of LLEN: LLEN x 10 + 1 bytes, none when <= 0.
std::string LeaderBytes(int llen);

struct TSendBodyOptions {
    int TapeCode = 2;
    bool StripLfs = false;     // drop the redundant LFs that follow a CR LF
    bool StripBlanks = false;  // drop empty lines
    std::string LineCommentChar = "<";
};

struct TSendBodyResult {
    bool Ok = true;
    std::string Body;
    int Line = 0;     // 1-based line of the refused character
    char Char = 0;
    std::string Message;
};

// Splits the source text into lines (CR LF, lone LF or lone CR; a Ctrl-Z
// ends the text), filters them and encodes each with its block end. A
// character that has no code in the tape code refuses the whole body.
TSendBodyResult ConvertSendBody(std::string_view source, const TSendBodyOptions& options);

// The whole send file: start string, leader, body, trailer, end string.
std::string AssembleSendFile(const MachComRec& rec, std::string_view body);

// The text of a received tape: every run of end-of-block codes (CR, 0x80,
// 0x8D) becomes one CR LF, LF is dropped, the other bytes are EIA-decoded
// (EIA) or have bit 7 cleared (ISO). ASCII (2) is returned unchanged.
std::string ConvertReceivedBytes(std::string_view received, int tcode);
// The same on a file, replaced whole. False with a message on a file error.
bool ConvertReceivedFile(const std::string& path, int tcode, std::string* error = nullptr);

}  // namespace nv

namespace nv {
// Builds the body file (the converted program) and the send file (start
// string, leader, body, trailer, end string) from a program text, each
// written whole. A refused character or a file error leaves both files as
// they were and says why in the result.
TSendBodyResult BuildSendFiles(const MachComRec& rec, const TSendBodyOptions& options, std::string_view text,
                              const std::string& sendFile, const std::string& bodyFile);
}  // namespace nv
