#include "editor/base/ui_command_processor.h"

#include <gtest/gtest.h>

#include <set>

#include "editor/base/ui_exceptions.h"
#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/input_state.h"
#include "platform/base/virtual_keys.h"
#include "support/test_support.h"

namespace nv {
namespace {

using namespace platform;

constexpr uint8_t S = 2, C = 4, A = 8;

// The modifier keys a test holds down.
class HeldKeys : public InputStateProvider {
public:
    std::set<int> held;
    bool IsKeyDown(int vk) const override { return held.count(vk) > 0; }
    bool MouseButtonsSwapped() const override { return false; }
};

TShiftState State(uint8_t shiftByte) {
    return (shiftByte & S ? ShiftStateShift : TShiftState{}) + (shiftByte & C ? ShiftStateCtrl : TShiftState{}) +
           (shiftByte & A ? ShiftStateAlt : TShiftState{});
}

struct Step {
    uint8_t key;
    uint8_t shift;
    uint16_t result;
};

void RunSteps(TUiCommandProcessor& p, const std::vector<Step>& steps, const std::string& what) {
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(p.TranslateKey(steps[i].key, State(steps[i].shift)), steps[i].result) << what << ", step " << i;
}

TEST(CommandProcessor, BuiltInTablesInOrder) {
    TUiCommandProcessor p;
    ASSERT_EQ(p.Count(), 3);
    const std::tuple<const char*, bool, int> expected[] = {{"Default", true, 64}, {"WordStar", false, 40},
                                                           {"Grid", false, 38}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.Table(i)->TableName(), std::get<0>(expected[i]));
        EXPECT_EQ(p.Table(i)->Active(), std::get<1>(expected[i]));
        EXPECT_EQ(p.Table(i)->Count(), std::get<2>(expected[i]));
    }
    EXPECT_EQ(p.GetCommandTable("wordstar"), p.Table(1));
    EXPECT_EQ(p.GetCommandTable("None"), nullptr);
}

TEST(CommandProcessor, DefaultTableKeys) {
    TUiCommandProcessor p;
    RunSteps(p,
             {{'Z', C, ccUndo},          {'Z', C | S, ccRedo},      {'A', 0, ccNoCommand},
              {VK_LEFT, 0, ccLeft},      {VK_LEFT, C | S, ccExtWordLeft}, {VK_BACK, S, ccBack},
              {VK_BACK, A, ccRestore},   {VK_RETURN, C, ccNewLine}, {VK_RETURN, 0, ccNoCommand},
              {VK_DELETE, S, ccCut},     {VK_INSERT, C, ccCopy},    {VK_INSERT, S, ccPaste},
              {VK_TAB, C, ccTab},        {'0', C, ccGotoMarker0},   {'9', C, ccGotoMarker9},
              {'5', C | S, ccSetMarker5}, {VK_NEXT, C | S, ccExtBotOfPage}, {VK_UP, C, ccNoCommand},
              {VK_SHIFT, 0, ccNoCommand}, {VK_CONTROL, C, ccNoCommand}, {VK_CAPITAL, 0, ccNoCommand},
              {'X', C, ccCut},           {'S', C, ccNoCommand}},
             "Default");
    // The key code is the low byte of the virtual key.
    EXPECT_EQ(p.TranslateKey(0x100 | 'Z', State(C)), ccUndo);
}

TEST(CommandProcessor, WordStarSequences) {
    TUiCommandProcessor p;
    p.GetCommandTable("WordStar")->SetActive(true);
    const std::vector<std::pair<const char*, std::vector<Step>>> cases = {
        {"Default first", {{'X', C, ccCut}, {'C', C, ccCopy}, {'Z', C, ccUndo}}},
        {"WordStar singles", {{'S', C, ccLeft}, {'E', C, ccUp}, {'T', C, ccDelWord}, {'W', C, ccScrollUp}}},
        {"pair, plain second", {{'Q', C, ccSequencePending}, {'S', 0, ccHome}, {'S', 0, ccNoCommand}}},
        {"pair, Ctrl second", {{'Q', C, ccSequencePending}, {'S', C, ccHome}, {'S', C, ccLeft}}},
        {"pair, Shift second", {{'Q', C, ccSequencePending}, {'S', S, ccBadSequence}, {'S', C, ccLeft}}},
        {"pair, Alt second", {{'Q', C, ccSequencePending}, {'S', A, ccBadSequence}}},
        {"pair, Ctrl+Shift second", {{'Q', C, ccSequencePending}, {'D', C | S, ccBadSequence}}},
        {"pair, unknown second", {{'Q', C, ccSequencePending}, {'J', 0, ccBadSequence}, {'J', 0, ccNoCommand}}},
        {"modifier while pending",
         {{'Q', C, ccSequencePending}, {VK_SHIFT, S, ccSequencePending}, {VK_CONTROL, C, ccSequencePending},
          {'Y', 0, ccDelEol}}},
        {"markers", {{'K', C, ccSequencePending}, {'9', C, ccSetMarker9}, {'Q', C, ccSequencePending},
                     {'0', 0, ccGotoMarker0}, {'K', C, ccSequencePending}, {'9', A, ccBadSequence}}},
        {"literal next key",
         {{'P', C, ccCtrlChar}, {'S', C, ccNoCommand}, {'S', C, ccLeft}, {'P', C, ccCtrlChar},
          {VK_SHIFT, S, ccNoCommand}, {'Q', C, ccNoCommand}, {'Q', C, ccSequencePending}, {'L', 0, ccRestore}}},
    };
    for (const auto& [what, steps] : cases) {
        p.ResetState();
        RunSteps(p, steps, what);
    }
    p.ResetState();
    EXPECT_EQ(p.TranslateKey('Q', State(C)), ccSequencePending);
    EXPECT_EQ(p.SequenceState(), 1);
    p.ResetState();  // a focus change forgets the pending key
    EXPECT_EQ(p.TranslateKey('S', {}), ccNoCommand);
}

TEST(CommandProcessor, TranslateUsingSearchesNamedTablesOnly) {
    TUiCommandProcessor p;
    auto msg = [](uint16_t vk) { return TWMKey{vk, 0}; };
    auto held = std::make_shared<HeldKeys>();
    auto old = SetInputStateProvider(held);
    held->held = {VK_CONTROL};
    EXPECT_EQ(p.TranslateUsing({"Grid"}, msg('Z')), ccRestore);  // Grid is inactive, yet searched
    EXPECT_EQ(p.TranslateKeyMessage(msg('Z')), ccUndo);
    EXPECT_EQ(p.TranslateUsing({"nosuch", "GRID"}, msg(VK_UP)), ccTopLeftCell);
    EXPECT_EQ(p.TranslateUsing({"wordstar", "grid"}, msg('Q')), ccSequencePending);
    EXPECT_EQ(p.TranslateUsing({"wordstar", "grid"}, msg('D')), ccEnd);
    held->held = {};
    EXPECT_EQ(p.TranslateUsing({"Grid"}, msg(VK_F2)), ccTableEdit);
    EXPECT_EQ(p.TranslateUsing({}, msg(VK_F2)), ccNoCommand);
    held->held = {VK_SHIFT, VK_CONTROL};
    EXPECT_EQ(p.TranslateKeyMessage(msg('Z')), ccRedo);
    held->held = {VK_MENU};
    EXPECT_EQ(p.TranslateKeyMessage(msg(VK_BACK)), ccRestore);
    SetInputStateProvider(old);
}

TEST(CommandProcessor, AddTableMakesNamesUnique) {
    TUiCommandProcessor p;
    const std::pair<const char*, const char*> cases[] = {
        {"Default2", "Default2"}, {"Default", "Default1"}, {"Default", "Default3"}, {"default", "default4"},
        {"Mine", "Mine"},         {"Mine", "Mine1"},       {"Mine1", "Mine2"},     {"X9", "X9"},
        {"X9", "X1"},             {"7", "7"},              {"7", "71"},
    };
    for (auto [name, result] : cases) {
        const int index = p.CreateCommandTable(name, false);
        EXPECT_EQ(p.Table(index)->TableName(), result) << name;
    }
}

TEST(CommandProcessor, AddCommandErrors) {
    TUiCommandProcessor p;
    EXPECT_THROW(p.AddCommand("Missing", {'A', C, 0, 0, ccCut}), ETableNotFound);
    try {
        p.AddCommand("default", {'Z', C, 0, 0, ccCut});  // Ctrl+Z is there, whatever its command
        FAIL();
    } catch (const EDuplicateCommand& e) {
        EXPECT_EQ(e.Message(), "Duplicate command found while adding a new command to the table");
    }
    EXPECT_EQ(p.GetCommandTable("Default")->Count(), 64);
    p.AddCommand("Default", {'Z', C, 'Z', 0, ccCut});  // the same first key with a second key differs
    EXPECT_EQ(p.GetCommandTable("Default")->Count(), 65);
}

TEST(CommandProcessor, TableRecordOperations) {
    TUiCommandTable t;
    EXPECT_EQ(t.TableName(), "(Unknown)");
    EXPECT_TRUE(t.Active());
    EXPECT_EQ(t.AddRec({1, 0, 0, 0, 5}), 0);
    EXPECT_EQ(t.AddRec({2, 0, 0, 0, 6}), 1);
    t.InsertRec(0, {3, 0, 0, 0, 7});
    t.PutRec(2, {2, 0, 0, 0, 9});
    EXPECT_EQ(t.GetRec(2).Cmd, 9);
    EXPECT_EQ(t.IndexOfKeys({1, 0, 0, 0, 99}), 1);  // the command is not compared
    EXPECT_EQ(t.IndexOfKeys({1, 2, 0, 0, 5}), -1);
    t.DeleteRec(0);
    EXPECT_EQ(t.Count(), 2);
    EXPECT_EQ(t.GetRec(0).Key1, 1);
    EXPECT_THROW(t.GetRec(2), Exception);
    EXPECT_THROW(t.GetRec(-1), Exception);
    EXPECT_THROW(t.PutRec(2, {}), Exception);
    EXPECT_THROW(t.InsertRec(3, {}), Exception);
    EXPECT_EQ(TUiCmdRec({37, 4, 81, 128, 0}).KeyCombination(), 0x80510425u);
}

TEST(CommandProcessor, SaveAndLoadTables) {
    test::TempDir dir;
    TUiCommandProcessor p;
    p.SaveCommandTable("default", dir.File("default.tbl"));
    const std::string saved = test::ReadFile(dir.File("default.tbl"));
    EXPECT_EQ(saved.substr(0, 35), "Default\r\n  37   0   0   0    46\r\n  ");
    EXPECT_EQ(saved.find(" 128 "), std::string::npos);  // Default has no key pairs
    p.SaveCommandTable("WordStar", dir.File("ws.tbl"));
    EXPECT_NE(test::ReadFile(dir.File("ws.tbl")).find("\r\n  81   4  83 128    42\r\n"), std::string::npos);
    p.SaveCommandTable("nosuch", dir.File("none.tbl"));
    EXPECT_FALSE(FileExists(dir.File("none.tbl")));

    const int index = p.LoadCommandTable(dir.File("ws.tbl"));
    EXPECT_EQ(p.Table(index)->TableName(), "WordStar1");
    EXPECT_EQ(p.Table(index)->Count(), 40);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(p.Table(index)->GetRec(i), p.Table(1)->GetRec(i));

    // Lone LF line ends and blank lines are read as well.
    test::WriteFile(dir.File("lf.tbl"), "Mine\n 65 4 0 0 8\n\n66  4 0   0  6\n");
    TUiCommandTable t;
    t.LoadFromFile(dir.File("lf.tbl"));
    EXPECT_EQ(t.TableName(), "Mine");
    ASSERT_EQ(t.Count(), 2);
    EXPECT_EQ(t.GetRec(1), (TUiCmdRec{66, 4, 0, 0, 6}));
}

TEST(CommandProcessor, LoadErrorsDiscardTheTable) {
    test::TempDir dir;
    TUiCommandProcessor p;
    const std::pair<const char*, int> cases[] = {
        {"Bad\r\n65 4 0 0\r\n", 106},        // a field missing
        {"Bad\r\n65 4 0 0 x\r\n", 106},      // not a number
        {"Bad\r\n65 4 0 0 8 9\r\n", 106},    // a field too many
        {"Bad\r\n300 4 0 0 8\r\n", 106},     // a key byte out of range
        {"Bad\r\n65 4 0 0 70000\r\n", 106},  // a command out of range
        {"", 100},
    };
    for (auto [text, code] : cases) {
        test::WriteFile(dir.File("bad.tbl"), text);
        try {
            p.LoadCommandTable(dir.File("bad.tbl"));
            ADD_FAILURE() << text;
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Code(), code) << text;
        }
    }
    try {
        p.LoadCommandTable(dir.File("missing.tbl"));
        ADD_FAILURE();
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Code(), 2);
    }
    EXPECT_EQ(p.Count(), 3);
    TUiCommandTable t;
    t.AddRec({1, 0, 0, 0, 1});
    EXPECT_THROW(t.LoadFromFile(dir.File("bad.tbl")), EInOutError);
    EXPECT_EQ(t.Count(), 0);
}

