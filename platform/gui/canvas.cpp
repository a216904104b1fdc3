#include "platform/gui/canvas.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRawFont>
#include <algorithm>
#include <optional>
#include <cstdlib>

#include "platform/gui/qt_internal.h"

namespace nv::platform {

// The surface is always an image in RGB32; windows paint into a picture of
// their client area that the layer shows. Pixel-exact figures (lines,
// frames, raster operations) are set pixel by pixel; fills and text go
// through the toolkit painter with the clip applied.
struct TCanvas::Impl {
    QImage* image = nullptr;
    QPainter* held = nullptr;  // open for the whole paint message
    QRegion base;      // what may be painted at all (the paint region of a window)
    bool hasBase = false;
    QRegion user;      // the canvas's own clip
    bool hasUser = false;

    QRegion Effective() const {
        QRegion r(image->rect());
        if (hasBase) r &= base;
        if (hasUser) r &= user;
        return r;
    }
    // Cached effective clip for per-pixel tests.
    mutable QRegion cached;
    mutable bool cacheValid = false;
    mutable bool single = true;
    mutable QRect bound;
    void Invalidate() { cacheValid = false; }
    const QRegion& Clip() const {
        if (!cacheValid) {
            cached = Effective();
            single = cached.rectCount() <= 1;
            bound = cached.boundingRect();
            cacheValid = true;
        }
        return cached;
    }
    bool InClip(int x, int y) const {
        const QRegion& c = Clip();
        if (!bound.contains(x, y)) return false;
        return single || c.contains(QPoint(x, y));
    }
};

namespace {

inline QRgb ToRgb(TColor c) {
    TColor v = ColorToRGB(c);
    return qRgb(GetRValue(v), GetGValue(v), GetBValue(v));
}
inline TColor FromRgb(QRgb p) { return RGB(qRed(p), qGreen(p), qBlue(p)); }

inline void Mix(QRgb& d, QRgb src, TPenMode mode) {
    switch (mode) {
    case TPenMode::pmCopy: d = src; break;
    case TPenMode::pmXor: d = 0xFF000000u | ((d ^ src) & 0xFFFFFFu); break;
    case TPenMode::pmNot: d = 0xFF000000u | (~d & 0xFFFFFFu); break;
    case TPenMode::pmBlack: d = 0xFF000000u; break;
    case TPenMode::pmWhite: d = 0xFFFFFFFFu; break;
    case TPenMode::pmNotXor: d = 0xFF000000u | (~(d ^ src) & 0xFFFFFFu); break;
    }
}

// On/off runs of the broken pen styles (pixels).
const std::vector<int>& Pattern(TPenStyle s) {
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3}, none{};
    switch (s) {
    case TPenStyle::psDash: return dash;
    case TPenStyle::psDot: return dot;
    case TPenStyle::psDashDot: return dashDot;
    case TPenStyle::psDashDotDot: return dashDotDot;
    default: return none;
    }
}

// The painter of an operation: the one held for a whole paint message, or
// one of its own for a bitmap.
struct PainterScope {
    std::optional<QPainter> own;
    QPainter* held;
    QPainter& p;
    explicit PainterScope(TCanvas::Impl& impl)
        : held(impl.held), p(held ? *held : own.emplace(impl.image)) {
        if (held) p.save();
        const QRegion& c = impl.Clip();
        if (c.rectCount() == 1) p.setClipRect(c.boundingRect());
        else p.setClipRegion(c);
    }
    ~PainterScope() {
        if (held) p.restore();
    }
};

}  // namespace

TCanvas::TCanvas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TCanvas::~TCanvas() = default;

std::unique_ptr<TCanvas::Impl> MakeImageCanvasImpl(QImage* image) {
    auto impl = std::make_unique<TCanvas::Impl>();
    impl->image = image;
    return impl;
}

std::unique_ptr<TCanvas> MakeImageCanvas(QImage* image) { return std::make_unique<TCanvas>(MakeImageCanvasImpl(image)); }

void SetCanvasPainter(TCanvas& canvas, QPainter* painter) { canvas.impl()->held = painter; }

void SetCanvasClip(TCanvas& canvas, const QRegion& region) {
    TCanvas::Impl* impl = canvas.impl();
    impl->base = region;
    impl->hasBase = !region.isNull();
    impl->hasUser = false;
    impl->Invalidate();
}

