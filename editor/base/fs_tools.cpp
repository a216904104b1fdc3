#include "editor/base/fs_tools.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "editor/base/ui_string_resource.h"
#include "platform/base/files.h"
#include "platform/base/number_format.h"
#include "platform/base/trash.h"

namespace nv {

namespace fs = std::filesystem;

std::string GetFsString(int32_t id) {
    static const platform::TStringResource reader({&UiControlsModule(), "FSSRMGR_STRINGS"}, &UiControlsModule(),
                                                  "FSTOOLS_STRINGS_ENGLISH");
    return id < 0 ? std::string() : reader.GetString(static_cast<uint32_t>(id));
}

double FsNumericVersion(const std::string& text) { return FsLocaleNumericVersion(text, '.'); }

double FsLocaleNumericVersion(const std::string& text, char decimalSeparator) {
    double v = 0;
    if (platform::TryStrToFloat(text, v, '.')) return v;
    std::string t = text;
    std::replace(t.begin(), t.end(), '.', decimalSeparator);
    const size_t first = text.find('.');
    const size_t second = first == std::string::npos ? std::string::npos : text.find('.', first + 1);
    const std::string head = second == std::string::npos ? std::string("0") : t.substr(0, std::min<size_t>(second, 6));
    return platform::TryStrToFloat(head, v, decimalSeparator) ? v : 0;
}

void TFsShellComponent::RecordError(int32_t code) {
    lastErrorCode_ = code;
    if (code == 0) lastErrorText_.clear();
    else if (code == kFsErrorCancelled) lastErrorText_ = "The operation was canceled by the user.";
    else lastErrorText_ = std::generic_category().message(code);
}

namespace {

// Normalised, without a trailing separator; the root keeps its "/".
std::string NormalFolder(const std::string& path) {
    if (path.empty()) return path;
    std::string s = fs::path(path).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

bool Absolute(const std::string& s) { return !s.empty() && s[0] == '/'; }

// "*" and "?" against a name; "*.*" takes every name, with a dot or not.
bool Matches(const char* pattern, const char* name) {
    if (std::string_view(pattern) == "*.*") return true;
    while (*pattern) {
        if (*pattern == '*') {
            while (*pattern == '*') ++pattern;
            if (!*pattern) return true;
            for (const char* n = name; *n; ++n)
                if (Matches(pattern, n)) return true;
            return false;
        }
        if (!*name || (*pattern != '?' && *pattern != *name)) return false;
        ++pattern;
        ++name;
    }
    return !*name;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool IsRegular(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::status(path, ec));
}

// "name (2).ext", "name (3).ext" ... the first that is free.
std::string FreeName(const std::string& target) {
    fs::path p(target);
    const std::string stem = p.stem().string();
    const std::string ext = p.extension().string();
    for (int n = 2;; ++n) {
        fs::path candidate = p.parent_path() / (stem + " (" + std::to_string(n) + ")" + ext);
        if (!Exists(candidate.string())) return candidate.string();
    }
}

}  // namespace

void TFsFileOperation::SetDestination(const std::string& path) { destination_ = NormalFolder(path); }

void TFsFileOperation::Validate() const {
    if (sourceFiles_.empty() && mappings_.empty()) RaiseFsError<EFsFileOpError>(111);
    if (!mappings_.empty() && operation_ == fopDelete) RaiseFsError<EFsFileOpError>(131);
    const bool needsDestination = operation_ != fopDelete && !sourceFiles_.empty();
    if (needsDestination && destination_.empty()) RaiseFsError<EFsFileOpError>(112);
    for (const std::string& s : sourceFiles_) {
        if (s.empty()) RaiseFsError<EFsFileOpError>(201);
        if (s.find('=') != std::string::npos) RaiseFsError<EFsFileOpError>(202);
        if (!Absolute(s)) RaiseFsError<EFsFileOpError>(203);
        const size_t slash = s.rfind('/');
        if (HasWildcard(s.substr(0, slash))) RaiseFsError<EFsFileOpError>(205);
    }
    for (const TFsFileMapping& m : mappings_) {
        if (m.Source.empty() || m.Target.empty()) RaiseFsError<EFsFileOpError>(201);
        if (!Absolute(m.Source) || !Absolute(m.Target)) RaiseFsError<EFsFileOpError>(203);
        if (HasWildcard(m.Source) || HasWildcard(m.Target)) RaiseFsError<EFsFileOpError>(205);
    }
    if (needsDestination) {
        if (!Absolute(destination_)) RaiseFsError<EFsFileOpError>(203);
        const std::string folder = operation_ == fopRename ? fs::path(destination_).parent_path().string() : destination_;
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) RaiseFsError<EFsFileOpError>(204);
    }
    if (confirmFiles_) {
        auto check = [](const std::string& s) {
            if (HasWildcard(s)) {
                std::error_code ec;
                if (!fs::is_directory(fs::path(s).parent_path(), ec)) RaiseFsError<EFsFileOpError>(132);
            } else if (!Exists(s)) {
                RaiseFsError<EFsFileOpError>(132);
            }
        };
        for (const std::string& s : sourceFiles_) check(s);
        for (const TFsFileMapping& m : mappings_) check(m.Source);
    }
}

std::vector<TFsFileOperation::Work> TFsFileOperation::Expand() const {
    std::vector<Work> work;
    auto targetOf = [this](const std::string& source) -> std::string {
        if (operation_ == fopDelete) return std::string();
        if (operation_ == fopRename) return destination_;
        return (fs::path(destination_) / fs::path(source).filename()).string();
    };
    for (const std::string& s : sourceFiles_) {
        if (!HasWildcard(s)) {
            work.push_back({NormalFolder(s), targetOf(s)});
            continue;
        }
        // The files of one folder whose names match; no folder is entered.
        const fs::path folder = fs::path(s).parent_path();
        const std::string pattern = fs::path(s).filename().string();
        std::vector<std::string> names;
        for (const std::string& name : platform::ListDirectory(folder.string()))
            if (Matches(pattern.c_str(), name.c_str()) && IsRegular((folder / name).string())) names.push_back(name);
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            const std::string path = (folder / name).string();
            work.push_back({path, targetOf(path)});
        }
    }
    for (const TFsFileMapping& m : mappings_) work.push_back({NormalFolder(m.Source), NormalFolder(m.Target)});
    return work;
}

