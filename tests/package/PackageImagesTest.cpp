/*
 * Tests decoding PNG bytes into Bitmap and Image objects, loading them from a package archive,
 * cropping sprites and turning bitmaps into cairo surfaces. Fixture helpers encode PngPicture
 * descriptions into real PNG bytes with libpng. Each test then decodes them and compares pixels
 * with the same generator functions that built them, so expected values are computed rather than
 * stored. Bitmap pixels are checked as straight-alpha BGRA, while Image and CreateSurface results
 * are checked as premultiplied ARGB32 words. The PackagedImages fixture zips items with the
 * external zip tool, appends the zip to an ELF binary and opens it with PackageArchive before each
 * of its tests.
 */
#include "package/PackageImages.h"
#include "package/PngDecoder.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <functional>

#include "PackageFixtures.h"
#include "package/PackageArchive.h"

namespace {

using namespace package_test;
using package::Bitmap;
using package::CropSprite;
using package::DecodePngBitmap;
using package::Image;
using package::PaletteEntry;

using Rgba = std::array<std::uint8_t, 4>;

// PixelBGRA returns a PaletteEntry, so this reorders it into red, green, blue, alpha to match Rgba
// expectations; the reserved byte carries alpha.
Rgba Straight(const PaletteEntry& p) { return {p.red, p.green, p.blue, p.reserved}; }

// Five RGB triples; entry i lives at bytes i*3 to i*3+2, and the index generators below only
// produce 0 to 4.
const std::vector<std::uint8_t> kPaletteRgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 200, 150, 100};

// A PNG of one colour type and the straight RGBA each pixel must decode to.
struct FormatCase {
  // Label shown by SCOPED_TRACE so a failing pixel names its case.
  const char* what;
  PngPicture picture;
  // Straight RGBA that the decoded pixel at (x, y) must equal.
  std::function<Rgba(int, int)> expected;
  // Bitmap format the decoder must pick for this colour type.
  int bitsPerPixel;
  bool hasAlpha;
};

