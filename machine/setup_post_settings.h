#pragma once
// The tool-path writer's settings read from the current machine's settings
// store, the way the writer has always read the setup dialog's controls:
// afresh at every call, so unsaved edits are seen until the next load.
#include "geometry/ncpost.h"

namespace nv {

class TZVXSetupDlg;

class SetupStorePostSettings : public NcPostSettingsSource {
public:
    explicit SetupStorePostSettings(TZVXSetupDlg& store);
    void LoadMachine(const std::string& name) override;
    const NcPostSettings& Current() const override;

private:
    TZVXSetupDlg& store_;
    mutable NcPostSettings current_;
};

// The writer's settings as the store holds them now.
NcPostSettings PostSettingsFromStore(const TZVXSetupDlg& store);

}  // namespace nv
