#include "plotter/core/svg_canvas.h"

#include <algorithm>

namespace nv {

namespace {

std::string Num(int v) { return std::to_string(v); }

}  // namespace

std::string SvgColor(platform::TColor color) {
    static const char* hex = "0123456789abcdef";
    const unsigned r = color & 0xff, g = (color >> 8) & 0xff, b = (color >> 16) & 0xff;
    std::string s = "#";
    for (unsigned v : {r, g, b}) s += hex[v >> 4], s += hex[v & 15];
    return s;
}

std::string XmlEscape(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: {
                // The program's text is CP1252: its upper half is written as
                // UTF-8 (the Latin-1 range as it is, the rest as "?"); control
                // characters have no place in XML text.
                const auto u = static_cast<unsigned char>(ch);
                if (u >= 0xa0) out += char(0xc0 | (u >> 6)), out += char(0x80 | (u & 0x3f));
                else if (u >= 0x80) out += '?';
                else if (u >= 0x20 || ch == '\t') out += ch;
            }
        }
    }
    return out;
}

TSvgPlotCanvas::TSvgPlotCanvas(int width, int height, int pixelsPerInch)
    : width_(std::max(1, width)), height_(std::max(1, height)), ppi_(pixelsPerInch) {}

std::string TSvgPlotCanvas::Stroke() const {
    std::string s = " stroke=\"" + SvgColor(color_) + "\" stroke-width=\"" + Num(width_px_) + "\"";
    switch (style_) {
        case TPlotPenStyle::Dot: s += " stroke-dasharray=\"1 2\""; break;
        case TPlotPenStyle::DashDotDot: s += " stroke-dasharray=\"6 2 1 2 1 2\""; break;
        case TPlotPenStyle::Dash: s += " stroke-dasharray=\"6 3\""; break;
        default: break;
    }
    return s;
}

void TSvgPlotCanvas::EndPath() {
    if (path_.find('L') != std::string::npos)
        body_ += "<path fill=\"none\"" + Stroke() + " d=\"" + path_ + "\"/>\n";
    path_.clear();
}

void TSvgPlotCanvas::MoveTo(int x, int y) {
    if (x == x_ && y == y_ && !path_.empty()) return;
    x_ = x, y_ = y;
    if (path_.find('L') == std::string::npos) path_.clear();
    path_ += "M" + Num(x) + " " + Num(y);
}

void TSvgPlotCanvas::LineTo(int x, int y) {
    if (path_.empty()) path_ = "M" + Num(x_) + " " + Num(y_);
    path_ += "L" + Num(x) + " " + Num(y);
    x_ = x, y_ = y;
    if (path_.size() > 4096) {
        EndPath();
        path_ = "M" + Num(x_) + " " + Num(y_);
    }
}

void TSvgPlotCanvas::SetPenColor(platform::TColor color) {
    if (color == color_) return;
    EndPath();
    color_ = color;
}

void TSvgPlotCanvas::SetPenWidth(int pixels) {
    pixels = std::max(1, pixels);
    if (pixels == width_px_) return;
    EndPath();
    width_px_ = pixels;
}

void TSvgPlotCanvas::SetPenStyle(TPlotPenStyle style) {
    if (style == style_) return;
    EndPath();
    style_ = style;
}

void TSvgPlotCanvas::FillRect(const platform::TRect& r, platform::TColor color) {
    EndPath();
    body_ += "<rect x=\"" + Num(r.Left) + "\" y=\"" + Num(r.Top) + "\" width=\"" + Num(r.Right - r.Left) +
             "\" height=\"" + Num(r.Bottom - r.Top) + "\" fill=\"" + SvgColor(color) + "\"/>\n";
}

void TSvgPlotCanvas::FillEllipse(const platform::TRect& r, platform::TColor color) {
    EndPath();
    // Doubled, so that half pixels stay exact.
    const int cx2 = r.Left + r.Right, cy2 = r.Top + r.Bottom;
    const int rx2 = r.Right - r.Left, ry2 = r.Bottom - r.Top;
    auto half = [](int v) { return Num(v / 2) + (v % 2 ? ".5" : ""); };
    body_ += "<ellipse cx=\"" + half(cx2) + "\" cy=\"" + half(cy2) + "\" rx=\"" + half(rx2) + "\" ry=\"" +
             half(ry2) + "\" fill=\"" + SvgColor(color) + "\"/>\n";
}

void TSvgPlotCanvas::TextOut(int x, int y, const std::string& text, const std::string& fontName, int heightPixels,
                             platform::TColor color) {
    EndPath();
    body_ += "<text x=\"" + Num(x) + "\" y=\"" + Num(y + heightPixels) + "\" font-family=\"" + XmlEscape(fontName) +
             "\" font-size=\"" + Num(std::max(1, heightPixels)) + "\" fill=\"" + SvgColor(color) + "\">" +
             XmlEscape(text) + "</text>\n";
}

int TSvgPlotCanvas::TextWidth(const std::string& text, const std::string&, int heightPixels) {
    return int(text.size()) * heightPixels * 3 / 5;
}

std::string TSvgPlotCanvas::Svg() {
    EndPath();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           Num(width_) + "\" height=\"" + Num(height_) + "\" viewBox=\"0 0 " + Num(width_) + " " + Num(height_) +
           "\" stroke-linecap=\"square\">\n" + body_ + "</svg>\n";
}

}  // namespace nv
