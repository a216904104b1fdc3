#pragma once
// Helpers shared by the test suites: a temporary folder per test and running
// a peer program (python3, socat, ...) with an argument vector.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace nv::test {

// A fresh folder under the program's private temporary folder, removed at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Sets an environment variable (or removes it, for a null value) for the
// object's lifetime; the old value, or its absence, comes back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string old_;
    bool hadOld_ = false;
};

// Runs argv[0] (searched on PATH) with the arguments, feeding `input` to its
// standard input; returns the exit status (-1 when it could not start) and
// fills `out` with its standard output.
int RunProgram(const std::vector<std::string>& argv, std::string& out, const std::string& input = "");

// The Debian python3 (/usr/bin/python3), whose modules the Debian packages install.
std::string Python3();
// Runs python3 on the script text with the arguments.
int RunPython(const std::string& script, const std::vector<std::string>& args, std::string& out);

// Runs fn in a child process with its address space capped at memoryBytes
// more than the process holds when it starts (0: no cap), its file size at fileBytes (0: no cap) and its time at
// seconds. Returns the child's exit code (0 when fn returned, 1 when it threw,
// 2 when it ran out of memory) or 128 + the signal that ended it (SIGALRM
// when it ran out of time, SIGXFSZ when a write passed the file limit).
int RunBounded(const std::function<void()>& fn, size_t memoryBytes, int seconds, size_t fileBytes = 0);

// Switches the C locale to a German one, whose decimal mark is a comma, for
// the object's lifetime, as Qt does from the environment of a German desktop.
// The locale is compiled once per run with localedef into a private folder
// (LOCPATH); Ok() is false when that failed.
class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    bool Ok() const { return ok_; }
    static constexpr const char* Name = "de_DE.UTF-8";
    // The folder to give as LOCPATH (compiled on first use; empty on failure).
    static std::string Folder();

private:
    std::string saved_;
    bool ok_ = false;
};

// Runs fn in a child process as a user who may read only what everyone may
// (root drops to nobody, 65534), so that a file of mode 0600 owned by
// someone else is truly unreadable. Returns fn's result as the child's exit
// code, 125 when fn threw, or 128 + the signal that ended it.
int RunUnprivileged(const std::function<int()>& fn, int seconds);

// A fixed-seed xorshift generator, for generated inputs that are the same
// on every run.
class XorShift {
public:
    explicit XorShift(uint64_t seed) : state_(seed ? seed : 1) {}
    uint64_t operator()() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }

private:
    uint64_t state_;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
// The peak resident memory of this process so far, in MB (benchmarks).
double PeakMegabytes();

// A string table in the "STR0" resource format from (id, UTF-16 text) pairs,
// in the order given (so that a test can also build a table out of order).
std::string Str0Table(const std::vector<std::pair<uint32_t, std::u16string>>& entries);

// A stand-in print spooler first on PATH while it lives: lpstat prints
// `printers` (none: the default printer prints); lp records its arguments
// in "args" and keeps a copy of the file as "job.pdf", and with `hold` keeps
// the job until the file "release" exists; while the file "refuse" exists
// it says that file's text on stderr and fails. All in `dir`.
struct StandInSpooler {
    explicit StandInSpooler(const std::string& printers = "", bool hold = false);
    ~StandInSpooler();
    StandInSpooler(const StandInSpooler&) = delete;
    StandInSpooler& operator=(const StandInSpooler&) = delete;
    TempDir dir;
    std::string oldPath;
};

}  // namespace nv::test
