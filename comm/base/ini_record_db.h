#pragma once
// A small keyed record store kept in one INI file. Each record is a section
// named by its key; section "Index" lists the keys (value "#"), section
// "Defaults" holds "_Entries" (the record count) and each field's default.
//
// Two layers: the routines work on a database descriptor and on records in
// the routine layout (each string field NUL-terminated in maximum length + 1
// bytes, each integer field 4 bytes little-endian) and return 0 or a negative
// code; the component TSioIniDBase takes its fields from a TDBFieldList,
// opens on first use, works on records in the component layout (each string
// a length byte and its characters) and raises the codes as exceptions.
//
// Every change of the file is built in memory and renamed over the old file,
// so a failed write leaves the file as it was.
#include <cstdint>
#include <string>
#include <vector>

#include "comm/base/sio_errors.h"

namespace nv {

enum : int {
    ecKeyTooLong = -7001,
    ecDataTooLarge = -7002,
    ecNoFieldsDefined = -7003,
    ecIniWrite = -7004,
    ecIniRead = -7005,
    ecNoIndexKey = -7006,
    ecRecordExists = -7007,
    ecRecordNotFound = -7008,
    ecInvalidIndexKey = -7009,
    ecDatabaseFull = -7010,
    ecDatabaseEmpty = -7011,
    ecNotPrepared = -7012,
    ecBadFieldList = -7013,
    ecBadFieldForIndex = -7014,
};

constexpr int MaxIniDBRecords = 999;
constexpr int MaxIniDBRecordSize = 65520;
constexpr int MaxIniDBFieldName = 21;

struct IniDBFieldDef {
    std::string Name;
    bool IsString = true;
    int Width = 0;  // string: maximum length + 1; integer: 4
    bool IsKey = false;
};

struct IniDatabase {
    std::string FileName;
    std::vector<IniDBFieldDef> Fields;
    int NumRecords = 0;
    // The "_Entries" text when it disagreed with the index (a damaged count,
    // corrected to the keys the index holds); empty when it was right.
    std::string DamagedCount;
    int RecordSize = 0;
    std::string DefaultsRecord;  // routine layout
    bool Prepared = false;
    unsigned NewFileMode = 0644;  // mode of a file the database creates
};
using PIniDatabase = IniDatabase*;

// A bare file name (no folder) names a file in the configuration folder,
// where the original platform kept bare profile names.
PIniDatabase InitIniDatabase(const std::string& fileName);
void DoneIniDatabase(PIniDatabase& db);
int AddIniDBStringField(PIniDatabase db, const std::string& name, uint16_t maxLen, bool isKey);
int AddIniDBIntField(PIniDatabase db, const std::string& name);
// defaults: a record in the routine layout, or nullptr.
int iPrepareIniDatabase(PIniDatabase db, const std::string* defaults);
int ChangeIniDBDefaults(PIniDatabase db, const std::string& defaults);
int AddIniDBRecord(PIniDatabase db, const std::string& record);
int UpdateIniDBRecord(PIniDatabase db, const std::string& key, const std::string& record);
int DeleteIniDBRecord(PIniDatabase db, const std::string& key);
int GetIniDBRecord(PIniDatabase db, const std::string& key, std::string& record);
// A buffer large enough for every key of the file, each NUL-terminated, and
// the final NUL.
int AllocIniDBKeyBuffer(PIniDatabase db, std::string& buffer, int& size);
int GetIniDBKeys(PIniDatabase db, std::string& buffer, int size);
void FreeIniDBKeyBuffer(PIniDatabase db, std::string& buffer, int& size);
int NumIniDBRecords(PIniDatabase db);
bool IniDBKeyExists(PIniDatabase db, const std::string& key);

// Routine-layout helpers: a blank record, and field access by name.
std::string NewIniDBRecord(PIniDatabase db);
void SetIniDBString(PIniDatabase db, std::string& record, const std::string& field, const std::string& value);
void SetIniDBInt(PIniDatabase db, std::string& record, const std::string& field, int32_t value);
std::string GetIniDBString(PIniDatabase db, const std::string& record, const std::string& field);
int32_t GetIniDBInt(PIniDatabase db, const std::string& record, const std::string& field);

// ------------------------------------------------------------------ component

struct TDBFieldInfo {
    std::string FieldName;
    uint16_t MaxLength = 20;
    bool IsString = true;
};
using TDBFieldList = std::vector<TDBFieldInfo>;

class TSioCustomIniDBase {
public:
    TSioCustomIniDBase();
    virtual ~TSioCustomIniDBase();
    TSioCustomIniDBase(const TSioCustomIniDBase&) = delete;
    TSioCustomIniDBase& operator=(const TSioCustomIniDBase&) = delete;

    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& name);
    const TDBFieldList& FieldList() const { return fieldList_; }
    void SetFieldList(const TDBFieldList& list);
    const std::string& IndexedField() const { return indexedField_; }
    void SetIndexedField(const std::string& name);
    bool SortedIndex() const { return sortedIndex_; }
    void SetSortedIndex(bool sorted);
    // Mode of a database file this component creates (0644 unless set).
    void SetNewFileMode(unsigned mode) { newFileMode_ = mode; }

    bool Open() const { return open_; }
    void SetOpen(bool open);

    int GetNumRecords();
    // The damaged "_Entries" text the open corrected ("" when none).
    std::string DamagedCount();
    const std::vector<std::string>& GetIndex();
    void GetRecord(const std::string& key, std::string& record);
    void AddRecord(const std::string& record);
    void UpdateRecord(const std::string& key, const std::string& record);
    void DeleteRecord(const std::string& key);

    // Component-layout helpers (no file access).
    int RecordSize() const;
    std::string NewRecord() const;
    void SetFieldString(std::string& record, const std::string& field, const std::string& value) const;
    void SetFieldInt(std::string& record, const std::string& field, int32_t value) const;
    std::string FieldString(const std::string& record, const std::string& field) const;
    int32_t FieldInt(const std::string& record, const std::string& field) const;

private:
    void EnsureOpen();
    void Close();
    std::string ToRoutineLayout(const std::string& record) const;
    std::string FromRoutineLayout(const std::string& record) const;
    long FieldOffset(const std::string& field, const TDBFieldInfo** info) const;

    std::string fileName_ = "DATABASE.INI";
    TDBFieldList fieldList_;
    std::string indexedField_ = "Default";
    bool sortedIndex_ = false;
    unsigned newFileMode_ = 0644;
    PIniDatabase db_ = nullptr;
    bool open_ = false;
    bool indexStale_ = true;
    std::vector<std::string> index_;
};

class TSioIniDBase : public TSioCustomIniDBase {
public:
    using TSioCustomIniDBase::TSioCustomIniDBase;
};

}  // namespace nv
