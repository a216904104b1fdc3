// The file viewer's line source on real files: line ends, hex lines, pages
// and their reuse, lines found in any order across page boundaries, long
// lines copied whole, sparse files of 2 and 5 GB, a file cut short while it
// is shown, and the open errors.
#include "controls/viewer/file_viewer_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/base/ui_command_processor.h"
#include "platform/base/exception.h"
#include "support/test_support.h"

namespace nv {
namespace {

struct Viewer {
    TUiFileViewerModel m;
    Viewer() { m.SetMetrics(12, 8, kViewerMargin + 80 * 8, 25 * 12); }
    void Open(const std::string& path) {
        m.SetFileName(path);
        m.SetIsOpen(true);
    }
    std::string Line(int64_t n) {
        int len = 0;
        const char* p = m.FetchLine(n, len);
        return std::string(p, static_cast<size_t>(len));
    }
    // Counts the lines the way the end key does.
    int64_t Count() {
        m.ProcessCommand(ccLastPage);
        return m.LineCount();
    }
};

void WriteAt(const std::string& path, int64_t offset, const std::string& bytes) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(FileViewerModel, LinesEndAtCrLfOrCrLf) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"A\rB\r", {"A", "B"}},
        {"A\rB\r\n", {"A", "B", ""}},
        {"A\nB", {"A", "B"}},
        {"A\nB\n", {"A", "B"}},
        {"A\r\nB\r\nC", {"A", "B", "C"}},
        {"A\n\nB\r\rC", {"A", "", "B", "", "C"}},
        {"\n", {""}},
        {std::string("N\0L", 3), {"N L"}},
        {"", {""}},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.File("lines.txt");
        test::WriteFile(path, c.bytes);
        Viewer v;
        v.Open(path);
        EXPECT_EQ(v.m.LineCount(), c.bytes.empty() ? 1 : kLinesUncounted);
        EXPECT_EQ(v.Count(), static_cast<int64_t>(c.lines.size())) << c.bytes;
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(v.Line(static_cast<int64_t>(i)), c.lines[i]) << c.bytes;
        EXPECT_EQ(v.Line(static_cast<int64_t>(c.lines.size())), "");
    }
}

TEST(FileViewerModel, HexLinesShowOffsetsBytesAndCharacters) {
    test::TempDir dir;
    std::string bytes(4096, 'x');
    bytes[0] = '\0';
    bytes[1] = '\t';
    bytes[2] = static_cast<char>(0xE9);
    bytes[3] = 127;
    test::WriteFile(dir.File("page.bin"), bytes);
    Viewer v;
    v.Open(dir.File("page.bin"));
    v.m.SetInHexMode(true);
    EXPECT_EQ(v.m.LineCount(), 256);
    EXPECT_EQ(v.Line(255).substr(0, 8), "00000FF0");
    const std::string first = v.Line(0);
    ASSERT_EQ(first.size(), 75u);
    EXPECT_EQ(first.substr(10, 12), "00 09 E9 7F ");
    EXPECT_EQ(first.substr(59, 5), "...\x7Fx");
    v.m.SetFilterChars(false);
    EXPECT_EQ(v.Line(0).substr(59, 4), "..\xE9\x7F");

    test::WriteFile(dir.File("17.bin"), std::string(16, 'a') + "Q");
    v.Open(dir.File("17.bin"));
    EXPECT_EQ(v.m.LineCount(), 2);  // still in hex mode
    const std::string last = v.Line(1);
    EXPECT_EQ(last, "00000010  51" + std::string(47, ' ') + "Q" + std::string(15, ' '));
    // Back to text: the file's one line.
    v.m.SetInHexMode(false);
    EXPECT_EQ(v.Line(0), std::string(16, 'a') + "Q");
}

TEST(FileViewerModel, PagesAreReusedAndTheirCountClamped) {
    test::TempDir dir;
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "N" + std::to_string(i) + " G01 X" + std::to_string(i) + "\r\n";
    test::WriteFile(dir.File("p.nc"), text);
    Viewer v;
    struct Case {
        int set, got;
    } counts[] = {{1, 2}, {1000, 512}, {40, 40}, {3, 3}};
    for (const Case& c : counts) {
        v.m.SetBufferPageCount(c.set);
        EXPECT_EQ(v.m.BufferPageCount(), c.got);
    }
    v.Open(dir.File("p.nc"));
    for (int round = 0; round < 3; ++round)
        for (int64_t l = 0; l < 20; ++l) EXPECT_EQ(v.Line(l), "N" + std::to_string(l) + " G01 X" + std::to_string(l));
    EXPECT_EQ(v.m.PageReads(), 1);  // one page read, then reused
    // The thumb dragged to the bottom counts the lines and shows the last ones.
    v.m.VScroll(5, v.m.ScrollMax());
    EXPECT_EQ(v.m.LineCount(), 5001);
    EXPECT_EQ(v.m.TopLine(), v.m.MaxTopLine());
    EXPECT_EQ(v.m.ScrollDivisor(), 1);
    EXPECT_EQ(v.Count(), 5001);
    EXPECT_EQ(v.Line(4999), "N4999 G01 X4999");
    EXPECT_EQ(v.Line(5000), "");
}

