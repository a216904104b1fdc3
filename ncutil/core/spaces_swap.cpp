#include "ncutil/core/spaces_swap.h"

#include <algorithm>

namespace nv {

std::string AddRemoveSpacesLine(std::string_view s, bool adding, const TNcConventions& conv) {
    return RewriteOutsideComments(s, conv, [adding](std::string_view t, size_t& i, std::string& out) {
        char c = t[i];
        if (adding) {
            if (i > 0 && IsUpperLetter(c) && !InsideKeyword(t, i)) out += ' ';
            out += c;
        } else if (c != ' ' && c != '\t') {
            out += c;
        }
        ++i;
    });
}

TNcRunResult AddRemoveSpaces(TUiCustomEditor& editor, TNcProgress* progress, bool adding, const TNcConventions& conv) {
    TNcUtilityRun run(editor, progress, adding ? "Adding Spaces ..." : "Removing Spaces ...");
    run.ForEachLine([&](int, std::string_view line, std::string& out) {
        if (line.empty()) return false;
        out = AddRemoveSpacesLine(line, adding, conv);
        return true;
    });
    return run.Finish();
}

std::string ChangeBeginEndLine(std::string_view line, const TLineBeginEndOptions& o) {
    std::string_view rest = line;
    if (!o.Efrom.empty() && rest.size() >= o.Efrom.size() && rest.substr(rest.size() - o.Efrom.size()) == o.Efrom)
        rest.remove_suffix(o.Efrom.size());
    if (!o.Bfrom.empty() && rest.size() >= o.Bfrom.size() && rest.substr(0, o.Bfrom.size()) == o.Bfrom)
        rest.remove_prefix(o.Bfrom.size());
    std::string out = o.Bto;
    out.append(rest);
    out += o.Eto;
    return out;
}

TNcRunResult ChangeLineBeginEnd(TUiCustomEditor& editor, TNcProgress* progress, const TLineBeginEndOptions& options) {
    TNcUtilityRun run(editor, progress, "Chainging Line Begin/End ...");
    run.ForEachLine([&](int, std::string_view line, std::string& out) {
        if (line.empty()) return false;
        out = ChangeBeginEndLine(line, options);
        return true;
    });
    return run.Finish();
}

std::string SwapOptionsError(const TSwapOptions& o) {
    if (o.A.empty() || o.B.empty()) return "Both texts are needed for a swap";
    return {};
}

namespace {

bool MatchAt(std::string_view s, size_t i, const std::string& t, bool matchCase) {
    if (t.empty() || s.size() - i < t.size()) return false;
    if (matchCase) return s.compare(i, t.size(), t) == 0;
    for (size_t k = 0; k < t.size(); ++k) {
        auto lo = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lo(s[i + k]) != lo(t[k])) return false;
    }
    return true;
}

}  // namespace

std::string SwapInText(std::string_view s, const TSwapOptions& o) {
    std::string out;
    out.reserve(s.size());
    const bool aFirst = o.A.size() >= o.B.size();
    const std::string& first = aFirst ? o.A : o.B;
    const std::string& second = aFirst ? o.B : o.A;
    size_t i = 0;
    while (i < s.size()) {
        if (MatchAt(s, i, first, o.MatchCase)) {
            out += second;
            i += first.size();
        } else if (MatchAt(s, i, second, o.MatchCase)) {
            out += first;
            i += second.size();
        } else {
            out += s[i++];
        }
    }
    return out;
}

TNcRunResult SwapText(TUiCustomEditor& editor, const TSwapOptions& options) {
    // The range: the selection, or the caret to the end of the text.
    int p1, pos1, p2, pos2;
    {
        int l1, c1, l2, c2, off;
        const TUiParaList& list = editor.ParaList();
        if (editor.GetSelection(l1, c1, l2, c2)) {
            list.LineToPara(l1, p1, off);
            pos1 = off + c1;
            list.LineToPara(l2, p2, off);
            pos2 = off + c2;
        } else {
            l1 = editor.GetCaretPosition(c1);
            list.LineToPara(l1, p1, off);
            pos1 = off + c1;
            p2 = editor.ParaCount();
            pos2 = list.ParaLength(p2) + 1;
        }
    }
    TNcUtilityRun run(editor, nullptr, "");
    if (SwapOptionsError(options).empty()) {
        for (int p = p1; p <= p2; ++p) {
            std::string_view line = run.Line(p);
            size_t from = p == p1 ? static_cast<size_t>(std::max(pos1 - 1, 0)) : 0;
            size_t to = p == p2 ? static_cast<size_t>(std::max(pos2 - 1, 0)) : line.size();
            from = std::min(from, line.size());
            to = std::clamp(to, from, line.size());
            std::string out(line.substr(0, from));
            out += SwapInText(line.substr(from, to - from), options);
            out.append(line.substr(to));
            run.SetLine(p, out);
        }
    }
    return run.Finish();
}

}  // namespace nv
