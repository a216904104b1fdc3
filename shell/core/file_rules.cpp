#include "shell/core/file_rules.h"

#include <cstdio>

#include "editor/core/custom_editor.h"
#include "platform/base/files.h"
#include "shell/core/shared_vars.h"

namespace nv {

const char* const NoFreeNewNumberText = "No More New Files Can Be Created, Save or Close a NONAME File First";

bool TNoNameNumbers::Take(int& number) {
    for (int n = 1; n <= kMaxNoNameNumber; ++n) {
        if (!used_[n]) {
            used_[n] = true;
            number = n;
            return true;
        }
    }
    return false;
}

void TNoNameNumbers::Release(int number) {
    if (number >= 1 && number <= kMaxNoNameNumber) used_[number] = false;
}

bool TNoNameNumbers::InUse(int number) const {
    return number >= 1 && number <= kMaxNoNameNumber && used_[number];
}

bool IsNoNameFile(const std::string& fileName) { return fileName.rfind("NONAME", 0) == 0; }

int NoNameNumberOfCaption(const std::string& caption) {
    if (!IsNoNameFile(caption) || caption.find('.') != std::string::npos) return 0;
    std::string rest = caption.substr(6);
    if (rest.empty() || rest.size() > 3) return 0;
    int n = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n <= kMaxNoNameNumber ? n : 0;
}

std::string RecentMenuCaption(int k, const std::string& entry) {
    std::string prefix;
    if (k <= 9) prefix = "&" + std::to_string(k) + " ";
    else if (k == 10) prefix = "1&0 ";
    else prefix = "&" + std::to_string(k) + " ";
    return prefix + entry;
}

namespace {
constexpr size_t kDumpHeader = 1026;
constexpr size_t kDumpData = 32769;
}  // namespace

bool ExtractMachineDump(const std::string& bytes, std::string& text, std::string& error) {
    text.clear();
    if (bytes.size() <= kDumpHeader) {
        error = "The file is too short to be a machine dump (it must be longer than 1026 bytes)";
        return false;
    }
    std::string data = bytes.substr(kDumpHeader, kDumpData);
    size_t last = data.rfind('%');
    if (last == std::string::npos) {
        error = "The machine dump holds no '%' after its header";
        return false;
    }
    data.resize(last + 1);
    size_t nul = data.find('\0');
    if (nul != std::string::npos) data.resize(nul);
    text = data;
    return true;
}

bool ReadMachineDump(const std::string& path, std::string& text, std::string& error) {
    std::string bytes;
    if (!platform::ReadFileBytes(path, bytes)) {
        text.clear();
        error = "Cannot read " + path;
        return false;
    }
    return ExtractMachineDump(bytes, text, error);
}

bool ExtractEditorText(const TUiCustomEditor& editor, int kind, const std::string& tempFile) {
    int first = 1;
    int last = editor.LineCount();
    if (kind == 5) {
        int col = 0;
        first = editor.GetCaretPosition(col);
    } else if (kind == 2) {
        int l1, c1, l2, c2;
        if (!editor.GetSelection(l1, c1, l2, c2)) return false;
        first = l1;
        last = l2;
    }
    // The empty line after the text's last line end is no line of the
    // program: sent, it would add a block the file never had.
    if (last == editor.LineCount() && last > first && editor.GetPrintableLine(last).empty()) --last;
    std::string out;
    for (int line = first; line <= last; ++line) {
        std::string s = editor.GetPrintableLine(line);
        if (s.size() > 1024) s.resize(1024);
        out += s;
        out += "\r\n";
    }
    return platform::WriteFileAtomic(tempFile, out);
}

std::string InitialDialogFolder(bool useDefaultTapeFolder, bool forceLoadSave, const std::string& loadSaveFolder,
                                bool forSaveAs) {
    std::string folder;
    if (useDefaultTapeFolder) folder = DefaultTapeFolder;
    else if (FirstOpenFolderUse) folder = loadSaveFolder;
    else if (forceLoadSave) folder = loadSaveFolder;
    else folder = forSaveAs ? DefaultTapeFolder : std::string();
    FirstOpenFolderUse = false;
    return folder;
}

std::string OpenDialogFilter(const std::string& e) {
    return "NC-Code files (*." + e + ",*.NC)|*." + e + ";*.NC|Text Files (*.txt)|*.txt|All files (*.*)|*.*";
}

std::string SaveDialogFilter(const std::string& e) {
    return "NC-Code files (*." + e + ")|*." + e + "|Text Files (*.txt)|*.txt|All files (*.*)|*.*";
}

}  // namespace nv
