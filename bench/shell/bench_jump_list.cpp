// Building the Jump to Tool list of a 100,000-line program from the editor's
// lines, against grep counting the same tool lines of the file as the peer.
#include <benchmark/benchmark.h>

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
        for (int i = 0; i < 998; ++i) text += "N" + std::to_string(i * 10) + " G01 X" + std::to_string(i) + ".\r\n";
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
    std::string buffer(1025, '\0');
    nv::TJumpList list = nv::BuildJumpList(
        e.LineCount(),
        [&](int line) {
            int n = e.GetPrintableLine(line, buffer.data(), 1024);
            return std::string_view(buffer.data(), static_cast<size_t>(n));
        },
        nv::TJumpKind::Tool, nv::TJumpRules{});
    return list.Lines.size();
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

    // The peer: grep listing the lines that start with a T word.
    std::string file = ProgramFile();
    const int rounds = 20;
    auto t0 = std::chrono::steady_clock::now();
    std::string out;
    for (int i = 0; i < rounds; ++i) nv::test::RunProgram({"grep", "-c", "^T", file}, out);
    double grepMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / rounds;
    t0 = std::chrono::steady_clock::now();
    size_t n = 0;
    for (int i = 0; i < rounds; ++i) n = BuildOnce();
    double oursMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / rounds;
    std::printf("jump list: %zu entries, %.2f ms; grep -c: %.2f ms; ratio %.2f\n", n, oursMs, grepMs,
                grepMs > 0 ? oursMs / grepMs : 0.0);
    return 0;
}
