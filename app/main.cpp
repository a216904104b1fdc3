// The program's main routine: shared variables, the application, the main
// window and the message loop; remote start with "CNCREMOTE".
#include <string>
#include <vector>

#include "machine/core/setup_store.h"
#include "machine/core/setup_test_port.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/gui/application.h"
#include "shell/core/html_help.h"
#include "shell/core/pword.h"
#include "shell/core/shared_vars.h"
#include "shell/core/workbench.h"
#include "app/main_form.h"
#include "app/port_select_form.h"

int main(int argc, char** argv) {
    // Temporary folders left by runs that ended without their clean-up.
    nv::platform::SweepStaleTempFolders();
    nv::InitSharedVariables();
    // Port numbers map to devices through the common folder's port map.
    nv::UseCommonFolderPortMap();
    nv::platform::SetApplicationTitle("NORVANE 2020");
    nv::platform::TApplication app(argc, argv);
    app.SetTitle("NORVANE 2020");
    std::vector<std::string> params(argv + 1, argv + argc);
    nv::CncRemoteMode = nv::IsCncRemote(params);
    // Opening a port without a number asks for one.
    nv::InstallPortSelector();
    // A message box's Help button opens the help for the box's context.
    nv::platform::SetMessageHelpHandler([](int context) { nv::ShowHelpContext(static_cast<unsigned>(context)); });

    nv::TMainForm mainForm;
    nv::ZVXSetupDlg();
    bool closed = false;
    mainForm.OnClosed = [&] {
        closed = true;
        app.Terminate();
    };
    bool running = mainForm.Start(params);
    if (!running) mainForm.Frame().Close();
    if (!closed) app.Run();
    mainForm.Destroy();
    nv::platform::RemovePrivateTempFolder();
    return 0;
}
