#include "platform/base/trash.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace nv::platform {

namespace fs = std::filesystem;

namespace {

std::string TrashFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data && *data) {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.local/share";
    }
    return base + "/Trash";
}

std::string PercentEncodePath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

bool MoveToTrash(const std::string& path, std::string& error) {
    std::error_code ec;
    fs::path src = fs::absolute(path, ec);
    if (!fs::is_regular_file(src, ec)) {
        error = "No such file: " + path;
        return false;
    }
    std::string trash = TrashFolder();
    fs::create_directories(trash + "/files", ec);
    fs::create_directories(trash + "/info", ec);
    fs::permissions(trash, fs::perms::owner_all, ec);
    std::string base = src.filename().string();
    // The info file is created first and exclusively: it reserves the name.
    std::string name;
    int fd = -1;
    for (int n = 1; n <= 10000 && fd < 0; ++n) {
        name = n == 1 ? base : base + "." + std::to_string(n);
        if (fs::exists(trash + "/files/" + name, ec)) continue;
        fd = open((trash + "/info/" + name + ".trashinfo").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    }
    if (fd < 0) {
        error = "Cannot create an entry in " + trash;
        return false;
    }
    char date[32];
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &tm);
    std::string info = "[Trash Info]\nPath=" + PercentEncodePath(src.string()) + "\nDeletionDate=" + date + "\n";
    bool written = write(fd, info.data(), info.size()) == static_cast<ssize_t>(info.size());
    close(fd);
    std::string infoPath = trash + "/info/" + name + ".trashinfo";
    std::string dest = trash + "/files/" + name;
    if (written) {
        fs::rename(src, dest, ec);
        if (ec) {
            // Another file system: copy, then remove the original.
            ec.clear();
            fs::copy_file(src, dest, ec);
            if (!ec) fs::remove(src, ec);
        }
    }
    if (!written || ec) {
        fs::remove(infoPath, ec);
        error = "Cannot move " + path + " to the trash";
        return false;
    }
    return true;
}

}  // namespace nv::platform
