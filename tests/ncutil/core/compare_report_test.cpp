#include "ncutil/core/compare_report.h"

#include <gtest/gtest.h>

namespace nv {
namespace {

TCompareResult Compare(const std::string& newer, const std::string& older, TSourceList& a, TSourceList& b,
                       TCompareOptions o = {false, true, false, true}) {  // adjacent matching lines
    a.SetText(newer);
    b.SetText(older);
    return CompareSources(a, b, o);
}

TEST(CompareReport, WordsRowsAndMessages) {
    TSourceList a(1), b(2);
    TCompareResult r = Compare("A\r\nX1\r\nB\r\nC\r\nM8\r\nD\r\n", "A\r\nX2ZZZZ\r\nB\r\nC\r\nD\r\n", a, b);
    std::vector<TReportRow> rows = ReportRows(r, TDiffLines::Both);
    ASSERT_GE(rows.size(), 4u);
    std::vector<std::string> words;
    for (const TReportRow& row : rows) words.push_back(row.Change);
    EXPECT_EQ(words, (std::vector<std::string>{"", "Replace", "with..", "", "", "Add", ""}));
    EXPECT_EQ(rows[1].Block, " 1");
    EXPECT_EQ(rows[1].Line2, "002");
    EXPECT_EQ(rows[2].Line1, "002");
    EXPECT_EQ(ResultMessage(r, rows, TDiffLines::Both, {}), "  There are 2 differences.");
    EXPECT_EQ(ReportRowText(rows[1]), "  1Replace" + std::string(7 + 4, ' ') + "002  X2ZZZZ");
    // One file's lines: the other file's rows go, the words are whole.
    std::vector<TReportRow> first = ReportRows(r, TDiffLines::FirstOnly);
    for (const TReportRow& row : first) EXPECT_FALSE(row.Line1.empty());
    EXPECT_EQ(first[1].Change, "Replace");

    TCompareResult same = Compare("A\r\n", "a\r\n", a, b, {false, false});
    EXPECT_EQ(ResultMessage(same, ReportRows(same, TDiffLines::Both), TDiffLines::Both, {false, false}),
              "  *** Files are Identical. ***  --- (for options set)");
    EXPECT_EQ(ReportRows(same, TDiffLines::Both).size(), 1u);  // one empty row
    EXPECT_EQ(GroupedNumber(1234567), "1,234,567");
    EXPECT_EQ(GroupedNumber(12), "12");
}

TEST(CompareReport, DifferenceListAndSummaryRebuilt) {
    TSourceList a(1), b(2);
    TCompareResult r = Compare("A\r\nX1\r\nB\r\nQ\r\nC\r\n", "A\r\nX2\r\nB\r\nR\r\nC\r\n", a, b);
    std::string dif = DifferenceListText(ReportRows(r, TDiffLines::Both), "26-Dec-2026 18:00:00", "NEW.NC", "d1",
                                         "OLD.NC", "d2", false);
    EXPECT_EQ(dif.rfind("Source Difference List as of: 26-Dec-2026 18:00:00\r\n\r\nCurrent File:NEW.NC\r\nd1\r\n", 0),
              0u);
    EXPECT_NE(dif.find("\r\n---\r\n"), std::string::npos);
    EXPECT_NE(dif.find("Blk Change File 1 File 2  File 1, NEW.NC compared to...\r\n"), std::string::npos);
    std::vector<std::string> s1 = SummaryStatistics(r, a, b, "NEW.NC", "OLD.NC");
    std::vector<std::string> s2 = SummaryStatistics(r, a, b, "NEW.NC", "OLD.NC");
    EXPECT_EQ(s1, s2);  // each request the same lines, nothing appended
    EXPECT_EQ(s1[0], " Matching Lines: 3");
    EXPECT_EQ(s1[1], " Percent Lines Matching in current file: 60.0");
    // 10 of 100 lines matching: unrelated; 96 of 100: closely matched.
    std::string x, y, z;
    for (int i = 0; i < 100; ++i) {
        x += "L" + std::to_string(i) + "\r\n";
        y += (i % 10 == 0 ? "L" + std::to_string(i) : "Q" + std::to_string(i * 7)) + "\r\n";
        z += (i < 4 ? "Z" + std::to_string(i) : "L" + std::to_string(i)) + "\r\n";
    }
    r = Compare(x, y, a, b);
    EXPECT_EQ(SummaryStatistics(r, a, b, "", "")[2], "THESE TWO FILES SEEM TO BE UNRELATED!");
    r = Compare(x, z, a, b);
    EXPECT_EQ(SummaryStatistics(r, a, b, "", "")[2], "Files are closely matched.");
}

}  // namespace
}  // namespace nv