int TCanvas::SurfaceWidth() const { return impl_->image->width(); }
int TCanvas::SurfaceHeight() const { return impl_->image->height(); }

// ---- Pixels and lines -------------------------------------------------------

TColor TCanvas::Pixel(int x, int y) const {
    if (!impl_->image->rect().contains(x, y)) return -1;
    return FromRgb(impl_->image->pixel(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor c) {
    if (!impl_->InClip(x, y)) return;
    QRgb* line = reinterpret_cast<QRgb*>(impl_->image->scanLine(y));
    line[x] = ToRgb(c);
}

void TCanvas::StyledLine(int x0, int y0, int x1, int y1) {
    if (pen_.Style == TPenStyle::psClear) return;
    QImage& img = *impl_->image;
    const QRgb color = ToRgb(pen_.Color);
    const QRgb back = ToRgb(brush_.Color);
    const bool opaqueGaps = brush_.Style == TBrushStyle::bsSolid;
    const auto& pattern = Pattern(pen_.Style);
    if (pen_.Width > 1 && pattern.empty()) {
        // Wide pens: the toolkit's stroke, then the figure is mixed in.
        QImage mask(img.size(), QImage::Format_ARGB32_Premultiplied);
        mask.fill(0);
        {
            QPainter mp(&mask);
            QPen qp(QColor(Qt::black), pen_.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            mp.setPen(qp);
            mp.drawLine(QPointF(x0 + 0.5, y0 + 0.5), QPointF(x1 + 0.5, y1 + 0.5));
        }
        QRect b = QRect(QPoint(std::min(x0, x1), std::min(y0, y1)), QPoint(std::max(x0, x1), std::max(y0, y1)))
                      .adjusted(-pen_.Width, -pen_.Width, pen_.Width, pen_.Width) & img.rect();
        for (int y = b.top(); y <= b.bottom(); ++y) {
            const QRgb* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
            QRgb* d = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = b.left(); x <= b.right(); ++x)
                if (qAlpha(m[x]) >= 128 && impl_->InClip(x, y)) Mix(d[x], color, pen_.Mode);
        }
        return;
    }
    // Bresenham, the last point left out.
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    size_t seg = 0;
    int left = pattern.empty() ? 0 : pattern[0];
    while (!(x == x1 && y == y1)) {
        bool on = pattern.empty() || (seg % 2 == 0);
        if ((on || opaqueGaps) && impl_->InClip(x, y)) {
            QRgb* d = reinterpret_cast<QRgb*>(img.scanLine(y)) + x;
            Mix(*d, on ? color : back, pen_.Mode);
        }
        if (!pattern.empty() && --left == 0) {
            seg = (seg + 1) % pattern.size();
            left = pattern[seg];
        }
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
    }
}

void TCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

void TCanvas::LineTo(int x, int y) {
    StyledLine(penPos_.x, penPos_.y, x, y);
    penPos_ = {x, y};
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    if (points.empty()) return;
    MoveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) LineTo(points[i].x, points[i].y);
}

// ---- Fills and figures --------------------------------------------------------

void TCanvas::FillRect(const TRect& r, TColor color) {
    if (r.IsEmpty()) return;
    PainterScope s(*impl_);
    s.p.fillRect(ToQRect(r), ToQColor(color));
}

void TCanvas::FillRect(const TRect& r) {
    if (brush_.Style == TBrushStyle::bsClear) return;
    FillRect(r, brush_.Color);
}

void TCanvas::FrameRect(const TRect& r) {
    if (r.IsEmpty()) return;
    FillRect(TRect{r.Left, r.Top, r.Right, r.Top + 1}, brush_.Color);
    FillRect(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, brush_.Color);
    FillRect(TRect{r.Left, r.Top, r.Left + 1, r.Bottom}, brush_.Color);
    FillRect(TRect{r.Right - 1, r.Top, r.Right, r.Bottom}, brush_.Color);
}

void TCanvas::Rectangle(int l, int t, int r, int b) {
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    if (pen_.Style == TPenStyle::psClear) {
        // Without a pen the filled area is one pixel smaller on the right and bottom.
        if (brush_.Style == TBrushStyle::bsSolid) FillRect(TRect{l, t, r - 1, b - 1}, brush_.Color);
        return;
    }
    int w = std::max(1, pen_.Width);
    if (brush_.Style == TBrushStyle::bsSolid) FillRect(TRect{l + w, t + w, r - w, b - w}, brush_.Color);
    TPen saved = pen_;
    pen_.Width = 1;
    for (int i = 0; i < w && l + i < r - i && t + i < b - i; ++i) {
        int L = l + i, T = t + i, R = r - 1 - i, B = b - 1 - i;
        if (L == R || T == B) {
            StyledLine(L, T, R + (L == R ? 0 : 1), B + (T == B ? 0 : 1));
            if (L == R && T == B) StyledLine(L, T, L + 1, T);
            continue;
        }
        StyledLine(L, T, R, T);
        StyledLine(R, T, R, B);
        StyledLine(R, B, L, B);
        StyledLine(L, B, L, T);
    }
    pen_ = saved;
}

void TCanvas::InvertRect(const TRect& r) {
    QRect q = ToQRect(r) & impl_->image->rect();
    for (int y = q.top(); y <= q.bottom(); ++y) {
        QRgb* d = reinterpret_cast<QRgb*>(impl_->image->scanLine(y));
        for (int x = q.left(); x <= q.right(); ++x)
            if (impl_->InClip(x, y)) Mix(d[x], 0, TPenMode::pmNot);
    }
}

void TCanvas::DrawFocusRect(const TRect& r) {
    if (r.IsEmpty()) return;
    QImage& img = *impl_->image;
    auto inv = [&](int x, int y) {
        if (((x + y) & 1) == 0 && impl_->InClip(x, y)) {
            QRgb* d = reinterpret_cast<QRgb*>(img.scanLine(y)) + x;
            Mix(*d, 0, TPenMode::pmNot);
        }
    };
    for (int x = r.Left; x < r.Right; ++x) {
        inv(x, r.Top);
        if (r.Bottom - 1 > r.Top) inv(x, r.Bottom - 1);
    }
    for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
        inv(r.Left, y);
        if (r.Right - 1 > r.Left) inv(r.Right - 1, y);
    }
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
    if (points.size() < 2) return;
    if (brush_.Style == TBrushStyle::bsSolid) {
        QPolygon poly;
        for (const TPoint& p : points) poly << QPoint(p.x, p.y);
        PainterScope s(*impl_);
        s.p.setPen(Qt::NoPen);
        s.p.setBrush(ToQColor(brush_.Color));
        QPolygonF f;
        for (const TPoint& p : points) f << QPointF(p.x + 0.5, p.y + 0.5);
        s.p.drawPolygon(f, Qt::OddEvenFill);
    }
    std::vector<TPoint> closed(points);
    closed.push_back(points[0]);
    TPoint saved = penPos_;
    Polyline(closed);
    penPos_ = saved;
}

