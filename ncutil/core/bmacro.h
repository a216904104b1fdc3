#pragma once
// The B-macro interpreter: runs a parametric NC program (numbered variables,
// bracketed expressions, IF / WHILE ... DO / END / GOTO, sub-programs from
// files (M98) and from the program itself (M97), macro calls with argument
// letters (G65, modal G66 / G67), M99, operator prompts and the #3000 alarm)
// and gives the plain NC program it stands for, line by line.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace nv {

struct TBMacroSettings {
    std::string StopCode = "M30";  // a line holding it ends the run after it is written
    bool KeepComments = true;
    bool KeepSequence = false;
    std::string SubPrefix = "O", SubExt = "TAP";
    std::string SubFolder;  // where sub-program files are looked for
    std::string CmtStart = "(", CmtEnd = ")";
    int Decimals = 4;
    // Steps at most: each statement run and each line that a jump, a loop
    // or a call looks through is one. Past it the run stops with an error
    // naming the line, so that a program cannot loop for ever. Five million
    // end a runaway loop within a few seconds and still let a loop of four
    // statements write a million blocks.
    int64_t StepLimit = 5'000'000;
    // Bytes of output at most (each line counted with what keeping it
    // costs); past it the run stops with an error.
    size_t OutputLimit = size_t(256) << 20;
};

// What the interpreter asks of its window.
struct TBMacroHost {
    // The "??" prompt: the comment as prompt, the value proposed; false when cancelled.
    std::function<bool(const std::string& prompt, double& value)> AskValue;
    // An information box (a missing sub file).
    std::function<void(const std::string& text)> Inform;
    // Polled after every statement; true stops the run.
    std::function<bool()> Cancelled;
    // The main program's line in progress, and the percentage.
    std::function<void(int line, int percent)> Progress;
};

struct TBMacroResult {
    std::vector<std::string> Output;  // the lines written
    int ErrorCode = 0;                // 0 when the run ended without an error
    std::string ErrorText;            // the error box's text
    int ErrorLine = 0;                // the line being run at the error (0: a predefined statement)
    std::string ErrorLineText;        // and its text as read
    bool Cancelled = false;
};

inline constexpr double VacantValue = -987654321.1234;
inline constexpr int MacroVariableLimit = 1000;  // besides #0
inline constexpr int MacroLevels = 16;           // the main program and 15 calls

class TBMacroInterpreter {
public:
    TBMacroInterpreter(TBMacroSettings settings, TBMacroHost host = {});
    // Runs the predefined statements, then the program.
    TBMacroResult Run(const std::vector<std::string>& predefined, const std::vector<std::string>& program);
    // A variable after the run; VacantValue when it was never set.
    double Variable(int n) const;

private:
    struct Frame {
        std::string FileName;
        std::vector<std::string> Lines;
        int CallKind = 0, PassCount = 0, ResumeLine = 1;
        double Saved[21] = {};
    };
    struct Stop {};  // the run ends (its error, if any, is already recorded)

    std::string Strip(std::string line, bool keepComment);
    void Execute(std::string s);
    bool Substitute(std::string& s);
    bool Brackets(std::string& s);
    bool Condition(std::string& s);
    int LoopNumber(const std::string& s, const char* keyword) const;
    void SkipToEnd(const std::string& s);
    void JumpBackToDo(const std::string& s);
    void Goto(std::string s);
    void Assign(const std::string& s);
    void CallSub(const std::string& s);
    void CallLocal(const std::string& s);
    void Return();
    void AssignArguments(const std::string& s);
    void Write(std::string s);
    double Get(long n);
    void Set(long n, double v);
    double Peek(long n) const;
    bool WordValue(const std::string& s, char letter, double& v) const;
    std::string Num(double v) const;
    [[noreturn]] void Fail(int code, const std::string& text);
    Frame& Cur() { return frames_[static_cast<size_t>(level_)]; }
    int Count() { return static_cast<int>(Cur().Lines.size()); }
    std::string Line(int k) { return k >= 1 && k <= Count() ? Cur().Lines[static_cast<size_t>(k - 1)] : std::string(); }
    int FindSequence(int from, long n);
    void Step();  // one step of work; past the limit the run stops

    TBMacroSettings s_;
    TBMacroHost host_;
    TBMacroResult result_;
    std::map<long, double> vars_;
    std::vector<Frame> frames_;
    int level_ = 0;
    int index_ = 0;  // the line last fetched in the current frame
    std::string comment_;
    int modalMotion_ = -1;
    bool g66_ = false;
    bool stop_ = false;
    size_t outputBytes_ = 0;
    int64_t steps_ = 0;  // written so far, each line with kLineOverhead
    static constexpr size_t kLineOverhead = 32;
};

}  // namespace nv
