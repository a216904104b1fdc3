#include "dnc/core/remote_requests.h"

#include <algorithm>

#include "platform/base/files.h"

namespace nv {
namespace {

bool NameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool MatchFrom(std::string_view n, std::string_view m) {
    // Iterative matching with one remembered star, so a long mask cannot
    // take exponential time.
    size_t i = 0, j = 0, star = std::string_view::npos, mark = 0;
    while (i < n.size()) {
        if (j < m.size() && (m[j] == '?' || Upper(m[j]) == Upper(n[i]))) {
            ++i;
            ++j;
        } else if (j < m.size() && m[j] == '*') {
            star = j++;
            mark = i;
        } else if (star != std::string_view::npos) {
            j = star + 1;
            i = ++mark;
        } else {
            return false;
        }
    }
    while (j < m.size() && m[j] == '*') ++j;
    return j == m.size();
}

// The folder below root, both after following links; "" when it leaves root
// or is no folder.
std::string FolderBelow(const std::string& root, const std::string& sub) {
    std::string realRoot = platform::ResolvedPath(root);
    if (realRoot.empty() || !platform::DirectoryExists(realRoot)) return "";
    std::string real = sub.empty() ? realRoot : platform::ResolvedPath(realRoot + "/" + sub);
    if (real.empty() || !platform::DirectoryExists(real)) return "";
    if (real != realRoot && real.compare(0, realRoot.size() + 1, realRoot + "/") != 0) return "";
    return real;
}

}  // namespace

bool IsSafeRequestName(std::string_view name) {
    if (name.empty() || name.size() > kMaxRequestName || name[0] == '.') return false;
    return std::all_of(name.begin(), name.end(), NameChar);
}

bool IsSafeRequestMask(std::string_view mask) {
    if (mask.empty() || mask.size() > kMaxRequestName || mask[0] == '.') return false;
    return std::all_of(mask.begin(), mask.end(), [](char c) { return NameChar(c) || c == '*' || c == '?'; });
}

bool MatchesRequestMask(std::string_view name, std::string_view mask) { return MatchFrom(name, mask); }

bool ParseRequestSubfolder(std::string_view arg, std::string& relative) {
    relative.clear();
    while (!arg.empty() && (arg.back() == '/' || arg.back() == '\\')) arg.remove_suffix(1);
    if (arg.empty() || arg.size() > 4 * kMaxRequestName) return false;
    std::string rel;
    size_t start = 0;
    while (start <= arg.size()) {
        size_t end = arg.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = arg.size();
        std::string_view part = arg.substr(start, end - start);
        if (!IsSafeRequestName(part)) return false;
        rel += (rel.empty() ? "" : "/") + std::string(part);
        start = end + 1;
    }
    relative = rel;
    return true;
}

std::string PrintableArgument(std::string_view arg) {
    std::string s;
    for (char c : arg.substr(0, 80)) s += (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) ? '?' : c;
    return s;
}

TResolvedRequest ResolveRemoteRequest(TRemoteKind kind, const TRemoteFolders& folders, const std::string& subfolder,
                                      std::string_view argument) {
    TResolvedRequest r;
    const std::string& root = kind == TRemoteKind::Receive ? folders.Upload : folders.Download;
    if (root.empty()) {
        r.Refusal = kind == TRemoteKind::Receive ? "No upload folder is set for this machine"
                                                 : "No download folder is set for this machine";
        return r;
    }
    std::string folder = FolderBelow(root, subfolder);
    if (folder.empty()) {
        r.Refusal = "The folder is not below the machine's folder";
        return r;
    }
    if (kind == TRemoteKind::Directory) {
        if (!IsSafeRequestMask(argument)) {
            r.Refusal = "Not a file name or mask";
            return r;
        }
        r.Ok = true;
        r.Path = folder;
        r.Mask = std::string(argument);
        return r;
    }
    if (!IsSafeRequestName(argument)) {
        r.Refusal = "Not a file name";
        return r;
    }
    std::string name(argument);
    if (name.find('.') == std::string::npos) name += "." + folders.DefaultExt;
    if (!IsSafeRequestName(name)) {
        r.Refusal = "Not a file name";
        return r;
    }
    r.Path = folder + "/" + name;
    if (kind == TRemoteKind::Send) {
        std::string real = platform::ResolvedPath(r.Path);
        if (real.empty() || !platform::FileExists(real) || platform::ExtractFilePath(real) != folder + "/") {
            r.Refusal = "No such file";
            return r;
        }
        r.Exists = true;
        r.Ok = true;
        return r;
    }
    // Receive: a link as the target could point anywhere.
    if (platform::IsSymbolicLink(r.Path) || (platform::DirectoryExists(r.Path))) {
        r.Refusal = "The target is not a plain file";
        return r;
    }
    r.Exists = platform::FileExists(r.Path);
    if (r.Exists && !folders.AllowOverwrite) {
        r.Refusal = "File Exists";
        return r;
    }
    r.Ok = true;
    return r;
}

std::string DirectoryListing(const std::string& folder, const std::string& mask, const std::string& cmtStart,
                             const std::string& cmtEnd) {
    std::string out = "\r\n%\r\nO7000\r\n";
    std::vector<std::string> names = platform::ListDirectory(folder);
    std::sort(names.begin(), names.end());
    int shown = 0;
    for (const std::string& n : names) {
        std::string path = folder + "/" + n;
        // Only the machine's own programs: no folders, no links.
        if (!IsSafeRequestName(n) || !MatchesRequestMask(n, mask) || platform::IsSymbolicLink(path) ||
            !platform::FileExists(path))
            continue;
        out += cmtStart + n + "   " + std::to_string(platform::FileSize(path)) + " Chrs" + cmtEnd + "\r\n";
        ++shown;
    }
    if (shown == 0) out += cmtStart + "No Files Found?" + cmtEnd + "\r\n";
    return out + "M30\r\n%\r\n";
}

}  // namespace nv
