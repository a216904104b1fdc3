#pragma once
// What every fuzz target defines: one input, any bytes, run through a reader
// of outside data. Built with clang the targets link libFuzzer; otherwise
// fuzz_driver.cpp runs them over their corpus with a fixed-seed mutation loop.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace nv::fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at line ends (CR LF, LF or CR), as a program's lines.
inline std::vector<std::string> LinesOf(std::string_view t) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < t.size()) {
        size_t e = t.find_first_of("\r\n", start);
        if (e == std::string_view::npos) e = t.size();
        out.emplace_back(t.substr(start, e - start));
        start = e + (t.substr(e, 2) == "\r\n" ? 2 : 1);
    }
    return out;
}

// A first byte that picks one of n variants, and the rest of the input.
inline size_t Pick(const uint8_t*& data, size_t& size, size_t n) {
    if (size == 0) return 0;
    const size_t k = data[0] % n;
    ++data;
    --size;
    return k;
}

// The failure a target reports for an input that broke one of its reader's
// promises (a crash in any case; it must never be reached).
[[noreturn]] void Broken(const char* what);

}  // namespace nv::fuzz