void TCanvas::Ellipse(int l, int t, int r, int b) {
    PainterScope s(*impl_);
    s.p.setRenderHint(QPainter::Antialiasing, false);
    s.p.setBrush(brush_.Style == TBrushStyle::bsSolid ? QBrush(ToQColor(brush_.Color)) : QBrush(Qt::NoBrush));
    if (pen_.Style == TPenStyle::psClear)
        s.p.setPen(Qt::NoPen);
    else
        s.p.setPen(QPen(ToQColor(pen_.Color), std::max(1, pen_.Width)));
    s.p.drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
}

void TCanvas::Frame3D(TRect& rect, TColor topColor, TColor bottomColor, int width) {
    TPen saved = pen_;
    pen_.Width = 1;
    pen_.Style = TPenStyle::psSolid;
    pen_.Mode = TPenMode::pmCopy;
    rect.Bottom -= 1;
    rect.Right -= 1;
    while (width-- > 0) {
        TPoint topRight{rect.Right, rect.Top};
        TPoint bottomLeft{rect.Left, rect.Bottom};
        pen_.Color = topColor;
        Polyline({bottomLeft, TPoint{rect.Left, rect.Top}, topRight});
        pen_.Color = bottomColor;
        bottomLeft.x -= 1;
        Polyline({topRight, TPoint{rect.Right, rect.Bottom}, bottomLeft});
        InflateRect(rect, -1, -1);
    }
    rect.Bottom += 1;
    rect.Right += 1;
    pen_ = saved;
}

