#include "ncutil/core/word_arithmetic.h"

#include <cmath>
#include <algorithm>

#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

// Calls f(word start, word end) for every word outside comments whose
// letter is accepted by take, and builds the line from what f returns.
template <typename Take, typename F>
std::string RewriteWords(std::string_view s, const TNcConventions& conv, Take take, F f) {
    return RewriteOutsideComments(s, conv, [&](std::string_view t, size_t& i, std::string& out) {
        if (take(t[i]) && !PartOfKeyword(t, i)) {
            size_t e = WordEnd(t, i);
            out += f(std::string(t.substr(i, e - i)));
            i = e;
        } else {
            out += t[i++];
        }
    });
}

}  // namespace

std::string ArithmeticOptionsError(const TArithmeticOptions& o) {
    return o.Op == TArithOp::Divide && NearZero(o.Amount) ? "Cannot Divide by Zero" : std::string();
}

std::string ArithmeticLine(std::string_view line, const TArithmeticOptions& o, const TNcConventions& conv) {
    return RewriteWords(
        line, conv, [&](char c) { return o.Regs.find(c) != std::string::npos; },
        [&](const std::string& word) {
            double v = ParseNCNumber(word, conv.NumberFormat, conv.Digl, conv.Digr);
            switch (o.Op) {
                case TArithOp::Add: v += o.Amount; break;
                case TArithOp::Subtract: v -= o.Amount; break;
                case TArithOp::Multiply: v *= o.Amount; break;
                case TArithOp::Divide: v /= o.Amount; break;
            }
            return word.substr(0, 1) + FormatNCNumber(conv.NumberFormat, conv.Digl, conv.Digr, v);
        });
}

TNcRunResult ArithmeticOnWords(TUiCustomEditor& editor, TNcProgress* progress, const TArithmeticOptions& options,
                               const TNcConventions& conv) {
    TNcUtilityRun run(editor, progress, "Arithmetic ...");
    if (ArithmeticOptionsError(options).empty())
        run.ForEachLine([&](int, std::string_view line, std::string& out) {
            if (line.empty()) return false;
            out = ArithmeticLine(line, options, conv);
            return true;
        });
    return run.Finish();
}

double OverridePercent(int position) {
    position = std::clamp(position, -50, 50);
    return position >= 0 ? 100.0 + 8.0 * position : 100.0 + position;
}

std::string OverrideLabel(double percent) {
    std::string n = std::to_string(static_cast<long long>(std::lround(percent)));
    if (n.size() < 3) n.insert(0, 3 - n.size(), ' ');
    return n + "%";
}

std::string OverrideFeedSpeedLine(std::string_view line, double feedFactor, double speedFactor,
                                  const TNcConventions& conv) {
    return RewriteWords(
        line, conv, [](char c) { return c == 'F' || c == 'S'; },
        [&](const std::string& word) {
            if (word[0] == 'F') {
                double v = ParseNCNumber(word, conv.NumberFormat, conv.Digl, conv.FeedDigits) * feedFactor;
                return "F" + FormatNCNumber(conv.NumberFormat, conv.Digl, conv.FeedDigits, v);
            }
            double v = ParseNCNumber(word, 1, 3, 4) * speedFactor;
            return "S" + FormatNCNumber(5, 4, 0, v);
        });
}

TNcRunResult OverrideFeedSpeed(TUiCustomEditor& editor, TNcProgress* progress, double feedPercent,
                               double speedPercent, const TNcConventions& conv) {
    TNcUtilityRun run(editor, progress, "Overriding Feeds/Speeds ...");
    run.ForEachLine([&](int, std::string_view line, std::string& out) {
        if (line.empty()) return false;
        out = OverrideFeedSpeedLine(line, feedPercent / 100.0, speedPercent / 100.0, conv);
        return true;
    });
    return run.Finish();
}

std::string MakeColumnsLine(std::string_view line, const TMakeColumnsOptions& o, const TNcConventions& conv) {
    std::string code, comments;
    SplitCodeAndComments(line, conv, code, comments);
    StripBlanks(code);
    for (size_t k = 0; k < o.Regorder.size(); ++k) {
        size_t at = code.find(o.Regorder[k]);
        if (at == std::string::npos) continue;
        long long column = static_cast<long long>(o.Width) * static_cast<long long>(k);
        if (column > static_cast<long long>(at) && column < 32767) code.insert(at, static_cast<size_t>(column) - at, ' ');
    }
    return code + comments;
}

TNcRunResult MakeColumns(TUiCustomEditor& editor, TNcProgress* progress, const TMakeColumnsOptions& options,
                         const TNcConventions& conv) {
    TNcUtilityRun run(editor, progress, "Columizing ...");
    run.ForEachLine([&](int, std::string_view line, std::string& out) {
        if (line.empty()) return false;
        out = MakeColumnsLine(line, options, conv);
        return true;
    });
    return run.Finish();
}

}  // namespace nv
