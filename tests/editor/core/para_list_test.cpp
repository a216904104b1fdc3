#include "editor/core/para_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace nv {
namespace {

std::vector<std::string> Paras(const TUiParaList& l) {
    std::vector<std::string> out;
    for (int p = 1; p <= l.ParaCount(); ++p) out.emplace_back(l.ParaText(p));
    return out;
}

std::vector<int> Starts(const TUiParaList& l, int p) {
    const TParaNode* n = l.GetParaNode(p);
    std::vector<int> out;
    for (int i = 0; i < n->wrapCount; ++i) out.push_back(n->WrapStart(i));
    return out;
}

void Append(TUiParaList& l, const std::string& s) { l.AppendPara(s.data(), static_cast<int>(s.size()), false); }

TEST(ParaList, NewListAndAppendedLines) {
    TUiParaList l(nullptr, false, 8192);
    EXPECT_EQ(l.ParaCount(), 1);
    EXPECT_EQ(l.LineCount(), 1);
    EXPECT_EQ(l.ByteCount(), 0);
    Append(l, "A");
    Append(l, "B");
    EXPECT_EQ(Paras(l), (std::vector<std::string>{"A", "B", ""}));
    EXPECT_EQ(l.ByteCount(), 6);
    EXPECT_EQ(l.LineCount(), 3);
}

TEST(ParaList, WrapPoints) {
    struct Case {
        const char* text;
        int wrapColumn;
        int tabSize;
        std::vector<int> starts;
    };
    const Case cases[] = {
        {"aaaa bbbb cccc", 10, 8, {0, 10}},        // the blank stays on the first line
        {"abcdefghijklmn", 10, 8, {0, 10}},        // no break character: hard break
        {"aaaa-bbbbbbbb", 10, 8, {0, 5}},          // after the dash
        {"aaaaaaaaaa-bbb", 10, 8, {0, 11}},        // a dash at the wrap column stays on the line
        {"aaaa      bbbb", 5, 8, {0, 10}},         // the blank run stays, even past the column
        {"aaaa bbbb c\tddddddd", 10, 8, {0, 10, 12}},  // tabs count from their own line's column 1
        {"short", 10, 8, {0}},
        {"aaaaaaaaa    ", 10, 8, {0}},            // only blanks after the break: no empty line
        {"a\tb\tc", 8, 4, {0, 4}},               // a tab's expansion reaches the column
    };
    for (const Case& c : cases) {
        TUiParaList l(nullptr, true, 8192);
        l.SetTabSize(c.tabSize);
        l.SetWrapColumn(c.wrapColumn);
        Append(l, c.text);
        EXPECT_EQ(Starts(l, 1), c.starts) << c.text;
        EXPECT_EQ(l.LineCount(), static_cast<int>(c.starts.size()) + 1) << c.text;
    }
}

TEST(ParaList, LimitsAndJoin) {
    TUiParaList l(nullptr, false, 8192);
    Append(l, "A");
    Append(l, "B");
    l.SetParaLimit(3);
    EXPECT_EQ(l.CheckLimits(0, 1, 3), kEdOk);  // the empty final paragraph is not counted
    EXPECT_EQ(l.InsertPara(nullptr, 1, "C", 1), kEdOk);
    EXPECT_EQ(l.InsertPara(nullptr, 1, "D", 1), kEdParaCountLimit);
    EXPECT_EQ(l.ParaCount(), 4);

    TUiParaList j(nullptr, false, 8192);
    j.SetParaLengthLimit(10);
    Append(j, "123456");
    Append(j, "abcde");
    EXPECT_EQ(j.JoinParas(nullptr, 1, 7), kEdJoinTooLong);
    EXPECT_EQ(Paras(j), (std::vector<std::string>{"123456", "abcde", ""}));
    EXPECT_EQ(j.InsertChars(nullptr, 1, 1, "xxxxx", 5), kEdParaLengthLimit);
    j.SetByteLimit(j.ByteCount() + 1);
    EXPECT_EQ(j.InsertChars(nullptr, 2, 1, "xx", 2), kEdTextSizeLimit);
    EXPECT_EQ(j.InsertChars(nullptr, 2, 1, "x", 1), kEdOk);
    j.SetByteLimit(TUiParaList::kMaxInt);
    j.SetParaLengthLimit(12);
    EXPECT_EQ(j.JoinParas(nullptr, 1, 7), kEdOk);
    EXPECT_EQ(Paras(j), (std::vector<std::string>{"123456xabcde", ""}));
    TUiParaList k(nullptr, false, 8192);
    Append(k, "G01");
    Append(k, "X1");
    EXPECT_EQ(k.JoinParas(nullptr, 1, 6), kEdOk);  // a gap past the end is filled with blanks
    EXPECT_EQ(Paras(k), (std::vector<std::string>{"G01  X1", ""}));
    EXPECT_EQ(k.ByteCount(), 7 + 2);
}

TEST(ParaList, InsertPadsAndSplitTrims) {
    TUiParaList l(nullptr, false, 8192);
    Append(l, "ABCDE");
    l.InsertChars(nullptr, 1, 10, "X", 1);
    EXPECT_EQ(std::string(l.ParaText(1)), "ABCDE    X");
    EXPECT_EQ(l.ByteCount(), 10 + 2);

    TUiParaList s(nullptr, false, 8192);
    Append(s, "G01 X1.   Y2.");
    int indent = 0;
    EXPECT_EQ(s.SplitPara(nullptr, 1, 11, true, indent, 8), kEdOk);
    EXPECT_EQ(Paras(s), (std::vector<std::string>{"G01 X1.", "Y2.", ""}));
    s.SplitPara(nullptr, 2, 1, true, indent, 8);  // at position 1: an empty paragraph above
    EXPECT_EQ(Paras(s), (std::vector<std::string>{"G01 X1.", "", "Y2.", ""}));
    indent = 10;
    s.SplitPara(nullptr, 3, 2, false, indent, 8);
    EXPECT_EQ(indent, 3);  // one tab and two blanks
    EXPECT_EQ(std::string(s.ParaText(4)), "\t  2.");
}

TEST(ParaList, MarkersFollowTheText) {
    TUiParaList l(nullptr, false, 8192);
    Append(l, "0123456789");
    Append(l, "abc");
    Append(l, "xyz");
    auto set = [&] {
        l.SetMarker(0, 1, 3);   // inside the run deleted below
        l.SetMarker(1, 1, 8);   // after it
        l.SetMarker(2, 2, 2);
        l.SetMarker(3, 3, 1);
    };
    set();
    l.DeleteChars(nullptr, 1, 2, 4);
    EXPECT_EQ(l.GetMarker(0).p, 0);
    EXPECT_EQ(l.GetMarker(1).pos, 4);
    l.InsertChars(nullptr, 1, 1, "##", 2);
    EXPECT_EQ(l.GetMarker(1).pos, 6);
    int indent = 0;
    l.SplitPara(nullptr, 1, 5, false, indent, 8);  // marker 1 at 6 moves to (2, 2)
    EXPECT_EQ(l.GetMarker(1).p, 2);
    EXPECT_EQ(l.GetMarker(1).pos, 2);
    EXPECT_EQ(l.GetMarker(2).p, 3);
    l.JoinParas(nullptr, 2, l.ParaLength(2) + 1);  // "abc" joins "6789"'s paragraph
    EXPECT_EQ(l.GetMarker(2).p, 2);
    EXPECT_EQ(l.GetMarker(2).pos, 4 + 2);
    EXPECT_EQ(l.GetMarker(3).p, 3);
    l.DeletePara(nullptr, 3);
    EXPECT_EQ(l.GetMarker(3).p, 0);
    l.SetMarker(10, 1, 1);  // ignored
    EXPECT_EQ(l.GetMarker(10).p, 0);
}

TEST(ParaList, ColumnConversions) {
    TUiParaList l(nullptr, false, 8192);
    const std::string s = "G01\tX1";
    const int len = static_cast<int>(s.size());
    struct Case {
        int pos, column;
    };
    for (Case c : {Case{1, 1}, Case{4, 4}, Case{5, 9}, Case{6, 10}, Case{7, 11}, Case{9, 13}})
        EXPECT_EQ(l.PosToColumn(s.data(), len, c.pos), c.column) << c.pos;
    for (Case c : {Case{1, 1}, Case{4, 4}, Case{4, 7}, Case{4, 8}, Case{5, 9}, Case{7, 11}, Case{9, 13}})
        EXPECT_EQ(l.ColumnToPos(s.data(), len, c.column), c.pos) << c.column;
    EXPECT_EQ(l.ExpandedWidth(s.data(), len), 10);
}

TEST(ParaList, InsertLinesTakesEveryLineEnd) {
    TUiParaList l(nullptr, false, 8192);
    Append(l, "start end");
    int p = 1, pos = 7;
    EXPECT_EQ(l.InsertLines(nullptr, p, pos, "A\r\nB\nC\rD"), kEdOk);
    EXPECT_EQ(Paras(l), (std::vector<std::string>{"start A", "B", "C", "Dend", ""}));
    EXPECT_EQ(p, 4);
    EXPECT_EQ(pos, 2);
    int caretP, caretPos;
    EXPECT_TRUE(l.Undo(nullptr, caretP, caretPos));  // one group
    EXPECT_EQ(Paras(l), (std::vector<std::string>{"start end", ""}));
}

// The position cache and the wrap tables must agree with a list built
// afresh from the same text after any sequence of changes.
TEST(ParaList, PositionCacheAndWrapTablesStayExact) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::mt19937 rng(seed);
        TUiParaList l(nullptr, true, 65535);
        l.SetWrapColumn(12);
        for (int i = 0; i < 40; ++i) Append(l, "G01 X" + std::to_string(i) + " Y2.5 F100 (CUT-" + std::to_string(i) + ")");
        for (int step = 0; step < 400; ++step) {
            int p = static_cast<int>(rng() % static_cast<unsigned>(l.ParaCount())) + 1;
            int len = l.ParaLength(p);
            int pos = static_cast<int>(rng() % static_cast<unsigned>(len + 1)) + 1;
            switch (rng() % 6) {
                case 0: l.InsertChars(nullptr, p, pos, "ab cd-ef ", 9); break;
                case 1: l.DeleteChars(nullptr, p, pos, 3); break;
                case 2: { int ind = 0; l.SplitPara(nullptr, p, pos, true, ind, 8); break; }
                case 3: l.JoinParas(nullptr, p, len + 1); break;
                case 4: l.ReplaceChars(nullptr, p, pos, 2, "\tQ", 2); break;
                case 5: {
                    int cp, cpos;
                    if (rng() % 3) l.Undo(nullptr, cp, cpos);
                    else l.Redo(nullptr, cp, cpos);
                    break;
                }
            }
            if (step % 97 == 96) l.SetWrapColumn(l.WrapColumn() == 12 ? 9 : 12);
            // Random probes through the cache, then a check against a fresh list.
            for (int k = 0; k < 3; ++k) {
                int line = static_cast<int>(rng() % static_cast<unsigned>(l.LineCount())) + 1;
                int pp, off;
                l.LineToPara(line, pp, off);
                int back, col;
                l.ParaToLine(pp, off + 1, back, col);
                ASSERT_EQ(back, line) << "step " << step;
            }
            if (step % 50 == 49) {
                TUiParaList fresh(nullptr, true, 0);
                fresh.SetWrapColumn(l.WrapColumn());
                for (int q = 1; q < l.ParaCount(); ++q) Append(fresh, std::string(l.ParaText(q)));
                fresh.InsertChars(nullptr, fresh.ParaCount(), 1, l.ParaText(l.ParaCount()).data(),
                                  l.ParaLength(l.ParaCount()));
                ASSERT_EQ(fresh.LineCount(), l.LineCount());
                int line = 1;
                for (int q = 1; q <= l.ParaCount(); ++q) {
                    ASSERT_EQ(Starts(l, q), Starts(fresh, q)) << "paragraph " << q;
                    ASSERT_EQ(l.FirstLineOfPara(q), line);
                    line += l.GetParaNode(q)->wrapCount;
                }
                int bytes = 0;
                for (int q = 1; q <= l.ParaCount(); ++q) bytes += l.ParaLength(q);
                ASSERT_EQ(l.ByteCount(), bytes + 2 * (l.ParaCount() - 1));
            }
        }
    }
}

