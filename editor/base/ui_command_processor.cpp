#include "editor/base/ui_command_processor.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "editor/base/ui_exceptions.h"
#include "editor/base/ui_string_ids.h"
#include "editor/base/ui_string_resource.h"
#include "editor/base/ui_utils.h"
#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/strings.h"
#include "platform/base/virtual_keys.h"

namespace nv {

using namespace platform;

namespace {

constexpr uint8_t S = KeyShiftByteShift, C = KeyShiftByteCtrl, A = KeyShiftByteAlt;

TUiCmdRec K(uint8_t key, uint8_t shift, uint16_t cmd) { return {key, shift, 0, 0, cmd}; }
// Ctrl+first, then second with or without Ctrl.
TUiCmdRec P(uint8_t first, uint8_t second, uint16_t cmd) { return {first, C, second, kShift2AnyCtrl, cmd}; }

std::vector<TUiCmdRec> MakeDefault() {
    std::vector<TUiCmdRec> t = {
        K(VK_LEFT, 0, ccLeft), K(VK_RIGHT, 0, ccRight), K(VK_LEFT, C, ccWordLeft), K(VK_RIGHT, C, ccWordRight),
        K(VK_HOME, 0, ccHome), K(VK_END, 0, ccEnd), K(VK_DELETE, 0, ccDel), K(VK_BACK, 0, ccBack),
        K(VK_BACK, S, ccBack), K(VK_PRIOR, C, ccTopOfPage), K(VK_NEXT, C, ccBotOfPage), K(VK_INSERT, 0, ccIns),
        K('Z', C, ccUndo), K(VK_BACK, A, ccRestore), K(VK_UP, 0, ccUp), K(VK_DOWN, 0, ccDown),
        K(VK_RETURN, C, ccNewLine), K(VK_LEFT, S, ccExtendLeft), K(VK_RIGHT, S, ccExtendRight),
        K(VK_HOME, S, ccExtendHome), K(VK_END, S, ccExtendEnd), K(VK_LEFT, C | S, ccExtWordLeft),
        K(VK_RIGHT, C | S, ccExtWordRight), K(VK_PRIOR, S, ccExtendPgUp), K(VK_NEXT, S, ccExtendPgDn),
        K(VK_UP, S, ccExtendUp), K(VK_DOWN, S, ccExtendDown), K(VK_HOME, C | S, ccExtFirstPage),
        K(VK_END, C | S, ccExtLastPage), K(VK_PRIOR, C | S, ccExtTopOfPage), K(VK_NEXT, C | S, ccExtBotOfPage),
        K(VK_DELETE, S, ccCut), K('X', C, ccCut), K(VK_INSERT, C, ccCopy), K('C', C, ccCopy),
        K(VK_INSERT, S, ccPaste), K('V', C, ccPaste), K(VK_PRIOR, 0, ccPrevPage), K(VK_NEXT, 0, ccNextPage),
        K(VK_HOME, C, ccFirstPage), K(VK_END, C, ccLastPage), K(VK_TAB, 0, ccTab), K(VK_TAB, C, ccTab),
        K('Z', C | S, ccRedo),
    };
    for (int i = 0; i < 10; ++i) t.push_back(K(uint8_t('0' + i), C, uint16_t(ccGotoMarker0 + i)));
    for (int i = 0; i < 10; ++i) t.push_back(K(uint8_t('0' + i), C | S, uint16_t(ccSetMarker0 + i)));
    return t;
}

std::vector<TUiCmdRec> MakeWordStar() {
    std::vector<TUiCmdRec> t = {
        K('S', C, ccLeft), K('D', C, ccRight), K('E', C, ccUp), K('X', C, ccDown), K('R', C, ccPrevPage),
        K('C', C, ccNextPage), K('W', C, ccScrollUp), K('Z', C, ccScrollDown), K('A', C, ccWordLeft),
        K('F', C, ccWordRight), P('Q', 'S', ccHome), P('Q', 'D', ccEnd), K('G', C, ccDel), K('H', C, ccBack),
        K('Y', C, ccDelLine), P('Q', 'Y', ccDelEol), K('V', C, ccIns), K('T', C, ccDelWord),
        K('P', C, ccCtrlChar), P('Q', 'L', ccRestore),
    };
    for (int i = 0; i < 10; ++i) t.push_back(P('Q', uint8_t('0' + i), uint16_t(ccGotoMarker0 + i)));
    for (int i = 0; i < 10; ++i) t.push_back(P('K', uint8_t('0' + i), uint16_t(ccSetMarker0 + i)));
    return t;
}

std::vector<TUiCmdRec> MakeGrid() {
    return {
        K(VK_LEFT, 0, ccLeft), K(VK_RIGHT, 0, ccRight), K(VK_LEFT, C, ccPageLeft), K(VK_RIGHT, C, ccPageRight),
        K(VK_HOME, 0, ccHome), K(VK_END, 0, ccEnd), K(VK_DELETE, 0, ccDel), K(VK_BACK, 0, ccBack),
        K(VK_NEXT, C, ccBotOfPage), K(VK_PRIOR, C, ccTopOfPage), K(VK_INSERT, 0, ccIns), K('Z', C, ccRestore),
        K(VK_UP, 0, ccUp), K(VK_DOWN, 0, ccDown), K(VK_LEFT, S, ccExtendLeft), K(VK_RIGHT, S, ccExtendRight),
        K(VK_HOME, S, ccExtendHome), K(VK_END, S, ccExtendEnd), K(VK_LEFT, C | S, ccExtWordLeft),
        K(VK_RIGHT, C | S, ccExtWordRight), K(VK_PRIOR, S, ccExtendPgUp), K(VK_NEXT, S, ccExtendPgDn),
        K(VK_UP, S, ccExtendUp), K(VK_DOWN, S, ccExtendDown), K(VK_HOME, C | S, ccExtFirstPage),
        K(VK_END, C | S, ccExtLastPage), K(VK_PRIOR, C | S, ccExtTopOfPage), K(VK_NEXT, C | S, ccExtBotOfPage),
        K('X', C, ccCut), K('C', C, ccCopy), K('V', C, ccPaste), K(VK_PRIOR, 0, ccPrevPage),
        K(VK_HOME, C, ccFirstPage), K(VK_NEXT, 0, ccNextPage), K(VK_END, C, ccLastPage),
        K(VK_UP, C, ccTopLeftCell), K(VK_DOWN, C, ccBotRightCell), K(VK_F2, 0, ccTableEdit),
    };
}

struct BuiltIn {
    const char* name;
    std::vector<TUiCmdRec> entries;
    bool active;
};

const std::vector<BuiltIn>& BuiltIns() {
    static const std::vector<BuiltIn> tables = {
        {"Default", MakeDefault(), true}, {"WordStar", MakeWordStar(), false}, {"Grid", MakeGrid(), false}};
    return tables;
}

bool IsModifierOrLock(uint8_t k) {
    return k == VK_SHIFT || k == VK_CONTROL || k == VK_MENU || k == VK_CAPITAL || k == VK_NUMLOCK ||
           k == VK_SCROLL;
}

[[noreturn]] void BadNumber(const std::string& fileName) {
    // The run-time library's "Invalid numeric input".
    throw EInOutError("Invalid numeric input: " + fileName, 106);
}

}  // namespace

const std::vector<TUiCmdRec>* BuiltInCommandTable(const std::string& name) {
    for (const BuiltIn& b : BuiltIns())
        if (UpperCase(b.name) == UpperCase(name)) return &b.entries;
    return nullptr;
}

// ---- TUiCommandTable ----

TUiCommandTable::TUiCommandTable() : name_(GetUiString(uistr::UnknownName)) {}

void TUiCommandTable::CheckIndex(int index, bool allowEnd) const {
    if (index < 0 || index > Count() || (index == Count() && !allowEnd))
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

int TUiCommandTable::AddRec(const TUiCmdRec& rec) {
    entries_.push_back(rec);
    return Count() - 1;
}

void TUiCommandTable::InsertRec(int index, const TUiCmdRec& rec) {
    CheckIndex(index, true);
    entries_.insert(entries_.begin() + index, rec);
}

void TUiCommandTable::PutRec(int index, const TUiCmdRec& rec) {
    CheckIndex(index, false);
    entries_[index] = rec;
}

void TUiCommandTable::DeleteRec(int index) {
    CheckIndex(index, false);
    entries_.erase(entries_.begin() + index);
}

TUiCmdRec TUiCommandTable::GetRec(int index) const {
    CheckIndex(index, false);
    return entries_[index];
}

int TUiCommandTable::IndexOfKeys(const TUiCmdRec& rec) const {
    for (int i = 0; i < Count(); ++i)
        if (entries_[i].KeyCombination() == rec.KeyCombination()) return i;
    return -1;
}

void TUiCommandTable::LoadFromFile(const std::string& fileName) {
    Clear();
    std::string bytes;
    int code = 0;
    if (!ReadFileBytes(fileName, bytes, &code)) throw EInOutError(IoCodeText(code), code);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i <= bytes.size(); ++i) {
        if (i == bytes.size() || bytes[i] == '\n' || bytes[i] == '\r') {
            lines.push_back(bytes.substr(start, i - start));
            if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (lines.empty() || (lines.size() == 1 && lines[0].empty())) throw EInOutError("Read beyond end of file", 100);
    std::vector<TUiCmdRec> read;
    for (size_t n = 1; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (Trim(line).empty()) continue;
        long v[5];
        const char* p = line.c_str();
        for (long& value : v) {
            while (*p == ' ' || *p == '\t') ++p;
            char* end = nullptr;
            errno = 0;
            value = std::strtol(p, &end, 10);
            if (end == p || errno == ERANGE || (*end != '\0' && *end != ' ' && *end != '\t')) BadNumber(fileName);
            p = end;
        }
        while (*p == ' ' || *p == '\t') ++p;
        if (*p != '\0') BadNumber(fileName);
        // Each key byte and the command must fit their fields; a value that
        // does not is a malformed table, not one to be cut down silently.
        for (int i = 0; i < 4; ++i)
            if (v[i] < 0 || v[i] > 255) BadNumber(fileName);
        if (v[4] < 0 || v[4] > 65535) BadNumber(fileName);
        read.push_back({uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3]), uint16_t(v[4])});
    }
    name_ = lines[0];
    entries_ = std::move(read);
}

void TUiCommandTable::SaveToFile(const std::string& fileName) const {
    std::string out = name_ + "\r\n";
    for (const TUiCmdRec& r : entries_)
        out += StringPrintf("%4u%4u%4u%4u%6u\r\n", unsigned(r.Key1), unsigned(r.Shift1), unsigned(r.Key2),
                            unsigned(r.Shift2), unsigned(r.Cmd));
    int code = 0;
    if (!WriteFileAtomic(fileName, out, &code)) throw EInOutError(IoCodeText(code), code);
}

TUiStreamedTable TUiCommandTable::Stream() const {
    TUiStreamedTable s{name_, active_, {}};
    const std::vector<TUiCmdRec>* builtIn = BuiltInCommandTable(name_);
    if (!builtIn) {
        for (const TUiCmdRec& r : entries_) s.Pairs.emplace_back(int32_t(r.KeyCombination()), r.Cmd);
        return s;
    }
    for (const TUiCmdRec& b : *builtIn)
        if (IndexOfKeys(b) < 0) s.Pairs.emplace_back(int32_t(b.KeyCombination()), 0);
    for (const TUiCmdRec& r : entries_) {
        bool same = false;
        for (const TUiCmdRec& b : *builtIn) same = same || b == r;
        if (!same) s.Pairs.emplace_back(int32_t(r.KeyCombination()), r.Cmd);
    }
    return s;
}

TUiCommandTable TUiCommandTable::FromStream(const TUiStreamedTable& s) {
    TUiCommandTable t;
    t.name_ = s.Name;
    t.active_ = s.Active;
    const std::vector<TUiCmdRec>* builtIn = BuiltInCommandTable(s.Name);
    if (builtIn) t.entries_ = *builtIn;
    for (auto [keys, cmd] : s.Pairs) {
        const TUiCmdRec rec = TUiCmdRec::FromKeys(uint32_t(keys), uint16_t(cmd));
        if (!builtIn) {
            t.AddRec(rec);
            continue;
        }
        const int at = t.IndexOfKeys(rec);
        if (at < 0)
            t.AddRec(rec);
        else if (cmd == 0)
            t.DeleteRec(at);
        else
            t.entries_[at].Cmd = rec.Cmd;
    }
    return t;
}

uint16_t TUiCommandTable::Search(uint8_t k, uint8_t s, uint8_t& state, uint8_t& pendingKey,
                                 uint8_t& pendingShift) const {
    for (const TUiCmdRec& r : entries_) {
        if (state == 1) {
            if (r.Key1 == pendingKey && r.Shift1 == pendingShift && r.Key2 == k &&
                (r.Shift2 == s || (r.Shift2 == kShift2AnyCtrl && (s == 0 || s == KeyShiftByteCtrl)))) {
                state = r.Cmd == ccCtrlChar ? 2 : 0;
                return r.Cmd;
            }
        } else if (r.Key1 == k && r.Shift1 == s) {
            if (r.Key2 != 0) {
                state = 1;
                pendingKey = k;
                pendingShift = s;
                return ccSequencePending;
            }
            state = r.Cmd == ccCtrlChar ? 2 : 0;
            return r.Cmd;
        }
    }
    return 0;
}

// ---- TUiCommandProcessor ----

TUiCommandProcessor::TUiCommandProcessor() {
    for (const BuiltIn& b : BuiltIns()) {
        CreateCommandTable(b.name, b.active);
        for (const TUiCmdRec& r : b.entries) AddCommand(b.name, r);
    }
    ResetState();
}

TUiCommandProcessor::~TUiCommandProcessor() = default;

void TUiCommandProcessor::Assign(const TUiCommandProcessor& other) {
    Clear();
    for (const auto& t : other.tables_) tables_.push_back(std::make_unique<TUiCommandTable>(*t));
    ResetState();
}

int TUiCommandProcessor::CreateCommandTable(const std::string& name, bool active) {
    auto table = std::make_unique<TUiCommandTable>();
    table->SetTableName(name);
    table->SetActive(active);
    AddTable(std::move(table));
    return Count() - 1;
}

void TUiCommandProcessor::AddTable(std::unique_ptr<TUiCommandTable> table) {
    // A table keeps a free name. A name already in use loses its trailing
    // digits and takes the first free one of base + 1, base + 2, ...
    const std::string name = table->TableName();
    if (GetCommandTable(name)) {
        std::string base = name;
        while (base.size() >= 2 && std::isdigit(static_cast<unsigned char>(base.back()))) base.pop_back();
        std::string candidate;
        int i = 0;
        do candidate = base + std::to_string(++i);
        while (GetCommandTable(candidate));
        table->SetTableName(candidate);
    }
    tables_.push_back(std::move(table));
}

void TUiCommandProcessor::AddCommand(const std::string& tableName, const TUiCmdRec& rec) {
    TUiCommandTable* t = GetCommandTable(tableName);
    if (!t) throw ETableNotFound();
    if (t->IndexOfKeys(rec) >= 0) throw EDuplicateCommand();
    t->AddRec(rec);
}

TUiCommandTable* TUiCommandProcessor::GetCommandTable(const std::string& name) const {
    const std::string wanted = UpperCase(name);
    for (const auto& t : tables_)
        if (UpperCase(t->TableName()) == wanted) return t.get();
    return nullptr;
}

TUiCommandTable* TUiCommandProcessor::Table(int index) const {
    if (index < 0 || index >= Count()) throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    return tables_[index].get();
}

void TUiCommandProcessor::Clear() { tables_.clear(); }

int TUiCommandProcessor::LoadCommandTable(const std::string& fileName) {
    auto table = std::make_unique<TUiCommandTable>();
    table->LoadFromFile(fileName);  // on failure the table is freed and the error passes on
    AddTable(std::move(table));
    return Count() - 1;
}

void TUiCommandProcessor::SaveCommandTable(const std::string& tableName, const std::string& fileName) const {
    if (TUiCommandTable* t = GetCommandTable(tableName)) t->SaveToFile(fileName);
}

void TUiCommandProcessor::ResetState() {
    state_ = 0;
    pendingKey_ = 0;
    pendingShift_ = 0;
}

uint16_t TUiCommandProcessor::Translate(uint8_t k, uint8_t s, const std::vector<const TUiCommandTable*>& tables) {
    if (IsModifierOrLock(k)) return state_ == 1 ? ccSequencePending : ccNoCommand;
    if (state_ == 2) {
        ResetState();
        return ccNoCommand;
    }
    const uint8_t before = state_;
    for (const TUiCommandTable* t : tables) {
        const uint16_t r = t->Search(k, s, state_, pendingKey_, pendingShift_);
        if (r != 0) return r;
    }
    ResetState();
    return before == 1 ? ccBadSequence : ccNoCommand;
}

uint16_t TUiCommandProcessor::TranslateKeyMessage(const TWMKey& msg) {
    std::vector<const TUiCommandTable*> active;
    for (const auto& t : tables_)
        if (t->Active()) active.push_back(t.get());
    return Translate(uint8_t(msg.CharCode & 0xFF), GetShiftFlags(), active);
}

uint16_t TUiCommandProcessor::TranslateKey(uint16_t virtualKey, TShiftState shiftState) {
    uint8_t s = 0;
    if (ShiftStateShift <= shiftState) s |= KeyShiftByteShift;
    if (ShiftStateCtrl <= shiftState) s |= KeyShiftByteCtrl;
    if (ShiftStateAlt <= shiftState) s |= KeyShiftByteAlt;
    std::vector<const TUiCommandTable*> active;
    for (const auto& t : tables_)
        if (t->Active()) active.push_back(t.get());
    return Translate(uint8_t(virtualKey & 0xFF), s, active);
}

uint16_t TUiCommandProcessor::TranslateUsing(const std::vector<std::string>& tableNames, const TWMKey& msg) {
    std::vector<const TUiCommandTable*> named;
    for (const std::string& n : tableNames)
        if (const TUiCommandTable* t = GetCommandTable(n)) named.push_back(t);
    return Translate(uint8_t(msg.CharCode & 0xFF), GetShiftFlags(), named);
}

std::vector<TUiStreamedTable> TUiCommandProcessor::StreamTables() const {
    std::vector<TUiStreamedTable> out;
    for (const auto& t : tables_) out.push_back(t->Stream());
    return out;
}

void TUiCommandProcessor::ReadStreamedTables(const std::vector<TUiStreamedTable>& tables) {
    Clear();
    for (const TUiStreamedTable& s : tables) AddTable(std::make_unique<TUiCommandTable>(TUiCommandTable::FromStream(s)));
    ResetState();
}

// The form description's text of a list: items separated by blanks, strings
// in single quotes (a quote doubled), Booleans True/False, nested lists in
// parentheses.
std::string TUiCommandProcessor::TableListToText(const std::vector<TUiStreamedTable>& tables) {
    std::string out = "(";
    bool first = true;
    auto sep = [&] {
        if (!first) out += ' ';
        first = false;
    };
    for (const TUiStreamedTable& t : tables) {
        sep();
        out += '\'' + ReplaceAll(t.Name, "'", "''") + '\'';
        sep();
        out += t.Active ? "True" : "False";
        sep();
        out += '(';
        for (size_t i = 0; i < t.Pairs.size(); ++i)
            out += (i ? " " : "") + std::to_string(t.Pairs[i].first) + ' ' + std::to_string(t.Pairs[i].second);
        out += ')';
    }
    return out + ")";
}

std::vector<TUiStreamedTable> TUiCommandProcessor::TableListFromText(const std::string& text) {
    size_t i = 0;
    auto fail = [&]() -> void { throw EConvertError("Invalid property value in TableList at " + std::to_string(i)); };
    auto skip = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    };
    auto expect = [&](char c) {
        skip();
        if (i >= text.size() || text[i] != c) fail();
        ++i;
    };
    auto peek = [&](char c) {
        skip();
        return i < text.size() && text[i] == c;
    };
    auto readInt = [&]() -> int32_t {
        skip();
        const size_t start = i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        if (i == start || (i == start + 1 && !std::isdigit(static_cast<unsigned char>(text[start])))) fail();
        const long long v = std::strtoll(text.substr(start, i - start).c_str(), nullptr, 10);
        if (v < INT32_MIN || v > INT32_MAX) fail();
        return static_cast<int32_t>(v);
    };
    std::vector<TUiStreamedTable> tables;
    expect('(');
    while (!peek(')')) {
        TUiStreamedTable t;
        expect('\'');
        for (;;) {
            if (i >= text.size()) fail();
            if (text[i] == '\'') {
                if (i + 1 < text.size() && text[i + 1] == '\'') {
                    t.Name += '\'';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            t.Name += text[i++];
        }
        skip();
        if (text.compare(i, 4, "True") == 0) {
            t.Active = true;
            i += 4;
        } else if (text.compare(i, 5, "False") == 0) {
            t.Active = false;
            i += 5;
        } else {
            fail();
        }
        expect('(');
        while (!peek(')')) {
            const int32_t keys = readInt();
            const int32_t cmd = readInt();
            t.Pairs.emplace_back(keys, cmd);
        }
        expect(')');
        tables.push_back(std::move(t));
    }
    expect(')');
    skip();
    if (i != text.size()) fail();
    return tables;
}

}  // namespace nv
