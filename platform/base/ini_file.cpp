#include "platform/base/ini_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <map>
#include <unordered_set>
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
    preamble_.clear();
    blocks_.clear();
    sections_.clear();
    repeated_ = 0;
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    size_t i = 0, n = bytes.size();
    while (i < n) {
        size_t j = i;
        while (j < n && bytes[j] != '\r' && bytes[j] != '\n') ++j;
        Line l = MakeLine(std::string(bytes.substr(i, j - i)));
        if (l.kind == Line::Section) AddSection(std::move(l));
        else (blocks_.empty() ? preamble_ : blocks_.back().body).push_back(std::move(l));
        if (j < n && bytes[j] == '\r' && j + 1 < n && bytes[j + 1] == '\n') j += 2;
        else if (j < n) j += 1;
        i = j;
    }
}

std::string IniDocument::Serialize() const {
    size_t size = 0;
    for (const Line& l : preamble_) size += l.text.size() + 2;
    for (const Block& b : blocks_) {
        if (b.erased) continue;
        size += b.header.text.size() + 2;
        for (const Line& l : b.body) size += l.text.size() + 2;
    }
    std::string out;
    out.reserve(size);
    auto put = [&out](const Line& l) {
        out += l.text;
        out += "\r\n";
    };
    for (const Line& l : preamble_) put(l);
    for (const Block& b : blocks_) {
        if (b.erased) continue;
        put(b.header);
        for (const Line& l : b.body) put(l);
    }
    return out;
}

void IniDocument::AddSection(Line header) {
    blocks_.emplace_back(std::move(header));
    if (!sections_.emplace(UpperCase(blocks_.back().header.name), blocks_.size() - 1).second) ++repeated_;
}

void IniDocument::SeparateNewSection() {
    const Line* last = nullptr;
    if (!blocks_.empty()) last = blocks_.back().body.empty() ? &blocks_.back().header : &blocks_.back().body.back();
    else if (!preamble_.empty()) last = &preamble_.back();
    if (!last || last->kind == Line::Blank) return;
    (blocks_.empty() ? preamble_ : blocks_.back().body).push_back(MakeLine(""));
}

long IniDocument::FindBlock(std::string_view section) const {
    // Only the first section of a name is ever read.
    auto it = sections_.find(UpperCase(Trim(section)));
    return it == sections_.end() ? -1 : static_cast<long>(it->second);
}

void IniDocument::IndexKeys(const Block& b) const {
    auto keys = std::make_unique<std::unordered_map<std::string, size_t>>();
    for (size_t i = 0; i < b.body.size(); ++i)
        if (b.body[i].kind == Line::Key) keys->emplace(UpperCase(b.body[i].name), i);  // the first of two equal keys wins
    b.keys = std::move(keys);
}

long IniDocument::FindKey(const Block& b, std::string_view key) const {
    const std::string t = Trim(key);
    if (b.body.size() > kIndexedBody || b.keys) {
        if (!b.keys) IndexKeys(b);
        auto it = b.keys->find(UpperCase(t));
        return it == b.keys->end() ? -1 : static_cast<long>(it->second);
    }
    for (size_t i = 0; i < b.body.size(); ++i)
        if (b.body[i].kind == Line::Key && SameText(b.body[i].name, t)) return static_cast<long>(i);
    return -1;
}

void IniDocument::PrepareIndex() const {
    for (const Block& b : blocks_)
        if (!b.erased && b.body.size() > kIndexedBody && !b.keys) IndexKeys(b);
}

bool IniDocument::SectionExists(std::string_view section) const { return FindBlock(section) >= 0; }

bool IniDocument::ValueExists(std::string_view section, std::string_view key) const {
    long s = FindBlock(section);
    return s >= 0 && FindKey(blocks_[static_cast<size_t>(s)], key) >= 0;
}

std::string IniDocument::Get(std::string_view section, std::string_view key, std::string_view def) const {
    long s = FindBlock(section);
    if (s < 0) return std::string(def);
    const Block& b = blocks_[static_cast<size_t>(s)];
    long k = FindKey(b, key);
    if (k < 0) return std::string(def);
    return b.body[static_cast<size_t>(k)].value;
}

