#include "shell/core/workbench.h"

#include <gtest/gtest.h>

#include "platform/base/clipboard.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_box.h"
#include "shell/core/main_settings.h"
#include "workbench_env.h"

namespace nv {
namespace {

using test::HeadlessWindow;
using test::ReadFile;
using test::WriteFile;

struct WorkbenchTest : ::testing::Test, test::WorkbenchEnv {
    // Message boxes answered in turn (then Cancel), their texts recorded.
    void AnswerBoxes(std::vector<int> answers) {
        auto q = std::make_shared<std::deque<int>>(answers.begin(), answers.end());
        previous = platform::SetMessageHandler([this, q](const platform::MessageRequest& r) {
            boxes.push_back(r.text);
            if (q->empty()) return static_cast<int>(platform::mrCancel);
            int a = q->front();
            q->pop_front();
            return a;
        });
        restore = true;
    }
    ~WorkbenchTest() override {
        if (restore) platform::SetMessageHandler(previous);
    }
    std::string File(const std::string& name, const std::string& text) {
        std::string path = env.File(name);
        WriteFile(path, text);
        return path;
    }
    std::vector<std::string> Captions() const {
        std::vector<std::string> c;
        for (auto& w : bench.Windows()) c.push_back(w->Caption());
        return c;
    }
    void Type(TEditorWindowModel& w, const std::string& text) { w.Editor().InsertText(text); }

    std::vector<std::string> boxes;
    platform::MessageHandler previous;
    bool restore = false;
};

TEST_F(WorkbenchTest, NewTakesTheLowestFreeNumberAndRefusesPast255) {
    Create();
    bench.New1Click();
    bench.New1Click();
    bench.New1Click();
    ASSERT_TRUE(bench.CloseWindow(*bench.FindWindowByCaption("NONAME2")));  // unmodified: no question
    EXPECT_EQ(bench.New1Click()->Caption(), "NONAME2");
    ASSERT_TRUE(bench.CloseWindow(*bench.FindWindowByCaption("NONAME1")));
    EXPECT_EQ(bench.New1Click()->Caption(), "NONAME1");

    for (int n = 4; n <= kMaxNoNameNumber; ++n) ASSERT_NE(bench.New1Click(), nullptr);
    AnswerBoxes({});
    EXPECT_EQ(bench.New1Click(), nullptr);
    EXPECT_EQ(bench.Windows().size(), 255u);
    EXPECT_EQ(boxes, std::vector<std::string>{NoFreeNewNumberText});
}

TEST_F(WorkbenchTest, CommandRoadChecksRightThenEditorThenDialog) {
    Create();
    LogInUserWithRights(1 << urEditFiles);
    AnswerBoxes({});
    int dialogs = 0, effects = 0;
    TFeatureCommand setup{urChangeSystemSettings, "", "Modify System Settings", false,
                          [&] { ++dialogs; return int(platform::mrOk); }, [&] { ++effects; }};
    EXPECT_FALSE(bench.RunCommand(setup));
    TFeatureCommand utility{-1, "", "", true, [&] { ++dialogs; return int(platform::mrOk); }, [&] { ++effects; }};
    EXPECT_FALSE(bench.RunCommand(utility));
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Insufficient Priviliges for this Function",
                                               "No File Currently Loaded\r\nSelect File Open/New First"}));
    std::string log = Log();
    EXPECT_NE(log.find(",Failed Attempt to Change System Settings\r\n"), std::string::npos);
    EXPECT_EQ(log.find("Modify System Settings"), std::string::npos);

    // With a window: a cancelled dialog stops before the effect; OK runs it.
    TEditorWindowModel* w = bench.New1Click();
    Type(*w, "G01 X1\r\nG00 Y2\r\n");
    w->Editor().SetSelection(1, 1, 1, 4, true);
    int result = platform::mrCancel;
    TFeatureCommand paste{urEditFiles, "Failed Attempt to Edit", "Edited", true, [&] { ++dialogs; return result; },
                          [&] { ++effects; }};
    EXPECT_FALSE(bench.RunCommand(paste));
    EXPECT_EQ(effects, 0);
    int l1, c1, l2, c2;
    EXPECT_FALSE(w->Editor().GetSelection(l1, c1, l2, c2));  // a selection inside line 1 is collapsed
    result = platform::mrOk;
    EXPECT_TRUE(bench.RunCommand(paste));
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(effects, 1);
}