bool TFsFileOperation::Run(const Work& w, bool& yesToAll) {
    TFsFileResult r{w.Source, w.Target};
    auto fail = [&](int code) {
        r.ErrorCode = code;
        r.Message = std::generic_category().message(code);
        results_.push_back(r);
        return true;
    };
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(w.Source, ec);
    if (!fs::exists(st)) return fail(ENOENT);

    if (operation_ == fopDelete) {
        // Only files go, never a folder with what it holds.
        if (fs::is_directory(st)) return fail(EISDIR);
        if (options_.Contains(foAllowUndo)) {
            std::string error;
            if (!platform::MoveToTrash(w.Source, error)) {
                r.ErrorCode = EIO;
                r.Message = error;
                results_.push_back(r);
                return true;
            }
        } else if (!platform::DeleteFile(w.Source)) {
            return fail(errno);
        }
        results_.push_back(r);
        return true;
    }
    if (operation_ != fopRename && !IsRegular(w.Source)) return fail(fs::is_directory(st) ? EISDIR : EINVAL);
    {
        std::error_code dirEc;
        if (!fs::is_directory(fs::path(w.Target).parent_path(), dirEc)) return fail(ENOENT);
    }

    bool replace = false;
    if (Exists(w.Target)) {
        if (options_.Contains(foRenameCollision)) {
            r.Target = FreeName(w.Target);
        } else if (platform::SameFile(w.Source, w.Target)) {
            return fail(EEXIST);
        } else if (options_.Contains(foNoConfirmation) || yesToAll) {
            replace = true;
        } else if (OnConfirmReplace) {
            switch (OnConfirmReplace(w.Source, w.Target)) {
                case fcaYesToAll: yesToAll = true; [[fallthrough]];
                case fcaYes: replace = true; break;
                case fcaNo:
                    r.Skipped = true;
                    results_.push_back(r);
                    return true;
                case fcaCancel: return false;
            }
        } else {
            return fail(EEXIST);
        }
    }

    int io = 0;
    bool ok = false;
    if (operation_ == fopCopy) {
        ok = platform::CopyFileBytes(w.Source, r.Target, !replace, &io);
    } else {
        ok = replace ? platform::RenameFile(w.Source, r.Target) : platform::RenameNoReplace(w.Source, r.Target, &io);
        if (!ok && replace) io = errno;
        if (!ok && io == EXDEV && operation_ == fopMove && IsRegular(w.Source)) {
            // Another file system: a whole copy first, then the original goes.
            ok = platform::CopyFileBytes(w.Source, r.Target, !replace, &io);
            if (ok && !platform::DeleteFile(w.Source)) {
                ok = false;
                io = errno;
            }
        }
    }
    if (!ok) return fail(io ? io : EIO);
    results_.push_back(r);
    return true;
}

