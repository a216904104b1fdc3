#include "machine/setup_post_settings.h"

#include "machine/core/setup_store.h"

namespace nv {

TNcPostSettings PostSettingsFromStore(const TZVXSetupDlg& store) {
    const TSetupControls& c = store.Controls();
    TNcPostSettings s;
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

TSetupStorePostSettings::TSetupStorePostSettings(TZVXSetupDlg& store) : store_(store) {}

void TSetupStorePostSettings::LoadMachine(const std::string& name) { store_.LoadMachineSettings(name); }

const TNcPostSettings& TSetupStorePostSettings::Current() const {
    current_ = PostSettingsFromStore(store_);
    return current_;
}

}  // namespace nv
