#include "platform/base/string_resource.h"

#include <cstring>

#include "platform/base/strings.h"

namespace nv::platform {

namespace {

uint32_t Read32(std::string_view b, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data()) + at;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Checks everything a lookup relies on, so that no lookup can read outside
// the block: the magic, the entry table and every text inside the block, ids
// strictly ascending.
bool IsValidTable(std::string_view b) {
    if (b.size() < 8 || std::memcmp(b.data(), "STR0", 4) != 0) return false;
    const uint64_t count = Read32(b, 4);
    if (8 + 12 * count > b.size()) return false;
    for (uint64_t i = 0; i < count; ++i) {
        const size_t e = static_cast<size_t>(8 + 12 * i);
        const uint64_t offset = Read32(b, e + 4), units = Read32(b, e + 8);
        if (offset + 2 * units > b.size()) return false;
        if (i > 0 && Read32(b, e) <= Read32(b, e - 12)) return false;
    }
    return true;
}

// Binary search with signed bounds: an id below the first entry ends with
// high = -1 instead of wrapping round to a huge index.
bool FindEntry(std::string_view b, uint32_t id, uint32_t& offset, uint32_t& units) {
    int64_t low = 0, high = int64_t(Read32(b, 4)) - 1;
    while (low <= high) {
        const int64_t middle = low + (high - low) / 2;
        const size_t e = static_cast<size_t>(8 + 12 * middle);
        const uint32_t entryId = Read32(b, e);
        if (entryId == id) {
            offset = Read32(b, e + 4);
            units = Read32(b, e + 8);
            return true;
        }
        if (entryId < id)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return false;
}

// UTF-16LE to the ANSI code page, as the system converts without flags: a
// character without a CP1252 byte (a surrogate pair counting as one) gives '?'.
std::string Utf16ToAnsi(std::string_view b, uint32_t offset, uint32_t units) {
    std::string out;
    out.reserve(units);
    const auto* p = reinterpret_cast<const unsigned char*>(b.data()) + offset;
    for (uint32_t i = 0; i < units; ++i) {
        uint32_t u = uint32_t(p[2 * i]) | uint32_t(p[2 * i + 1]) << 8;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            uint32_t lo = uint32_t(p[2 * i + 2]) | uint32_t(p[2 * i + 3]) << 8;
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                ++i;
                out += '?';
                continue;
            }
        }
        const int c = UnicodeToCp1252(u);
        out += c < 0 ? '?' : static_cast<char>(c);
    }
    return out;
}

// A reader's own message n, read without going through a reader object so
// that a failure of the reader can always be reported.
std::string ReaderText(const TStringReaderMessages& messages, uint32_t n) {
    std::optional<std::string_view> bytes;
    if (messages.module && messages.table) bytes = messages.module->Find(messages.table);
    uint32_t offset = 0, units = 0;
    if (bytes && IsValidTable(*bytes) && FindEntry(*bytes, n, offset, units))
        return Utf16ToAnsi(*bytes, offset, units);
    return "String resource error " + std::to_string(n);
}

}  // namespace

TStringResource::TStringResource(TStringReaderMessages messages, const ResourceModule* instance,
                                 const std::string& resourceName)
    : messages_(messages) {
    Open(instance, resourceName);
}

TStringResource::TStringResource(TStringReaderMessages messages, std::string_view tableBytes)
    : messages_(messages) {
    OpenBytes(tableBytes);
}

TStringResource::~TStringResource() { Close(); }

void TStringResource::Fail(uint32_t message, const std::string& arg) const {
    throw EFsStringResourceError(FormatTableText(ReaderText(messages_, message), {arg}));
}

void TStringResource::Open(const ResourceModule* instance, const std::string& resourceName) {
    Close();
    if (resourceName.empty()) return;
    // Resource names are kept in buffers of at most 255 characters.
    const std::string name = resourceName.substr(0, 255);
    std::optional<std::string_view> bytes;
    if (instance) bytes = instance->Find(name);
    if (!bytes) bytes = ProgramModule().Find(name);
    if (!bytes) Fail(3, name);
    CheckTable(*bytes, name);
}

void TStringResource::OpenBytes(std::string_view tableBytes) {
    Close();
    CheckTable(tableBytes, "");
}

void TStringResource::CheckTable(std::string_view bytes, const std::string& name) {
    if (!IsValidTable(bytes)) Fail(5, name);
    table_ = bytes;
    count_ = Read32(bytes, 4);
    open_ = true;
}

bool TStringResource::Find(uint32_t id, uint32_t& offset, uint32_t& units) const {
    // Nothing loaded is what the lock of a lookup finds missing.
    if (!open_) Fail(2, "");
    if (FindEntry(table_, id, offset, units)) return true;
    if (reportMissing_) Fail(1, std::to_string(id));
    return false;
}

std::string TStringResource::GetString(uint32_t id) const {
    uint32_t offset = 0, units = 0;
    if (!Find(id, offset, units)) return {};
    return Utf16ToAnsi(table_, offset, units);
}

char* TStringResource::GetStringBuffer(uint32_t id, char* buffer, uint32_t bufferSize) const {
    if (bufferSize == 0) return buffer;
    buffer[0] = 0;
    uint32_t offset = 0, units = 0;
    if (!Find(id, offset, units)) return buffer;
    std::string text = Utf16ToAnsi(table_, offset, units);
    while (units > 0 && text.size() >= bufferSize) text = Utf16ToAnsi(table_, offset, --units);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    return buffer;
}

void TStringResource::Close() {
    open_ = false;
    table_ = {};
    count_ = 0;
}

std::string FormatTableText(std::string_view text, std::initializer_list<std::string_view> args) {
    std::string out;
    auto next = args.begin();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char k = text[i + 1];
        if (k == '%') {
            out += '%';
            ++i;
        } else if ((k == 's' || k == 'd' || k == 'p' || k == 'x' || k == 'u') && next != args.end()) {
            out += *next++;
            ++i;
        } else {
            out += '%';
        }
    }
    return out;
}

}  // namespace nv::platform
