#pragma once
// Small sub-properties of the family's controls: a text/background colour
// pair with defaults, the optional drawn border sides, the user-defined
// picture-mask characters of the picture fields, and the alphabetic
// character set of those masks.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "editor/base/ui_utils.h"
#include "platform/gui/canvas.h"

namespace nv {

using platform::TColor;

class TUiColors {
public:
    TUiColors(TColor defaultText, TColor defaultBack);
    TColor BackColor() const { return back_; }
    void SetBackColor(TColor c);
    TColor TextColor() const { return text_; }
    void SetTextColor(TColor c);
    bool UseDefault() const { return useDefault_; }
    void SetUseDefault(bool on);
    void Assign(const TUiColors& other);
    TColor DefaultText() const { return defText_; }
    TColor DefaultBack() const { return defBack_; }

    std::function<void()> OnChange;

protected:
    void DoOnChange() {
        if (OnChange) OnChange();
    }
    void SetDefaults();

private:
    TColor back_;
    TColor text_;
    bool useDefault_ = true;
    TColor defText_;
    TColor defBack_;
};

// The pairs the family creates.
std::unique_ptr<TUiColors> MakeHighlightColors();      // highlight text on highlight
std::unique_ptr<TUiColors> MakeDisabledFieldColors();  // grey text on window
std::unique_ptr<TUiColors> MakeErrorFieldColors();     // black on red

enum class TUiBorderStyle { bpsSolid };

class TUiBorder {
public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    TUiBorderStyle BorderStyle() const { return TUiBorderStyle::bpsSolid; }
    void SetBorderStyle(TUiBorderStyle) {}
    TColor PenColor() const { return penColor_; }
    void SetPenColor(TColor c);
    platform::TPenStyle PenStyle() const { return penStyle_; }
    void SetPenStyle(platform::TPenStyle s);
    int PenWidth() const { return penWidth_; }
    void SetPenWidth(int w);  // above 0
    void Assign(const TUiBorder& other);

    std::function<void()> OnChange;

private:
    void Changed() {
        if (OnChange) OnChange();
    }
    bool enabled_ = false;
    TColor penColor_ = platform::clBlack;
    platform::TPenStyle penStyle_ = platform::TPenStyle::psSolid;
    int penWidth_ = 2;
};

class TUiBorders {
public:
    TUiBorders();
    TUiBorder& BottomBorder() { return *bottom_; }
    TUiBorder& LeftBorder() { return *left_; }
    TUiBorder& RightBorder() { return *right_; }
    TUiBorder& TopBorder() { return *top_; }
    const TUiBorder& BottomBorder() const { return *bottom_; }
    const TUiBorder& LeftBorder() const { return *left_; }
    const TUiBorder& RightBorder() const { return *right_; }
    const TUiBorder& TopBorder() const { return *top_; }
    void Assign(const TUiBorders& other);
    bool AnyEnabled() const;
    // Every side's OnChange calls fn.
    void SetOnChange(const std::function<void()>& fn);
    // Draws the enabled sides as lines along the edges of r with their pens.
    void Draw(platform::TCanvas& canvas, const platform::TRect& r) const;

private:
    std::unique_ptr<TUiBorder> bottom_, left_, right_, top_;
};

// The user-defined mask characters '1'..'8' and the substitution characters
// #241..#248 of the picture fields; one instance for the run.
class TUiUserData {
public:
    TUiUserData();
    uint8_t GetForceCase(char c) const;
    char GetSubstChar(char c) const;
    void GetUserCharSet(char c, TCharSet& set) const;
    // Changing the tables (the picture fields' set-up).
    void SetUserCharSet(char c, const TCharSet& set);
    void SetForceCase(char c, uint8_t code);
    void SetSubstChar(char c, char substitute);

private:
    std::array<TCharSet, 8> sets_;
    std::array<uint8_t, 8> forceCase_{};
    std::array<char, 8> subst_{};
};

TUiUserData& UserData();

// Blank, ',', '-', '.', 'A'..'Z', 'a'..'z' and the letters of 128..255.
const TCharSet& AlphaCharSet();

}  // namespace nv
