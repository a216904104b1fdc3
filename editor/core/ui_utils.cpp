#include "editor/core/ui_utils.h"

#include "platform/base/input_state.h"
#include "platform/base/virtual_keys.h"

namespace nv {

using namespace platform;

TCharSet MakeCharSet(const std::string& chars) {
    TCharSet set;
    for (unsigned char c : chars) set.set(c);
    return set;
}

uint8_t PrimaryMouseButton() { return MouseButtonsSwapped() ? VK_RBUTTON : VK_LBUTTON; }

uint8_t GetShiftFlags() {
    uint8_t s = 0;
    if (IsKeyDown(VK_SHIFT)) s |= KeyShiftByteShift;
    if (IsKeyDown(VK_CONTROL)) s |= KeyShiftByteCtrl;
    if (IsKeyDown(VK_MENU)) s |= KeyShiftByteAlt;
    return s;
}

}  // namespace nv
