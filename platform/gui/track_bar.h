#pragma once
// A horizontal slider over MinValue..MaxValue. OnChange runs when the user
// moves it (not when the program sets the position).
#include <functional>

#include "platform/gui/component.h"

namespace nv::platform {

class TTrackBar : public TWinControl {
public:
    TTrackBar(TComponent* owner, TWinControl* parent, int minValue = 0, int maxValue = 100);
    ~TTrackBar() override;
    int Position() const;
    void SetPosition(int value);  // clamped; runs nothing
    void SetHint(const std::string& hint);
    // As the user moving it: the value clamped, then OnChange when it moved.
    void Move(int value);
    std::function<void()> OnChange;
};

}  // namespace nv::platform