// ---- Text ---------------------------------------------------------------------

int TCanvas::TextWidth(const std::string& text) const { return font_.TextWidth(text); }
int TCanvas::TextHeight(const std::string&) const { return font_.Metrics().tmHeight; }
TPoint TCanvas::TextExtent(const std::string& text) const { return {TextWidth(text), TextHeight(text)}; }

namespace {

void DrawRun(QPainter& p, const TFont& font, int x, int y, const std::string& text) {
    const TTextMetric m = font.Metrics();
    if (font.Orientation() % 3600 != 0) {
        // Turned text: drawn level in a turned frame about its starting point.
        p.save();
        p.translate(x, y);
        p.rotate(-font.Orientation() / 10.0);
        TFont level(font);
        level.SetOrientation(0);
        DrawRun(p, level, 0, 0, text);
        p.restore();
        return;
    }
    p.setPen(ToQColor(font.Color()));
    if (m.tmFixedPitch) {
        // Fixed pitch: every character in its own cell, whatever the font's advances.
        const QRawFont& raw = RawFontOf(font);
        QString s = FromCp1252(text);
        QList<quint32> glyphs = raw.glyphIndexesForString(s);
        QList<QPointF> pos;
        pos.reserve(glyphs.size());
        for (qsizetype i = 0; i < glyphs.size(); ++i) pos.append(QPointF(double(i * m.tmAveCharWidth), 0.0));
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(pos);
        p.drawGlyphRun(QPointF(x, y + m.tmAscent), run);
        int w = int(text.size()) * m.tmAveCharWidth;
        int lw = std::max(1, m.tmHeight / 16);
        if (font.Style() & fsUnderline) p.fillRect(QRect(x, y + m.tmAscent + 1, w, lw), ToQColor(font.Color()));
        if (font.Style() & fsStrikeOut)
            p.fillRect(QRect(x, y + m.tmAscent - m.tmAscent / 3, w, lw), ToQColor(font.Color()));
    } else {
        p.setFont(ToQFont(font));
        p.drawText(QPoint(x, y + m.tmAscent), FromCp1252(text));
    }
}

}  // namespace

void TCanvas::ExtTextOut(int x, int y, uint32_t options, const TRect* r, const std::string& text) {
    PainterScope s(*impl_);
    if (r && (options & ETO_CLIPPED)) s.p.setClipRect(ToQRect(*r), Qt::IntersectClip);
    int w = TextWidth(text);
    int h = font_.Metrics().tmHeight;
    if (textAlign_ & TA_CENTER & ~TA_RIGHT) x -= w / 2;
    else if (textAlign_ & TA_RIGHT) x -= w;
    if ((textAlign_ & TA_BASELINE) == TA_BASELINE) y -= font_.Metrics().tmAscent;
    else if (textAlign_ & TA_BOTTOM) y -= h;
    if (r && (options & ETO_OPAQUE)) s.p.fillRect(ToQRect(*r), ToQColor(brush_.Color));
    if (brush_.Style == TBrushStyle::bsSolid && !text.empty()) {
        if (font_.Orientation() % 3600 == 0) {
            s.p.fillRect(QRect(x, y, w, h), ToQColor(brush_.Color));
        } else {
            s.p.save();
            s.p.translate(x, y);
            s.p.rotate(-font_.Orientation() / 10.0);
            s.p.fillRect(QRect(0, 0, w, h), ToQColor(brush_.Color));
            s.p.restore();
        }
    }
    if (!text.empty()) DrawRun(s.p, font_, x, y, text);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    ExtTextOut(x, y, 0, nullptr, text);
    penPos_ = {x + TextWidth(text), y};
}

void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) {
    uint32_t options = ETO_CLIPPED;
    if (brush_.Style == TBrushStyle::bsSolid) options |= ETO_OPAQUE;
    ExtTextOut(x, y, options, &r, text);
}

