#pragma once
// The DNC commands of the main window ("&DNC/&Go" and its "Start DNC"
// button), the main window's terminal, and the send dialog's view of the
// workbench's editor windows.
#include "dnc/dnc_terminal.h"
#include "dnc/send_dlg.h"
#include "shell/core/command_registry.h"
#include "shell/core/workbench.h"

namespace nv {

// The send dialog's editor: the workbench's active window.
class TWorkbenchSendHost : public TSendDlgHost {
public:
    explicit TWorkbenchSendHost(TWorkbench& bench) : bench_(bench) {}
    std::string ActiveFileName() override { return bench_.ActiveFileName(); }
    bool ExtractEditorText(int mode, std::string& sourceName, const std::string& tempFile) override {
        return bench_.ExtractEditorText(mode, sourceName, tempFile);
    }
    void RunFileCleanup() override;
    void LogActivity(const std::string& text) override;

private:
    TWorkbench& bench_;
};

// The clean-up of the setup's options on an editor, silently.
void RunSilentFileCleanup(TUiCustomEditor& editor);

void RegisterDncCommands(TCommandRegistry& registry, TWorkbench& bench);

// The program started for a remote machine: the main window's terminal,
// minimised, serving the machine's requests until its remote mode ends.
bool RunMainRemoteTerminal(TWorkbench& bench);

class TDncServerDlg;
// The DNC server dialog of the main window (made on first use); null before.
TDncServerDlg* MainDncServer();

// The main window's terminal (made on first use); null before.
TDncTerminal* MainDncTerminal();

}  // namespace nv