std::vector<FormatCase> FormatCases() {
  // An odd width of 13 makes packed rows end in a partial byte; at 1 bit, 13 bits need 2 bytes
  // with 3 spare bits.
  constexpr int w = 13, h = 7;
  // Writes pixelBytes(x, y) in row-major order with no row padding, because EncodePng recovers the
  // row length as rows.size() / height.
  auto fill = [&](int colourType, int depth, auto&& pixelBytes) {
    PngPicture picture{w, h, colourType, depth, false, {}, {}, {}, -1};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (std::uint8_t b : pixelBytes(x, y)) picture.rows.push_back(b);
    return picture;
  };
  // Packs palette indices for depths below 8, putting the leftmost pixel in the most significant
  // bits of each byte, as PNG expects.
  auto packed = [&](int depth, auto&& value) {
    PngPicture picture{w, h, PNG_COLOR_TYPE_PALETTE, depth, false, {}, {}, {}, -1};
    // Rounds up to whole bytes; 13 pixels at 2 bits is 26 bits, so (26 + 7) / 8 = 4 bytes per row.
    const int rowBytes = (w * depth + 7) / 8;
    picture.rows.assign(static_cast<std::size_t>(rowBytes) * h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int bit = x * depth;
        // At depth 2, x = 5 gives bit 10, so byte 1 with a shift of 8 - 2 - 2 = 4, placing the
        // index in bits 5 and 4.
        picture.rows[y * rowBytes + bit / 8] |= static_cast<std::uint8_t>(value(x, y) << (8 - depth - bit % 8));
      }
    return picture;
  };
  auto sheet = [](int x, int y) { return RgbaSheetPixel(x, y); };
  // RGB input carries no alpha, so the expected pixel is the sheet colour made opaque.
  auto rgb = [](int x, int y) { auto p = RgbaSheetPixel(x, y); return Rgba{p[0], p[1], p[2], 255}; };
  // Levels wrap through uint8_t; grey(3, 2) is 3*19 + 2*3 = 63.
  auto grey = [](int x, int y) { return static_cast<std::uint8_t>(x * 19 + y * 3); };
  // Takes values 0 to 4, one per kPaletteRgb entry.
  auto index = [](int x, int y) { return (x + 2 * y) % 5; };
  auto paletteColour = [index](int x, int y) {
    const int i = index(x, y);
    return Rgba{kPaletteRgb[i * 3], kPaletteRgb[i * 3 + 1], kPaletteRgb[i * 3 + 2], 255};
  };
  // Only four tRNS alphas for five entries; index 4 has none and must decode as 255.
  const std::vector<std::uint8_t> paletteAlpha = {0, 128, 255, 77};

  std::vector<FormatCase> cases;
  cases.push_back({"rgba", fill(PNG_COLOR_TYPE_RGBA, 8, sheet), sheet, 32, true});
  PngPicture interlaced = fill(PNG_COLOR_TYPE_RGBA, 8, sheet);
  interlaced.interlaced = true;
  cases.push_back({"rgba interlaced", interlaced, sheet, 32, true});
  // Each 8-bit channel c is written twice, giving the 16-bit value c*257, so narrowing back to 8
  // bits must yield c and match the sheet.
  cases.push_back({"rgba 16-bit",
                   fill(PNG_COLOR_TYPE_RGBA, 16,
                        [](int x, int y) {
                          std::vector<std::uint8_t> b;
                          for (auto c : RgbaSheetPixel(x, y)) b.insert(b.end(), {c, c});
                          return b;
                        }),
                   sheet, 32, true});
  cases.push_back({"rgb", fill(PNG_COLOR_TYPE_RGB, 8, [](int x, int y) {
                     auto p = RgbaSheetPixel(x, y);
                     return std::vector<std::uint8_t>{p[0], p[1], p[2]};
                   }),
                   rgb, 24, false});
  // Unlike 8-bit RGB, 16-bit RGB is expected to come out as 32 bits per pixel while still
  // reporting no alpha.
  cases.push_back({"rgb 16-bit", fill(PNG_COLOR_TYPE_RGB, 16, [](int x, int y) {
                     auto p = RgbaSheetPixel(x, y);
                     return std::vector<std::uint8_t>{p[0], p[0], p[1], p[1], p[2], p[2]};
                   }),
                   rgb, 32, false});
  cases.push_back({"grey", fill(PNG_COLOR_TYPE_GRAY, 8, [grey](int x, int y) { return std::vector{grey(x, y)}; }),
                   [grey](int x, int y) { auto g = grey(x, y); return Rgba{g, g, g, 255}; }, 32, false});
  PngPicture greyKeyed = fill(PNG_COLOR_TYPE_GRAY, 8, [grey](int x, int y) { return std::vector{grey(x, y)}; });
  // The grey key is 63; the expected function below makes every pixel at that level transparent,
  // not just (3, 2).
  greyKeyed.transparentGray = grey(3, 2);
  cases.push_back({"grey with transparent value", greyKeyed,
                   [grey](int x, int y) {
                     auto g = grey(x, y);
                     return Rgba{g, g, g, static_cast<std::uint8_t>(g == grey(3, 2) ? 0 : 255)};
                   },
                   32, true});
  cases.push_back({"grey and alpha",
                   fill(PNG_COLOR_TYPE_GRAY_ALPHA, 8,
                        [grey](int x, int y) { return std::vector{grey(x, y), RgbaSheetPixel(x, y)[3]}; }),
                   [grey](int x, int y) { auto g = grey(x, y); return Rgba{g, g, g, RgbaSheetPixel(x, y)[3]}; },
                   32, true});
  // 8-bit indexed input must stay indexed at 8 bits per pixel.
  PngPicture palette8 = fill(PNG_COLOR_TYPE_PALETTE, 8,
                          [index](int x, int y) { return std::vector{static_cast<std::uint8_t>(index(x, y))}; });
  palette8.paletteRgb = kPaletteRgb;
  cases.push_back({"palette 8-bit", palette8, paletteColour, 8, false});
  for (int depth : {1, 2, 4}) {
    // Folds index into the depth's range, so 1-bit pictures use only indices 0 and 1.
    auto small = [index, depth](int x, int y) { return index(x, y) % (1 << depth); };
    PngPicture picture = packed(depth, small);
    picture.paletteRgb = kPaletteRgb;
    // Trims PLTE to min(5, 2^depth) entries: 2 at 1 bit, 4 at 2 bits and 5 at 4 bits, which the
    // palette-size check in the test relies on.
    picture.paletteRgb.resize(3 * std::min(5, 1 << depth));
    cases.push_back({depth == 1 ? "palette 1-bit" : depth == 2 ? "palette 2-bit" : "palette 4-bit", picture,
                     [small](int x, int y) {
                       const int i = small(x, y);
                       return Rgba{kPaletteRgb[i * 3], kPaletteRgb[i * 3 + 1], kPaletteRgb[i * 3 + 2], 255};
                     },
                     depth, false});
  }
  // Adding tRNS to the 8-bit palette picture is expected to switch the output to 32-bit with alpha
  // instead of an indexed bitmap.
  PngPicture paletteAlphaPicture = palette8;
  paletteAlphaPicture.transparency = paletteAlpha;
  cases.push_back({"palette with transparency", paletteAlphaPicture,
                   [=](int x, int y) {
                     Rgba c = paletteColour(x, y);
                     const std::size_t i = static_cast<std::size_t>(index(x, y));
                     c[3] = i < paletteAlpha.size() ? paletteAlpha[i] : 255;
                     return c;
                   },
                   32, true});
  return cases;
}

