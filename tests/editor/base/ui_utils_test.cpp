#include "editor/base/ui_utils.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/base/exception.h"
#include "platform/base/input_state.h"
#include "platform/base/virtual_keys.h"

namespace nv {
namespace {

using namespace platform;

class FakeInput : public InputStateProvider {
public:
    std::set<int> held;
    bool swapped = false;
    bool IsKeyDown(int vk) const override { return held.count(vk) > 0; }
    bool MouseButtonsSwapped() const override { return swapped; }
};

TEST(UiUtils, NormalizeNumberText) {
    const std::tuple<const char*, char, const char*> cases[] = {
        {"1,5", ',', "1.5"},     {"-.5", '.', "-0.5"},    {"", '.', "0"},          {"   ", '.', "0"},
        {"5,", ',', "5"},        {"5 ,", ',', "5"},       {".5", '.', "0.5"},      {",5", ',', ",5"},
        {"5.", ',', "5.0"},      {"1E5", '.', "1.00000E5"}, {"1.5E3", '.', "1.500000E3"},
        {"1.2345678901234E5", '.', "1.2345678901234E5"}, {"1 . 5", '.', "1.5"},   {"12", '.', "12"},
        {" 7 ", ',', "7"},       {",", ',', "0"},
    };
    for (auto [in, dc, out] : cases) {
        std::string s = in;
        NormalizeNumberText(s, dc);
        EXPECT_EQ(s, out) << "'" << in << "' with " << dc;
    }
}

TEST(UiUtils, KeyAndMouseStateComeFromTheProvider) {
    auto input = std::make_shared<FakeInput>();
    auto old = SetInputStateProvider(input);
    EXPECT_EQ(GetShiftFlags(), 0);
    EXPECT_EQ(PrimaryMouseButton(), VK_LBUTTON);
    input->held = {VK_SHIFT, VK_MENU};
    EXPECT_EQ(GetShiftFlags(), 2 | 8);
    input->held = {VK_CONTROL};
    EXPECT_EQ(GetShiftFlags(), 4);
    input->swapped = true;
    EXPECT_EQ(PrimaryMouseButton(), VK_RBUTTON);
    SetInputStateProvider(old);
    EXPECT_EQ(GetShiftFlags(), 0);
}

TEST(UiUtils, CalcTextTopMargin) {
    struct Case {
        int textHeight, fontHeight, screen, height;
        bool border, ctl3D, newLook;
        int margin;
    } cases[] = {
        {16, 16, 16, 25, false, false, true, 0},  // room enough
        {16, 16, 16, 17, false, false, true, -1}, // (17-16-2)/2 - (1 mod 2) = 0 - 1
        {16, 16, 16, 14, false, false, true, -2}, // (14-16-2)/2 - (-2 mod 2) = -2
        {16, 16, 16, 25, true, true, true, 1},
        {16, 16, 16, 19, true, true, true, -1},   // (19-16-4)/2 - 1 = 0 - 1
        {16, 16, 16, 19, true, false, true, -1},  // 0 - (3 mod 2)
        {16, 16, 16, 20, true, false, true, 0},   // 0 - 0
        {20, 20, 16, 19, true, true, true, -1},   // m is the smaller height, 16
        {12, 12, 16, 19, true, true, true, 1},    // m = 12 leaves room
        {16, 18, 16, 25, true, true, false, 3},   // (25-18-1)/2
        {16, 18, 16, 25, false, true, false, 4},  // + 1 without a border
        {16, 18, 16, 13, true, true, false, -5},  // (13-18-1)/2 - 2 = -3 - 2
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalcTextTopMargin({c.textHeight, c.fontHeight}, c.screen, c.border, c.height, c.ctl3D, c.newLook),
                  c.margin)
            << c.height << " " << c.border << c.ctl3D << c.newLook;
}

TEST(UiUtils, Words) {
    const TCharSet delims = MakeCharSet(" ,");
    EXPECT_EQ(CountWords("  one, two,,three ", delims), 3);
    EXPECT_EQ(CountWords("", delims), 0);
    EXPECT_EQ(CountWords(" ,, ", delims), 0);
    EXPECT_EQ(WordPosition(2, "  one, two,,three ", delims), 8);
    EXPECT_EQ(WordPosition(4, "  one, two,,three ", delims), 0);
    EXPECT_EQ(WordPosition(0, "one", delims), 0);
    EXPECT_EQ(ExtractNthWord(3, "  one, two,,three ", delims), "three");
    EXPECT_EQ(ExtractNthWord(1, "one", delims), "one");
    EXPECT_EQ(ExtractNthWord(2, "one", delims), "");
    EXPECT_EQ(IntMin(-3, 2), -3);
    EXPECT_EQ(IntMax(-3, 2), 2);
    EXPECT_EQ(CompareWordValues(1, 65535), -65534);
    uint32_t v = 0xFFFFFFF0u;
    IncByWord(v, 0x20);
    EXPECT_EQ(v, 0x10u);
    DecByWord(v, 0xFFFF);
    EXPECT_EQ(v, 0x10u - 0xFFFFu);
}

TEST(UiUtils, UniqueComponentNames) {
    std::set<std::string> names = {"EditLabel1", "EditLabel2"};
    auto exists = [&](const std::string& n) { return names.count(n) > 0; };
    EXPECT_EQ(MakeUniqueComponentName(exists, "EditLabel"), "EditLabel3");
    EXPECT_EQ(MakeUniqueComponentName(exists, "Other"), "Other1");
    EXPECT_EQ(MakeUniqueComponentName(exists, "_x9"), "_x91");
    for (const char* bad : {"", "9abc", "my label", "a-b"}) {
        try {
            MakeUniqueComponentName(exists, bad);
            ADD_FAILURE() << bad;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), std::string("''") + bad + "'' is not a valid component name");
        }
    }
}

