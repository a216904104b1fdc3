#include "platform/base/input_state.h"

#include <mutex>

namespace nv::platform {

namespace {

class NoInput : public InputStateProvider {
public:
    bool IsKeyDown(int) const override { return false; }
    bool MouseButtonsSwapped() const override { return false; }
};

std::mutex& Lock() {
    static std::mutex m;
    return m;
}

std::shared_ptr<InputStateProvider>& Current() {
    static std::shared_ptr<InputStateProvider> p = std::make_shared<NoInput>();
    return p;
}

std::shared_ptr<InputStateProvider> Get() {
    std::lock_guard<std::mutex> g(Lock());
    return Current();
}

}  // namespace

std::shared_ptr<InputStateProvider> SetInputStateProvider(std::shared_ptr<InputStateProvider> provider) {
    std::lock_guard<std::mutex> g(Lock());
    auto old = Current();
    Current() = provider ? std::move(provider) : std::make_shared<NoInput>();
    return old;
}

bool IsKeyDown(int virtualKey) { return Get()->IsKeyDown(virtualKey); }
bool MouseButtonsSwapped() { return Get()->MouseButtonsSwapped(); }

}  // namespace nv::platform
