#include "editor/core/text_file_editor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "editor/base/ui_string_resource.h"
#include "platform/base/atomic_file_writer.h"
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

// The first byte at or after i that ends a line's text: CR, LF, NUL or Ctrl-Z.
// Sixteen bytes are tested at a time, the first hit found from the compare's
// lanes (little-endian: the lowest lane is the first byte), then eight.
size_t FindTextEnd(const char* d, size_t i, size_t n) {
    // The compiler's vectors: a lane of ones for each byte that ends the text.
    typedef unsigned char Bytes16 __attribute__((vector_size(16)));
    static_assert(std::endian::native == std::endian::little);
    while (i + 16 <= n) {
        Bytes16 v;
        std::memcpy(&v, d + i, 16);
        Bytes16 hit = (v == '\r') | (v == '\n') | (v == 0) | (v == 26);
        uint64_t lo, hi;
        std::memcpy(&lo, &hit, 8);
        std::memcpy(&hi, reinterpret_cast<const char*>(&hit) + 8, 8);
        if (lo) return i + static_cast<size_t>(__builtin_ctzll(lo) / 8);
        if (hi) return i + 8 + static_cast<size_t>(__builtin_ctzll(hi) / 8);
        i += 16;
    }
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    auto hasByte = [](uint64_t v, uint64_t b) {
        uint64_t x = v ^ (b * kOnes);
        return ((x - kOnes) & ~x & kHigh) != 0;
    };
    while (i + 8 <= n) {
        uint64_t v;
        std::memcpy(&v, d + i, 8);
        if (hasByte(v, '\r') || hasByte(v, '\n') || hasByte(v, 0) || hasByte(v, 26)) break;
        i += 8;
    }
    while (i < n && d[i] != '\r' && d[i] != '\n' && d[i] != '\0' && d[i] != 26) ++i;
    return i;
}

[[noreturn]] void RaiseIo(int code, const std::string& path) {
    throw platform::EInOutError(platform::IoCodeText(code) + ": \"" + path + "\"", code);
}

}  // namespace

void TUiCustomTextFileEditor::SetFileName(const std::string& name) {
    // File names differ by case here: another case is another file.
    if (NormaliseName(name) == fileName_) return;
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
    if (auto* f = dynamic_cast<TUiCustomTextFileEditor*>(&Other)) {
        fileName_ = f->fileName_;
        // The shared text is as incomplete for this view as for the other.
        loadLoss_ = f->loadLoss_;
        lossFile_ = f->lossFile_;
        if (!loadLoss_.empty()) SetReadOnly(true);
    }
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
        TUiParaList& list = ParaList();
        size_t n = bytes.size(), i = 0;
        // Room for the paragraphs of a typical program (lines of 12 bytes or
        // more); only what is used is ever touched, and Compact gives back the rest.
        list.Reserve(n / 12 + 16);
        // The paragraphs keep pointing into the file's bytes: each line's end
        // (or the byte after its kept text) becomes its NUL.
        char* d = list.AdoptLoadedText(std::move(bytes));
        bool cutAtNul = false, cutLong = false, cutAtCtrlZ = false;
        // Every line takes at least its end byte (the last one none), so a
        // file within the limits as n + 1 lines of 3n + 2 bytes needs no
        // check per line; lines cut at the paragraph length limit add more
        // paragraphs than lines, so the bound holds only without such a limit.
        const bool fits = list.ParaLengthLimit() >= 32767 && n < (size_t{1} << 29) &&
                          list.CheckLimits(0, static_cast<int>(n + 1), static_cast<int64_t>(3 * n + 2)) == kEdOk;
        while (i < n) {
            size_t j = FindTextEnd(d, i, n);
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
            // Where the line ends and the next begins, read before the NUL goes in.
            size_t next = j;
            if (j < n && d[j] == '\r') {
                ++next;
                if (next < n && d[next] == '\n') ++next;
            } else if (j < n && d[j] == '\n') {
                ++next;
            }
            if (!(ctrlZ && textEnd == i)) {
                int len = static_cast<int>(textEnd - i);
                uint16_t err = kEdOk;
                if (len > list.ParaLengthLimit()) {
                    err = AppendText(std::string_view(d + i, textEnd - i));
                } else {
                    err = fits ? kEdOk : list.CheckLimits(0, 1, len + 2);
                    if (!err) list.AppendLoadedPara(d + i, len, TrimWhiteSpace());
                }
                if (err) {
                    bool own = err == kEdParaCountLimit || err == kEdTextSizeLimit || err == kEdParaLengthLimit;
                    RaiseEditorMessage(own ? err : kEdOutOfMemory);
                }
            }
            if (ctrlZ) {
                cutAtCtrlZ = j + 1 < n;
                break;
            }
            i = next;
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
    // The loaded file however its name is spelt ("dir/./X.NC", "dir//X.NC",
    // a link): its identity, not its spelling, decides.
    if (!loadLoss_.empty() && (NormaliseName(Name) == lossFile_ || platform::SameFile(NormaliseName(Name), lossFile_)))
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
    bool filtering = false;  // a paragraph never holds NUL; does any other byte change?
    for (int c = 0; c < 256; ++c) {
        std::string one(1, static_cast<char>(c));
        FilterControlChars(one);
        map[static_cast<size_t>(c)] = one[0];
        if (c > 0 && one[0] != static_cast<char>(c)) filtering = true;
    }
    const TUiParaList& list = ParaList();
    const int count = list.ParaCount();
    platform::AtomicFileWriter file;
    int code = 0;
    if (!file.Open(Name, &code)) RaiseIo(code, Name);
    // Lines gather in a buffer of 64 KB and one paragraph's worth, written
    // whenever it fills.
    constexpr size_t kChunk = 64 * 1024;
    std::string chunk(kChunk + 32770, '\0');
    char* const start = chunk.data();
    char* o = start;
    int p = 0;
    list.ForEachPara([&](std::string_view t) {
        if (++p == count && t.empty()) return;  // the empty paragraph that ends the text
        if (filtering)
            for (char c : t) *o++ = map[static_cast<unsigned char>(c)];
        else {
            std::memcpy(o, t.data(), t.size());
            o += t.size();
        }
        *o++ = '\r';
        *o++ = '\n';
        if (static_cast<size_t>(o - start) >= kChunk) {
            file.Write(std::string_view(start, static_cast<size_t>(o - start)));
            o = start;
        }
    });
    file.Write(std::string_view(start, static_cast<size_t>(o - start)));
    if (!file.Commit(&code)) RaiseIo(code, Name);
    SetModified(false);
}

}  // namespace nv