// Every case must decode to the stated size, format and exact pixels, with rows padded to a
// multiple of 4 bytes. Indexed results must also keep one palette entry per PLTE triple.
TEST(DecodePngBitmap, EachColourTypeGetsItsFormatAndExactPixels) {
  for (const auto& c : FormatCases()) {
    SCOPED_TRACE(c.what);
    Bitmap bitmap;
    const Bytes png = EncodePng(c.picture);
    ASSERT_TRUE(DecodePngBitmap(png.data(), png.size(), bitmap));
    EXPECT_EQ(bitmap.Width(), c.picture.width);
    EXPECT_EQ(bitmap.Height(), c.picture.height);
    EXPECT_EQ(bitmap.BitsPerPixel(), c.bitsPerPixel);
    EXPECT_EQ(bitmap.HasAlpha(), c.hasAlpha);
    EXPECT_EQ(bitmap.Stride() % 4, 0);
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x) ASSERT_EQ(Straight(bitmap.PixelBGRA(x, y)), c.expected(x, y)) << x << "," << y;
    // Only indexed cases expect 8 bits per pixel or fewer, so only they compare palette sizes.
    if (c.bitsPerPixel <= 8) {
      EXPECT_EQ(bitmap.Palette().size(), c.picture.paletteRgb.size() / 3);
    }
  }
}

// Reads raw row bytes rather than PixelBGRA to pin the memory order to B, G, R, A with colour not
// premultiplied, and 24-bit rows to packed B, G, R.
TEST(DecodePngBitmap, RgbaRowsAreBgraWithStraightColour) {
  Bitmap bitmap;
  const Bytes png = EncodePng(RgbaSheet(6, 2));
  ASSERT_TRUE(DecodePngBitmap(png.data(), png.size(), bitmap));
  // Pixel (0,0) is fully transparent and (1,0) half transparent: both keep their colour bytes.
  for (int x : {0, 1, 2}) {
    const auto want = RgbaSheetPixel(x, 0);
    const std::uint8_t* p = bitmap.Row(0) + 4 * x;
    EXPECT_EQ((Rgba{p[2], p[1], p[0], p[3]}), want) << x;
  }
  // Confirms that the sheet really has alpha 0 and 128 at these pixels, so the loop above covered
  // transparent and half-transparent colours.
  EXPECT_EQ(RgbaSheetPixel(0, 0)[3], 0);
  EXPECT_EQ(RgbaSheetPixel(1, 0)[3], 128);

  Bitmap rgb;
  // Two RGB pixels; their first six row bytes must come back as B, G, R per pixel with no alpha
  // byte between them.
  const Bytes logo = EncodePng(PngPicture{2, 1, PNG_COLOR_TYPE_RGB, 8, false, {10, 20, 30, 40, 50, 60}, {}, {}, -1});
  ASSERT_TRUE(DecodePngBitmap(logo.data(), logo.size(), rgb));
  EXPECT_EQ(std::vector<std::uint8_t>(rgb.Row(0), rgb.Row(0) + 6), (std::vector<std::uint8_t>{30, 20, 10, 60, 50, 40}));
}