std::vector<std::string> IniDocument::SectionNames() const {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    for (const Block& b : blocks_)
        if (!b.erased && seen.insert(UpperCase(b.header.name)).second) out.push_back(b.header.name);
    return out;
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
    std::vector<std::string> out;
    long s = FindBlock(section);
    if (s < 0) return out;
    for (const Line& l : blocks_[static_cast<size_t>(s)].body)
        if (l.kind == Line::Key) out.push_back(l.name);
    return out;
}

std::vector<std::pair<std::string, std::string>> IniDocument::Values(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> out;
    long s = FindBlock(section);
    if (s < 0) return out;
    const Block& b = blocks_[static_cast<size_t>(s)];
    for (size_t i = 0; i < b.body.size(); ++i) {
        if (b.body[i].kind != Line::Key) continue;
        // A repeated key shows the value of its first line, as Get does.
        long first = FindKey(b, b.body[i].name);
        out.emplace_back(b.body[i].name, b.body[first < 0 ? i : static_cast<size_t>(first)].value);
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
    long s = FindBlock(section);
    if (s < 0) {
        SeparateNewSection();
        AddSection(MakeLine("[" + Trim(section) + "]"));
        blocks_.back().body.push_back(MakeLine(text));
        return;
    }
    Block& b = blocks_[static_cast<size_t>(s)];
    long k = FindKey(b, key);
    if (k >= 0) {
        b.body[static_cast<size_t>(k)] = MakeLine(text);
        return;
    }
    // After the section's last entry, so trailing blank lines and comments stay where they are.
    size_t at = 0;
    for (size_t i = b.body.size(); i > 0; --i)
        if (b.body[i - 1].kind == Line::Key || b.body[i - 1].kind == Line::Other) {
            at = i;
            break;
        }
    b.body.insert(b.body.begin() + static_cast<long>(at), MakeLine(text));
    // Only blank and comment lines follow the new key: no key of the index moves.
    if (b.keys) b.keys->emplace(UpperCase(b.body[at].name), at);
}

void IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    long s = FindBlock(section);
    if (s < 0) return;
    Block& b = blocks_[static_cast<size_t>(s)];
    long k = FindKey(b, key);
    if (k < 0) return;
    b.body.erase(b.body.begin() + k);
    b.keys.reset();
}

void IniDocument::EraseSection(std::string_view section) {
    long s = FindBlock(section);
    if (s < 0) return;
    Block& b = blocks_[static_cast<size_t>(s)];
    const std::string name = UpperCase(b.header.name);
    b = Block();
    b.erased = true;
    // The next section of that name is read from now on.
    auto it = sections_.find(name);
    size_t next = blocks_.size();
    if (repeated_ > 0) {
        for (size_t i = static_cast<size_t>(s) + 1; i < blocks_.size(); ++i)
            if (!blocks_[i].erased && UpperCase(blocks_[i].header.name) == name) {
                next = i;
                --repeated_;
                break;
            }
    }
    if (next < blocks_.size()) it->second = next;
    else sections_.erase(it);
    while (!blocks_.empty() && blocks_.back().erased) blocks_.pop_back();
}

void IniDocument::ReplaceSection(std::string_view section,
                                 const std::vector<std::pair<std::string, std::string>>& values) {
    if (!ValidSectionName(section)) throw EIniFileException("Invalid INI section [" + std::string(section) + "]");
    for (const auto& [k, v] : values)
        if (!ValidKey(k) || !ValidValue(v))
            throw EIniFileException("Invalid INI entry [" + std::string(section) + "] " + k);
    std::vector<Line> body;
    body.reserve(values.size());
    for (const auto& [k, v] : values) body.push_back(MakeLine(Trim(k) + "=" + v));
    long s = FindBlock(section);
    if (s < 0) {
        SeparateNewSection();
        AddSection(MakeLine("[" + Trim(section) + "]"));
        blocks_.back().body = std::move(body);
        return;
    }
    // The new body, then the section's blank lines and comments.
    Block& b = blocks_[static_cast<size_t>(s)];
    for (Line& l : b.body)
        if (l.kind != Line::Key && l.kind != Line::Other) body.push_back(std::move(l));
    b.body = std::move(body);
    b.keys.reset();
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
