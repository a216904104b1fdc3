#pragma once
// Key-to-command translation of the control family: ordered, named tables of
// 6-byte entries (one key, or two keys in sequence, with their modifier
// bytes, mapped to a command number), searched by one processor per
// controller whose sequence state all its controls share.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/virtual_keys.h"

namespace nv {

// Command numbers; the name of command n is text 33768 + n of the family's table.
enum : uint16_t {
    ccNone = 0, ccBack, ccBotOfPage, ccBotRightCell, ccCompleteDate, ccCompleteTime, ccCopy, ccCtrlChar,
    ccCut, ccDec, ccDel, ccDelBol, ccDelEol, ccDelLine, ccDelWord, ccDown, ccEnd, ccExtendDown, ccExtendEnd,
    ccExtendHome, ccExtendLeft, ccExtendPgDn, ccExtendPgUp, ccExtendRight, ccExtendUp, ccExtBotOfPage,
    ccExtFirstPage, ccExtLastPage, ccExtTopOfPage, ccExtWordLeft, ccExtWordRight, ccFirstPage,
    ccGotoMarker0, ccGotoMarker1, ccGotoMarker2, ccGotoMarker3, ccGotoMarker4, ccGotoMarker5, ccGotoMarker6,
    ccGotoMarker7, ccGotoMarker8, ccGotoMarker9, ccHome, ccInc, ccIns, ccLastPage, ccLeft, ccNewLine,
    ccNextPage, ccPageLeft, ccPageRight, ccPaste, ccPrevPage, ccRedo, ccRestore, ccRight, ccScrollDown,
    ccScrollUp, ccSetMarker0, ccSetMarker1, ccSetMarker2, ccSetMarker3, ccSetMarker4, ccSetMarker5,
    ccSetMarker6, ccSetMarker7, ccSetMarker8, ccSetMarker9, ccTab, ccTableEdit, ccTopLeftCell, ccTopOfPage,
    ccUndo, ccUp, ccWordLeft, ccWordRight,
    // Translation results beyond the commands.
    ccNoCommand = 252, ccBadSequence = 254, ccSequencePending = 255,
};

// A second key's modifier byte that matches with or without Ctrl.
constexpr uint8_t kShift2AnyCtrl = 128;

struct TUiCmdRec {
    uint8_t Key1 = 0;
    uint8_t Shift1 = 0;
    uint8_t Key2 = 0;
    uint8_t Shift2 = 0;
    uint16_t Cmd = 0;

    // The four key bytes as one 32-bit value, Key1 lowest.
    uint32_t KeyCombination() const {
        return uint32_t(Key1) | uint32_t(Shift1) << 8 | uint32_t(Key2) << 16 | uint32_t(Shift2) << 24;
    }
    static TUiCmdRec FromKeys(uint32_t keys, uint16_t cmd) {
        return {uint8_t(keys), uint8_t(keys >> 8), uint8_t(keys >> 16), uint8_t(keys >> 24), cmd};
    }
    bool operator==(const TUiCmdRec&) const = default;
};

// A key-down message: the virtual key and the key data word.
struct TWMKey {
    uint16_t CharCode = 0;
    int32_t KeyData = 0;
};

// One table as a form stream holds it: name, active flag and (key
// combination, command) pairs.
struct TUiStreamedTable {
    std::string Name;
    bool Active = true;
    std::vector<std::pair<int32_t, int32_t>> Pairs;
    bool operator==(const TUiStreamedTable&) const = default;
};

class TUiCommandTable {
public:
    TUiCommandTable();
    TUiCommandTable(const TUiCommandTable&) = default;
    TUiCommandTable& operator=(const TUiCommandTable&) = default;

    bool Active() const { return active_; }
    void SetActive(bool on) { active_ = on; }
    const std::string& TableName() const { return name_; }
    void SetTableName(const std::string& name) { name_ = name; }

