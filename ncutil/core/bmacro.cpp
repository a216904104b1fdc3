#include "ncutil/core/bmacro.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/base/files.h"
#include "platform/base/number_format.h"
#include "shell/maths/expression_evaluator.h"

namespace nv {

namespace {

const char kLetters[] = "ABCDEFHIJKMQRSTUVWXYZ";
const int kArgVars[21] = {1, 2, 3, 7, 8, 9, 11, 4, 5, 6, 13, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
// Variable numbers the language knows: the table holds any of them.
constexpr long kMaxVariable = 99999;

bool IsNumChar(char c) { return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'); }

// A plain number (what the substitutions leave), or false.
bool ReadReal(const std::string& t, double& v) {
    if (t.empty()) return false;
    const char* b = t.data();
    const char* e = b + t.size();
    if (*b == '+') ++b;
    auto r = std::from_chars(b, e, v);
    return r.ec == std::errc() && r.ptr == e;
}

// The lines of a file, at CR LF, LF or CR.
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
    std::string bytes;
    if (!platform::ReadFileBytes(path, bytes)) return false;
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return true;
}

// The evaluator's error position marked with ">>".
std::string Marked(const std::string& text, int pos) {
    size_t at = static_cast<size_t>(std::clamp(pos - 1, 0, static_cast<int>(text.size())));
    return text.substr(0, at) + ">>" + text.substr(at);
}

long Rounded(double v) { return std::isnan(v) ? 0 : std::lround(std::clamp(v, -1e15, 1e15)); }
// The whole part of a word's value, held within +-1e15 (a conversion of a
// value beyond a long would be undefined); NaN gives 0.
long WholePart(double v) { return std::isnan(v) ? 0 : static_cast<long>(std::clamp(v, -1e15, 1e15)); }
// A count (passes, loop numbers) within the int range.
int CountOf(long v) { return static_cast<int>(std::clamp<long>(v, -2'000'000'000, 2'000'000'000)); }

}  // namespace

TBMacroInterpreter::TBMacroInterpreter(TBMacroSettings settings, TBMacroHost host)
    : s_(std::move(settings)), host_(std::move(host)) {}

std::string TBMacroInterpreter::Num(double v) const {
    if (v == 0) v = 0;
    if (!std::isfinite(v)) return "0";
    return platform::ExactFixed(v, std::clamp(s_.Decimals, 0, 12));
}

void TBMacroInterpreter::Fail(int code, const std::string& text) {
    result_.ErrorCode = code;
    result_.ErrorText = text;
    result_.ErrorLine = index_;
    result_.ErrorLineText = Line(index_);
    throw Stop{};
}

void TBMacroInterpreter::Step() {
    // Each statement run and each line a jump, a loop or a call looks
    // through counts: a loop that never ends stops here however the lines
    // it passes are spent.
    if (++steps_ <= s_.StepLimit) return;
    std::string where = "Line " + std::to_string(index_);
    if (level_ > 0) where += " of " + Cur().FileName;
    Fail(19, "Macro Program Stopped After " + std::to_string(s_.StepLimit) + " Steps in " + where + " (Endless Loop?)");
}

double TBMacroInterpreter::Peek(long n) const {
    auto it = vars_.find(n);
    return it == vars_.end() ? VacantValue : it->second;
}

double TBMacroInterpreter::Get(long n) {
    auto it = vars_.find(n);
    if (it == vars_.end()) Fail(1, "Variable [" + std::to_string(n) + "] Not Defined");
    return it->second;
}

void TBMacroInterpreter::Set(long n, double v) {
    if (n == 0) Fail(17, "Cannot Assign Variable 0");
    if (n < 0 || n > kMaxVariable) Fail(18, "Variable Number [" + std::to_string(n) + "] Out of Range");
    auto it = vars_.find(n);
    if (it != vars_.end()) {
        it->second = v;
        return;
    }
    if (static_cast<int>(vars_.size()) - 1 >= MacroVariableLimit)  // #0 is not counted
        Fail(2, "More than " + std::to_string(MacroVariableLimit) + "] Variables Defined");
    vars_.emplace(n, v);
}

double TBMacroInterpreter::Variable(int n) const { return Peek(n); }

std::string TBMacroInterpreter::Strip(std::string line, bool keepComment) {
    if (keepComment) comment_.clear();
    if (!s_.CmtStart.empty()) {
        for (size_t at = line.find(s_.CmtStart); at != std::string::npos; at = line.find(s_.CmtStart)) {
            size_t e = s_.CmtEnd.empty() ? std::string::npos : line.find(s_.CmtEnd[0], at + 1);
            size_t end = e == std::string::npos ? line.size() : e + 1;
            if (keepComment) comment_ = line.substr(at, end - at);
            line.erase(at, end - at);
        }
    }
    line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; }), line.end());
    if (!s_.KeepSequence && !line.empty() && line[0] == 'N') {
        size_t i = 1;
        while (i < line.size() && IsNumChar(line[i])) ++i;
        line.erase(0, i);
    }
    return line;
}