TEST_F(WorkbenchTest, StartUpOpensExistingParametersInOrderAndKnowsTheRemoteKeyword) {
    std::string a = File("A.NC", "G01 X1\r\n");
    std::string b = File("B.NC", "G01 X2\r\n");
    {
        Create();
        StartNewWindow = true;
        EXPECT_TRUE(bench.FormShow({}));
        EXPECT_EQ(Captions(), std::vector<std::string>{"NONAME1"});
        ASSERT_TRUE(bench.Exit());
    }
    {
        TWorkbench second(host);
        second.FormCreate();
        EXPECT_TRUE(second.FormShow({"cncremote", a, env.File("missing.nc"), b, a}));
        std::vector<std::string> c;
        for (auto& w : second.Windows()) c.push_back(w->Caption());
        EXPECT_EQ(c, (std::vector<std::string>{a, b, a}));  // no new window beside files
        EXPECT_EQ(host.remoteRuns, 0);
        EXPECT_EQ(second.Windows()[1]->Editor().GetPrintableLine(1), "G01 X2");
        ASSERT_TRUE(second.Exit());
    }
    {
        TWorkbench remote(host);
        remote.FormCreate();
        std::vector<std::string> loaded;
        remote.LoadMachineSettings = [&](const std::string& m) { loaded.push_back(m); };
        EXPECT_FALSE(remote.FormShow({"CNCREMOTE", "Mill 2"}));
        EXPECT_EQ(CurrentMachine, "Mill 2");
        EXPECT_EQ(loaded, std::vector<std::string>{"Mill 2"});
        EXPECT_EQ(host.remoteRuns, 1);
        EXPECT_TRUE(remote.Windows().empty());
    }
}

TEST_F(WorkbenchTest, FailedLoginEndsStartUpBeforeAnyFileOpens) {
    std::string a = File("A.NC", "X\r\n");
    Create();
    LogInUserWithRights(0xFF);
    PwordForm().LogOff();
    host.logins = {{"op", "wrong"}};  // then the prompt is cancelled
    StartNewWindow = true;
    EXPECT_FALSE(bench.FormShow({a}));
    EXPECT_TRUE(bench.Windows().empty());
    EXPECT_EQ(host.loginPrompts, 2);
    EXPECT_NE(Log().find(",-- System Startup --\r\n"), std::string::npos);

    host.logins = {{"op", "oppw"}};
    EXPECT_TRUE(bench.FormShow({a}));
    EXPECT_EQ(Captions(), std::vector<std::string>{a});
    EXPECT_EQ(bench.LoginCaption(), "&Logoff User: op");
}

TEST_F(WorkbenchTest, SecurityWithoutUsersAsksForTheAdministratorFirst) {
    Create();
    UseSecurity = true;
    AnswerBoxes({});
    EXPECT_FALSE(bench.FormShow({}));  // declined: no login possible
    EXPECT_EQ(host.loginPrompts, 0);

    host.administrator = {"boss", "bosspw"};
    host.logins = {{"boss", "bosspw"}};
    EXPECT_TRUE(bench.FormShow({}));
    EXPECT_EQ(PwordForm().UserName(), "boss");
    EXPECT_EQ(PwordForm().UserLevel(), AllRightsLevel);
    EXPECT_FALSE(PwordForm().NeedsAdministrator());
}

