// Arbitrary bytes as a packaged PNG: decode them as a bitmap and as an image, then cut sprites
// out of the bitmap with rectangles taken from the input's last bytes.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "package/Bitmap.h"
#include "package/Image.h"
#include "package/PackageImages.h"
#include "package/PngDecoder.h"

namespace {

int Signed16(const std::uint8_t* p) {
  std::int16_t value;
  std::memcpy(&value, p, 2);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  package::Bitmap bitmap;
  if (package::DecodePngBitmap(data, size, bitmap)) {
    if (bitmap.IsNull() || bitmap.Stride() * 8 < bitmap.Width() * bitmap.BitsPerPixel()) __builtin_trap();
    cairo_surface_t* surface = bitmap.CreateSurface();
    cairo_surface_destroy(surface);
    // Up to three rectangles from the tail (8 bytes each: x, y, width, height), kept small in
    // size so the fuzzer spends its time on placement rather than on huge allocations.
    for (std::size_t i = 0; i < 3 && size >= 8 * (i + 1); ++i) {
      const std::uint8_t* r = data + size - 8 * (i + 1);
      const int width = Signed16(r + 4) % 300;
      const int height = Signed16(r + 6) % 300;
      const package::Bitmap sprite = package::CropSprite(bitmap, Signed16(r), Signed16(r + 2), width, height);
      if (!sprite.IsNull()) {
        if (sprite.BitsPerPixel() != bitmap.BitsPerPixel()) __builtin_trap();
        volatile std::uint8_t sum = 0;
        for (int y = 0; y < sprite.Height(); ++y)
          for (int x = 0; x < sprite.Width(); ++x) sum = sum + sprite.PixelBGRA(x, y).reserved;
      }
    }
  }
  const package::Image image = package::Image::FromPng(std::span<const std::uint8_t>(data, size));
  if (image.GetStatus() == package::Image::DecodeStatus::Failed &&
      (image.Width() != 0 || image.Height() != 0 || image.Surface() != nullptr))
    __builtin_trap();
  return 0;
}
