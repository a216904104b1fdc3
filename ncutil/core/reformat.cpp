#include "ncutil/core/reformat.h"

#include <algorithm>
#include <cmath>

#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

// The first occurrence of code in the code pieces that is a whole code (not
// the start of a longer number: "G0" is not found in "G01").
bool FindCode(const std::vector<TBlockPiece>& pieces, const std::string& code, size_t& piece, size_t& at) {
    if (code.empty()) return false;
    for (size_t k = 0; k < pieces.size(); ++k) {
        if (pieces[k].comment) continue;
        const std::string& s = pieces[k].text;
        for (size_t i = s.find(code); i != std::string::npos; i = s.find(code, i + 1)) {
            size_t e = i + code.size();
            bool cut = e < s.size() && IsNcWordChar(s[e]) && IsNcWordChar(code.back());
            if (!cut && !InsideKeyword(s, i)) {
                piece = k;
                at = i;
                return true;
            }
        }
    }
    return false;
}

// Every motion code's first occurrence is exchanged, all decided on the
// block as it was read, so that exchanged codes (G02 <-> G03) are not
// changed twice.
void SubstituteMotionCodes(std::vector<TBlockPiece>& pieces, const TNcConventions& from, const TNcConventions& to) {
    struct Hit {
        size_t piece, at, len;
        const std::string* with;
    };
    const std::string* olds[4] = {&from.RapCode, &from.Lincode, &from.CWcode, &from.CCwcode};
    const std::string* news[4] = {&to.RapCode, &to.Lincode, &to.CWcode, &to.CCwcode};
    std::vector<Hit> hits;
    for (int k = 0; k < 4; ++k) {
        size_t piece, at;
        if (*olds[k] == *news[k] || !FindCode(pieces, *olds[k], piece, at)) continue;
        bool overlap = false;
        for (const Hit& h : hits)
            if (h.piece == piece && at < h.at + h.len && h.at < at + olds[k]->size()) overlap = true;
        if (!overlap) hits.push_back({piece, at, olds[k]->size(), news[k]});
    }
    // From the right, so that earlier positions stay valid.
    std::sort(hits.begin(), hits.end(),
              [](const Hit& a, const Hit& b) { return a.piece != b.piece ? a.piece > b.piece : a.at > b.at; });
    for (const Hit& h : hits) pieces[h.piece].text.replace(h.at, h.len, *h.with);
}

void ReformatRegisters(std::string& code, const TReformatOptions& o, const TNcConventions& from,
                       const TNcConventions& to) {
    std::string out;
    out.reserve(code.size() + 8);
    size_t i = 0;
    while (i < code.size()) {
        char c = code[i];
        if (o.Regs.find(c) == std::string::npos || InsideKeyword(code, i)) {
            out += c;
            ++i;
            continue;
        }
        size_t e = WordEnd(code, i);
        std::string word = code.substr(i, e - i);
        bool hasDigit = word.find_first_of("0123456789") != std::string::npos;
        if (!hasDigit) {  // a letter without a number is no register value
            out += word;
            i = e;
            continue;
        }
        const int oldDec = c == 'F' ? from.FeedDigits : from.Digr;
        const int newDec = c == 'F' ? to.FeedDigits : to.Digr;
        double value = ParseNCNumber(word, from.NumberFormat, from.Digl, oldDec);
        if (o.CBMixok && from.NumberFormat == 1 && word.find('.') == std::string::npos)
            value /= RaiseToPower(10.0, oldDec);
        out += c;
        out += FormatNCNumber(to.NumberFormat, to.Digl, newDec, value);
        i = e;
    }
    code.swap(out);
}

void SwapCommentDelimiters(std::string& c, const TNcConventions& from, const TNcConventions& to) {
    std::string inner = c;
    size_t head = std::min(from.CmtStart.size(), inner.size());
    inner.erase(0, head);
    // A comment that runs to the end of the line has no end text to take off.
    if (!from.CmtEnd.empty() && inner.size() >= from.CmtEnd.size() &&
        inner.compare(inner.size() - from.CmtEnd.size(), from.CmtEnd.size(), from.CmtEnd) == 0)
        inner.erase(inner.size() - from.CmtEnd.size());
    c = inner.empty() ? std::string() : to.CmtStart + inner + to.CmtEnd;
}

void ApplySubstitutions(std::vector<TBlockPiece>& pieces, const TReformatOptions& o) {
    for (const auto& [oldText, newText] : o.Substitutions) {
        if (oldText.empty()) continue;
        for (auto& p : pieces) {
            if (p.comment) continue;
            size_t at = p.text.find(oldText);
            if (at == std::string::npos) continue;
            p.text.replace(at, oldText.size(), newText);
            break;
        }
    }
}

void MoveCommentsToTheEnd(std::vector<TBlockPiece>& pieces) {
    bool codeAfterComment = false, comment = false;
    for (const auto& p : pieces) {
        if (p.comment && !p.text.empty()) comment = true;
        else if (!p.comment && comment && p.text.find_first_not_of(" \t") != std::string::npos) codeAfterComment = true;
    }
    if (!codeAfterComment) return;
    std::string code, comments;
    for (const auto& p : pieces) {
        if (p.comment) {
            comments += p.text;
            continue;
        }
        // Where a comment stood between blanks, one blank is enough.
        size_t from = 0;
        if (!code.empty() && (code.back() == ' ' || code.back() == '\t'))
            while (from < p.text.size() && (p.text[from] == ' ' || p.text[from] == '\t')) ++from;
        code += p.text.substr(from);
    }
    if (!code.empty() && code.back() != ' ' && code.back() != '\t' && !comments.empty()) code += ' ';
    pieces = {{false, code}, {true, comments}};
}

}  // namespace

std::string ReformatLine(std::string_view line, const TReformatOptions& o, const TNcConventions& from,
                         const TNcConventions& to) {
    std::vector<TBlockPiece> pieces = SplitBlock(line, from);
    if (o.Cbgcode) SubstituteMotionCodes(pieces, from, to);
    if (o.Cbrefreg)
        for (auto& p : pieces)
            if (!p.comment) ReformatRegisters(p.text, o, from, to);
    if (o.Cbusesub) ApplySubstitutions(pieces, o);
    if (o.Cbcmt) {
        for (auto& p : pieces)
            if (p.comment) SwapCommentDelimiters(p.text, from, to);
        // The target's comments run to the end of the line: code after one
        // would become part of it and never reach the machine. The comments
        // move to the end of the block, in their order.
        if (to.CmtEnd.empty()) MoveCommentsToTheEnd(pieces);
    }
    return JoinBlock(pieces);
}

TNcRunResult ReformatProgram(TUiCustomEditor& editor, TNcProgress* progress, const TReformatOptions& options,
                             const TNcConventions& from, const TNcConventions& to) {
    TNcUtilityRun run(editor, progress, "Reformatting ...");
    run.ForEachLine([&](int, std::string_view line, std::string& out) {
        if (line.empty()) return false;
        out = ReformatLine(line, options, from, to);
        return true;
    });
    return run.Finish();
}

}  // namespace nv
