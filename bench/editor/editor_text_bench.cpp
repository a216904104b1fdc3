// Loads a generated NC program of 1,000,000 lines, replaces a word on every
// line with a replace-all and saves it, and compares that with awk doing the
// same replacement on the same file. Prints both times, their ratio and the
// memory the loaded text takes against the file's size.
//
//   bench_editor_text [lines] [folder]
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "editor/core/text_file_editor.h"
#include "platform/base/files.h"

extern char** environ;

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long RssKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string Generate(int lines) {
    std::string s;
    s.reserve(static_cast<size_t>(lines) * 26);
    char buf[96];
    s += "%\r\nO1000 (BENCH)\r\n";
    for (int i = 1; i <= lines; ++i) {
        int n;
        if (i % 500 == 0) n = std::snprintf(buf, sizeof buf, "N%d T%02d M06 (TOOL)\r\n", i, i / 500 % 20 + 1);
        else if (i % 7 == 0) n = std::snprintf(buf, sizeof buf, "N%d G01\tZ-%d.5 F80\r\n", i, i % 10);
        else if (i % 3 == 0) n = std::snprintf(buf, sizeof buf, "N%d G01 X%d.%03d Y%d.%d\r\n", i, i % 400, i % 1000, i % 90, i % 10);
        else n = std::snprintf(buf, sizeof buf, "N%d G01 X%d.%02d F200\r\n", i, i % 300, i % 100);
        s.append(buf, static_cast<size_t>(n));
    }
    s += "M30\r\n%\r\n";
    return s;
}

