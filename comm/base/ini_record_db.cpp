#include "comm/base/ini_record_db.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/base/files.h"
#include "platform/base/ini_file.h"
#include "platform/base/strings.h"

namespace nv {

using platform::IniDocument;
using platform::IniFile;

namespace {

const char* const kIndex = "Index";
const char* const kDefaults = "Defaults";
const char* const kEntries = "_Entries";

size_t FieldOffsetAt(const IniDatabase* db, size_t i) {
    size_t off = 0;
    for (size_t k = 0; k < i; ++k) off += static_cast<size_t>(db->Fields[k].Width);
    return off;
}

long KeyFieldIndex(const IniDatabase* db) {
    for (size_t i = 0; i < db->Fields.size(); ++i)
        if (db->Fields[i].IsKey) return static_cast<long>(i);
    return -1;
}

long FieldIndexByName(const IniDatabase* db, const std::string& name) {
    for (size_t i = 0; i < db->Fields.size(); ++i)
        if (platform::SameText(db->Fields[i].Name, name)) return static_cast<long>(i);
    return -1;
}

std::string CStringAt(const std::string& rec, size_t off, int width) {
    std::string out;
    for (size_t i = off; i < off + static_cast<size_t>(width) && i < rec.size(); ++i) {
        if (rec[i] == '\0') break;
        out += rec[i];
    }
    return out;
}

void PutCString(std::string& rec, size_t off, int width, const std::string& value) {
    size_t n = std::min(value.size(), static_cast<size_t>(width - 1));
    for (int i = 0; i < width; ++i) rec[off + static_cast<size_t>(i)] = '\0';
    std::memcpy(&rec[off], value.data(), n);
}

int32_t GetLE(const std::string& rec, size_t off) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(rec[off + static_cast<size_t>(i)]);
    return static_cast<int32_t>(v);
}

void PutLE(std::string& rec, size_t off, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) rec[off + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string FieldText(const IniDatabase* db, const std::string& rec, size_t i) {
    size_t off = FieldOffsetAt(db, i);
    const IniDBFieldDef& f = db->Fields[i];
    return f.IsString ? CStringAt(rec, off, f.Width) : std::to_string(GetLE(rec, off));
}

// A key names a section and an entry of "Index": it must not break either,
// must survive the reader's trimming and must not be one of the two
// sections the database keeps for itself.
bool ValidRecordKey(const std::string& key) {
    if (key.empty() || platform::Trim(key) != key) return false;
    if (!IniDocument::ValidKey(key) || !IniDocument::ValidSectionName(key)) return false;
    for (unsigned char c : key)
        if (c < 0x20 || c == 0x7F) return false;
    if (key.size() >= 2 && (key[0] == '"' || key[0] == '\'') && key.back() == key[0]) return false;
    return !platform::SameText(key, kIndex) && !platform::SameText(key, kDefaults);
}

// The profile reader's integer rule: leading blanks, an optional '-', digits.
int ProfileInt(const std::string& text, int def) { return platform::ProfileIntText(text, def); }

// Reads the whole file; -7005 when it exists but cannot be read (writing an
// empty copy over it would lose every record).
int LoadDoc(const IniDatabase* db, IniDocument& doc) {
    if (platform::FileExists(db->FileName)) {
        std::string bytes;
        if (!platform::ReadFileBytes(db->FileName, bytes)) return ecIniRead;
        doc.Parse(bytes);
    } else {
        doc = IniDocument();
    }
    return 0;
}

// The file's cached parse, for the readers: a list of many thousand records
// read one by one is parsed once, not once a record.
int SharedDoc(const IniDatabase* db, std::shared_ptr<const IniDocument>& doc) {
    doc = platform::IniFile(db->FileName).Shared();
    if (doc->Empty() && platform::FileExists(db->FileName) && platform::FileSize(db->FileName) > 0) return ecIniRead;
    return 0;
}

int SaveDoc(const IniDatabase* db, const IniDocument& doc) {
    try {
        if (!platform::FileExists(db->FileName) &&
            !platform::WriteFileAtomic(db->FileName, "", nullptr, db->NewFileMode))
            return ecIniWrite;
        IniFile(db->FileName).Save(doc);
        return 0;
    } catch (const platform::Exception&) {
        return ecIniWrite;
    }
}

// An empty value removes the entry, so that the field reads back as its default.
void WriteValue(IniDocument& doc, const std::string& section, const std::string& entry, const std::string& text) {
    if (text.empty()) doc.DeleteKey(section, entry);
    else doc.Set(section, entry, text);
}

int CheckReady(const IniDatabase* db) {
    if (!db || db->Fields.empty()) return ecNoFieldsDefined;
    if (!db->Prepared) return ecNotPrepared;
    return 0;
}

bool KeyInIndex(const IniDocument& doc, const std::string& key) { return doc.Get(kIndex, key, "") == "#"; }

void WriteFields(const IniDatabase* db, IniDocument& doc, const std::string& key, const std::string& rec) {
    for (size_t i = 0; i < db->Fields.size(); ++i)
        if (!db->Fields[i].IsKey) WriteValue(doc, key, db->Fields[i].Name, FieldText(db, rec, i));
}

std::string RecordKey(const IniDatabase* db, const std::string& rec) {
    long k = KeyFieldIndex(db);
    if (k < 0) return {};
    return CStringAt(rec, FieldOffsetAt(db, static_cast<size_t>(k)), db->Fields[static_cast<size_t>(k)].Width);
}

std::string NormalizedRecord(const IniDatabase* db, const std::string& rec) {
    std::string r = rec;
    r.resize(static_cast<size_t>(db->RecordSize), '\0');
    return r;
}


// The component's road from a result code to an exception. A key the
// database refuses (-7009) is raised with a class of its own here, so that
// its message reaches the user; every other code goes through CheckException.
int CheckIniDBCode(int code) {
    if (code == ecInvalidIndexKey) throw EInvalidIndexKey(code);
    return CheckException(nullptr, code);
}
}  // namespace

PIniDatabase InitIniDatabase(const std::string& fileName) {
    auto* db = new IniDatabase;
    db->FileName = fileName.find('/') == std::string::npos ? platform::ConfigFolder() + fileName : fileName;
    return db;
}

void DoneIniDatabase(PIniDatabase& db) {
    delete db;
    db = nullptr;
}

int AddIniDBStringField(PIniDatabase db, const std::string& name, uint16_t maxLen, bool isKey) {
    int width = static_cast<int>(maxLen) + 1;
    if (db->RecordSize + width > MaxIniDBRecordSize || (isKey && (width < 1 || width > 32))) return ecDataTooLarge;
    if (name.size() > MaxIniDBFieldName) return ecKeyTooLong;
    db->Fields.push_back({name, true, width, isKey});
    db->RecordSize += width;
    return 0;
}

int AddIniDBIntField(PIniDatabase db, const std::string& name) {
    if (db->RecordSize + 4 > MaxIniDBRecordSize) return ecDataTooLarge;
    if (name.size() > MaxIniDBFieldName) return ecKeyTooLong;
    db->Fields.push_back({name, false, 4, false});
    db->RecordSize += 4;
    return 0;
}

int ChangeIniDBDefaults(PIniDatabase db, const std::string& defaults) {
    if (!db || db->Fields.empty()) return ecNoFieldsDefined;
    if (!db->Prepared) return ecNotPrepared;
    IniDocument doc;
    if (int rc = LoadDoc(db, doc)) return rc;
    std::string rec = NormalizedRecord(db, defaults);
    try {
        for (size_t i = 0; i < db->Fields.size(); ++i)
            if (!db->Fields[i].IsKey) doc.Set(kDefaults, db->Fields[i].Name, FieldText(db, rec, i));
    } catch (const platform::Exception&) {
        return ecIniWrite;
    }
    if (int rc = SaveDoc(db, doc)) return rc;
    db->DefaultsRecord = rec;
    return 0;
}

int iPrepareIniDatabase(PIniDatabase db, const std::string* defaults) {
    if (db->Fields.empty()) return ecNoFieldsDefined;
    if (KeyFieldIndex(db) < 0) return ecNoIndexKey;
    db->DefaultsRecord.assign(static_cast<size_t>(db->RecordSize), '\0');
    IniDocument doc;
    if (platform::FileExists(db->FileName)) {
        if (int rc = LoadDoc(db, doc)) {
            db->DefaultsRecord.clear();
            return rc;
        }
        // The count is checked against what the file holds: the keys of its
        // index, at most MaxIniDBRecords. A garbled count must neither size
        // buffers nor make an empty list look full.
        const std::string stored = doc.Get(kDefaults, kEntries, "");
        const int keys = static_cast<int>(std::min<size_t>(doc.Keys(kIndex).size(), MaxIniDBRecords));
        db->NumRecords = keys;
        db->DamagedCount.clear();
        if (ProfileInt(stored, 0) != keys && !(stored.empty() && keys == 0)) db->DamagedCount = stored.empty() ? "(missing)" : stored;
        for (size_t i = 0; i < db->Fields.size(); ++i) {
            const IniDBFieldDef& f = db->Fields[i];
            if (f.IsKey) continue;
            size_t off = FieldOffsetAt(db, i);
            if (f.IsString) PutCString(db->DefaultsRecord, off, f.Width, doc.Get(kDefaults, f.Name, ""));
            else PutLE(db->DefaultsRecord, off, ProfileInt(doc.Get(kDefaults, f.Name, ""), 0));
        }
        db->Prepared = true;
        return 0;
    }
    // A new file: an empty "Index" section and the count.
    doc.Set(kIndex, "None", "None");
    doc.DeleteKey(kIndex, "None");
    doc.Set(kDefaults, kEntries, "0");
    if (SaveDoc(db, doc) != 0) {
        db->DefaultsRecord.clear();
        return ecIniWrite;
    }
    db->NumRecords = 0;
    db->Prepared = true;
    if (defaults) {
        int rc = ChangeIniDBDefaults(db, *defaults);
        if (rc < 0) {
            db->Prepared = false;
            db->DefaultsRecord.clear();
            return rc;
        }
    }
    return 0;
}

bool IniDBKeyExists(PIniDatabase db, const std::string& key) {
    if (!db || !db->Prepared) return false;
    std::shared_ptr<const IniDocument> doc;
    if (SharedDoc(db, doc)) return false;
    return KeyInIndex(*doc, key);
}

int AddIniDBRecord(PIniDatabase db, const std::string& record) {
    if (int rc = CheckReady(db)) return rc;
    if (db->NumRecords >= MaxIniDBRecords) return ecDatabaseFull;
    std::string rec = NormalizedRecord(db, record);
    std::string key = RecordKey(db, rec);
    if (!ValidRecordKey(key)) return ecInvalidIndexKey;
    IniDocument doc;
    if (int rc = LoadDoc(db, doc)) return rc;
    if (KeyInIndex(doc, key)) return ecRecordExists;
    try {
        doc.EraseSection(key);  // a stray section of that name from an earlier failure
        doc.Set(kIndex, key, "#");
        WriteFields(db, doc, key, rec);
        doc.Set(kDefaults, kEntries, std::to_string(db->NumRecords + 1));
    } catch (const platform::Exception&) {
        return ecIniWrite;
    }
    if (int rc = SaveDoc(db, doc)) return rc;
    db->NumRecords += 1;
    return 0;
}

int UpdateIniDBRecord(PIniDatabase db, const std::string& key, const std::string& record) {
    if (int rc = CheckReady(db)) return rc;
    std::string rec = NormalizedRecord(db, record);
    IniDocument doc;
    if (int rc = LoadDoc(db, doc)) return rc;
    if (!KeyInIndex(doc, key)) return ecRecordNotFound;
    std::string newKey = RecordKey(db, rec);
    try {
        if (platform::SameText(newKey, key)) {
            WriteFields(db, doc, key, rec);
        } else {
            // Checked before anything changes: a refused update keeps the old record.
            if (!ValidRecordKey(newKey)) return ecInvalidIndexKey;
            if (KeyInIndex(doc, newKey)) return ecRecordExists;
            doc.DeleteKey(kIndex, key);
            doc.EraseSection(key);
            doc.EraseSection(newKey);
            doc.Set(kIndex, newKey, "#");
            WriteFields(db, doc, newKey, rec);
        }
    } catch (const platform::Exception&) {
        return ecIniWrite;
    }
    return SaveDoc(db, doc);
}

int DeleteIniDBRecord(PIniDatabase db, const std::string& key) {
    if (int rc = CheckReady(db)) return rc;
    IniDocument doc;
    if (int rc = LoadDoc(db, doc)) return rc;
    if (!KeyInIndex(doc, key)) return ecRecordNotFound;
    int count = std::max(0, db->NumRecords - 1);
    doc.DeleteKey(kIndex, key);
    doc.EraseSection(key);
    doc.Set(kDefaults, kEntries, std::to_string(count));
    if (int rc = SaveDoc(db, doc)) return rc;
    db->NumRecords = count;
    return 0;
}

int GetIniDBRecord(PIniDatabase db, const std::string& key, std::string& record) {
    if (int rc = CheckReady(db)) return rc;
    std::shared_ptr<const IniDocument> shared;
    if (int rc = SharedDoc(db, shared)) return rc;
    const IniDocument& doc = *shared;
    if (!KeyInIndex(doc, key)) return ecRecordNotFound;
    record.assign(static_cast<size_t>(db->RecordSize), '\0');
    for (size_t i = 0; i < db->Fields.size(); ++i) {
        const IniDBFieldDef& f = db->Fields[i];
        size_t off = FieldOffsetAt(db, i);
        if (!f.IsString) {
            PutLE(record, off, ProfileInt(doc.Get(key, f.Name, ""), GetLE(db->DefaultsRecord, off)));
        } else if (f.IsKey) {
            PutCString(record, off, f.Width, key);
        } else {
            std::string v = doc.Get(key, f.Name, CStringAt(db->DefaultsRecord, off, f.Width));
            if (v == "#") v.clear();
            PutCString(record, off, f.Width, v);
        }
    }
    return 0;
}

int AllocIniDBKeyBuffer(PIniDatabase db, std::string& buffer, int& size) {
    // Sized from the keys themselves, so that long keys are never cut off.
    size_t need = static_cast<size_t>(db ? db->NumRecords : 0) * 31 + 1;
    if (db && db->Prepared) {
        IniDocument doc;
        if (LoadDoc(db, doc) == 0) {
            size_t n = 1;
            for (const std::string& k : doc.Keys(kIndex)) n += k.size() + 1;
            need = std::max(need, n);
        }
    }
    buffer.assign(need, '\0');
    size = static_cast<int>(need);
    return 0;
}

int GetIniDBKeys(PIniDatabase db, std::string& buffer, int size) {
    if (!db || db->NumRecords == 0) return ecDatabaseEmpty;
    if (!db->Prepared) return ecNotPrepared;
    IniDocument doc;
    if (int rc = LoadDoc(db, doc)) return rc;
    std::string list;
    for (const std::string& k : doc.Keys(kIndex)) {
        list += k;
        list += '\0';
    }
    list += '\0';
    if (list.size() <= 1) return ecIniRead;
    if (static_cast<int>(list.size()) > size) return ecDataTooLarge;  // never cut a key list short
    buffer = list;
    return 0;
}

void FreeIniDBKeyBuffer(PIniDatabase, std::string& buffer, int& size) {
    buffer.clear();
    size = 0;
}

int NumIniDBRecords(PIniDatabase db) { return db ? db->NumRecords : 0; }

std::string NewIniDBRecord(PIniDatabase db) { return std::string(static_cast<size_t>(db->RecordSize), '\0'); }

void SetIniDBString(PIniDatabase db, std::string& record, const std::string& field, const std::string& value) {
    long i = FieldIndexByName(db, field);
    if (i < 0 || !db->Fields[static_cast<size_t>(i)].IsString) return;
    record.resize(static_cast<size_t>(db->RecordSize), '\0');
    PutCString(record, FieldOffsetAt(db, static_cast<size_t>(i)), db->Fields[static_cast<size_t>(i)].Width, value);
}

void SetIniDBInt(PIniDatabase db, std::string& record, const std::string& field, int32_t value) {
    long i = FieldIndexByName(db, field);
    if (i < 0 || db->Fields[static_cast<size_t>(i)].IsString) return;
    record.resize(static_cast<size_t>(db->RecordSize), '\0');
    PutLE(record, FieldOffsetAt(db, static_cast<size_t>(i)), value);
}

std::string GetIniDBString(PIniDatabase db, const std::string& record, const std::string& field) {
    long i = FieldIndexByName(db, field);
    if (i < 0 || !db->Fields[static_cast<size_t>(i)].IsString) return {};
    return CStringAt(NormalizedRecord(db, record), FieldOffsetAt(db, static_cast<size_t>(i)),
                     db->Fields[static_cast<size_t>(i)].Width);
}

int32_t GetIniDBInt(PIniDatabase db, const std::string& record, const std::string& field) {
    long i = FieldIndexByName(db, field);
    if (i < 0 || db->Fields[static_cast<size_t>(i)].IsString) return 0;
    return GetLE(NormalizedRecord(db, record), FieldOffsetAt(db, static_cast<size_t>(i)));
}

// ------------------------------------------------------------------ component

TSioCustomIniDBase::TSioCustomIniDBase() { fieldList_.push_back({"Default", 20, true}); }

TSioCustomIniDBase::~TSioCustomIniDBase() { Close(); }

void TSioCustomIniDBase::SetFileName(const std::string& name) {
    std::string n = platform::TrimRight(name);
    if (n.empty()) return;
    fileName_ = n;
    if (open_) {
        SetOpen(false);
        SetOpen(true);
    }
}

void TSioCustomIniDBase::SetFieldList(const TDBFieldList& list) {
    bool qualifies = false;
    for (const TDBFieldInfo& f : list)
        if (f.IsString && f.MaxLength <= 31) qualifies = true;
    if (!qualifies) CheckIniDBCode(ecBadFieldList);
    bool wasOpen = open_;
    Close();
    fieldList_ = list;
    for (const TDBFieldInfo& f : list)
        if (f.IsString) {
            SetIndexedField(f.FieldName);
            break;
        }
    if (wasOpen) SetOpen(true);
}

void TSioCustomIniDBase::SetIndexedField(const std::string& name) {
    bool ok = false;
    for (const TDBFieldInfo& f : fieldList_)
        if (f.IsString && f.MaxLength <= 31 && platform::SameText(f.FieldName, name)) ok = true;
    if (!ok) CheckIniDBCode(ecBadFieldForIndex);
    indexedField_ = name.substr(0, MaxIniDBFieldName);
    if (open_) {
        SetOpen(false);
        SetOpen(true);
    }
}

void TSioCustomIniDBase::SetSortedIndex(bool sorted) {
    sortedIndex_ = sorted;
    indexStale_ = true;
}

void TSioCustomIniDBase::Close() {
    if (db_) DoneIniDatabase(db_);
    open_ = false;
}

void TSioCustomIniDBase::SetOpen(bool open) {
    if (!open) {
        Close();
        return;
    }
    if (open_) Close();
    db_ = InitIniDatabase(fileName_);
    db_->NewFileMode = newFileMode_;
    try {
        for (const TDBFieldInfo& f : fieldList_) {
            if (f.IsString)
                CheckIniDBCode(AddIniDBStringField(db_, f.FieldName, f.MaxLength,
                                                   platform::SameText(f.FieldName, indexedField_)));
            else
                CheckIniDBCode(AddIniDBIntField(db_, f.FieldName));
        }
        CheckIniDBCode(iPrepareIniDatabase(db_, nullptr));
    } catch (...) {
        Close();
        throw;
    }
    indexStale_ = true;
    open_ = true;
}

void TSioCustomIniDBase::EnsureOpen() {
    if (!open_) SetOpen(true);
}

int TSioCustomIniDBase::GetNumRecords() {
    EnsureOpen();
    return NumIniDBRecords(db_);
}

std::string TSioCustomIniDBase::DamagedCount() {
    EnsureOpen();
    return db_->DamagedCount;
}

const std::vector<std::string>& TSioCustomIniDBase::GetIndex() {
    EnsureOpen();
    if (!indexStale_) return index_;
    index_.clear();
    if (db_->NumRecords > 0) {
        std::string buf;
        int size = 0;
        CheckIniDBCode(AllocIniDBKeyBuffer(db_, buf, size));
        CheckIniDBCode(GetIniDBKeys(db_, buf, size));
        size_t i = 0;
        while (i < buf.size() && buf[i] != '\0') {
            size_t j = buf.find('\0', i);
            index_.push_back(buf.substr(i, j - i));
            i = j + 1;
        }
        if (sortedIndex_)
            std::stable_sort(index_.begin(), index_.end(), [](const std::string& a, const std::string& b) {
                return platform::CompareText(a, b) < 0;
            });
    }
    indexStale_ = false;
    return index_;
}

void TSioCustomIniDBase::GetRecord(const std::string& key, std::string& record) {
    EnsureOpen();
    std::string buf;
    CheckIniDBCode(GetIniDBRecord(db_, key, buf));
    record = FromRoutineLayout(buf);
}

void TSioCustomIniDBase::AddRecord(const std::string& record) {
    EnsureOpen();
    indexStale_ = true;
    CheckIniDBCode(AddIniDBRecord(db_, ToRoutineLayout(record)));
}

void TSioCustomIniDBase::UpdateRecord(const std::string& key, const std::string& record) {
    EnsureOpen();
    indexStale_ = true;
    CheckIniDBCode(UpdateIniDBRecord(db_, key, ToRoutineLayout(record)));
}

void TSioCustomIniDBase::DeleteRecord(const std::string& key) {
    EnsureOpen();
    indexStale_ = true;
    CheckIniDBCode(DeleteIniDBRecord(db_, key));
}

int TSioCustomIniDBase::RecordSize() const {
    int n = 0;
    for (const TDBFieldInfo& f : fieldList_) n += f.IsString ? f.MaxLength + 1 : 4;
    return n;
}

std::string TSioCustomIniDBase::NewRecord() const { return std::string(static_cast<size_t>(RecordSize()), '\0'); }

long TSioCustomIniDBase::FieldOffset(const std::string& field, const TDBFieldInfo** info) const {
    long off = 0;
    for (const TDBFieldInfo& f : fieldList_) {
        if (platform::SameText(f.FieldName, field)) {
            *info = &f;
            return off;
        }
        off += f.IsString ? f.MaxLength + 1 : 4;
    }
    return -1;
}

void TSioCustomIniDBase::SetFieldString(std::string& record, const std::string& field, const std::string& value) const {
    const TDBFieldInfo* f = nullptr;
    long off = FieldOffset(field, &f);
    if (off < 0 || !f->IsString) return;
    record.resize(static_cast<size_t>(RecordSize()), '\0');
    size_t n = std::min<size_t>({value.size(), f->MaxLength, 255});
    record[static_cast<size_t>(off)] = static_cast<char>(n);
    std::memcpy(&record[static_cast<size_t>(off) + 1], value.data(), n);
}

void TSioCustomIniDBase::SetFieldInt(std::string& record, const std::string& field, int32_t value) const {
    const TDBFieldInfo* f = nullptr;
    long off = FieldOffset(field, &f);
    if (off < 0 || f->IsString) return;
    record.resize(static_cast<size_t>(RecordSize()), '\0');
    PutLE(record, static_cast<size_t>(off), value);
}

std::string TSioCustomIniDBase::FieldString(const std::string& record, const std::string& field) const {
    const TDBFieldInfo* f = nullptr;
    long off = FieldOffset(field, &f);
    if (off < 0 || !f->IsString || static_cast<size_t>(off) >= record.size()) return {};
    size_t n = std::min<size_t>(static_cast<unsigned char>(record[static_cast<size_t>(off)]), f->MaxLength);
    n = std::min(n, record.size() - static_cast<size_t>(off) - 1);
    return record.substr(static_cast<size_t>(off) + 1, n);
}

int32_t TSioCustomIniDBase::FieldInt(const std::string& record, const std::string& field) const {
    const TDBFieldInfo* f = nullptr;
    long off = FieldOffset(field, &f);
    if (off < 0 || f->IsString || static_cast<size_t>(off) + 4 > record.size()) return 0;
    return GetLE(record, static_cast<size_t>(off));
}

std::string TSioCustomIniDBase::ToRoutineLayout(const std::string& record) const {
    std::string out;
    for (const TDBFieldInfo& f : fieldList_) {
        if (f.IsString) {
            std::string field(static_cast<size_t>(f.MaxLength) + 1, '\0');
            std::string v = FieldString(record, f.FieldName);
            v = v.substr(0, std::min(v.find('\0'), v.size()));
            std::memcpy(&field[0], v.data(), v.size());
            out += field;
        } else {
            std::string field(4, '\0');
            PutLE(field, 0, FieldInt(record, f.FieldName));
            out += field;
        }
    }
    return out;
}

std::string TSioCustomIniDBase::FromRoutineLayout(const std::string& record) const {
    std::string out = NewRecord();
    size_t off = 0;
    for (const TDBFieldInfo& f : fieldList_) {
        if (f.IsString) {
            SetFieldString(out, f.FieldName, CStringAt(record, off, f.MaxLength + 1));
            off += f.MaxLength + 1u;
        } else {
            SetFieldInt(out, f.FieldName, GetLE(record, off));
            off += 4;
        }
    }
    return out;
}

}  // namespace nv
