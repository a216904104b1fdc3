#pragma once
// The machine / DNC setup dialog: the view of the settings store with its
// machine management buttons and reports.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "controls/misc/bound_dialog.h"
#include "machine/core/setup_store.h"
#include "machine/utility_rows.h"

namespace nv {

// Shows the dialog modally on the store; mrOk or mrCancel. showReport gets
// the path of a printed report (the main window loads it into its results
// window). Cancel drops the edits that were not saved, so no reader works
// with settings the user turned down.
inline constexpr unsigned SetupHelpContext = 113;

// The dialog as a form: its pages are built once from the store's working
// copy of the controls; every edit goes back into the store, which decides
// the dependent states (captions, enabled groups, the remote page), and the
// machine commands act on the store and show its state again.
class TSetupForm {
public:
    TSetupForm(TZVXSetupDlg& store, std::function<void(const std::string&)> showReport = nullptr);
    TSetupForm(const TSetupForm&) = delete;
    TSetupForm& operator=(const TSetupForm&) = delete;
    // Modal; Cancel reverts the store's unsaved edits.
    int Exec();
    TBoundDialog& Dialog() { return d_; }

private:
    void BuildMachineBar();
    void BuildFormatPages();
    void BuildCommunicationsPages();
    void BuildCommandsPage();
    void BuildDefaultsPage();
    void BuildBottomButtons();
    // The controls again from the store, then the dependent states.
    void Sync();
    void ApplyState();
    // A bound control changed: the store hears of it.
    void Edited();
    void MachineChosen(int index);
    void AddMachine();
    void SaveMachine();
    void DeleteMachine();
    void RenameMachine();
    void ImportMachine();
    void ExportMachine();
    void PrintReport();
    // The port's device: the one chosen in this dialog, else the port map's.
    std::string DeviceOfPort(int portIndex) const;
    // The Port list's entries, each naming its device.
    std::vector<std::string> PortItems() const;
    // The Device box follows the Port list; a device typed or picked is kept
    // for its port until OK or Save writes it into the port map.
    void DeviceEdited();
    // Writes the devices chosen into the port map; false (the user told, the
    // dialog open) when one cannot be stored.
    bool SaveDevices();

    TZVXSetupDlg& store_;
    std::function<void(const std::string&)> showReport_;
    TBoundDialog d_;
    TSetupControls work_;
    int machineBox_ = 0;
    // The Device box's text, the port it was shown for, and the devices
    // chosen per port number, not yet written.
    std::string device_;
    int devicePort_ = -1;
    std::map<int, std::string> devices_;
    int portBox_ = 0, deviceBox_ = 0;
    // Controls whose state follows the store.
    struct {
        int formatGroup, diglGroup, digrGroup, latheGroup, arcGroup, rapid, linear, cw, ccw, seq, feed, babs, binc,
            remotePage, dftAsk, cdelay, ldelay;
    } ids_{};
};

int ShowSetupDialog(TZVXSetupDlg& store, std::function<void(const std::string&)> showReport = nullptr);

}  // namespace nv
