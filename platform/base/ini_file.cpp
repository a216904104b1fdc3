#include "platform/base/ini_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/files.h"
#include "platform/base/number_format.h"
#include "platform/base/strings.h"

namespace nv::platform {

// ---------------------------------------------------------------- IniDocument

IniDocument::Line IniDocument::MakeLine(std::string text) {
    Line l;
    l.text = std::move(text);
    std::string t = Trim(l.text);
    if (t.empty()) {
        l.kind = Line::Blank;
    } else if (t[0] == ';') {
        l.kind = Line::Comment;
    } else if (t[0] == '[') {
        l.kind = Line::Section;
        size_t close = t.find(']');
        l.name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    } else {
        size_t eq = t.find('=');
        if (eq == 0) {
            l.kind = Line::Other;
        } else {
            l.kind = Line::Key;
            if (eq == std::string::npos) {
                l.name = t;
            } else {
                l.name = Trim(t.substr(0, eq));
                std::string v = Trim(t.substr(eq + 1));
                if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
                // A value is a C string to the profile routines: a NUL byte
                // ends it (and no value that cannot be written back is read).
                if (size_t nul = v.find('\0'); nul != std::string::npos) v.resize(nul);
                l.value = std::move(v);
            }
        }
    }
    return l;
}

void IniDocument::Parse(std::string_view bytes) {
    lines_.clear();
    index_.valid = false;
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    size_t i = 0, n = bytes.size();
    while (i < n) {
        size_t j = i;
        while (j < n && bytes[j] != '\r' && bytes[j] != '\n') ++j;
        lines_.push_back(MakeLine(std::string(bytes.substr(i, j - i))));
        if (j < n && bytes[j] == '\r' && j + 1 < n && bytes[j + 1] == '\n') j += 2;
        else if (j < n) j += 1;
        i = j;
    }
}

std::string IniDocument::Serialize() const {
    std::string out;
    for (const Line& l : lines_) {
        out += l.text;
        out += "\r\n";
    }
    return out;
}

long IniDocument::ScanSection(std::string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Section && SameText(lines_[i].name, section)) return static_cast<long>(i);
    return -1;
}

namespace {
std::string KeyIndexName(size_t header, std::string_view key) {
    return std::to_string(header) + '\n' + UpperCase(std::string(key));
}
}  // namespace

void IniDocument::BuildIndex() const {
    index_.sections.clear();
    index_.keys.clear();
    index_.lastHeader = SIZE_MAX;
    index_.staleWrites = 0;
    size_t header = 0;
    bool inSection = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.kind == Line::Section) {
            // Only the first section of a name is ever read; keys of a later
            // one are not indexed.
            inSection = index_.sections.emplace(UpperCase(l.name), i).second;
            header = i;
            index_.lastHeader = i;
        } else if (l.kind == Line::Key && inSection) {
            index_.keys.emplace(KeyIndexName(header, l.name), i);  // the first of two equal keys wins
        }
    }
    index_.valid = true;
}

long IniDocument::FindSection(std::string_view section) const {
    if (!index_.valid) BuildIndex();
    auto it = index_.sections.find(UpperCase(std::string(Trim(section))));
    return it == index_.sections.end() ? -1 : static_cast<long>(it->second);
}

size_t IniDocument::SectionEnd(size_t header) const {
    size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Line::Section) ++i;
    return i;
}

long IniDocument::FindKey(size_t header, std::string_view key) const {
    if (!index_.valid) BuildIndex();
    auto it = index_.keys.find(KeyIndexName(header, Trim(key)));
    return it == index_.keys.end() ? -1 : static_cast<long>(it->second);
}

long IniDocument::ScanKey(size_t header, std::string_view key) const {
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i)
        if (lines_[i].kind == Line::Key && SameText(lines_[i].name, key)) return static_cast<long>(i);
    return -1;
}

bool IniDocument::SectionExists(std::string_view section) const { return FindSection(section) >= 0; }

