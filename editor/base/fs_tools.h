#pragma once
// The shell components: the file operation that copies, moves, renames or
// deletes a list of files, and the folder browser, with what they share
// (their string table, their exception tree numbered by message, the last
// error of an operation).
//
// The file operation runs no shell and no external program: every file is
// handled through the platform's file routines, copies through the atomic
// writer (a copy appears whole or not at all). It never replaces a file
// unless the caller asks for it (foNoConfirmation, or a Yes to
// OnConfirmReplace); foRenameCollision gives the new file a free name
// instead. A source entry is a file or a folder followed by a wildcard
// name ("*", "?" in the last component only, never recursing); every path
// is absolute. Source and target pairs are passed as FileMappings, never
// parsed out of the source text, so an entry that is empty or contains
// "=" is refused before any file is touched.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/exception.h"
#include "platform/base/set.h"

namespace nv {

// The text of a message number of "FSTOOLS_STRINGS_ENGLISH" ("" when none).
std::string GetFsString(int32_t id);

class EFsException : public platform::Exception {
public:
    explicit EFsException(const std::string& message, int32_t errorCode = 0)
        : platform::Exception(message), errorCode_(errorCode) {}
    int32_t ErrorCode() const { return errorCode_; }
    void SetErrorCode(int32_t code) { errorCode_ = code; }

private:
    int32_t errorCode_;
};

class EFsVersionInfoError : public EFsException {
public:
    using EFsException::EFsException;
};
class EFsShellError : public EFsException {
public:
    using EFsException::EFsException;
};
class EFsFileOpError : public EFsException {
public:
    using EFsException::EFsException;
};

// Raises E with the text of message number code and that code.
template <class E>
[[noreturn]] void RaiseFsError(int32_t code) {
    throw E(GetFsString(code), code);
}

// A version text as a number: the whole text when it reads as one ("4.00"),
// else the part before the second '.' ("4.72.3110.1" gives 4.72, "10.0.19041.1"
// gives 10.0), else 0. Independent of the locale.
double FsNumericVersion(const std::string& text);
// The same with the locale's decimal separator, as the version component
// derives its numbers: the whole text read with '.' as the point; else, with
// every '.' turned into the separator, the characters before the second '.'
// (at most six) read with the separator; else 0.
double FsLocaleNumericVersion(const std::string& text, char decimalSeparator);

class TFsComponent {
public:
    virtual ~TFsComponent() = default;
    std::string Version() const { return "2.02"; }
    void SetVersion(const std::string&) {}
};

// The code of an operation the user cancelled, with its text.
constexpr int32_t kFsErrorCancelled = 1223;

class TFsShellComponent : public TFsComponent {
public:
    // The version of the file routines behind the components; features that
    // need 4.7 or later are always there.
    double ShellLibraryVersion() const { return FsNumericVersion("6.00"); }
    int32_t LastErrorCode() const { return lastErrorCode_; }
    const std::string& LastErrorText() const { return lastErrorText_; }
    std::function<void(TFsShellComponent& sender)> OnError;

protected:
    // The code and the system's text for it (empty for 0).
    void RecordError(int32_t code);
    void FireError() {
        if (OnError) OnError(*this);
    }

private:
    int32_t lastErrorCode_ = 0;
    std::string lastErrorText_;
};

enum TFsFileOp { fopCopy, fopDelete, fopMove, fopRename };
enum TFsFileOpOptions {
    foAllowUndo, foFilesOnly, foNoConfirmation, foNoConfirmMkDir, foNoErrorUI, foRenameCollision, foSilent,
    foSimpleProgress,
};
using TFsFileOpOptionsSet = platform::Set<TFsFileOpOptions>;

enum TFsConfirmAnswer { fcaYes, fcaYesToAll, fcaNo, fcaCancel };

struct TFsFileMapping {
    std::string Source;
    std::string Target;
};

// What became of one file.
struct TFsFileResult {
    std::string Source;
    std::string Target;     // the name it got (a renamed collision included); "" for a delete
    bool Skipped = false;   // the target existed and was not to be replaced
    int32_t ErrorCode = 0;  // 0: done (or skipped)
    std::string Message;
};

class TFsFileOperation : public TFsShellComponent {
public:
    TFsFileOperation() = default;

