#include "plotter/core/operations.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/strings.h"
#include "shell/maths/wmathlib.h"

namespace nv {

const TOperationRecord OperationRecordTemplate{};

namespace {

constexpr int kStringOffsets[4] = {127, 208, 289, 370};
constexpr int kShortStringLength = 80;
// The history grows with every program saved; a file beyond this is damaged.
constexpr int64_t kHistoryLimit = 200000;

// The thirty single-precision fields at offsets 7..126, in file order.
template <class R, class F>
std::array<F*, 30> Reals(R& r) {
    return {&r.ToolNumber,   &r.OffsetNumber, &r.ToolDiameter, &r.Feed,          &r.FeedMode,
            &r.Speed,        &r.SpindleMode,  &r.SpindleRange, &r.Coolant,       &r.StockAllowance,
            &r.HomeX,        &r.HomeY,        &r.HomeZ,        &r.LatheComp,     &r.Reserved15,
            &r.Reserved16,   &r.FixtureOffset, &r.ToolShape,   &r.CornerRadius,  &r.ShapeParam1,
            &r.ShapeParam2,  &r.ShapeParam3,  &r.ShapeParam4,  &r.ShapeParam5,   &r.ShapeParam6,
            &r.ShapeParam7,  &r.Reserved27,   &r.Reserved28,   &r.Reserved29,    &r.Reserved30};
}

std::string* Strings(TOperationRecord& r, int i) {
    std::string* s[4] = {&r.Description1, &r.Description2, &r.Description3, &r.Reserved4};
    return s[i];
}
const std::string* Strings(const TOperationRecord& r, int i) {
    const std::string* s[4] = {&r.Description1, &r.Description2, &r.Description3, &r.Reserved4};
    return s[i];
}

std::string IoText(const std::string& what, const std::string& name, int code) {
    return what + " \"" + name + "\": " + platform::IoCodeText(code);
}

bool SameNameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return false;
    }
    return true;
}

bool DecodeFile(const std::string& bytes, std::vector<TOperationRecord>& out) {
    if (bytes.size() % OperationRecordSize != 0) return false;
    size_t n = bytes.size() / OperationRecordSize;
    out.reserve(n);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < n; ++i) out.push_back(DecodeOperationRecord(p + i * OperationRecordSize));
    return true;
}

std::string EncodeAll(const std::vector<const TOperationRecord*>& records) {
    std::string bytes(records.size() * OperationRecordSize, '\0');
    auto* p = reinterpret_cast<unsigned char*>(bytes.data());
    for (size_t i = 0; i < records.size(); ++i) EncodeOperationRecord(*records[i], p + i * OperationRecordSize);
    return bytes;
}

}  // namespace

void EncodeOperationRecord(const TOperationRecord& r, unsigned char out[OperationRecordSize]) {
    std::memset(out, 0, OperationRecordSize);
    uint16_t op = uint16_t(r.OpNumber), res = uint16_t(r.Reserved1);
    out[0] = uint8_t(op);
    out[1] = uint8_t(op >> 8);
    out[2] = uint8_t(res);
    out[3] = uint8_t(res >> 8);
    out[4] = r.PostFlags;
    out[5] = r.ColorIndex;
    out[6] = r.OpType;
    const auto reals = Reals<const TOperationRecord, const float>(r);
    for (int i = 0; i < 30; ++i) {
        uint32_t bits;
        std::memcpy(&bits, reals[i], 4);
        for (int k = 0; k < 4; ++k) out[7 + 4 * i + k] = uint8_t(bits >> (8 * k));
    }
    for (int i = 0; i < 4; ++i) {
        const std::string& s = *Strings(r, i);
        size_t n = std::min<size_t>(s.size(), kShortStringLength);
        out[kStringOffsets[i]] = uint8_t(n);
        std::memcpy(out + kStringOffsets[i] + 1, s.data(), n);
    }
}

