// Evaluations per second of the texts users type into numeric fields, and
// the same arithmetic in python3 as the peer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/maths/wmathlib.h"
#include "support/test_support.h"

namespace {

struct FieldText {
    const char* text;    // as typed into a field
    const char* python;  // the same arithmetic for the peer
};

const std::vector<FieldText>& Corpus() {
    static const std::vector<FieldText> corpus = {
        {"12.5", "12.5"},
        {"3/8", "3/8"},
        {"2.5+0.125", "2.5+0.125"},
        {"SQRT(2)*1.5", "math.sqrt(2)*1.5"},
        {"SIN(30DR)", "math.sin(30*(math.pi/180))"},
        {"12.7%", "12.7*0.039370078"},
        {"1/8", "1/8"},
        {"(3.5-1.25)/2", "(3.5-1.25)/2"},
        {"2FT+3.5", "2*12.0+3.5"},
        {"ATAN(0.75)RD", "math.atan(0.75)*(180/math.pi)"},
        {"-.25", "-.25"},
        {"1.5E+3", "1.5E+3"},
        {"2(3+4)", "2*(3+4)"},
        {"25.4%", "25.4*0.039370078"},
        {"0.0625*4", "0.0625*4"},
        {"COS(45DR)*2.125", "math.cos(45*(math.pi/180))*2.125"},
        {"1.25^2+0.75^2", "math.exp(2*math.log(1.25))+math.exp(2*math.log(0.75))"},
        {"100/3-12.5", "100/3-12.5"},
        {"{2.5+[1.5*(4-1)]}/2", "(2.5+(1.5*(4-1)))/2"},
        {"SQRT 9!", "math.factorial(int(math.sqrt(9)))"},
    };
    return corpus;
}

void BM_EvaluateExpression(benchmark::State& state) {
    const auto& corpus = Corpus();
    int code = 0, position = 0;
    for (auto _ : state)
        for (const FieldText& f : corpus) benchmark::DoNotOptimize(nv::EvaluateExpression(f.text, code, position));
    state.counters["evaluations/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * corpus.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EvaluateExpression);

void BM_EvaluateText(benchmark::State& state) {
    const auto& corpus = Corpus();
    for (auto _ : state)
        for (const FieldText& f : corpus) benchmark::DoNotOptimize(nv::EvaluateText(f.text));
    state.counters["evaluations/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * corpus.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EvaluateText);

void BM_FormatAndParseNCNumber(benchmark::State& state) {
    double v = 0;
    for (auto _ : state) {
        v += 0.0173;
        for (int mode = 1; mode <= 4; ++mode)
            benchmark::DoNotOptimize(nv::ParseNCNumber("X" + nv::FormatNCNumber(mode, 3, 4, v), mode, 3, 4));
    }
    state.counters["words/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * 4), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FormatAndParseNCNumber);

// The peer: python3's eval on the same arithmetic, which like our evaluator
// parses every text each time it evaluates it.
void CompareWithPython() {
    const auto& corpus = Corpus();
    const int rounds = 20000;
    int code = 0, position = 0;
    double sink = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r)
        for (const FieldText& f : corpus) sink += nv::EvaluateExpression(f.text, code, position);
    double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(sink);

    std::string texts;
    for (const FieldText& f : corpus) texts += std::string(f.python) + "\n";
    const std::string script =
        "import math, sys, time\n"
        "texts = sys.argv[1].splitlines()\n"
        "rounds = int(sys.argv[2])\n"
        "t = time.perf_counter()\n"
        "for r in range(rounds):\n"
        "    for s in texts:\n"
        "        eval(s)\n"
        "print(time.perf_counter() - t)\n";
    std::string out;
    if (nv::test::RunPython(script, {texts, std::to_string(rounds)}, out) != 0 || out.empty()) {
        std::printf("python3 peer not available\n");
        return;
    }
    double peer = std::strtod(out.c_str(), nullptr);
    double n = static_cast<double>(rounds) * static_cast<double>(corpus.size());
    std::printf("field texts: norvane %.0f evaluations/s, python3 eval %.0f evaluations/s, ratio %.2f\n", n / ours,
                n / peer, peer / ours);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CompareWithPython();
    return 0;
}
