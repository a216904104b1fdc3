#pragma once
// Number texts of the tool-path writer: NC number words after the machine's
// number format, and fixed-point texts for DXF values and dwell times.
#include <string>

namespace nv {

// The digits of an NC number word without its letter. kind 1 decimal point,
// 2 leading zeros, 3 trailing zeros, 4 leading and trailing zeros, 5 whole
// number; leading and trailing are the machine's digit counts.
std::string PostNumberText(int kind, int leading, int trailing, double value);

// Fixed point with five decimals; with strip set, trailing zeros go and the
// point stays ("2.5", "3.").
std::string PostRealText(bool strip, double value);

}  // namespace nv