TOperationRecord DecodeOperationRecord(const unsigned char in[OperationRecordSize]) {
    TOperationRecord r;
    r.OpNumber = int16_t(uint16_t(in[0] | in[1] << 8));
    r.Reserved1 = int16_t(uint16_t(in[2] | in[3] << 8));
    r.PostFlags = in[4];
    r.ColorIndex = in[5];
    r.OpType = in[6];
    const auto reals = Reals<TOperationRecord, float>(r);
    for (int i = 0; i < 30; ++i) {
        uint32_t bits = 0;
        for (int k = 0; k < 4; ++k) bits |= uint32_t(in[7 + 4 * i + k]) << (8 * k);
        std::memcpy(reals[i], &bits, 4);
    }
    for (int i = 0; i < 4; ++i) {
        // A length byte beyond the field is read as the whole field.
        size_t n = std::min<size_t>(in[kStringOffsets[i]], kShortStringLength);
        Strings(r, i)->assign(reinterpret_cast<const char*>(in + kStringOffsets[i] + 1), n);
    }
    return r;
}

int TOperationTable::UsedCount() const {
    return int(std::count_if(slots_.begin(), slots_.end(), [](const auto& r) { return !r.Empty(); }));
}

void TOperationTable::ClearOperations() {
    slots_.fill(OperationRecordTemplate);
    current_ = NoOperation;
}

int TOperationTable::FindOperationByTool(int toolWord, bool lathe) const {
    int tool = lathe ? toolWord / 100 : toolWord;
    int offset = lathe ? toolWord % 100 : 0;
    for (int n = 1; n <= OperationSlots; ++n) {
        const TOperationRecord& r = Slot(n);
        if (r.Empty()) continue;
        if (std::lround(r.ToolNumber) != tool) continue;
        if (lathe && std::lround(r.OffsetNumber) != offset) continue;
        return n;
    }
    return -1;
}

void TOperationTable::SortOperations() {
    std::stable_sort(slots_.begin(), slots_.end(), [](const TOperationRecord& a, const TOperationRecord& b) {
        return uint16_t(a.OpNumber) < uint16_t(b.OpNumber);
    });
}

int TOperationTable::CurrentSlot() const {
    if (current_ == NoOperation) return -1;
    for (int n = 1; n <= OperationSlots; ++n)
        if (Slot(n).OpNumber == current_) return n;
    return -1;
}

int TOperationTable::CurrentOperationColor() const {
    int n = CurrentSlot();
    return n < 0 ? 1 : Slot(n).ColorIndex;
}

bool TOperationTable::LoadOperationsFile(const std::string& fileName, std::string& error) {
    std::string bytes;
    int code = 0;
    if (!platform::ReadFileBytes(fileName, bytes, &code)) {
        error = "Error Opening Operation File";
        return false;
    }
    std::vector<TOperationRecord> records;
    if (!DecodeFile(bytes, records)) {
        error = "The operation file \"" + fileName + "\" is damaged: its size is no whole number of records";
        return false;
    }
    if (records.size() > size_t(OperationSlots)) {
        error = "The operation file \"" + fileName + "\" holds " + std::to_string(records.size()) +
                " operations; at most " + std::to_string(OperationSlots) + " can be loaded";
        return false;
    }
    ClearOperations();
    for (size_t i = 0; i < records.size(); ++i) slots_[i] = records[i];
    return true;
}

bool TOperationTable::SaveOperationsFile(const std::string& fileName, std::string& error) const {
    std::vector<const TOperationRecord*> used;
    for (const auto& r : slots_)
        if (!r.Empty()) used.push_back(&r);
    int code = 0;
    if (!platform::WriteFileAtomic(fileName, EncodeAll(used), &code)) {
        error = IoText("Cannot write the operation file", fileName, code);
        return false;
    }
    return true;
}

bool TOperationHistory::ReadAll(std::vector<TOperationRecord>& records, std::string& error) const {
    records.clear();
    if (!platform::FileExists(fileName_)) return true;
    if (platform::FileSize(fileName_) > kHistoryLimit * OperationRecordSize) {
        error = "The operation history \"" + fileName_ + "\" is too large";
        return false;
    }
    std::string bytes;
    int code = 0;
    if (!platform::ReadFileBytes(fileName_, bytes, &code)) {
        error = IoText("Cannot read the operation history", fileName_, code);
        return false;
    }
    if (!DecodeFile(bytes, records)) {
        error = "The operation history \"" + fileName_ + "\" is damaged: its size is no whole number of records";
        return false;
    }
    return true;
}

