#include "controls/viewer/file_viewer_model.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "editor/base/ui_string_resource.h"
#include "editor/base/ui_text.h"
#include "platform/base/exception.h"
#include "platform/base/strings.h"

namespace nv {

namespace {

constexpr size_t kLineBufSize = 1024 + 16;  // a cut text line, or a hex line with a 16-digit offset
constexpr int64_t kFar = std::numeric_limits<int64_t>::max();

const char* FindLineEnd(const char* p, const char* e) {
    // memchr for each of the two bytes, a window at a time, so that a file
    // with only one kind of line end is not searched to the page end for
    // the other at every line
    constexpr size_t kWindow = 256;
    while (p < e) {
        const size_t n = std::min(static_cast<size_t>(e - p), kWindow);
        const void* lf = std::memchr(p, '\n', n);
        const size_t before = lf ? static_cast<size_t>(static_cast<const char*>(lf) - p) : n;
        if (const void* cr = std::memchr(p, '\r', before)) return static_cast<const char*>(cr);
        if (lf) return static_cast<const char*>(lf);
        p += n;
    }
    return e;
}

int64_t Distance(int64_t a, int64_t b) { return a > b ? a - b : b - a; }

void PutHex(char* at, uint64_t value, int digits) {
    static const char kDigits[] = "0123456789ABCDEF";
    for (int i = digits - 1; i >= 0; --i) {
        at[i] = kDigits[value & 15];
        value >>= 4;
    }
}

}  // namespace

TUiFileViewerModel::TUiFileViewerModel() : lineBuf_(kLineBufSize, '\0') {
    SetBufferPageCount(16);
    ResetReader();
}

TUiFileViewerModel::~TUiFileViewerModel() = default;

void TUiFileViewerModel::RaiseIoError(int code) const {
    uint16_t id;
    switch (code) {
        case 2: id = 30233; break;
        case 3: id = 30234; break;
        case 4: id = 30235; break;
        case 5: id = 30236; break;
        default: id = 30232; break;
    }
    std::string text = GetUiString(id);
    if (id == 30232) text = platform::FormatTableText(text, {std::to_string(code)});
    throw platform::EInOutError(text, code);
}

void TUiFileViewerModel::ResetReader() {
    lineBufLine_ = -1;
    lineBufLen_ = 0;
    current_ = {0, 0};
    furthest_ = {0, 0};
    caretPos_ = {-1, 0};
    lastText_ = -1;
    lastTextOffset_ = 0;
    lastHex_ = -1;
    hexShift_ = 0;
    if (fileSize_ == 0) {
        // An empty file shows one empty line in either view.
        lastText_ = 0;
        lastHex_ = 0;
    } else {
        lastHex_ = (fileSize_ - 1) / 16;
        int digits = 8;
        while (digits < 16 && (static_cast<uint64_t>(fileSize_ - 1) >> (4 * digits)) != 0) ++digits;
        hexShift_ = digits - 8;
    }
    useCounter_ = 0;
}

void TUiFileViewerModel::EmptySlots() {
    for (Slot& s : slots_) {
        s.Page = -1;
        s.Count = 0;
        s.Stamp = 0;
    }
}

void TUiFileViewerModel::ApplyLineCount() {
    const int64_t last = inHex_ ? lastHex_ : lastText_;
    SetLineCount(!isOpen_ ? 0 : last >= 0 ? last + 1 : kLinesUncounted);
}

void TUiFileViewerModel::SetFileName(const std::string& name) {
    const bool wasOpen = isOpen_;
    SetIsOpen(false);
    fileName_ = name;
    if (wasOpen) SetIsOpen(true);
}

void TUiFileViewerModel::SetIsOpen(bool on) {
    if (on == isOpen_) return;
    if (!on) {
        isOpen_ = false;
        fileSize_ = 0;
        file_.Close();
        ResetReader();
        EmptySlots();
        SetLineCount(0);
        return;
    }
    if (fileName_.empty()) return;
    fileSize_ = 0;
    const BusyScope busy(*this, true);
    try {
        int code = 0;
        if (!file_.Open(fileName_, code)) RaiseIoError(code);
        isOpen_ = true;
        const int64_t size = file_.CurrentSize(code);
        if (size < 0) RaiseIoError(code);
        fileSize_ = size;
        ResetReader();
        EmptySlots();
        pageReads_ = 0;
        ApplyLineCount();
    } catch (...) {
        isOpen_ = false;
        fileSize_ = 0;
        file_.Close();
        ResetReader();
        SetLineCount(0);
        throw;
    }
}

void TUiFileViewerModel::SetInHexMode(bool on) {
    if (on == inHex_) return;
    inHex_ = on;
    lineBufLine_ = -1;
    ApplyLineCount();
}

void TUiFileViewerModel::SetFilterChars(bool on) {
    if (on == filterChars_) return;
    filterChars_ = on;
    lineBufLine_ = -1;
    if (OnInvalidate) OnInvalidate();
}

void TUiFileViewerModel::SetBufferPageCount(int count) {
    count = std::clamp(count, 2, 512);
    if (count == static_cast<int>(slots_.size())) return;
    if (count < static_cast<int>(slots_.size())) {
        // Keep the most recently used pages.
        std::stable_sort(slots_.begin(), slots_.end(), [](const Slot& a, const Slot& b) { return a.Stamp > b.Stamp; });
        slots_.resize(static_cast<size_t>(count));
        return;
    }
    while (static_cast<int>(slots_.size()) < count) {
        Slot s;
        s.Buffer = std::make_unique<char[]>(kViewerPageSize);
        slots_.push_back(std::move(s));
    }
}

void TUiFileViewerModel::CheckSize() {
    int code = 0;
    const int64_t size = file_.CurrentSize(code);
    if (size < 0) RaiseIoError(code);
    if (size < fileSize_) Shrunk(size);
}

void TUiFileViewerModel::Shrunk(int64_t size) {
    // The file was cut short behind our back: forget what was read and
    // counted, and show what is left of it.
    fileSize_ = size;
    ++shrinks_;
    ResetReader();
    EmptySlots();
    const int64_t last = inHex_ ? lastHex_ : lastText_;
    UpdateLineCount(last >= 0 ? last + 1 : kLinesUncounted);
    if (OnInvalidate) OnInvalidate();
}

const char* TUiFileViewerModel::PageAt(int64_t offset, int& available) {
    available = 0;
    if (!isOpen_ || offset < 0) return nullptr;
    CheckSize();
    if (offset >= fileSize_) return nullptr;
    const int64_t page = offset / kViewerPageSize;
    Slot* slot = nullptr;
    for (Slot& s : slots_)
        if (s.Page == page) {
            slot = &s;
            break;
        }
    if (!slot) {
        slot = &slots_.front();
        for (Slot& s : slots_)
            if (s.Stamp < slot->Stamp) slot = &s;
        slot->Page = -1;
        int code = 0;
        std::memset(slot->Buffer.get(), 0, kViewerPageSize);
        const int64_t n = file_.ReadAt(page * kViewerPageSize, slot->Buffer.get(), kViewerPageSize, code);
        if (n < 0) RaiseIoError(code);
        // A short read is the end of the file, wherever the size said it was.
        if (n < kViewerPageSize && page * kViewerPageSize + n < fileSize_) {
            Shrunk(page * kViewerPageSize + n);
            if (offset >= fileSize_) return nullptr;
        }
        slot->Count = static_cast<int>(std::min<int64_t>(n, fileSize_ - page * kViewerPageSize));
        slot->Page = page;
        ++pageReads_;
    }
    slot->Stamp = ++useCounter_;
    const int at = static_cast<int>(offset - page * kViewerPageSize);
    available = std::max(slot->Count - at, 0);
    return slot->Buffer.get() + at;
}

int TUiFileViewerModel::ByteAt(int64_t offset) {
    int n = 0;
    const char* p = PageAt(offset, n);
    return n > 0 ? static_cast<unsigned char>(*p) : -1;
}

void TUiFileViewerModel::FindLine(int64_t n) {
    if (lastText_ >= 0 && n > lastText_) n = lastText_;
    if (fileSize_ == 0) {
        current_ = {0, 0};
        return;
    }
    // The nearest remembered place to start from.
    const LinePos last{lastText_, lastTextOffset_};
    const int64_t dStart = n, dCur = Distance(n, current_.Line), dFar = Distance(n, furthest_.Line);
    const int64_t dLast = lastText_ >= 0 ? Distance(lastText_, n) : kFar;
    const int64_t dCaret = caretPos_.Line >= 0 ? Distance(n, caretPos_.Line) : kFar;
    const LinePos before = current_;
    LinePos from = current_;
    if (dCaret < dStart && dCaret < dCur && dCaret < dFar && dCaret < dLast)
        from = caretPos_;
    else if (dLast < dFar && dLast < dCur && dLast < dStart)
        from = last;
    else if (dFar < dCur && dFar < dStart)
        from = furthest_;
    else if (dStart < dCur)
        from = {0, 0};
    const BusyScope busy(*this, Distance(n, from.Line) > 100);
    const uint64_t shrinks = shrinks_;
    int64_t line = from.Line, lineStart = from.Offset;
    if (n > line) {
        int64_t scan = lineStart;
        bool atEnd = false;
        while (line < n) {
            int avail = 0;
            const char* p = PageAt(scan, avail);
            if (avail == 0) {
                atEnd = true;
                break;
            }
            const char* e = p + avail;
            const char* q = p;
            int64_t resume = scan + avail;
            while (line < n) {
                const char* hit = FindLineEnd(q, e);
                if (hit == e) break;
                const int64_t hitOff = scan + (hit - p);
                int64_t next = hitOff + 1;
                if (*hit == '\r') {
                    // the LF of a CR LF may open the next page
                    const int lf = hit + 1 < e ? static_cast<unsigned char>(hit[1]) : next < fileSize_ ? ByteAt(next) : -1;
                    if (lf == '\n') ++next;
                }
                if (next >= fileSize_ && next - hitOff == 1) {
                    // a lone line end as the file's last byte opens no further line
                    atEnd = true;
                    break;
                }
                ++line;
                lineStart = next;
                if (next >= scan + avail) {
                    resume = next;
                    break;
                }
                q = p + (next - scan);
            }
            if (atEnd) break;
            scan = resume;
        }
        if (shrinks_ != shrinks) {
            FindLine(n);  // the file was cut short under the scan: again on what is left
            return;
        }
        if (atEnd && lastText_ < 0) {
            lastText_ = line;
            lastTextOffset_ = lineStart;
            UpdateLineCount(line + 1);
        }
    } else if (n < line) {
        // Back over the ending of the previous line, then to the start of line n.
        int64_t i = lineStart - 1;
        if (i >= 0 && ByteAt(i) == '\n' && i > 0 && ByteAt(i - 1) == '\r')
            i -= 2;
        else
            i -= 1;
        --line;
        lineStart = 0;
        while (i >= 0) {
            int avail = 0;
            const int64_t pageStart = i / kViewerPageSize * kViewerPageSize;
            const char* p = PageAt(pageStart, avail);
            if (avail == 0) break;
            int64_t k = std::min<int64_t>(i - pageStart, avail - 1);
            while (k >= 0 && p[k] != '\r' && p[k] != '\n') --k;
            if (k < 0) {
                i = pageStart - 1;
                continue;
            }
            const int64_t j = pageStart + k;  // the line end before line `line`
            if (line == n) {
                lineStart = j + 1;
                break;
            }
            --line;
            i = (p[k] == '\n' && j > 0 && ByteAt(j - 1) == '\r') ? j - 2 : j - 1;
        }
        if (i < 0) {
            line = 0;
            lineStart = 0;
        }
        if (shrinks_ != shrinks) {
            FindLine(n);  // the file was cut short under the scan: again on what is left
            return;
        }
    }
    current_ = {line, lineStart};
    if (Caret().Line == line) caretPos_ = current_;
    if (lastText_ < 0) {
        if (current_.Line > furthest_.Line) furthest_ = current_;
    } else if (before.Line != current_.Line) {
        furthest_ = before;
    }
}

void TUiFileViewerModel::ReadTextLine(int64_t n) {
    FindLine(n);
    lineBufLine_ = n;
    lineBufLen_ = 0;
    lineBuf_[0] = '\0';
    if (current_.Line != n) return;  // beyond the last line
    int64_t pos = current_.Offset;
    int len = 0;
    while (len < kViewerLineCut) {
        int avail = 0;
        const char* p = PageAt(pos, avail);
        if (avail == 0) break;
        const int take = std::min(avail, kViewerLineCut - len);
        int k = 0;
        for (; k < take; ++k) {
            const char c = p[k];
            if (c == '\r' || c == '\n') break;
            lineBuf_[static_cast<size_t>(len++)] = c == '\0' ? ' ' : c;
        }
        if (k < take) break;
        pos += take;
    }
    lineBuf_[static_cast<size_t>(len)] = '\0';
    lineBufLen_ = len;
}

std::string TUiFileViewerModel::WholeLine(int64_t line, size_t limit) {
    if (inHex_ || fileSize_ == 0 || line < 0 || (lastText_ >= 0 && line > lastText_)) {
        return TUiViewerModel::WholeLine(line, limit);
    }
    FindLine(line);
    std::string out;
    if (current_.Line != line) return out;
    int64_t pos = current_.Offset;
    while (out.size() <= limit) {
        int avail = 0;
        const char* p = PageAt(pos, avail);
        if (avail == 0) break;
        const char* e = p + avail;
        const char* hit = FindLineEnd(p, e);
        const size_t take = std::min(static_cast<size_t>(hit - p), limit + 1 - out.size());
        const size_t at = out.size();
        out.append(p, take);
        std::replace(out.begin() + static_cast<std::ptrdiff_t>(at), out.end(), '\0', ' ');
        if (hit != e) break;
        pos += avail;
    }
    return out;
}

void TUiFileViewerModel::ReadHexLine(int64_t n) {
    const int64_t offset = std::min<int64_t>(n * 16, (fileSize_ - 1) & ~int64_t{15});
    const int width = 75 + hexShift_;
    std::memset(lineBuf_.data(), ' ', static_cast<size_t>(width));
    lineBuf_[static_cast<size_t>(width)] = '\0';
    lineBufLine_ = n;
    lineBufLen_ = width;
    PutHex(lineBuf_.data(), static_cast<uint64_t>(offset), 8 + hexShift_);
    int avail = 0;
    const char* p = PageAt(offset, avail);
    const int count = std::min(avail, 16);  // a line never crosses a page: 4096 is a multiple of 16
    for (int k = 0; k < count; ++k) {
        const auto b = static_cast<unsigned char>(p[k]);
        PutHex(lineBuf_.data() + 10 + hexShift_ + 3 * k, b, 2);
        const bool dot = b == 0 || (b == 9 && ExpandTabs()) || (filterChars_ && (b < 32 || b > 127));
        lineBuf_[static_cast<size_t>(59 + hexShift_ + k)] = dot ? '.' : static_cast<char>(b);
    }
}

const char* TUiFileViewerModel::FetchLine(int64_t line, int& length) {
    length = 0;
    if (isOpen_) CheckSize();  // the held line too must not outlive a cut
    const int64_t last = inHex_ ? lastHex_ : lastText_;
    if (!isOpen_ || fileSize_ == 0 || line < 0 || (last >= 0 && line > last)) return "";
    if (lineBufLine_ != line) {
        if (inHex_)
            ReadHexLine(line);
        else
            ReadTextLine(line);
    }
    length = lineBufLen_;
    return lineBuf_.data();
}

int64_t TUiFileViewerModel::ClampLine(int64_t line) {
    if (!isOpen_ || fileSize_ == 0) return 0;
    if (inHex_) return std::min(line, lastHex_);
    if (lastText_ >= 0) return std::min(line, lastText_);
    if (line <= furthest_.Line) return line;
    FindLine(line);
    if (lastText_ >= 0) return std::min(line, lastText_);
    return line;
}

bool TUiFileViewerModel::SearchText(const std::string& textIn, uint8_t options) {
    if (!inHex_) return TUiViewerModel::SearchText(textIn, options);
    const std::string text = textIn.substr(0, 255);
    if (text.empty() || fileSize_ == 0) return false;
    const bool backward = options & vsoBackward;
    const bool matchCase = options & vsoMatchCase;
    unsigned char table[256];
    for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(i);
    std::string pattern = text;
    if (!matchCase) {
        pattern = platform::AnsiUpperCase(text);
        for (int i = 33; i < 256; ++i) table[i] = static_cast<unsigned char>(UpperChar(static_cast<char>(i)));
    }
    const int64_t len = static_cast<int64_t>(pattern.size());
    auto pat = [&](int64_t k) { return static_cast<unsigned char>(pattern[static_cast<size_t>(k)]); };
    auto at = [&](int64_t off) {
        const int b = ByteAt(off);
        return b < 0 ? -1 : static_cast<int>(table[b]);
    };
    int64_t pos;
    if (options & vsoFromEnd)
        pos = backward ? fileSize_ - 1 : 0;
    else
        pos = backward ? Caret().Line * 16 - 1 : (Caret().Line + 1) * 16;
    const BusyScope busy(*this, (backward ? pos : fileSize_ - pos) > 1000);
    // The bytes that stand for the pattern's first (forward) or last
    // (backward) character: candidates are found a page at a time.
    const unsigned char key = pat(backward ? len - 1 : 0);
    std::vector<char> keys;
    for (int i = 0; i < 256; ++i)
        if (table[i] == key) keys.push_back(static_cast<char>(i));
    auto matchesFrom = [&](int64_t s0) {
        int64_t k = 0;
        while (k < len && at(s0 + k) == pat(k)) ++k;
        return k == len;
    };
    int64_t start = -1;
    if (!backward) {
        while (pos >= 0 && pos <= fileSize_ - len && start < 0) {
            int avail = 0;
            const char* p = PageAt(pos, avail);
            if (avail == 0) break;
            const char* e = p + avail;
            const char* q = p;
            while (q < e) {
                const char* hit = e;
                for (char k : keys) {
                    const void* h = std::memchr(q, k, static_cast<size_t>(hit - q));
                    if (h) hit = static_cast<const char*>(h);
                }
                if (hit == e) break;
                const int64_t cand = pos + (hit - p);
                if (cand > fileSize_ - len) break;
                if (matchesFrom(cand)) {
                    start = cand;
                    break;
                }
                q = hit + 1;
                PageAt(pos, avail);  // the page stays the most recent one
            }
            pos += avail;
        }
    } else {
        pos = std::min(pos, fileSize_ - 1);
        while (pos >= len - 1 && start < 0) {
            const int64_t pageStart = pos / kViewerPageSize * kViewerPageSize;
            int avail = 0;
            const char* p = PageAt(pageStart, avail);
            if (avail == 0) break;
            const char* e = p + std::min<int64_t>(pos - pageStart + 1, avail);
            while (e > p) {
                const char* hit = nullptr;
                for (char k : keys) {
                    const void* h = memrchr(hit ? hit + 1 : p, k, static_cast<size_t>(e - (hit ? hit + 1 : p)));
                    if (h) hit = static_cast<const char*>(h);
                }
                if (!hit) break;
                const int64_t candEnd = pageStart + (hit - p);
                if (candEnd < len - 1) break;
                if (matchesFrom(candEnd - len + 1)) {
                    start = candEnd - len + 1;
                    break;
                }
                e = hit;
                PageAt(pageStart, avail);
            }
            pos = pageStart - 1;
        }
    }
    if (start < 0) return false;
    const int64_t end = start + len - 1;
    const int col = HexCharColumn();
    SetSelection(start / 16, static_cast<int>(start % 16) + col, end / 16, static_cast<int>(end % 16) + col + 1, !backward);
    return true;
}

}  // namespace nv
