#pragma once
// Starting another program with an argument vector (never through a shell).
#include <string>
#include <vector>

namespace nv::platform {

// Starts argv[0] (searched on PATH when it holds no '/') with the arguments in
// the working folder (the current one when empty) and returns at once; the
// child is reaped in the background. 0 on success, else the run-time error
// number (2 when the program does not exist).
int StartProcess(const std::vector<std::string>& argv, const std::string& workFolder);
// Runs argv[0] (searched on PATH) with stdin empty, keeps what it writes on
// stdout (at most maxBytes) and waits for it to end; a program still running
// after timeoutMs is killed. True when it ran and exited with status 0.
bool RunProcessOutput(const std::vector<std::string>& argv, std::string& output, int timeoutMs = 5000,
                      size_t maxBytes = 1 << 20);
// The same, keeping also what it writes on stderr (at most maxBytes) in
// errors when that is given; else stderr is the caller's own.
bool RunProcessOutput(const std::vector<std::string>& argv, std::string& output, std::string* errors, int timeoutMs,
                      size_t maxBytes = 1 << 20);
// True when the path names an existing file that may be executed.
bool IsExecutableFile(const std::string& path);
// An executable regular file that only its owner can change, owned by root
// or by the user running the program: one that may be started from a
// configured folder. False with the reason otherwise.
bool IsTrustedExecutable(const std::string& path, std::string& why);

}  // namespace nv::platform
