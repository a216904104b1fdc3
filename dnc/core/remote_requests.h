#pragma once
// What a machine control may ask for over its line, checked before anything
// is served. Anyone on the line or the hub can punch a request, so a request
// names one file inside the folders the machine's settings give it (the
// download folder to read, the upload folder to write), never a path.
#include <string>
#include <string_view>

namespace nv {

enum class TRemoteKind { Send, Receive, Directory, Path, Message };

// The folders and the extension of the machine's settings.
struct TRemoteFolders {
    std::string Download;  // programs the machine may ask to be sent
    std::string Upload;    // where the machine's programs are received
    std::string DefaultExt = "TAP";
    bool AllowOverwrite = false;  // "Allow File Overwrites"
};

constexpr size_t kMaxRequestName = 64;

// One file-name component: letters, digits, '.', '_' and '-', 1 to 64
// characters, not starting with '.'.
bool IsSafeRequestName(std::string_view name);
// A listing mask: the same, with '*' and '?' besides.
bool IsSafeRequestMask(std::string_view mask);
// The mask matched against a name, ignoring ASCII case.
bool MatchesRequestMask(std::string_view name, std::string_view mask);
// A path request: a sub folder of the machine's folders, its components
// (each a safe name) separated by '/' or '\', an ending separator allowed.
// False for anything else (absolute paths, drives, "..").
bool ParseRequestSubfolder(std::string_view argument, std::string& relative);

// A request argument as it may be shown and logged: control bytes and
// bytes above 126 as '?', cut to 80 characters.
std::string PrintableArgument(std::string_view argument);

struct TResolvedRequest {
    bool Ok = false;
    std::string Path;     // the file (send, receive) or the folder (directory)
    std::string Mask;     // directory requests
    std::string Refusal;  // why not, for the screen and the activity log
    bool Exists = false;  // receive: the target is there already
};

// The folder rule: the sub folder of the last path request (if any) below
// the kind's folder, then the name, with "." + DefaultExt when it has no
// '.'. The folder after following links must still lie below the machine's
// folder; a send needs a regular file there, a receive refuses a link as
// its target and an existing file unless overwriting is allowed.
TResolvedRequest ResolveRemoteRequest(TRemoteKind kind, const TRemoteFolders& folders, const std::string& subfolder,
                                      std::string_view argument);

// The listing sent for a directory request: CR LF "%" CR LF "O7000" CR LF,
// one comment line per regular file matching the mask (name, three blanks,
// the size and " Chrs"), or "No Files Found?", then "M30" CR LF "%" CR LF.
std::string DirectoryListing(const std::string& folder, const std::string& mask, const std::string& cmtStart,
                             const std::string& cmtEnd);

}  // namespace nv