TEST(FileViewerModel, LinesAreFoundInAnyOrderAcrossPageBoundaries) {
    test::TempDir dir;
    test::XorShift rnd(48);
    std::vector<std::string> lines;
    std::string bytes;
    const char* ends[] = {"\r\n", "\n", "\r"};
    while (bytes.size() < 200000) {
        std::string l(rnd() % 90, 'a');
        for (char& c : l) c = static_cast<char>('a' + rnd() % 26);
        lines.push_back(l);
        // (an empty line ended by LF after a lone CR would read as one CR LF)
        const char* end = ends[rnd() % 3];
        if (l.empty() && !bytes.empty() && bytes.back() == '\r' && end[0] == '\n') end = "\r";
        bytes += l + end;
    }
    if (bytes.compare(bytes.size() - 2, 2, "\r\n") == 0) lines.push_back("");  // a final CR LF opens an empty line
    // A CR LF split by a page boundary is one line end.
    lines.insert(lines.begin(), {std::string(4094, 'p'), "after"});
    bytes = std::string(4094, 'p') + "\r\nafter\r\n" + bytes;
    ASSERT_EQ(bytes[4095], '\n');
    test::WriteFile(dir.File("mixed.txt"), bytes);
    Viewer v;
    v.Open(dir.File("mixed.txt"));
    EXPECT_EQ(v.Line(1), "after");
    for (int i = 0; i < 400; ++i) {
        const size_t n = rnd() % lines.size();
        ASSERT_EQ(v.Line(static_cast<int64_t>(n)), lines[n].substr(0, kViewerLineCut)) << n;
        // a neighbour above and below, as the caret keys ask for them
        if (n > 0) {
            ASSERT_EQ(v.Line(static_cast<int64_t>(n - 1)), lines[n - 1].substr(0, kViewerLineCut)) << n;
        }
        if (n + 1 < lines.size()) {
            ASSERT_EQ(v.Line(static_cast<int64_t>(n + 1)), lines[n + 1].substr(0, kViewerLineCut)) << n;
        }
    }
    EXPECT_EQ(v.Count(), static_cast<int64_t>(lines.size()));
}

TEST(FileViewerModel, LongLinesShowTheirStartButCopyWhole) {
    test::TempDir dir;
    const std::string longLine = std::string(3000, 'L') + "END";
    test::WriteFile(dir.File("long.txt"), "short\r\n" + longLine + "\r\nnext\r\n");
    Viewer v;
    v.Open(dir.File("long.txt"));
    EXPECT_EQ(v.Line(1).size(), static_cast<size_t>(kViewerLineCut));
    v.m.SetSelection(0, 2, 2, 2, true);
    EXPECT_EQ(v.m.SelectionText(), "ort\r\n" + longLine + "\r\nne");
    v.m.MoveCaretTo(1, 0, false);
    v.m.ProcessCommand(ccExtendEnd);  // to the shown end: the whole line
    EXPECT_EQ(v.m.SelectionText(), longLine);
    v.m.SetSelection(1, 10, 1, 20, true);  // inside the shown part: just that
    EXPECT_EQ(v.m.SelectionText(), std::string(10, 'L'));
}

TEST(FileViewerModel, SparseFilesOfTwoAndFiveGigabytesScrollToTheirLastLine) {
    test::TempDir dir;
    struct Case {
        int64_t size;
        std::string hexOffset;
    } cases[] = {{int64_t{2} << 30, "7FFFFFF0"}, {int64_t{5} << 30, "13FFFFFF0"}};
    for (const Case& c : cases) {
        const std::string path = dir.File("sparse.bin");
        test::WriteFile(path, "first\n");
        std::filesystem::resize_file(path, static_cast<uintmax_t>(c.size));
        WriteAt(path, c.size - 16, "\nTHE LAST LINE\r\n");
        Viewer v;
        v.m.SetBufferPageCount(4);
        v.Open(path);
        if (c.size < (int64_t{4} << 30)) {
            // The end key counts the lines (a scan of the whole file, under the busy cursor).
            int busy = 0;
            v.m.OnBusy = [&](bool on) { busy += on ? 1 : 0; };
            v.m.ProcessCommand(ccLastPage);
            EXPECT_GE(busy, 1);
            EXPECT_EQ(v.m.LineCount(), 4) << c.size;  // first, the hole, the last line, the empty line after it
            EXPECT_EQ(v.m.Caret().Line, 3);
            EXPECT_EQ(v.m.TopLine(), v.m.MaxTopLine());
            EXPECT_EQ(v.Line(2), "THE LAST LINE");
            EXPECT_EQ(v.Line(1), std::string(kViewerLineCut, ' '));
        }
        EXPECT_EQ(v.Line(0), "first");
        v.m.SetInHexMode(true);
        EXPECT_EQ(v.m.LineCount(), c.size / 16);
        v.m.ProcessCommand(ccLastPage);
        const std::string last = v.Line(c.size / 16 - 1);
        EXPECT_EQ(last.substr(0, c.hexOffset.size()), c.hexOffset);
        EXPECT_EQ(last.substr(static_cast<size_t>(v.m.HexCharColumn()), 16), ".THE LAST LINE..");
        // a byte search from the far end
        EXPECT_TRUE(v.m.SearchText("last line", vsoBackward | vsoFromEnd));
        EXPECT_EQ(v.m.SelStart().Line, c.size / 16 - 1);
        EXPECT_EQ(v.m.SelStart().Col, v.m.HexCharColumn() + 5);
        EXPECT_EQ(v.m.SelEnd().Col, v.m.HexCharColumn() + 14);
        std::filesystem::remove(path);
    }
}

