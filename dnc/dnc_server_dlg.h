#pragma once
// "DNC Server": the machines marked for it each get a DNC window (an editor
// window "DNC-" + name on its DNC page, its terminal working for that
// machine), so that several machines are served at once; "Close DNC
// Windows" closes the windows this server opened, and only those.
#include <memory>
#include <string>
#include <vector>

#include "shell/core/workbench.h"

namespace nv {

class TBoundDialog;

// A slot of the machines file's "Machine Names" section.
struct TDncServerMachine {
    int Slot = 0;
    std::string Name;
    bool Marked = false;  // DNCMachine<slot>
};

// The listed machines ("Not Used" slots left out); Number defaults to 25.
std::vector<TDncServerMachine> ReadDncServerMachines(const std::string& iniPath);
// Each slot still naming a listed machine gets that entry's mark; a slot
// whose machine is no longer in the list is left alone.
void WriteDncServerMarks(const std::string& iniPath, const std::vector<TDncServerMachine>& machines);

class TDncServerDlg {
public:
    explicit TDncServerDlg(TWorkbench& bench);
    ~TDncServerDlg();
    // Shows the dialog modally; the marks are saved on OK.
    int Execute();
    // The two buttons.
    void StartDncWindows();
    void StopDncWindows();
    // The windows the server opened and that are still open.
    std::vector<TEditorWindowModel*> OpenWindows() const;
    std::vector<TDncServerMachine>& Machines() { return machines_; }
    TBoundDialog* Dialog() { return dialog_.get(); }
    // "Minimize DNC Windows": the windows started are minimised.
    bool MinimizeWindows() const { return minimize_; }
    void SetMinimizeWindows(bool on) { minimize_ = on; }

private:
    TWorkbench& bench_;
    std::vector<TDncServerMachine> machines_;
    std::unique_ptr<bool[]> marks_;
    bool minimize_ = false;
    std::vector<TEditorWindowModel*> own_;
    std::unique_ptr<TBoundDialog> dialog_;
};

}  // namespace nv
