#include "platform/base/files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/atomic_file_writer.h"
#include "platform/base/datetime.h"
#include "platform/base/exception.h"
#include "platform/base/large_block.h"
#include "platform/base/strings.h"

namespace nv::platform {

namespace {
void SetCode(int* code, int err) {
    if (code) *code = ErrnoToIoCode(err);
}

}  // namespace

void IgnoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

bool FileExists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(const std::string& path) {
    std::string p = ExcludeTrailingPathDelimiter(path);
    if (p.empty()) return true;
    if (DirectoryExists(p)) return true;
    std::string parent = ExtractFileDir(p);
    if (!parent.empty() && parent != p && !ForceDirectories(parent)) return false;
    return ::mkdir(p.c_str(), 0755) == 0 || errno == EEXIST;
}

std::string ExtractFilePath(const std::string& path) {
    size_t p = path.find_last_of('/');
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string ExtractFileDir(const std::string& path) {
    size_t p = path.find_last_of('/');
    if (p == std::string::npos) return {};
    if (p == 0) return "/";
    return path.substr(0, p);
}

std::string ExtractFileName(const std::string& path) {
    size_t p = path.find_last_of('/');
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string ExtractFileExt(const std::string& path) {
    std::string name = ExtractFileName(path);
    size_t p = name.find_last_of('.');
    return p == std::string::npos ? std::string() : name.substr(p);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
    return path.substr(0, dot) + ext;
}

std::string IncludeTrailingPathDelimiter(const std::string& path) {
    if (!path.empty() && path.back() == '/') return path;
    return path + '/';
}

std::string ExcludeTrailingPathDelimiter(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::string NormalizeStoredPath(const std::string& path) {
    std::string p = path;
    if (p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'))) p = p.substr(2);
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

std::string FindFileNoCase(const std::string& dir, const std::string& name) {
    std::string d = dir.empty() ? "." : dir;
    std::string exact = IncludeTrailingPathDelimiter(d) + name;
    struct stat st;
    if (::lstat(exact.c_str(), &st) == 0) return exact;
    for (const std::string& entry : ListDirectory(d))
        if (SameText(entry, name)) return IncludeTrailingPathDelimiter(d) + entry;
    return {};
}

std::string SafeFileNameComponent(std::string_view name) {
    size_t p = name.find_last_of("/\\:");
    std::string n(p == std::string_view::npos ? name : name.substr(p + 1));
    if (n.empty() || n == "." || n == ".." || n[0] == '-') return {};
    for (unsigned char c : n)
        if (c < 0x20 || c == 0x7F) return {};
    return n;
}

std::string ModuleFileName() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
    return n <= 0 || size_t(n) >= sizeof buf ? std::string() : std::string(buf, size_t(n));
}

bool ReadFileBytes(const std::string& path, std::string& bytes, int* ioCode) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetCode(ioCode, errno);
        return false;
    }
    bytes.clear();
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        bytes.reserve(static_cast<size_t>(st.st_size));
        // A program of megabytes is read into a few huge pages instead of
        // thousands of small ones, each a fault of its own.
        AdviseHugePages(bytes.data(), bytes.capacity());
    }
    char buf[65536];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR) continue;
            SetCode(ioCode, errno);
            ::close(fd);
            return false;
        }
        if (r == 0) break;
        bytes.append(buf, static_cast<size_t>(r));
    }
    ::close(fd);
    if (ioCode) *ioCode = 0;
    return true;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, int* ioCode, unsigned newFileMode) {
    AtomicFileWriter file;
    if (!file.Open(path, ioCode, newFileMode)) return false;
    file.Write(bytes);
    return file.Commit(ioCode);
}

