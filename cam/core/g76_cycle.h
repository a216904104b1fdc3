#pragma once
// One lathe threading cycle in five control dialects, written from the
// wizard's fields or read back from an existing cycle into them.
#include <array>
#include <string>
#include <vector>

namespace nv {

enum class TThreadDialect { FanucDouble = 0, FanucSingle, HaasSingle, Mach3Single, OkumaSingle };
inline constexpr int kThreadDialectCount = 5;
extern const char* const kThreadDialectNames[kThreadDialectCount];

// The wizard's fields as their texts: P[1] .. P[14] (P[0] unused).
struct TG76Fields {
    std::array<std::string, 15> P{"",       "1.0000", "0.0625", "0.0000", "0.0383", "0.0000", "-1.0000", "0.0000",
                                  "0.0000", "0.1000", "29.0000", "0.0100", "0.0000", "0.0000", "0.0000"};
    std::string PitchRegister = "F";
    int SingleLineOption = 0;  // P1 .. P4 of the single-line Fanuc and Haas forms
    bool Internal = false;
    bool RadiusMode = false;
    bool RapidToStart = false;
};

// The fields' captions, P[1] .. P[14].
extern const char* const kG76Labels[15];

int ThreadDialectLines(TThreadDialect d);
// The generated lines, or a message naming the field that holds no number
// (Lines then empty).
struct TG76Output {
    std::vector<std::string> Lines;
    std::string Message;
};
TG76Output GenerateThreadCycle(const TG76Fields& f, TThreadDialect d);
// Reads the cycle's lines into the fields; the message of a wrong line
// count (fields unchanged), else empty.
std::string ImportThreadCycle(const std::vector<std::string>& lines, TThreadDialect d, TG76Fields& f);
// The number after an address letter (scaled by 0.0001 when written
// without a point); false when the letter or its number is missing.
bool GetWordValue(const std::string& line, char letter, double& value);
// The UN/ISO thread depth from the pitch, as its field text.
std::string UnIsoThreadDepth(const TG76Fields& f);
// The text of F(x): five decimals with the trailing zeros deleted.
std::string StrippedReal(double x);
std::string FixedReal(double x);
std::string TwoDigitCode(int n);

}  // namespace nv