    bool ConfirmFiles() const { return confirmFiles_; }
    void SetConfirmFiles(bool on) { confirmFiles_ = on; }
    // The target folder (for a rename the new path); stored normalised
    // without a trailing '/', the root staying "/".
    const std::string& Destination() const { return destination_; }
    void SetDestination(const std::string& path);
    TFsFileOp Operation() const { return operation_; }
    void SetOperation(TFsFileOp op) { operation_ = op; }
    TFsFileOpOptionsSet Options() const { return options_; }
    void SetOptions(TFsFileOpOptionsSet o) { options_ = o; }
    const std::string& SimpleText() const { return simpleText_; }
    void SetSimpleText(const std::string& t) { simpleText_ = t; }
    std::vector<std::string>& SourceFiles() { return sourceFiles_; }
    void SetSourceFiles(const std::vector<std::string>& files) { sourceFiles_ = files; }
    std::vector<TFsFileMapping>& FileMappings() { return mappings_; }
    void SetFileMappings(const std::vector<TFsFileMapping>& m) { mappings_ = m; }

    bool AnyAborted() const { return anyAborted_; }
    bool Mapping() const { return !mappings_.empty(); }
    const std::vector<TFsFileResult>& Results() const { return results_; }

    // Asked when a target exists and neither foNoConfirmation nor
    // foRenameCollision decides; without a handler the file is not replaced
    // (and counts as failed).
    std::function<TFsConfirmAnswer(const std::string& source, const std::string& target)> OnConfirmReplace;
    // Before each file; false cancels the rest.
    std::function<bool(const std::string& source, const std::string& target)> OnProgress;

    // Refusals before any work raise EFsFileOpError (111, 112, 131, 132,
    // 201 to 205). Otherwise true when every file was done or skipped;
    // false when any failed or the user cancelled (LastErrorCode 1223),
    // with OnError fired.
    bool Execute();

private:
    struct Work {
        std::string Source;
        std::string Target;
    };
    void Validate() const;
    std::vector<Work> Expand() const;
    bool Run(const Work& w, bool& yesToAll);
    bool confirmFiles_ = true;
    std::string destination_;
    TFsFileOp operation_ = fopCopy;
    TFsFileOpOptionsSet options_{foAllowUndo, foFilesOnly, foRenameCollision};
    std::string simpleText_;
    std::vector<std::string> sourceFiles_;
    std::vector<TFsFileMapping> mappings_;
    std::vector<TFsFileResult> results_;
    bool anyAborted_ = false;
};

// ---- folder browser ----

enum TFsBrowseOptions {
    boBrowseForComputer, boBrowseForPrinter, boDontGoBelowDomain, boReturnOnlyAncestors, boReturnOnlyDirs,
    boShowFiles, boEditBox,
};
using TFsBrowseOptionsSet = platform::Set<TFsBrowseOptions>;
enum TFsBrowsePosition { bpDefault, bpScreenCenter };

// A system folder as the root of the browser's tree. On this system a role
// is the folder the user knows by it: sfDesktop and sfDesktopDir the desktop
// folder, sfPersonal the documents, sfTemplates the templates (each as the
// user-dirs file names it, else the home folder), sfAppData the user's data
// folder, sfInternetCache the cache folder, sfDrives the whole file system;
// the other roles have no folder here.
enum TFsSpecialRootFolder {
    sfAltStartup, sfAppData, sfBitBucket, sfCommonAltStartup, sfCommonDesktopDir, sfCommonFavorites,
    sfCommonPrograms, sfCommonStartMenu, sfCommonStartup, sfControls, sfCookies, sfDesktop, sfDesktopDir,
    sfDrives, sfFavorites, sfFonts, sfHistory, sfInternet, sfInternetCache, sfNetHood, sfNetwork, sfNone,
    sfPersonal, sfPrinters, sfPrintHood, sfPrograms, sfRecentFiles, sfSendTo, sfStartMenu, sfStartup,
    sfTemplates,
};

// The shell's folder id of a role (sfNone and sfDesktop both 0).
int FsSpecialFolderID(TFsSpecialRootFolder folder);
// The folder of a role now: "" for sfNone; the home folder when the role's
// own folder does not exist; "" for a role with no folder on this system.
std::string FsSpecialFolderPath(TFsSpecialRootFolder folder);

// What a folder dialog is asked to show.
struct TFsBrowseRequest {
    std::string Caption;         // the window's caption ("" keeps the dialog's own)
    std::string AdditionalText;  // the title line above the folders
    std::string StatusText;
    std::string RootFolder;      // "" for the whole file system
    std::string SelectedFolder;  // where the dialog starts
    TFsBrowseOptionsSet Options;
    TFsBrowsePosition Position = bpScreenCenter;
    std::function<void()> Shown;
    std::function<void(const std::string& folder)> SelectionChanged;
};

struct TFsBrowseAnswer {
    std::string Folder;
    std::string DisplayName;
    int ImageIndex = 0;
};

// The dialog behind the browser: the platform's folder dialog in the
// program, a scripted one in tests.
class TFsBrowseDialogService {
public:
    virtual ~TFsBrowseDialogService() = default;
    // False when the user cancelled.
    virtual bool Browse(const TFsBrowseRequest& request, TFsBrowseAnswer& answer) = 0;
};

class TFsBrowser : public TFsShellComponent {
public:
    explicit TFsBrowser(TFsBrowseDialogService& dialogs) : dialogs_(dialogs) {}