bool TOperationHistory::EnsureHistoryFile(std::string& error) {
    if (platform::FileExists(fileName_)) return true;
    int code = 0;
    if (!platform::WriteFileAtomic(fileName_, "", &code)) {
        error = IoText("Cannot create the operation history", fileName_, code);
        return false;
    }
    return true;
}

std::vector<std::string> TOperationHistory::ListHistory(std::string& error) const {
    std::vector<TOperationRecord> records;
    std::vector<std::string> names;
    if (!ReadAll(records, error)) return names;
    for (const auto& r : records)
        if (!r.Description1.empty()) names.push_back(r.Description1);
    return names;
}

TOperationRecord TOperationHistory::GetSelectedOperation(const std::string& name) const {
    std::vector<TOperationRecord> records;
    std::string error;
    if (!name.empty() && ReadAll(records, error))
        for (const auto& r : records)
            if (r.Description1 == name) return r;
    return OperationRecordTemplate;
}

bool TOperationHistory::RemoveFromHistory(const std::string& name, std::string& error) {
    if (name.empty()) return true;
    std::vector<TOperationRecord> records;
    if (!ReadAll(records, error)) return false;
    std::vector<const TOperationRecord*> kept;
    bool removed = false;
    for (const auto& r : records) {
        if (!removed && r.Description1 == name) {
            removed = true;
            continue;
        }
        kept.push_back(&r);
    }
    int code = 0;
    if (!platform::WriteFileAtomic(fileName_, EncodeAll(kept), &code)) {
        error = IoText("Cannot write the operation history", fileName_, code);
        return false;
    }
    return true;
}

bool TOperationHistory::AddActiveOperations(const TOperationTable& table, std::string& error) {
    std::vector<TOperationRecord> records;
    if (!ReadAll(records, error)) return false;
    std::vector<std::string> listed;
    for (const auto& r : records)
        if (!r.Description1.empty()) listed.push_back(r.Description1);
    std::vector<const TOperationRecord*> all;
    for (const auto& r : records) all.push_back(&r);
    size_t before = all.size();
    for (int n = 1; n <= OperationSlots; ++n) {
        const TOperationRecord& r = table.Slot(n);
        if (r.Empty() || r.Description1.empty()) continue;
        bool known = std::any_of(listed.begin(), listed.end(),
                                 [&](const std::string& s) { return SameNameNoCase(s, r.Description1); });
        if (!known) all.push_back(&r);
    }
    if (all.size() == before) return true;
    int code = 0;
    if (!platform::WriteFileAtomic(fileName_, EncodeAll(all), &code)) {
        error = IoText("Cannot write the operation history", fileName_, code);
        return false;
    }
    return true;
}

std::string ToolShapeDescription(const TOperationRecord& op) {
    auto r = [](double v) {
        std::string t;
        FormatReal(true, t, v);
        return t;
    };
    switch (int(std::lround(op.ToolShape))) {
        case 0: {
            const char* style = NearZero(op.CornerRadius) ? "Standard"
                                : op.ToolDiameter / 2 > op.CornerRadius ? "Bull Nose"
                                                                         : "Ball Nose";
            return r(op.ToolDiameter) + " Diameter " + style + " End Mill";
        }
        case 1: return r(op.ToolDiameter) + " Diameter Drill " + r(op.ShapeParam2) + " Tip Angle";
        case 2:
            return r(op.ShapeParam1) + " Degree Diamond, " + r(op.ShapeParam7) + " I.C., " + r(op.ShapeParam2) +
                   " Lead Angle";
        case 3: return "Square, " + r(op.ShapeParam7) + " I.C., " + r(op.ShapeParam2) + " Lead Angle";
        case 4: return "Triangle, " + r(op.ShapeParam7) + " I.C., " + r(op.ShapeParam2) + " Lead Angle";
        case 5: return "Round, " + r(op.ShapeParam7) + " I.C.";
        case 6: return "Threading, " + r(op.ShapeParam1) + " Wide";
        case 7: return "Grooving, " + r(op.ShapeParam1) + " Wide";
        case 8:
            return r(op.ShapeParam4) + " Diameter Drill " + r(op.ShapeParam5) + " Long, " + r(op.ShapeParam1) +
                   " Tip Angle";
        default: return "Tool Shape Not Defined";
    }
}

}  // namespace nv
