#include "ncutil/core/line_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tests/support/test_support.h"

namespace nv {
namespace {

using Lines = std::vector<std::string>;

std::string Join(const Lines& l) {
    std::string s;
    for (const std::string& x : l) s += x + "\r\n";
    return s;
}

// The rows as "kind line1 line2" texts.
TCompareOptions Adjacent() {
    TCompareOptions o;
    o.AdjacentMatches = true;
    return o;
}

std::vector<std::string> Kinds(const Lines& newer, const Lines& older, TCompareOptions o = Adjacent()) {
    TSourceList a(1), b(2);
    a.SetText(Join(newer));
    b.SetText(Join(older));
    TCompareResult r = CompareSources(a, b, o);
    std::vector<std::string> out;
    for (const TDiffRow& row : r.Rows)
        out.push_back(std::string(1, row.Kind) + " " + std::to_string(row.Line1) + " " + std::to_string(row.Line2));
    return out;
}

TEST(LineCompare, SimilarityOfLines) {
    TCompareTextLines c(false, true);
    c.SetLines("G01  X1.0", "G01 X1.0");
    EXPECT_TRUE(c.IsSimilar());
    EXPECT_FALSE(c.AllChunksFound());
    c.SetLines("ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLxxxxxxxx");  // 3 of 5 chunks
    EXPECT_TRUE(c.IsSimilar());
    c.SetLines("ABCDEFGHIJKLMNOPQRST", "ABCDEFGHxxxxxxxxxxxx");  // 2 of 5
    EXPECT_FALSE(c.IsSimilar());
    EXPECT_TRUE(c.TextsEqual("X1 \t", "X1"));
    EXPECT_FALSE(c.TextsEqual("  X1", "X1"));
    EXPECT_FALSE(c.TextsEqual("x1", "X1"));
    TCompareTextLines loose(true, false);
    EXPECT_TRUE(loose.TextsEqual("  x1", "X1"));
}

// The similarity rule as written: pieces of the longer line looked for in
// the other, each found one deleted there (joining its neighbours).
bool PlainSimilar(std::string a, std::string b, bool& all) {
    for (std::string* l : {&a, &b}) l->erase(0, std::min(l->size(), l->find_first_not_of(" ")));
    if (a.size() <= b.size()) std::swap(a, b);
    const size_t c = std::clamp<size_t>(a.size() / 5, 1, 5);
    int hits = 0, pieces = 0;
    for (size_t at = 0; at < a.size(); at += c, ++pieces) {
        const size_t f = b.find(a.substr(at, c));
        if (f != std::string::npos) ++hits, b.erase(f, c);
    }
    all = pieces > 0 && hits == pieces;
    return pieces > 0 && (all || hits * 100 / pieces >= 60);
}

// Long lines take an index of the other line's pieces: on lines of two
// letters (pieces found across every deletion's gap) with changes around
// the threshold, it decides as the rule does.
TEST(LineCompare, LongLinesAreSimilarAsByTheRule) {
    test::XorShift next(0x2545F4914F6CDD1Dull);
    int similar = 0, all = 0;
    for (int k = 0; k < 60; ++k) {
        const std::string letters = k % 3 == 0 ? "AB" : k % 3 == 1 ? "ABC" : "G0123456789XY. ";
        std::string a(2500 + next() % 3000, ' ');
        for (char& ch : a) ch = letters[next() % letters.size()];
        std::string b = a;
        if (k % 5 == 0) {
            // Pieces swapped: every piece is still there.
            const size_t x = 5 * (next() % (b.size() / 5)), y = 5 * (next() % (b.size() / 5));
            for (size_t i = 0; i < 5; ++i) std::swap(b[x + i], b[y + i]);
        } else {
            const int rate = int(next() % 70);  // changes per hundred characters
            for (char& ch : b)
                if (int(next() % 100) < rate) ch = letters[next() % letters.size()];
            if (next() % 2) b.erase(next() % b.size(), next() % 200);
        }
        bool plainAll = false;
        const bool plain = PlainSimilar(a, b, plainAll);
        TCompareTextLines c(false, true);
        c.SetLines(a, b);
        EXPECT_EQ(c.IsSimilar(), plain) << k;
        EXPECT_EQ(c.AllChunksFound(), plainAll) << k;
        similar += plain;
        all += plainAll;
    }
    EXPECT_GT(similar, 5);
    EXPECT_LT(similar, 55);
    EXPECT_GT(all, 0);
}

// Two lines of 2 MB that differ in their last byte are compared in moments
// (deleting each found piece from a copy was quadratic).
TEST(LineCompare, MegabyteLinesAreComparedInMoments) {
    const int status = test::RunBounded(
        [] {
            std::string a;
            for (int i = 0; a.size() < (size_t{2} << 20); ++i) a += "G1 X" + std::to_string(i % 977) + " Y" + std::to_string(i % 1013) + " ";
            std::string b = a;
            b.back() = '#';
            TCompareTextLines c(false, true);
            c.SetLines(a, b);
            if (!c.IsSimilar() || c.AllChunksFound()) throw 1;
        },
        size_t{2} << 30, 30);
    EXPECT_EQ(status, 0);
}

// The index of long lines costs steps in proportion to their length,
// whatever their letters: four times the length, at most about four times
// the steps (sorting the windows, or a window deleted and searched again
// for each piece, grows faster).
TEST(LineCompare, LongLinesCostStepsInProportionToTheirLength) {
    for (const std::string letters : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "A", "AB", "G0123456789XY. "}) {
        SCOPED_TRACE(letters);
        uint64_t steps[2] = {};
        for (int k = 0; k < 2; ++k) {
            test::XorShift next(7);
            std::string a(size_t{128} << (10 + 2 * k), ' ');
            for (char& ch : a) ch = letters[next() % letters.size()];
            std::string b = a;
            for (size_t i = 0; i < b.size(); i += 997) b[i] = 'z';
            TCompareTextLines c(false, true);
            c.SetLines(a, b);
            EXPECT_TRUE(c.IsSimilar());
            EXPECT_FALSE(c.AllChunksFound());
            steps[k] = c.SearchSteps();
        }
        EXPECT_GT(steps[0], uint64_t{128} << 10);
        EXPECT_LE(steps[1], steps[0] * 9 / 2);
    }
}

TEST(LineCompare, Walks) {
    const Lines base = {"%", "O1", "G00 X0", "G01 X1", "G01 X2", "M30"};
    EXPECT_TRUE(Kinds(base, base).empty());
    TCompareOptions all;
    all.AllMatches = true;
    EXPECT_EQ(Kinds(base, base, all).size(), base.size());

    Lines inserted = base;
    inserted.insert(inserted.begin() + 3, "M08");
    EXPECT_EQ(Kinds(inserted, base), (std::vector<std::string>{"= 3 3", "I 4 0", "= 5 4"}));
    EXPECT_EQ(Kinds(base, inserted), (std::vector<std::string>{"= 3 3", "D 0 4", "= 4 5"}));
    // "No matching lines" (as shipped): the difference alone.
    EXPECT_EQ(Kinds(inserted, base, TCompareOptions{}), (std::vector<std::string>{"I 4 0"}));
    EXPECT_EQ(Kinds(base, inserted, TCompareOptions{}), (std::vector<std::string>{"D 0 4"}));

    Lines shifted = base;
    shifted[3] = "  G01 X1";
    EXPECT_EQ(Kinds(shifted, base), (std::vector<std::string>{"= 3 3", "S 0 4", "+ 4 0", "= 5 5"}));
    EXPECT_EQ(Kinds(base, shifted), (std::vector<std::string>{"= 3 3", "S 0 4", "- 4 0", "= 5 5"}));
    TCompareOptions lead = Adjacent();
    lead.ExcludeLeading = true;
    EXPECT_TRUE(Kinds(shifted, base, lead).empty());

    Lines edited = base;
    edited[3] = "G01  X1";
    EXPECT_EQ(Kinds(edited, base)[1], "E 0 4");
    Lines replaced = base;
    replaced[3] = "T5 M6";
    EXPECT_EQ(Kinds(replaced, base)[1], "R 0 4");

    // Tails.
    Lines longer = base;
    longer.push_back("%");
    longer.push_back("%");
    EXPECT_EQ(Kinds(longer, base), (std::vector<std::string>{"A 7 0", "A 8 0"}));
    EXPECT_EQ(Kinds(base, longer), (std::vector<std::string>{"D 0 7", "D 0 8"}));

    // Blank lines labelled.
    TCompareOptions label = Adjacent();
    label.LabelBlankLines = true;
    TSourceList a(1), b(2);
    a.SetText(Join({"A", "", "B", "C"}));
    b.SetText(Join({"A", "B", "C"}));
    TCompareResult r = CompareSources(a, b, label);
    ASSERT_EQ(r.Rows.size(), 3u);
    EXPECT_EQ(r.Rows[1].Text, "{BLANK LINE}");
    EXPECT_EQ(r.DifferenceCount, 1);
    EXPECT_EQ(r.MatchCount, 3);
}

// The changed ranges of each block, as diff_ranges.py prints GNU diff's.
std::string Ranges(const TCompareResult& r) {
    std::map<int, std::pair<std::pair<int, int>, std::pair<int, int>>> blocks;  // block -> old range, new range
    for (const TDiffRow& row : r.Rows) {
        if (row.Block == 0) continue;
        auto& b = blocks[row.Block];
        auto widen = [](std::pair<int, int>& range, int line) {
            if (line == 0) return;
            if (range.first == 0 || line < range.first) range.first = line;
            range.second = std::max(range.second, line);
        };
        widen(b.first, row.Line2);
        widen(b.second, row.Line1);
    }
    std::string out;
    for (auto& [n, b] : blocks)
        out += std::to_string(b.first.first) + "-" + std::to_string(b.first.second) + "/" +
               std::to_string(b.second.first) + "-" + std::to_string(b.second.second) + "\n";
    return out;
}

TEST(LineCompare, AgreesWithGnuDiffOnRealPrograms) {
    test::TempDir dir;
    std::string oracle = std::string(NV_TEST_DIR) + "/nc_oracle.py", ranges = std::string(NV_TEST_DIR) + "/diff_ranges.py";
    std::string out;
    ASSERT_EQ(test::RunProgram({test::Python3(), oracle, "generate", "3000", dir.File("OLD.NC")}, out), 0);
    std::string old = test::ReadFile(dir.File("OLD.NC"));
    Lines lines;
    for (size_t s = 0, e; (e = old.find("\r\n", s)) != std::string::npos; s = e + 2) lines.push_back(old.substr(s, e - s));
    struct Case {
        const char* name;
        std::function<void(Lines&)> edit;
        std::vector<std::string> diffOptions;
        TCompareOptions options;
    };
    TCompareOptions anyCase;
    anyCase.CaseSensitive = false;
    const Case cases[] = {
        {"insertion", [](Lines& l) { l.insert(l.begin() + 1200, {"M08 (COOLANT)", "M09 (OFF)", "G04 P1."}); }, {"-Z"}, {}},
        {"deletion", [](Lines& l) { l.erase(l.begin() + 700, l.begin() + 704); }, {"-Z"}, {}},
        {"change", [](Lines& l) { l[1500] = "T99 M06 (NEW TOOL)"; }, {"-Z"}, {}},
        {"case only", [](Lines& l) { l[900] = "G01 X1.2345 Y6.789 (lower)"; l[901] = "g01 x1.2345 y6.789 (LOWER)"; },
         {"-Z", "-i"}, anyCase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lines edited = lines;
        c.edit(edited);
        if (std::string(c.name) == "case only") {
            // Old holds the upper-case pair, new the mixed-case one.
            lines[900] = "G01 X1.2345 Y6.789 (LOWER)";
            lines[901] = "G01 X1.2345 Y6.789 (LOWER)";
        }
        test::WriteFile(dir.File("OLD.NC"), Join(lines));
        test::WriteFile(dir.File("NEW.NC"), Join(edited));
        std::vector<std::string> argv = {test::Python3(), ranges, dir.File("OLD.NC"), dir.File("NEW.NC")};
        argv.insert(argv.end(), c.diffOptions.begin(), c.diffOptions.end());
        std::string expected;
        ASSERT_EQ(test::RunProgram(argv, expected), 0);
        TSourceList a(1), b(2);
        a.LoadFile(dir.File("NEW.NC"));
        b.LoadFile(dir.File("OLD.NC"));
        EXPECT_EQ(Ranges(CompareSources(a, b, c.options)), expected);
    }
}

}  // namespace
}  // namespace nv
