#pragma once
// "NORVANE DNC": the small window shown while the terminal waits for the
// machine (its XON, or its first character), with "Stop Waiting".
#include <string>

#include "platform/gui/component.h"

namespace nv {

namespace platform {
class TCheckBox;
class TStaticText;
}  // namespace platform

class TXonWaitForm : public platform::TForm {
public:
    explicit TXonWaitForm(platform::TComponent* owner = nullptr);
    // Shows the text with "Stop Waiting" cleared; minimised when the
    // terminal is.
    void StartWaiting(const std::string& text, bool minimized);
    void StopWaiting();
    bool Stopped() const;
    std::string Text() const;
    platform::TCheckBox& StopBox() { return *stop_; }

private:
    platform::TStaticText* label_;
    platform::TCheckBox* stop_;
};

}  // namespace nv