bool IniDocument::ValueExists(std::string_view section, std::string_view key) const {
    long s = FindSection(section);
    return s >= 0 && FindKey(static_cast<size_t>(s), key) >= 0;
}

std::string IniDocument::Get(std::string_view section, std::string_view key, std::string_view def) const {
    long s = FindSection(section);
    if (s < 0) return std::string(def);
    long k = FindKey(static_cast<size_t>(s), key);
    if (k < 0) return std::string(def);
    return lines_[static_cast<size_t>(k)].value;
}

std::vector<std::string> IniDocument::SectionNames() const {
    std::vector<std::string> out;
    for (const Line& l : lines_) {
        if (l.kind != Line::Section) continue;
        bool seen = false;
        for (const std::string& s : out)
            if (SameText(s, l.name)) { seen = true; break; }
        if (!seen) out.push_back(l.name);
    }
    return out;
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
    std::vector<std::string> out;
    long s = FindSection(section);
    if (s < 0) return out;
    size_t end = SectionEnd(static_cast<size_t>(s));
    for (size_t i = static_cast<size_t>(s) + 1; i < end; ++i)
        if (lines_[i].kind == Line::Key) out.push_back(lines_[i].name);
    return out;
}

std::vector<std::pair<std::string, std::string>> IniDocument::Values(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> out;
    long s = FindSection(section);
    if (s < 0) return out;
    size_t end = SectionEnd(static_cast<size_t>(s));
    for (size_t i = static_cast<size_t>(s) + 1; i < end; ++i) {
        if (lines_[i].kind != Line::Key) continue;
        // A repeated key shows the value of its first line, as Get does.
        long first = FindKey(static_cast<size_t>(s), lines_[i].name);
        out.emplace_back(lines_[i].name, lines_[first < 0 ? i : static_cast<size_t>(first)].value);
    }
    return out;
}

bool IniDocument::ValidSectionName(std::string_view name) {
    if (Trim(name).empty()) return false;
    for (char c : name)
        if (c == '\r' || c == '\n' || c == ']' || c == '\0') return false;
    return true;
}

bool IniDocument::ValidKey(std::string_view key) {
    std::string t = Trim(key);
    if (t.empty() || t[0] == '[' || t[0] == ';') return false;
    for (char c : key)
        if (c == '\r' || c == '\n' || c == '=' || c == '\0') return false;
    return true;
}

bool IniDocument::ValidValue(std::string_view value) {
    for (char c : value)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    if (!ValidSectionName(section) || !ValidKey(key) || !ValidValue(value))
        throw EIniFileException("Invalid INI entry [" + std::string(section) + "] " + std::string(key));
    std::string text = Trim(key) + "=" + std::string(value);
    if (!index_.valid && ++index_.staleWrites > 8) BuildIndex();
    long s = LookSection(section);
    if (s < 0) {
        if (!lines_.empty() && lines_.back().kind != Line::Blank) lines_.push_back(MakeLine(""));
        lines_.push_back(MakeLine("[" + Trim(section) + "]"));
        lines_.push_back(MakeLine(text));
        if (index_.valid) {  // the new last section, and its first key
            const size_t header = lines_.size() - 2;
            index_.sections.emplace(UpperCase(lines_[header].name), header);
            if (lines_.back().kind == Line::Key) index_.keys.emplace(KeyIndexName(header, lines_.back().name), header + 1);
            index_.lastHeader = header;
        }
        return;
    }
    long k = LookKey(static_cast<size_t>(s), key);
    if (k >= 0) {
        lines_[static_cast<size_t>(k)] = MakeLine(text);
        return;
    }
    // After the section's last entry, so trailing blank lines and comments stay where they are.
    const size_t header = static_cast<size_t>(s);
    const bool last = index_.valid && header == index_.lastHeader;
    const size_t end = last ? lines_.size() : SectionEnd(header);
    size_t at = header + 1;
    for (size_t i = end; i > header + 1; --i)
        if (lines_[i - 1].kind == Line::Key || lines_[i - 1].kind == Line::Other) {
            at = i;
            break;
        }
    lines_.insert(lines_.begin() + static_cast<long>(at), MakeLine(text));
    // In the last section only blank and comment lines follow the new key:
    // no indexed line moves.
    if (last && lines_[at].kind == Line::Key) index_.keys.emplace(KeyIndexName(header, lines_[at].name), at);
    else index_.valid = false;
}

void IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    long s = LookSection(section);
    if (s < 0) return;
    long k = LookKey(static_cast<size_t>(s), key);
    if (k < 0) return;
    index_.valid = false;
    lines_.erase(lines_.begin() + k);
}

void IniDocument::EraseSection(std::string_view section) {
    long s = LookSection(section);
    if (s < 0) return;
    size_t end = SectionEnd(static_cast<size_t>(s));
    index_.valid = false;
    lines_.erase(lines_.begin() + s, lines_.begin() + static_cast<long>(end));
}

void IniDocument::ReplaceSection(std::string_view section,
                                 const std::vector<std::pair<std::string, std::string>>& values) {
    if (!ValidSectionName(section)) throw EIniFileException("Invalid INI section [" + std::string(section) + "]");
    for (const auto& [k, v] : values)
        if (!ValidKey(k) || !ValidValue(v))
            throw EIniFileException("Invalid INI entry [" + std::string(section) + "] " + k);
    std::vector<Line> body;
    for (const auto& [k, v] : values) body.push_back(MakeLine(Trim(k) + "=" + v));
    long s = LookSection(section);
    index_.valid = false;
    if (s < 0) {
        if (!lines_.empty() && lines_.back().kind != Line::Blank) lines_.push_back(MakeLine(""));
        lines_.push_back(MakeLine("[" + Trim(section) + "]"));
        lines_.insert(lines_.end(), body.begin(), body.end());
        return;
    }
    // One pass: the header, the new body, then the section's blank lines and
    // comments, then everything after it.
    const size_t header = static_cast<size_t>(s), end = SectionEnd(header);
    std::vector<Line> out;
    out.reserve(lines_.size() + body.size());
    std::move(lines_.begin(), lines_.begin() + static_cast<long>(header) + 1, std::back_inserter(out));
    std::move(body.begin(), body.end(), std::back_inserter(out));
    for (size_t i = header + 1; i < end; ++i)
        if (lines_[i].kind != Line::Key && lines_[i].kind != Line::Other) out.push_back(std::move(lines_[i]));
    std::move(lines_.begin() + static_cast<long>(end), lines_.end(), std::back_inserter(out));
    lines_ = std::move(out);
}

// -------------------------------------------------------------------- IniFile

namespace {

struct CacheEntry {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    std::shared_ptr<const IniDocument> doc;
};

std::mutex g_iniMutex;
std::map<std::string, CacheEntry> g_cache;

bool StatKey(const std::string& path, CacheEntry& e) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    e.dev = st.st_dev;
    e.ino = st.st_ino;
    e.size = st.st_size;
    e.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return true;
}

// Caller holds g_iniMutex.
std::shared_ptr<const IniDocument> LoadLocked(const std::string& path) {
    CacheEntry now;
    if (!StatKey(path, now)) {
        g_cache.erase(path);
        return std::make_shared<IniDocument>();
    }
    auto it = g_cache.find(path);
    if (it != g_cache.end() && it->second.dev == now.dev && it->second.ino == now.ino &&
        it->second.size == now.size && it->second.mtimeNs == now.mtimeNs)
        return it->second.doc;
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return std::make_shared<IniDocument>();
    auto doc = std::make_shared<IniDocument>(bytes);
    doc->PrepareIndex();
    now.doc = doc;
    g_cache[path] = now;
    return doc;
}

// A file that exists but cannot be read gave an empty document; writing that
// back would replace whatever it holds.
bool ExistsUnreadable(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno != ENOENT;
    struct stat st;
    bool dir = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    ::close(fd);
    return dir;
}