// Every malformed input must make DecodePngBitmap return false and leave the preset 3x3 bitmap as
// it was. Image::FromPng must report Failed with zero size and no surface.
TEST(DecodePngBitmap, BadBytesFailWithoutTouchingTheBitmap) {
  const Bytes good = EncodePng(RgbaSheet(20, 20));
  Bytes badCrc = good;
  badCrc[40] ^= 0xFF;  // inside the IDAT data
  // Overwrites the IHDR width and height in place at bytes 16 to 23, big-endian, right after the
  // 8-byte signature and the chunk length and type.
  Bytes huge = EncodePng(RgbaSheet(1, 1));
  huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x00, huge[19] = 0x00;  // width 65536
  huge[20] = 0x00, huge[21] = 0x01, huge[22] = 0x00, huge[23] = 0x00;  // height 65536
  Bytes tooManyBytes = EncodePng(PngPicture{1, 1, PNG_COLOR_TYPE_RGBA, 8, false, {0, 0, 0, 0}, {}, {}, -1});
  // 16384 x 16384 RGBA would need 16384 * 16384 * 4 = 1073741824 bytes of pixels.
  tooManyBytes[16] = 0x00, tooManyBytes[17] = 0x00, tooManyBytes[18] = 0x40, tooManyBytes[19] = 0x00;  // 16384
  tooManyBytes[20] = 0x00, tooManyBytes[21] = 0x00, tooManyBytes[22] = 0x40, tooManyBytes[23] = 0x00;
  // Empty input, text, a bare 8-byte signature, a half-length file, corrupted data and the two
  // oversized headers.
  const Bytes cases[] = {
      Bytes{},
      ToBytes("[global]\nlinkCount=2\n"),
      Bytes(good.begin(), good.begin() + 8),
      Bytes(good.begin(), good.begin() + good.size() / 2),
      badCrc,
      huge,
      tooManyBytes,
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Starts from a 3x3 24-bit bitmap so an unchanged width of 3 shows the failed decode wrote
    // nothing.
    Bitmap bitmap(3, 3, 24, false);
    EXPECT_FALSE(DecodePngBitmap(cases[i].data(), cases[i].size(), bitmap)) << i;
    EXPECT_EQ(bitmap.Width(), 3) << i;
    const Image image = Image::FromPng(cases[i]);
    EXPECT_EQ(image.GetStatus(), Image::DecodeStatus::Failed) << i;
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Height(), 0);
    EXPECT_EQ(image.Surface(), nullptr);
  }
}

TEST(Image, FromPngGivesPremultipliedArgb) {
  const Image image = Image::FromPng(EncodePng(RgbaSheet(6, 2)));
  ASSERT_EQ(image.GetStatus(), Image::DecodeStatus::Ok);
  EXPECT_EQ(image.Width(), 6);
  EXPECT_EQ(image.Height(), 2);
  cairo_surface_t* surface = image.Surface();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(cairo_image_surface_get_format(surface), CAIRO_FORMAT_ARGB32);
  const auto* data = cairo_image_surface_get_data(surface);
  for (int x = 0; x < 6; ++x) {
    const auto want = RgbaSheetPixel(x, 0);
    // Reads each pixel as a native 32-bit word, which holds alpha in the top byte for
    // CAIRO_FORMAT_ARGB32.
    const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(data)[x];
    // Rounded premultiply; pixel (1, 0) is {7, 3, 3, 128}, so red becomes (7*128 + 127) / 255 = 4.
    auto premultiplied = [&](std::uint8_t c) { return static_cast<std::uint32_t>((c * want[3] + 127) / 255); };
    EXPECT_EQ(pixel, (std::uint32_t{want[3]} << 24) | premultiplied(want[0]) << 16 | premultiplied(want[1]) << 8 |
                         premultiplied(want[2]))
        << x;
  }
}

