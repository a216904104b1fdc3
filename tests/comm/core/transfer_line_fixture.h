#pragma once
// A socat pseudo-terminal pair with our port (COM5) on one end and the far
// end held open for the peer programs, and a protocol component on the port.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>

#include "../../platform/serial/socat_pty_pair.h"
#include "comm/core/sio_port.h"
#include "comm/core/sio_protocol_component.h"
#include "fake_port.h"
#include "line_port.h"
#include "platform/serial/serial_device.h"
#include "spawned_peer.h"
#include "support/pty_relay.h"
#include "support/test_support.h"

namespace nv::test {

// An NC program of about n bytes with CR LF line ends.
inline std::string NcProgram(size_t n) {
    std::string s = "%\r\nO1000 (TEST PROGRAM)\r\n";
    for (int i = 1; s.size() < n; ++i)
        s += "N" + std::to_string(i * 10) + " G01 X" + std::to_string(i % 500) + "." + std::to_string(i % 1000) +
             " Y-" + std::to_string((i * 7) % 300) + ".25 F" + std::to_string(100 + i % 900) + "\r\n";
    return s + "M30\r\n%\r\n";
}

// n bytes from a seeded generator: every byte value, the same for a seed.
inline std::string RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
}

class TransferLine : public ::testing::Test {
protected:
    void SetUp() override {
        pair = std::make_unique<SocatPtyPair>(dir.Path());
        ASSERT_TRUE(pair->Ready());
        test::WriteFile(dir.File("PORTS.INI"), "[PORTS]\r\nCOM5=" + pair->A() + "\r\n");
        platform::SetSerialCommonFolder(dir.Path());
        // Held open so that the pair stays up between the peer's programs.
        hold = ::open(pair->B().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(hold, 0);
        port.SetComNumber(5);
        port.SetPromptForPort(false);
        port.SetBaud(115200);
        proto.SetComPort(&port);
        proto.SetProtocolType(ptAscii);
        proto.OnProtocolFinish = [this](TSioCustomProtocol&, int code) {
            result = code;
            finished = true;
        };
    }
    void TearDown() override {
        if (proto.InProgress()) proto.CancelProtocol();
        ui.ui.RunUntil([&] { return finished || !proto.InProgress(); }, 30000);
        if (far) {
            if (far->proto.InProgress()) far->proto.CancelProtocol();
            ui.ui.RunUntil([&] { return far->finished || !far->proto.InProgress(); }, 30000);
            far->port.SetOpen(false);
            ui.ui.RunUntil([&] { return !far->port.IsClosing(); }, 30000);
            far.reset();
        }
        port.SetOpen(false);
        ui.ui.RunUntil([&] { return !port.IsClosing(); }, 30000);
        if (hold >= 0) ::close(hold);
        platform::SetSerialCommonFolder("");
    }
    bool WaitFinish(int ms) { return ui.ui.RunUntil([&] { return finished; }, ms); }
    // The far end of the line as the peer programs open it.
    std::string PeerLink() const { return relay ? relay->B() : pair->B(); }
    // From here on the line runs through ptyrelay with these options.
    void UseRelay(const std::vector<std::string>& options) {
        port.SetOpen(false);
        ui.ui.RunUntil([&] { return !port.IsClosing(); }, 30000);
        relay = std::make_unique<PtyRelay>(dir.Path(), options);
        ASSERT_TRUE(relay->Ready());
        test::WriteFile(dir.File("PORTS.INI"), "[PORTS]\r\nCOM5=" + relay->A() + "\r\n");
    }
    // The peer program talks through socat on pipes: a program that resets
    // its terminal as it exits could otherwise take its last reply with it.
    SpawnedPeer Peer(const std::vector<std::string>& args, const std::string& cwd = "") {
        std::string cmd;
        for (auto& a : args) cmd += (cmd.empty() ? "" : " ") + a;
        return SpawnedPeer({"socat", PeerLink() + ",raw,echo=0", "EXEC:" + cmd}, cwd.empty() ? dir.Path() : cwd);
    }
    // Runs our side and the peer to their ends (each bounded); the peer's
    // exit status. Our side starts first, so that the peer's first request
    // is not lost.
    int RunWith(const std::vector<std::string>& args, bool transmit, int ms = 60000, const std::string& cwd = "") {
        finished = false;
        result = 1;  // a run that does not finish is never taken for the last one's result
        if (transmit) proto.StartTransmit();
        else proto.StartReceive();
        SpawnedPeer peer = Peer(args, cwd);
        return RunPeer(peer, ms);
    }
    // Runs our side (already started) and the peer to their ends, each
    // bounded; the peer's exit status.
    int RunPeer(SpawnedPeer& peer, int ms) {
        EXPECT_TRUE(peer.Started());
        int st = -1;
        ui.ui.RunUntil([&] { return finished && (st = peer.Wait(0)) >= 0; }, ms);
        EXPECT_TRUE(finished) << "our side did not finish";
        if (st < 0) st = peer.Wait(10000);
        return st;
    }
    // A second port (COM6) and component of ours on the far end of the
    // line (the relay's, when there is one), for our sender against our
    // receiver; call before the port opens.
    struct FarEnd {
        TSioComPort port;
        TSioProtocol proto;
        int result = 1;
        bool finished = false;
    };
    FarEnd& OpenFarEnd(TProtocolType type) {
        std::string near = relay ? relay->A() : pair->A();
        test::WriteFile(dir.File("PORTS.INI"), "[PORTS]\r\nCOM5=" + near + "\r\nCOM6=" + PeerLink() + "\r\n");
        far = std::make_unique<FarEnd>();
        OpenLinePort(far->port, 6);
        far->proto.SetComPort(&far->port);
        far->proto.SetProtocolType(type);
        far->proto.OnProtocolFinish = [f = far.get()](TSioCustomProtocol&, int code) {
            f->result = code;
            f->finished = true;
        };
        return *far;
    }
    // Our side sends and the far end receives (or the other way round);
    // both bounded.
    bool RunToFarEnd(int ms, bool nearSends = true) {
        finished = far->finished = false;
        result = far->result = 1;
        TSioProtocol& tx = nearSends ? proto : far->proto;
        TSioProtocol& rx = nearSends ? far->proto : proto;
        rx.StartReceive();
        tx.StartTransmit();
        return ui.ui.RunUntil([&] { return finished && far->finished; }, ms);
    }
    void PeerWrite(char c) { ASSERT_EQ(::write(hold, &c, 1), 1); }
    std::string Raw(const std::string& link) { return link + ",raw,echo=0"; }

    UiScope ui;
    TempDir dir;
    std::unique_ptr<SocatPtyPair> pair;
    std::unique_ptr<PtyRelay> relay;
    std::unique_ptr<FarEnd> far;
    int hold = -1;
    TSioComPort port;
    TSioProtocol proto;
    bool finished = false;
    int result = 1;
};


}  // namespace nv::test
