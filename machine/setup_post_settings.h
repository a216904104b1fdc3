#pragma once
// The tool-path writer's settings read from the current machine's settings
// store, the way the writer has always read the setup dialog's controls:
// afresh at every call, so unsaved edits are seen until the next load.
#include "geometry/ncpost.h"

namespace nv {

class TZVXSetupDlg;

class TSetupStorePostSettings : public TNcPostSettingsSource {
public:
    explicit TSetupStorePostSettings(TZVXSetupDlg& store);
    void LoadMachine(const std::string& name) override;
    const TNcPostSettings& Current() const override;

private:
    TZVXSetupDlg& store_;
    mutable TNcPostSettings current_;
};

// The writer's settings as the store holds them now.
TNcPostSettings PostSettingsFromStore(const TZVXSetupDlg& store);

}  // namespace nv