// Images read from a real package: a zip made by the `zip` command, appended to an ELF.
class PackagedImages : public ::testing::Test {
 protected:
  // Packs an RGBA sheet, a 2x1 RGB logo, a 3x2 indexed picture with five palette entries and a
  // text item. The archive is opened from an ELF with the zip appended, so every test here reads
  // through PackageArchive.
  void SetUp() override {
    Items items;
    items["config/style.png"] = EncodePng(RgbaSheet(260, 120));
    items["config/logo.png"] = EncodePng(PngPicture{2, 1, PNG_COLOR_TYPE_RGB, 8, false, {1, 2, 3, 4, 5, 6}, {}, {}, -1});
    // Rows hold one palette index per byte, and row 1 starts with index 2.
    PngPicture palette{3, 2, PNG_COLOR_TYPE_PALETTE, 8, false, {0, 1, 2, 2, 1, 0}, kPaletteRgb, {}, -1};
    items["config/1_n.png"] = EncodePng(palette);
    items["config/notes.txt"] = ToBytes("this is no picture\n");
    const auto path = dir_ / "client";
    WriteFile(path, Concat(RealElf(), ZipWithZipTool(dir_, items)));
    ASSERT_TRUE(archive_.OpenFile(path.string()));
  }

  TempDir dir_;
  package::PackageArchive archive_;
};

// The package loader must keep each file's format: 32-bit with alpha, 24-bit for RGB, and 8-bit
// indexed with the indices themselves left in the rows.
TEST_F(PackagedImages, BitmapsKeepTheirFormat) {
  Bitmap style, logo, button;
  ASSERT_TRUE(package::LoadPackageBitmap(archive_, "config/style.png", style));
  EXPECT_EQ(style.Width(), 260);
  EXPECT_EQ(style.Height(), 120);
  EXPECT_EQ(style.BitsPerPixel(), 32);
  EXPECT_TRUE(style.HasAlpha());
  ASSERT_TRUE(package::LoadPackageBitmap(archive_, "config/logo.png", logo));
  EXPECT_EQ(logo.BitsPerPixel(), 24);
  ASSERT_TRUE(package::LoadPackageBitmap(archive_, "config/1_n.png", button));
  EXPECT_EQ(button.BitsPerPixel(), 8);
  EXPECT_EQ(button.Palette().size(), 5u);
  EXPECT_EQ(button.Row(1)[0], 2);
}

// A readable item that is not a PNG makes the bitmap loader fail with kImageUndecodable and leaves
// the bitmap null.
TEST_F(PackagedImages, TextItemIsNoImage) {
  Bitmap bitmap;
  EXPECT_EQ(package::LoadPackageBitmap(archive_, "config/notes.txt", bitmap).failure,
            package::Failure::kImageUndecodable);
  EXPECT_TRUE(bitmap.IsNull());
  // The image loader still succeeds: the image itself says that it failed to decode.
  std::unique_ptr<Image> image;
  ASSERT_TRUE(package::LoadPackageImage(archive_, "config/notes.txt", image));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetStatus(), Image::DecodeStatus::Failed);
  EXPECT_EQ(image->Width(), 0);
  EXPECT_EQ(image->Height(), 0);

  // The same unique_ptr is reused, and a successful load replaces the failed image.
  ASSERT_TRUE(package::LoadPackageImage(archive_, "config/style.png", image));
  EXPECT_EQ(image->GetStatus(), Image::DecodeStatus::Ok);
  EXPECT_EQ(image->Width(), 260);
}

