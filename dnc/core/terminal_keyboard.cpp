#include "dnc/core/terminal_keyboard.h"

#include <algorithm>
#include <cstring>

#include "platform/base/number_format.h"

namespace nv {

namespace {

std::string KeyField(int n) { return "Key" + std::to_string(n); }

bool KeyUp(uint8_t state) { return state == 0 || state == 1; }

}  // namespace

TKeyEntry ParseKeyEntry(const std::string& text) {
    TKeyEntry e;
    size_t comma = text.find(',');
    if (comma == std::string::npos) return e;
    e.VirtualKey = platform::StrToInt(text.substr(0, comma));
    std::string rest = text.substr(comma + 1);
    size_t next = rest.find(',');
    if (next != std::string::npos) {
        if (next >= 1) e.ShiftCode = platform::StrToInt(rest.substr(0, next));
        rest.erase(0, next + 1);
    }
    e.Sequence = rest.substr(0, kKeySequenceMax);
    return e;
}

uint16_t ShiftCodeFromState(const uint8_t* s) {
    uint16_t code = 0;
    if (KeyUp(s[17])) code += 2;
    if (KeyUp(s[18])) code += 4;
    if (KeyUp(s[16])) code += 8;
    return code;
}

int InitKeyboardEmulator(const std::string& fileName, PKeyboardEmulatorData& data) {
    data = nullptr;
    auto* d = new KeyboardEmulatorData;
    d->FileName = fileName;
    d->Db = InitIniDatabase(fileName);
    int rc = d->Db ? AddIniDBStringField(d->Db, "EMULATOR", kEmulationNameMax, true) : ecNotPrepared;
    for (int i = 1; rc == 0 && i <= kKeyMapEntries; ++i) rc = AddIniDBStringField(d->Db, KeyField(i), kKeySequenceMax, false);
    if (rc == 0) rc = iPrepareIniDatabase(d->Db, nullptr);
    if (rc != 0) {
        DoneKeyboardEmulator(d);
        return rc;
    }
    data = d;
    return 0;
}

void DoneKeyboardEmulator(PKeyboardEmulatorData& data) {
    if (!data) return;
    if (data->Db) DoneIniDatabase(data->Db);
    delete data;
    data = nullptr;
}

int NumEmulations(PKeyboardEmulatorData data) { return NumIniDBRecords(data->Db); }

int ReadEmulationNames(PKeyboardEmulatorData data) {
    std::memset(data->Names, 0, sizeof data->Names);
    if (NumIniDBRecords(data->Db) <= 0) return ecDatabaseEmpty;
    std::string buffer;
    int size = 0;
    int rc = AllocIniDBKeyBuffer(data->Db, buffer, size);
    if (rc == 0) rc = GetIniDBKeys(data->Db, buffer, size);
    if (rc == 0) std::memcpy(data->Names, buffer.data(), std::min<size_t>(buffer.size(), 119));
    FreeIniDBKeyBuffer(data->Db, buffer, size);
    return rc;
}

std::vector<std::string> EmulationNames(PKeyboardEmulatorData data) {
    std::vector<std::string> names;
    const char* p = data->Names;
    const char* end = data->Names + 120;
    while (p < end && *p) {
        size_t n = strnlen(p, end - p);
        names.emplace_back(p, n);
        p += n + 1;
    }
    return names;
}

void SelectEmulation(PKeyboardEmulatorData data, const std::string& name) {
    data->Emulation = name.substr(0, kEmulationNameMax);
}

int LoadKeyTable(PKeyboardEmulatorData data) {
    for (TKeyEntry& e : data->Keys) e = {};
    std::string record;
    int rc = GetIniDBRecord(data->Db, data->Emulation, record);
    if (rc != 0) return rc;
    for (int i = 1; i <= kKeyMapEntries; ++i) data->Keys[i - 1] = ParseKeyEntry(GetIniDBString(data->Db, record, KeyField(i)));
    return 0;
}

void MapKey(PKeyboardEmulatorData data, int vk, TKeyRecord& r) {
    r.Found = false;
    r.Extended = false;
    if (vk == 16 || vk == 17 || vk == 18 || vk == 20 || vk == 144) return;
    r.VirtualKey = static_cast<uint16_t>(vk);
    r.ShiftCode = ShiftCodeFromState(r.KeyboardState);
    if ((vk >= 33 && vk <= 40) || (vk >= 112 && vk <= 123)) {
        r.Extended = true;
        if (!data->ProcessExtended) return;
    }
    if (((vk >= 48 && vk <= 57) || (vk >= 65 && vk <= 90)) && !data->ProcessAllKeys) return;
    for (const TKeyEntry& e : data->Keys)
        if (e.VirtualKey == vk && e.ShiftCode == r.ShiftCode) {
            r.Found = true;
            r.Sequence = e.Sequence;
        }
}

}  // namespace nv
