#include "machine/core/setup_test_port.h"

#include <gtest/gtest.h>

#include "machine_test_env.h"
#include "platform/serial/socat_pty_pair.h"

namespace nv {

// A pseudo-terminal mapped as COM3 opens; a port mapped to a missing device
// does not, and neither is opened just to fill the list.
TEST(SetupTestPort, OpensAMappedLineAndListsPortsWithoutOpeningThem) {
    test::MachineEnv env;
    test::TempDir dir;
    test::SocatPtyPair pty(dir.Path());
    ASSERT_TRUE(pty.Ready());
    test::WriteFile(CommonFolder + "PORTS.INI",
                    "[PORTS]\r\nCOM3=" + pty.A() + "\r\nCOM4=" + dir.File("no-such-tty") + "\r\n");

    EXPECT_TRUE(TestSetupPort(3));
    EXPECT_FALSE(TestSetupPort(4));

    std::vector<std::string> items = SetupPortListItems();
    ASSERT_EQ(items.size(), 256u);
    // Each item names the device the port map gives, or the default one.
    EXPECT_EQ(items[2], "Port #3 (" + pty.A() + ") [OK]");
    EXPECT_EQ(items[3], "Port #4 (" + dir.File("no-such-tty") + ") [N/A]");
    EXPECT_EQ(items[255].substr(0, 25), "Port #256 (/dev/ttyS255) ");

    env.boxes.clear();
    EXPECT_TRUE(RunTestPortCommand(2));
    EXPECT_FALSE(RunTestPortCommand(3));
    EXPECT_EQ(env.boxes, (std::vector<std::string>{"Port Sucessfully Opened", "Port Does Not Appear to Exist"}));
    // The line is free again after the test.
    EXPECT_TRUE(TestSetupPort(3));
}

}  // namespace nv
