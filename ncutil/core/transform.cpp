#include "ncutil/core/transform.h"

#include <array>
#include <cmath>
#include <optional>

#include "platform/base/exception.h"
#include "shell/maths/wmathlib.h"

namespace nv {

std::string TransformOptionsError(const TTransformOptions& o) {
    if ((!o.OutputAbsolute || !o.InputAbsolute) && !o.StartPosition)
        return "Incremental coordinates need a start position: check \"Define Start Position\"";
    if (o.Plane < 1 || o.Plane > 3) return "Select a plane";
    return {};
}

namespace {

using Vec = std::array<double, 3>;  // X, Y, Z

struct Token {
    enum Kind { Code, Word, Comment } kind = Code;
    char letter = 0;
    std::string text;
};

std::vector<Token> Tokenize(std::string_view s, const TNcConventions& conv) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
        if (IsCommentStart(s, i, conv)) {
            size_t e = CommentEnd(s, i, conv);
            out.push_back({Token::Comment, 0, std::string(s.substr(i, e - i))});
            i = e;
        } else if (IsUpperLetter(s[i]) && !PartOfKeyword(s, i)) {
            size_t e = WordEnd(s, i);
            out.push_back({Token::Word, s[i], std::string(s.substr(i, e - i))});
            i = e;
        } else {
            if (out.empty() || out.back().kind != Token::Code) out.push_back({Token::Code, 0, ""});
            out.back().text += s[i++];
        }
    }
    return out;
}

bool IsMotion(int g) { return (g >= 0 && g <= 3) || (g >= 81 && g <= 89); }
bool IsCycle(int g) { return g >= 81 && g <= 89; }
// Codes whose coordinates are no position of the tool path.
bool IsNonModal(int g) { return g == 4 || g == 10 || g == 28 || g == 30 || g == 53 || g == 92; }

int AxisOf(char c) { return c == 'X' || c == 'I' ? 0 : c == 'Y' || c == 'J' ? 1 : 2; }

class Transformer {
public:
    Transformer(const TTransformOptions& o, const TNcConventions& conv, int arcType)
        : o_(o), conv_(conv), arcType_(arcType) {
        // The plane's two axes, in the order rotation and arcs use them.
        static const int axes[4][2] = {{0, 1}, {0, 1}, {2, 0}, {1, 2}};
        a1_ = axes[o.Plane][0];
        a2_ = axes[o.Plane][1];
        if (o.StartPosition) {
            Vec s = {o.StartX, o.StartY, o.StartZ};
            for (int a = 0; a < 3; ++a) {
                p_[a] = s[a];
                known_[a] = true;
                last_[a] = s[a];  // the tool stands there before the program
                lastKnown_[a] = true;
                tp_[a] = Apply(s)[a];
            }
        }
        incIn_ = !o.InputAbsolute;
        double ang = o.V3 * PiValue / 180.0;
        cos_ = std::cos(ang);
        sin_ = std::sin(ang);
    }

