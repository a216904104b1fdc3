#include "platform/base/read_only_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/exception.h"

namespace nv::platform {

TReadOnlyFile::~TReadOnlyFile() { Close(); }

bool TReadOnlyFile::Open(const std::string& path, int& ioCode) {
    Close();
    ioCode = 0;
    if (path.empty()) {
        ioCode = 3;
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        ioCode = ErrnoToIoCode(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ioCode = 5;
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void TReadOnlyFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int64_t TReadOnlyFile::CurrentSize(int& ioCode) const {
    ioCode = 0;
    struct stat st {};
    if (fd_ < 0) {
        ioCode = 6;
        return -1;
    }
    if (::fstat(fd_, &st) != 0) {
        ioCode = ErrnoToIoCode(errno);
        return -1;
    }
    return static_cast<int64_t>(st.st_size);
}

int64_t TReadOnlyFile::ReadAt(int64_t offset, void* buffer, size_t count, int& ioCode) const {
    ioCode = 0;
    if (fd_ < 0) {
        ioCode = 6;
        return -1;
    }
    size_t done = 0;
    auto* p = static_cast<char*>(buffer);
    while (done < count) {
        const ssize_t n = ::pread(fd_, p + done, count - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (n < 0) {
            if (errno == EINTR) continue;
            ioCode = ErrnoToIoCode(errno);
            return -1;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

}  // namespace nv::platform
