#pragma once
// The value model of the entry fields: data type codes, range values with
// their text syntax, data sizes and transfer layouts, the options and the
// error codes of validation.
#include <array>
#include <cstdint>
#include <string>

#include "platform/base/set.h"

namespace nv {

class TUiIntlSup;

enum class TPictureDataType : uint8_t {
    pftString, pftChar, pftBoolean, pftYesNo, pftLongInt, pftWord, pftInteger, pftByte, pftShortInt,
    pftReal, pftExtended, pftDouble, pftSingle, pftComp, pftDate, pftTime
};

enum class TUiEntryFieldOption {
    efoArrowIncDec, efoCaretToEnd, efoForceInsert, efoForceOvertype, efoInputRequired, efoPasswordMode,
    efoReadOnly, efoRightAlign, efoRightJustify, efoSoftValidation, efoStripLiterals, efoTrimBlanks
};
using TUiEntryFieldOptions = platform::Set<TUiEntryFieldOption>;

enum class TZeroDisplay { zdShow, zdHide, zdHideUntilModified };

// Validation results (0 = valid).
enum : uint16_t {
    kErrRange = 256, kErrInvalid = 257, kErrRequired = 258, kErrDate = 259, kErrTime = 260,
    kErrBlanks = 261, kErrPartial = 262, kErrUserBase = 32768
};
// The message of an error code; codes from 32768 up take `userText`.
std::string ErrorCodeText(uint16_t code, const std::string& userText);

// A range value: 10 bytes laid out by data type (32-bit integers, a double
// for real, an 80-bit extended for the other floats, a day number or
// seconds for date and time, the character in byte 0).
using TRangeValue = std::array<uint8_t, 10>;

int32_t RangeLong(const TRangeValue& v);
void SetRangeLong(TRangeValue& v, int32_t x);
double RangeDouble(const TRangeValue& v);
void SetRangeDouble(TRangeValue& v, double x);
long double RangeExtended(const TRangeValue& v);
void SetRangeExtended(TRangeValue& v, long double x);
// The x87 80-bit extended bytes of a value, little-endian.
std::array<uint8_t, 10> ToExtendedBytes(long double x);
long double FromExtendedBytes(const uint8_t* bytes);

bool IsNumberType(uint8_t type);  // longint .. comp
bool IsIntegerType(uint8_t type); // longint .. shortint
bool IsFloatType(uint8_t type);   // real .. comp

// The settings of a field that the range and number texts depend on.
struct TUiNumberContext {
    uint8_t dataType = 0;     // the low six bits
    std::string mask = "X";   // the picture mask
    int maxLength = 15;
    int decimalPlaces = 0;
    int epoch = 0;
    const TUiIntlSup* intl = nullptr;  // the shared instance when null
    const TUiIntlSup& Intl() const;
    bool HexMask() const { return mask.find('K') != std::string::npos; }
    bool OctalMask() const { return mask.find('O') != std::string::npos; }
    bool BinaryMask() const { return mask.find('b') != std::string::npos; }
    int DataSize() const;  // bytes of the value in the transfer layout
};

void SetDefaultRange(uint8_t type, TRangeValue& lo, TRangeValue& hi);
bool ReadLongText(const TUiNumberContext& c, const std::string& text, int32_t& value);
std::string LongToText(const TUiNumberContext& c, int32_t value);
bool TextToRange(const TUiNumberContext& c, const std::string& text, TRangeValue& value);
std::string RangeToText(const TUiNumberContext& c, const TRangeValue& value);
// The real-number text of a value: fixed notation with `decimals` when it
// fits `maxLength`, else scientific; the decimal character of `decimal`.
std::string RealToText(long double value, int decimals, int maxLength, bool scientific, char decimal);
// The decimal count of range texts: digits after the mask's '.', else
// the field's decimal places.
int RangeDecimalCount(const TUiNumberContext& c);
// Number text as typed (decimal character `decimal`) to a value.
bool ReadNumberText(std::string text, char decimal, long double& value);

}  // namespace nv
