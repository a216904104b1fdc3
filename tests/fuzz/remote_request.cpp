// DNC remote requests: any argument a machine may punch, for every kind of
// request, after any path request: a request either is refused or names a
// file or folder inside the machine's folders, and a listing of a folder
// is made only for a safe mask.
#include <filesystem>

#include "dnc/core/remote_requests.h"
#include "fuzz_target.h"
#include "tests/support/test_support.h"

namespace {

bool Inside(const std::string& path, const std::string& folder) {
    std::error_code ec;
    const std::string p = std::filesystem::weakly_canonical(path, ec).string();
    const std::string f = std::filesystem::weakly_canonical(folder, ec).string();
    return p == f || (p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '/');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static nv::test::TempDir dir;
    static nv::TRemoteFolders folders = [] {
        nv::TRemoteFolders f;
        f.Download = dir.File("down");
        f.Upload = dir.File("up");
        std::filesystem::create_directories(f.Download + "/sub");
        std::filesystem::create_directories(f.Upload);
        nv::test::WriteFile(f.Download + "/O1000.TAP", "%\r\nO1000\r\nM30\r\n%\r\n");
        nv::test::WriteFile(f.Download + "/sub/O2000.TAP", "%\r\nM30\r\n%\r\n");
        nv::test::WriteFile(dir.File("SECRET.TAP"), "no");
        std::filesystem::create_symlink(dir.File("SECRET.TAP"), f.Download + "/LINK.TAP");
        std::filesystem::create_symlink(dir.Path(), f.Download + "/out");
        return f;
    }();
    const size_t k = nv::fuzz::Pick(data, size, 5);
    const std::string_view all = nv::fuzz::Text(data, size);
    // A path request first (up to a NUL), then the request itself.
    const size_t nul = all.find('\0');
    const std::string_view pathArg = nul == std::string_view::npos ? std::string_view() : all.substr(0, nul);
    const std::string_view argument = nul == std::string_view::npos ? all : all.substr(nul + 1);
    std::string sub;
    if (!nv::ParseRequestSubfolder(pathArg, sub)) sub.clear();
    (void)nv::PrintableArgument(argument);
    (void)nv::IsSafeRequestName(argument);
    if (nv::IsSafeRequestMask(argument)) (void)nv::MatchesRequestMask("O1000.TAP", argument);
    const auto kind = static_cast<nv::TRemoteKind>(k);
    const nv::TResolvedRequest r = nv::ResolveRemoteRequest(kind, folders, sub, argument);
    if (r.Ok) {
        const std::string& base = kind == nv::TRemoteKind::Receive ? folders.Upload : folders.Download;
        if (!r.Path.empty() && !Inside(r.Path, base) && !Inside(r.Path, folders.Upload) && !Inside(r.Path, folders.Download))
            nv::fuzz::Broken("a request that got out of the machine's folders");
        if (kind == nv::TRemoteKind::Directory) (void)nv::DirectoryListing(r.Path, r.Mask, "(", ")");
    }
    return 0;
}
