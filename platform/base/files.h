#pragma once
// Files and folders. Paths are byte strings with '/' separators.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nv::platform {

constexpr char PathDelim = '/';

bool FileExists(const std::string& path);       // a regular file (or a link to one)
bool DirectoryExists(const std::string& path);
bool ForceDirectories(const std::string& path);  // creates every missing folder
std::string ExtractFilePath(const std::string& path);  // with the trailing '/'
std::string ExtractFileDir(const std::string& path);   // without it
std::string ExtractFileName(const std::string& path);
std::string ExtractFileExt(const std::string& path);   // with the '.', "" when none
std::string ChangeFileExt(const std::string& path, const std::string& ext);
std::string IncludeTrailingPathDelimiter(const std::string& path);
std::string ExcludeTrailingPathDelimiter(const std::string& path);
// Turns a Windows-style path of stored files ("C:\\DATA\\PART.NC") into one
// with '/' separators; a drive prefix is dropped.
std::string NormalizeStoredPath(const std::string& path);

// Finds an existing entry of `dir` whose name equals `name` ignoring ASCII
// case; returns the full path, or "" when there is none.
std::string FindFileNoCase(const std::string& dir, const std::string& name);

// A file name from outside (a machine's request, a received name) reduced to
// a safe single component: the part after the last '/', '\\' or ':'. Returns
// "" for names that stay unsafe ("", ".", "..", control bytes, leading '-').
std::string SafeFileNameComponent(std::string_view name);

// A write past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the
// program with its temporary files left behind; ignored, the write fails
// with EFBIG and is reported like any other write error. Every writer of the
// layer calls it before its first write.
void IgnoreFileSizeSignal();

// The full path of the running program's own file ("" when it cannot be told).
std::string ModuleFileName();

bool ReadFileBytes(const std::string& path, std::string& bytes, int* ioCode = nullptr);
// Writes a temporary file in the same folder, flushes it and renames it over
// `path`, so the file is never left half-written (AtomicFileWriter's rules:
// links followed, mode, owner and group kept, a write-protected file
// refused, the umask honoured for a new file). ioCode receives the run-time
// error number on failure.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, int* ioCode = nullptr,
                     unsigned newFileMode = 0644);
// A streamed copy through the atomic writer; the copy gets the source's mode.
bool CopyFileBytes(const std::string& from, const std::string& to, bool failIfExists, int* ioCode = nullptr);
// The two paths name one file (device and inode), however they are spelt.
bool SameFile(const std::string& a, const std::string& b);
bool DeleteFile(const std::string& path);
bool RemoveEmptyDirectory(const std::string& path);  // false when not empty or missing
// The absolute path with every link followed and "." and ".." resolved; ""
// when the path does not exist.
std::string ResolvedPath(const std::string& path);
// The path itself is a symbolic link (dangling or not).
bool IsSymbolicLink(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
// A rename that never replaces an entry already at `to` (atomic where the
// file system has the no-replace rename). ioCode receives the error number:
// EEXIST when `to` exists, EXDEV when the two are on different file systems.
bool RenameNoReplace(const std::string& from, const std::string& to, int* ioCode = nullptr);
int64_t FileSize(const std::string& path);  // -1 when missing
std::vector<std::string> ListDirectory(const std::string& dir);  // names, without "." and ".."
// The last modification as local date and time; false when the file is missing.
bool FileAge(const std::string& path, double& localDateTime);
// What a listing tells of a file beside its size and date: read-only (its
// owner may not write it), hidden (a name that starts with '.'), system
// (no regular file: a device, a pipe, a socket). false when it is missing.
struct TFileAttributes {
    bool ReadOnly = false, Hidden = false, System = false;
};
bool GetFileAttributes(const std::string& path, TFileAttributes& attributes);

// $XDG_CONFIG_HOME/norvane (or ~/.config/norvane), created on first use.
std::string ConfigFolder();
// The user's home folder ($HOME), "" when it is not set.
std::string HomeFolder();
// A folder the user knows by its role, as the desktop's user-dirs file
// ($XDG_CONFIG_HOME/user-dirs.dirs, or ~/.config/user-dirs.dirs) names it in
// its line XDG_<role>_DIR="..." (role "DESKTOP", "DOCUMENTS", "TEMPLATES"...;
// the last such line counts). The home folder when the file is missing, has
// no line for the role, or gives neither "$HOME..." nor an absolute path.
std::string UserDirectory(const std::string& role);
// The user's data home, above the program's own folder in it (UserDataFolder):
// $XDG_DATA_HOME when it is absolute, else ~/.local/share; "" without a home.
std::string UserDataHome();
// $XDG_CACHE_HOME when it is absolute, else ~/.cache; "" without a home.
std::string UserCacheHome();
// The folder of the running program, with the trailing '/'; "" when unknown.
std::string ProgramFolder();
// The running program's file with its folder; "" when unknown.
std::string ProgramFilePath();
// A private 0700 folder for the program's temporary files, created on first
// use in $TMPDIR (or /tmp) as "norvane-<pid>-XXXXXX".
std::string PrivateTempFolder();
// Removes the private folder with everything in it; the program calls it at
// a normal exit. Only the process that made the folder removes it.
void RemovePrivateTempFolder();
// Removes the private folders of runs that are gone (a crash, a kill): those
// of this user whose process no longer exists. Returns how many went.
int SweepStaleTempFolders();
// Creates a new, empty file prefix + unique text + suffix in `dir` (the
// private temporary folder when empty) with mode 0600 and O_EXCL; the file is
// kept. Returns the path, or "" on failure.
std::string CreateTempFile(const std::string& prefix, const std::string& suffix, const std::string& dir = "");

// Milliseconds from a monotonic clock, wrapping at 2^32 like the system tick count.
uint32_t GetTickCount();

}  // namespace nv::platform
