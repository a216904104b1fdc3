#include "platform/base/transfer_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>

#include "platform/base/exception.h"
#include "platform/base/files.h"

namespace nv::platform {

namespace {
int Code(int err) {
    if (err == ELOOP) return 5;  // a link where a file or folder was expected
    if (err == EFBIG) return 101;
    return ErrnoToIoCode(err);
}

std::vector<std::string> SplitPath(const std::string& p) {
    std::vector<std::string> parts;
    size_t s = 0;
    while (s <= p.size()) {
        size_t e = p.find('/', s);
        if (e == std::string::npos) e = p.size();
        parts.push_back(p.substr(s, e - s));
        s = e + 1;
    }
    return parts;
}

bool MaskMatch(const char* m, const char* n) {
    for (;;) {
        if (*m == '*') {
            while (*m == '*') ++m;
            if (!*m) return true;
            for (; *n; ++n)
                if (MaskMatch(m, n)) return true;
            return MaskMatch(m, n);
        }
        if (!*m) return !*n;
        if (!*n) return false;
        if (*m != '?' && std::tolower(static_cast<unsigned char>(*m)) != std::tolower(static_cast<unsigned char>(*n)))
            return false;
        ++m;
        ++n;
    }
}
}  // namespace

TransferFile::~TransferFile() { Close(); }

// Keeps fd when it is a regular file; anything else (a device, a folder) is refused.
int TransferFile::Adopt(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return 5;
    }
    fd_ = fd;
    return 0;
}

int TransferFile::OpenRead(const std::string& path) {
    Close();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Code(errno);
    return Adopt(fd);
}

int TransferFile::CreateIn(const std::string& dir, const std::string& relative, CreateMode mode) {
    Close();
    auto parts = SplitPath(relative);
    if (relative.empty() || parts.empty()) return 2;
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return errno == ENOENT ? 3 : Code(errno);
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (::mkdirat(dfd, parts[i].c_str(), 0755) != 0 && errno != EEXIST) {
            int e = errno;
            ::close(dfd);
            return Code(e);
        }
        int next = ::openat(dfd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int e = errno;
        ::close(dfd);
        if (next < 0) return e == ENOTDIR ? 5 : Code(e);
        dfd = next;
    }
    int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
    if (mode == CreateMode::Exclusive) flags |= O_EXCL;
    if (mode == CreateMode::Truncate) flags |= O_TRUNC;
    int fd = ::openat(dfd, parts.back().c_str(), flags, 0644);
    int e = errno;
    ::close(dfd);
    if (fd < 0) return Code(e);
    return Adopt(fd);
}

int64_t TransferFile::ReadAt(int64_t offset, void* buffer, int64_t count) {
    if (fd_ < 0) return -103;
    int64_t done = 0;
    while (done < count) {
        ssize_t r = ::pread(fd_, static_cast<char*>(buffer) + done, static_cast<size_t>(count - done), offset + done);
        if (r < 0) {
            if (errno == EINTR) continue;
            return -Code(errno);
        }
        if (r == 0) break;
        done += r;
    }
    return done;
}

int64_t TransferFile::WriteAt(int64_t offset, const void* data, int64_t count) {
    if (fd_ < 0) return -103;
    int64_t done = 0;
    while (done < count) {
        ssize_t r = ::pwrite(fd_, static_cast<const char*>(data) + done, static_cast<size_t>(count - done),
                             offset + done);
        if (r < 0) {
            if (errno == EINTR) continue;
            return -Code(errno);
        }
        if (r == 0) return -101;
        done += r;
    }
    return done;
}

int64_t TransferFile::Size() const {
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
    return st.st_size;
}

int64_t TransferFile::ModifiedUnix() const {
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
    return st.st_mtime;
}

int TransferFile::SetModifiedUnix(int64_t seconds) {
    if (fd_ < 0) return 103;
    timespec ts[2];
    ts[0].tv_sec = 0;
    ts[0].tv_nsec = UTIME_OMIT;
    ts[1].tv_sec = static_cast<time_t>(seconds);
    ts[1].tv_nsec = 0;
    return ::futimens(fd_, ts) == 0 ? 0 : Code(errno);
}

