#include "machine/core/setup_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <variant>

#include "machine/core/machine_definitions.h"
#include "platform/base/strings.h"

namespace nv {
namespace {

// The table is the one list of a machine section's keys: what save writes is
// what import accepts, each key once, and every row that has no stored form
// of its own names the control it fills.
TEST(SetupKeys, SavedKeysAreTheImportAllowListAndEachRowIsComplete) {
    TSetupControls c;
    std::set<std::string> seen;
    for (const auto& [key, value] : SaveSetupKeys(c)) {
        EXPECT_TRUE(IsMachineSectionKey(key)) << key;
        EXPECT_TRUE(seen.insert(platform::UpperCase(key)).second) << key << " saved twice";
    }
    EXPECT_EQ(seen.size(), 150u);
    for (size_t i = 0; i < SetupKeyCount(); ++i) {
        const TSetupKey& k = SetupKeys()[i];
        if (!k.Save || !k.Load) {
            EXPECT_FALSE(std::holds_alternative<std::monostate>(k.Field)) << k.Key;
        }
        if (k.Kind == TSetupKeyKind::skItem) {
            EXPECT_TRUE(k.Items && k.ItemCount > 0) << k.Key;
        }
    }
}

TEST(SetupKeys, NumberedRunsAcceptOnlyTheirNumbers) {
    struct Case {
        const char* key;
        const char* row;  // nullptr: no row
    } cases[] = {{"RFSUBO1", "RFSUBO"}, {"rfsubn21", "RFSUBN"}, {"RFSUBO22", nullptr}, {"RFSUBO0", nullptr},
                 {"RFSUBO01", nullptr}, {"FCOPT9", "FCOPT"},    {"FCOPT10", nullptr},  {"FCOPT", nullptr},
                 {"nmname", "Nmname"},  {"Hdwhand", "HDWHAND"}, {"PVI1", nullptr}};
    for (const Case& t : cases) {
        const TSetupKey* k = FindSetupKey(t.key);
        if (!t.row) {
            EXPECT_EQ(k, nullptr) << t.key;
        } else {
            ASSERT_NE(k, nullptr) << t.key;
            EXPECT_STREQ(k->Key, t.row);
        }
    }
    EXPECT_TRUE(FindSetupKey("DIRLS")->Flags.Contains(TSetupKeyFlag::kfFolder));
    EXPECT_TRUE(FindSetupKey("RMTOVERWRITE")->Flags.Contains(TSetupKeyFlag::kfSensitive));
    EXPECT_FALSE(FindSetupKey("RMTOVERWRITE")->Flags.Contains(TSetupKeyFlag::kfFolder));
}

}  // namespace
}  // namespace nv