TEST(UiUtils, RotatedFont) {
    TUiFontDesc f{"Arial", -13, true, true, false, true, TUiFontPitch::fpFixed};
    const TUiLogFont lf = CreateRotatedFont(f, 90);
    EXPECT_EQ(lf.Escapement, 900);
    EXPECT_EQ(lf.Orientation, 0);
    EXPECT_EQ(lf.Weight, 700);
    EXPECT_EQ(lf.Height, -13);
    EXPECT_EQ(lf.Width, 0);
    EXPECT_TRUE(lf.Italic);
    EXPECT_FALSE(lf.Underline);
    EXPECT_TRUE(lf.StrikeOut);
    EXPECT_EQ(lf.PitchAndFamily, 1);
    EXPECT_EQ(lf.CharSet, 1);
    EXPECT_EQ(lf.FaceName, "Arial");
    f.Bold = false;
    f.Pitch = TUiFontPitch::fpVariable;
    EXPECT_EQ(CreateRotatedFont(f, -45).Weight, 400);
    EXPECT_EQ(CreateRotatedFont(f, -45).Escapement, -450);
    EXPECT_EQ(CreateRotatedFont(f, 0).PitchAndFamily, 2);
}

TEST(UiUtils, ShortenPathToWidth) {
    auto chars = [](const std::string& s) { return int(s.size()) * 7; };  // 7 pixels a character
    const std::string win = "C:\\DATA\\PARTS\\MILL\\PART0001.NC";     // 30 characters
    const std::string unix = "/home/cnc/programs/mill/part0001.nc";  // 35 characters
    const std::tuple<std::string, int, std::string> cases[] = {
        {win, 0, win},
        {win, 30 * 7, win},
        {win, 29 * 7, "C:\\DATA\\PARTS\\...\\PART0001.NC"},
        {win, 24 * 7, "C:\\DATA\\...\\PART0001.NC"},
        {win, 18 * 7, "C:\\...\\PART0001.NC"},
        {win, 17 * 7, "C:\\...\\PART000..."},
        {win, 3 * 7, "..."},
        {unix, 30 * 7, "/home/cnc/.../part0001.nc"},
        {unix, 18 * 7, "/.../part0001.nc"},
        {unix, 10 * 7, "/.../pa..."},
        {"part0001.nc", 8 * 7, "part0..."},
    };
    for (const auto& [path, width, out] : cases) EXPECT_EQ(ShortenPathToWidth(path, width, chars), out) << width;
}

}  // namespace
}  // namespace nv
