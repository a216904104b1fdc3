#pragma once
// Plain geometry and colour values shared by the notebook, spinners, slider
// and meter. Rectangles follow the drawing rules of the canvas: left and top
// inclusive, right and bottom exclusive.
#include <cstdint>

#include "editor/base/ui_border_style.h"

namespace nv::misc {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A colour value in the class library's encoding: 0x00BBGGRR for a plain
// colour, 0x80000000 | index for a system colour of the current scheme.
using Color = int32_t;

constexpr Color SystemColor(int index) { return static_cast<Color>(0x80000000u | static_cast<uint32_t>(index)); }

constexpr Color clBlack = 0x000000;
constexpr Color clWhite = 0xFFFFFF;
constexpr Color clLime = 0x00FF00;
constexpr Color clSilver = 0xC0C0C0;
constexpr Color clGray = 0x808080;
constexpr Color clTeal = 0x808000;
constexpr Color clWindow = SystemColor(5);
constexpr Color clWindowFrame = SystemColor(6);
constexpr Color clWindowText = SystemColor(8);
constexpr Color clBtnFace = SystemColor(15);
constexpr Color clBtnShadow = SystemColor(16);
constexpr Color clBtnText = SystemColor(18);
constexpr Color clBtnHighlight = SystemColor(20);

}  // namespace nv::misc
