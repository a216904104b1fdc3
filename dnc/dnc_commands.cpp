#include "dnc/dnc_commands.h"

#include <memory>

#include "dnc/dnc_server_dlg.h"
#include "machine/core/setup_store.h"
#include "ncutil/core/file_cleanup.h"
#include "ncutil/core/nc_utility.h"
#include "shell/core/pword.h"
#include "shell/core/shared_vars.h"

namespace nv {

namespace {

struct MainTerminal {
    std::unique_ptr<TWorkbenchSendHost> host;
    std::unique_ptr<TDncTerminal> terminal;
    std::unique_ptr<TDncServerDlg> server;
};

// The terminal belongs to the registration of the main window's commands and
// goes with them; the program has one main window, tests make several.
std::weak_ptr<MainTerminal> gMain;

MainTerminal& Main() {
    static MainTerminal none;
    std::shared_ptr<MainTerminal> m = gMain.lock();
    return m ? *m : none;
}

}  // namespace

void RunSilentFileCleanup(TUiCustomEditor& editor) {
    const TZVXSetupDlg& s = ZVXSetupDlg();
    FileCleanup(editor, nullptr, CleanupOptionsFrom(s.Controls().Utility.FcOpt), ConventionsFromSetup(s));
}

void TWorkbenchSendHost::RunFileCleanup() {
    if (TEditorWindowModel* w = bench_.ActiveWindow()) RunSilentFileCleanup(w->Editor());
}

void TWorkbenchSendHost::LogActivity(const std::string& text) { PwordForm().LogActivity(text); }

TDncTerminal* MainDncTerminal() { return Main().terminal.get(); }

namespace {

TDncTerminal& MakeMainTerminal(TWorkbench& bench) {
    MainTerminal& m = Main();
    if (!m.terminal) {
        m.host = std::make_unique<TWorkbenchSendHost>(bench);
        m.terminal = std::make_unique<TDncTerminal>(nullptr, *m.host);
        m.terminal->OnProgramReceived = [&bench](const std::string& file, bool complete, const std::string& name) {
            bench.OpenReceivedProgram(file, complete, name);
        };
    }
    return *m.terminal;
}

}  // namespace

bool RunMainRemoteTerminal(TWorkbench& bench) {
    TDncTerminal& t = MakeMainTerminal(bench);
    // A remote run serves the machine from a minimised terminal.
    t.SetWindowState(platform::TWindowState::wsMinimized);
    t.ShowTerminal();
    t.StartClick();
    return true;
}

void RegisterDncCommands(TCommandRegistry& r, TWorkbench& bench) {
    auto owned = std::make_shared<MainTerminal>();
    gMain = owned;
    TCommand go;
    go.Id = "dnc.go";
    go.Menu = "&DNC";
    go.Caption = "&Go";
    go.Buttons = {{TCommandBar::ButtonBar, "", "Start DNC", "Start DNC", 80}};
    go.Road.Right = urDncTransfers;
    go.Road.FailureLog = "Failed Attempt to Start DNC";
    go.Road.Effect = [&bench, owned] {
        MainTerminal& m = Main();
        if (m.terminal && m.terminal->Visible()) {
            m.terminal->Show();
            return;
        }
        PwordForm().LogActivity("DNC Terminal: Machine Name [" + CurrentMachine + "]");
        MakeMainTerminal(bench).ShowTerminal();
    };
    r.Register(std::move(go));

    TCommand server;
    server.Id = "dnc.server";
    server.Menu = "&DNC";
    server.Caption = "DNC Server";
    server.Run = [&bench, owned] {
        if (!owned->server) owned->server = std::make_unique<TDncServerDlg>(bench);
        owned->server->Execute();
    };
    r.Register(std::move(server));
}

TDncServerDlg* MainDncServer() { return Main().server.get(); }

}  // namespace nv
