#pragma once
// The keys of a machine section, one row each: the key, the control it fills,
// its stored form and default, the limits a loaded value is held to, whether
// import treats it with care, and its label in the setup report. Load, save,
// the import allow-list and the report all walk this one table, so a new
// setting is one new row.
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "machine/core/setup_store.h"
#include "platform/base/set.h"

namespace nv {

enum class TSetupKeyKind {
    skText,     // the control's text
    skBool,     // a check box: "1" or "0"; any number but 0 reads as checked
    skInt,      // a number, held within Range when one is given
    skIndex,    // a list's item index stored as a number; one outside 0..Count-1 loads Default
    skItem,     // a list's item index stored as the item's text (Items); unknown text selects nothing
    skSpecial,  // a stored form of its own (Load, Save and ReportValue below)
};

enum class TSetupKeyFlag {
    kfFolder,     // a folder: import refuses ".." in it
    kfSensitive,  // decides where received files go or whether they may overwrite: import shows it
    kfPairedWithNext,  // a numbered run saved in turn with the next row's run (A1, B1, A2, B2 ...)
};

// A reader of one section, for the rows with a stored form of their own.
class TSetupKeyReader {
public:
    virtual ~TSetupKeyReader() = default;
    virtual std::string Str(const std::string& key, const std::string& def) const = 0;
    // Missing or empty: def; not a number: def.
    virtual int Int(const std::string& key, int def) const = 0;
    bool Bool(const std::string& key, bool def) const { return Int(key, def ? 1 : 0) != 0; }
};

// The control a row fills; index is the number of a numbered key (1..Count), else 0.
using TSetupField = std::variant<std::monostate, std::string& (*)(TSetupControls&, size_t),
                                 int& (*)(TSetupControls&, size_t), bool& (*)(TSetupControls&, size_t)>;

struct TSetupKey {
    const char* Key;  // for a numbered run the prefix: Key1..KeyCount
    TSetupKeyKind Kind;
    TSetupField Field{};
    const char* Default = "";
    int Count = 0;                       // numbered run of Count keys; 0 a single key
    const TSpinRange* Range = nullptr;    // skInt: the range a loaded value is held to
    int ItemCount = 0;                   // skIndex: the list's length; skItem: the length of Items
    const char* const* Items = nullptr;  // skItem: the stored texts
    size_t MaxLength = 0;                // skText: a loaded text is cut to this length (0 no limit)
    platform::Set<TSetupKeyFlag> Flags{};
    const char* ReportLabel = nullptr;         // the setup report's label (none: not reported by key)
    const char* const* ReportItems = nullptr;  // skIndex: the report's text of each item
    void (*Load)(TSetupControls&, const TSetupKeyReader&) = nullptr;
    std::string (*Save)(const TSetupControls&) = nullptr;
    std::string (*ReportValue)(const TSetupControls&) = nullptr;
};

// The machine folders' default: a folder under the user's home.
std::string DefaultMachineFolder();
// The checked buttons of the number-format group (1..4) and of the arc-type group (1..6, 0 none).
int NumberFormatOf(const TSetupControls& c);
int ArcTypeOf(const TSetupControls& c);

// The number of a numbered key: decimal digits without sign or leading zero, within 1..max.
bool KeyNumberIn(std::string_view digits, int max);

// Every key of a machine section, in the order they are saved.
const TSetupKey* SetupKeys();
size_t SetupKeyCount();
// The row of a key (without regard to case; a numbered key finds its run), or nullptr.
const TSetupKey* FindSetupKey(const std::string& key);

// Loads every row from the reader into the controls, in the saving order
// (FLOW reads HDWHAND too, whose default depends on it).
void LoadSetupKeys(TSetupControls& c, const TSetupKeyReader& r);
// The key/value pairs of the controls, in the saving order.
std::vector<std::pair<std::string, std::string>> SaveSetupKeys(const TSetupControls& c);
// A row's value as the setup report shows it.
std::string SetupKeyReportText(const TSetupKey& key, const TSetupControls& c);

}  // namespace nv
