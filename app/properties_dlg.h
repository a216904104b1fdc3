#pragma once
// The program's properties dialog: six pages that show and change the
// application-wide settings. Showing it copies the shared variables into its
// controls; OK copies them back, writes the main settings file and reopens
// the companion-file register. Cancel changes nothing but the fonts and
// printers, which their buttons change at once.
#include <functional>
#include <string>

namespace nv {

namespace platform {
class TPrintSpooler;
}

struct TPropertiesHost {
    // Asks for the system's printers while the dialog is shown (the
    // printer set-up offers the stored printer until the answer is in);
    // none: only the stored printer is offered.
    platform::TPrintSpooler* Spooler = nullptr;
    // The editor font was changed: the editor windows take it.
    std::function<void()> EditorFontChanged;
    // After OK: GENERAL written, companion register reopened (the main window's part).
    std::function<void()> Saved;
};

// The three sets of default folders the Folders page offers. The older
// layouts kept their settings and programs in fixed folders of the system
// drive; here those live under the base folder ("windows" being the base
// folder itself, "KOVAD/TAPES/" and "RQ/TAPES/" below it).
struct TFolderDefaults {
    std::string Assets, Common, Machines, Tapes;
};
TFolderDefaults NewFolderDefaults();
TFolderDefaults OldFolderDefaults();
TFolderDefaults RqFolderDefaults();

// Modal: mrOk or mrCancel.
int ShowPropertiesDialog(const TPropertiesHost& host);

// The system printer's set-up: a printer of the system's and the
// orientation, into PrinterSys and PrintSysOrient; false when cancelled.
// The spooler, when given, lists the printers while the set-up is shown.
bool DefaultPrinterSetup(platform::TPrintSpooler* spooler);

}  // namespace nv
