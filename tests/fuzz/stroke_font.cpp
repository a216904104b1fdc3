// The engraver's stroke fonts: any bytes read to a font or fail with its
// message; a font read gives each code's strokes within the file and within
// the layout's coordinate ranges.
#include <string>

#include "cam/core/stroke_font.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nv::TStrokeFont font;
    if (!font.Parse(std::string(nv::fuzz::Text(data, size)), "F.CHR").empty()) {
        if (font.Has('A') || font.Count() != 0) nv::fuzz::Broken("a refused font kept characters");
        return 0;
    }
    if (font.Cap() <= 0 || font.Count() <= 0) nv::fuzz::Broken("a font without capitals or characters");
    for (int c = 0; c < 256; ++c) {
        const auto& strokes = font.Strokes(static_cast<unsigned char>(c));
        if (strokes.size() > size / 2) nv::fuzz::Broken("more stroke pairs than the file holds");
        if (!font.Has(static_cast<unsigned char>(c)) && (!strokes.empty() || font.Width(static_cast<unsigned char>(c))))
            nv::fuzz::Broken("a code outside the font has strokes or a width");
        for (const nv::TStrokePoint& p : strokes)
            if (p.X < 0 || p.X > 127 || p.Y < -27 || p.Y > 100) nv::fuzz::Broken("a point outside the layout");
    }
    return 0;
}