int TransferFile::Flush() {
    if (fd_ < 0) return 103;
    return ::fsync(fd_) == 0 || errno == EINVAL ? 0 : Code(errno);
}

int TransferFile::Close() {
    if (fd_ < 0) return 0;
    int r = ::close(fd_);
    fd_ = -1;
    return r == 0 ? 0 : Code(errno);
}

int ProbeFile(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) return 0;
    if (errno == ENOENT) {
        std::string dir = ExtractFileDir(path);
        struct stat ds;
        if (!dir.empty() && ::stat(dir.c_str(), &ds) != 0) return 3;
        return 2;
    }
    return Code(errno);
}

std::string SafeRelativePath(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.empty() || p[0] == '/') return {};
    for (const auto& part : SplitPath(p)) {
        if (part.empty() || part == "." || part == ".." || part[0] == '-' || part.find(':') != std::string::npos)
            return {};
        for (unsigned char c : part)
            if (c < 0x20 || c == 0x7F) return {};
    }
    return p;
}

int FindMatchingFiles(const std::string& dir, const std::string& mask, std::vector<std::string>& names) {
    names.clear();
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return errno == ENOENT || errno == ENOTDIR ? 3 : Code(errno);
    bool all = mask == "*.*" || mask == "*";
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        std::string full = (dir.empty() ? std::string(".") : dir) + "/" + n;
        struct stat st;
        if (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (all || MaskMatch(mask.c_str(), n.c_str())) names.push_back(n);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return 0;
}

uint32_t UnixToDosLocal(int64_t seconds) {
    time_t t = static_cast<time_t>(seconds);
    tm lt;
    if (!localtime_r(&t, &lt) || lt.tm_year < 80 || lt.tm_year > 207) return 0;
    return static_cast<uint32_t>((lt.tm_year - 80) << 25 | (lt.tm_mon + 1) << 21 | lt.tm_mday << 16 |
                                 lt.tm_hour << 11 | lt.tm_min << 5 | lt.tm_sec / 2);
}

int64_t DosLocalToUnix(uint32_t p) {
    tm lt{};
    lt.tm_year = static_cast<int>((p >> 25) & 0x7F) + 80;
    lt.tm_mon = static_cast<int>((p >> 21) & 0x0F) - 1;
    lt.tm_mday = static_cast<int>((p >> 16) & 0x1F);
    lt.tm_hour = static_cast<int>((p >> 11) & 0x1F);
    lt.tm_min = static_cast<int>((p >> 5) & 0x3F);
    lt.tm_sec = static_cast<int>(p & 0x1F) * 2;
    lt.tm_isdst = -1;
    if (lt.tm_mon < 0 || lt.tm_mon > 11 || lt.tm_mday < 1) return 0;
    time_t t = mktime(&lt);
    return t < 0 ? 0 : static_cast<int64_t>(t);
}

std::string UserDataFolder() {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') base = x;
    else if (const char* h = std::getenv("HOME"); h && *h) base = std::string(h) + "/.local/share";
    else base = PrivateTempFolder();
    std::string dir = base + "/norvane";
    ForceDirectories(base);
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return PrivateTempFolder();
    struct stat st;
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return PrivateTempFolder();
    if ((st.st_mode & 077) != 0 && st.st_uid == ::getuid()) ::chmod(dir.c_str(), 0700);
    return dir;
}

}  // namespace nv::platform

namespace nv::platform {

int TruncateFileTo(const std::string& path, int64_t size) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Code(errno);
    int r = ::ftruncate(fd, static_cast<off_t>(size)) == 0 ? 0 : Code(errno);
    ::close(fd);
    return r;
}

int SetFileModifiedUnix(const std::string& path, int64_t seconds) {
    timespec ts[2];
    ts[0].tv_sec = 0;
    ts[0].tv_nsec = UTIME_OMIT;
    ts[1].tv_sec = static_cast<time_t>(seconds);
    ts[1].tv_nsec = 0;
    return ::utimensat(AT_FDCWD, path.c_str(), ts, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : Code(errno);
}

int64_t UnixNow() { return static_cast<int64_t>(::time(nullptr)); }

int64_t FreeBytesAt(const std::string& dir) {
    struct statvfs st;
    if (::statvfs(dir.c_str(), &st) != 0) return 0;
    return static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize);
}

}  // namespace nv::platform
