#pragma once
// A number box with up and down arrows, kept within MinValue..MaxValue.
// OnChange runs when the user changes the value.
#include <functional>

#include "platform/gui/component.h"

namespace nv::platform {

class TSpinEdit : public TWinControl {
public:
    TSpinEdit(TComponent* owner, TWinControl* parent, int minValue = 0, int maxValue = 100);
    ~TSpinEdit() override;
    int Value() const;
    void SetValue(int value);  // clamped; runs nothing
    void SetRange(int minValue, int maxValue);
    int MinValue() const;
    int MaxValue() const;
    // As if typed: the value clamped, then OnChange.
    void Type(int value);
    std::function<void()> OnChange;
};

}  // namespace nv::platform