int TCanvas::DrawText(const std::string& text, TRect& r, uint32_t flags) {
    int qf = 0;
    qf |= (flags & DT_CENTER) ? Qt::AlignHCenter : (flags & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    if (flags & DT_SINGLELINE)
        qf |= (flags & DT_VCENTER) ? Qt::AlignVCenter : (flags & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    else
        qf |= Qt::AlignTop;
    if (flags & DT_WORDBREAK) qf |= Qt::TextWordWrap;
    if (flags & DT_SINGLELINE) qf |= Qt::TextSingleLine;
    qf |= (flags & DT_NOPREFIX) ? 0 : Qt::TextShowMnemonic;
    QFont f = ToQFont(font_);
    QString s = FromCp1252(text);
    PainterScope sc(*impl_);
    sc.p.setFont(f);
    QRect bounding = sc.p.boundingRect(ToQRect(r), qf, s);
    if (flags & DT_CALCRECT) {
        r.Right = r.Left + bounding.width();
        r.Bottom = r.Top + bounding.height();
        return bounding.height();
    }
    if (!(flags & DT_NOCLIP)) sc.p.setClipRect(ToQRect(r), Qt::IntersectClip);
    sc.p.setPen(ToQColor(font_.Color()));
    sc.p.drawText(ToQRect(r), qf, s);
    return bounding.height();
}

// ---- Clipping -----------------------------------------------------------------

TRect TCanvas::ClipRect() const { return FromQRect(impl_->Clip().boundingRect()); }

void TCanvas::SetClipRect(const TRect& r) {
    impl_->user = QRegion(ToQRect(r));
    impl_->hasUser = true;
    impl_->Invalidate();
}

void TCanvas::IntersectClipRect(const TRect& r) {
    QRegion cur = impl_->hasUser ? impl_->user : QRegion(impl_->image->rect());
    impl_->user = cur & QRegion(ToQRect(r));
    impl_->hasUser = true;
    impl_->Invalidate();
}

void TCanvas::ExcludeClipRect(const TRect& r) {
    QRegion cur = impl_->hasUser ? impl_->user : QRegion(impl_->image->rect());
    impl_->user = cur.subtracted(QRegion(ToQRect(r)));
    impl_->hasUser = true;
    impl_->Invalidate();
}

void TCanvas::ResetClip() {
    impl_->hasUser = false;
    impl_->Invalidate();
}

// ---- Bitmaps ------------------------------------------------------------------

void TCanvas::CopyRect(const TRect& dest, const TBitmap& source, const TRect& src) {
    if (dest.IsEmpty() || src.IsEmpty()) return;
    const QImage& si = *static_cast<const QImage*>(source.NativeImage());
    QImage& di = *impl_->image;
    if (copyMode_ == cmSrcCopy && dest.Width() == src.Width() && dest.Height() == src.Height()) {
        PainterScope s(*impl_);
        s.p.drawImage(QPoint(dest.Left, dest.Top), si, ToQRect(src));
        return;
    }
    QRect dq = ToQRect(dest) & di.rect();
    for (int y = dq.top(); y <= dq.bottom(); ++y) {
        int sy = src.Top + int((int64_t(y - dest.Top) * src.Height()) / dest.Height());
        QRgb* d = reinterpret_cast<QRgb*>(di.scanLine(y));
        for (int x = dq.left(); x <= dq.right(); ++x) {
            if (!impl_->InClip(x, y)) continue;
            int sx = src.Left + int((int64_t(x - dest.Left) * src.Width()) / dest.Width());
            QRgb sp = si.rect().contains(sx, sy) ? si.pixel(sx, sy) : 0xFFFFFFFFu;
            uint32_t S = sp & 0xFFFFFF, D = d[x] & 0xFFFFFF, R = D;
            switch (copyMode_) {
            case cmSrcCopy: R = S; break;
            case cmSrcPaint: R = S | D; break;
            case cmSrcAnd: R = S & D; break;
            case cmSrcInvert: R = S ^ D; break;
            case cmSrcErase: R = S & ~D; break;
            case cmNotSrcCopy: R = ~S; break;
            case cmDstInvert: R = ~D; break;
            case cmBlackness: R = 0; break;
            case cmWhiteness: R = 0xFFFFFF; break;
            }
            d[x] = 0xFF000000u | (R & 0xFFFFFF);
        }
    }
}

void TCanvas::Draw(int x, int y, const TBitmap& source) {
    CopyRect(Bounds(x, y, source.Width(), source.Height()), source, Bounds(0, 0, source.Width(), source.Height()));
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& source) {
    CopyRect(dest, source, Bounds(0, 0, source.Width(), source.Height()));
}

void TCanvas::DrawTransparent(int x, int y, const TBitmap& source, TColor transparent) {
    const QImage& si = *static_cast<const QImage*>(source.NativeImage());
    QImage& di = *impl_->image;
    const uint32_t key = ToRgb(transparent) & 0xFFFFFF;
    for (int sy = 0; sy < si.height(); ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= di.height()) continue;
        QRgb* d = reinterpret_cast<QRgb*>(di.scanLine(dy));
        for (int sx = 0; sx < si.width(); ++sx) {
            int dx = x + sx;
            QRgb p = si.pixel(sx, sy);
            if ((p & 0xFFFFFF) == key || !impl_->InClip(dx, dy)) continue;
            d[dx] = 0xFF000000u | p;
        }
    }
}

struct TBitmap::Impl {
    QImage image;
    std::unique_ptr<TCanvas> canvas;
    void Make(int w, int h) {
        QImage img(std::max(0, w), std::max(0, h), QImage::Format_RGB32);
        img.fill(Qt::white);
        if (!image.isNull()) {
            QPainter p(&img);
            p.drawImage(0, 0, image);
        }
        image = img;
        if (canvas) canvas->impl()->image = &image, canvas->impl()->Invalidate();
    }
};

TBitmap::TBitmap() : impl_(std::make_unique<Impl>()) {}
TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }
TBitmap::TBitmap(const TBitmap& other) : TBitmap() { impl_->image = other.impl_->image.copy(); }
TBitmap& TBitmap::operator=(const TBitmap& other) {
    if (this != &other) {
        impl_->image = other.impl_->image.copy();
        if (impl_->canvas) impl_->canvas->impl()->Invalidate();
    }
    return *this;
}
TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return impl_->image.width(); }
int TBitmap::Height() const { return impl_->image.height(); }
void TBitmap::SetSize(int width, int height) {
    if (width == Width() && height == Height()) return;
    impl_->Make(width, height);
}
TCanvas& TBitmap::Canvas() {
    if (!impl_->canvas) impl_->canvas = std::make_unique<TCanvas>(MakeImageCanvasImpl(&impl_->image));
    return *impl_->canvas;
}
TColor TBitmap::Pixel(int x, int y) const {
    if (!impl_->image.rect().contains(x, y)) return -1;
    return FromRgb(impl_->image.pixel(x, y));
}
void* TBitmap::NativeImage() const { return &impl_->image; }

