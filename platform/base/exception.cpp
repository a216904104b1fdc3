#include "platform/base/exception.h"

#include <cerrno>
#include <cstring>

namespace nv::platform {

int ErrnoToIoCode(int err) {
    switch (err) {
    case 0: return 0;
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: return 5;
    case EBADF: return 6;
    case ENOMEM: return 8;
    case EISDIR: return 5;
    case EEXIST: return 80;
    case ENOSPC: case EDQUOT: case EFBIG: return 101;
    case EROFS: return 150;
    case EIO: return 154;
    default: return 162;
    }
}

std::string IoCodeText(int code) {
    switch (code) {
    case 2: return "File not found";
    case 3: return "Path not found";
    case 4: return "Too many open files";
    case 5: return "Access denied";
    case 6: return "Invalid file handle";
    case 8: return "Not enough memory";
    case 80: return "File exists";
    case 100: return "Disk read error";
    case 101: return "Disk write error";
    case 102: return "File not assigned";
    case 103: return "File not open";
    case 150: return "Disk is write-protected";
    case 154: return "CRC error in data";
    default: return "I/O error " + std::to_string(code);
    }
}

std::string SystemErrorText(int number) {
    char buf[256];
    const char* text = strerror_r(number, buf, sizeof buf);  // the GNU form: may return its own text
    std::string s = text ? text : "";
    if (s.rfind("Unknown error", 0) == 0) return "";
    return s;
}

}  // namespace nv::platform
