#pragma once
// A decoded image held as device-independent pixel rows, as the buttons and the game
// window's frame use them.
#include <cstddef>
#include <cstdint>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace package {

struct PaletteEntry {
  std::uint8_t blue = 0, green = 0, red = 0, reserved = 0;
};

class Bitmap {
 public:
  // Larger images are refused rather than allocated: no skin needs them, and a damaged or
  // hostile header must not make the client allocate gigabytes.
  static constexpr int kMaxDimension = 16384;
  static constexpr std::size_t kMaxPixelBytes = 256u << 20;

  // bitsPerPixel: 32 (BGRA, alpha not premultiplied; hasAlpha tells whether alpha counts),
  // 24 (BGR), or 1, 2, 4, 8 (palette indices). Rows are 4-byte aligned and start zeroed.
  // Sizes that are not positive or exceed the limits above, or another depth, give a null bitmap.
  Bitmap() = default;
  Bitmap(int width, int height, int bitsPerPixel, bool hasAlpha);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPerPixel() const { return bitsPerPixel_; }
  bool HasAlpha() const { return hasAlpha_; }
  int Stride() const { return stride_; }  // bytes per row
  bool IsNull() const { return width_ == 0 || height_ == 0; }

  std::uint8_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * stride_; }
  const std::uint8_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * stride_; }
  std::vector<PaletteEntry>& Palette() { return palette_; }
  const std::vector<PaletteEntry>& Palette() const { return palette_; }

  // The pixel at (x, y) as straight (not premultiplied) BGRA, whatever the format; opaque for
  // formats without alpha.
  PaletteEntry PixelBGRA(int x, int y) const;

  // A new cairo ARGB32 surface (premultiplied) with this bitmap's pixels; the caller owns it.
  // Never null: a null bitmap gives a 0 x 0 surface.
  cairo_surface_t* CreateSurface() const;

 private:
  int width_ = 0;
  int height_ = 0;
  int bitsPerPixel_ = 0;
  bool hasAlpha_ = false;
  int stride_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::vector<PaletteEntry> palette_;
};

}  // namespace package
