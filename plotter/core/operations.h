#pragma once
// Machining operations: one tool as the NC program uses it. A plot window
// owns a table of 50 slots, stored with its program as the companion ".OPF"
// file (a plain sequence of packed 451-byte little-endian records, reals in
// single precision, short strings as a length byte and 80 bytes), and named
// operations are collected in the shared history file of the same format.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace nv {

constexpr int OperationRecordSize = 451;
constexpr int OperationSlots = 50;
constexpr int16_t NoOperation = -1;

struct TOperationRecord {
    int16_t OpNumber = -1;  // -1: empty slot
    int16_t Reserved1 = -1;
    uint8_t PostFlags = 1;  // bit 0: posted to the solids-verifier export
    uint8_t ColorIndex = 1;
    uint8_t OpType = 1;     // 1 milling, 0 turning, 2 punching
    // Offsets 7..126: thirty single-precision values.
    float ToolNumber = 0, OffsetNumber = 0, ToolDiameter = 0, Feed = 0, FeedMode = 1, Speed = 0,
          SpindleMode = 1, SpindleRange = 1, Coolant = 1, StockAllowance = 0, HomeX = 0, HomeY = 0, HomeZ = 0,
          LatheComp = 0, Reserved15 = 0, Reserved16 = 0, FixtureOffset = 0, ToolShape = 0, CornerRadius = 0,
          ShapeParam1 = 0, ShapeParam2 = 0, ShapeParam3 = 0, ShapeParam4 = 0, ShapeParam5 = 0, ShapeParam6 = 0,
          ShapeParam7 = 0, Reserved27 = 0, Reserved28 = 0, Reserved29 = 0, Reserved30 = 0;
    std::string Description1, Description2, Description3, Reserved4;  // at most 80 bytes each

    bool Empty() const { return OpNumber == -1; }
};

extern const TOperationRecord OperationRecordTemplate;

// One line describing the operation's tool for the printed list
// ("0.5 Diameter Standard End Mill", "Round, 0.5 I.C.", ...).
std::string ToolShapeDescription(const TOperationRecord& op);

void EncodeOperationRecord(const TOperationRecord& r, unsigned char out[OperationRecordSize]);
TOperationRecord DecodeOperationRecord(const unsigned char in[OperationRecordSize]);

class TOperationTable {
public:
    TOperationTable() { ClearOperations(); }

    // Slots are numbered 1..50.
    TOperationRecord& Slot(int n) { return slots_[size_t(n - 1)]; }
    const TOperationRecord& Slot(int n) const { return slots_[size_t(n - 1)]; }
    int UsedCount() const;

    void ClearOperations();
    // Slot of the operation for a tool word (a lathe word is tool * 100 +
    // offset), -1 when none; empty slots are skipped, the lowest slot wins.
    int FindOperationByTool(int toolWord, bool lathe) const;
    // Orders by operation number; empty slots go last.
    void SortOperations();

    // The current operation is kept by its number, so that it stays the same
    // operation when the table is sorted or edited.
    int16_t CurrentOperation() const { return current_; }
    void SetCurrentOperation(int16_t opNumber) { current_ = opNumber; }
    int CurrentSlot() const;  // -1 when none
    int CurrentOperationColor() const;

    // Replaces the table by the file's records; false with the message (the
    // table unchanged) when the file cannot be read, is damaged, or holds more
    // operations than the table. Post flags are kept as stored.
    bool LoadOperationsFile(const std::string& fileName, std::string& error);
    // Writes every used slot in slot order, never half: false with the message.
    bool SaveOperationsFile(const std::string& fileName, std::string& error) const;

private:
    std::array<TOperationRecord, OperationSlots> slots_;
    int16_t current_ = NoOperation;
};

// The history of named operations, one file shared by every program.
class TOperationHistory {
public:
    explicit TOperationHistory(std::string fileName) : fileName_(std::move(fileName)) {}
    const std::string& FileName() const { return fileName_; }
    // Creates the file empty when it is missing.
    bool EnsureHistoryFile(std::string& error);
    // The names of the records in file order, empty names left out.
    std::vector<std::string> ListHistory(std::string& error) const;
    // The first record named exactly so; the template when none.
    TOperationRecord GetSelectedOperation(const std::string& name) const;
    // Leaves out the first record named exactly so.
    bool RemoveFromHistory(const std::string& name, std::string& error);
    // Appends the table's named operations whose names (ignoring case) are not
    // listed yet.
    bool AddActiveOperations(const TOperationTable& table, std::string& error);

private:
    bool ReadAll(std::vector<TOperationRecord>& records, std::string& error) const;
    std::string fileName_;
};

}  // namespace nv