void SaveLocked(const std::string& path, const IniDocument& doc) {
    if (ExistsUnreadable(path)) {
        g_cache.erase(path);
        throw EIniFileException("Unable to read " + path + "; it is not written over");
    }
    if (!WriteFileAtomic(path, doc.Serialize())) {
        g_cache.erase(path);
        throw EIniFileException("Unable to write to " + path);
    }
    CacheEntry e;
    if (StatKey(path, e)) {
        auto copy = std::make_shared<IniDocument>(doc);
        copy->PrepareIndex();
        e.doc = copy;
        g_cache[path] = e;
    } else {
        g_cache.erase(path);
    }
}

template <typename F>
void Modify(const std::string& path, F&& change) {
    std::lock_guard<std::mutex> lock(g_iniMutex);
    IniDocument doc = *LoadLocked(path);
    change(doc);
    SaveLocked(path, doc);
}

std::shared_ptr<const IniDocument> Snapshot(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_iniMutex);
    return LoadLocked(path);
}

}  // namespace

std::string IniFloatText(double value) { return FloatToStr(value, '.'); }

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    return Snapshot(fileName_)->Get(section, key, def);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    std::string s = ReadString(section, key, "");
    return s.empty() ? def : StrToIntDef(s, def);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(std::string_view section, std::string_view key, double def) const {
    std::string s = ReadString(section, key, "");
    if (s.empty()) return def;
    double v;
    if (TryStrToFloat(s, v, '.') || TryStrToFloat(s, v, ',')) return v;
    return def;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    Modify(fileName_, [&](IniDocument& d) { d.Set(section, key, value); });
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
    WriteString(section, key, IniFloatText(value));
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
    return Snapshot(fileName_)->Keys(section);
}

std::vector<std::string> IniFile::ReadSections() const { return Snapshot(fileName_)->SectionNames(); }

std::vector<std::string> IniFile::ReadSectionValues(std::string_view section) const {
    std::vector<std::string> out;
    for (const auto& [k, v] : Snapshot(fileName_)->Values(section)) out.push_back(k + "=" + v);
    return out;
}

void IniFile::EraseSection(std::string_view section) {
    Modify(fileName_, [&](IniDocument& d) { d.EraseSection(section); });
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
    Modify(fileName_, [&](IniDocument& d) { d.DeleteKey(section, key); });
}

bool IniFile::SectionExists(std::string_view section) const { return Snapshot(fileName_)->SectionExists(section); }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    return Snapshot(fileName_)->ValueExists(section, key);
}

IniDocument IniFile::Load() const { return *Snapshot(fileName_); }

std::shared_ptr<const IniDocument> IniFile::Shared() const { return Snapshot(fileName_); }

void IniFile::Save(const IniDocument& doc) {
    std::lock_guard<std::mutex> lock(g_iniMutex);
    SaveLocked(fileName_, doc);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    const std::string& file) {
    return IniFile(file).ReadString(section, key, def);
}

int ProfileIntText(std::string_view text, int def) {
    std::string s = Trim(text);
    size_t i = 0;
    bool neg = false;
    if (i < s.size() && s[i] == '-') { neg = true; ++i; }
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return def;
    long long v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        v = v * 10 + (s[i] - '0');
        if (v > 0x7FFFFFFFLL) v = 0x7FFFFFFFLL;
        ++i;
    }
    return static_cast<int>(neg ? -v : v);
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int def, const std::string& file) {
    return ProfileIntText(GetPrivateProfileString(section, key, "", file), def);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value, const std::string& file) {
    if (!section) return false;
    try {
        IniFile f(file);
        if (!key) f.EraseSection(section);
        else if (!value) f.DeleteKey(section, key);
        else f.WriteString(section, key, value);
        return true;
    } catch (const EIniFileException&) {
        return false;
    }
}

}  // namespace nv::platform
