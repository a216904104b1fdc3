#include "app/about_box.h"

#include "controls/misc/bound_dialog.h"
#include "platform/base/number_format.h"
#include "shell/core/shared_vars.h"

namespace nv {

std::vector<std::string> AboutLines() {
    const std::string product = std::string(EditionName) + " 2020";
    return {product, product, "Version",
            platform::FloatToStrF(double(ProgramVersion), platform::FloatFormat::ffFixed, 15, 3, '.')};
}

void ShowAboutBox() {
    TBoundDialog d("About");
    const int page = d.AddPage("About");
    for (const std::string& line : AboutLines()) d.AddLabel(page, line);
    d.Exec();
}

}  // namespace nv
