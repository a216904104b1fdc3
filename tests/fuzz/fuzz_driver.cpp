// The fuzz loop for compilers without libFuzzer: every file of the corpus
// folders given, then mutations of them (bytes flipped, inserted, removed,
// repeated, spliced from another seed, interesting numbers written in) from
// a fixed seed, until -max_total_time seconds or -runs inputs. The flags
// are libFuzzer's, so scripts run either build the same way.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_target.h"

namespace {

uint64_t g_state = 0x9E3779B97F4A7C15ull;
uint64_t Next() {
    g_state ^= g_state << 13;
    g_state ^= g_state >> 7;
    g_state ^= g_state << 17;
    return g_state;
}

void Mutate(std::string& s, const std::vector<std::string>& seeds) {
    static const char* const kWords[] = {"0", "-1", "2147483647", "-2147483648", "1e308", "-1e400", "nan", "inf",
                                         "99999999999999999999999", "4000011111", "1e30", "\r\n", "\x1b[", "\0", "\xff"};
    const int edits = 1 + int(Next() % 6);
    for (int i = 0; i < edits; ++i) {
        const size_t at = s.empty() ? 0 : Next() % (s.size() + 1);
        switch (Next() % 7) {
            case 0:
                if (!s.empty()) s[at % s.size()] ^= char(1u << (Next() % 8));
                break;
            case 1: s.insert(at, 1, char(Next() % 256)); break;
            case 2:
                if (!s.empty()) s.erase(at % s.size(), 1 + Next() % 16);
                break;
            case 3:
                if (!s.empty()) {
                    const size_t from = Next() % s.size(), n = 1 + Next() % std::min<size_t>(64, s.size() - from);
                    const std::string piece = s.substr(from, n);
                    for (uint64_t k = Next() % 8; k-- > 0;) s.insert(at, piece);
                }
                break;
            case 4: {
                const std::string& other = seeds[Next() % seeds.size()];
                if (!other.empty()) {
                    const size_t from = Next() % other.size();
                    s.insert(at, other.substr(from, 1 + Next() % 256));
                }
                break;
            }
            case 5: s.insert(at, kWords[Next() % std::size(kWords)]); break;
            default:
                if (!s.empty()) s.resize(Next() % s.size());
                break;
        }
    }
    if (s.size() > 65536) s.resize(65536);
}

bool Flag(const char* arg, const char* name, long& value) {
    const size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0) return false;
    value = std::strtol(arg + n, nullptr, 10);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long seconds = 10, runs = -1, seed = 0;
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') {
            long ignored;
            if (!Flag(argv[i], "-max_total_time=", seconds) && !Flag(argv[i], "-runs=", runs) &&
                !Flag(argv[i], "-seed=", seed))
                Flag(argv[i], "-", ignored);  // other libFuzzer flags mean nothing here
            continue;
        }
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(argv[i], ec)) {
            for (const auto& e : std::filesystem::directory_iterator(argv[i], ec))
                if (e.is_regular_file()) files.push_back(e.path());
        } else {
            files.emplace_back(argv[i]);
        }
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    if (seeds.empty()) seeds.emplace_back();
    if (seed) g_state ^= uint64_t(seed);
    auto one = [](const std::string& s) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    };
    for (const std::string& s : seeds) one(s);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    long done = long(seeds.size());
    while ((runs < 0 || done < runs) && std::chrono::steady_clock::now() < end) {
        std::string s = seeds[Next() % seeds.size()];
        Mutate(s, seeds);
        one(s);
        ++done;
    }
    std::printf("Done %ld runs\n", done);
    return 0;
}
