#pragma once
// A main window without widgets for the shell tests: headless editor
// windows, file dialogs answered from queues, login answers, and the
// settings home of SettingsEnv with its folders inside the test's folder.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/text_file_editor.h"
#include "platform/base/files.h"
#include "settings_test_env.h"
#include "shell/core/pword.h"
#include "shell/core/shared_vars.h"
#include "shell/core/workbench.h"

namespace nv::test {

class HeadlessWindow : public TEditorWindowModel {
public:
    TUiCustomTextFileEditor& Editor() override { return editor; }
    TUiTextFileEditor editor;
};

class TestHost : public TWorkbenchHost {
public:
    std::unique_ptr<TEditorWindowModel> CreateEditorWindow() override { return std::make_unique<HeadlessWindow>(); }
    bool ChooseOpenFiles(const TFileDialogRequest& r, std::vector<std::string>& files) override {
        requests.push_back(r);
        if (openAnswers.empty()) return false;
        files = openAnswers.front();
        openAnswers.pop_front();
        return !files.empty();
    }
    bool ChooseSaveFile(const TFileDialogRequest& r, std::string& file) override {
        requests.push_back(r);
        if (saveAnswers.empty()) return false;
        file = saveAnswers.front();
        saveAnswers.pop_front();
        return !file.empty();
    }
    bool AskLogin(std::string& user, std::string& password) override {
        ++loginPrompts;
        if (logins.empty()) return false;
        user = logins.front().first;
        password = logins.front().second;
        logins.pop_front();
        return true;
    }
    bool AskNewAdministrator(std::string& user, std::string& password) override {
        if (administrator.first.empty()) return false;
        user = administrator.first;
        password = administrator.second;
        return true;
    }
    std::pair<std::string, std::string> administrator;
    bool RunRemoteTerminal() override {
        ++remoteRuns;
        return true;
    }

    std::deque<std::vector<std::string>> openAnswers;
    std::deque<std::string> saveAnswers;  // "" = cancelled
    std::deque<std::pair<std::string, std::string>> logins;
    std::vector<TFileDialogRequest> requests;
    int loginPrompts = 0;
    int remoteRuns = 0;
};

// The settings home, the folders the program keeps inside it, and a
// workbench created the way the main window creates it.
struct WorkbenchEnv {
    WorkbenchEnv() {
        UseSecurity = false;
        StartNewWindow = false;
        CurrentMachine.clear();
        AssetsFolder = env.Path() + "/assets/";
        MachinesFolder = env.Path() + "/";
        MachinesIniPath = MachinesFolder + "WPOSTS.INI";
        DefaultTapeFolder = env.Path() + "/tape/";
        PwordForm().FormCreate();
        PwordForm().SetFailureDelay([](int) {});
    }
    ~WorkbenchEnv() {
        UseSecurity = false;
        StartNewWindow = false;
        PwordForm().LogOff();
    }
    // The main window's creation; GENERAL then names no folders, so the
    // test's folders are set again afterwards.
    TWorkbench& Create() {
        bench.FormCreate();
        AssetsFolder = env.Path() + "/assets/";
        MachinesIniPath = env.Path() + "/WPOSTS.INI";
        bench.Assets().Open(AssetsFolder);
        bench.FolderSettings().LoadSaveFolder = env.Path() + "/";
        bench.LoadMachineNames();
        return bench;
    }
    std::string Log() const {
        const std::string& f = PwordForm().LogFileName();
        return platform::FileExists(f) ? ReadFile(f) : std::string();
    }
    // Security on with an administrator and a user "op" of the given rights,
    // "op" logged in; logging on.
    void LogInUserWithRights(int level) {
        UseSecurity = true;
        ASSERT_TRUE(PwordForm().CreateAdministrator("admin", "adminpw"));
        ASSERT_TRUE(PwordForm().Login([](std::string& u, std::string& p) {
            u = "admin";
            p = "adminpw";
            return true;
        }));
        ASSERT_TRUE(PwordForm().InsertUser("op", "oppw", level));
        PwordForm().LogOff();
        ASSERT_TRUE(PwordForm().Login([](std::string& u, std::string& p) {
            u = "op";
            p = "oppw";
            return true;
        }));
        PwordForm().SetLoggingOn(true);
    }

    SettingsEnv env;
    TestHost host;
    TWorkbench bench{host};
};

}  // namespace nv::test
