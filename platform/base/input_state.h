#pragma once
// The keyboard and mouse state that code without a window asks for: which
// keys are held now and whether the user swapped the mouse buttons. The GUI
// layer installs a provider backed by the toolkit; without one nothing is
// held and the buttons are not swapped. Tests install their own.
#include <memory>

namespace nv::platform {

class InputStateProvider {
public:
    virtual ~InputStateProvider() = default;
    // True while the key with this virtual-key code is held down.
    virtual bool IsKeyDown(int virtualKey) const = 0;
    virtual bool MouseButtonsSwapped() const = 0;
};

// Installs a provider (nullptr restores the default); returns the previous one.
std::shared_ptr<InputStateProvider> SetInputStateProvider(std::shared_ptr<InputStateProvider> provider);

bool IsKeyDown(int virtualKey);
bool MouseButtonsSwapped();

}  // namespace nv::platform
