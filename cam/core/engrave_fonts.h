#pragma once
// The engraver's font list: caption, file (without ".CHR") and height
// factor k, the effective height being the text height times k. The build
// writes each file with a capital height of k times its glyphs' own (to the
// nearest font unit), so that capitals come out at the text height.
namespace nv {

struct TEngraveFont {
    const char* Caption;
    const char* File;
    double K;
};

inline constexpr int kEngraveFontCount = 11;
inline constexpr TEngraveFont kEngraveFonts[kEngraveFontCount] = {
    {"Complex", "LCOM", 4.0 / 3.0},          {"Euro Style", "EURO", 10000.0 / 9333.0},
    {"Gothic", "GOTH", 25.0 / 21.0},         {"Italic", "TSCR", 8.0 / 7.0},
    {"Sans-Serif", "SANS", 25.0 / 21.0},     {"Simplex", "SIMP", 4.0 / 3.0},
    {"Triplex", "TRIP", 8.0 / 7.0},          {"Bold", "BOLD", 1.0},
    {"Script", "SCRI", 1.0},                 {"Little", "LITT", 10000.0 / 8571.0},
    {"Broadway", "BDWY", 25000.0 / 23349.0},
};

}  // namespace nv
