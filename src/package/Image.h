#pragma once
// A decoded image for drawing with its alpha channel (the launcher's background).
#include <cstdint>
#include <span>

typedef struct _cairo_surface cairo_surface_t;

namespace package {

class Image {
 public:
  // (Not "Status": X11 headers define that as a macro.)
  enum class DecodeStatus { Ok, Failed };

  // Decodes PNG bytes; undecodable bytes give status DecodeStatus::Failed and a size of 0 x 0.
  static Image FromPng(std::span<const std::uint8_t> bytes);

  Image() = default;
  ~Image();
  Image(Image&& other) noexcept;
  Image& operator=(Image&& other) noexcept;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  DecodeStatus GetStatus() const { return status_; }
  // ARGB32, premultiplied; null when decoding failed. Owned by the image.
  cairo_surface_t* Surface() const { return surface_; }

 private:
  cairo_surface_t* surface_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  DecodeStatus status_ = DecodeStatus::Failed;
};

}  // namespace package