bool TBMacroInterpreter::Substitute(std::string& s) {
    for (size_t at = s.find('#'); at != std::string::npos; at = s.find('#')) {
        size_t e = at + 1;
        while (e < s.size() && s[e] >= '0' && s[e] <= '9' && e - at <= 6) ++e;
        if (e == at + 1 || (e < s.size() && s[e] >= '0' && s[e] <= '9'))
            Fail(6, "Bad variable Reference\r\n" + s);
        long n = std::stol(s.substr(at + 1, e - at - 1));
        if (n > kMaxVariable) Fail(18, "Variable Number [" + std::to_string(n) + "] Out of Range");
        s.replace(at, e - at, Num(Get(n)));
    }
    return true;
}

bool TBMacroInterpreter::Brackets(std::string& s) {
    for (size_t at = s.find('['); at != std::string::npos; at = s.find('[')) {
        int depth = 0;
        size_t end = std::string::npos;
        for (size_t i = at; i < s.size(); ++i) {
            if (s[i] == '[') ++depth;
            if (s[i] == ']' && --depth == 0) {
                end = i;
                break;
            }
        }
        if (end == std::string::npos) Fail(7, "Unbalanced Brackets [] in Expression\r\n" + s);
        std::string group = s.substr(at, end - at + 1);
        int code = 0, pos = 0;
        double v = EvaluateMacroExpression(group, code, pos);
        if (code) Fail(8, "Cannot Evaluate Expression\r\n" + MacroEvalErrorText(code) + "\r\n" + Marked(group, pos));
        s.replace(at, end - at + 1, Num(v));
    }
    return true;
}

bool TBMacroInterpreter::Condition(std::string& s) {
    size_t at = s.find('[');
    int depth = 0;
    size_t end = std::string::npos;
    for (size_t i = at == std::string::npos ? s.size() : at; i < s.size(); ++i) {
        if (s[i] == '[') ++depth;
        if (s[i] == ']' && --depth == 0) {
            end = i;
            break;
        }
    }
    if (end == std::string::npos) Fail(7, "Unbalanced Brackets [] in Expression\r\n" + s);
    std::string cond = s.substr(at + 1, end - at - 1);
    std::string rest = s.substr(end + 1);
    static const char* ops[] = {"EQ", "NE", "GT", "LT", "GE", "LE"};
    int op = -1;
    size_t opAt = 0;
    for (int k = 0; k < 6 && op < 0; ++k)
        if ((opAt = cond.find(ops[k])) != std::string::npos) op = k;
    if (op < 0) Fail(9, "Invalid Logical Operator\r\n" + s);
    std::string left = "[" + cond.substr(0, opAt) + "]", right = "[" + cond.substr(opAt + 2) + "]";
    Substitute(left);
    Brackets(left);
    Substitute(right);
    Brackets(right);
    double l = 0, r = 0;
    ReadReal(left, l);
    ReadReal(right, r);
    bool eq = std::fabs(l - r) < 5e-5;
    bool t = op == 0 ? eq : op == 1 ? !eq : op == 2 ? l > r : op == 3 ? l < r : op == 4 ? l >= r : l <= r;
    if (t) s = rest;
    return t;
}

int TBMacroInterpreter::LoopNumber(const std::string& s, const char* keyword) const {
    size_t at = s.find(keyword);
    if (at == std::string::npos) return -1;
    std::string t = s.substr(at + std::strlen(keyword));
    double v = 0;
    if (!ReadReal(t, v)) {
        int code, pos;
        v = EvaluateMacroExpression(t, code, pos);
        if (code) return 0;
    }
    return CountOf(Rounded(v));
}

