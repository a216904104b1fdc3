#pragma once
// A stroke font of the engraver (".CHR", the stroked-font layout): one table
// of stroke offsets and advance widths per character code, and the strokes
// as pairs of bytes. Every count and offset of the file is checked against
// its size before use, and each character's strokes end at the file's end
// at the latest.
#include <map>
#include <string>
#include <vector>

namespace nv {

struct TStrokePoint {
    bool Draw = false;  // false: the pen moves here lifted
    int X = 0;          // font units from the character's left edge
    int Y = 0;          // font units above the base line (negative below)
};

class TStrokeFont {
public:
    // Reads the file: empty on success, else the message (the font is then
    // empty). A missing file gives "The Font File (*.CHR) is Missing".
    std::string Load(const std::string& path);
    // The same on the file's bytes (name for the messages).
    std::string Parse(std::string bytes, const std::string& name);

    int Count() const { return count_; }
    int First() const { return first_; }
    int Cap() const { return cap_; }
    // Whether the font has a table entry for the code.
    bool Has(unsigned char code) const;
    // Advance width in font units (0 for a code the font lacks).
    int Width(unsigned char code) const;
    // The character's strokes up to its end pair (empty for a code the font lacks).
    const std::vector<TStrokePoint>& Strokes(unsigned char code) const;

private:
    std::string bytes_;
    int count_ = 0, first_ = 0, cap_ = 0;
    size_t strokeArea_ = 0;
    mutable std::map<int, std::vector<TStrokePoint>> glyphs_;
};

inline constexpr const char* kFontMissingMessage = "The Font File (*.CHR) is Missing";

}  // namespace nv
