#include "platform/base/rich_text.h"

#include <cstdlib>

#include "platform/base/strings.h"

namespace nv::platform {

std::string RichTextParagraph::PlainText() const {
    std::string s;
    for (const RichTextRun& r : runs) s += r.text;
    return s;
}

RichTextDocument RichTextDocument::FromPlainText(std::string_view text, int halfPoints) {
    RichTextDocument doc;
    size_t i = 0, n = text.size();
    for (;;) {
        size_t j = i;
        while (j < n && text[j] != '\r' && text[j] != '\n') ++j;
        RichTextParagraph p;
        RichTextRun r;
        r.text = std::string(text.substr(i, j - i));
        r.halfPoints = halfPoints;
        if (!r.text.empty()) p.runs.push_back(r);
        doc.paragraphs.push_back(p);
        if (j >= n) break;
        if (text[j] == '\r' && j + 1 < n && text[j + 1] == '\n') ++j;
        i = j + 1;
        if (i >= n) break;
    }
    return doc;
}

std::string RichTextDocument::PlainText() const {
    std::string s;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i) s += "\r\n";
        s += paragraphs[i].PlainText();
    }
    return s;
}

void RichTextDocument::Normalize() {
    for (RichTextParagraph& p : paragraphs) {
        std::vector<RichTextRun> out;
        for (RichTextRun& r : p.runs) {
            if (r.text.empty()) continue;
            if (!out.empty() && out.back().SameFormat(r)) out.back().text += r.text;
            else out.push_back(r);
        }
        p.runs = std::move(out);
    }
}

bool RichTextDocument::operator==(const RichTextDocument& o) const {
    if (paragraphs.size() != o.paragraphs.size()) return false;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        const auto& a = paragraphs[i].runs;
        const auto& b = o.paragraphs[i].runs;
        if (a.size() != b.size()) return false;
        for (size_t k = 0; k < a.size(); ++k)
            if (a[k].text != b[k].text || !a[k].SameFormat(b[k])) return false;
    }
    return true;
}

namespace {

// The code page's byte of a control word that stands for a character, or -1.
int SymbolByte(const std::string& word) {
    static constexpr struct {
        const char* word;
        int byte;
    } kSymbols[] = {{"emdash", 0x97}, {"endash", 0x96},    {"bullet", 0x95},   {"lquote", 0x91},
                    {"rquote", 0x92}, {"ldblquote", 0x93}, {"rdblquote", 0x94}};
    for (const auto& s : kSymbols)
        if (word == s.word) return s.byte;
    return -1;
}

void AppendEscaped(std::string& out, const std::string& text) {
    for (unsigned char c : text) {
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c < 0x20 || c >= 0x80) {
            out += StringPrintf("\\'%02x", c);
        } else {
            out += static_cast<char>(c);
        }
    }
}

}  // namespace

std::string RichTextDocument::ToRtf() const {
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\r\n";
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        out += "\\pard\\plain\\f0";
        for (const RichTextRun& r : paragraphs[i].runs) {
            out += "{";
            out += StringPrintf("\\fs%d", r.halfPoints);
            if (r.bold) out += "\\b";
            if (r.italic) out += "\\i";
            if (r.underline) out += "\\ul";
            out += " ";
            AppendEscaped(out, r.text);
            out += "}";
        }
        if (i + 1 < paragraphs.size()) out += "\\par";
        out += "\r\n";
    }
    out += "}\r\n";
    return out;
}

