// Building the Jump to Tool list of a 1,000,000-line program from the
// editor's lines, against grep listing the lines of the same rule (a "T"
// before any comment) with their numbers as the peer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "editor/core/text_file_editor.h"
#include "shell/core/jump_list.h"
#include "support/test_support.h"

namespace {

std::string Program() {
    std::string text = "%\r\nO1000\r\n";
    for (int t = 1; t <= 100; ++t) {
        text += "(T" + std::to_string(t) + " DRILL)\r\nT" + std::to_string(t) + " M06\r\n";
        for (int i = 0; i < 9998; ++i) text += "N" + std::to_string(i * 10) + " G01 X" + std::to_string(i) + ".\r\n";
    }
    return text + "M30\r\n";
}

std::string ProgramFile() {
    static nv::test::TempDir* dir = new nv::test::TempDir;
    static std::string file = [] {
        std::string f = dir->File("TOOLS.NC");
        nv::test::WriteFile(f, Program());
        return f;
    }();
    return file;
}

nv::TUiCustomTextFileEditor& Editor() {
    static nv::TUiCustomTextFileEditor* e = [] {
        auto* ed = new nv::TUiCustomTextFileEditor;
        ed->LoadFromFile(ProgramFile());
        return ed;
    }();
    return *e;
}

size_t BuildOnce() {
    nv::TUiCustomTextFileEditor& e = Editor();
    nv::TJumpList list = nv::BuildJumpList(e, nv::TJumpKind::Tool, nv::TJumpRules{});
    return list.Lines.size();
}

double Ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

void BM_JumpToToolList(benchmark::State& state) {
    size_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(n = BuildOnce());
    state.counters["entries"] = static_cast<double>(n);
    state.counters["lines"] = Editor().LineCount();
}
BENCHMARK(BM_JumpToToolList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    // The peer: grep listing, with their numbers, the lines whose first "T"
    // comes before any "(" (the tool rule; the bench program has no "<" lines).
    std::string file = ProgramFile();
    const int rounds = 10;
    // The best of the rounds for each: the machine's other load counts for neither.
    double grepMs = 1e9, oursMs = 1e9;
    std::string out;
    size_t n = 0;
    for (int i = 0; i < rounds; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        nv::test::RunProgram({"grep", "-n", "^[^(]*T", file}, out);
        grepMs = std::min(grepMs, Ms(t0));
        t0 = std::chrono::steady_clock::now();
        n = BuildOnce();
        oursMs = std::min(oursMs, Ms(t0));
    }
    std::printf("jump list: %zu entries, %.2f ms; grep -n: %.2f ms; ratio %.2f\n", n, oursMs, grepMs,
                grepMs > 0 ? oursMs / grepMs : 0.0);
    return 0;
}