    const std::string& AdditionalText() const { return additionalText_; }
    void SetAdditionalText(const std::string& t) { additionalText_ = t; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& t) { caption_ = t; }
    TFsBrowseOptionsSet Options() const { return options_; }
    void SetOptions(TFsBrowseOptionsSet o) { options_ = o; }
    TFsBrowsePosition Position() const { return position_; }
    void SetPosition(TFsBrowsePosition p) { position_ = p; }
    // The tree's root; only used while SpecialRootFolder is sfNone.
    const std::string& RootFolder() const { return rootFolder_; }
    void SetRootFolder(const std::string& f) { rootFolder_ = f; }
    // A role with no folder on this system raises EFsShellError 110 and
    // changes nothing; else the role is stored and SpecialRootFolderID
    // follows it.
    TFsSpecialRootFolder SpecialRootFolder() const { return specialRootFolder_; }
    void SetSpecialRootFolder(TFsSpecialRootFolder folder);
    int SpecialRootFolderID() const { return specialRootFolderID_; }
    // Stored without a trailing '/', the root staying "/".
    const std::string& SelectedFolder() const { return selectedFolder_; }
    void SetSelectedFolder(const std::string& f);
    const std::string& StatusText() const { return statusText_; }
    void SetStatusText(const std::string& t) { statusText_ = t; }
    std::function<void(TFsBrowser& sender)> OnShow;
    std::function<void(TFsBrowser& sender)> OnSelChanged;

    const std::string& ChosenFolder() const { return chosenFolder_; }
    const std::string& DisplayName() const { return displayName_; }
    int ImageIndex() const { return imageIndex_; }

    // True when the user chose a folder (ChosenFolder and SelectedFolder
    // then name it); a cancel is no error and leaves ChosenFolder as it was.
    // The dialog's root is the special root folder's folder as it is at
    // this moment, or RootFolder with sfNone.
    bool Execute();

private:
    TFsBrowseDialogService& dialogs_;
    std::string additionalText_;
    std::string caption_;
    TFsBrowseOptionsSet options_{boReturnOnlyDirs};
    TFsBrowsePosition position_ = bpScreenCenter;
    std::string rootFolder_;
    TFsSpecialRootFolder specialRootFolder_ = sfNone;
    int specialRootFolderID_ = 0;
    std::string selectedFolder_;
    std::string statusText_;
    std::string chosenFolder_;
    std::string displayName_;
    int imageIndex_ = 0;
};

}  // namespace nv
