#include "support/test_support.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <new>
#include <stdexcept>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/files.h"

extern char** environ;

namespace nv::test {

TempDir::TempDir() {
    std::string buf = nv::platform::PrivateTempFolder() + "testXXXXXX";
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buf;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
        hadOld_ = true;
        old_ = old;
    }
    if (value) setenv(name, value, 1);
    else unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    if (hadOld_) setenv(name_.c_str(), old_.c_str(), 1);
    else unsetenv(name_.c_str());
}

std::string CommaLocale::Folder() {
    static std::string folder = [] {
        static TempDir dir;
        std::string out;
        const std::string target = dir.File(Name);
        if (RunProgram({"localedef", "-i", "de_DE", "-f", "UTF-8", target}, out) != 0) return std::string();
        return dir.Path();
    }();
    return folder;
}

CommaLocale::CommaLocale() {
    const char* cur = std::setlocale(LC_ALL, nullptr);
    saved_ = cur ? cur : "C";
    const std::string folder = Folder();
    if (folder.empty()) return;
    // A LOCPATH the caller set (scripts/test runs the suite under one) is
    // the same compiled locale, so only a missing one is filled in.
    if (!std::getenv("LOCPATH")) setenv("LOCPATH", folder.c_str(), 1);
    ok_ = std::setlocale(LC_ALL, Name) != nullptr;
}

CommaLocale::~CommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }

int RunBounded(const std::function<void()>& fn, size_t memoryBytes, int seconds, size_t fileBytes) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (memoryBytes) {
            // The cap is on what fn adds to the address space the process
            // already holds: under AddressSanitizer that is terabytes of
            // reserved shadow and allocator space, so an absolute cap would
            // leave the sanitizer no room to map anything at all.
            size_t held = 0;
            if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
                unsigned long pages = 0;
                if (std::fscanf(f, "%lu", &pages) == 1) held = pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
                std::fclose(f);
            }
            rlimit r{held + memoryBytes, held + memoryBytes};
            setrlimit(RLIMIT_AS, &r);
        }
        if (fileBytes) {
            rlimit r{fileBytes, fileBytes};
            setrlimit(RLIMIT_FSIZE, &r);
        }
        alarm(static_cast<unsigned>(seconds));
        int code = 0;
        try {
            fn();
        } catch (const std::bad_alloc&) {
            code = 2;
        } catch (...) {
            code = 1;
        }
        _exit(code);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunUnprivileged(const std::function<int()>& fn, int seconds) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        alarm(static_cast<unsigned>(seconds));
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(124);
        int code = 125;
        try {
            code = fn();
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunProgram(const std::vector<std::string>& argv, std::string& out, const std::string& input) {
    int inPipe[2], outPipe[2];
    if (pipe(inPipe) != 0) return -1;
    if (pipe(outPipe) != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, inPipe[0], 0);
    posix_spawn_file_actions_adddup2(&fa, outPipe[1], 1);
    posix_spawn_file_actions_addclose(&fa, inPipe[1]);
    posix_spawn_file_actions_addclose(&fa, outPipe[0]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(inPipe[0]);
    close(outPipe[1]);
    if (rc != 0) {
        close(inPipe[1]);
        close(outPipe[0]);
        return -1;
    }
    size_t written = 0;
    if (input.empty()) close(inPipe[1]);
    bool inOpen = !input.empty();
    out.clear();
    char buf[65536];
    for (;;) {
        pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {inOpen ? inPipe[1] : -1, POLLOUT, 0}};
        if (poll(fds, 2, 60000) <= 0) break;
        if (inOpen && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t w = write(inPipe[1], input.data() + written, input.size() - written);
            if (w > 0) written += static_cast<size_t>(w);
            if (w < 0 || written == input.size()) {
                close(inPipe[1]);
                inOpen = false;
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            ssize_t r = read(outPipe[0], buf, sizeof buf);
            if (r <= 0) break;
            out.append(buf, static_cast<size_t>(r));
        }
    }
    if (inOpen) close(inPipe[1]);
    close(outPipe[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::string Python3() { return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3"; }

int RunPython(const std::string& script, const std::vector<std::string>& args, std::string& out) {
    std::vector<std::string> argv = {Python3(), "-c", script};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, out);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) {
            size_t p = 6;
            while (p < line.size() && line[p] == ' ') ++p;
            long kb = 0;
            std::from_chars(line.data() + p, line.data() + line.size(), kb);
            return static_cast<double>(kb) / 1024.0;
        }
    return 0;
}

std::string Str0Table(const std::vector<std::pair<uint32_t, std::u16string>>& entries) {
    auto put32 = [](std::string& b, uint32_t v) {
        for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    std::string b = "STR0";
    put32(b, static_cast<uint32_t>(entries.size()));
    uint32_t offset = 8 + 12 * static_cast<uint32_t>(entries.size());
    for (const auto& [id, text] : entries) {
        put32(b, id);
        put32(b, offset);
        put32(b, static_cast<uint32_t>(text.size()));
        offset += 2 * static_cast<uint32_t>(text.size());
    }
    for (const auto& e : entries)
        for (char16_t u : e.second) {
            b += static_cast<char>(u & 0xFF);
            b += static_cast<char>(u >> 8);
        }
    return b;
}

StandInSpooler::StandInSpooler(const std::string& printers, bool hold) {
    const char* path = std::getenv("PATH");
    oldPath = path ? path : "";
    WriteFile(dir.File("lpstat"), "#!/bin/sh\n" + (printers.empty() ? std::string("exit 0\n") : "echo " + printers + "\n"));
    std::string lp = "#!/bin/sh\nd=" + dir.Path() +
                     "\nfor a in \"$@\"; do f=\"$a\"; done\necho \"$@\" > \"$d/args.tmp\"\n"
                     "if [ -e \"$d/refuse\" ]; then mv \"$d/args.tmp\" \"$d/args\"; cat \"$d/refuse\" >&2; exit 1; fi\n"
                     "cp \"$f\" \"$d/job.pdf\"\nmv \"$d/args.tmp\" \"$d/args\"\n";
    if (hold) lp += "n=0; while [ ! -e \"$d/release\" ] && [ $n -lt 2400 ]; do sleep 0.05; n=$((n+1)); done\n";
    WriteFile(dir.File("lp"), lp);
    for (const char* f : {"lpstat", "lp"})
        std::filesystem::permissions(dir.File(f), std::filesystem::perms::owner_all);
    setenv("PATH", (dir.Path() + ":" + oldPath).c_str(), 1);
}

StandInSpooler::~StandInSpooler() { setenv("PATH", oldPath.c_str(), 1); }

}  // namespace nv::test