TEST_F(WorkbenchTest, ShutDownAsksEachModifiedWindowAndCancelKeepsEverything) {
    Create();
    std::string a = File("A.NC", "A\r\n");
    bench.OpenOneFile(a);
    TEditorWindowModel* n2 = bench.New1Click();
    TEditorWindowModel* n3 = bench.New1Click();
    for (auto& w : bench.Windows()) Type(*w, "G01 X1\r\n");

    AnswerBoxes({platform::mrNo, platform::mrCancel});
    EXPECT_FALSE(bench.Exit());
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], a + " has changed, do you wish to save?");
    EXPECT_EQ(bench.Windows().size(), 3u);
    EXPECT_TRUE(n2->Editor().Modified());
    EXPECT_FALSE(platform::IniFile(MainIniPath).SectionExists("GENERAL"));
    EXPECT_FALSE(platform::IniFile(MainIniPath).SectionExists("MRU"));

    // Yes saves (a new window goes to Save As), No drops the edits.
    boxes.clear();
    std::string saved = env.File("N2.NC");
    host.saveAnswers = {saved};
    AnswerBoxes({platform::mrYes, platform::mrYes, platform::mrNo});
    (void)n3;
    EXPECT_TRUE(bench.Exit());
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_TRUE(bench.Windows().empty());
    EXPECT_EQ(ReadFile(a), "G01 X1\r\nA\r\n");
    EXPECT_EQ(ReadFile(saved), "G01 X1\r\n");
    platform::IniFile ini(MainIniPath);
    EXPECT_TRUE(ini.SectionExists("GENERAL"));
    EXPECT_EQ(ini.ReadString("MRU", "0", ""), saved);
    EXPECT_EQ(ini.ReadString("MRU", "1", ""), a);
    EXPECT_EQ(ini.ReadSection("MRU").size(), 12u);
}

TEST_F(WorkbenchTest, SaveAsCancelledInsideACloseKeepsTheWindowAndItsEdits) {
    Create();
    TEditorWindowModel* w = bench.New1Click();
    Type(*w, "G01 X1\r\n");
    AnswerBoxes({platform::mrYes});
    host.saveAnswers = {""};  // Save As cancelled
    EXPECT_FALSE(bench.CloseWindow(*w));
    ASSERT_EQ(bench.Windows().size(), 1u);
    EXPECT_TRUE(w->Editor().Modified());
    EXPECT_EQ(w->Editor().GetPrintableLine(1), "G01 X1");
    EXPECT_TRUE(bench.NoNameNumbers().InUse(1));

    // Yes with a name saves and frees the number.
    std::string path = env.File("PART3.NC");
    host.saveAnswers = {path};
    AnswerBoxes({platform::mrYes});
    EXPECT_TRUE(bench.CloseWindow(*w));
    EXPECT_TRUE(bench.Windows().empty());
    EXPECT_FALSE(bench.NoNameNumbers().InUse(1));
    EXPECT_EQ(ReadFile(path), "G01 X1\r\n");
}

TEST_F(WorkbenchTest, SaveAsChecksRightsBeforeItLogs) {
    Create();
    std::string other = env.Path() + "/other/";
    platform::ForceDirectories(other);
    std::string existing = File("OLD.NC", "OLD\r\n");
    LogInUserWithRights(1 << urEditFiles);
    AnswerBoxes({});
    TEditorWindowModel* w = bench.New1Click();
    Type(*w, "G01\r\n");
    host.saveAnswers = {other + "P.NC", existing};
    EXPECT_FALSE(bench.SaveAs1Click());
    EXPECT_FALSE(bench.SaveAs1Click());
    EXPECT_EQ(boxes, (std::vector<std::string>{"Insufficient Priviliges To Change Folder",
                                               "Insufficient Priviliges To Overwrite a File"}));
    std::string log = Log();
    EXPECT_NE(log.find(",Failed Attempt to Change Folder\r\n"), std::string::npos);
    EXPECT_NE(log.find(",Failed Attempt to Overwrite File\r\n"), std::string::npos);
    EXPECT_EQ(log.find("Save File ["), std::string::npos);
    EXPECT_FALSE(platform::FileExists(other + "P.NC"));
    EXPECT_EQ(ReadFile(existing), "OLD\r\n");

    std::string fresh = env.File("NEW.NC");
    host.saveAnswers = {fresh};
    EXPECT_TRUE(bench.SaveAs1Click());
    EXPECT_NE(Log().find(",Save File [" + fresh + "]\r\n"), std::string::npos);
    EXPECT_EQ(w->Caption(), fresh);
    EXPECT_EQ(host.requests.back().ProposedName, "");  // a new window proposes no name
}

