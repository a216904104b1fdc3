#pragma once
// Status lights: lamps for a port's modem lines (CTS, DSR, DCD, RING) and
// traffic (TXD, RXD), and for line errors and breaks, driven by a
// controller that listens to the port's triggers. The lamps themselves are
// controls of the window layer; the controller sees them through TSioLamp.
#include <cstdint>

#include "comm/core/sio_lamp.h"
#include "comm/core/sio_port.h"

namespace nv {

// The lamps a controller drives; any may be missing.
struct TLightSet {
    TSioLamp* CTSLight = nullptr;
    TSioLamp* DSRLight = nullptr;
    TSioLamp* DCDLight = nullptr;
    TSioLamp* RINGLight = nullptr;
    TSioLamp* TXDLight = nullptr;
    TSioLamp* RXDLight = nullptr;
    TSioLamp* ERRORLight = nullptr;
    TSioLamp* BREAKLight = nullptr;
};

class TSioCustomSLController : public TSioBaseComponent {
public:
    TSioCustomSLController() = default;
    ~TSioCustomSLController() override;
    TSioCustomSLController(const TSioCustomSLController&) = delete;
    TSioCustomSLController& operator=(const TSioCustomSLController&) = delete;

    TSioCustomComPort* ComPort() const { return port_; }
    void SetComPort(TSioCustomComPort* port);
    int ErrorOffTimeout() const { return errorOff_; }
    void SetErrorOffTimeout(int t) { errorOff_ = t; }
    int BreakOffTimeout() const { return breakOff_; }
    void SetBreakOffTimeout(int t) { breakOff_ = t; }
    int RXDOffTimeout() const { return rxdOff_; }
    void SetRXDOffTimeout(int t) { rxdOff_ = t; }
    int TXDOffTimeout() const { return txdOff_; }
    void SetTXDOffTimeout(int t) { txdOff_ = t; }
    int RingOffTimeout() const { return ringOff_; }
    void SetRingOffTimeout(int t) { ringOff_ = t; }
    TLightSet& Lights() { return lights_; }
    void SetLights(const TLightSet& l) { lights_ = l; }
    // A removed lamp is taken out of the set.
    void LampRemoved(TSioLamp* lamp);

    bool Monitoring() const { return monitoring_; }
    // Starts or stops driving the lamps; without a port EPortNotAssigned. A
    // start while the port is closed happens when it opens.
    void SetMonitoring(bool on);

private:
    void CreateTriggers();
    void RemoveTriggers();
    void Refresh();
    void OnAvail(TSioCustomComPort& cp, uint16_t count);
    void OnStatus(TSioCustomComPort& cp, uint16_t handle);
    void OnTimer(TSioCustomComPort& cp, uint16_t handle);
    void PortCallback(bool opening);
    static void Set(TSioLamp* lamp, bool on) {
        if (lamp && lamp->Lit() != on) lamp->SetLit(on);
    }

    TSioCustomComPort* port_ = nullptr;
    int errorOff_ = 36, breakOff_ = 36, rxdOff_ = 1, txdOff_ = 1, ringOff_ = 8;
    TLightSet lights_;
    bool monitoring_ = false;
    bool startPending_ = false;
    TTriggerAvailEvent savedAvail_;
    TTriggerHandleEvent savedStatus_, savedTimer_;
    int modemTrig_ = 0, errorTrig_ = 0, breakTrig_ = 0, txdTrig_ = 0;
    int errorTimer_ = 0, breakTimer_ = 0, rxdTimer_ = 0, txdTimer_ = 0, ringTimer_ = 0;
    uint8_t modemMask_ = 0;
};

class TSioSLController : public TSioCustomSLController {
public:
    using TSioCustomSLController::TSioCustomSLController;
};

}  // namespace nv
