#include "platform/base/atomic_file_writer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/exception.h"
#include "platform/base/files.h"

namespace nv::platform {

namespace {
constexpr size_t kBufferSize = 256 * 1024;
}

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

bool AtomicFileWriter::Open(const std::string& path, int* ioCode, unsigned newFileMode) {
    Abandon();
    std::string dir = ExtractFileDir(path);
    if (dir.empty()) dir = ".";
    std::string tmpl = IncludeTrailingPathDelimiter(dir) + "." + ExtractFileName(path) + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) {
        if (ioCode) *ioCode = ErrnoToIoCode(errno);
        return false;
    }
    path_ = path;
    tmp_ = name.data();
    error_ = 0;
    struct stat st;
    mode_ = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : newFileMode;
    buf_.resize(kBufferSize);
    used_ = 0;
    if (ioCode) *ioCode = 0;
    return true;
}

bool AtomicFileWriter::Flush() {
    const char* p = buf_.data();
    size_t n = used_;
    while (n > 0 && error_ == 0) {
        ssize_t w = ::write(fd_, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            break;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    used_ = 0;
    return error_ == 0;
}

void AtomicFileWriter::Write(std::string_view bytes) {
    if (fd_ < 0 || error_) return;
    while (!bytes.empty()) {
        size_t k = std::min(bytes.size(), buf_.size() - used_);
        std::memcpy(buf_.data() + used_, bytes.data(), k);
        used_ += k;
        bytes.remove_prefix(k);
        if (used_ == buf_.size() && !Flush()) return;
    }
}

bool AtomicFileWriter::Commit(int* ioCode) {
    if (fd_ < 0) {
        if (ioCode) *ioCode = ErrnoToIoCode(EBADF);
        return false;
    }
    Flush();
    if (error_ == 0 && (::fchmod(fd_, static_cast<mode_t>(mode_)) != 0 || ::fsync(fd_) != 0)) error_ = errno;
    if (::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    if (error_ == 0 && ::rename(tmp_.c_str(), path_.c_str()) != 0) error_ = errno;
    if (error_ != 0) {
        ::unlink(tmp_.c_str());
        tmp_.clear();
        if (ioCode) *ioCode = ErrnoToIoCode(error_);
        return false;
    }
    tmp_.clear();
    if (ioCode) *ioCode = 0;
    return true;
}

void AtomicFileWriter::Abandon() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tmp_.empty()) {
        ::unlink(tmp_.c_str());
        tmp_.clear();
    }
}

}  // namespace nv::platform