bool TFsFileOperation::Execute() {
    results_.clear();
    anyAborted_ = false;
    RecordError(0);
    Validate();
    const std::vector<Work> work = Expand();
    bool yesToAll = false;
    for (const Work& w : work) {
        if (OnProgress && !OnProgress(w.Source, w.Target)) {
            anyAborted_ = true;
            break;
        }
        if (!Run(w, yesToAll)) {
            anyAborted_ = true;
            break;
        }
    }
    int32_t code = 0;
    for (const TFsFileResult& r : results_)
        if (r.ErrorCode != 0) code = r.ErrorCode;
    if (anyAborted_) code = kFsErrorCancelled;
    RecordError(code);
    if (code != 0) FireError();
    return code == 0;
}

namespace {

// Where the folder of a role comes from on this system.
enum class SpecialSource { None, Desktop, Documents, Templates, Data, Cache, FileSystem, Missing };

struct SpecialFolder {
    int id;
    SpecialSource source;
};

// In the order of the enumeration.
constexpr SpecialFolder kSpecialFolders[] = {
    {29, SpecialSource::Missing},   // sfAltStartup
    {26, SpecialSource::Data},      // sfAppData
    {10, SpecialSource::Missing},   // sfBitBucket: the trash holds no folders to pick
    {30, SpecialSource::Missing},   // sfCommonAltStartup
    {25, SpecialSource::Missing},   // sfCommonDesktopDir
    {31, SpecialSource::Missing},   // sfCommonFavorites
    {23, SpecialSource::Missing},   // sfCommonPrograms
    {22, SpecialSource::Missing},   // sfCommonStartMenu
    {24, SpecialSource::Missing},   // sfCommonStartup
    {3, SpecialSource::Missing},    // sfControls
    {33, SpecialSource::Missing},   // sfCookies
    {0, SpecialSource::Desktop},    // sfDesktop
    {16, SpecialSource::Desktop},   // sfDesktopDir
    {17, SpecialSource::FileSystem},  // sfDrives
    {6, SpecialSource::Missing},    // sfFavorites
    {20, SpecialSource::Missing},   // sfFonts
    {34, SpecialSource::Missing},   // sfHistory
    {1, SpecialSource::Missing},    // sfInternet
    {32, SpecialSource::Cache},     // sfInternetCache
    {19, SpecialSource::Missing},   // sfNetHood
    {18, SpecialSource::Missing},   // sfNetwork
    {0, SpecialSource::None},       // sfNone
    {5, SpecialSource::Documents},  // sfPersonal
    {4, SpecialSource::Missing},    // sfPrinters
    {27, SpecialSource::Missing},   // sfPrintHood
    {2, SpecialSource::Missing},    // sfPrograms
    {8, SpecialSource::Missing},    // sfRecentFiles
    {9, SpecialSource::Missing},    // sfSendTo
    {11, SpecialSource::Missing},   // sfStartMenu
    {7, SpecialSource::Missing},    // sfStartup
    {21, SpecialSource::Templates},  // sfTemplates
};
static_assert(std::size(kSpecialFolders) == sfTemplates + 1);

const SpecialFolder& SpecialFolderOf(TFsSpecialRootFolder folder) {
    const auto i = static_cast<size_t>(folder);
    static constexpr SpecialFolder kMissing{0, SpecialSource::Missing};
    return i < std::size(kSpecialFolders) ? kSpecialFolders[i] : kMissing;
}

}  // namespace

