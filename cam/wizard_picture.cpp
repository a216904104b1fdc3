#include "cam/wizard_picture.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/canvas.h"

namespace nv {

using namespace platform;

namespace {
// Room at the sides for the labels and the hole rings.
constexpr int kMargin = 12;
constexpr int kLabelRoom = 90;
constexpr int kHoleRadius = 3;
}  // namespace

TWizardPicture::TWizardPicture(TComponent* owner, int width, int height) : TWinControl(owner) {
    SetBounds(0, 0, width, height);
}

void TWizardPicture::SetSketch(TSketch sketch) {
    sketch_ = std::move(sketch);
    Invalidate();
}

void TWizardPicture::Fit() {
    double l = 0, b = 0, r = 0, t = 0;
    if (!sketch_.Extents(l, b, r, t)) l = b = 0, r = t = 1;
    const double w = std::max(r - l, 1e-9), h = std::max(t - b, 1e-9);
    // Room for the labels beside the drawing: on the right, and on the left
    // where a label ends at its point.
    const bool leftLabels = std::any_of(sketch_.Items.begin(), sketch_.Items.end(), [](const TSketch::TItem& i) {
        return i.Kind == TSketch::TKind::Label && i.EndsAt;
    });
    const int leftRoom = leftLabels ? kLabelRoom : 0;
    const int roomX = std::max(1, ClientWidth() - 2 * kMargin - kLabelRoom - leftRoom);
    const int roomY = std::max(1, ClientHeight() - 3 * kMargin);
    scale_ = std::min(roomX / w, roomY / h);
    // Centred in the room left over.
    marginX_ = kMargin + leftRoom + static_cast<int>((roomX - w * scale_) / 2);
    marginY_ = 2 * kMargin + static_cast<int>((roomY - h * scale_) / 2);
    left_ = l, top_ = t;
}

TPoint TWizardPicture::Map(double x, double y) const {
    const_cast<TWizardPicture*>(this)->Fit();
    return {marginX_ + static_cast<int>(std::lround((x - left_) * scale_)),
            marginY_ + static_cast<int>(std::lround((top_ - y) * scale_))};
}

void TWizardPicture::WndProc(Msg& m) {
    if (m.id != WM_PAINT) {
        TWinControl::WndProc(m);
        return;
    }
    PaintTo(PaintCanvas());
}

void TWizardPicture::PaintTo(TCanvas& c) {
    Fit();
    c.FillRect(TRect{0, 0, ClientWidth(), ClientHeight()}, clWhite);
    c.Brush().Style = TBrushStyle::bsClear;
    for (const TSketch::TItem& i : sketch_.Items) {
        const TPoint a = Map(i.X1, i.Y1);
        c.Pen().Color = clBlack;
        c.Pen().Style = TPenStyle::psSolid;
        switch (i.Kind) {
            case TSketch::TKind::Dashed:
                c.Pen().Color = clGray;
                c.Pen().Style = TPenStyle::psDash;
                [[fallthrough]];
            case TSketch::TKind::Line: {
                const TPoint e = Map(i.X2, i.Y2);
                c.MoveTo(a.x, a.y);
                c.LineTo(e.x, e.y);
                c.SetPixel(e.x, e.y, c.Pen().Color);
                break;
            }
            case TSketch::TKind::Circle: {
                const int r = static_cast<int>(std::lround(i.R * scale_));
                c.Ellipse(a.x - r, a.y - r, a.x + r + 1, a.y + r + 1);
                break;
            }
            case TSketch::TKind::Hole:
                c.Pen().Color = clBlue;
                c.Ellipse(a.x - kHoleRadius, a.y - kHoleRadius, a.x + kHoleRadius + 1, a.y + kHoleRadius + 1);
                break;
            case TSketch::TKind::Label:
                c.TextOut(i.EndsAt ? a.x - 4 - c.TextWidth(i.Text) : a.x + 4, a.y - c.TextHeight(i.Text) - 1, i.Text);
                break;
        }
    }
    c.Pen().Style = TPenStyle::psSolid;
    if (!sketch_.Note.empty()) c.TextOut(kMargin, 2, sketch_.Note);
}

}  // namespace nv
