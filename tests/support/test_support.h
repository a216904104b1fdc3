#pragma once
// Helpers shared by the test suites: a temporary folder per test and running
// a peer program (python3, socat, ...) with an argument vector.
#include <cstdint>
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

// Runs argv[0] (searched on PATH) with the arguments, feeding `input` to its
// standard input; returns the exit status (-1 when it could not start) and
// fills `out` with its standard output.
int RunProgram(const std::vector<std::string>& argv, std::string& out, const std::string& input = "");

// The Debian python3 (/usr/bin/python3), whose modules the Debian packages install.
std::string Python3();
// Runs python3 on the script text with the arguments.
int RunPython(const std::string& script, const std::vector<std::string>& args, std::string& out);

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// A string table in the "STR0" resource format from (id, UTF-16 text) pairs,
// in the order given (so that a test can also build a table out of order).
std::string Str0Table(const std::vector<std::pair<uint32_t, std::u16string>>& entries);

}  // namespace nv::test