// ---- Overlays -----------------------------------------------------------------

void ApplyXorFigure(QImage& image, const XorFigure& f, const QRect& clip) {
    auto canvas = TCanvas(MakeImageCanvasImpl(&image));
    SetCanvasClip(canvas, QRegion(clip));
    canvas.Pen().Mode = TPenMode::pmNot;
    canvas.Pen().Style = f.style;
    canvas.Pen().Width = f.width;
    canvas.Brush().Style = TBrushStyle::bsClear;
    switch (f.kind) {
    case XorFigure::Line:
        canvas.MoveTo(f.rect.Left, f.rect.Top);
        canvas.LineTo(f.rect.Right, f.rect.Bottom);
        break;
    case XorFigure::Frame: canvas.Rectangle(f.rect); break;
    case XorFigure::FocusRect: canvas.DrawFocusRect(f.rect); break;
    case XorFigure::Invert: canvas.InvertRect(f.rect); break;
    }
}

void ApplyInvert(QImage& image, const QRect& r, bool grey) {
    QRect q = r & image.rect();
    for (int y = q.top(); y <= q.bottom(); ++y) {
        QRgb* d = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = q.left(); x <= q.right(); ++x) {
            if (grey) {
                d[x] = 0xFF000000u | ((d[x] ^ 0x808080u) & 0xFFFFFFu);
            } else {
                d[x] = 0xFF000000u | (~d[x] & 0xFFFFFFu);
            }
        }
    }
}

}  // namespace nv::platform
