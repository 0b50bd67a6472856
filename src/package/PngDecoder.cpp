/*
 * Decodes PNG bytes held in memory into a Bitmap through libpng, turning every libpng error into
 * kImageUndecodable. DecodePngBitmap checks the signature, creates the libpng structures and hands
 * a DecodeJob to DecodeWithLibpng, which reads through ReadFromMemory, chooses the output format
 * and fills the bitmap's rows. Errors reach AbortDecoding, which jumps back to the setjmp in
 * DecodeWithLibpng. The structures are destroyed afterwards on both paths, and the caller's bitmap
 * is replaced only on success.
 */
#include "package/PngDecoder.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace package {

namespace {

// libpng reports every fault through these; nothing is printed and decoding simply fails.
struct PngSource {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t position = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // position never passes size, so the subtraction cannot wrap; a read past the end raises a
  // libpng error, which ends in AbortDecoding.
  if (count > source->size - source->position) png_error(png, "truncated");
  std::memcpy(out, source->data + source->position, count);
  source->position += count;
}

void IgnoreWarning(png_structp, png_const_charp) {}
[[noreturn]] void AbortDecoding(png_structp png, png_const_charp) { png_longjmp(png, 1); }

struct DecodeJob {
  PngSource source;
  Bitmap bitmap;
  std::vector<png_bytep> rows;
};

// Everything that outlives a libpng error lives in `job`, outside this frame, so the jump back
// to setjmp leaves no object half made.
bool DecodeWithLibpng(png_structp png, png_infop info, DecodeJob& job) {
  // A nonzero return means a libpng error jumped back here.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &job.source, ReadFromMemory);
  // Larger images fail in png_read_info, before the bitmap is made.
  png_set_user_limits(png, Bitmap::kMaxDimension, Bitmap::kMaxDimension);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int depth = 0, colourType = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
  const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;

  int bitsPerPixel = 32;
  bool hasAlpha = false;
  if (colourType == PNG_COLOR_TYPE_PALETTE && !transparency) {
    bitsPerPixel = depth;  // kept as indices with the colour table
  } else if (colourType == PNG_COLOR_TYPE_RGB && depth == 8 && !transparency) {
    bitsPerPixel = 24;
    png_set_bgr(png);
  } else {
    // Everything else, and every image with transparency, becomes 32-bit BGRA.
    hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparency;
    if (depth == 16) png_set_scale_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0) {
      if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
      png_set_gray_to_rgb(png);
    }
    if (transparency) png_set_tRNS_to_alpha(png);
    // Gray or RGB without alpha gets an opaque fourth byte: 8-bit gray, for example, expands to
    // RGB plus 0xFF, four bytes a pixel.
    if (!hasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
  }
  png_set_interlace_handling(png);
  // Applies the transformations set above, so the row size read next is that of the output format.
  png_read_update_info(png, info);

  job.bitmap = Bitmap(static_cast<int>(width), static_cast<int>(height), bitsPerPixel, hasAlpha);
  // libpng writes whole rows straight into the bitmap, so a row longer than the stride would
  // overrun it.
  if (job.bitmap.IsNull() || png_get_rowbytes(png, info) > static_cast<std::size_t>(job.bitmap.Stride()))
    return false;
  if (bitsPerPixel <= 8) {
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count) == 0) return false;
    auto& palette = job.bitmap.Palette();
    palette.resize(static_cast<std::size_t>(std::clamp(count, 0, 256)));
    for (std::size_t i = 0; i < palette.size(); ++i)
      palette[i] = PaletteEntry{colours[i].blue, colours[i].green, colours[i].red, 0};
  }
  job.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) job.rows[y] = job.bitmap.Row(static_cast<int>(y));
  // The interlace handling set above makes this one call run every pass.
  png_read_image(png, job.rows.data());
  return true;
}

}  // namespace

Result DecodePngBitmap(const std::uint8_t* bytes, std::size_t size, Bitmap& bitmap) {
  if (bytes == nullptr || size < 8 || png_sig_cmp(bytes, 0, 8) != 0) return Failure::kImageUndecodable;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, AbortDecoding, IgnoreWarning);
  if (png == nullptr) return Failure::kImageUndecodable;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return Failure::kImageUndecodable;
  }
  DecodeJob job;
  job.source = PngSource{bytes, size, 0};
  const bool decoded = DecodeWithLibpng(png, info, job);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!decoded) return Failure::kImageUndecodable;
  bitmap = std::move(job.bitmap);
  return Failure::kNone;
}

}  // namespace package
