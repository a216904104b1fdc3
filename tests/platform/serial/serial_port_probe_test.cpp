// The serial devices offered to the user, found by name in a folder standing
// for /dev (and one standing for /sys/class/tty), and the port map written.
#include "platform/serial/serial_port_probe.h"

#include <gtest/gtest.h>

#include "platform/base/files.h"
#include "platform/serial/serial_device.h"
#include "socat_pty_pair.h"
#include "support/test_support.h"

namespace nv::platform {
namespace {

using test::TempDir;

TEST(SerialPortProbe, ListsTheLinesThereAreByKindAndNumber) {
    TempDir dev, sys;
    for (const char* n : {"ttyS0", "ttyS1", "ttyS10", "ttyS2", "ttyUSB1", "ttyUSB0", "ttyACM0", "tty1", "ttySx",
                          "ttyUSB", "console", "ptmx"})
        test::WriteFile(dev.File(n), "");
    ForceDirectories(dev.File("serial/by-id"));
    test::WriteFile(dev.File("serial/by-id/usb-FTDI_FT232R-if00-port0"), "");
    test::WriteFile(dev.File("serial/by-id/usb-Arduino-if00"), "");
    // ttyS0 and ttyS2 have no UART behind them (type 0, or nothing said).
    for (const auto& [n, type] : std::vector<std::pair<std::string, std::string>>{
             {"ttyS0", "0\n"}, {"ttyS1", "4\n"}, {"ttyS10", "4\n"}}) {
        ASSERT_TRUE(ForceDirectories(sys.File(n)));
        test::WriteFile(sys.File(n + "/type"), type);
    }
    EXPECT_EQ(ListSerialDevices(dev.Path(), sys.Path()),
              (std::vector<std::string>{dev.File("ttyS1"), dev.File("ttyS10"), dev.File("ttyUSB0"),
                                        dev.File("ttyUSB1"), dev.File("ttyACM0"),
                                        dev.File("serial/by-id/usb-Arduino-if00"),
                                        dev.File("serial/by-id/usb-FTDI_FT232R-if00-port0")}));
    // No such folders: nothing to offer, nothing fails.
    EXPECT_TRUE(ListSerialDevices(dev.File("none"), sys.File("none")).empty());
}

TEST(SerialPortProbe, TypedPathsAreCheckedAndStoredInThePortMap) {
    struct {
        std::string path;
        bool ok;
    } cases[] = {{"/dev/ttyUSB0", true}, {"/dev/serial/by-id/usb-FTDI-if00", true}, {"", false},
                 {"ttyUSB0", false},      {"dev/ttyS1", false},  {"/dev/tty\nS1", false},
                 {"/" + std::string(255, 'x'), false}};
    for (const auto& c : cases) EXPECT_EQ(SerialDevicePathProblem(c.path).empty(), c.ok) << c.path;

    TempDir dir;
    SetSerialCommonFolder(dir.Path());
    test::WriteFile(dir.File("PORTS.INI"), "[PORTS]\r\nCOM2=/dev/ttyACM0\r\n");
    EXPECT_TRUE(SetSerialPortPath(5, "/dev/ttyUSB0"));
    EXPECT_TRUE(SetSerialPortPath(2, "/dev/ttyACM1"));
    EXPECT_FALSE(SetSerialPortPath(3, "ttyUSB1"));  // refused: the map is as it was
    EXPECT_FALSE(SetSerialPortPath(0, "/dev/ttyUSB1"));
    EXPECT_EQ(SerialPortPath(5), "/dev/ttyUSB0");
    EXPECT_EQ(SerialPortPath(2), "/dev/ttyACM1");
    EXPECT_EQ(SerialPortPath(3), "/dev/ttyS2");
    EXPECT_EQ(test::ReadFile(dir.File("PORTS.INI")), "[PORTS]\r\nCOM2=/dev/ttyACM1\r\nCOM5=/dev/ttyUSB0\r\n");
    SetSerialCommonFolder("");
}

TEST(SerialPortProbe, ADeviceIsThereWhenItIsACharacterDevice) {
    TempDir dir;
    test::SocatPtyPair pair(dir.Path());
    ASSERT_TRUE(pair.Ready());
    EXPECT_TRUE(SerialDeviceExists(pair.A()));  // a link to a pseudo-terminal
    test::WriteFile(dir.File("plain"), "");
    EXPECT_FALSE(SerialDeviceExists(dir.File("plain")));
    EXPECT_FALSE(SerialDeviceExists(dir.File("none")));
    EXPECT_FALSE(SerialDeviceExists(""));
}

}  // namespace
}  // namespace nv::platform