TEST(FileViewerModel, AFileCutShortWhileShownShowsOnlyWhatIsLeft) {
    test::TempDir dir;
    const std::string path = dir.File("shrinking.nc");
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "LINE " + std::to_string(i) + "\r\n";
    test::WriteFile(path, text);
    Viewer v;
    v.Open(path);
    EXPECT_EQ(v.Count(), 3001);
    EXPECT_EQ(v.Line(2500), "LINE 2500");
    // Another program writes a shorter file in its place.
    test::WriteFile(path, "NEW 0\r\nNEW 1\r\n");
    EXPECT_EQ(v.Line(2500), "");
    EXPECT_EQ(v.Line(0), "NEW 0");
    EXPECT_EQ(v.Line(1), "NEW 1");
    EXPECT_EQ(v.m.FileSize(), 14);
    EXPECT_EQ(v.Count(), 3);
    v.m.SetInHexMode(true);
    EXPECT_EQ(v.m.LineCount(), 1);
    EXPECT_EQ(v.Line(0).substr(59, 16), "NEW 0..NEW 1..  ");
    std::filesystem::resize_file(path, 3);
    EXPECT_EQ(v.Line(0).substr(59, 16), "NEW             ");
}

TEST(FileViewerModel, OpenErrorsLeaveTheViewerClosedAndTheNameIsKeptAsGiven) {
    test::TempDir dir;
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {dir.File("missing.nc"), "Viewer: file not found"},
        {dir.File("nofolder/x.nc"), "Viewer: file not found"},
        {dir.File("file.nc/x"), "Viewer: path not found or invalid file name"},
        {dir.File(""), "Viewer: file access denied"},  // a folder
    };
    test::WriteFile(dir.File("file.nc"), "X");
    for (const Case& c : cases) {
        Viewer v;
        v.m.SetFileName(c.path);
        try {
            v.m.SetIsOpen(true);
            ADD_FAILURE() << c.path;
        } catch (const platform::EInOutError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.path;
        }
        EXPECT_FALSE(v.m.IsOpen());
        EXPECT_EQ(v.m.LineCount(), 0);
        EXPECT_EQ(v.Line(0), "");
    }
    // A lower-case name opens as given; a new name reopens at line 0, an empty one closes.
    test::WriteFile(dir.File("lower.nc"), "one\ntwo\n");
    Viewer v;
    v.Open(dir.File("lower.nc"));
    EXPECT_EQ(v.m.FileName(), dir.File("lower.nc"));
    v.m.MoveCaretTo(1, 0, false);
    v.m.SetFileName(dir.File("file.nc"));
    EXPECT_TRUE(v.m.IsOpen());
    EXPECT_EQ(v.m.Caret(), (TViewerPos{0, 0}));
    EXPECT_EQ(v.Line(0), "X");
    v.m.SetFileName("");
    EXPECT_FALSE(v.m.IsOpen());
    EXPECT_EQ(v.m.LineCount(), 0);
}

TEST(FileViewerModel, HexSearchMatchesBytesForwardAndBackward) {
    test::TempDir dir;
    std::string bytes(100, '.');
    bytes.replace(20, 3, "abc");
    bytes.replace(70, 3, "ABC");
    test::WriteFile(dir.File("s.bin"), bytes);
    Viewer v;
    v.Open(dir.File("s.bin"));
    v.m.SetInHexMode(true);
    EXPECT_TRUE(v.m.SearchText("ABC", vsoFromEnd));  // case ignored
    EXPECT_EQ(v.m.SelStart(), (TViewerPos{1, 59 + 4}));
    EXPECT_EQ(v.m.SelEnd(), (TViewerPos{1, 59 + 7}));
    EXPECT_TRUE(v.m.SearchText("ABC", 0));  // from the line after the caret's
    EXPECT_EQ(v.m.SelStart(), (TViewerPos{4, 59 + 6}));
    EXPECT_FALSE(v.m.SearchText("ABC", 0));
    EXPECT_TRUE(v.m.SearchText("abc", vsoBackward | vsoMatchCase));
    EXPECT_EQ(v.m.SelStart(), (TViewerPos{1, 59 + 4}));
    EXPECT_EQ(v.m.Caret(), (TViewerPos{1, 59 + 4}));
    EXPECT_FALSE(v.m.SearchText("", 0));
}

}  // namespace
}  // namespace nv
