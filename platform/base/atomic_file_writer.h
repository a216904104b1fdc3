#pragma once
// A file written in chunks that replaces its target only once it is
// complete: the chunks go to a temporary file in the target's folder, which
// Commit flushes and renames over the target. Without a Commit the
// temporary file is removed and the target keeps its old contents.
#include <string>
#include <string_view>
#include <vector>

namespace nv::platform {

class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file; ioCode receives the run-time error number on failure.
    bool Open(const std::string& path, int* ioCode = nullptr, unsigned newFileMode = 0644);
    // Buffered; a failure is kept and reported by Commit.
    void Write(std::string_view bytes);
    // Writes what is buffered, keeps the old file's mode, flushes and renames.
    bool Commit(int* ioCode = nullptr);
    // Removes the temporary file.
    void Abandon();

private:
    bool Flush();

    std::string path_;
    std::string tmp_;
    int fd_ = -1;
    int error_ = 0;
    unsigned mode_ = 0644;
    std::vector<char> buf_;
    size_t used_ = 0;
};

}  // namespace nv::platform
