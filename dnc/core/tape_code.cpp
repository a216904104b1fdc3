#include "dnc/core/tape_code.h"

#include <array>

namespace nv {
namespace {

struct EiaTables {
    std::array<uint8_t, 256> code{};
    std::array<bool, 256> has{};
    std::array<char, 256> decode{};
};

const EiaTables& Tables() {
    static const EiaTables t = [] {
        EiaTables r;
        const std::pair<unsigned char, uint8_t> pairs[] = {
            {'0', 0x20}, {'1', 0x01}, {'2', 0x02}, {'3', 0x13}, {'4', 0x04}, {'5', 0x15}, {'6', 0x16},
            {'7', 0x07}, {'8', 0x08}, {'9', 0x19}, {'A', 0x61}, {'B', 0x62}, {'C', 0x73}, {'D', 0x64},
            {'E', 0x75}, {'F', 0x76}, {'G', 0x67}, {'H', 0x68}, {'I', 0x79}, {'J', 0x51}, {'K', 0x52},
            {'L', 0x43}, {'M', 0x54}, {'N', 0x45}, {'O', 0x46}, {'P', 0x57}, {'Q', 0x58}, {'R', 0x49},
            {'S', 0x32}, {'T', 0x23}, {'U', 0x34}, {'V', 0x25}, {'W', 0x26}, {'X', 0x37}, {'Y', 0x38},
            {'Z', 0x29}, {' ', 0x10}, {'!', 0x6E}, {'"', 0x5D}, {'#', 0x1C}, {'$', 0x5B}, {'%', 0x0B},
            {'&', 0x0E}, {'(', 0x1A}, {')', 0x4A}, {'*', 0x0D}, {'+', 0x70}, {',', 0x3B}, {'-', 0x40},
            {'.', 0x6B}, {'/', 0x31}, {':', 0x1A}, {';', 0x4F}, {'=', 0x0B}, {'?', 0x6D}, {'@', 0x1F},
            {'[', 0x2C}, {'\\', 0x3D}, {']', 0x5E}, {'~', 0x4A}, {8, 0x2A}, {9, 0x3E}, {13, 0x80},
            {0x8D, 0x80}, {18, 0x4C}, {20, 0x2F}, {0, 0x00}, {10, 0x00}, {26, 0x00}, {127, 0x7F},
        };
        r.code.fill(0x20);
        for (auto [c, v] : pairs) {
            r.code[c] = v;
            r.has[c] = true;
        }
        for (int c = 'a'; c <= 'z'; ++c) {
            r.code[c] = r.code[c - 32];
            r.has[c] = true;
        }
        r.decode.fill('?');
        for (auto [c, v] : pairs)
            if (c > 0 && c < 127 && c != 10 && c != 13 && c != 26) r.decode[v] = static_cast<char>(c);
        // Where characters share a code, the receiver reads these.
        r.decode[0x0B] = '%';
        r.decode[0x1A] = ':';
        r.decode[0x4A] = '~';
        r.decode[0x20] = '0';
        r.decode[0x80] = '\n';
        for (uint8_t b : {0x00, 0x11, 0x12, 0x14, 0x7F, 0xFF}) r.decode[b] = 0;
        return r;
    }();
    return t;
}

}  // namespace

uint8_t EncodeEIA(char c) { return Tables().code[static_cast<unsigned char>(c)]; }
bool HasEiaCode(char c) { return Tables().has[static_cast<unsigned char>(c)]; }
char DecodeEIA(uint8_t b) { return Tables().decode[b]; }

uint8_t SetISOParity(uint8_t b) {
    return (__builtin_popcount(b) & 1) ? static_cast<uint8_t>(b ^ 0x80) : b;
}

std::string EncodeLine(std::string_view text, int tcode) {
    std::string out(text);
    if (tcode == tcEia)
        for (char& c : out) c = static_cast<char>(EncodeEIA(c));
    else if (tcode == tcIso)
        for (char& c : out) c = static_cast<char>(SetISOParity(static_cast<uint8_t>(c)));
    return out;
}

std::string_view BlockEnd(int tcode) {
    if (tcode == tcEia) return "\x80";
    if (tcode == tcIso) return "\x8D\x0A";
    return "\r\n";
}

bool FindUncodedChar(std::string_view text, int tcode, size_t& offset) {
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool ok = tcode == tcEia ? HasEiaCode(text[i]) : tcode == tcIso ? c < 0x80 : true;
        if (!ok) {
            offset = i;
            return true;
        }
    }
    return false;
}

}  // namespace nv