    bool Block(std::string_view line, std::string& out);

private:
    // The transformed point.
    Vec Apply(const Vec& p) const {
        Vec n = p;
        switch (o_.Op) {
            case TTransformOp::Rotate: {
                // Counter-clockwise in (first, second) of the plane's axes:
                // XY (X, Y) about (V1, V2); XZ (Z, X) about (Z = V2, X = V1); YZ (Y, Z).
                int f = a1_, s = a2_;
                double cf = o_.Plane == 2 ? o_.V2 : o_.V1, cs = o_.Plane == 2 ? o_.V1 : o_.V2;
                double df = p[f] - cf, ds = p[s] - cs;
                n[f] = cf + df * cos_ - ds * sin_;
                n[s] = cs + df * sin_ + ds * cos_;
                break;
            }
            case TTransformOp::Mirror: {
                // About the line through (V1, V2) at angle V3: XY (X, Y), XZ (X, Z), YZ (Y, Z).
                int f = o_.Plane == 2 ? 0 : a1_, s = o_.Plane == 2 ? 2 : a2_;
                double df = p[f] - o_.V1, ds = p[s] - o_.V2;
                double c2 = cos_ * cos_ - sin_ * sin_, s2 = 2 * sin_ * cos_;
                n[f] = o_.V1 + df * c2 + ds * s2;
                n[s] = o_.V2 + df * s2 - ds * c2;
                break;
            }
            case TTransformOp::Scale: {
                int f = o_.Plane == 3 ? 1 : 0, s = o_.Plane == 1 ? 1 : 2;
                n[f] = o_.V1 + (p[f] - o_.V1) * o_.V3;
                n[s] = o_.V2 + (p[s] - o_.V2) * o_.V3;
                break;
            }
            case TTransformOp::Translate:
                n = {p[0] + o_.V1, p[1] + o_.V2, p[2] + o_.V3};
                break;
        }
        return n;
    }
    // Which output axes a known input axis reaches.
    std::array<bool, 3> Reach(const std::array<bool, 3>& in) const {
        if (o_.Op == TTransformOp::Translate) return in;
        std::array<bool, 3> r = in;
        int f = a1_, s = a2_;
        if (o_.Op == TTransformOp::Mirror && o_.Plane == 2) f = 0, s = 2;
        if (o_.Op == TTransformOp::Rotate || o_.Op == TTransformOp::Mirror) r[f] = r[s] = in[f] || in[s];
        return r;
    }
    bool ZMoves() const {
        switch (o_.Op) {
            case TTransformOp::Translate: return o_.V3 != 0;
            case TTransformOp::Scale: return o_.Plane != 1;
            default: return o_.Plane != 1;
        }
    }
    std::string Num(double v) const { return FormatNCNumber(conv_.NumberFormat, conv_.Digl, conv_.Digr, v); }
    double Read(const std::string& w, bool feed = false) const {
        return ParseNCNumber(w, conv_.NumberFormat, conv_.Digl, feed ? conv_.FeedDigits : conv_.Digr);
    }
    // The centre of an arc from its signed radius: a negative radius is the
    // arc over 180 degrees.
    std::optional<Vec> CentreFromRadius(const Vec& s, const Vec& e, double r, bool cw) const {
        if (NearZero(r)) return std::nullopt;
        double dx = e[a1_] - s[a1_], dy = e[a2_] - s[a2_];
        double d = std::hypot(dx, dy);
        if (d < 1e-9) return std::nullopt;
        double h2 = r * r - d * d / 4;
        double h = h2 > 0 ? std::sqrt(h2) : 0;
        // Left of the chord for a counter-clockwise arc under 180 degrees.
        double side = (cw ? -1 : 1) * (r < 0 ? -1 : 1);
        Vec c = s;
        c[a1_] = s[a1_] + dx / 2 - side * h * dy / d;
        c[a2_] = s[a2_] + dy / 2 + side * h * dx / d;
        return c;
    }

    const TTransformOptions& o_;
    const TNcConventions& conv_;
    int arcType_;
    int a1_ = 0, a2_ = 1;
    double cos_ = 1, sin_ = 0;
    Vec p_{};                           // the block's start, absolute input coordinates
    std::array<bool, 3> known_{};       // input axes given so far
    Vec ijk_{};                         // modal centre words
    Vec last_{};                        // last written output position
    std::array<bool, 3> lastKnown_{};   // (absolute output: an axis written at least once)
    Vec tp_{};                          // the output position of the block's start
    int pg_ = -1;
    bool incIn_ = false;                // the program's coordinates are incremental here (G91)

