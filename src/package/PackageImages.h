#pragma once
// Turning packaged PNG items into something to draw.
#include <memory>
#include <string>

#include "package/Bitmap.h"
#include "package/Image.h"
#include "package/PackageResult.h"

namespace package {

class PackageArchive;

// A missing or damaged item gives kItemUnreadable. Undecodable bytes still succeed, with an
// image of status Failed and size 0 x 0.
Result LoadPackageImage(const PackageArchive& archive, const std::string& name, std::unique_ptr<Image>& image);

// A missing or damaged item gives kItemUnreadable, undecodable bytes kImageUndecodable.
Result LoadPackageBitmap(const PackageArchive& archive, const std::string& name, Bitmap& bitmap);

// A width x height bitmap in the source's format holding the source's rectangle at (x, y);
// pixels outside the source become fully transparent (or index 0 for palette bitmaps).
Bitmap CropSprite(const Bitmap& source, int x, int y, int width, int height);

}  // namespace package