bool RichTextDocument::FromRtf(std::string_view rtf, std::string* error, std::string* reduced) {
    paragraphs.clear();
    if (reduced) reduced->clear();
    bool pictures = false, tables = false, colours = false, objects = false;
    size_t start = 0;
    while (start < rtf.size() && static_cast<unsigned char>(rtf[start]) <= ' ') ++start;
    if (rtf.substr(start, 5) != "{\\rtf") {
        *this = FromPlainText(rtf);
        return true;
    }
    struct State {
        RichTextRun fmt;
        bool skip = false;  // inside a destination whose text is not document text
        int uc = 1;         // bytes that follow a \u character as its fallback
    };
    std::vector<State> stack;
    State cur;
    RichTextParagraph para;
    int pendingSkip = 0;  // fallback bytes still to drop after \u
    bool ignorableNext = false;

    auto addText = [&](char c) {
        if (cur.skip) return;
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        if (para.runs.empty() || !para.runs.back().SameFormat(cur.fmt)) {
            RichTextRun r = cur.fmt;
            r.text.clear();
            para.runs.push_back(r);
        }
        para.runs.back().text += c;
    };
    auto endPara = [&] {
        paragraphs.push_back(para);
        para = RichTextParagraph();
    };
    auto fail = [&](const char* why) {
        paragraphs.clear();
        if (error) *error = why;
        return false;
    };

    size_t i = start;
    size_t n = rtf.size();
    bool closed = false;
    while (i < n) {
        char c = rtf[i];
        if (c == '{') {
            if (stack.size() >= MaxGroupDepth) return fail("The rich text nests its groups too deeply");
            stack.push_back(cur);
            ++i;
            continue;
        }
        if (c == '}') {
            if (stack.empty()) return fail("Unbalanced groups in rich text");
            cur = stack.back();
            stack.pop_back();
            ++i;
            if (stack.empty()) {
                closed = true;
                break;
            }
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            addText(c);
            ++i;
            continue;
        }
        // Control symbol or word.
        ++i;
        if (i >= n) break;
        char d = rtf[i];
        if (d == '\\' || d == '{' || d == '}') {
            addText(d);
            ++i;
            continue;
        }
        if (d == '\'') {
            if (i + 2 < n) {
                std::string hex(rtf.substr(i + 1, 2));
                char* end = nullptr;
                long v = std::strtol(hex.c_str(), &end, 16);
                if (end && *end == '\0' && hex.size() == 2) addText(static_cast<char>(v));
            }
            i += 3;
            continue;
        }
        if (d == '*') {
            ignorableNext = true;
            ++i;
            continue;
        }
        if (d == '~') { addText(static_cast<char>(0xA0)); ++i; continue; }
        if (d == '-' || d == '_') { ++i; continue; }
        if (d == '\r' || d == '\n') {  // "\" + line end is a paragraph
            if (!cur.skip) endPara();
            ++i;
            continue;
        }
        if (!((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z'))) {
            ++i;
            continue;
        }
        std::string word;
        while (i < n && ((rtf[i] >= 'a' && rtf[i] <= 'z') || (rtf[i] >= 'A' && rtf[i] <= 'Z'))) word += rtf[i++];
        bool hasParam = false;
        long param = 0;
        bool neg = false;
        if (i < n && rtf[i] == '-') { neg = true; ++i; }
        while (i < n && rtf[i] >= '0' && rtf[i] <= '9' && param < 100000000) {
            param = param * 10 + (rtf[i++] - '0');
            hasParam = true;
        }
        if (neg) param = -param;
        if (i < n && rtf[i] == ' ') ++i;

        if (word == "pict" || word == "shppict" || word == "nonshppict") pictures = true;
        else if (word == "trowd" || word == "cell" || word == "row") tables = true;
        else if (word == "object" || word == "field") objects = true;
        else if ((word == "cf" || word == "cb" || word == "highlight" || word == "chcbpat") && hasParam && param != 0)
            colours = true;
        if (ignorableNext) {
            ignorableNext = false;
            cur.skip = true;
            continue;
        }
        if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" ||
            word == "pict" || word == "header" || word == "footer" || word == "listtable" ||
            word == "listoverridetable" || word == "generator") {
            cur.skip = true;
        } else if (word == "par") {
            if (!cur.skip) endPara();
        } else if (word == "line") {
            if (!cur.skip) endPara();
        } else if (word == "tab") {
            addText('\t');
        } else if (word == "b") {
            cur.fmt.bold = !hasParam || param != 0;
        } else if (word == "i") {
            cur.fmt.italic = !hasParam || param != 0;
        } else if (word == "ul") {
            cur.fmt.underline = !hasParam || param != 0;
        } else if (word == "ulnone") {
            cur.fmt.underline = false;
        } else if (word == "fs") {
            if (hasParam && param > 0 && param < 3200) cur.fmt.halfPoints = static_cast<int>(param);
        } else if (word == "plain") {
            cur.fmt.bold = cur.fmt.italic = cur.fmt.underline = false;
            cur.fmt.halfPoints = 24;
        } else if (word == "uc") {
            if (hasParam && param >= 0 && param < 10) cur.uc = static_cast<int>(param);
        } else if (word == "u") {
            long cp = param < 0 ? param + 65536 : param;
            int b = UnicodeToCp1252(static_cast<uint32_t>(cp));
            addText(b < 0 ? '?' : static_cast<char>(b));
            pendingSkip = cur.uc;
        } else if (const int b = SymbolByte(word); b >= 0) {
            addText(static_cast<char>(b));
        }
        // Other control words only format what we do not keep.
    }
    if (!closed) return fail("The rich text ends before its last group is closed");
    endPara();
    if (reduced) {
        std::vector<std::string> lost;
        if (pictures) lost.push_back("pictures");
        if (tables) lost.push_back("tables");
        if (colours) lost.push_back("colours");
        if (objects) lost.push_back("objects and fields");
        for (size_t k = 0; k < lost.size(); ++k) *reduced += (k ? ", " : "") + lost[k];
    }
    Normalize();
    return true;
}

}  // namespace nv::platform
