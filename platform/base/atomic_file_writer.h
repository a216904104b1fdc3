#pragma once
// A file written in chunks that replaces its target only once it is
// complete: the chunks go to a temporary file in the target's folder, which
// Commit flushes and renames over the target. Without a Commit the
// temporary file is removed and the target keeps its old contents.
//
// The target is the file a path names after its symbolic links are
// followed, so a link stays a link and the linked file gets the new text.
// An existing file keeps its mode, owner and group, and one the user may not
// write (or that has no write permission at all, which protects it from
// root too) is refused with "Access denied"; a new file gets newFileMode
// less the umask. A write past the file-size limit is a write error
// (EFBIG), not the end of the program.
#include <cstdint>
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
    // The mode the result gets whether or not the target exists (a copy
    // takes its source's). Call after Open.
    void SetMode(unsigned mode) { mode_ = mode & 07777; }
    // The file that Commit replaces: the path with its links followed.
    const std::string& Target() const { return path_; }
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
    int uid_ = -1, gid_ = -1;  // the old file's owner and group, -1 for a new file
    std::vector<char> buf_;
    size_t used_ = 0;
    uint64_t written_ = 0;  // bytes in the file
    uint64_t queued_ = 0;   // of them, those whose writing to the disk has begun
};

}  // namespace nv::platform
