#include "app/port_select_form.h"

#include <gtest/gtest.h>

#include <string>

#include "comm/core/com_select.h"
#include "comm/base/sio_errors.h"
#include "comm/core/sio_port.h"
#include "platform/base/message_box.h"
#include "platform/gui/list_dialog.h"
#include "platform/serial/serial_device.h"
#include "platform/serial/socat_pty_pair.h"
#include "shell_test_app.h"
#include "support/test_support.h"

namespace nv {
namespace {

struct PortSelectTest : ::testing::Test {
    PortSelectTest() { test::App(); }
    ~PortSelectTest() override {
        platform::TListDialog::SetShownHookForTesting(nullptr);
        SetPortSelector(nullptr);
    }
    // Ports 1..50 mapped to missing devices, but 5 and 9 to the links given.
    void MapPorts(const std::string& five, const std::string& nine) {
        std::string ini = "[PORTS]\r\n";
        for (int n = 1; n <= 50; ++n) {
            std::string target = n == 5 && !five.empty() ? five
                                 : n == 9 && !nine.empty() ? nine
                                                           : dir.File("none" + std::to_string(n));
            ini += "COM" + std::to_string(n) + "=" + target + "\r\n";
        }
        test::WriteFile(dir.File("PORTS.INI"), ini);
        platform::SetSerialCommonFolder(dir.Path());
    }
    test::TempDir dir;
};

// With no port present OK is refused; Cancel gives no port.
TEST_F(PortSelectTest, EmptyListRefusesOk) {
    MapPorts("", "");
    std::string caption;
    std::vector<std::string> labels;
    int count = -1;
    bool okEnabled = true, stillOpen = false;
    platform::TListDialog::SetShownHookForTesting([&](platform::TListDialog& d) {
        caption = d.Caption();
        labels = d.LabelTexts();
        count = d.Count();
        okEnabled = d.OkEnabled();
        d.ClickOk();
        stillOpen = true;  // OK did not end the dialog: the hook goes on
        d.ClickCancel();
    });
    int port = 99;
    EXPECT_FALSE(SelectPortInteractively(port));
    EXPECT_EQ(caption, "Select Port");
    EXPECT_EQ(labels, (std::vector<std::string>{"The configured serial port is not valid.", "Please choose another port."}));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(stillOpen);
}

// A port opened without a number asks through the installed dialog: the
// choice is taken, and Cancel makes the port refuse to open.
TEST_F(PortSelectTest, PortWithoutNumberAsksForOne) {
    test::TempDir ptyDir;
    test::SocatPtyPair pty(ptyDir.Path());
    ASSERT_TRUE(pty.Ready());
    MapPorts(pty.A(), pty.B());
    InstallPortSelector();

    std::vector<std::string> items;
    int first = -1;
    platform::TListDialog::SetShownHookForTesting([&](platform::TListDialog& d) {
        for (int i = 0; i < d.Count(); ++i) items.push_back(d.Item(i));
        first = d.ItemIndex();
        d.SetItemIndex(1);
        if (d.OkEnabled())
            d.ClickOk();
        else
            d.ClickCancel();  // never left open
    });
    TSioComPort port;
    port.SetComNumber(0);
    port.SetPromptForPort(true);
    port.SetOpen(true);
    // Each item names the port's device; the number chosen is the port's.
    EXPECT_EQ(items, (std::vector<std::string>{"COM5 (" + pty.A() + ")", "COM9 (" + pty.B() + ")"}));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(port.ComNumber(), 9);
    EXPECT_TRUE(port.Open());
    port.SetOpen(false);

    platform::TListDialog::SetShownHookForTesting([](platform::TListDialog& d) { d.ClickCancel(); });
    TSioComPort other;
    other.SetComNumber(0);
    other.SetPromptForPort(true);
    EXPECT_THROW(other.SetOpen(true), ENoPortSelected);
    EXPECT_FALSE(other.Open());
}

}  // namespace
}  // namespace nv
