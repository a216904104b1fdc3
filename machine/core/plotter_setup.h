#pragma once
// The plotter setup questionnaire without its window: the ten question
// groups that walk the machine parameter table one question at a time, like a
// terminal dialogue. The form shows Lines() in its pane and the entry text in
// its entry box, and forwards Enter, the None button, the move buttons, the
// group box and its commands; every answer goes into Table() at once.
//
// A group runs as a coroutine that suspends on each question, so that the
// questionnaire waits for an answer without a nested message loop: Answer(),
// None() and the moves resume it, Stop() abandons it.
#include <coroutine>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "machine/core/parameter_table.h"

namespace nv {

// The question of a parameter (kind 1 integer, 2 real, 3 string) as the
// questionnaire asks it; "" for a parameter whose question is built by its
// step or that is never asked.
std::string ParameterQuestion(int kind, int number);
std::string ParameterSecondQuestion(int kind, int number);

class TPlotterSetup {
public:
    enum { GroupCount = 10 };
    static constexpr int StopMarker = -99;
    // The groups' names, as the group box lists them.
    static const char* GroupName(int group);
    // The last step of a group.
    static int StepCount(int group);

    TPlotterSetup();
    ~TPlotterSetup();
    TPlotterSetup(const TPlotterSetup&) = delete;
    TPlotterSetup& operator=(const TPlotterSetup&) = delete;

    TMachineParameters& Table() { return table_; }
    const TMachineParameters& Table() const { return table_; }
    // Options, buttons and the machine file name back to their start; the
    // table gets the new-machine values.
    void SetNewMachine();

    // Reads the machine's table from its section over the new-machine
    // values, so that a machine without a table of its own never takes the
    // one shown before (nor edits left by Quit Without Saving).
    void LoadMachine(const std::string& iniPath, const std::string& machine);

    // ---- Running.
    // Stops the running group and runs the group from step 0; -1 runs none.
    void RunGroup(int group);
    // Ends the run: the question on screen ends without taking the entry and
    // nothing more is asked; the pane is cleared.
    void StopQuestions();
    bool Running() const { return waiting_ != nullptr; }
    int Group() const { return group_; }
    int Step() const { return step_; }

    // ---- The question on screen (valid while Running()).
    int QuestionKind() const { return kind_; }
    int QuestionNumber() const { return number_; }
    const std::string& QuestionText() const { return question_; }
    int HelpTopic() const { return helpTopic_; }
    // The entry box: the value text when a question is asked; the form
    // keeps it in step with what the user types.
    const std::string& Entry() const { return entry_; }
    void SetEntry(const std::string& text) { entry_ = text; }

    // Enter in the entry box. A number's text other than "@" and "NONE" is
    // evaluated as an expression first, and the box shows the value; false
    // (with the evaluator's message in error) when that fails, and the
    // question then takes the text as typed, which leaves the parameter as it
    // was.
    bool Enter(std::string* error = nullptr);
    // The None button: the parameter gets no value.
    void None();
    void Next();
    void Previous();
    void Top();
    void Bottom();

    // ---- Output.
    const std::vector<std::string>& Lines() const { return lines_; }
    // Everything written to the listing since the last TakeListing.
    std::string TakeListing();
    // The whole table as the print command lists it.
    std::string PrintListing();

    // ---- Options and state the form shows.
    bool ShowNumbers = false;
    bool AutoHelp = false;
    std::string MachineFileName = "Untitled";
    // Called when a question is asked while automatic help is on.
    std::function<void(int topic)> OnAutoHelp;

    // Tests: which question the engine is on, as "PVI1".
    std::string QuestionName() const;

    struct Task;

private:
    // Coroutine plumbing.
    struct Wait {
        TPlotterSetup* s;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> h) noexcept { s->waiting_ = h; }
        void await_resume() const noexcept {}
    };
    void Resume();

    Task Run();
    Task RunStep(int group, int step);
    Task Group0(int step);
    Task Group1(int step);
    Task Group2(int step);
    Task Group3(int step);
    Task Group4(int step);
    Task Group5(int step);
    Task Group6(int step);
    Task Group7(int step);
    Task Group8(int step);
    Task Group9(int step);
    Task Ask(int kind, int number, std::string text = "");
    Task AskI(int n);
    Task AskR(int n);
    Task AskS(int n);
    // Asks until the value lies in lo..hi; before each asking shows the
    // list, after a value outside shows the notice. orMoved ends it on a move.
    Task AskUntil(int n, int lo, int hi, bool orMoved, std::vector<std::string> list, std::string notice,
                  std::string text = "");
    Task ShowFormatChoices();

    void AddLine(const std::string& text);
    void Listing(const std::string& text);
    void Heading(const std::string& text);
    void List(const std::vector<std::string>& lines, bool listing = true);
    void Notice(const std::string& text);
    void Blank();
    void SetUnless(int n, int lo, int hi, int value);
    void SetIfNone(int n, int value);
    void SetRealIfNone(int n, double value, bool near);
    // The X scales that diameter programming needs, for a machine that has
    // just become a lathe (or radius scales for one that is none any more).
    void DiameterScales(bool lathe);
    bool Stopped() const { return step_ == StopMarker; }
    int Type() const { return table_.PVI[1]; }
    bool Mill() const { return Type() == 1; }
    bool Lathe() const { return Type() == 2; }
    bool Punch() const { return Type() == 3; }
    bool YAxisType() const { return Type() == 1 || Type() == 3 || Type() == 4 || Type() == 5; }
    bool ZAxisType() const { return Type() == 1 || Type() == 2; }
    int SpindleRanges() const;
    void Apply(const std::string& answer);

    TMachineParameters table_;
    int group_ = 0, lastStep_ = 0, step_ = StopMarker;
    int kind_ = 0, number_ = 0, helpTopic_ = -1;
    std::string question_, entry_, shownValue_;
    bool answered_ = false, moved_ = false, printing_ = false;
    std::vector<std::string> lines_;
    std::string listing_;
    Task* root_ = nullptr;
    std::coroutine_handle<> waiting_;
    bool askedInPass_ = false;
};

}  // namespace nv
