#include "editor/core/text_file_editor.h"

#include <array>
#include <cstring>
#include <string_view>

#include "editor/core/ui_string_resource.h"
#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/base/strings.h"

namespace nv {

namespace {

std::string NormaliseName(const std::string& name) {
    if (name.size() >= 2 && name.back() == '.') return name.substr(0, name.size() - 1);
    return name;
}

[[noreturn]] void RaiseIo(int code, const std::string& path) {
    throw platform::EInOutError(platform::IoCodeText(code) + ": \"" + path + "\"", code);
}

}  // namespace

void TUiCustomTextFileEditor::SetFileName(const std::string& name) {
    if (platform::SameText(name, fileName_)) return;
    isOpen_ = false;
    fileName_ = NormaliseName(name);
}

void TUiCustomTextFileEditor::SetIsOpen(bool v) {
    if (v == isOpen_ || fileName_.empty()) return;
    if (v) {
        LoadFromFile(fileName_);
    } else {
        isOpen_ = false;
        ClearText();
        loadLoss_.clear();
    }
}

std::string TUiCustomTextFileEditor::BackupName(const std::string& name) const {
    return platform::ChangeFileExt(name, "." + backupExt_);
}

void TUiCustomTextFileEditor::ShareText(TUiCustomEditor& Other) {
    TUiCustomEditor::ShareText(Other);
    if (auto* f = dynamic_cast<TUiCustomTextFileEditor*>(&Other)) fileName_ = f->fileName_;
}

void TUiCustomTextFileEditor::LoadFromFile(const std::string& Name) {
    if (Name.empty()) return;
    std::string name = NormaliseName(Name);
    fileName_ = name;
    bool wasOpen = isOpen_;
    try {
        std::string bytes;
        int code = 0;
        if (!platform::ReadFileBytes(name, bytes, &code)) RaiseIo(code, name);
        ClearText();
        loadLoss_.clear();
        lossFile_.clear();
        SetReadOnly(false);

        // A line ends at CR LF, at a lone LF or at a lone CR. Ctrl-Z ends the
        // text, a NUL ends its line's text and a line keeps at most 32767
        // characters; what those rules leave out is noted, not dropped silently.
        static const auto special = [] {
            std::array<bool, 256> t{};
            t['\r'] = t['\n'] = t[0] = t[26] = true;
            return t;
        }();
        const char* d = bytes.data();
        size_t n = bytes.size(), i = 0;
        bool cutAtNul = false, cutLong = false, cutAtCtrlZ = false;
        while (i < n) {
            size_t j = i;
            while (j < n && !special[static_cast<unsigned char>(d[j])]) ++j;
            size_t textEnd = j;
            if (j < n && d[j] == '\0') {
                cutAtNul = true;
                while (j < n && d[j] != '\r' && d[j] != '\n' && d[j] != 26) ++j;
            }
            bool ctrlZ = j < n && d[j] == 26;
            if (textEnd - i > 32767) {
                cutLong = true;
                textEnd = i + 32767;
            }
            if (!(ctrlZ && textEnd == i)) {
                if (uint16_t err = AppendText(std::string_view(d + i, textEnd - i))) {
                    bool own = err == kEdParaCountLimit || err == kEdTextSizeLimit || err == kEdParaLengthLimit;
                    RaiseEditorMessage(own ? err : kEdOutOfMemory);
                }
            }
            if (ctrlZ) {
                cutAtCtrlZ = j + 1 < n;
                break;
            }
            if (j < n && d[j] == '\r') {
                ++j;
                if (j < n && d[j] == '\n') ++j;
            } else if (j < n && d[j] == '\n') {
                ++j;
            }
            i = j;
        }
        ParaList().Compact();
        std::string loss;
        auto add = [&](const char* what) { loss += loss.empty() ? what : std::string(", ") + what; };
        if (cutAtCtrlZ) add("text after a Ctrl-Z");
        if (cutAtNul) add("text after a NUL byte");
        if (cutLong) add("lines longer than 32767 characters");
        SetModified(false);
        ParaList().UndoBuffer().Clear();
        isOpen_ = true;
        if (!loss.empty()) {
            loadLoss_ = loss;
            lossFile_ = name;
            SetReadOnly(true);
            platform::MessageDlg("\"" + name + "\" holds " + loss +
                                     " that the editor cannot show. It is opened read-only and will not be "
                                     "saved over.",
                                 platform::MsgDlgType::mtWarning, platform::mbOK);
        }
        UpdateScrollBars();
        InvalidateAll();
    } catch (...) {
        isOpen_ = true;
        if (wasOpen) SetIsOpen(false);
        isOpen_ = false;
        throw;
    }
}

void TUiCustomTextFileEditor::SaveToFile(const std::string& Name) {
    if (Name.empty()) return;
    if (!loadLoss_.empty() && platform::SameText(NormaliseName(Name), lossFile_))
        throw platform::EInOutError("\"" + Name + "\" was loaded incomplete (" + loadLoss_ +
                                        "); saving over it would lose that text",
                                    5);
    if (makeBackup_ && platform::FileExists(Name)) {
        std::string backup = BackupName(Name);
        if (!platform::SameText(backup, Name)) {
            // A copy, so that the original stays in place until the new text
            // has been written whole.
            int code = 0;
            if (!platform::CopyFileBytes(Name, backup, false, &code))
                throw platform::EInOutError("Backup to \"" + backup + "\" failed: " + platform::IoCodeText(code), code);
        }
    }
    // The control-character filter as a byte map, applied while copying.
    std::array<char, 256> map;
    for (int c = 0; c < 256; ++c) {
        std::string one(1, static_cast<char>(c));
        FilterControlChars(one);
        map[static_cast<size_t>(c)] = one[0];
    }
    const TUiParaList& list = ParaList();
    int count = list.ParaCount();
    std::string out(static_cast<size_t>(TextLength()) + 2, '\0');
    char* o = out.data();
    for (int p = 1; p <= count; ++p) {
        std::string_view t = list.ParaText(p);
        if (p == count && t.empty()) break;
        for (char c : t) *o++ = map[static_cast<unsigned char>(c)];
        *o++ = '\r';
        *o++ = '\n';
    }
    out.resize(static_cast<size_t>(o - out.data()));
    int code = 0;
    if (!platform::WriteFileAtomic(Name, out, &code)) RaiseIo(code, Name);
    SetModified(false);
}

}  // namespace nv
