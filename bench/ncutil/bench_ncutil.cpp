// Resequence, and cleanup (comments and blank lines removed), of a
// 1,000,000-line program: the file loaded into the text model, the utility
// run as one undo group, the file saved; awk does the same rewrite from file
// to file. Prints the times, their ratio and the peak memory of both.
#include <algorithm>
#include <bitset>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "editor/core/text_file_editor.h"
#include "ncutil/core/file_cleanup.h"
#include "ncutil/core/resequence.h"
#include "tests/ncutil/core/ncutil_test_support.h"
#include "tests/support/test_support.h"

namespace {

// The peer's scripts, shared with the tests.
std::string Script(const char* name) { return nv::test::ReadFile(std::string(NV_SOURCE_DIR "/tests/ncutil/core/") + name); }

void WriteProgram(const std::string& path, int lines) {
    std::ofstream f(path, std::ios::binary);
    char buf[128];
    for (int i = 0; i < lines; ++i) {
        int n = 0;
        switch (i % 10) {
            case 0: n = std::snprintf(buf, sizeof buf, "(OPERATION %d)\r\n", i); break;
            case 1: n = std::snprintf(buf, sizeof buf, "N%d G00 X%d.5 Y%d. (RAPID)\r\n", i, i % 997, i % 883); break;
            case 5: n = std::snprintf(buf, sizeof buf, "\r\n"); break;
            case 7: n = std::snprintf(buf, sizeof buf, "/N%d M01\r\n", i); break;
            default:
                n = std::snprintf(buf, sizeof buf, "G01\tX%d.25 Y-%d.125 F%d.\r\n", i % 991, i % 877, 100 + i % 300);
        }
        f.write(buf, n);
    }
    f << "M30\r\n";
}

// awk on the file; its time and peak memory as python3's resource module sees them.
bool RunAwk(const std::string& script, const std::string& in, const std::string& out, double& seconds, double& mb) {
    const std::string py = R"PY(
import resource, subprocess, sys, time
t = time.monotonic()
with open(sys.argv[3], "wb") as o:
    subprocess.run(["awk", sys.argv[1], sys.argv[2]], stdout=o, check=True)
print(time.monotonic() - t, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024.0)
)PY";
    std::string reply;
    if (nv::test::RunPython(py, {script, in, out}, reply) != 0) return false;
    return std::sscanf(reply.c_str(), "%lf %lf", &seconds, &mb) == 2;
}

template <class F>
double Seconds(F f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    nv::test::TempDir dir;
    const std::string program = dir.File("BIG.NC");
    WriteProgram(program, lines);
    std::printf("program: %d lines\n", lines + 1);

    struct Run {
        const char* name;
        const char* awkScript;
        void (*utility)(nv::TUiCustomEditor&);
    };
    const Run runs[] = {
        {"resequence", "resequence.awk", [](nv::TUiCustomEditor& e) { nv::ResequenceProgram(e, nullptr, {}); }},
        {"cleanup", "cleanup.awk",
         [](nv::TUiCustomEditor& e) {
             nv::TFileCleanupOptions o;
             o.RemoveComments = o.RemoveBlankLines = true;
             nv::FileCleanup(e, nullptr, o, {});
         }},
    };
    double peak = 0, awkPeak = 0;
    for (const Run& r : runs) {
        const std::string ours = dir.File(std::string(r.name) + ".ours"), theirs = dir.File(std::string(r.name) + ".awk");
        double t = Seconds([&] {
            nv::TUiCustomTextFileEditor e;
            nv::test::LikeNcWindow(e);
            e.LoadFromFile(program);
            r.utility(e);
            e.SaveToFile(ours);
        });
        peak = nv::test::PeakMegabytes();  // before the outputs are read back to be compared
        double awkSeconds = 0, awkMb = 0;
        if (!RunAwk(Script(r.awkScript), program, theirs, awkSeconds, awkMb)) {
            std::printf("%-11s awk failed\n", r.name);
            return 1;
        }
        awkPeak = std::max(awkPeak, awkMb);
        bool same = nv::test::ReadFile(ours) == nv::test::ReadFile(theirs);
        std::printf("%-11s norvane %6.3f s  awk %6.3f s  ratio %.2f  (same output: %s)\n", r.name, t, awkSeconds,
                    t / awkSeconds, same ? "yes" : "NO");
    }
    std::printf("peak memory: norvane %.1f MB (the text, its undo group and the saved file), awk %.1f MB\n", peak,
                awkPeak);
    return 0;
}
