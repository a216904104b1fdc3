// INI files of 100,000 and 1,000,000 sections (about 1.5 and 16 MB): read
// with their section names, a new key set in every section, every third
// section erased and set again, saved; then the same file through the
// controls' INI store (open, a key written in every section, close). Prints
// the seconds of each step at both sizes and their growth, which stays
// near 10 when each step costs one pass.
#include <chrono>
#include <cstdio>
#include <string>

#include "controls/core/ui_store.h"
#include "platform/base/ini_file.h"
#include "tests/support/test_support.h"

namespace {

double Since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Steps {
    double read = 0, names = 0, set = 0, erase = 0, save = 0, store = 0;
};

Steps Run(const nv::test::TempDir& dir, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "[S" + std::to_string(i) + "]\r\nK=" + std::to_string(i) + "\r\n";
    const std::string path = dir.File("MANY.INI");
    nv::test::WriteFile(path, text);
    Steps s;
    auto t0 = std::chrono::steady_clock::now();
    nv::platform::IniFile file(path);
    nv::platform::IniDocument d = file.Load();
    s.read = Since(t0);
    t0 = std::chrono::steady_clock::now();
    if (d.SectionNames().size() != size_t(n)) std::printf("names lost\n");
    s.names = Since(t0);
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) d.Set("S" + std::to_string(i), "NEW", "1");
    s.set = Since(t0);
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; i += 3) d.EraseSection("S" + std::to_string(i));
    for (int i = 0; i < n; i += 3) d.Set("S" + std::to_string(i), "K", "again");
    s.erase = Since(t0);
    t0 = std::chrono::steady_clock::now();
    file.Save(d);
    s.save = Since(t0);
    t0 = std::chrono::steady_clock::now();
    {
        nv::TUiIniFileStore store;
        store.SetFolder(dir.Path());
        store.SetIniFileName("MANY.INI");
        store.Open();
        for (int i = 0; i < n; ++i) store.WriteString("S" + std::to_string(i), "STORE", "2");
        store.Close();
    }
    s.store = Since(t0);
    return s;
}

}  // namespace

int main() {
    nv::test::TempDir dir;
    const Steps a = Run(dir, 100000), b = Run(dir, 1000000);
    auto row = [](const char* what, double x, double y) {
        std::printf("%-40s 100,000: %7.3f s  1,000,000: %7.3f s  growth %5.1f\n", what, x, y, y / x);
    };
    row("read", a.read, b.read);
    row("section names", a.names, b.names);
    row("a new key in every section", a.set, b.set);
    row("every third section erased and set again", a.erase, b.erase);
    row("save", a.save, b.save);
    row("store: open, write every section, close", a.store, b.store);
    return 0;
}
