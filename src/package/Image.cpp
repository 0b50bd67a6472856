/*
 * Decodes PNG bytes into a Bitmap, converts it to a premultiplied cairo surface, and keeps that
 * surface as the only resource the image owns. Moving hands the surface over and resets the source
 * to a Failed, 0 x 0 image with no surface, so exactly one Image destroys each surface.
 */
#include "package/Image.h"

#include <cairo.h>

#include <utility>

#include "package/Bitmap.h"
#include "package/PngDecoder.h"

namespace package {

Image Image::FromPng(std::span<const std::uint8_t> bytes) {
  Image image;
  Bitmap bitmap;
  if (!DecodePngBitmap(bytes.data(), bytes.size(), bitmap)) return image;
  cairo_surface_t* surface = bitmap.CreateSurface();
  // A surface cairo could not create is destroyed here, and the image returns still Failed and
  // empty.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return image;
  }
  image.surface_ = surface;
  image.width_ = bitmap.Width();
  image.height_ = bitmap.Height();
  image.status_ = DecodeStatus::Ok;
  return image;
}

Image::~Image() {
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
}

Image::Image(Image&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      status_(std::exchange(other.status_, DecodeStatus::Failed)) {}

Image& Image::operator=(Image&& other) noexcept {
  if (this != &other) {
    // Move assignment releases the current surface before taking the other's.
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
    surface_ = std::exchange(other.surface_, nullptr);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    status_ = std::exchange(other.status_, DecodeStatus::Failed);
  }
  return *this;
}

}  // namespace package
