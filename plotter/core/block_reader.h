#pragma once
// Reading the number of an address word ("X", "F", "G"...) from a block under
// the machine's number formats: 0 as written, 1 leading zeros kept (the point
// implied after `left` digits), 2 and 3 trailing zeros kept (the point implied
// before the last `right` digits).
#include <string>
#include <string_view>

namespace nv {

struct TAddressValue {
    bool Found = false;
    double Value = 0;
    bool BadFormat = false;  // a decimal point in a word of format 1, 2 or 3
};

// The first occurrence of the letter (case-sensitive) and the spaces, signs,
// points and digits after it. mixedFormat is PVI105 = 0: a word without a
// point of format 0 then reads as format 2, except for D G H M N S T.
TAddressValue GetAddressValue(std::string_view block, std::string_view letter, int format, int left, int right,
                              bool mixedFormat = false);

// Whether the block holds the text; an empty text is never held.
inline bool BlockHas(std::string_view block, std::string_view what) {
    return !what.empty() && block.find(what) != std::string_view::npos;
}

// Whether a parameter's letter is one to look for: "NONE", "@" and an empty
// letter match nothing.
inline bool UsableLetter(const std::string& s) { return !s.empty() && s != "NONE" && s != "@"; }

// Custom post 1's incremental marker: each "/" is deleted and the nearest
// "X", "Y" or "Z" before it (either case) becomes "U", "V" or "W"
// ("X1.5/Y2.0" reads "U1.5Y2.0"); a "/" without an axis before it just goes.
void MarkIncrementalAxes(std::string& text);

}  // namespace nv
