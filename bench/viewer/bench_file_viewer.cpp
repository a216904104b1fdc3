// The file viewer opening a 1 GB NC program and jumping to its last line
// (the end key: every line counted on the way), against `less +G` on the
// same file in a pseudo-terminal (until it shows the end): the time and the
// peak memory of each, and their ratios. The goal is within twice the time
// of less with memory bounded by the viewer's page table.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "controls/viewer/file_viewer_model.h"
#include "editor/base/ui_command_processor.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// VmHWM of a process, in MB.
double PeakMegabytes(const std::string& pid) {
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

void MakeProgram(const std::string& path, long long bytes, const char* end) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::exit(1);
    }
    char line[96];
    long long written = 0;
    for (long long i = 0; written < bytes; ++i) {
        const int n = std::snprintf(line, sizeof line, "N%08lld G01 X%.3f Y%.3f Z-%.3f F%lld%s", i, (i % 100000) * 0.125,
                                    (i % 50000) * 0.25, (i % 7) * 0.5, 100 + i % 400, end);
        std::fwrite(line, 1, static_cast<size_t>(n), f);
        written += n;
    }
    std::fputs("M30", f);  // the last line, without a line end
    std::fclose(f);
}

// less in a terminal of 80 x 24 until its prompt says it is at the end;
// the seconds taken, -1 when it did not get there.
double RunLess(const std::string& path, double& peakMb) {
    struct winsize ws {};
    ws.ws_row = 24;
    ws.ws_col = 80;
    int master = -1;
    const auto start = Clock::now();
    const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
        setenv("TERM", "xterm", 1);
        unsetenv("LESS");
        unsetenv("LESSOPEN");
        execlp("less", "less", "+G", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return -1;
    std::string seen;
    char buf[4096];
    double took = -1;
    for (;;) {
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, static_cast<size_t>(n));
        if (seen.size() > 65536) seen.erase(0, seen.size() - 4096);
        if (seen.find("M30") != std::string::npos && seen.find("(END)") != std::string::npos) {
            took = Seconds(start);
            break;
        }
    }
    peakMb = PeakMegabytes(std::to_string(pid));
    (void)!write(master, "q", 1);
    int status = 0;
    for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(20000);
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
    }
    close(master);
    return took;
}

}  // namespace

int main(int argc, char** argv) {
    // bench_file_viewer [size in MB] [lf]: CR LF line ends unless "lf" is given.
    const long long mb = argc > 1 ? std::atoll(argv[1]) : 1024;
    const bool lf = argc > 2 && std::strcmp(argv[2], "lf") == 0;
    char folder[] = "/tmp/nv_bench_viewer_XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string path = std::string(folder) + "/program.nc";
    MakeProgram(path, mb * 1024 * 1024, lf ? "\n" : "\r\n");

    const double before = PeakMegabytes("self");
    const auto start = Clock::now();
    nv::TUiFileViewerModel viewer;
    viewer.SetMetrics(16, 8, 16 + 80 * 8, 24 * 16);
    viewer.SetFileName(path);
    viewer.SetIsOpen(true);
    viewer.ProcessCommand(nv::ccLastPage);
    int len = 0;
    const char* last = viewer.FetchLine(viewer.Caret().Line, len);
    const double ours = Seconds(start);
    const double ourPeak = PeakMegabytes("self");
    const std::string lastLine(last, static_cast<size_t>(len));

    double lessPeak = 0;
    const double theirs = RunLess(path, lessPeak);
    std::remove(path.c_str());
    rmdir(folder);

    std::printf("file: %lld MB (%s line ends), %lld lines, last line \"%s\"\n", mb, lf ? "LF" : "CR LF", static_cast<long long>(viewer.LineCount()),
                lastLine.c_str());
    std::printf("viewer   : %7.3f s  peak %7.1f MB (%.1f MB before opening; %d pages of 4096 bytes kept)\n", ours,
                ourPeak, before, viewer.BufferPageCount());
    if (theirs < 0) {
        std::printf("less +G  : did not reach the end\n");
        return 1;
    }
    std::printf("less +G  : %7.3f s  peak %7.1f MB\n", theirs, lessPeak);
    std::printf("time ratio viewer/less %.2f (goal <= 2), memory ratio %.2f\n", ours / theirs,
                lessPeak > 0 ? ourPeak / lessPeak : 0.0);
    return lastLine == "M30" ? 0 : 1;
}
