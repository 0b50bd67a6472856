#pragma once
// Turning packaged PNG items into something to draw.
#include <memory>
#include <string>

#include "package/Bitmap.h"
#include "package/Image.h"

namespace package {

class PackageArchive;

// A missing item shows "读取图片失败" (caption "启动失败") and gives false. Undecodable bytes
// still give true, with an image of status Failed and size 0 x 0.
bool LoadPackageImage(const PackageArchive& archive, const std::string& name, std::unique_ptr<Image>& image);

// A missing item shows "读取图片失败" and gives false; undecodable bytes give false silently.
bool LoadPackageBitmap(const PackageArchive& archive, const std::string& name, Bitmap& bitmap);

// Decodes PNG bytes into a bitmap by the format rules (RGBA: 32-bit BGRA straight alpha;
// RGB: 24-bit; palette: its index depth and colour table; anything else 32-bit opaque).
bool DecodePngBitmap(const std::uint8_t* bytes, std::size_t size, Bitmap& bitmap);

// A width x height bitmap in the source's format holding the source's rectangle at (x, y);
// pixels outside the source become fully transparent (or index 0 for palette bitmaps).
Bitmap CropSprite(const Bitmap& source, int x, int y, int width, int height);

}  // namespace package
