#pragma once
// Files of a serial transfer: the file being sent, read at any offset, and
// the file being received, created only inside its destination folder and
// never through a link. Results are the run-time error numbers the transfer
// engine reports (2 not found, 3 path not found, 5 access denied, 101 disk
// full ...), 0 for success.
#include <cstdint>
#include <string>
#include <vector>

namespace nv::platform {

class TransferFile {
public:
    enum class CreateMode {
        Exclusive,  // fails (80) when the name exists
        Truncate,   // an existing regular file is emptied
        Append,     // an existing regular file is kept and written at its end
    };

    TransferFile() = default;
    ~TransferFile();
    TransferFile(const TransferFile&) = delete;
    TransferFile& operator=(const TransferFile&) = delete;

    // Opens an existing regular file for reading.
    int OpenRead(const std::string& path);
    // Creates (or opens, by mode) `relative` below the folder `dir`. The name
    // must already be safe (see SafeRelativePath); every folder on the way is
    // opened without following links, missing sub-folders are made 0755, and
    // the file itself is never a link.
    int CreateIn(const std::string& dir, const std::string& relative, CreateMode mode);
    bool IsOpen() const { return fd_ >= 0; }
    // Bytes read at offset (0 at the end), or minus the error number.
    int64_t ReadAt(int64_t offset, void* buffer, int64_t count);
    // Writes all bytes at offset; bytes written, or minus the error number
    // (a short write is reported as -101, disk full).
    int64_t WriteAt(int64_t offset, const void* data, int64_t count);
    int64_t Size() const;                 // -1 when unknown
    int64_t ModifiedUnix() const;         // seconds since 1970 (UTC), 0 when unknown
    int SetModifiedUnix(int64_t seconds); // sets the file's modification time
    int Flush();
    int Close();

private:
    int Adopt(int fd);
    int fd_ = -1;
};

// Probes a path: 0 when a file exists there, 2 when nothing does, 3 when a
// folder on the way is missing, else the error number.
int ProbeFile(const std::string& path);
// A relative path from outside made safe: backslashes become '/', every
// component must be a plain name (no "", ".", "..", control bytes or leading
// '-'); returns "" when any is not. Used where sub-folders are allowed.
std::string SafeRelativePath(const std::string& path);
// The names (not folders) in `dir` that match a mask of '*' and '?', with
// "*.*" matching every name; letters compare without case. Sorted. Result 0,
// or 3 when the folder is missing, or another error number.
int FindMatchingFiles(const std::string& dir, const std::string& mask, std::vector<std::string>& names);
// The packed date and time of a file system time, in local time.
uint32_t UnixToDosLocal(int64_t seconds);
int64_t DosLocalToUnix(uint32_t packed);
// The folder for the program's own data (histories, traces, captures):
// $XDG_DATA_HOME/norvane or ~/.local/share/norvane, created 0700.
std::string UserDataFolder();

}  // namespace nv::platform

namespace nv::platform {

// Cuts a file to `size` bytes; 0 or the error number.
int TruncateFileTo(const std::string& path, int64_t size);
// Sets a file's modification time (seconds since 1970, UTC); 0 or the error number.
int SetFileModifiedUnix(const std::string& path, int64_t seconds);
// The clock in seconds since 1970 (UTC).
int64_t UnixNow();
// The bytes free for an ordinary user on the drive of a folder; 0 when unknown.
int64_t FreeBytesAt(const std::string& dir);

}  // namespace nv::platform