    // Asked for absolute in and out (or incremental in and out), the
    // program's own G90 and G91 sections stay as they are; asked to convert,
    // every block is written in the output mode and so are its G90/G91.
    bool Converting() const { return o_.InputAbsolute != o_.OutputAbsolute; }
    bool IncrementalOut() const { return Converting() ? !o_.OutputAbsolute : incIn_; }
    // The mode words and, for a mirror, the cutter compensation side; true
    // when a token changed.
    bool RewriteModes(std::vector<Token>& t) {
        bool changed = false;
        for (Token& k : t) {
            if (k.kind != Token::Word || k.letter != 'G') continue;
            double d = ParseNCNumber(k.text, 1, 3, 4);
            int n = static_cast<int>(std::lround(d));
            if (std::fabs(d - n) > 1e-9) continue;
            if (n == 90 || n == 91) {
                incIn_ = n == 91;
                if (Converting() && (n == 91) != !o_.OutputAbsolute) {
                    k.text = o_.OutputAbsolute ? "G90" : "G91";
                    changed = true;
                }
            } else if (o_.Op == TTransformOp::Mirror && (n == 41 || n == 42)) {
                // A mirrored contour runs the other way round: the cutter
                // stays on the material's side only from the other side.
                k.text = ReplaceCodeNumber(k.text, n == 41 ? "42" : "41");
                changed = true;
            }
        }
        return changed;
    }
    static std::string ReplaceCodeNumber(const std::string& word, const char* number) {
        // G41, G041, G41.: the digits change, the letter and the rest stay.
        size_t a = 1;
        while (a < word.size() && (word[a] == ' ' || word[a] == '0')) ++a;
        size_t b = a;
        while (b < word.size() && word[b] >= '0' && word[b] <= '9') ++b;
        return word.substr(0, a) + number + word.substr(b);
    }
    static std::string Join(const std::vector<Token>& t) {
        std::string s;
        for (const Token& k : t) s += k.text;
        return s;
    }
};

