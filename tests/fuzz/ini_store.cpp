// The INI store and the property filer: a stored settings file of any
// bytes, opened by the store and read back into a component that publishes
// one property of every kind (a string list with its stored count included).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "controls/core/ui_data_filer.h"
#include "controls/core/ui_store.h"
#include "fuzz_target.h"
#include "platform/base/exception.h"

namespace {

struct Part : nv::IUiPublished {
    int count = 0;
    bool on = false;
    char letter = 'a';
    int style = 0;
    uint32_t options = 0;
    double ratio = 0;
    std::string text;
    std::vector<std::string> lines;
    int color = 0;
    std::vector<Part>* pages = nullptr;
    std::string PublishedName() const override { return "Part1"; }
    void PublishProperties(nv::TUiPropertyRegistry& r) override {
        r.Integer("Count", [this] { return count; }, [this](int v) { count = v; });
        r.Boolean("On", [this] { return on; }, [this](bool v) { on = v; });
        r.Char("Letter", [this] { return letter; }, [this](char c) { letter = c; });
        r.Enumeration("Style", {"msNormal", "msSplit"}, [this] { return style; }, [this](int v) { style = v; });
        r.SetOf("Options", {"moA", "moB", "moC"}, [this] { return options; }, [this](uint32_t v) { options = v; });
        r.Float("Ratio", nv::TUiFloatType::ftSingle, [this] { return ratio; }, [this](double v) { ratio = v; });
        r.Float("Money", nv::TUiFloatType::ftCurrency, [this] { return ratio; }, [this](double v) { ratio = v; });
        r.String("Text", [this] { return text; }, [this](const std::string& s) { text = s; });
        r.Strings("Lines", [this] { return lines; }, [this](const std::vector<std::string>& v) { lines = v; });
        r.Object("Font", [this](nv::TUiPropertyRegistry& f) {
            f.Integer("Color", [this] { return color; }, [this](int v) { color = v; });
        });
    }
};

struct Root : nv::IUiPublishedRoot {
    Part part;
    nv::IUiPublished* FindPublished(const std::string& n) override { return n == "Part1" ? &part : nullptr; }
};

// A folder of this process's own for the settings file.
const std::string& Folder() {
    static const std::string folder = [] {
        std::string t = "/tmp/nv_fuzz_ini_XXXXXX";
        if (!mkdtemp(t.data())) nv::fuzz::Broken("no scratch folder");
        static const std::string made = t;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        return t + "/";
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(Folder() + "FUZZ.INI", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    nv::TUiIniFileStore store;
    store.SetFolder(Folder());
    store.SetIniFileName("FUZZ");
    Root root;
    std::vector<nv::TUiPropertyLine> lines;
    for (const char* p : {"Part1.Count", "Part1.On", "Part1.Letter", "Part1.Style", "Part1.Options", "Part1.Ratio",
                          "Part1.Money", "Part1.Text", "Part1.Lines", "Part1.Font", "Part1.Font.Color", "Nobody.X", ".",
                          "Part1."})
        lines.push_back({p, nullptr});
    try {
        store.Open();
        (void)store.ReadString("Form", "Part1.Text", "");
        (void)store.ReadInteger("Form", "Part1.Count", 7);
        (void)store.ValueExists("Form.Part1.Lines", "Item0");
        nv::FixPropertyNames(root, lines, true);
        nv::TUiDataFiler(&store, "Form").LoadProperties(root, lines);
        if (root.part.lines.size() > size_t(nv::TUiDataFiler::kMaxListCount)) nv::fuzz::Broken("list above its cap");
        store.Close();
    } catch (const nv::platform::Exception&) {
        // A file the store refuses is its answer.
    }
    return 0;
}
