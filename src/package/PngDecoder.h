#pragma once
// PNG bytes to a Bitmap: the one decoder behind the packaged images and Image.
#include <cstddef>
#include <cstdint>

#include "package/Bitmap.h"
#include "package/PackageResult.h"

namespace package {

// Decodes PNG bytes into a bitmap by the format rules (RGBA: 32-bit BGRA straight alpha;
// RGB: 24-bit; palette: its index depth and colour table; anything else 32-bit opaque).
// kImageUndecodable leaves the bitmap as it was.
Result DecodePngBitmap(const std::uint8_t* bytes, std::size_t size, Bitmap& bitmap);

}  // namespace package
