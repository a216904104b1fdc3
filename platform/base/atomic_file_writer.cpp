#include "platform/base/atomic_file_writer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/exception.h"
#include "platform/base/files.h"

namespace nv::platform {

namespace {
constexpr size_t kBufferSize = 256 * 1024;
// Every so many bytes written, the system is told to start writing them to
// the disk: Commit's flush then waits for the last of them only, not for a
// whole program of megabytes that the disk could have taken while the rest
// was being produced.
constexpr uint64_t kWriteBehind = 1024 * 1024;

unsigned CurrentUmask() {
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    mode_t old = ::umask(077);
    ::umask(old);
    return old;
}

// The file a path names once its symbolic links are followed (a dangling
// link names the file it would create). Gives up after 40 links, as the
// system does, and then names the path itself.
std::string FollowLinks(const std::string& path) {
    std::string p = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size());
        if (n < 0 || static_cast<size_t>(n) >= buf.size()) return p;
        std::string to(buf.data(), static_cast<size_t>(n));
        if (to.empty()) return p;
        if (to[0] != '/') {
            std::string dir = ExtractFileDir(p);
            to = (dir.empty() ? std::string(".") : dir) + "/" + to;
        }
        p = to;
    }
    return path;
}

}  // namespace

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

bool AtomicFileWriter::Open(const std::string& pathIn, int* ioCode, unsigned newFileMode) {
    Abandon();
    IgnoreFileSizeSignal();
    const std::string path = FollowLinks(pathIn);
    struct stat st;
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && (S_ISDIR(st.st_mode) || ::access(path.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0)) {
        if (ioCode) *ioCode = ErrnoToIoCode(S_ISDIR(st.st_mode) ? EISDIR : EACCES);
        return false;
    }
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
    mode_ = exists ? (st.st_mode & 07777) : (newFileMode & ~CurrentUmask() & 07777);
    uid_ = exists ? static_cast<int>(st.st_uid) : -1;
    gid_ = exists ? static_cast<int>(st.st_gid) : -1;
    buf_.resize(kBufferSize);
    used_ = 0;
    written_ = queued_ = 0;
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
        written_ += static_cast<uint64_t>(w);
    }
    used_ = 0;
#ifdef SYNC_FILE_RANGE_WRITE
    if (error_ == 0 && written_ - queued_ >= kWriteBehind) {
        // Only a hint: the fsync in Commit still decides what reached the disk.
        (void)::sync_file_range(fd_, static_cast<off_t>(queued_), static_cast<off_t>(written_ - queued_),
                                SYNC_FILE_RANGE_WRITE);
        queued_ = written_;
    }
#endif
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
    if (error_ == 0 && uid_ >= 0) {
        // The replaced file's owner and group; a user who may not give the
        // file away keeps at least its group where that is allowed.
        struct stat tmp;
        if (::fstat(fd_, &tmp) == 0 && (tmp.st_uid != static_cast<uid_t>(uid_) || tmp.st_gid != static_cast<gid_t>(gid_)) &&
            ::fchown(fd_, static_cast<uid_t>(uid_), static_cast<gid_t>(gid_)) != 0)
            (void)::fchown(fd_, static_cast<uid_t>(-1), static_cast<gid_t>(gid_));
    }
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
