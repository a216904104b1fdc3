// The keyboard emulator's key maps, read from a real key-map file.
#include "dnc/core/terminal_keyboard.h"

#include <gtest/gtest.h>

#include "platform/base/exception.h"
#include "tests/support/test_support.h"

namespace nv {
namespace {

struct KeyMap {
    KeyMap() {
        test::WriteFile(path,
                        "[Index]\r\nVT100=#\r\nANSI=#\r\n[Defaults]\r\n_Entries=2\r\n"
                        "[VT100]\r\nEMULATOR=VT100\r\nKey1=38,14,\x1b[A\r\nKey2=65,14,mapped a\r\nKey3=112,,F1seq\r\n"
                        "Key4=40,14,first\r\nKey5=40,14,second\r\nKey6=no comma\r\nKey7=13,\r,\n\r\nKey9=9,8,\t\r\n"
                        "[ANSI]\r\nEMULATOR=ANSI\r\nKey1=38,14,\x1b[1A\r\n");
        EXPECT_EQ(InitKeyboardEmulator(path, data), 0);
    }
    ~KeyMap() { DoneKeyboardEmulator(data); }
    TKeyRecord Press(int vk, bool shift = false, bool ctrl = false, bool alt = false) {
        TKeyRecord r;
        r.KeyboardState[16] = shift ? 0x80 : 0;
        r.KeyboardState[17] = ctrl ? 0x81 : 1;  // the low bit is the toggle: 1 still counts as up
        r.KeyboardState[18] = alt ? 0x80 : 0;
        MapKey(data, vk, r);
        return r;
    }
    test::TempDir dir;
    std::string path = dir.File("keys.ini");
    PKeyboardEmulatorData data = nullptr;
};

TEST(TerminalKeyboard, EntriesParseIntoKeyShiftAndSequence) {
    struct Case {
        const char* text;
        int vk, shift;
        const char* sequence;
    };
    const Case cases[] = {
        {"38,14,\x1b[A", 38, 14, "\x1b[A"},
        {"112,,F1", 112, 0, "F1"},
        {"65,only sequence", 65, 0, "only sequence"},
        {"9,8,a,b", 9, 8, "a,b"},
        {"no comma", 0, 0, ""},
        {"66,14,1234567890123456789012345", 66, 14, "12345678901234567890"},
    };
    for (const Case& c : cases) {
        TKeyEntry e = ParseKeyEntry(c.text);
        EXPECT_EQ(e.VirtualKey, c.vk) << c.text;
        EXPECT_EQ(e.ShiftCode, c.shift) << c.text;
        EXPECT_EQ(e.Sequence, c.sequence) << c.text;
    }
    EXPECT_THROW(ParseKeyEntry("x,14,a"), platform::EConvertError);
}

TEST(TerminalKeyboard, KeysMapByEmulationFlagsAndPrecedence) {
    KeyMap m;
    ASSERT_EQ(NumEmulations(m.data), 2);
    ASSERT_EQ(ReadEmulationNames(m.data), 0);
    EXPECT_EQ(EmulationNames(m.data), (std::vector<std::string>{"VT100", "ANSI"}));
    SelectEmulation(m.data, "VT100");
    ASSERT_EQ(LoadKeyTable(m.data), 0);

    TKeyRecord up = m.Press(38);
    EXPECT_TRUE(up.Extended);
    EXPECT_FALSE(up.Found);  // extended keys only with ProcessExtended
    m.data->ProcessExtended = true;
    up = m.Press(38);
    EXPECT_TRUE(up.Found);
    EXPECT_EQ(up.ShiftCode, 14);
    EXPECT_EQ(up.Sequence, "\x1b[A");
    EXPECT_FALSE(m.Press(38, true).Found);  // Shift held: code 6

    EXPECT_FALSE(m.Press(65).Found);  // letters only with ProcessAllKeys
    m.data->ProcessAllKeys = true;
    EXPECT_EQ(m.Press(65).Sequence, "mapped a");

    EXPECT_FALSE(m.Press(112).Found);
    EXPECT_EQ(m.Press(112, true, true, true).Sequence, "F1seq");  // shift code 0
    EXPECT_EQ(m.Press(40).Sequence, "second");                    // the higher number wins
    EXPECT_EQ(m.Press(9, false, true, false).ShiftCode, 12);
    EXPECT_FALSE(m.Press(16, true).Found);  // modifiers are never mapped
    EXPECT_EQ(m.Press(16, true).VirtualKey, 0);

    SelectEmulation(m.data, "ANSI");
    ASSERT_EQ(LoadKeyTable(m.data), 0);
    EXPECT_EQ(m.Press(38).Sequence, "\x1b[1A");
    SelectEmulation(m.data, "Nonesuch");
    EXPECT_EQ(LoadKeyTable(m.data), ecRecordNotFound);
    EXPECT_FALSE(m.Press(38).Found);  // the table was cleared
}

TEST(TerminalKeyboard, AMissingMapFileBecomesAnEmptyDatabase) {
    test::TempDir dir;
    PKeyboardEmulatorData data = nullptr;
    ASSERT_EQ(InitKeyboardEmulator(dir.File("new.ini"), data), 0);
    EXPECT_EQ(NumEmulations(data), 0);
    EXPECT_EQ(ReadEmulationNames(data), ecDatabaseEmpty);
    DoneKeyboardEmulator(data);
    EXPECT_EQ(data, nullptr);
}

}  // namespace
}  // namespace nv