    int AddRec(const TUiCmdRec& rec);
    void InsertRec(int index, const TUiCmdRec& rec);
    void PutRec(int index, const TUiCmdRec& rec);
    void DeleteRec(int index);
    TUiCmdRec GetRec(int index) const;
    int Count() const { return static_cast<int>(entries_.size()); }
    void Clear() { entries_.clear(); }
    // The index of the first entry with the same four key bytes, or -1.
    int IndexOfKeys(const TUiCmdRec& rec) const;

    // The first line is the table name, every further line five integers:
    // Key1 Shift1 Key2 Shift2 Cmd. Errors raise platform::EInOutError; a
    // failed load leaves the table empty.
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;

    void Assign(const TUiCommandTable& other) { *this = other; }

    // The stored form of the table ("CommandList"): for the built-in names
    // only the differences from the built-in table.
    TUiStreamedTable Stream() const;
    static TUiCommandTable FromStream(const TUiStreamedTable& s);

    // Searches this table for key k with modifier byte s in the given
    // sequence state, updating the state as the search leaves it; 0 when
    // nothing matches.
    uint16_t Search(uint8_t k, uint8_t s, uint8_t& state, uint8_t& pendingKey, uint8_t& pendingShift) const;

private:
    void CheckIndex(int index, bool allowEnd) const;

    bool active_ = true;
    std::vector<TUiCmdRec> entries_;
    std::string name_;
};

// The built-in entries of "Default", "WordStar" or "Grid" (names compared
// ignoring case); nullptr for any other name.
const std::vector<TUiCmdRec>* BuiltInCommandTable(const std::string& name);

class TUiCommandProcessor {
public:
    // Builds "Default" (active), "WordStar" and "Grid" (inactive).
    TUiCommandProcessor();
    virtual ~TUiCommandProcessor();
    TUiCommandProcessor(const TUiCommandProcessor&) = delete;
    TUiCommandProcessor& operator=(const TUiCommandProcessor&) = delete;

    void Assign(const TUiCommandProcessor& other);

    int CreateCommandTable(const std::string& name, bool active);
    // Takes ownership; gives the table a name no other table has.
    void AddTable(std::unique_ptr<TUiCommandTable> table);
    // ETableNotFound / EDuplicateCommand.
    void AddCommand(const std::string& tableName, const TUiCmdRec& rec);
    TUiCommandTable* GetCommandTable(const std::string& name) const;
    TUiCommandTable* Table(int index) const;
    int Count() const { return static_cast<int>(tables_.size()); }
    void Clear();

    virtual int LoadCommandTable(const std::string& fileName);
    virtual void SaveCommandTable(const std::string& tableName, const std::string& fileName) const;

    void ResetState();
    uint8_t SequenceState() const { return state_; }

    // The command for a key-down message with the modifiers held now.
    uint16_t TranslateKeyMessage(const TWMKey& msg);
    // The same with a given shift state (bits of platform/base/virtual_keys.h).
    uint16_t TranslateKey(uint16_t virtualKey, platform::TShiftState shiftState);
    // Searches only the named tables, in the order given, active or not.
    uint16_t TranslateUsing(const std::vector<std::string>& tableNames, const TWMKey& msg);

    // The stored form ("TableList") and its text in a form description.
    std::vector<TUiStreamedTable> StreamTables() const;
    void ReadStreamedTables(const std::vector<TUiStreamedTable>& tables);
    static std::string TableListToText(const std::vector<TUiStreamedTable>& tables);
    // Raises platform::EConvertError on text that is not a table list.
    static std::vector<TUiStreamedTable> TableListFromText(const std::string& text);

private:
    uint16_t Translate(uint8_t k, uint8_t s, const std::vector<const TUiCommandTable*>& tables);

    std::vector<std::unique_ptr<TUiCommandTable>> tables_;
    uint8_t state_ = 0;
    uint8_t pendingKey_ = 0;
    uint8_t pendingShift_ = 0;
};

}  // namespace nv
