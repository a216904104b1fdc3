#pragma once
// A small rich-text model with an RTF reader and writer: paragraphs of runs
// with bold, italic, underline and a font size. It is what the notes pages
// keep in their ".RTF" companion files; anything richer in a file that is
// read (tables, pictures, colours, fonts) is reduced to its text.
#include <string>
#include <string_view>
#include <vector>

namespace nv::platform {

struct RichTextRun {
    std::string text;  // CP1252 bytes
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 20;  // font size in half points (\fs), 20 = 10 pt

    bool SameFormat(const RichTextRun& o) const {
        return bold == o.bold && italic == o.italic && underline == o.underline && halfPoints == o.halfPoints;
    }
};

struct RichTextParagraph {
    std::vector<RichTextRun> runs;
    std::string PlainText() const;
};

class RichTextDocument {
public:
    std::vector<RichTextParagraph> paragraphs;

    // Plain text: one paragraph per line (CR LF, LF or CR ends a line).
    static RichTextDocument FromPlainText(std::string_view text, int halfPoints = 20);
    // The text with CR LF between paragraphs.
    std::string PlainText() const;
    // Merges neighbouring runs of the same format and drops empty runs.
    void Normalize();

    std::string ToRtf() const;
    // Reads RTF; text that does not start with "{\rtf" is taken as plain text.
    // Returns false (and leaves an empty document) when the groups do not balance
    // within the file or nest deeper than MaxGroupDepth, so a damaged file is
    // reported instead of half read. `reduced` receives what the file holds
    // that this model cannot keep ("pictures, tables, colours"), empty when
    // the document is the whole of the file.
    bool FromRtf(std::string_view rtf, std::string* error = nullptr, std::string* reduced = nullptr);
    static constexpr size_t MaxGroupDepth = 256;

    bool operator==(const RichTextDocument& o) const;
};

}  // namespace nv::platform