// Notes are written only when they were edited: an unedited notes file keeps
// its bytes, and one the page cannot read whole is never written over.
TEST_F(WorkbenchTest, NotesFileIsRewrittenOnlyWhenEditedAndNeverWhenNotReadWhole) {
    Create();
    std::string part = File("PART7.TAP", "G01 X1\r\n");
    bench.OpenOneFile(part);
    ASSERT_TRUE(bench.CloseWindow(*bench.ActiveWindow()));  // registers the companion folder
    std::string folder;
    ASSERT_TRUE(bench.Assets().FindFolder(part, folder));
    const std::string notes = TAssetmgr::CompanionFile(folder, part, ".RTF");

    struct Case {
        const char* name;
        std::string bytes;
        bool readOnly;
    } cases[] = {
        {"whole", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Jaws 2\\par}", false},
        {"last brace missing", "{\\rtf1\\ansi Clamp at the left\\par", true},
        {"colours and a table", "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 Red\\cf0\\par"
                                "\\trowd\\cellx1000 A\\cell\\row}", true},
        {"picture", "{\\rtf1 Fixture{\\pict\\pngblip 89504e47}\\par}", true},
        {"nested too deep", "{\\rtf1 " + std::string(100000, '{') + std::string(100000, '}') + "}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(notes, c.bytes);
        bench.OpenOneFile(part);
        TEditorWindowModel* w = bench.ActiveWindow();
        EXPECT_EQ(w->NotesReadOnly(), c.readOnly) << w->NotesReadOnlyReason();
        ASSERT_TRUE(bench.CloseWindow(*w));
        EXPECT_EQ(ReadFile(notes), c.bytes);

        // An edit is saved, except over a file that was not read whole.
        bench.OpenOneFile(part);
        w = bench.ActiveWindow();
        w->SetNotes(platform::RichTextDocument::FromPlainText("Edited"), true);
        ASSERT_TRUE(bench.CloseWindow(*w));
        if (c.readOnly) EXPECT_EQ(ReadFile(notes), c.bytes);
        else EXPECT_NE(ReadFile(notes).find("Edited"), std::string::npos);
    }
}

// The main window's machine box counts a list without NUMBER as the setup
// dialog does, and a window whose stored machine is gone takes the first
// machine of its sorted box.
TEST_F(WorkbenchTest, MachineListWithoutNumberAndAMachineThatIsGone) {
    std::string list = "[Machine Names]\r\nMachine1=Zeta\r\nMachine2=Alpha\r\n";
    for (int i = 3; i <= 30; ++i) list += "Machine" + std::to_string(i) + "=M" + std::to_string(i) + "\r\n";
    WriteFile(env.File("WPOSTS.INI"), list);
    Create();
    ASSERT_EQ(bench.MachineNames().size(), 30u);
    EXPECT_EQ(bench.MachineNames().back(), "M30");

    std::string part = File("GONE.TAP", "G01 X1\r\n");
    bench.OpenOneFile(part);
    bench.ActiveWindow()->SetMachineName("Retired");
    ASSERT_TRUE(bench.CloseWindow(*bench.ActiveWindow()));
    bench.OpenOneFile(part);
    EXPECT_EQ(bench.ActiveWindow()->MachineName(), "Alpha");
}

TEST_F(WorkbenchTest, CompanionFilesAreWrittenAndReadBackButNeverForUnnamedWindows) {
    WriteFile(env.File("WPOSTS.INI"),
              "[Machine Names]\r\nNumber=3\r\nMachine1=Mill\r\nMachine2=Not Used\r\nMachine3=Lathe\r\n");
    Create();
    EXPECT_EQ(bench.MachineNames(), (std::vector<std::string>{"Mill", "Lathe"}));
    std::string part = File("PART1.TAP", "G01 X1\r\n");
    bench.OpenOneFile(part);
    TEditorWindowModel* w = bench.ActiveWindow();
    EXPECT_EQ(w->MachineName(), "Mill");
    w->SetMachineName("Lathe");
    w->SetMode(TEditorWindowMode::ewmNotes);
    w->StepPlotSplit(true, 20);  // clamped to 12
    w->SetNotes(platform::RichTextDocument::FromPlainText("Clamp on the left\r\nTool 3 worn"), true);
    ASSERT_TRUE(bench.CloseWindow(*w));

    std::string folder;
    ASSERT_TRUE(bench.Assets().FindFolder(part, folder));
    EXPECT_TRUE(platform::FileExists(TAssetmgr::CompanionFile(folder, part, ".RTF")));
    platform::IniFile ini(TAssetmgr::CompanionFile(folder, part, ".INI"));
    EXPECT_EQ(ini.ReadString("CHILDWINDOWSETTINGS", "MNAME", ""), "Lathe");
    EXPECT_EQ(ini.ReadString("CHILDWINDOWSETTINGS", "MODE", ""), "3");
    EXPECT_EQ(ini.ReadString("CHILDWINDOWSETTINGS", "PLOTSPLIT", ""), "12");

    bench.OpenOneFile(part);
    w = bench.ActiveWindow();
    EXPECT_EQ(w->Notes().PlainText(), "Clamp on the left\r\nTool 3 worn");
    EXPECT_FALSE(w->NotesModified());
    EXPECT_EQ(w->MachineName(), "Lathe");
    EXPECT_EQ(CurrentMachine, "Lathe");
    EXPECT_EQ(w->Mode(), TEditorWindowMode::ewmNotes);
    EXPECT_EQ(w->PlotSplit(), 12);
    EXPECT_EQ(w->NoteCaption(), "PART1.RTF - " + platform::ApplicationTitle());
    // A stored mode the window does not have opens it in Edit.
    ASSERT_TRUE(bench.CloseWindow(*w));
    ASSERT_TRUE(platform::WritePrivateProfileString("CHILDWINDOWSETTINGS", "MODE", "4",
                                                    TAssetmgr::CompanionFile(folder, part, ".INI")));
    bench.OpenOneFile(part);
    EXPECT_EQ(bench.ActiveWindow()->Mode(), TEditorWindowMode::ewmEdit);

    // An unnamed window's companions go nowhere, so a later window of the
    // same name starts clean.
    int before = bench.Assets().FolderCount();
    TEditorWindowModel* n = bench.New1Click();
    n->SetNotes(platform::RichTextDocument::FromPlainText("scratch"), true);
    n->SetMode(TEditorWindowMode::ewmDnc);
    ASSERT_TRUE(bench.CloseWindow(*n));
    EXPECT_EQ(bench.Assets().FolderCount(), before);
    n = bench.New1Click();
    EXPECT_EQ(n->Caption(), "NONAME1");
    EXPECT_EQ(n->Notes().PlainText(), "");
    EXPECT_EQ(n->Mode(), TEditorWindowMode::ewmEdit);
}

TEST_F(WorkbenchTest, OpenRecentDropAndInsert) {
    Create();
    std::string a = File("A.NC", "A1\r\n"), b = File("B.NC", "B1\nB2"), c = File("C.NC", "C1\r\n");
    host.openAnswers = {{a, b}, {c, b, a}};
    bench.Open1Click();
    bench.Open1Click();
    EXPECT_EQ(Captions(), (std::vector<std::string>{a, b, c}));  // B and A already open: brought forward
    EXPECT_EQ(bench.ActiveWindow()->Caption(), a);
    std::vector<std::string> top(bench.RecentFiles().begin(), bench.RecentFiles().begin() + 3);
    EXPECT_EQ(top, (std::vector<std::string>{c, b, a}));
    EXPECT_EQ(bench.RecentFiles().size(), 12u);
    EXPECT_EQ(host.requests[0].Filter, "NC-Code files (*.TAP,*.NC)|*.TAP;*.NC|Text Files (*.txt)|*.txt|All files (*.*)|*.*");
    EXPECT_EQ(host.requests[0].InitialFolder, env.Path() + "/");  // the load/save folder on first use
    EXPECT_EQ(host.requests[1].InitialFolder, "");

    bench.CloseAll1Click();
    EXPECT_TRUE(bench.Windows().empty());
    bench.OpenRecentFile(1);
    bench.OpenRecentFile(5);  // empty entry: nothing
    EXPECT_EQ(Captions(), std::vector<std::string>{b});
    EXPECT_EQ(bench.RecentFiles()[0], c);  // the order stays

    bench.DropFiles({b, c});
    EXPECT_EQ(Captions(), (std::vector<std::string>{b, c}));

    // Insert: each file's lines at the caret, one after the other; caret back to the top.
    TEditorWindowModel* w = bench.FindWindowByCaption(b);
    bench.SetActiveWindow(w);
    w->Editor().SetCaretPosition(2, 1);
    int linesBefore = w->Editor().LineCount();
    host.openAnswers = {{a, c}};
    bench.InsertFiles();
    std::vector<std::string> lines;
    for (int i = 1; i <= 4; ++i) lines.push_back(w->Editor().GetPrintableLine(i));
    EXPECT_EQ(lines, (std::vector<std::string>{"B1", "A1", "C1", "B2"}));
    EXPECT_EQ(w->Editor().LineCount(), linesBefore + 2);
    int col = 0;
    EXPECT_EQ(w->Editor().GetCaretPosition(col), 1);
    w->Editor().Undo();
    EXPECT_EQ(w->Editor().LineCount(), linesBefore);  // one undo step

    // A file that cannot be loaded opens no window.
    AnswerBoxes({});
    bench.DropFiles({env.File("gone.nc")});
    EXPECT_EQ(bench.Windows().size(), 2u);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(WorkbenchTest, ReceivedFileReplacesTheTextAfterTheProgramIsSaved) {
    Create();
    std::string prog = File("P.NC", "OLD\r\n");
    bench.OpenOneFile(prog);
    TEditorWindowModel* w = bench.ActiveWindow();
    Type(*w, "EDIT\r\n");
    EXPECT_FALSE(bench.LoadReceivedFile(*w, File("EMPTY.RCV", "")));
    EXPECT_EQ(ReadFile(prog), "OLD\r\n");
    ASSERT_TRUE(bench.LoadReceivedFile(*w, File("IN.RCV", "%\r\nO7\r\n%\r\n")));
    EXPECT_EQ(ReadFile(prog), "EDIT\r\nOLD\r\n");  // saved first
    EXPECT_EQ(w->Editor().GetPrintableLine(2), "O7");
    EXPECT_EQ(w->Editor().FileName(), prog);
    EXPECT_TRUE(w->Editor().Modified());
}

// A program received under its own name is not a file yet: the first save
// asks where it goes (proposing the name), never writes beside the program.
TEST_F(WorkbenchTest, AProgramReceivedUnderItsNameIsSavedWhereTheUserSays) {
    Create();
    TEditorWindowModel* w = bench.OpenReceivedProgram(File("IN.RCV", "%\r\nO7\r\n%\r\n"), true, "PART7.NC");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "PART7.NC");
    const std::string chosen = env.File("SAVED.NC");
    host.saveAnswers = {chosen};
    ASSERT_TRUE(bench.Save1Click());
    ASSERT_FALSE(host.requests.empty());
    EXPECT_EQ(host.requests.back().ProposedName, "PART7.NC");
    EXPECT_EQ(ReadFile(chosen), "%\r\nO7\r\n%\r\n");
    EXPECT_FALSE(platform::FileExists("PART7.NC"));
    // Saved, it is the file it was saved as.
    EXPECT_EQ(w->Editor().FileName(), chosen);
    host.requests.clear();
    ASSERT_TRUE(bench.Save1Click());
    EXPECT_TRUE(host.requests.empty());
}

TEST_F(WorkbenchTest, ReplaceLineIsOneUndoStepAndSelectsTheNewText) {
    Create();
    TEditorWindowModel* w = bench.New1Click();
    Type(*w, "G01 X1. Y2.\r\nG02 X3.\r\n");
    w->ReplaceLine(1, "G01X2.Y2.Z0");
    EXPECT_EQ(w->Editor().GetPrintableLine(1), "G01X2.Y2.Z0");
    EXPECT_EQ(w->Editor().GetPrintableLine(2), "G02 X3.");
    EXPECT_EQ(w->Editor().SelectedText(), "G01X2.Y2.Z0");
    w->Editor().Undo();
    EXPECT_EQ(w->Editor().GetPrintableLine(1), "G01 X1. Y2.");
    w->ReplaceLine(2, std::string(300, 'X'));
    EXPECT_EQ(w->Editor().GetPrintableLine(2).size(), 255u);
}

TEST_F(WorkbenchTest, DroppedAndCommandLineFilesNeedTheEditRight) {
    std::string a = File("A.NC", "A\r\n");
    Create();
    LogInUserWithRights(1 << urDncTransfers);
    AnswerBoxes({});
    bench.DropFiles({a});
    EXPECT_TRUE(bench.Windows().empty());
    EXPECT_EQ(boxes, std::vector<std::string>{"Insufficient Priviliges for this Function"});
    std::string log = Log();
    EXPECT_NE(log.find(",Failed Attempt to Edit Files\r\n"), std::string::npos);
    EXPECT_NE(log.find(",Failed Attempt to Open a File\r\n"), std::string::npos);

    // The command line at start-up: the same right, nothing opened.
    boxes.clear();
    host.logins = {{"op", "oppw"}};
    StartNewWindow = false;
    EXPECT_TRUE(bench.FormShow({a}));
    EXPECT_TRUE(bench.Windows().empty());
    EXPECT_EQ(boxes, std::vector<std::string>{"Insufficient Priviliges for this Function"});
}

TEST_F(WorkbenchTest, MachineDumpOpensStrippedInANewWindowAndResultsWindowIsReused) {
    Create();
    std::string dump(1026, 'H');
    dump += "%\r\nO1234\r\nG01 X1\r\n%\r\ntrailer";
    std::string path = File("DUMP.BIN", dump);
    bench.SpecialOpenFile(path, true);
    ASSERT_EQ(bench.Windows().size(), 1u);
    TUiCustomTextFileEditor& e = bench.ActiveWindow()->Editor();
    EXPECT_EQ(bench.ActiveWindow()->Caption(), "NONAME1");
    EXPECT_EQ(e.GetPrintableLine(2), "O1234");
    EXPECT_EQ(e.GetPrintableLine(4), "%");
    EXPECT_EQ(e.LineCount(), 4);

    AnswerBoxes({});
    bench.SpecialOpenFile(File("SHORT.BIN", "%%%"), true);
    EXPECT_EQ(bench.Windows().size(), 1u);
    EXPECT_EQ(boxes.size(), 1u);

    // Generated code always lands in one results window, at its caret.
    platform::SetClipboardText("G01 X1\r\n");
    TFeatureCommand wizard{-1, "", "", false, [] { return int(platform::mrOk); }, [&] { bench.PasteIntoResults(); }};
    ASSERT_TRUE(bench.RunCommand(wizard));
    TEditorWindowModel* r1 = bench.FindWindowByCaption("Norvane Results");
    ASSERT_NE(r1, nullptr);
    platform::SetClipboardText("G02 X2\r\n");
    ASSERT_TRUE(bench.RunCommand(wizard));
    EXPECT_EQ(bench.Windows().size(), 2u);
    EXPECT_EQ(r1->Editor().GetPrintableLine(1), "G01 X1");
    EXPECT_EQ(r1->Editor().GetPrintableLine(2), "G02 X2");
    EXPECT_EQ(&bench.ShowResultsChild(), r1);
    EXPECT_EQ(bench.ActiveFileName(), "Norvane Results");

    // Paste replaces the active editor's selection.
    r1->Editor().SetSelection(1, 1, 1, 7, true);
    platform::SetClipboardText("T5");
    EXPECT_TRUE(bench.PasteIntoActiveEditor());
    EXPECT_EQ(r1->Editor().GetPrintableLine(1), "T5");
    platform::SetClipboardText("");
}

}  // namespace
}  // namespace nv
