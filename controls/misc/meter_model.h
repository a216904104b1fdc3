#pragma once
// The meter's value and the picture of one paint: the frame rings, the used
// and unused parts and the place of the percent text. The control composes
// the picture in its frame bitmap from MeterPicture.
#include <functional>
#include <string>
#include <vector>

#include "controls/misc/misc_types.h"

namespace nv {

enum TMeterOrientation { moHorizontal, moVertical };

namespace misc {

struct MeterRing {
    platform::TRect Rect;         // the ring runs along the edges of this rectangle
    TColor TopLeft;     // top row and left column
    TColor BottomRight;  // right column and bottom row
};

// A part of the bar: a fill in a colour, or a stretched copy of a part of
// an image (source in image pixels, right and bottom exclusive).
struct MeterPart {
    bool Present = false;
    bool Image = false;
    platform::TRect Dest;
    platform::TRect Source;
};

struct MeterPicture {
    std::vector<MeterRing> Rings;
    platform::TRect Inside;           // R after the rings
    int Length = 0;        // L
    int Used = 0;          // U
    int Unused = 0;        // N
    MeterPart UsedPart;    // drawn second for horizontal, first for vertical
    MeterPart UnusedPart;
    platform::TPoint Text;            // top-left of the percent text
};

struct MeterImageSize {
    int Width = 0;
    int Height = 0;
    bool Empty() const { return Width <= 0 || Height <= 0; }
};

class MeterModel {
public:
    // Called when the meter must repaint at once (a changed Percent).
    std::function<void()> OnRepaint;
    std::function<void()> OnInvalidate;

    MeterModel();
    int Percent() const { return percent_; }
    void SetPercent(int value);
    const std::string& PercentText() const { return text_; }

    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle v);
    bool Ctl3D() const { return ctl3d_; }
    void SetCtl3D(bool v);
    TMeterOrientation Orientation() const { return orientation_; }
    // True when the control swaps width and height (not while loading,
    // not with a used image).
    bool SetOrientation(TMeterOrientation v, bool loading, bool hasUsedImage);
    bool ShowPercent() const { return showPercent_; }
    void SetShowPercent(bool v);
    bool InvertPercent() const { return invertPercent_; }
    void SetInvertPercent(bool v);

    // The picture for a client size, images and the size of the percent text.
    MeterPicture Picture(int width, int height, MeterImageSize usedImage, MeterImageSize unusedImage,
                         int textWidth, int textHeight) const;

private:
    void Invalidate() {
        if (OnInvalidate) OnInvalidate();
    }
    int percent_ = 33;
    std::string text_;
    TBorderStyle borderStyle_ = bsSingle;
    bool ctl3d_ = true;
    TMeterOrientation orientation_ = moHorizontal;
    bool showPercent_ = false;
    bool invertPercent_ = true;
};

}  // namespace misc
}  // namespace nv
