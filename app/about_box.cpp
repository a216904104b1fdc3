#include "app/about_box.h"

#include "controls/fields/ui_url.h"
#include "controls/misc/bound_dialog.h"
#include "editor/base/fs_version_info.h"
#include "platform/base/number_format.h"
#include "platform/gui/component.h"
#include "shell/core/shared_vars.h"

namespace nv {

using namespace platform;

void ShowAboutBox() {
    TBoundDialog d("About");
    const int page = d.AddPage("About");
    const std::string product = std::string(EditionName) + " 2020";
    d.AddLabel(page, product);
    d.AddLabel(page, product);
    d.AddLabel(page, "Version");
    // The program's own version record, read as any file's would be.
    TFsVersionInfo version;
    d.AddLabel(page, FloatToStrF(version.NumericFileVersion(), FloatFormat::ffFixed, 15, 3));
    auto* link = new TUiURL(d.ControlOwner(), nullptr);
    link->SetBounds(0, 0, 184, 20);
    link->SetTextFont("MS Sans Serif", 16, clBlue);
    link->SetUnderline(true);
    link->SetHighlightColor(clRed);
    link->SetUseVisitedColor(false);
    link->SetVisitedColor(clBlack);
    link->SetURL(MakerWebAddress);
    d.AddCustom(page, "", link, nullptr, nullptr);
    d.HideStandardButtons();
    const int ok = d.AddBottomButton("OK", [&d] { d.Close(mrOk); });
    d.SetDefaultButton(ok);
    d.Exec();
}

}  // namespace nv
