#pragma once
// "Plotter Setup": the questionnaire's window. The pane shows the questions
// and their values, the entry box takes the answer (Enter), and the buttons
// move between steps; the group box picks a group. The table is written to
// the current machine's section when the window closes, unless the user quit
// without saving. One instance lives for the run.
#include <memory>
#include <string>

#include "machine/core/plotter_setup.h"

namespace nv {

namespace platform {
class TPrintSpooler;
}
class TBoundDialog;

class TMsetupForm {
public:
    TMsetupForm();
    ~TMsetupForm();
    TMsetupForm(const TMsetupForm&) = delete;
    TMsetupForm& operator=(const TMsetupForm&) = delete;

    // Shows the window modally for the machine (the current machine when
    // empty); returns when it is closed (after saving).
    void ShowModal(const std::string& machine = "");
    const std::string& Machine() const { return machine_; }
    TPlotterSetup& Model() { return model_; }
    TBoundDialog& Dialog() { return *d_; }

    // The parts of the window, for tests and the commands.
    int GroupBox() const { return ids_.group; }
    int EntryBox() const { return ids_.entry; }
    int Pane() const { return ids_.pane; }
    std::string PaneText() const;
    // The scratch file that holds the listing while the window is shown.
    const std::string& ListingFile() const { return listingFile_; }

    void ReturnToNorvane();
    void QuitWithoutSaving();
    void ImportMachineFile();
    void ExportMachineFile();
    // "&Print": the print dialog, then the listing to the printer chosen: a
    // PDF file, or the system printer through the spooler (the window goes on
    // while lp runs and lp's failure comes in a box). Cancel prints nothing.
    void Print();
    void Help();
    // The main window's spooler (nullptr: a spooler of the form's own).
    void SetPrintSpooler(platform::TPrintSpooler* spooler) { spooler_ = spooler; }
    platform::TPrintSpooler* PrintSpoolerSet() const { return spooler_; }
    platform::TPrintSpooler& PrintSpooler();

private:
    void Refresh();
    void Answered();
    void FormShow();
    void FormClose();
    void FlushListing();

    TPlotterSetup model_;
    std::unique_ptr<TBoundDialog> d_;
    struct Parts;
    std::unique_ptr<Parts> parts_;
    struct {
        int group = 0, entry = 0, pane = 0, numbers = 0, autoHelp = 0;
    } ids_;
    bool quitWithoutSaving_ = false, closedOnce_ = false, showNumbers_ = false, autoHelp_ = false;
    std::string listingFile_, machine_;
    platform::TPrintSpooler* spooler_ = nullptr;
    std::unique_ptr<platform::TPrintSpooler> ownSpooler_;
};

// The one questionnaire window.
TMsetupForm& MsetupForm();

}  // namespace nv