// Runs a peer tool with an argument vector, its output into `outPath`.
double RunTool(std::vector<std::string> args, const std::string& outPath) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "%s could not start\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    double t = Seconds(t0);
    posix_spawn_file_actions_destroy(&fa);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", args[0].c_str());
        std::exit(1);
    }
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    // Ours and awk (which inherits the mask) run on the same processor, so
    // that the two figures come from the same core.
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    CPU_SET(sched_getcpu(), &cpus);
    sched_setaffinity(0, sizeof cpus, &cpus);
    int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    std::string dir = argc > 2 ? argv[2] : nv::platform::PrivateTempFolder();
    std::string in = dir + "/bench_in.nc", ours = dir + "/bench_ours.nc", theirs = dir + "/bench_awk.nc";
    std::string program = Generate(lines);
    if (!nv::platform::WriteFileAtomic(in, program)) return 1;
    double fileMb = static_cast<double>(program.size()) / (1024.0 * 1024.0);
    program.clear();
    program.shrink_to_fit();
    std::printf("program: %d lines, %.1f MB\n", lines + 4, fileMb);

    // Replace All by a shorter word, and by a longer one (every changed
    // line then needs more room than the loaded text gives it).
    size_t textBytes = 0;
    long rssDelta = 0;
    double best = 1e9;
    std::string a, b;
    for (const char* to : {"G1", "G0001"}) {
        double bestTotal = 1e9, bestLoad = 0, bestReplace = 0, bestSave = 0, bestAwk = 1e9;
        int replaced = 0;
        for (int run = 0; run < 7; ++run) {
            long rss0 = RssKb();
            auto t0 = std::chrono::steady_clock::now();
            {
                nv::TUiTextFileEditor e;
                e.SetControlCharFilter(true);
                std::bitset<256> allowed;
                for (int i = 1; i <= 32; ++i) allowed.set(static_cast<size_t>(i));
                e.SetAllowedControlChars(allowed);
                e.SetUndoBufferSize(32768);
                e.DisableRedraw();
                e.LoadFromFile(in);
                double load = Seconds(t0);
                if (run == 0 && std::string(to) == "G1") {
                    textBytes = e.ParaList().MemoryUsed();
                    rssDelta = RssKb() - rss0;  // later runs reuse the freed heap
                }
                auto t1 = std::chrono::steady_clock::now();
                replaced = e.Replace("G01", to, nv::frReplaceAll | nv::frWholeText | nv::frMatchCase);
                double replace = Seconds(t1);
                auto t2 = std::chrono::steady_clock::now();
                e.SaveToFile(ours);
                double save = Seconds(t2);
                double total = Seconds(t0);
                if (total < bestTotal) {
                    bestTotal = total;
                    bestLoad = load;
                    bestReplace = replace;
                    bestSave = save;
                }
            }
            bestAwk = std::min(bestAwk, RunTool({"awk", "{ gsub(/G01/, \"" + std::string(to) + "\"); print }", in}, theirs));
        }
        nv::platform::ReadFileBytes(ours, a);
        nv::platform::ReadFileBytes(theirs, b);
        std::printf("G01 by %s: %d replacements, outputs %s\n", to, replaced, a == b ? "identical" : "DIFFER");
        std::printf("  ours: %.3f s (load %.3f, replace-all %.3f, save %.3f)\n", bestTotal, bestLoad, bestReplace,
                    bestSave);
        std::printf("  awk:  %.3f s\n", bestAwk);
        std::printf("  ratio ours/awk: %.2f\n", bestTotal / bestAwk);
        if (std::string(to) == "G1") best = bestTotal;
        if (a != b) return 1;
    }
    std::printf("loaded text: %.1f MB held by the paragraph list (%.2f x the file), RSS grew %.1f MB (%.2f x)\n",
                static_cast<double>(textBytes) / (1024.0 * 1024.0), static_cast<double>(textBytes) / (fileMb * 1024 * 1024),
                static_cast<double>(rssDelta) / 1024.0, static_cast<double>(rssDelta) / 1024.0 / fileMb);

    // The same without matching case (the replace dialog's default; the
    // utilities search this way too) against awk with both cases in its pattern.
    double bestCi = 1e9, bestAwkCi = 1e9;
    for (int run = 0; run < 7; ++run) {
        auto t0 = std::chrono::steady_clock::now();
        {
            nv::TUiTextFileEditor e;
            e.SetControlCharFilter(true);
            std::bitset<256> allowed;
            for (int i = 1; i <= 32; ++i) allowed.set(static_cast<size_t>(i));
            e.SetAllowedControlChars(allowed);
            e.SetUndoBufferSize(32768);
            e.LoadFromFile(in);
            e.Replace("g01", "G1", nv::frReplaceAll | nv::frWholeText);
            e.SaveToFile(ours);
            bestCi = std::min(bestCi, Seconds(t0));
        }
        bestAwkCi = std::min(bestAwkCi, RunTool({"awk", "{ gsub(/[Gg]01/, \"G1\"); print }", in}, theirs));
    }
    nv::platform::ReadFileBytes(ours, a);
    nv::platform::ReadFileBytes(theirs, b);
    std::printf("ignoring case: ours %.3f s, awk %.3f s, ratio %.2f, outputs %s\n", bestCi, bestAwkCi,
                bestCi / bestAwkCi, a == b ? "identical" : "DIFFER");
    std::printf("ignoring case against matching case (load, replace-all, save): ratio %.2f\n", bestCi / best);

    // The NC utilities' walk: every display line placed and read in turn,
    // with word wrap on so that display lines and paragraphs differ.
    double bestWalk = 1e9, bestWc = 1e9;
    int walked = 0;
    {
        nv::TUiTextFileEditor e;
        e.LoadFromFile(in);
        e.SetWrapColumn(12);
        e.SetWordWrap(true);
        char buf[1025];
        for (int run = 0; run < 3; ++run) {
            auto t0 = std::chrono::steady_clock::now();
            size_t sum = 0;
            for (int line = 1; line <= e.LineCount(); ++line) {
                e.SetCaretPosition(line, 1);
                sum += static_cast<size_t>(e.GetPrintableLine(line, buf, 1024));
            }
            bestWalk = std::min(bestWalk, Seconds(t0));
            walked = e.LineCount();
            if (sum == 0) std::printf("?\n");
            bestWc = std::min(bestWc, RunTool({"wc", "-l", in}, theirs));
        }
    }
    std::printf("line walk: %d wrapped display lines placed and read in %.3f s; wc -l %.3f s; ratio %.2f\n", walked,
                bestWalk, bestWc, bestWalk / bestWc);
    nv::platform::DeleteFile(in);
    nv::platform::DeleteFile(ours);
    nv::platform::DeleteFile(theirs);
    return a == b ? 0 : 1;
}