TEST_F(PackagedImages, MissingItemIsUnreadable) {
  Bitmap bitmap;
  std::unique_ptr<Image> image;
  EXPECT_EQ(package::LoadPackageBitmap(archive_, "config/2_n.png", bitmap).failure, package::Failure::kItemUnreadable);
  EXPECT_EQ(package::LoadPackageImage(archive_, "config/main1.png", image).failure, package::Failure::kItemUnreadable);
  // Differs from the stored name only by letter case and is still not found, so lookup is
  // case-sensitive.
  EXPECT_EQ(package::LoadPackageBitmap(archive_, "config/STYLE.png", bitmap).failure,
            package::Failure::kItemUnreadable);
  EXPECT_EQ(image, nullptr);
  EXPECT_TRUE(bitmap.IsNull());
}

// The inner crop is checked row by row as 28 * 4 raw bytes against the sheet.
TEST_F(PackagedImages, CropSpriteCopiesTheRectangle) {
  Bitmap sheet;
  ASSERT_TRUE(package::LoadPackageBitmap(archive_, "config/style.png", sheet));
  const Bitmap sprite = CropSprite(sheet, 0, 35, 28, 26);
  ASSERT_EQ(sprite.Width(), 28);
  ASSERT_EQ(sprite.Height(), 26);
  EXPECT_EQ(sprite.BitsPerPixel(), 32);
  EXPECT_TRUE(sprite.HasAlpha());
  for (int y = 0; y < 26; ++y)
    ASSERT_EQ(0, std::memcmp(sprite.Row(y), sheet.Row(35 + y) + 0, 28 * 4)) << y;

  // Reaching past the right and bottom edges: the part inside is copied, the rest transparent.
  const Bitmap edge = CropSprite(sheet, 250, 110, 20, 15);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inside = 250 + x < 260 && 110 + y < 120;
      const Rgba want = inside ? RgbaSheetPixel(250 + x, 110 + y) : Rgba{0, 0, 0, 0};
      ASSERT_EQ(Straight(edge.PixelBGRA(x, y)), want) << x << "," << y;
    }
  // A negative origin shifts the content: sprite pixel (3, 2) is sheet pixel (0, 0), and
  // everything left of or above it is transparent.
  const Bitmap before = CropSprite(sheet, -3, -2, 5, 4);
  EXPECT_EQ(Straight(before.PixelBGRA(0, 0)), (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(Straight(before.PixelBGRA(3, 2)), RgbaSheetPixel(0, 0));
  EXPECT_EQ(Straight(before.PixelBGRA(4, 3)), RgbaSheetPixel(1, 1));
  EXPECT_EQ(Straight(CropSprite(sheet, 2000, -2000, 4, 4).PixelBGRA(1, 1)), (Rgba{0, 0, 0, 0}));
  // A zero or negative size, or a width of 100000, yields a null bitmap, as does cropping a null
  // source.
  for (auto [w, h] : {std::pair{0, 5}, {5, -1}, {-7, -7}, {100000, 1}}) EXPECT_TRUE(CropSprite(sheet, 0, 0, w, h).IsNull());
  EXPECT_TRUE(CropSprite(Bitmap(), 0, 0, 4, 4).IsNull());
}

// Crops of 1-, 2-, 4- and 8-bit indexed bitmaps must keep their depth and their 4-entry palette.
// Pixels are compared through the red channel of the palette entry they resolve to.
TEST(CropSprite, KeepsPackedPaletteAndOpaqueFormats) {
  for (int depth : {1, 2, 4, 8}) {
    SCOPED_TRACE(depth);
    Bitmap source(9, 3, depth, false);
    source.Palette() = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 0}};
    const unsigned mask = (1u << depth) - 1;
    auto set = [&](int x, int y, unsigned index) {
      const int bit = x * depth;
      source.Row(y)[bit / 8] |= static_cast<std::uint8_t>((index & mask) << (8 - depth - bit % 8));
    };
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 9; ++x) set(x, y, static_cast<unsigned>(x + y) % 4);
    // The source is 9x3, so crop pixels with x >= 6 or y >= 2 fall outside it.
    const Bitmap crop = CropSprite(source, 3, 1, 7, 3);
    EXPECT_EQ(crop.BitsPerPixel(), depth);
    EXPECT_EQ(crop.Palette().size(), 4u);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 7; ++x) {
        const bool inside = 3 + x < 9 && 1 + y < 3;
        // Outside the source a palette crop holds index 0.
        const auto want = inside ? source.PixelBGRA(3 + x, 1 + y) : source.Palette()[0];
        EXPECT_EQ(crop.PixelBGRA(x, y).red, want.red) << x << "," << y;
      }
  }

  // A 32-bit bitmap without alpha, filled with 0x80, including the fourth byte of each pixel.
  Bitmap opaque(4, 4, 32, false);
  for (int y = 0; y < 4; ++y) std::memset(opaque.Row(y), 0x80, opaque.Stride());
  const Bitmap inside = CropSprite(opaque, 1, 1, 2, 2);
  EXPECT_FALSE(inside.HasAlpha());
  // A crop reaching past the edge gains alpha so the padding can be transparent. Copied pixels
  // read alpha 255 although their stored fourth byte is 0x80.
  const Bitmap outside = CropSprite(opaque, 2, 2, 4, 4);
  EXPECT_TRUE(outside.HasAlpha());
  EXPECT_EQ(Straight(outside.PixelBGRA(0, 0)), (Rgba{0x80, 0x80, 0x80, 255}));
  EXPECT_EQ(Straight(outside.PixelBGRA(3, 3)), (Rgba{0, 0, 0, 0}));
}

