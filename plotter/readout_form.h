#pragma once
// "Coordinate Readout": the tool's position, angles, feed, tool and times
// while a program is plotted, one label a line.
#include <memory>
#include <string>

#include "platform/base/drawing_types.h"
#include "plotter/core/plot_state.h"

namespace nv {

namespace platform {
class TForm;
class TPanel;
class TStaticText;
}  // namespace platform

class TReadoutForm {
public:
    TReadoutForm();
    ~TReadoutForm();
    TReadoutForm(const TReadoutForm&) = delete;
    TReadoutForm& operator=(const TReadoutForm&) = delete;

    void SetShown(bool on);
    bool Shown() const { return shown_; }
    void Update(const TReadoutTexts& t);
    // The labels in order X, Y, Z, T, TT, A, B, C, F, Tool.
    std::string LabelText(int index) const;
    platform::TColor LabelColor(int index) const;

private:
    std::unique_ptr<platform::TForm> form_;
    platform::TStaticText* labels_[10] = {};
    bool shown_ = false;
};

}  // namespace nv
