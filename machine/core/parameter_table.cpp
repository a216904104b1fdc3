#include "machine/core/parameter_table.h"

#include "machine/core/machine_definitions.h"
#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/ini_file.h"
#include "platform/base/number_format.h"
#include "platform/base/strings.h"

namespace nv {

using namespace platform;

const char* const NoStringValue = "NONE";

namespace {

std::string Key(char kind, int n) { return std::string("PV") + kind + std::to_string(n); }

void ReadTable(const IniDocument& doc, const std::string& section, TMachineParameters& t) {
    for (int i = 1; i <= ParamIntCount; ++i) {
        int v;
        std::string s = Trim(doc.Get(section, Key('I', i), ""));
        if (!s.empty() && TryStrToInt(s, v)) t.PVI[static_cast<size_t>(i)] = v;
    }
    for (int i = 1; i <= ParamRealCount; ++i) {
        double v;
        std::string s = Trim(doc.Get(section, Key('R', i), ""));
        if (!s.empty() && (TryStrToFloat(s, v, '.') || TryStrToFloat(s, v, ','))) t.PVR[static_cast<size_t>(i)] = v;
    }
    for (int i = 1; i <= ParamStringCount; ++i) {
        std::string s = doc.Get(section, Key('S', i), "");
        if (!s.empty()) t.PVS[static_cast<size_t>(i)] = s.substr(0, ParamStringLength);
    }
}

std::string RightAligned(int n, int width) {
    std::string s = std::to_string(n);
    return std::string(s.size() < static_cast<size_t>(width) ? static_cast<size_t>(width) - s.size() : 0, ' ') + s;
}

bool DecimalNumber(const std::string& text, int& value) {
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

std::string ParameterSection(const std::string& machineName) { return machineName; }

std::string LegacyParameterSection(const std::string& machineName) {
    std::string s = machineName;
    size_t cut = s.find_last_of("\\:");
    if (cut != std::string::npos) s = s.substr(cut + 1);
    size_t dot = s.rfind('.');
    if (dot != std::string::npos) s = s.substr(0, dot);
    return s;
}

bool LoadParameters(const std::string& iniPath, const std::string& machineName, TMachineParameters& table) {
    IniDocument doc = IniFile(iniPath).Load();
    std::string section = ParameterSection(machineName);
    std::string legacy = LegacyParameterSection(machineName);
    if (!doc.ValueExists(section, "PVI1") && !legacy.empty() && !SameText(legacy, section) &&
        doc.ValueExists(legacy, "PVI1")) {
        bool owned = false;
        for (const std::string& m : ListMachines(iniPath, false))
            if (SameText(m, legacy)) owned = true;
        if (!owned) section = legacy;
    }
    ReadTable(doc, section, table);
    return true;
}

bool SaveParameters(const std::string& iniPath, const std::string& machineName, const TMachineParameters& table) {
    IniFile file(iniPath);
    IniDocument doc = file.Load();
    std::string section = ParameterSection(machineName);
    for (int i = 1; i <= ParamIntCount; ++i) doc.Set(section, Key('I', i), std::to_string(table.PVI[static_cast<size_t>(i)]));
    for (int i = 1; i <= ParamRealCount; ++i) doc.Set(section, Key('R', i), IniFloatText(table.PVR[static_cast<size_t>(i)]));
    for (int i = 1; i <= ParamStringCount; ++i)
        doc.Set(section, Key('S', i), table.PVS[static_cast<size_t>(i)].substr(0, ParamStringLength));
    file.Save(doc);
    return true;
}

std::string MachineFileText(const TMachineParameters& table) {
    std::string out;
    for (int i = 1; i <= ParamIntCount; ++i)
        out += "I" + RightAligned(i, 5) + " " + std::to_string(table.PVI[static_cast<size_t>(i)]) + "\r\n";
    for (int i = 1; i <= ParamRealCount; ++i)
        out += "R" + RightAligned(i, 5) + " " +
               FloatToStrF(table.PVR[static_cast<size_t>(i)], FloatFormat::ffFixed, 15, 5, '.') + "\r\n";
    for (int i = 1; i <= ParamStringCount; ++i)
        out += "S" + RightAligned(i, 5) + " " + table.PVS[static_cast<size_t>(i)] + "\r\n";
    return out;
}

void WriteMachineFile(const std::string& path, const TMachineParameters& table) {
    int code = 0;
    if (!WriteFileAtomic(path, MachineFileText(table), &code)) throw EInOutError(IoCodeText(code), code);
}

void ApplyMachineFileText(const std::string& text, TMachineParameters& table) {
    size_t i = 0;
    while (i < text.size()) {
        size_t j = i;
        while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
        std::string line = text.substr(i, j - i).substr(0, 80);
        if (j < text.size() && text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ++j;
        i = j + 1;
        if (line.empty()) continue;
        char kind = line[0];
        if (kind != 'I' && kind != 'R' && kind != 'S') continue;
        std::string num;
        for (char c : line.substr(1, 5))
            if (c != ' ' && c != '\t') num += c;
        int n;
        if (!DecimalNumber(num, n)) continue;
        if (n < 1 || n > (kind == 'I' ? ParamIntCount : ParamRealCount)) continue;
        std::string value = line.size() > 7 ? line.substr(7) : "";
        if (kind == 'S') {
            // A NUL ends the string, as it does in the settings file the
            // table is saved to (a NUL there could not be written).
            std::string s = value.substr(0, std::min(value.find('\0'), static_cast<size_t>(ParamStringLength)));
            if (s.find(NoStringValue) != std::string::npos) s = NoStringValue;
            table.PVS[static_cast<size_t>(n)] = s;
            continue;
        }
        double v;
        int code;
        Val(Trim(value), v, code);
        if (code != 0) continue;  // not a number: the line is refused
        float single = static_cast<float>(v);
        if (kind == 'I' && !(single > -2147483648.0f && single < 2147483648.0f)) continue;
        if (kind == 'I') table.PVI[static_cast<size_t>(n)] = static_cast<int32_t>(Trunc(single));
        else table.PVR[static_cast<size_t>(n)] = static_cast<double>(single);
    }
}

void ReadMachineFile(const std::string& path, TMachineParameters& table) {
    std::string bytes;
    int code = 0;
    if (!ReadFileBytes(path, bytes, &code)) throw EInOutError(IoCodeText(code), code);
    ApplyMachineFileText(bytes, table);
    table.PVS[74] = ExtractFileName(path).substr(0, ParamStringLength);
}

}  // namespace nv