int FsSpecialFolderID(TFsSpecialRootFolder folder) { return SpecialFolderOf(folder).id; }

std::string FsSpecialFolderPath(TFsSpecialRootFolder folder) {
    std::string path;
    switch (SpecialFolderOf(folder).source) {
        case SpecialSource::None:
        case SpecialSource::Missing: return std::string();
        case SpecialSource::FileSystem: return "/";
        case SpecialSource::Desktop: path = platform::UserDirectory("DESKTOP"); break;
        case SpecialSource::Documents: path = platform::UserDirectory("DOCUMENTS"); break;
        case SpecialSource::Templates: path = platform::UserDirectory("TEMPLATES"); break;
        case SpecialSource::Data: path = platform::UserDataHome(); break;
        case SpecialSource::Cache: path = platform::UserCacheHome(); break;
    }
    // A role's folder that is not there (a user-dirs entry for a folder since
    // removed, a data folder never made) gives the home folder, as the
    // desktop's own lookup does.
    return platform::DirectoryExists(path) ? NormalFolder(path) : NormalFolder(platform::HomeFolder());
}

void TFsBrowser::SetSpecialRootFolder(TFsSpecialRootFolder folder) {
    if (SpecialFolderOf(folder).source == SpecialSource::Missing) RaiseFsError<EFsShellError>(110);
    specialRootFolder_ = folder;
    specialRootFolderID_ = FsSpecialFolderID(folder);
}

void TFsBrowser::SetSelectedFolder(const std::string& f) { selectedFolder_ = NormalFolder(f); }

bool TFsBrowser::Execute() {
    if ((options_.Contains(boShowFiles) || options_.Contains(boEditBox)) && ShellLibraryVersion() < 4.7)
        RaiseFsError<EFsShellError>(110);
    TFsBrowseRequest request;
    request.Caption = caption_;
    request.AdditionalText = additionalText_;
    request.StatusText = statusText_;
    request.RootFolder = specialRootFolder_ == sfNone ? rootFolder_ : FsSpecialFolderPath(specialRootFolder_);
    request.SelectedFolder = selectedFolder_;
    request.Options = options_;
    request.Position = position_;
    request.Shown = [this] {
        if (OnShow) OnShow(*this);
    };
    request.SelectionChanged = [this](const std::string& folder) {
        SetSelectedFolder(folder);
        if (OnSelChanged) OnSelChanged(*this);
    };
    TFsBrowseAnswer answer;
    if (!dialogs_.Browse(request, answer)) {
        displayName_.clear();
        imageIndex_ = 0;
        return false;
    }
    chosenFolder_ = NormalFolder(answer.Folder);
    SetSelectedFolder(chosenFolder_);
    displayName_ = answer.DisplayName.empty() ? fs::path(chosenFolder_).filename().string() : answer.DisplayName;
    imageIndex_ = answer.ImageIndex;
    return true;
}

}  // namespace nv
