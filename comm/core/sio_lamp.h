#pragma once
// A lamp that the status-light controller switches.
namespace nv {

class TSioLamp {
public:
    virtual ~TSioLamp() = default;
    virtual bool Lit() const = 0;
    virtual void SetLit(bool on) = 0;
};

}  // namespace nv