// CreateSurface must give premultiplied ARGB32 words for indexed, 24-bit and 32-bit-with-alpha
// bitmaps.
TEST(Bitmap, SurfaceIsPremultipliedForEveryFormat) {
  Bitmap palette(2, 1, 4, false);
  palette.Palette() = {{10, 20, 30, 0}, {40, 50, 60, 0}};
  // At 4 bits the high nibble is the first pixel, so 0x10 gives index 1 then index 0. Entry 1 maps
  // to 0xFF3C3228, that is red 60, green 50 and blue 40.
  palette.Row(0)[0] = 0x10;  // indices 1, 0
  Bitmap bgr(1, 1, 24, false);
  // Byte 0 is blue, so bytes 1, 2, 3 become 0xFF030201.
  bgr.Row(0)[0] = 1, bgr.Row(0)[1] = 2, bgr.Row(0)[2] = 3;
  Bitmap bgra(1, 1, 32, true);
  // Alpha 51 is one fifth of 255, so 200, 100 and 50 premultiply to 40, 20 and 10, giving
  // 0x330A1428.
  bgra.Row(0)[0] = 200, bgra.Row(0)[1] = 100, bgra.Row(0)[2] = 50, bgra.Row(0)[3] = 51;
  struct Case {
    const Bitmap* bitmap;
    std::vector<std::uint32_t> pixels;
  };
  const Case cases[] = {
      {&palette, {0xFF3C3228, 0xFF1E140A}},
      {&bgr, {0xFF030201}},
      {&bgra, {0x330A1428}},
  };
  for (const auto& c : cases) {
    cairo_surface_t* surface = c.bitmap->CreateSurface();
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
    EXPECT_EQ(std::vector<std::uint32_t>(data, data + c.pixels.size()), c.pixels);
    cairo_surface_destroy(surface);
  }
  // A null Bitmap still yields a surface with success status and width 0, which must be destroyed
  // like any other.
  cairo_surface_t* empty = Bitmap().CreateSurface();
  EXPECT_EQ(cairo_surface_status(empty), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(empty), 0);
  cairo_surface_destroy(empty);
}

}  // namespace