void TBMacroInterpreter::SkipToEnd(const std::string& st) {
    int n = LoopNumber(st, "DO");
    if (n < 0) Fail(11, "Invalid \"DO/END\" Statement\r\n" + st);
    if (n < 1 || n > 3) Fail(12, "\"DO/END\" Number out or Range [" + std::to_string(n) + "]");
    for (int k = index_ + 1; k <= Count(); ++k) {
        Step();
        std::string l = Strip(Line(k), false);
        if (l.find("END") != std::string::npos && LoopNumber(l, "END") == n) {
            index_ = k;
            return;
        }
    }
    Fail(13, "Target DO/END number [" + std::to_string(n) + "] Not Found");
}

void TBMacroInterpreter::JumpBackToDo(const std::string& st) {
    int n = LoopNumber(st, "END");
    if (n < 0) Fail(11, "Invalid \"DO/END\" Statement\r\n" + st);
    if (n < 1 || n > 3) Fail(12, "\"DO/END\" Number out or Range [" + std::to_string(n) + "]");
    for (int k = index_ - 1; k >= 1; --k) {
        Step();
        std::string l = Strip(Line(k), false);
        if (l.find("DO") != std::string::npos && LoopNumber(l, "DO") == n) {
            index_ = k - 1;  // the WHILE line runs again
            return;
        }
    }
    Fail(13, "Target DO/END number [" + std::to_string(n) + "] Not Found");
}

int TBMacroInterpreter::FindSequence(int from, long n) {
    for (int k = from; k <= Count(); ++k) {
        Step();
        std::string l = Line(k);
        l.erase(std::remove_if(l.begin(), l.end(), [](char c) { return c == ' ' || c == '\t'; }), l.end());
        if (l.size() < 2 || l[0] != 'N' || l[1] < '0' || l[1] > '9') continue;
        size_t e = 1;
        long v = 0;
        while (e < l.size() && l[e] >= '0' && l[e] <= '9' && v < 100000000) v = v * 10 + (l[e++] - '0');
        if (v == n) return k;
    }
    return 0;
}

void TBMacroInterpreter::Goto(std::string st) {
    st.erase(st.find("GOTO"), 4);
    double v = 0;
    if (!ReadReal(st, v)) {
        int code, pos;
        v = EvaluateMacroExpression(st, code, pos);
    }
    long n = Rounded(v);
    int k = FindSequence(1, n);
    if (!k) Fail(10, "GOTO: Target Line \"N" + std::to_string(n) + "\" Not Found");
    index_ = k - 1;
}

void TBMacroInterpreter::Assign(const std::string& st) {
    if (st.empty() || st[0] != '#') Fail(3, "First Character of a Variable Assignment Must be \"#\"\r\n" + st);
    size_t eq = st.find('=');
    std::string left = st.substr(1, eq - 1), right = st.substr(eq + 1);
    Substitute(left);
    int code = 0, pos = 0;
    double lv = EvaluateMacroExpression(left, code, pos);
    if (code)
        Fail(4, "Cannot Evaluate Left Side of Assignment\r\n" + MacroEvalErrorText(code) + "\r\n" + Marked(left, pos));
    Substitute(right);
    double rv = EvaluateMacroExpression(right, code, pos);
    if (code)
        Fail(5, "Cannot Evaluate Right Side of Assignment\r\n" + MacroEvalErrorText(code) + "\r\n" + Marked(right, pos));
    if (comment_.find("??") != std::string::npos) {
        if (!host_.AskValue || !host_.AskValue(comment_, rv)) Fail(14, "Macro Alarm #3000\r\nMSG= \r\nNUM= " + Num(0));
    }
    long n = Rounded(lv);
    if (n == 3000) Fail(14, "Macro Alarm #3000\r\nMSG= " + comment_ + "\r\nNUM= " + Num(rv));
    Set(n, rv);
}

bool TBMacroInterpreter::WordValue(const std::string& s, char letter, double& v) const {
    size_t at = s.find(letter);
    if (at == std::string::npos) return false;
    size_t e = at + 1;
    while (e < s.size() && IsNumChar(s[e])) ++e;
    return ReadReal(s.substr(at + 1, e - at - 1), v);
}

void TBMacroInterpreter::AssignArguments(const std::string& s) {
    for (int k = 0; k < 21; ++k) {
        double v;
        if (!WordValue(s, kLetters[k], v)) continue;
        Set(kArgVars[k], v);
        if (kLetters[k] == 'X') Set(5001, v);
        if (kLetters[k] == 'Y') Set(5002, v);
        if (kLetters[k] == 'Z') Set(5003, v);
    }
}

