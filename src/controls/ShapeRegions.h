#pragma once
// Regions made from pixels, as lists of one-pixel-high rectangles (one per run): the shape a
// button's mask gives it, and the visible part of a translucent image.
#include <cstdint>
#include <vector>

#include "platform/Window.h"

namespace package {
class Bitmap;
}

namespace controls {

using Region = std::vector<platform::Rect>;

// The key colour of masks, RGB(255, 0, 255): mask pixels of that colour lie outside the shape.
constexpr std::uint32_t kMaskKeyColour = 0xFF00FF;

// Every run of mask pixels whose colour is not the key (a COLORREF); a run that reaches the
// row's end is closed there.
Region RegionFromMask(const package::Bitmap& mask, std::uint32_t keyColour = kMaskKeyColour);

// Every run of pixels with an alpha of at least minAlpha (by default: not fully transparent)
// in ARGB32 data (native-endian 32-bit words).
Region RegionFromAlpha(const std::uint8_t* data, int width, int height, int stride, std::uint8_t minAlpha = 1);

// The region moved by (dx, dy).
Region Translated(const Region& region, int dx, int dy);

}  // namespace controls
