/*
 * Builds pixel regions as lists of one-pixel-high rectangles, one per horizontal run. AddRuns
 * scans a single row, and the public functions feed it a per-pixel test: a colour key for masks,
 * an alpha threshold for ARGB32 data. Translated shifts a finished region.
 */
#include "controls/ShapeRegions.h"

#include <cstring>

#include "package/Bitmap.h"

namespace controls {

namespace {

// Appends the runs of one row where inside(x) holds.
template <typename Inside>
void AddRuns(Region& region, int y, int width, Inside inside) {
  int x = 0;
  // Each pass skips outside pixels, then takes one inside run. For a 5-wide row with inside pixels
  // at x = 1, 2 and 4, this gives {1, y, 2, 1} and {4, y, 1, 1}.
  while (x < width) {
    while (x < width && !inside(x)) ++x;
    const int start = x;
    while (x < width && inside(x)) ++x;
    if (x > start) region.push_back({start, y, x - start, 1});
  }
}

}  // namespace

Region RegionFromMask(const package::Bitmap& mask, std::uint32_t keyColour) {
  Region region;
  // The key is a COLORREF with red in the low byte, so 0xFF00FF splits into red 255, green 0, blue
  // 255.
  const std::uint8_t keyRed = keyColour & 0xFF;
  const std::uint8_t keyGreen = (keyColour >> 8) & 0xFF;
  const std::uint8_t keyBlue = (keyColour >> 16) & 0xFF;
  for (int y = 0; y < mask.Height(); ++y) {
    AddRuns(region, y, mask.Width(), [&](int x) {
      const package::PaletteEntry pixel = mask.PixelBGRA(x, y);
      return pixel.red != keyRed || pixel.green != keyGreen || pixel.blue != keyBlue;
    });
  }
  return region;
}

Region RegionFromAlpha(const std::uint8_t* data, int width, int height, int stride, std::uint8_t minAlpha) {
  Region region;
  // A stride below four bytes per pixel cannot hold a row, so it yields an empty region.
  if (data == nullptr || width <= 0 || height <= 0 || stride < width * 4) return region;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = data + static_cast<std::size_t>(y) * stride;
    AddRuns(region, y, width, [&](int x) {
      std::uint32_t pixel;
      // Copying the word avoids an unaligned read. In native-endian ARGB32 data, the top byte is
      // alpha.
      std::memcpy(&pixel, row + static_cast<std::size_t>(x) * 4, 4);
      // A minAlpha of 0 would still exclude fully transparent pixels, because of the second test.
      return (pixel >> 24) >= minAlpha && (pixel >> 24) != 0;
    });
  }
  return region;
}

Region Translated(const Region& region, int dx, int dy) {
  Region moved = region;
  for (platform::Rect& rect : moved) {
    rect.x += dx;
    rect.y += dy;
  }
  return moved;
}

}  // namespace controls