void TBMacroInterpreter::CallSub(const std::string& st) {
    double p = 0;
    WordValue(st, 'P', p);
    long k = 0;
    if (p > 9999) {
        k = WholePart(p / 10000);
        p -= static_cast<double>(k) * 10000;
    }
    std::string number = std::to_string(WholePart(p));
    if (number.size() < 4) number.insert(0, 4 - number.size(), '0');
    std::string name = s_.SubPrefix + number + (s_.SubExt.empty() ? "" : "." + s_.SubExt);
    std::string path = s_.SubFolder.empty() ? name : s_.SubFolder + (s_.SubFolder.back() == '/' ? "" : "/") + name;
    std::vector<std::string> lines;
    if (!platform::FileExists(path) || !ReadLines(path, lines)) {
        if (host_.Inform) host_.Inform("Sub File Not Found: " + path);
        Fail(15, "Sub Program File Not Found " + path);
    }
    if (level_ + 1 >= MacroLevels) Fail(16, "Sub Program Nested Greater Than 15 Levels");
    Cur().ResumeLine = index_;
    for (int a = 0; a < 21; ++a) Cur().Saved[a] = Peek(kArgVars[a]);
    double l = 0;
    ++level_;
    Frame& f = Cur();
    f = Frame{};
    f.PassCount = WordValue(st, 'L', l) ? CountOf(Rounded(l)) : k > 0 ? CountOf(k) : 1;
    f.FileName = path;
    f.Lines = std::move(lines);
    index_ = 1;  // the file's first line (its program number) is passed over
}

void TBMacroInterpreter::CallLocal(const std::string& st) {
    double p = 0;
    WordValue(st, 'P', p);
    long k = 0;
    if (p > 9999) {
        k = WholePart(p / 10000);
        p -= static_cast<double>(k) * 10000;
    }
    long target = WholePart(p);
    if (level_ + 1 >= MacroLevels) Fail(16, "Sub Program Nested Greater Than 15 Levels");
    int at = FindSequence(index_ + 1, target);
    if (!at) Fail(10, "M97: Target Line \"N" + std::to_string(target) + "\" Not Found");
    std::vector<std::string> copy;
    for (int j = at; j <= Count(); ++j) {
        Step();
        copy.push_back(Line(j));
        if (Line(j).find("M99") != std::string::npos) break;
    }
    Cur().ResumeLine = index_;
    double l = 0;
    int passes = WordValue(st, 'L', l) ? CountOf(Rounded(l)) : k > 0 ? CountOf(k) : 1;
    ++level_;
    Frame& f = Cur();
    f = Frame{};
    f.PassCount = passes;
    f.CallKind = 97;
    f.FileName = "N" + std::to_string(target);
    f.Lines = std::move(copy);
    index_ = 0;
}

void TBMacroInterpreter::Return() {
    if (level_ == 0) {
        stop_ = true;
        return;
    }
    Frame& f = Cur();
    const int start = f.CallKind == 97 ? 0 : 1;
    if (g66_) {
        Frame& main = frames_[0];
        ++main.ResumeLine;
        std::string l = main.ResumeLine <= static_cast<int>(main.Lines.size())
                            ? Strip(main.Lines[static_cast<size_t>(main.ResumeLine - 1)], false)
                            : std::string("G67");
        Substitute(l);
        Brackets(l);
        if (l.find("G67") == std::string::npos) {
            AssignArguments(l);
            index_ = start;
            return;
        }
        g66_ = false;
    }
    if (--f.PassCount > 0) {
        index_ = start;
        return;
    }
    const int kind = f.CallKind;
    --level_;
    if (kind == 66) Cur().ResumeLine = frames_[0].ResumeLine - 1;  // the caller goes on at the G67 line
    if (kind == 65 || kind == 66) {
        for (int a = 0; a < 21; ++a) {
            if (Cur().Saved[a] != VacantValue) vars_[kArgVars[a]] = Cur().Saved[a];
            else vars_.erase(kArgVars[a]);
        }
    }
    index_ = Cur().ResumeLine;
}

