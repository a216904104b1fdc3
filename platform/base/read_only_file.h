#pragma once
// A file opened for reading at any offset, for viewers that page through
// files of any size. Writers cannot be kept out on this system, so the size
// is asked for again whenever the caller needs it to be current.
#include <cstddef>
#include <cstdint>
#include <string>

namespace nv::platform {

class TReadOnlyFile {
public:
    TReadOnlyFile() = default;
    ~TReadOnlyFile();
    TReadOnlyFile(const TReadOnlyFile&) = delete;
    TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;

    // Opens a regular file; false with the run-time error number (2 not
    // found, 3 path not found, 4 too many files, 5 access denied or not a
    // regular file, ...) in ioCode.
    bool Open(const std::string& path, int& ioCode);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // The file's size now; -1 with ioCode set when the system cannot tell.
    int64_t CurrentSize(int& ioCode) const;
    // Reads up to count bytes at offset, retrying short reads until the end
    // of the file; the bytes read (fewer at the end), or -1 with ioCode set.
    int64_t ReadAt(int64_t offset, void* buffer, size_t count, int& ioCode) const;

private:
    int fd_ = -1;
};

}  // namespace nv::platform