bool Transformer::Block(std::string_view line, std::string& out) {
    if (line.empty()) return false;
    std::vector<Token> t = Tokenize(line, conv_);
    // The mode of this block's own G90/G91 holds for its coordinates.
    const bool modesChanged = RewriteModes(t);
    auto unchanged = [&]() {
        if (!modesChanged) return false;
        out = Join(t);
        return true;
    };
    int g = -1;
    int motionToken = -1;
    bool nonModal = false, cancel = false;
    std::array<bool, 3> has{}, hasCentre{};
    bool hasR = false;
    Vec v = p_;
    double r = 0;
    // An omitted centre word is 0 on the controls these programs run on:
    // carried over from the previous arc it would give another arc.
    ijk_ = {};
    for (size_t k = 0; k < t.size(); ++k) {
        if (t[k].kind != Token::Word) continue;
        const std::string& w = t[k].text;
        switch (t[k].letter) {
            case 'G': {
                double d = ParseNCNumber(w, 1, 3, 4);
                int n = static_cast<int>(std::lround(d));
                if (std::fabs(d - n) > 1e-9) break;  // G90.1 and the like
                if (IsMotion(n)) g = n, motionToken = static_cast<int>(k);
                if (IsNonModal(n)) nonModal = true;
                if (n == 80) cancel = true;
                break;
            }
            case 'X': case 'Y': case 'Z': {
                int a = AxisOf(t[k].letter);
                has[a] = true;
                v[a] = Read(w) + (incIn_ ? p_[a] : 0);
                break;
            }
            case 'I': case 'J': case 'K':
                hasCentre[AxisOf(t[k].letter)] = true;
                ijk_[AxisOf(t[k].letter)] = Read(w);
                break;
            case 'R':
                hasR = true;
                r = Read(w);
                break;
            default: break;
        }
    }
    if (nonModal) return unchanged();  // a dwell, home or offset block: no position of the path
    if (cancel && g < 0) {
        pg_ = -1;
        return unchanged();
    }
    if (g < 0) g = pg_;
    if (!IsMotion(g)) {
        // Before the first motion code: nothing is rewritten, the values read stay.
        for (int a = 0; a < 3; ++a)
            if (has[a]) p_[a] = v[a], known_[a] = true;
        return unchanged();
    }
    const bool arc = g == 2 || g == 3;
    const bool cycle = IsCycle(g);
    if (cycle && (incIn_ || IncrementalOut()))
        throw platform::Exception("Canned cycles cannot be transformed with incremental coordinates");
    std::array<bool, 3> nowKnown = known_;
    for (int a = 0; a < 3; ++a) nowKnown[a] = nowKnown[a] || has[a];

    Vec centre{};
    bool radiusArc = false;
    if (arc) {
        const bool rotates = o_.Op == TTransformOp::Rotate || o_.Op == TTransformOp::Mirror;
        const bool centreWords = hasCentre[0] || hasCentre[1] || hasCentre[2];
        // An R arc has its centre from the radius. On an R machine it is
        // written with R again; on the machines that write centre words it
        // gets the centre words of its centre (also on those whose format
        // has no R of its own, where the missing words would read as 0).
        if (hasR && (arcType_ == 1 || arcType_ == 5 || (!centreWords && (arcType_ == 2 || arcType_ == 4)))) {
            auto c = CentreFromRadius(p_, v, r, g == 2);
            if (!c) throw platform::Exception("An arc of radius 0 or without length cannot be transformed");
            centre = *c;
            radiusArc = arcType_ == 5;
        } else if (arcType_ == 1 || arcType_ == 5) {
            centre = {p_[0] + ijk_[0], p_[1] + ijk_[1], p_[2] + ijk_[2]};
        } else if (arcType_ == 2) {
            centre = {p_[0] - ijk_[0], p_[1] - ijk_[1], p_[2] - ijk_[2]};
        } else if (arcType_ == 4) {
            centre = ijk_;
        } else if (rotates) {
            throw platform::Exception("The arc centres of this machine's arc format cannot be rotated or mirrored");
        }
    }

    Vec n = Apply(v);
    std::array<bool, 3> defined = Reach(nowKnown);
    int outG = g;
    if (o_.Op == TTransformOp::Mirror && arc) outG = g == 2 ? 3 : 2;

    // The coordinate words.
    std::string sep = line.find(' ') != std::string_view::npos ? " " : "";
    std::vector<std::string> words;
    std::array<bool, 3> written{};
    // A G91 section of an absolute program keeps its moves as vectors (the
    // transformed ones, never translated): each the difference of the
    // written end points, so that no rounding adds up. (An incremental
    // program as a whole starts from the start position, untransformed:
    // its first move carries the translation.)
    const bool section = !Converting() && incIn_ && o_.InputAbsolute;
    for (int a = 0; a < 3; ++a) {
        if (!defined[a]) continue;
        bool inPlane = a == a1_ || a == a2_;
        const double step = section ? Read(Num(n[a])) - Read(Num(tp_[a])) : n[a] - last_[a];
        bool changed = IncrementalOut() ? Num(step) != Num(0.0) : !lastKnown_[a] || Num(n[a]) != Num(last_[a]);
        if (cycle && a == 2 && !has[a]) changed = false;
        if (has[a] || changed || (arc && inPlane)) {
            double value = IncrementalOut() ? step : n[a];
            words.push_back(std::string(1, "XYZ"[a]) + Num(value));
            written[a] = true;
        }
    }
    if (arc) {
        Vec nc = Apply(centre);
        if (radiusArc) {
            double scale = o_.Op == TTransformOp::Scale ? std::fabs(o_.V3) : 1.0;
            words.push_back("R" + Num(r * scale));
        } else if (arcType_ == 1 || arcType_ == 2 || arcType_ == 4 || arcType_ == 5) {
            // The plane's centre letters: XY I J, XZ I K, YZ J K.
            int c1 = o_.Plane == 3 ? 1 : 0, c2 = o_.Plane == 1 ? 1 : 2;
            for (int a : {c1, c2}) {
                double value = arcType_ == 4 ? nc[a] : arcType_ == 2 ? tp_[a] - nc[a] : nc[a] - tp_[a];
                words.push_back(std::string(1, "IJK"[a]) + Num(value));
            }
        } else {
            // Formats whose centre words hold no position: unchanged by a
            // translation, their lengths scaled by a scale.
            for (size_t k = 0; k < t.size(); ++k)
                if (t[k].kind == Token::Word && (t[k].letter == 'I' || t[k].letter == 'J' || t[k].letter == 'K')) {
                    double value = Read(t[k].text);
                    if (o_.Op == TTransformOp::Scale) value *= std::fabs(o_.V3);
                    words.push_back(std::string(1, t[k].letter) + Num(value));
                }
        }
    }

    // Rewrite in place: the old coordinate (and arc centre) words go, the
    // new ones stand where the first of them stood.
    auto replaced = [&](const Token& k) {
        if (k.kind != Token::Word) return false;
        if (k.letter == 'X' || k.letter == 'Y' || k.letter == 'Z') return true;
        if (arc && (k.letter == 'I' || k.letter == 'J' || k.letter == 'K' || k.letter == 'R')) return true;
        return false;
    };
    std::string joined;
    for (size_t k = 0; k < words.size(); ++k) joined += (k ? sep : "") + words[k];
    std::vector<Token> res;
    bool placed = false;
    for (size_t k = 0; k < t.size(); ++k) {
        Token tok = t[k];
        if (static_cast<int>(k) == motionToken && outG != g) tok.text = MotionCodeText(conv_, outG);
        if (cycle && tok.kind == Token::Word && tok.letter == 'R' && ZMoves()) {
            // The retract plane is a Z level: it moves with Z.
            Vec rp = v;
            rp[2] = Read(tok.text);
            tok.text = "R" + Num(Apply(rp)[2]);
        }
        if (replaced(t[k])) {
            if (!placed) {
                placed = true;
                if (!joined.empty()) res.push_back({Token::Word, 'X', joined});
            } else if (!res.empty() && res.back().kind == Token::Code && res.back().text == sep && !sep.empty()) {
                res.pop_back();  // no double or trailing blank where a word went
            }
            continue;
        }
        res.push_back(tok);
    }
    if (!placed && !joined.empty()) {
        // No coordinate word in the block: the new ones follow its motion
        // code, or its sequence number, or start the block.
        size_t at = 0;
        for (size_t k = 0; k < res.size(); ++k)
            if (res[k].kind == Token::Word && (static_cast<int>(k) == motionToken || res[k].letter == 'N')) at = k + 1;
        Token w{Token::Word, 'X', (at > 0 ? sep : "") + joined + (at == 0 && res.size() ? sep : "")};
        res.insert(res.begin() + static_cast<long>(at), w);
    }
    std::string text;
    for (const Token& k : res) text += k.text;

    // The state for the next block. After a canned cycle the tool is back
    // above the hole: Z is written again only where a block gives it.
    for (int a = 0; a < 3; ++a) {
        if (has[a]) known_[a] = true;
        p_[a] = v[a];
        if (defined[a]) tp_[a] = n[a];
        if (written[a]) {
            last_[a] = n[a];
            lastKnown_[a] = true;
        }
    }
    pg_ = g;
    if (text == line) return unchanged();
    out = text;
    return true;
}

}  // namespace

TNcRunResult RotateScaleTranslate(TUiCustomEditor& editor, TNcProgress* progress, const TTransformOptions& options,
                                  const TNcConventions& conv, int arcType) {
    TNcUtilityRun run(editor, progress, "Rotate/Scale/Mirror/Translate ...");
    if (TransformOptionsError(options).empty()) {
        Transformer tr(options, conv, arcType);
        run.ForEachLine([&](int, std::string_view line, std::string& out) { return tr.Block(line, out); });
    } else {
        run.Cancel();
    }
    return run.Finish();
}

}  // namespace nv