void TBMacroInterpreter::Write(std::string s) {
    size_t g = s.find('G');
    if (g != std::string::npos) {
        size_t e = g + 1;
        while (e < s.size() && IsNumChar(s[e])) ++e;
        std::string code = s.substr(g + 1, e - g - 1);
        double v;
        int c = code.find('.') == std::string::npos && ReadReal(code, v) && v == std::trunc(v) && std::fabs(v) < 1e9
                    ? static_cast<int>(v)
                    : -1;
        static const int modal[] = {0, 1, 2, 3, 40, 41, 42, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 94, 95};
        if (std::find(std::begin(modal), std::end(modal), c) != std::end(modal)) modalMotion_ = c;
    }
    if (modalMotion_ >= 0) {
        double v;
        if (WordValue(s, 'X', v)) Set(5001, v);
        if (WordValue(s, 'Y', v)) Set(5002, v);
        if (WordValue(s, 'Z', v)) Set(5003, v);
        if (WordValue(s, 'U', v)) Set(5001, Peek(5001) + v);
        if (WordValue(s, 'V', v)) Set(5002, Peek(5002) + v);
        if (WordValue(s, 'W', v)) Set(5003, Peek(5003) + v);
    }
    if (s_.KeepComments) s += comment_;
    if (s.empty()) return;
    // A loop around a long line would fill the memory long before the
    // statement limit; the program's text (and a line's keeping) is capped.
    outputBytes_ += s.size() + kLineOverhead;
    if (outputBytes_ > s_.OutputLimit)
        Fail(20, "Macro Output Larger Than " + std::to_string(s_.OutputLimit >> 20) + " MB, Program Stopped");
    result_.Output.push_back(s);
}

void TBMacroInterpreter::Execute(std::string st) {
    // A conditional decides first: IF[..] with M99, M98, G65 or anything
    // else runs its statement only when the condition holds.
    if (st.rfind("IF", 0) == 0) {
        if (!Condition(st)) return;
        size_t then = st.find("THEN");
        if (then != std::string::npos) st.erase(then, 4);
        Execute(st);
        return;
    }
    auto has = [&st](const char* k) { return st.find(k) != std::string::npos; };
    if (has("DEBUG") || has("POPEN") || has("PCLOS") || has("DPRNT")) return;
    if (has("G67")) {
        g66_ = false;
        return;
    }
    if (has("G65") || has("G66")) {
        Substitute(st);
        Brackets(st);
        CallSub(st);
        AssignArguments(st);
        Cur().CallKind = 65;
        if (has("G66")) {
            // Each following main program line gives the arguments of
            // another pass, up to the G67 line.
            g66_ = true;
            Cur().CallKind = 66;
        }
        return;
    }
    if (has("M98")) {
        Substitute(st);
        Brackets(st);
        CallSub(st);
        Cur().CallKind = 98;
        return;
    }
    if (has("M97")) {
        Substitute(st);
        Brackets(st);
        CallLocal(st);
        return;
    }
    if (has("M99")) return Return();
    if (has("IF")) {
        if (Condition(st)) {
            size_t then = st.find("THEN");
            if (then != std::string::npos) st.erase(then, 4);
            Execute(st);
        }
        return;
    }
    if (has("WHILE")) {
        std::string whole = st;
        if (!Condition(st)) SkipToEnd(whole);
        return;
    }
    if (has("DO")) return;
    if (has("END")) return JumpBackToDo(st);
    if (has("GOTO")) return Goto(st);
    if (has("=")) return Assign(st);
    Substitute(st);
    Brackets(st);
    Write(st);
    if (!s_.StopCode.empty() && st.find(s_.StopCode) != std::string::npos) stop_ = true;
}

TBMacroResult TBMacroInterpreter::Run(const std::vector<std::string>& predefined,
                                      const std::vector<std::string>& program) {
    result_ = {};
    vars_.clear();
    vars_[0] = VacantValue;
    vars_[5001] = vars_[5002] = vars_[5003] = 0;
    frames_.assign(MacroLevels, Frame{});
    level_ = 0;
    index_ = 0;
    modalMotion_ = -1;
    g66_ = false;
    stop_ = false;
    steps_ = 0;
    outputBytes_ = 0;
    try {
        for (const std::string& l : predefined) {
            Execute(Strip(l, true));
            if (stop_) return result_;
        }
        frames_[0].Lines = program;
        const int n = static_cast<int>(program.size());
        while (!stop_) {
            ++index_;
            if (level_ == 0 && host_.Progress) host_.Progress(index_, n ? static_cast<int>(std::lround(100.0 * index_ / n)) : 100);
            if (index_ > Count()) break;  // past the end of a frame
            Step();
            std::string raw = Line(index_);
            Execute(Strip(raw, true));
            if (level_ == 0 && index_ >= n) break;
            if (host_.Cancelled && host_.Cancelled()) {
                result_.Cancelled = true;
                break;
            }
        }
    } catch (const Stop&) {
    }
    return result_;
}

}  // namespace nv
