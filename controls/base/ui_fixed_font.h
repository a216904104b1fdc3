#pragma once
// A font restricted to the fixed-pitch families of the screen, with a change
// callback for its owner.
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/font.h"
#include "platform/gui/gui_types.h"

namespace nv {

// The fixed-pitch families, installed ones first in the order the system
// lists them, then the names of the original desktop that map to one.
const std::vector<std::string>& FixedPitchFamilies();

class TUiFixedFont {
public:
    TUiFixedFont();
    TUiFixedFont(const TUiFixedFont& other);
    TUiFixedFont& operator=(const TUiFixedFont& other) {
        Assign(other);
        return *this;
    }

    platform::TColor Color() const { return font_.Color(); }
    void SetColor(platform::TColor c);
    const std::string& Name() const { return font_.Name(); }
    void SetName(const std::string& name);  // ignored for a name not in the list
    int Size() const { return font_.Size(); }
    void SetSize(int points);
    platform::TFontStyles Style() const { return font_.Style(); }
    void SetStyle(platform::TFontStyles s);

    void Assign(const TUiFixedFont& other);
    // From a general font: EInvalidFixedFont when its family is not fixed-pitch.
    void Assign(const platform::TFont& font);

    const platform::TFont& Font() const { return font_; }
    std::function<void()> OnChange;

private:
    void Changed() {
        if (OnChange) OnChange();
    }
    platform::TFont font_;
};

}  // namespace nv
