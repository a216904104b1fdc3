#include "machine/core/plotter_setup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "machine_test_env.h"
#include "platform/base/ini_file.h"

namespace nv {
namespace {

// Types the text into the entry box and presses Enter.
void Answer(TPlotterSetup& q, const std::string& text) {
    q.SetEntry(text);
    q.Enter();
}

// Answers the questions on screen with Enter (keeping their values) until
// the named one is asked; false when it is not asked within the limit.
bool AdvanceTo(TPlotterSetup& q, const std::string& name, int limit = 200) {
    for (int i = 0; i < limit && q.Running(); ++i) {
        if (q.QuestionName() == name) return true;
        q.Enter();
    }
    return false;
}

// The questions one pass over a group asks, in order.
std::vector<std::string> Pass(TPlotterSetup& q, int group) {
    q.RunGroup(group);
    std::vector<std::string> asked;
    for (int i = 0; i < 300 && q.Running(); ++i) {
        if (!asked.empty() && q.Step() == 0 && i > 0 && q.QuestionName() == asked.front()) break;
        asked.push_back(q.QuestionName());
        q.Enter();
    }
    return asked;
}

bool Has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

TEST(PlotterSetup, AnswersGoIntoTheTable) {
    TPlotterSetup q;
    q.RunGroup(2);  // the G codes: integers, strings and a real
    ASSERT_EQ(q.QuestionName(), "PVI95");
    EXPECT_EQ(q.Entry(), "92");  // the value stands in the box
    Answer(q, "2.5");            // integers: halves to the even neighbour
    EXPECT_EQ(q.Table().PVI[95], 2);
    ASSERT_EQ(q.QuestionName(), "PVI97");
    Answer(q, "1");
    ASSERT_EQ(q.QuestionName(), "PVI2");
    Answer(q, "3.5");
    EXPECT_EQ(q.Table().PVI[2], 4);
    ASSERT_EQ(q.QuestionName(), "PVI3");
    Answer(q, "NONE");  // a number's NONE changes nothing
    EXPECT_EQ(q.Table().PVI[3], NoIntValue);
    ASSERT_EQ(q.QuestionName(), "PVS17");
    Answer(q, "RAPID-STRING-TOO-LONG");  // strings keep 16 characters
    EXPECT_EQ(q.Table().PVS[17], "RAPID-STRING-TOO");
    ASSERT_TRUE(AdvanceTo(q, "PVI4"));
    q.None();  // the None button: no value
    EXPECT_EQ(q.Table().PVI[4], NoIntValue);
    ASSERT_TRUE(AdvanceTo(q, "PVR37"));
    EXPECT_EQ(q.Entry(), "0.0010");  // reals show 4 decimals
    q.SetEntry("1/8");
    EXPECT_TRUE(q.Enter());
    EXPECT_DOUBLE_EQ(q.Table().PVR[37], 0.125);
    // Text after a number does not read: the value stays.
    ASSERT_EQ(q.QuestionName(), "PVI13");
    Answer(q, "@");
    EXPECT_EQ(q.Table().PVI[13], NoIntValue);
    ASSERT_EQ(q.QuestionName(), "PVI14");
    std::string error;
    q.SetEntry("5 apples");
    EXPECT_FALSE(q.Enter(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(q.Table().PVI[14], 5);
}

TEST(PlotterSetup, AnUntouchedValueKeepsItsDecimals) {
    // The question shows 4 decimals; Enter or a move on it must not round the value.
    TPlotterSetup q;
    q.Table().PVR[5] = 0.12345;
    q.RunGroup(5);
    ASSERT_EQ(q.QuestionName(), "PVR5");
    EXPECT_EQ(q.Entry(), "0.1235");
    q.Enter();
    EXPECT_DOUBLE_EQ(q.Table().PVR[5], 0.12345);
    q.RunGroup(5);
    q.Next();
    EXPECT_DOUBLE_EQ(q.Table().PVR[5], 0.12345);
    EXPECT_EQ(q.QuestionName(), "PVR6");
}

TEST(PlotterSetup, QuestionLinesLineUpTheirValues) {
    TPlotterSetup q;
    q.TakeListing();
    q.RunGroup(7);
    ASSERT_EQ(q.QuestionName(), "PVI86");
    const std::string& line = q.Lines().back();
    EXPECT_EQ(line.find('['), 59u);  // column 60 in the pane
    EXPECT_EQ(line.substr(59), "[10]");
    std::string listing = q.TakeListing();
    size_t at = listing.find("Starting Sequence number");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(listing.find('[', at) - at, 57u);  // column 58 in the listing
}

TEST(PlotterSetup, MovesBetweenSteps) {
    TPlotterSetup q;
    q.RunGroup(7);  // sequence numbers: one question a step, steps 0..7
    EXPECT_EQ(q.QuestionName(), "PVI86");
    q.Bottom();  // step 7 asks nothing: the group wraps to step 0
    EXPECT_EQ(q.Step(), 0);
    q.Previous();  // from step 0 to the last step, which asks nothing, then on
    EXPECT_EQ(q.QuestionName(), "PVI86");
    q.Top();
    q.Next();
    EXPECT_EQ(q.QuestionName(), "PVI87");
    q.Previous();
    EXPECT_EQ(q.QuestionName(), "PVI86");

    // Group 1: step 22 asks nothing, so Previous from 23 comes back to 23.
    q.RunGroup(1);
    ASSERT_TRUE(AdvanceTo(q, "PVS27"));
    EXPECT_EQ(q.Step(), 23);
    q.Previous();
    EXPECT_EQ(q.Step(), 23);
    EXPECT_EQ(q.QuestionName(), "PVS27");
    // Next on the last step wraps to step 0.
    ASSERT_TRUE(AdvanceTo(q, "PVS26"));
    q.Next();
    EXPECT_EQ(q.QuestionName(), "PVS34");
    EXPECT_EQ(q.Step(), 0);

    // A move on the first of two questions of a step takes the entry and asks the second.
    q.RunGroup(2);
    ASSERT_TRUE(AdvanceTo(q, "PVI21"));
    q.SetEntry("170");
    q.Next();
    EXPECT_EQ(q.Table().PVI[21], 170);
    EXPECT_EQ(q.QuestionName(), "PVI22");
}

TEST(PlotterSetup, MachineTypesChooseTheQuestions) {
    TPlotterSetup q;
    std::vector<std::string> mill = Pass(q, 1);
    EXPECT_TRUE(Has(mill, "PVS2"));
    EXPECT_TRUE(Has(mill, "PVS5"));
    EXPECT_FALSE(Has(mill, "PVS18"));
    q.Table().PVI[1] = 2;
    std::vector<std::string> lathe = Pass(q, 1);
    EXPECT_FALSE(Has(lathe, "PVS2"));  // steps 6 and 12 are for Y axes
    EXPECT_FALSE(Has(lathe, "PVS5"));
    EXPECT_TRUE(Has(lathe, "PVS18"));
    EXPECT_EQ(Pass(q, 9).size(), 19u);  // every lathe cycle question
    EXPECT_TRUE(Has(Pass(q, 6), "PVI96"));

    // A punch: the spindle and lathe groups ask nothing and say so once.
    q.Table().PVI[1] = 3;
    q.RunGroup(6);
    EXPECT_FALSE(q.Running());
    EXPECT_EQ(std::count(q.Lines().begin(), q.Lines().end(),
                         "This type of information is not required for this machine !!"),
              1);
    q.RunGroup(9);
    EXPECT_FALSE(q.Running());
    EXPECT_EQ(std::count(q.Lines().begin(), q.Lines().end(), "********** This Group is for Lathes Only ************"),
              1);
    // Its indexable-tools answer is kept in 0..1: -1 becomes 0, 5 is asked again.
    q.Table().PVI[131] = -1;
    q.RunGroup(0);
    ASSERT_TRUE(AdvanceTo(q, "PVI131"));
    EXPECT_EQ(q.Entry(), "0");
    Answer(q, "5");
    EXPECT_EQ(q.QuestionName(), "PVI131");
}

TEST(PlotterSetup, RangesAreAskedAgain) {
    TPlotterSetup q;
    q.Table().PVI[1] = 9;
    q.RunGroup(0);
    ASSERT_EQ(q.QuestionName(), "PVI1");
    Answer(q, "7");
    EXPECT_EQ(q.QuestionName(), "PVI1");  // until 1..5
    Answer(q, "1");
    EXPECT_EQ(q.QuestionName(), "PVI126");

    q.RunGroup(6);
    ASSERT_EQ(q.QuestionName(), "PVI79");
    Answer(q, "8");
    // The notice, then the question again.
    EXPECT_EQ(q.Lines()[q.Lines().size() - 2], "Please type the number 1 thru 6 !!!");
    Answer(q, "0");
    EXPECT_EQ(q.QuestionName(), "PVI79");
    Answer(q, "2");
    for (const char* name : {"PVR22", "PVR28", "PVI80", "PVR23", "PVR29", "PVI81"}) {
        EXPECT_EQ(q.QuestionName(), name);
        q.Enter();
    }
    ASSERT_EQ(q.QuestionName(), "PVI96");
    Answer(q, "3");
    EXPECT_EQ(q.Lines()[q.Lines().size() - 2], "Please answer with a 1 thru 2 !!");
    Answer(q, "2");
    EXPECT_EQ(q.Table().PVI[96], 2);
}

TEST(PlotterSetup, AStoppedRunAsksNothingMore) {
    TPlotterSetup q;
    q.RunGroup(4);
    ASSERT_TRUE(q.Running());
    q.SetEntry("3");
    q.StopQuestions();
    EXPECT_FALSE(q.Running());
    EXPECT_TRUE(q.Lines().empty());
    EXPECT_EQ(q.Table().PVI[61], 0);  // the entry on screen was not taken
    q.Enter();
    q.Next();
    EXPECT_FALSE(q.Running());
}

TEST(PlotterSetup, PrintingListsEveryGroupOnce) {
    TPlotterSetup q;
    q.Table().PVI[79] = 50;  // a machine file can bring any number of ranges
    q.RunGroup(3);
    std::string listing = q.PrintListing();
    EXPECT_EQ(listing.rfind(std::string(61, '*') + "\r\nMachine Setup -- Untitled\r\n" + std::string(61, '*') + "\r\n \r\n",
                            0),
              0u);
    for (const char* text : {"Machine type 1 = Mill", "Alpha character for the -X- Axis", "-M- Code for program STOP",
                             "Starting Sequence number", "Maximum tool number"})
        EXPECT_NE(listing.find(text), std::string::npos) << text;
    size_t count = 0;
    for (size_t at = 0; (at = listing.find("-G- code for position preset", at)) != std::string::npos; ++at) ++count;
    EXPECT_EQ(count, 1u);
    // Six spindle ranges at most: range 7 would read the minimum speeds as maximums.
    EXPECT_NE(listing.find("Maximum Speed for Spindle Range #6"), std::string::npos);
    EXPECT_EQ(listing.find("Spindle Range #7"), std::string::npos);
    // After printing the group runs again from its start.
    EXPECT_EQ(q.QuestionName(), "PVI43");
    EXPECT_EQ(q.Table().PVI[79], 50);
}

TEST(PlotterSetup, AMachineWithoutATableStartsFromNewMachineValues) {
    test::MachineEnv env;
    TPlotterSetup q;
    q.Table().PVI[1] = 2;
    q.Table().PVR[16] = 12000;
    ASSERT_TRUE(SaveParameters(MachinesIniPath, "LATHE1", q.Table()));
    q.LoadMachine(MachinesIniPath, "LATHE1");
    EXPECT_EQ(q.Table().PVI[1], 2);
    // Quit without saving left edits in the table; the next machine has no keys.
    q.Table().PVR[16] = 1;
    q.LoadMachine(MachinesIniPath, "NEWMILL");
    EXPECT_EQ(q.Table().PVI[1], 1);
    EXPECT_DOUBLE_EQ(q.Table().PVR[16], 200.0);
    EXPECT_EQ(q.Table().PVI[141], -1);
}

TEST(PlotterSetup, SettingUpAMetricMill) {
    TPlotterSetup q;
    q.RunGroup(2);
    ASSERT_TRUE(AdvanceTo(q, "PVI10"));
    Answer(q, "5");
    Answer(q, "5");
    ASSERT_EQ(q.QuestionName(), "PVI78");
    Answer(q, "2");
    ASSERT_TRUE(AdvanceTo(q, "PVI20"));
    Answer(q, "1");
    q.RunGroup(5);
    ASSERT_TRUE(AdvanceTo(q, "PVR16"));
    Answer(q, "30000");
    Answer(q, "30000");
    Answer(q, "24000");
    q.RunGroup(6);
    Answer(q, "1");
    Answer(q, "10000");
    Answer(q, "0");
    q.StopQuestions();
    const TMachineParameters& t = q.Table();
    EXPECT_EQ(t.PVI[10], 5);
    EXPECT_EQ(t.PVI[11], 5);
    EXPECT_EQ(t.PVI[78], 2);
    EXPECT_EQ(t.PVI[20], 1);
    EXPECT_DOUBLE_EQ(t.PVR[16], 30000);
    EXPECT_DOUBLE_EQ(t.PVR[18], 24000);
    EXPECT_EQ(t.PVI[79], 1);
    EXPECT_DOUBLE_EQ(t.PVR[22], 10000);
    EXPECT_DOUBLE_EQ(t.PVR[28], 0);
}

TEST(PlotterSetup, ALatheTakesDiameterScalesForItsXWords) {
    TPlotterSetup q;
    q.RunGroup(0);
    ASSERT_EQ(q.QuestionName(), "PVI1");
    Answer(q, "2");
    EXPECT_DOUBLE_EQ(q.Table().PVR[1], 0.5);
    EXPECT_DOUBLE_EQ(q.Table().PVR[38], 0.5);
    // The axis questions show them; a radius lathe answers 1 and keeps it
    // when the type is confirmed again.
    q.RunGroup(1);
    ASSERT_TRUE(AdvanceTo(q, "PVR1"));
    EXPECT_EQ(q.Entry(), "0.5000");
    Answer(q, "1");
    q.RunGroup(0);
    Answer(q, "2");
    EXPECT_DOUBLE_EQ(q.Table().PVR[1], 1.0);
    EXPECT_DOUBLE_EQ(q.Table().PVR[38], 0.5);
    // Back to a mill: the diameter scale goes, the chosen one stays.
    q.RunGroup(0);
    Answer(q, "1");
    EXPECT_DOUBLE_EQ(q.Table().PVR[1], 1.0);
    EXPECT_DOUBLE_EQ(q.Table().PVR[38], 1.0);
    // A question stopped before its answer changes nothing; a scale of its own stays.
    TPlotterSetup m;
    m.Table().PVR[1] = 2.0;
    m.RunGroup(0);
    m.SetEntry("2");
    m.StopQuestions();
    EXPECT_EQ(m.Table().PVI[1], 1);
    m.RunGroup(0);
    Answer(m, "2");
    EXPECT_DOUBLE_EQ(m.Table().PVR[1], 2.0);
    EXPECT_DOUBLE_EQ(m.Table().PVR[38], 0.5);
}

}  // namespace
}  // namespace nv
