// The protocol status window: its fields from a running transfer, shown by
// the first report and hidden by the last.
#include <gtest/gtest.h>

#include "comm/sio_protocol_status.h"
#include "comm/core/sio_ascii.h"
#include "tests/comm/core/fake_port.h"
#include "tests/controls/misc/gui_fixture.h"

namespace nv {
namespace {

TEST(ProtocolStatusWindow, FieldsFollowTheTransferAndReportsShowAndHideIt) {
    misc::testing::App();
    test::UiScope ui;
    test::FakePort port;
    port.SetOpen(true);
    TSioProtocol p;
    p.SetComPort(&port);
    p.SetProtocolType(ptAscii);
    TSioProtocolStatus status;
    p.SetStatusDisplay(&status);
    EXPECT_EQ(status.Protocol(), &p);
    TStandardDisplay& d = *status.Display();
    EXPECT_EQ(d.Caption(), "Protocol Status");
    EXPECT_EQ(d.ClientWidth(), 468);
    auto& r = p.Record();
    r.FileName = "/nc/ABCDEFGHIJKLMNOPQRSTUVWXY";
    r.FileSize = 10000;
    r.BytesDone = 10000;
    status.UpdateDisplay(true, false);
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(d.Field("psFileName")->Caption(), "ABCDEFGHIJKLMNOPQR...");
    EXPECT_EQ(d.Field("psProtocol")->Caption(), "Ascii");
    EXPECT_EQ(d.Field("psBytesTransferred")->Caption(), "10000");
    EXPECT_EQ(d.Meter().Segments(), (TSioMeterSegments{37, true, 3}));
    d.CancelButton().Click();  // nothing runs: no transfer in progress
    status.UpdateDisplay(false, true);
    EXPECT_FALSE(d.Visible());
}

}  // namespace
}  // namespace nv
