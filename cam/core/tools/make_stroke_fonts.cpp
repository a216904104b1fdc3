// Build-time writer of the engraver's stroke fonts: reads Hershey glyphs
// (one ".jhf" text file per font, the glyphs of the codes 32 to 127 in
// order) and writes each font as a ".CHR" file in the stroked-font layout
// the engraver reads.
//
//   make_stroke_fonts <hershey folder> <output folder>
//
// Font x runs from the glyph's left edge, font y up from the base line (the
// foot of "H"). The capital height written is the height of "H" times the
// engraver's height factor k of the font (to the nearest unit): the engraver
// scales by H k / cap, so the capitals come out at the text height H. A
// glyph whose points do not fit the layout's 7-bit fields stops the build.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cam/core/engrave_fonts.h"

namespace {

// The Hershey glyph set each font of the engraver's list is made from.
struct Source {
    const char* chr;  // the engraver's file name, without ".CHR"
    const char* jhf;  // Hershey file, without ".jhf"
};
const Source kSources[] = {
    {"LCOM", "rowmand"}, {"EURO", "futuram"}, {"GOTH", "gothiceng"}, {"TSCR", "timesi"},
    {"SANS", "futural"}, {"SIMP", "rowmans"}, {"TRIP", "rowmant"},   {"BOLD", "timesrb"},
    {"SCRI", "scripts"}, {"LITT", "timesr"},  {"BDWY", "timesib"},
};

struct Point {
    bool penUp = false;  // the pen lifts before this point (a " R" in the source)
    int x = 0, y = 0;    // Hershey units: y grows downwards
};

struct Glyph {
    int left = 0, right = 0;
    std::vector<Point> points;
};

bool Fail(const std::string& what) {
    std::cerr << "make_stroke_fonts: " << what << "\n";
    return false;
}

// The glyphs of one ".jhf" file: five digits of glyph number, three of pair
// count, then the pairs (the first is the left and right edge); a glyph
// longer than one line continues on the next.
bool ReadGlyphs(const std::string& path, std::vector<Glyph>& glyphs) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail("cannot read " + path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.size() < 10) return Fail(path + ": short glyph line \"" + line + "\"");
        int pairs = 0;
        try {
            pairs = std::stoi(line.substr(5, 3));
        } catch (...) {
            return Fail(path + ": no pair count in \"" + line + "\"");
        }
        std::string data = line.substr(8);
        while (int(data.size()) < 2 * pairs) {
            std::string more;
            if (!std::getline(in, more)) return Fail(path + ": glyph cut short");
            if (!more.empty() && more.back() == '\r') more.pop_back();
            data += more;
        }
        if (pairs < 1) return Fail(path + ": glyph without edges");
        Glyph g;
        g.left = data[0] - 'R';
        g.right = data[1] - 'R';
        bool up = true;
        for (int i = 1; i < pairs; ++i) {
            const char a = data[2 * i], b = data[2 * i + 1];
            if (a == ' ' && b == 'R') {
                up = true;
                continue;
            }
            g.points.push_back({up, a - 'R', b - 'R'});
            up = false;
        }
        glyphs.push_back(std::move(g));
    }
    if (glyphs.empty() || glyphs.size() > 96) return Fail(path + ": expected 1 to 96 glyphs");
    return true;
}

void Put16(std::string& s, size_t at, int v) {
    s[at] = char(v & 0xFF);
    s[at + 1] = char((v >> 8) & 0xFF);
}

bool WriteFont(const nv::TEngraveFont& font, const char* jhf, const std::vector<Glyph>& glyphs,
               const std::string& path) {
    const int first = 32;
    const int n = int(glyphs.size());
    if (n <= 'H' - first) return Fail(std::string(jhf) + ": no glyph for H");
    int base = -1000, top = 1000;
    for (const Point& p : glyphs['H' - first].points) {
        base = std::max(base, p.y);
        top = std::min(top, p.y);
    }
    const int cap = int(std::lround((base - top) * font.K));
    if (base - top <= 0 || cap <= 0 || cap > 255) return Fail(std::string(jhf) + ": capital height out of range");
    std::string strokes;
    std::vector<int> offsets, widths;
    int lowest = 0;
    for (int i = 0; i < n; ++i) {
        const Glyph& g = glyphs[i];
        offsets.push_back(int(strokes.size()));
        // Font x cannot be negative: a slanted glyph reaching left of its
        // edge starts where its leftmost point lies.
        int left = g.left;
        for (const Point& p : g.points) left = std::min(left, p.x);
        const int width = g.right - left;
        if (width < 0 || width > 255) return Fail(std::string(jhf) + ": glyph width out of range");
        widths.push_back(width);
        for (const Point& p : g.points) {
            const int x = p.x - left, y = base - p.y;
            if (x < 0 || x > 127 || y < -27 || y > 100)
                return Fail(std::string(jhf) + ": glyph " + std::to_string(first + i) + " outside the layout");
            lowest = std::min(lowest, y);
            strokes += char(0x80 | x);
            strokes += char((p.penUp ? 0 : 0x80) | (y & 0x7F));
        }
        strokes += '\0';
        strokes += '\0';
    }
    if (strokes.size() > 0xFFFF) return Fail(std::string(jhf) + ": stroke area above 64 KiB");
    // Header: a text block ended by 0x1A, then the font's table at 0x80.
    std::string out(0x90, '\0');
    const std::string text = std::string("PK\b\bBGI Stroked Font ") + font.File + " (" + font.Caption +
                             ", from Hershey " + jhf + ")\r\n\x1A";
    out.replace(0, text.size(), text);
    out[0x80] = '+';
    Put16(out, 0x81, n);
    out[0x84] = char(first);
    Put16(out, 0x85, 0x10 + 3 * n);  // stroke area from 0x80
    out[0x88] = char(cap);
    out[0x89] = 0;                   // base line
    out[0x8A] = char(int8_t(lowest));  // lowest descender
    for (int o : offsets) {
        out += char(o & 0xFF);
        out += char((o >> 8) & 0xFF);
    }
    for (int w : widths) out += char(w);
    out += strokes;
    const std::string tmp = path + ".part";
    {
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        o.write(out.data(), std::streamsize(out.size()));
        if (!o) return Fail("cannot write " + tmp);
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) return Fail("cannot write " + path);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_stroke_fonts <hershey folder> <output folder>\n";
        return 2;
    }
    const std::string src = std::string(argv[1]) + "/", dst = std::string(argv[2]) + "/";
    for (const nv::TEngraveFont& font : nv::kEngraveFonts) {
        const char* jhf = nullptr;
        for (const Source& s : kSources)
            if (std::string(s.chr) == font.File) jhf = s.jhf;
        if (!jhf) {
            Fail(std::string("no Hershey glyphs for ") + font.File);
            return 1;
        }
        std::vector<Glyph> glyphs;
        if (!ReadGlyphs(src + jhf + ".jhf", glyphs)) return 1;
        if (!WriteFont(font, jhf, glyphs, dst + font.File + ".CHR")) return 1;
    }
    return 0;
}