bool CopyFileBytes(const std::string& from, const std::string& to, bool failIfExists, int* ioCode) {
    if (failIfExists && ::access(to.c_str(), F_OK) == 0) {
        if (ioCode) *ioCode = 80;
        return false;
    }
    int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        SetCode(ioCode, errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    // Streamed through the atomic writer: the copy appears whole or not at
    // all, with the source's permissions (a private file's copy stays private).
    AtomicFileWriter file;
    if (!file.Open(to, ioCode)) {
        ::close(fd);
        return false;
    }
    file.SetMode(st.st_mode & 07777);
    std::vector<char> buf(256 * 1024);
    for (;;) {
        ssize_t r = ::read(fd, buf.data(), buf.size());
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            SetCode(ioCode, errno);
            ::close(fd);
            return false;  // the writer removes its temporary file
        }
        if (r == 0) break;
        file.Write(std::string_view(buf.data(), static_cast<size_t>(r)));
    }
    ::close(fd);
    return file.Commit(ioCode);
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool DeleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }
bool RemoveEmptyDirectory(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

std::string ResolvedPath(const std::string& path) {
    char* r = ::realpath(path.c_str(), nullptr);
    if (!r) return "";
    std::string s(r);
    std::free(r);
    return s;
}

bool IsSymbolicLink(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}
bool RenameFile(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

bool RenameNoReplace(const std::string& from, const std::string& to, int* ioCode) {
    auto fail = [ioCode](int e) {
        if (ioCode) *ioCode = e;
        return false;
    };
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return fail(errno);
    // A file system without the no-replace rename: check, then rename.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return fail(EEXIST);
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    return fail(errno);
}

int64_t FileSize(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return -1;
    return st.st_size;
}

bool FileAge(const std::string& path, double& localDateTime) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    std::tm tm{};
    time_t t = st.st_mtime;
    TDateTime date = 0, time = 0;
    if (!localtime_r(&t, &tm) || !TryEncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, date) ||
        !TryEncodeTime(tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59), 0, time))
        return false;
    localDateTime = date + time;
    return true;
}

bool GetFileAttributes(const std::string& path, TFileAttributes& a) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    a.ReadOnly = (st.st_mode & S_IWUSR) == 0;
    const std::string name = ExtractFileName(path);
    a.Hidden = !name.empty() && name[0] == '.';
    a.System = !S_ISREG(st.st_mode);
    return true;
}

std::vector<std::string> ListDirectory(const std::string& dir) {
    std::vector<std::string> out;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        out.emplace_back(e->d_name);
    }
    ::closedir(d);
    return out;
}

std::string ConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && *xdg) base = xdg;
    else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.config";
    }
    std::string dir = IncludeTrailingPathDelimiter(base) + "norvane";
    ForceDirectories(dir);
    return IncludeTrailingPathDelimiter(dir);
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

namespace {

// $<name> when it holds an absolute path, else the home folder and `under`.
std::string XdgBaseFolder(const char* name, const char* under) {
    if (const char* v = std::getenv(name); v && *v == '/') return v;
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : IncludeTrailingPathDelimiter(home) + under;
}

// The value of one user-dirs line in its double quotes, the shell's escapes
// undone and a leading $HOME replaced; false for any other form.
bool UserDirsValue(std::string_view quoted, std::string& value) {
    if (quoted.size() < 2 || quoted.front() != '"') return false;
    std::string v;
    size_t i = 1;
    for (; i < quoted.size() && quoted[i] != '"'; ++i) {
        if (quoted[i] == '\\' && i + 1 < quoted.size()) ++i;
        v += quoted[i];
    }
    if (i >= quoted.size()) return false;  // no closing quote
    for (size_t j = i + 1; j < quoted.size(); ++j)
        if (quoted[j] != ' ' && quoted[j] != '\t' && quoted[j] != '\r') return false;
    if (v.rfind("$HOME", 0) == 0 && (v.size() == 5 || v[5] == '/')) {
        const std::string home = HomeFolder();
        if (home.empty()) return false;
        v = home + v.substr(5);
    } else if (v.empty() || v[0] != '/') {
        return false;
    }
    value = v;
    return true;
}

}  // namespace

