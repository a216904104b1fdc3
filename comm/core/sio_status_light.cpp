#include "comm/core/sio_status_light.h"

namespace nv {

TSioCustomSLController::~TSioCustomSLController() {
    try {
        if (monitoring_ && port_ && port_->Open()) SetMonitoring(false);
    } catch (...) {
    }
    if (port_) port_->DeregisterUserCallback(this);
}

void TSioCustomSLController::SetComPort(TSioCustomComPort* port) {
    if (port == port_) return;
    bool was = monitoring_ || startPending_;
    if (port_) {
        port_->DeregisterUserCallback(this);
        if (monitoring_) SetMonitoring(false);
    }
    startPending_ = false;
    port_ = port;
    if (port_) {
        port_->RegisterUserCallback(this, [this](TSioCustomComPort&, bool opening) { PortCallback(opening); });
        if (was) SetMonitoring(true);
    }
}

void TSioCustomSLController::LampRemoved(TSioLamp* lamp) {
    for (TSioLamp** l : {&lights_.CTSLight, &lights_.DSRLight, &lights_.DCDLight, &lights_.RINGLight,
                         &lights_.TXDLight, &lights_.RXDLight, &lights_.ERRORLight, &lights_.BREAKLight})
        if (*l == lamp) *l = nullptr;
}

void TSioCustomSLController::SetMonitoring(bool on) {
    if (IsLoading() || on == monitoring_) return;
    if (!port_) CheckException(this, ecPortNotAssigned);
    if (!port_->Open()) {
        startPending_ = on;
        if (on) return;
    }
    monitoring_ = on;
    if (on) {
        savedAvail_ = port_->OnTriggerAvail();
        savedStatus_ = port_->OnTriggerStatus();
        savedTimer_ = port_->OnTriggerTimer();
        port_->SetOnTriggerAvail([this](TSioCustomComPort& cp, uint16_t n) { OnAvail(cp, n); });
        port_->SetOnTriggerStatus([this](TSioCustomComPort& cp, uint16_t h) { OnStatus(cp, h); });
        port_->SetOnTriggerTimer([this](TSioCustomComPort& cp, uint16_t h) { OnTimer(cp, h); });
        CreateTriggers();
    } else {
        port_->SetOnTriggerAvail(savedAvail_);
        port_->SetOnTriggerStatus(savedStatus_);
        port_->SetOnTriggerTimer(savedTimer_);
        if (port_->Open()) RemoveTriggers();
    }
    Refresh();
}

void TSioCustomSLController::CreateTriggers() {
    modemTrig_ = errorTrig_ = breakTrig_ = txdTrig_ = 0;
    errorTimer_ = breakTimer_ = rxdTimer_ = txdTimer_ = ringTimer_ = 0;
    modemMask_ = 0;
    try {
        const TLightSet& l = lights_;
        if (l.CTSLight || l.DSRLight || l.DCDLight || l.RINGLight) {
            modemTrig_ = port_->AddStatusTrigger(stModem);
            if (l.RINGLight) ringTimer_ = port_->AddTimerTrigger();
        }
        if (l.ERRORLight) {
            errorTrig_ = port_->AddStatusTrigger(stLine);
            errorTimer_ = port_->AddTimerTrigger();
        }
        if (l.BREAKLight) {
            breakTrig_ = port_->AddStatusTrigger(stLine);
            breakTimer_ = port_->AddTimerTrigger();
        }
        if (l.RXDLight) rxdTimer_ = port_->AddTimerTrigger();
        if (l.TXDLight) {
            txdTrig_ = port_->AddStatusTrigger(stOutSent);
            txdTimer_ = port_->AddTimerTrigger();
        }
        if (l.CTSLight) modemMask_ |= msCTS;
        if (l.DSRLight) modemMask_ |= msDSR;
        if (l.DCDLight) modemMask_ |= msDCD;
        if (l.RINGLight) modemMask_ |= msTERI;
        if (modemTrig_) port_->SetStatusTrigger(modemTrig_, modemMask_, true);
        if (errorTrig_) port_->SetStatusTrigger(errorTrig_, 7, true);
        if (breakTrig_) port_->SetStatusTrigger(breakTrig_, 8, true);
        if (txdTrig_) port_->SetStatusTrigger(txdTrig_, 0, true);
    } catch (...) {
        modemMask_ = 0;
        RemoveTriggers();
        throw;
    }
}

void TSioCustomSLController::RemoveTriggers() {
    for (int* h : {&modemTrig_, &ringTimer_, &errorTrig_, &errorTimer_, &breakTrig_, &breakTimer_, &rxdTimer_,
                   &txdTrig_, &txdTimer_}) {
        if (*h) {
            try {
                port_->RemoveTrigger(*h);
            } catch (...) {
            }
        }
        *h = 0;
    }
}

void TSioCustomSLController::Refresh() {
    for (TSioLamp* l : {lights_.CTSLight, lights_.DSRLight, lights_.DCDLight, lights_.RINGLight, lights_.TXDLight,
                        lights_.RXDLight, lights_.ERRORLight, lights_.BREAKLight})
        Set(l, false);
    if (port_ && monitoring_ && port_->Open()) {
        Set(lights_.CTSLight, port_->CTS());
        Set(lights_.DSRLight, port_->DSR());
        Set(lights_.DCDLight, port_->DCD());
    }
}

void TSioCustomSLController::OnAvail(TSioCustomComPort& cp, uint16_t count) {
    if (lights_.RXDLight && !lights_.RXDLight->Lit()) {
        lights_.RXDLight->SetLit(true);
        port_->SetTimerTrigger(rxdTimer_, rxdOff_, true);
    }
    if (savedAvail_) savedAvail_(cp, count);
}

void TSioCustomSLController::OnStatus(TSioCustomComPort& cp, uint16_t h) {
    if (modemTrig_ && h == modemTrig_) {
        Set(lights_.DCDLight, port_->DCD());
        Set(lights_.CTSLight, port_->CTS());
        Set(lights_.DSRLight, port_->DSR());
        if (lights_.RINGLight && !lights_.RINGLight->Lit() && port_->RI()) {
            lights_.RINGLight->SetLit(true);
            port_->SetTimerTrigger(ringTimer_, ringOff_, true);
        }
        port_->SetStatusTrigger(modemTrig_, modemMask_, true);
    } else if (errorTrig_ && h == errorTrig_) {
        Set(lights_.ERRORLight, true);
        port_->SetTimerTrigger(errorTimer_, errorOff_, true);
        port_->LineError();
    } else if (breakTrig_ && h == breakTrig_) {
        Set(lights_.BREAKLight, true);
        port_->SetTimerTrigger(breakTimer_, breakOff_, true);
        port_->LineBreak();
    } else if (txdTrig_ && h == txdTrig_) {
        Set(lights_.TXDLight, true);
        port_->SetTimerTrigger(txdTimer_, txdOff_, true);
    }
    if (savedStatus_) savedStatus_(cp, h);
}

void TSioCustomSLController::OnTimer(TSioCustomComPort& cp, uint16_t h) {
    if (errorTimer_ && h == errorTimer_) {
        Set(lights_.ERRORLight, false);
        port_->SetStatusTrigger(errorTrig_, 7, true);
    } else if (breakTimer_ && h == breakTimer_) {
        Set(lights_.BREAKLight, false);
        port_->SetStatusTrigger(breakTrig_, 8, true);
    } else if (rxdTimer_ && h == rxdTimer_) {
        if (port_->InBuffUsed() > 0) port_->SetTimerTrigger(rxdTimer_, rxdOff_, true);
        else Set(lights_.RXDLight, false);
    } else if (txdTimer_ && h == txdTimer_) {
        if (port_->OutBuffUsed() > 0) {
            port_->SetTimerTrigger(txdTimer_, txdOff_, true);
        } else {
            Set(lights_.TXDLight, false);
            port_->SetStatusTrigger(txdTrig_, 0, true);
        }
    } else if (ringTimer_ && h == ringTimer_) {
        Set(lights_.RINGLight, false);
    }
    if (savedTimer_) savedTimer_(cp, h);
}

void TSioCustomSLController::PortCallback(bool opening) {
    if (IsLoading()) return;
    if (!opening) {
        bool was = monitoring_;
        if (monitoring_) SetMonitoring(false);
        startPending_ = was;
    } else if (startPending_) {
        startPending_ = false;
        SetMonitoring(true);
    }
}

}  // namespace nv