// Megabytes of text come from blocks of their own beyond the first slabs:
// every paragraph keeps its own bytes while lines grow out of their buffers
// and new lines take the buffers freed, and the text's memory stays near
// its size.
TEST(ParaList, MegabytesOfTextKeepEveryParagraphApart) {
    TUiParaList l(nullptr, false, 8192);
    auto line = [](int i, const char* word) {  // 30 to 45 bytes
        return "N" + std::to_string(i) + " " + word + " X" + std::to_string(i % 977) + ".5 Y-12.25 F200" +
               std::string(static_cast<size_t>(i % 16), ';');
    };
    const int n = 100000;
    std::vector<std::string> want;
    for (int i = 0; i < n; ++i) {
        want.push_back(line(i, "G01"));
        Append(l, want.back());
    }
    for (int p = 1; p <= n; p += 2) {  // each grows out of its buffer, which goes to the free list
        const int at = static_cast<int>(want[p - 1].find("G01"));
        ASSERT_EQ(l.ReplaceChars(nullptr, p, at + 1, 3, "G00001", 6), kEdOk);
        want[p - 1].replace(static_cast<size_t>(at), 3, "G00001");
    }
    for (int i = n; i < 2 * n; ++i) {  // half of these reuse the freed buffers
        want.push_back(line(i, "G02"));
        Append(l, want.back());
    }
    want.push_back("");
    EXPECT_EQ(Paras(l), want);
    EXPECT_LT(l.MemoryUsed(), static_cast<size_t>(l.ByteCount()) * 4);
}

}  // namespace
}  // namespace nv
