#include "controls/misc/meter_model.h"

#include <algorithm>

#include "platform/base/number_format.h"
#include "platform/base/strings.h"

namespace nv::misc {

namespace {
std::string FormatPercent(int percent) {
    return std::to_string(std::max(std::min(percent, 100), 0)) + "%";
}
int Nearest(double x) { return static_cast<int>(platform::RoundHalfEven(x)); }
}  // namespace

MeterModel::MeterModel() : text_(FormatPercent(percent_)) {}

void MeterModel::SetPercent(int value) {
    if (value == percent_) return;
    percent_ = value;
    text_ = FormatPercent(value);
    if (OnRepaint) OnRepaint();
}

void MeterModel::SetBorderStyle(TBorderStyle v) {
    if (v == borderStyle_) return;
    borderStyle_ = v;
    Invalidate();
}

void MeterModel::SetCtl3D(bool v) {
    if (v == ctl3d_) return;
    ctl3d_ = v;
    Invalidate();
}

bool MeterModel::SetOrientation(TMeterOrientation v, bool loading, bool hasUsedImage) {
    if (v == orientation_) return false;
    orientation_ = v;
    Invalidate();
    return !loading && !hasUsedImage;
}

void MeterModel::SetShowPercent(bool v) {
    if (v == showPercent_) return;
    showPercent_ = v;
    Invalidate();
}

void MeterModel::SetInvertPercent(bool v) {
    if (v == invertPercent_) return;
    invertPercent_ = v;
    if (showPercent_) Invalidate();
}

MeterPicture MeterModel::Picture(int width, int height, MeterImageSize usedImage, MeterImageSize unusedImage,
                                 int textWidth, int textHeight) const {
    MeterPicture pic;
    TRect r{0, 0, width, height};
    auto ring = [&](TColor tl, TColor br) {
        pic.Rings.push_back({r, tl, br});
        r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    };
    if (borderStyle_ == bsSingle) {
        if (ctl3d_) {
            ring(clBtnShadow, clBtnHighlight);
            ring(clBlack, clBtnHighlight);
        } else {
            ring(clBlack, clBlack);
        }
    }
    pic.Inside = r;
    const int w = r.Right - r.Left + 1;
    const int h = r.Bottom - r.Top + 1;
    const int length = orientation_ == moVertical ? h : w;
    pic.Length = length;
    const int p = std::max(std::min(percent_, 100), 0);
    const int a = p * length / 100;
    int u, n;
    if (a < 3) {
        u = 0;
        n = length;
    } else if (a == length) {
        u = length;
        n = 0;
    } else {
        u = std::min(a, length - 3);
        n = length - u - 1;
    }
    pic.Used = u;
    pic.Unused = n;

    if (orientation_ == moHorizontal) {
        if (n > 0) {
            pic.UnusedPart.Present = true;
            if (unusedImage.Empty()) {
                pic.UnusedPart.Dest = {r.Left + u, r.Top, r.Left + w - 1, r.Top + h - 1};
            } else {
                pic.UnusedPart.Image = true;
                pic.UnusedPart.Source = {0, 0, unusedImage.Width - 1, unusedImage.Height - 1};
                pic.UnusedPart.Dest = {r.Left, r.Top, r.Left + w, r.Top + h - 1};
            }
        }
        if (u > 0) {
            pic.UsedPart.Present = true;
            if (usedImage.Empty()) {
                // The used fill reaches up to the unused part: the column
                // between the two is painted too, so no pixel of an earlier
                // paint is left standing there.
                pic.UsedPart.Dest = {r.Left, r.Top, std::min(r.Left + u, r.Left + w - 1), r.Top + h - 1};
            } else {
                pic.UsedPart.Image = true;
                pic.UsedPart.Source = {0, 0, Nearest(static_cast<double>(usedImage.Width) * u / length) - 1,
                                       usedImage.Height - 1};
                pic.UsedPart.Dest = {r.Left, r.Top, r.Left + u, r.Top + h - 1};
            }
        }
    } else {
        if (u > 0) {
            pic.UsedPart.Present = true;
            if (usedImage.Empty()) {
                pic.UsedPart.Dest = {r.Left, std::max(r.Top + n - 1, r.Top), r.Left + w - 1, r.Top + h - 1};
            } else {
                pic.UsedPart.Image = true;
                pic.UsedPart.Source = {0, 0, usedImage.Width - 1, usedImage.Height - 1};
                pic.UsedPart.Dest = {r.Left, r.Top, r.Left + w - 1, r.Top + h - 1};
            }
        }
        if (n > 0) {
            pic.UnusedPart.Present = true;
            if (unusedImage.Empty()) {
                // Measured from the inside edge, so a flat frame or none
                // gets the same split as the 3-D frame.
                pic.UnusedPart.Dest = {r.Left, r.Top, r.Left + w - 1, r.Top + n - 1};
            } else {
                pic.UnusedPart.Image = true;
                pic.UnusedPart.Source = {
                    0, 0, unusedImage.Width - 1,
                    Nearest(static_cast<double>(unusedImage.Height) * n / length - 1)};
                pic.UnusedPart.Dest = {r.Left, r.Top, r.Left + w - 1, r.Top + n - 1};
            }
        }
    }
    pic.Text = {r.Left + (w - textWidth) / 2, r.Top + (h - textHeight) / 2};
    return pic;
}

}  // namespace nv::misc
