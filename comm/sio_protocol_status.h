#pragma once
// The standard protocol status window: the running transfer's figures in
// six groups, the bar meter and a Cancel button, shown by the first status
// report of a transfer and hidden by the last.
#include <memory>
#include <string>
#include <vector>

#include "comm/sio_meter.h"
#include "comm/core/sio_protocol_component.h"
#include "platform/gui/button.h"
#include "platform/gui/component.h"
#include "platform/gui/panel.h"
#include "platform/gui/static_text.h"

namespace nv {

class TStandardDisplay : public platform::TForm {
public:
    explicit TStandardDisplay(platform::TComponent* owner);
    TSioCustomProtocol* Protocol() const { return protocol_; }
    void SetProtocol(TSioCustomProtocol* p) { protocol_ = p; }
    // Fills every field from the protocol component.
    void UpdateValues(TSioCustomProtocol& p);
    void CancelClick();

    // The value fields by their names ("psFileName" ...), for the window's users and tests.
    platform::TStaticText* Field(const std::string& name) const;
    TSioMeter& Meter() { return *meter_; }
    platform::TButton& CancelButton() { return *cancel_; }

private:
    struct Row {
        std::string name;
        platform::TStaticText* value;
    };
    platform::TPanel* Group(int left, int top, int width, int height);
    void AddRow(platform::TPanel* group, int row, const std::string& label, const std::string& name);

    TSioCustomProtocol* protocol_ = nullptr;
    std::vector<Row> rows_;
    TSioMeter* meter_ = nullptr;
    platform::TButton* cancel_ = nullptr;
};

class TSioProtocolStatus : public TSioAbstractStatus {
public:
    TSioProtocolStatus();
    ~TSioProtocolStatus() override;
    void SetCaption(const std::string& c) override;
    void SetVisible(bool v) override;
    void UpdateDisplay(bool first, bool last) override;
    TStandardDisplay* Display() const { return display_.get(); }

private:
    std::unique_ptr<TStandardDisplay> display_;
};

}  // namespace nv