TEST(CommandProcessor, StreamingStoresDifferencesFromBuiltIns) {
    TUiCommandProcessor p;
    const std::string text = TUiCommandProcessor::TableListToText(p.StreamTables());
    EXPECT_EQ(text, "('Default' True () 'WordStar' False () 'Grid' False ())");

    TUiCommandProcessor q;
    q.ReadStreamedTables(TUiCommandProcessor::TableListFromText(text));
    ASSERT_EQ(q.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(q.Table(i)->TableName(), p.Table(i)->TableName());
        EXPECT_EQ(q.Table(i)->Active(), p.Table(i)->Active());
        ASSERT_EQ(q.Table(i)->Count(), p.Table(i)->Count());
        for (int k = 0; k < p.Table(i)->Count(); ++k) EXPECT_EQ(q.Table(i)->GetRec(k), p.Table(i)->GetRec(k));
    }

    // A changed Default: Left deleted, Ctrl+Z remapped, Ctrl+J added; a table of its own.
    TUiCommandTable* d = p.GetCommandTable("Default");
    d->DeleteRec(0);
    d->PutRec(d->IndexOfKeys({'Z', C, 0, 0, 0}), {'Z', C, 0, 0, ccScrollDown});
    d->AddRec({'J', C, 0, 0, ccDelLine});
    const int mine = p.CreateCommandTable("It's mine", true);
    p.Table(mine)->AddRec({'Q', C, 'X', kShift2AnyCtrl, ccHome});
    const auto streamed = p.StreamTables();
    const int32_t left = 37, ctrlZ = 'Z' | C << 8, ctrlJ = 'J' | C << 8;
    EXPECT_EQ(streamed[0].Pairs,
              (std::vector<std::pair<int32_t, int32_t>>{{left, 0}, {ctrlZ, ccScrollDown}, {ctrlJ, ccDelLine}}));
    const int32_t pair = int32_t(0x80580451u);  // negative: Shift2 128 in the top byte
    EXPECT_EQ(streamed[3].Pairs, (std::vector<std::pair<int32_t, int32_t>>{{pair, ccHome}}));
    const std::string changed = TUiCommandProcessor::TableListToText(streamed);
    EXPECT_NE(changed.find("'It''s mine' True (-2141715375 42)"), std::string::npos) << changed;

    TUiCommandProcessor r;
    r.ReadStreamedTables(TUiCommandProcessor::TableListFromText(changed));
    ASSERT_EQ(r.Count(), 4);
    EXPECT_EQ(r.Table(3)->TableName(), "It's mine");
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(r.Table(i)->Count(), p.Table(i)->Count()) << i;
        for (int k = 0; k < p.Table(i)->Count(); ++k) {
            // Changed entries keep their place; added ones come at the end.
            EXPECT_EQ(r.Table(i)->IndexOfKeys(p.Table(i)->GetRec(k)) >= 0, true);
            EXPECT_EQ(r.Table(i)->GetRec(r.Table(i)->IndexOfKeys(p.Table(i)->GetRec(k))), p.Table(i)->GetRec(k));
        }
    }
    r.ResetState();
    EXPECT_EQ(r.TranslateKey('Z', ShiftStateCtrl), ccScrollDown);
    EXPECT_EQ(r.TranslateKey(VK_LEFT, {}), ccNoCommand);

    for (const char* bad : {"", "(", "('Default' True ()", "('Default' Maybe ())", "('Default' True (1))",
                            "('Default' True (1 2)) x", "('Open True ())", "('D' True (99999999999 1))"})
        EXPECT_THROW(TUiCommandProcessor::TableListFromText(bad), EConvertError) << bad;
    EXPECT_TRUE(TUiCommandProcessor::TableListFromText("()").empty());
}

}  // namespace
}  // namespace nv
