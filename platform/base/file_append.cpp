#include "platform/base/file_append.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/exception.h"
#include "platform/base/files.h"

namespace nv::platform {

bool AppendFileBytes(const std::string& path, std::string_view bytes, int* ioCode, unsigned newFileMode) {
    IgnoreFileSizeSignal();
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, newFileMode);
    if (fd < 0) {
        if (ioCode) *ioCode = ErrnoToIoCode(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (ioCode) *ioCode = ErrnoToIoCode(errno);
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) {
        if (ioCode) *ioCode = ErrnoToIoCode(errno);
        return false;
    }
    return true;
}

}  // namespace nv::platform
