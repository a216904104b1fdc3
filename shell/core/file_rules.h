#pragma once
// The rules behind the main window's file commands that need no window: the
// numbers of new, unnamed windows, the recent-files menu captions, the text a
// machine dump holds, the active text written out for the DNC send, the
// initial folder of the file dialogs and their filters.
#include <bitset>
#include <string>

namespace nv {

class TUiCustomEditor;

constexpr int kMaxNoNameNumber = 255;
// The refusal of New when every number 1..255 belongs to an unnamed window.
extern const char* const NoFreeNewNumberText;

// The numbers 1..255 held by new, unsaved windows ("NONAME" + number).
class TNoNameNumbers {
public:
    // Takes the lowest free number; false (nothing taken) when all are used.
    bool Take(int& number);
    void Release(int number);
    bool InUse(int number) const;
    void Clear() { used_.reset(); }

private:
    std::bitset<kMaxNoNameNumber + 1> used_;
};

// "NONAME" + n of a caption, as closing gives it back: 0 unless the caption
// begins with "NONAME", holds no '.' and the rest is a number 1..255.
int NoNameNumberOfCaption(const std::string& caption);
// True for the name of a window that was never saved.
bool IsNoNameFile(const std::string& fileName);

// The caption of recent-files item k (1..12): "&1 " .. "&9 ", "1&0 ", "&11 ",
// "&12 " and the entry.
std::string RecentMenuCaption(int k, const std::string& entry);

// A machine dump: the first 1026 bytes are a header; the data is the next
// 32769 bytes at most, ending with its last '%', cut at its first NUL.
// A file too short to hold data or without a '%' in it is refused with the
// reason in error; the bytes are never scanned outside what was read.
bool ReadMachineDump(const std::string& path, std::string& text, std::string& error);
// The same rule on bytes already read.
bool ExtractMachineDump(const std::string& bytes, std::string& text, std::string& error);

// Lines of the editor written to file, each its printable line and CR LF.
// kind 5: the caret's line to the end; kind 2: the selected lines (false
// without a selection); any other kind: all lines. False when the file
// cannot be written (nothing half-written is left).
bool ExtractEditorText(const TUiCustomEditor& editor, int kind, const std::string& tempFile);

// The initial folder of the open, save-as and insert-file dialogs. Reads and
// clears FirstOpenFolderUse.
std::string InitialDialogFolder(bool useDefaultTapeFolder, bool forceLoadSave, const std::string& loadSaveFolder,
                                bool forSaveAs);
std::string OpenDialogFilter(const std::string& ext);
std::string SaveDialogFilter(const std::string& ext);

}  // namespace nv
