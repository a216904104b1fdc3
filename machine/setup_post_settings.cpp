#include "machine/setup_post_settings.h"

#include "machine/core/setup_store.h"

namespace nv {

NcPostSettings PostSettingsFromStore(const TZVXSetupDlg& store) {
    const TSetupControls& c = store.Controls();
    NcPostSettings s;
    s.NumberFormat = store.GetNumberFormat();
    s.ArcType = store.GetArcType();
    s.MachineType = c.MachType;
    s.Absolute = c.Babs;
    s.LeadingDigits = c.Digl;
    s.TrailingDigits = c.Digr;
    s.LatheFormat = c.Lformat;
    s.RapidCode = c.RapCode;
    s.LinearCode = c.Lincode;
    s.CwCode = c.CWcode;
    s.CcwCode = c.CCwcode;
    return s;
}

SetupStorePostSettings::SetupStorePostSettings(TZVXSetupDlg& store) : store_(store) {}

void SetupStorePostSettings::LoadMachine(const std::string& name) { store_.LoadMachineSettings(name); }

const NcPostSettings& SetupStorePostSettings::Current() const {
    current_ = PostSettingsFromStore(store_);
    return current_;
}

}  // namespace nv
