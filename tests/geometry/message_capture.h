#pragma once
// Records the message boxes shown during a test and answers OK.
#include <string>
#include <vector>

#include "platform/base/message_box.h"

namespace nv::test {

class MessageCapture {
public:
    MessageCapture() {
        old_ = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            texts.push_back(r.text);
            return static_cast<int>(platform::mrOk);
        });
    }
    ~MessageCapture() { platform::SetMessageHandler(old_); }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    std::vector<std::string> texts;

private:
    platform::MessageHandler old_;
};

}  // namespace nv::test
