/*
 * Allocates zeroed pixel rows after checking size, depth and total bytes. PixelBGRA reads one
 * pixel from any supported depth as straight BGRA. CreateSurface converts the whole bitmap into a
 * premultiplied cairo ARGB32 surface by reading through PixelBGRA, so palette, 24-bit and 32-bit
 * images share one conversion.
 */
#include "package/Bitmap.h"

#include <cairo.h>

namespace package {

namespace {

bool SupportedDepth(int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1: case 2: case 4: case 8: case 24: case 32: return true;
    default: return false;
  }
}

std::uint8_t Premultiply(std::uint8_t colour, std::uint8_t alpha) {
  // Rounds to nearest: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100.
  return static_cast<std::uint8_t>((colour * alpha + 127) / 255);
}

}  // namespace

Bitmap::Bitmap(int width, int height, int bitsPerPixel, bool hasAlpha) {
  if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) return;
  if (!SupportedDepth(bitsPerPixel)) return;
  // Rounds the row up to whole 32-bit words. For width 10 at 24 bits: (240 + 31) / 32 * 4 = 32
  // bytes. At 1 bit: (10 + 31) / 32 * 4 = 4 bytes.
  const std::size_t stride = (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
  // Every check comes before any field is set, so a refused size leaves a null bitmap with every
  // field zero.
  if (stride * static_cast<std::size_t>(height) > kMaxPixelBytes) return;
  width_ = width;
  height_ = height;
  bitsPerPixel_ = bitsPerPixel;
  hasAlpha_ = hasAlpha && bitsPerPixel == 32;
  stride_ = static_cast<int>(stride);
  pixels_.assign(stride * static_cast<std::size_t>(height), 0);
}

PaletteEntry Bitmap::PixelBGRA(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return PaletteEntry{};
  const std::uint8_t* row = Row(y);
  switch (bitsPerPixel_) {
    case 32: {
      const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
      return PaletteEntry{p[0], p[1], p[2], hasAlpha_ ? p[3] : std::uint8_t{255}};
    }
    case 24: {
      const std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
      return PaletteEntry{p[0], p[1], p[2], 255};
    }
    default: {
      // Packed indices, the leftmost pixel in the high bits of its byte.
      const int bit = x * bitsPerPixel_;
      // At 4 bits, x 2 starts at bit 8 with shift 4 (the high nibble of byte 1), and x 3 starts at
      // bit 12 with shift 0 (the low nibble).
      const int shift = 8 - bitsPerPixel_ - bit % 8;
      const unsigned index = (row[bit / 8] >> shift) & ((1u << bitsPerPixel_) - 1);
      // An index past the palette gives opaque black.
      if (index >= palette_.size()) return PaletteEntry{0, 0, 0, 255};
      PaletteEntry colour = palette_[index];
      colour.reserved = 255;
      return colour;
    }
  }
}

cairo_surface_t* Bitmap::CreateSurface() const {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  // A failed surface, or a null bitmap, is returned without pixels; the caller checks the status
  // and destroys the surface.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || IsNull()) return surface;
  // cairo needs a flush before its data is written directly, and mark_dirty after.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int surfaceStride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height_; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * surfaceStride);
    for (int x = 0; x < width_; ++x) {
      const PaletteEntry p = PixelBGRA(x, y);
      // cairo keeps each pixel as one native-endian word: alpha in the high byte.
      out[x] = (static_cast<std::uint32_t>(p.reserved) << 24) |
               (static_cast<std::uint32_t>(Premultiply(p.red, p.reserved)) << 16) |
               (static_cast<std::uint32_t>(Premultiply(p.green, p.reserved)) << 8) |
               Premultiply(p.blue, p.reserved);
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

}  // namespace package
