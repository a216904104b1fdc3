// The status window's texts and the bar meter's segments.
#include <gtest/gtest.h>

#include "comm/core/sio_ascii.h"
#include "comm/core/sio_protocol_component.h"
#include "comm/core/sio_status_model.h"
#include "fake_port.h"

namespace nv {
namespace {

TEST(StatusModel, MeterSegments) {
    struct {
        int w, pos, step;
        TSioMeterSegments want;
    } cases[] = {
        {377, 100, 10, {37, true, 3}},
        {377, 50, 10, {19, false, 0}},
        {377, 0, 10, {0, false, 0}},
        {377, 1, 10, {1, false, 0}},
        {150, 100, 8, {18, true, 2}},
    };
    for (auto& c : cases) EXPECT_EQ(MeterSegments(c.w, c.pos, 0, 100, c.step), c.want) << c.w << " " << c.pos;
    EXPECT_EQ(MeterSegments(377, 50, 0, 0, 10), TSioMeterSegments{});
}

TEST(StatusModel, FieldsOfARunningTransfer) {
    test::UiScope ui;
    test::FakePort port;
    port.SetOpen(true);
    TSioProtocol p;
    p.SetComPort(&port);
    p.SetProtocolType(ptAscii);
    auto& r = p.Record();
    r.FileName = "/nc/ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 characters
    r.FileSize = 10000;
    r.BytesDone = 5000;
    r.TicksElapsed = 182;
    r.CharsPerSecond = 1000;
    r.Status = psCancelRequested;
    TStandardDisplayValues v = StatusValues(p);
    EXPECT_EQ(v.psProtocol, "Ascii");
    EXPECT_EQ(v.psBlockCheck, "No check");
    EXPECT_EQ(v.psFileName, "ABCDEFGHIJKLMNOPQR...");
    EXPECT_EQ(v.psTotalBlocks, "39");
    EXPECT_EQ(v.psBytesRemaining, "5000");
    EXPECT_EQ(v.psBlocksRemaining, "20");
    EXPECT_EQ(v.psElapsedTime, "  0:10");
    EXPECT_EQ(v.psEstimatedTime, "  0:10");
    EXPECT_EQ(v.psThroughput, "  500 CPS");
    EXPECT_EQ(v.psEfficiency, " 50%");
    EXPECT_EQ(v.psStatusMsg, "Cancel requested");
    EXPECT_EQ(v.meterPosition, 50);

    r.BytesDone = 0;
    r.TicksElapsed = 0;
    v = StatusValues(p);
    EXPECT_EQ(v.psThroughput, "    0 CPS");
    EXPECT_EQ(v.psEfficiency, "  0%");
    EXPECT_EQ(v.meterPosition, 0);
}

}  // namespace
}  // namespace nv
