#include "platform/serial/serial_port_probe.h"

#include <algorithm>
#include <sys/stat.h>

#include "platform/base/files.h"
#include "platform/base/ini_file.h"
#include "platform/serial/serial_device.h"

namespace nv::platform {

namespace {

constexpr size_t kMaxDevicePath = 255;

// The number after a prefix that is all digits, -1 otherwise.
long NumberAfter(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 || name.size() > prefix.size() + 9)
        return -1;
    long n = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

// A ttyS line without a UART (the kernel makes a fixed number of them)
// reports type 0.
bool HasUart(const std::string& sysTtyRoot, const std::string& name) {
    std::string type;
    if (!ReadFileBytes(IncludeTrailingPathDelimiter(sysTtyRoot) + name + "/type", type)) return false;
    while (!type.empty() && (type.back() == '\n' || type.back() == ' ')) type.pop_back();
    return !type.empty() && type != "0" && type.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

bool SerialDeviceExists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

bool SerialPortDeviceExists(int number) { return SerialDeviceExists(SerialPortPath(number)); }

std::vector<std::string> ListSerialDevices(const std::string& devRoot, const std::string& sysTtyRoot) {
    const std::string dev = IncludeTrailingPathDelimiter(devRoot);
    const char* const prefixes[] = {"ttyS", "ttyUSB", "ttyACM"};
    std::vector<std::pair<long, std::string>> numbered[3];
    for (const std::string& name : ListDirectory(dev)) {
        for (int k = 0; k < 3; ++k) {
            long n = NumberAfter(name, prefixes[k]);
            if (n < 0 || (k == 0 && !HasUart(sysTtyRoot, name))) continue;
            numbered[k].emplace_back(n, dev + name);
        }
    }
    std::vector<std::string> out;
    for (auto& list : numbered) {
        std::sort(list.begin(), list.end());
        for (auto& [n, path] : list) out.push_back(path);
    }
    std::vector<std::string> links = ListDirectory(dev + "serial/by-id");
    std::sort(links.begin(), links.end());
    for (const std::string& name : links) out.push_back(dev + "serial/by-id/" + name);
    return out;
}

std::string SerialDevicePathProblem(const std::string& path) {
    if (path.empty()) return "No device was given";
    if (path[0] != '/') return "The device [" + path + "] is not a full path, such as /dev/ttyUSB0";
    if (path.size() > kMaxDevicePath) return "The device path is longer than 255 characters";
    for (char c : path)
        if (static_cast<unsigned char>(c) < 32 || c == 127) return "The device path holds a control character";
    return "";
}

bool SetSerialPortPath(int number, const std::string& path) {
    if (number < 1 || !SerialDevicePathProblem(path).empty()) return false;
    IniFile ini(IncludeTrailingPathDelimiter(SerialCommonFolder()) + "PORTS.INI");
    IniDocument doc = ini.Load();
    doc.Set("PORTS", "COM" + std::to_string(number), path);
    ini.Save(doc);
    return true;
}

}  // namespace nv::platform
