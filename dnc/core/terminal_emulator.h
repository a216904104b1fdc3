#pragma once
// The terminal emulator's parser: turns the characters a machine control
// sends into screen commands, one character at a time, for the ANSI, VT100
// and VT52 families. It keeps only what it needs to recognise a sequence and
// never draws; the screen buffer executes the command it fills.
#include <cstdint>
#include <string>

namespace nv {

enum class TEmulatorType : uint8_t { etNone = 0, etANSI = 1, etVT52 = 2, etVT100 = 3, etANSIBBS = 4 };

// Attribute bits of a command and of a cell.
enum : uint8_t { kAttrBlink = 1, kAttrReverse = 2, kAttrBold = 4, kAttrInvisible = 8, kAttrUnderline = 16 };

// The command record: one per screen buffer, filled in place for every
// character. Fields a command does not set keep their previous values.
struct TEmuCommand {
    char Ch = 0;
    uint8_t Cmd = 0;
    uint8_t X = 0;
    uint8_t Y = 0;
    uint8_t Foreground = 7;
    uint8_t Background = 0;
    uint8_t Attributes = 0;
    uint8_t Emulation = 0;
    // A short string: Text[0] is the length (at most 11), the characters follow.
    uint8_t Text[12] = {};

    std::string TextString() const { return std::string(reinterpret_cast<const char*>(Text + 1), Text[0] > 11 ? 11 : Text[0]); }
    void SetText(const std::string& s);
};

constexpr int kEmuMaxCollected = 20;
constexpr int kEmuMaxParams = 5;
constexpr int kEmuMaxDigits = 5;

struct EmulatorState {
    TEmulatorType Type = TEmulatorType::etANSI;
    bool FirstChar = true;
    uint8_t Attributes = 0;
    // The foreground a colour sequence chose, before bold brightens it, so
    // that clearing bold gives the normal colour back.
    uint8_t BaseForeground = 7;
    char Collected[kEmuMaxCollected] = {};
    int CollectedCount = 0;
    int ParamIndex = 1;  // 1..5; 6 is an overflow
    char ParamText[kEmuMaxParams][kEmuMaxDigits] = {};
    int ParamLength[kEmuMaxParams] = {};
    int32_t Param[kEmuMaxParams] = {};
    int State = 0;  // 0 ground, 1 escape, 3 after ";", 4 digits, 6 after "[", 7/8 after "(" ")", 10/11 private
};
using PEmulatorState = EmulatorState*;

PEmulatorState InitEmulatorState(TEmulatorType type);
void DoneEmulatorState(PEmulatorState& state);
void ParseEmulatorChar(PEmulatorState state, char c, TEmuCommand& command);

// Command codes the buffer acts on.
enum : uint8_t {
    ecNothing = 0, ecWrite = 1, ecCursorPos = 2, ecCursorUp = 3, ecCursorDown = 4, ecCursorRight = 5,
    ecCursorLeft = 6, ecFormFeed = 9, ecSetMode = 13, ecColors = 16, ecSaveCursor = 17, ecRestoreCursor = 18,
    ecStatusReport = 19, ecWriteText = 20, ecTab = 21, ecBackTab = 31, ecCursorColumn = 33, ecForwardTab = 34,
    ecNextLine = 35, ecPrevLine = 36, ecPosReport = 37, ecTabControl = 39, ecVerticalTab = 40, ecIdentify = 41,
    ecDeleteChars = 43, ecDeleteLines = 45, ecEraseChars = 49, ecEraseDisplay = 50, ecEraseLine = 52,
    ecTabJustify = 64, ecSetTab = 65, ecInsertChars = 66, ecInsertLines = 67, ecNewLine = 76, ecTabClear = 106,
    ecCursorRow = 111, ecSetVerticalTab = 112, ecScrollRegion = 113, ecOverflow = 255,
};

}  // namespace nv
