#pragma once
// Values in the transfer layouts of the entry-field data types (a 32-bit
// day number or seconds for dates and times, integers narrowed to their
// width, comp as the nearest 64-bit whole number) and the number rule of
// stepping within a range.
#include <cstdint>

namespace nv {

// Integer types 4..8 and the date and time types 14 and 15.
int32_t LoadLongValue(uint8_t type, const uint8_t* buffer);
void StoreLongValue(uint8_t type, int32_t value, uint8_t* buffer);
// Floating-point types 9..13.
long double LoadFloatValue(uint8_t type, const uint8_t* buffer);
void StoreFloatValue(uint8_t type, long double value, uint8_t* buffer);
// The value after one step: at the end of the range in the direction of
// delta a wrapping step goes to the other end, a plain one stays (false);
// otherwise v + step clamped into lo..hi.
bool StepNumberWithin(long double v, long double lo, long double hi, long double step, double delta, bool wrap,
                      long double& result);

}  // namespace nv
