#include "cam/core/stroke_font.h"

#include <fstream>
#include <sstream>

namespace nv {

namespace {

constexpr size_t kTableStart = 0x90;
// No stroked font comes near this; a larger file is no font of ours.
constexpr size_t kMaxFontBytes = 1 << 20;

int U8(const std::string& b, size_t at) { return static_cast<unsigned char>(b[at]); }
int U16(const std::string& b, size_t at) { return U8(b, at) | (U8(b, at + 1) << 8); }

}  // namespace

std::string TStrokeFont::Load(const std::string& path) {
    *this = TStrokeFont();
    std::ifstream in(path, std::ios::binary);
    if (!in) return kFontMissingMessage;
    std::string bytes;
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        bytes.append(buf, size_t(in.gcount()));
        if (bytes.size() > kMaxFontBytes) return "The Font File " + path + " is too large for a stroke font";
    }
    return Parse(std::move(bytes), path);
}

std::string TStrokeFont::Parse(std::string bytes, const std::string& name) {
    *this = TStrokeFont();
    auto damaged = [&name](const std::string& what) {
        return "The Font File " + name + " is damaged: " + what;
    };
    if (bytes.size() > kMaxFontBytes) return "The Font File " + name + " is too large for a stroke font";
    if (bytes.size() < kTableStart) return damaged("its header is cut short");
    const int n = U16(bytes, 0x81);
    const int cap = U8(bytes, 0x88);
    if (n == 0) return damaged("it holds no characters");
    const size_t area = kTableStart + 3 * size_t(n);
    if (area >= bytes.size()) return damaged("its tables run past the end of the file");
    if (cap == 0) return damaged("its capital height is zero");
    for (int i = 0; i < n; ++i) {
        if (area + size_t(U16(bytes, kTableStart + 2 * size_t(i))) >= bytes.size())
            return damaged("the strokes of character " + std::to_string(i + 1) + " lie past the end of the file");
    }
    bytes_ = std::move(bytes);
    count_ = n;
    first_ = U8(bytes_, 0x84);
    cap_ = cap;
    strokeArea_ = area;
    return {};
}

bool TStrokeFont::Has(unsigned char code) const { return code >= first_ && code - first_ < count_; }

int TStrokeFont::Width(unsigned char code) const {
    return Has(code) ? U8(bytes_, kTableStart + 2 * size_t(count_) + size_t(code - first_)) : 0;
}

const std::vector<TStrokePoint>& TStrokeFont::Strokes(unsigned char code) const {
    static const std::vector<TStrokePoint> none;
    if (!Has(code)) return none;
    auto it = glyphs_.find(code);
    if (it != glyphs_.end()) return it->second;
    std::vector<TStrokePoint>& g = glyphs_[code];
    const size_t start = strokeArea_ + size_t(U16(bytes_, kTableStart + 2 * size_t(code - first_)));
    // Pairs until the end pair or the file's end (a last odd byte is no pair).
    for (size_t at = start; at + 1 < bytes_.size(); at += 2) {
        const int b1 = U8(bytes_, at), b2 = U8(bytes_, at + 1);
        const bool op1 = b1 & 0x80, op2 = b2 & 0x80;
        if (!op1 && !op2) break;
        if (!op1) continue;  // (0, 1) carries nothing
        int y = b2 & 0x7F;
        if (y > 100) y -= 128;
        g.push_back({op2, b1 - 128, y});
    }
    return g;
}

}  // namespace nv
