/*
 * Reads PNG items out of an open PackageArchive and turns them into an Image or a Bitmap, and cuts
 * rectangles out of bitmaps. Both loaders first read the whole item with ReadItem and return its
 * failure unchanged, so decoding only starts once the bytes are in memory. CropSprite works on any
 * bitmap and does not use the archive.
 */
#include "package/PackageImages.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "package/PackageArchive.h"
#include "package/PngDecoder.h"

namespace package {

Result LoadPackageImage(const PackageArchive& archive, const std::string& name, std::unique_ptr<Image>& image) {
  std::vector<std::uint8_t> bytes;
  if (const Result read = archive.ReadItem(name, bytes); !read) return read;
  // FromPng is given the bytes whatever they hold, so an item that is not a PNG still ends in
  // success here.
  image = std::make_unique<Image>(Image::FromPng(bytes));
  return Failure::kNone;
}

Result LoadPackageBitmap(const PackageArchive& archive, const std::string& name, Bitmap& bitmap) {
  std::vector<std::uint8_t> bytes;
  if (const Result read = archive.ReadItem(name, bytes); !read) return read;
  return DecodePngBitmap(bytes.data(), bytes.size(), bitmap);
}

Bitmap CropSprite(const Bitmap& source, int x, int y, int width, int height) {
  const int depth = source.BitsPerPixel();
  const std::int64_t right = static_cast<std::int64_t>(x) + width;
  const std::int64_t bottom = static_cast<std::int64_t>(y) + height;
  const bool reachesOutside = x < 0 || y < 0 || right > source.Width() || bottom > source.Height();
  // A 32-bit crop that reaches outside the source needs its alpha for the transparent part.
  const bool promoteAlpha = depth == 32 && !source.HasAlpha() && reachesOutside;
  Bitmap result(width, height, depth, source.HasAlpha() || promoteAlpha);
  if (result.IsNull() || source.IsNull()) return result;
  result.Palette() = source.Palette();

  const int left = static_cast<int>(std::max<std::int64_t>(x, 0));
  const int top = static_cast<int>(std::max<std::int64_t>(y, 0));
  const int clippedRight = static_cast<int>(std::min<std::int64_t>(right, source.Width()));
  const int clippedBottom = static_cast<int>(std::min<std::int64_t>(bottom, source.Height()));
  for (int sy = top; sy < clippedBottom; ++sy) {
    const std::uint8_t* in = source.Row(sy);
    // Result rows are offset by y: with y = -3, the source's row 0 lands in result row 3, and the
    // rows above it stay as the constructor made them.
    std::uint8_t* out = result.Row(sy - y);
    if (left >= clippedRight) break;
    if (depth >= 8) {
      const std::size_t pixelBytes = static_cast<std::size_t>(depth / 8);
      std::memcpy(out + static_cast<std::size_t>(left - x) * pixelBytes, in + static_cast<std::size_t>(left) * pixelBytes,
                  static_cast<std::size_t>(clippedRight - left) * pixelBytes);
      if (promoteAlpha)
        for (int sx = left; sx < clippedRight; ++sx) out[static_cast<std::size_t>(sx - x) * 4 + 3] = 255;
    } else {
      const unsigned mask = (1u << depth) - 1;
      for (int sx = left; sx < clippedRight; ++sx) {
        const int inBit = sx * depth;
        // Pixels below 8 bits are packed high bits first: at depth 4, sx = 3 starts at bit 12, so
        // byte 1 shifted by 8 - 4 - 4 = 0 gives its low nibble.
        const unsigned index = (in[inBit / 8] >> (8 - depth - inBit % 8)) & mask;
        const int outBit = (sx - x) * depth;
        const int shift = 8 - depth - outBit % 8;
        // Only this pixel's bits are cleared and replaced, since its neighbours share the byte.
        out[outBit / 8] = static_cast<std::uint8_t>((out[outBit / 8] & ~(mask << shift)) | (index << shift));
      }
    }
  }
  return result;
}

}  // namespace package