std::string UserDirectory(const std::string& role) {
    const std::string config = XdgBaseFolder("XDG_CONFIG_HOME", ".config");
    std::string bytes;
    std::string found;
    if (!config.empty() && ReadFileBytes(IncludeTrailingPathDelimiter(config) + "user-dirs.dirs", bytes)) {
        const std::string key = "XDG_" + role + "_DIR=";
        size_t start = 0;
        while (start < bytes.size()) {
            size_t end = bytes.find('\n', start);
            if (end == std::string::npos) end = bytes.size();
            std::string_view line(bytes.data() + start, end - start);
            start = end + 1;
            while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
            if (line.rfind(key, 0) != 0) continue;
            std::string value;
            if (UserDirsValue(line.substr(key.size()), value)) found = value;
        }
    }
    return found.empty() ? HomeFolder() : found;
}

std::string UserDataHome() { return XdgBaseFolder("XDG_DATA_HOME", ".local/share"); }

std::string UserCacheHome() { return XdgBaseFolder("XDG_CACHE_HOME", ".cache"); }

std::string ProgramFilePath() {
    std::vector<char> buf(PATH_MAX + 1);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), PATH_MAX);
    if (n <= 0) return std::string();
    return std::string(buf.data(), static_cast<size_t>(n));
}

std::string ProgramFolder() {
    const std::string path = ProgramFilePath();
    return path.empty() ? std::string() : ExtractFilePath(path);
}

namespace {

std::mutex g_tempMutex;
std::string g_tempFolder;  // with its trailing '/'
pid_t g_tempOwner = 0;     // the process that made it

std::string TempBase() {
    const char* t = std::getenv("TMPDIR");
    return IncludeTrailingPathDelimiter((t && *t) ? t : "/tmp");
}

// "norvane-<pid>-XXXXXX": the pid of the run that made the folder, or 0.
long TempFolderPid(const std::string& name) {
    const std::string prefix = "norvane-";
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    size_t i = prefix.size(), j = i;
    while (j < name.size() && name[j] >= '0' && name[j] <= '9' && j - i < 10) ++j;
    if (j == i || j >= name.size() || name[j] != '-' || name.size() - j - 1 != 6) return 0;
    return std::strtol(name.substr(i, j - i).c_str(), nullptr, 10);
}

}  // namespace

std::string PrivateTempFolder() {
    std::lock_guard<std::mutex> lock(g_tempMutex);
    // A forked child makes its own, so that it never removes its parent's.
    if (!g_tempFolder.empty() && g_tempOwner == ::getpid() && DirectoryExists(g_tempFolder)) return g_tempFolder;
    std::string tmpl = TempBase() + "norvane-" + std::to_string(::getpid()) + "-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) return {};
    g_tempFolder = IncludeTrailingPathDelimiter(buf.data());
    g_tempOwner = ::getpid();
    return g_tempFolder;
}

void RemovePrivateTempFolder() {
    std::lock_guard<std::mutex> lock(g_tempMutex);
    if (g_tempFolder.empty() || g_tempOwner != ::getpid()) return;
    std::error_code ec;
    std::filesystem::remove_all(ExcludeTrailingPathDelimiter(g_tempFolder), ec);  // links are removed, not followed
    g_tempFolder.clear();
    g_tempOwner = 0;
}

int SweepStaleTempFolders() {
    const std::string base = TempBase();
    int removed = 0;
    for (const std::string& name : ListDirectory(ExcludeTrailingPathDelimiter(base))) {
        const long pid = TempFolderPid(name);
        if (pid <= 0 || pid == ::getpid()) continue;
        struct stat st;
        const std::string path = base + name;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
        // Only a run that is surely gone: a process that exists, even one we
        // may not signal, keeps its folder.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        if (!ec) ++removed;
    }
    return removed;
}

std::string CreateTempFile(const std::string& prefix, const std::string& suffix, const std::string& dir) {
    std::string d = dir.empty() ? PrivateTempFolder() : IncludeTrailingPathDelimiter(dir);
    if (d.empty()) return {};
    std::string tmpl = d + prefix + "XXXXXX" + suffix;
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    int fd = ::mkstemps(buf.data(), static_cast<int>(suffix.size()));
    if (fd < 0) return {};
    ::close(fd);
    return buf.data();
}

uint32_t GetTickCount() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

}  // namespace nv::platform
