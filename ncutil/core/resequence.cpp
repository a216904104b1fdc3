#include "ncutil/core/resequence.h"

#include <bitset>
#include <unordered_map>

#include "platform/base/number_format.h"

namespace nv {

TResequenceOptions ResequenceOptionsFrom(const std::string& snum, const std::string& nincr, const std::string& maxdig,
                                         const std::string& seqchrs, const std::string& skpchrs, bool lzeros,
                                         bool toolsOnly, bool recalc, bool remove) {
    TResequenceOptions o;
    o.Number = platform::StrToInt(snum);
    o.Increment = platform::StrToInt(nincr);
    o.MaxDigits = platform::StrToInt(maxdig);
    o.Seqchrs = seqchrs;
    o.SkipChars = skpchrs;
    o.LeadingZeros = lzeros;
    o.ToolsOnly = toolsOnly;
    o.Recalc = recalc;
    o.Remove = remove;
    return o;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the digits at s[i]; false when there are none or they do not fit.
bool ReadNumber(std::string_view s, size_t i, size_t& end, long long& value) {
    end = i;
    value = 0;
    while (end < s.size() && IsDigit(s[end])) {
        if (value > 1'000'000'000'000LL) return false;
        value = value * 10 + (s[end] - '0');
        ++end;
    }
    return end > i;
}

class Resequencer {
public:
    Resequencer(const TResequenceOptions& o, const TNcConventions& conv) : o_(o), conv_(conv), number_(o.Number) {
        for (unsigned char c : o.Seqchrs) seqSet_.set(c);
        letter_ = o.Seqchrs.empty() ? 'N' : o.Seqchrs[0];
    }

    // The numbering of one line; false leaves the line alone.
    bool Line(std::string_view b, std::string& out) {
        if (b.empty()) return false;
        if (!o_.Remove && o_.ToolsOnly && b.find('T') == std::string_view::npos) return false;
        size_t oldLen = 0;  // the existing sequence word: b[0, oldLen)
        bool slash = false;
        char letter = letter_;
        size_t digitsAt = 0;
        if (seqSet_[static_cast<unsigned char>(b[0])]) {
            if (b[0] == '/') {
                slash = true;
                if (b.size() > 1 && seqSet_[static_cast<unsigned char>(b[1])]) {
                    letter = b[1];
                    oldLen = 2;
                } else {
                    oldLen = 1;
                }
            } else {
                letter = b[0];
                oldLen = 1;
            }
            digitsAt = oldLen;
            while (oldLen < b.size() && (IsDigit(b[oldLen]) || (o_.Remove && b[oldLen] == ' '))) ++oldLen;
        } else if (o_.SkipChars.find(b[0]) != std::string::npos) {
            return false;
        }
        if (o_.Remove) {
            out = slash ? "/" : "";
            out.append(b.substr(oldLen));
            return true;
        }
        std::string digits = std::to_string(number_);
        if (static_cast<int>(digits.size()) > o_.MaxDigits) {
            number_ = o_.Increment;
            digits = std::to_string(number_);
        }
        if (o_.LeadingZeros && static_cast<int>(digits.size()) < o_.MaxDigits)
            digits.insert(0, static_cast<size_t>(o_.MaxDigits) - digits.size(), '0');
        if (o_.Recalc) {
            size_t end;
            long long old;
            if (oldLen > digitsAt && ReadNumber(b, digitsAt, end, old) && !renumbered_.count(old))
                renumbered_.emplace(old, number_);
        }
        number_ += o_.Increment;
        out.clear();
        if (slash) out += '/';
        out += letter;
        out += digits;
        out.append(b.substr(oldLen));
        return true;
    }

    // The jumps of one line rewritten to the new numbers; false when none changed.
    bool Jumps(std::string_view b, std::string& out) {
        std::vector<TBlockPiece> pieces = SplitBlock(b, conv_);
        bool changed = false;
        // GOTO<n>: only the number goes; what follows it stays.
        FindInCode(pieces, "GOTO", [&](std::string& code, size_t at) {
            size_t i = at + 4;
            while (i < code.size() && code[i] == ' ') ++i;
            changed |= Retarget(code, i);
        });
        bool cycle = false, hasQ = false;
        for (const auto& p : pieces) {
            if (p.comment) continue;
            for (const char* g : {"G70", "G71", "G72", "G73", "G74", "G75"})
                if (p.text.find(g) != std::string::npos) cycle = true;
            if (p.text.find('Q') != std::string::npos) hasQ = true;
        }
        if (cycle && hasQ) {
            FindInCode(pieces, "P", [&](std::string& code, size_t at) { changed |= Retarget(code, at + 1); });
            FindInCode(pieces, "Q", [&](std::string& code, size_t at) { changed |= Retarget(code, at + 1); });
        }
        // M97 P<n>: the P that follows the M97.
        size_t m97Piece = 0, m97At = 0;
        if (FindInCode(pieces, "M97", [&](std::string&, size_t at) {}, &m97Piece, &m97At)) {
            for (size_t k = m97Piece; k < pieces.size(); ++k) {
                if (pieces[k].comment) continue;
                size_t from = k == m97Piece ? m97At + 3 : 0;
                size_t at = pieces[k].text.find('P', from);
                if (at != std::string::npos) {
                    changed |= Retarget(pieces[k].text, at + 1);
                    break;
                }
            }
        }
        if (!changed) return false;
        out = JoinBlock(pieces);
        return true;
    }

    bool HasTargets() const { return !renumbered_.empty(); }

private:
    template <typename F>
    bool FindInCode(std::vector<TBlockPiece>& pieces, const char* what, F f, size_t* piece = nullptr,
                    size_t* pos = nullptr) {
        for (size_t k = 0; k < pieces.size(); ++k) {
            if (pieces[k].comment) continue;
            size_t at = pieces[k].text.find(what);
            if (at == std::string::npos) continue;
            if (piece) *piece = k;
            if (pos) *pos = at;
            f(pieces[k].text, at);
            return true;
        }
        return false;
    }

    // Replaces the number at code[i] by its block's new number.
    bool Retarget(std::string& code, size_t i) {
        size_t end;
        long long old;
        if (!ReadNumber(code, i, end, old)) return false;
        if (end < code.size() && code[end] == '.') return false;  // a value, not a block number
        auto it = renumbered_.find(old);
        if (it == renumbered_.end()) return false;
        code.replace(i, end - i, std::to_string(it->second));
        return true;
    }

    const TResequenceOptions& o_;
    const TNcConventions& conv_;
    std::bitset<256> seqSet_;
    char letter_;
    long long number_;
    // Old block number -> new number, the first block of that number.
    std::unordered_map<long long, long long> renumbered_;
};

}  // namespace

TNcRunResult ResequenceProgram(TUiCustomEditor& editor, TNcProgress* progress, const TResequenceOptions& options,
                               const TNcConventions& conv) {
    TNcUtilityRun run(editor, progress, options.Remove ? "UN-Sequencing..." : "Resequencing...");
    Resequencer r(options, conv);
    bool done = run.ForEachLine([&](int, std::string_view line, std::string& out) { return r.Line(line, out); });
    if (done && options.Recalc && !options.Remove && r.HasTargets()) {
        const int count = run.LineCount();
        std::string out;
        for (int p = 1; p <= count; ++p) {
            if (r.Jumps(run.Line(p), out)) run.SetLine(p, out);
            if (!run.Step(p, count)) break;
        }
    }
    return run.Finish();
}

}  // namespace nv
