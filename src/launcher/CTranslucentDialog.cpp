#include "launcher/CTranslucentDialog.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "launcher/CStandardDialog.h"
#include "launcher/Centring.h"
#include "platform/Screen.h"

namespace {

platform::Window::Options BackgroundOptions(platform::Window* parent) {
  platform::Window::Options options;
  options.decorated = false;
  options.rgba = true;
  options.resizable = false;
  options.taskbar = true;
  options.transientFor = parent;
  return options;
}

// Without a compositor the screen shows a window's colour values as they are, so partly
// transparent pixels would come out darkened: every pixel inside the outline is shown
// opaque in its own colour instead.
platform::CairoSurfacePtr OpaqueCopy(cairo_surface_t* layer) {
  const int width = cairo_image_surface_get_width(layer);
  const int height = cairo_image_surface_get_height(layer);
  platform::CairoSurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(copy.get()) != CAIRO_STATUS_SUCCESS) return copy;
  cairo_surface_flush(layer);
  cairo_surface_flush(copy.get());
  const unsigned char* from = cairo_image_surface_get_data(layer);
  unsigned char* to = cairo_image_surface_get_data(copy.get());
  const int fromStride = cairo_image_surface_get_stride(layer);
  const int toStride = cairo_image_surface_get_stride(copy.get());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t pixel;
      std::memcpy(&pixel, from + static_cast<std::size_t>(y) * fromStride + x * 4, 4);
      const std::uint32_t alpha = pixel >> 24;
      std::uint32_t opaque = 0;
      if (alpha != 0) {
        auto channel = [&](int shift) { return std::min<std::uint32_t>(255, ((pixel >> shift) & 0xFF) * 255 / alpha); };
        opaque = 0xFF000000u | (channel(16) << 16) | (channel(8) << 8) | channel(0);
      }
      std::memcpy(to + static_cast<std::size_t>(y) * toStride + x * 4, &opaque, 4);
    }
  }
  cairo_surface_mark_dirty(copy.get());
  return copy;
}

}  // namespace

CTranslucentDialog::CTranslucentDialog(int templateId, std::unique_ptr<package::Image> image, platform::Window* parent)
    : platform::Window(BackgroundOptions(parent)),
      templateId_(templateId),
      image_(std::move(image)),
      participants_([this] { RefreshLayer(); }) {}

CTranslucentDialog::~CTranslucentDialog() {
  if (companion_ != nullptr) {
    companion_->OnOwnerClosing();
    companion_->DestroyWindow();
    companion_.reset();
  }
  image_.reset();
}

bool CTranslucentDialog::CreatePair() {
  if (created_) return true;
  const int width = std::max(1, image_ != nullptr ? image_->Width() : 0);
  const int height = std::max(1, image_ != nullptr ? image_->Height() : 0);
  // The window has no frame, so its outer size is the image's.
  const platform::Point origin = centred_ ? launcher::CentredOrigin(platform::WorkArea(), width, height) : createPosition_;
  const platform::Rect frame{origin.x, origin.y, width, height};

  // The companion's content is made before this window's first render.
  companion_ = CreateCompanion();
  if (companion_ != nullptr) companion_->Create();
  MoveResize(frame);
  if (companion_ != nullptr) companion_->MoveResize(frame);
  created_ = true;
  return OnInitDialog();
}

bool CTranslucentDialog::OnInitDialog() {
  PrepareParticipants();
  RefreshLayer();
  return true;
}

void CTranslucentDialog::ShowPair() {
  Show();
  if (companion_ != nullptr && !companion_->Ended()) companion_->Show();
}

int CTranslucentDialog::DoModal() {
  if (!CreatePair()) return -1;
  ShowPair();
  const int result = RunModal();
  // A modal dialog's windows end with its run.
  if (companion_ != nullptr) companion_->DestroyWindow();
  Hide();
  return result;
}

void CTranslucentDialog::RefreshLayer() {
  if (image_ == nullptr) return;
  const int width = image_->Width();
  const int height = image_->Height();
  Surface layer(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height)));
  if (cairo_surface_status(layer.get()) != CAIRO_STATUS_SUCCESS) return;  // the window keeps its look

  // A new surface starts fully transparent.
  {
    const platform::CairoPtr context(cairo_create(layer.get()));
    cairo_t* cr = context.get();
    if (image_->Surface() != nullptr) {
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_surface(cr, image_->Surface(), 0, 0);
      cairo_paint(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    participants_.RenderAll(cr);
  }
  cairo_surface_flush(layer.get());

  const unsigned char* data = cairo_image_surface_get_data(layer.get());
  const int stride = cairo_image_surface_get_stride(layer.get());
  if (IsComposited()) {
    // The screen blends every pixel by its alpha; only fully transparent ones let clicks through.
    layerRegion_ = controls::RegionFromAlpha(data, width, height, stride);
    shown_.reset(cairo_surface_reference(layer.get()));
    SetShape(nullptr);
  } else {
    // Without blending, the outline is where the image is at least half opaque (a faint
    // shadow would otherwise become a hard dark edge), drawn opaque in its own colours.
    layerRegion_ = controls::RegionFromAlpha(data, width, height, stride, 128);
    shown_ = OpaqueCopy(layer.get());
    SetShape(&layerRegion_);
  }
  SetInputShape(&layerRegion_);
  layer_ = std::move(layer);
  Invalidate();
}

void CTranslucentDialog::OnParticipantChanged(RenderParticipant&) { participants_.ParticipantChanged(); }

void CTranslucentDialog::OnPaint(cairo_t* cr, int, int) {
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  if (shown_ != nullptr)
    cairo_set_source_surface(cr, shown_.get(), 0, 0);
  else
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

bool CTranslucentDialog::OnButtonPress(const platform::MouseEvent& event) {
  if (event.button != 1 || !draggable_) return false;
  // Only visible pixels take input; the check covers the moment before the input shape is set.
  const bool onImage = std::any_of(layerRegion_.begin(), layerRegion_.end(), [&](const platform::Rect& run) {
    return event.y == run.y && event.x >= run.x && event.x < run.x + run.width;
  });
  if (!onImage) return false;
  BeginMoveDrag(1, event.screenX, event.screenY, event.time);
  return true;
}

void CTranslucentDialog::OnMoved(int x, int y) {
  if (companion_ != nullptr) companion_->Move(x, y);
}

void CTranslucentDialog::OnResized(int width, int height) {
  if (companion_ != nullptr) companion_->Resize(width, height);
}

// The companion has no taskbar entry of its own: it comes back with its owner.
void CTranslucentDialog::OnWindowStateChanged() {
  if (companion_ != nullptr && !companion_->Ended() && !IsIconified() && companion_->IsIconified())
    companion_->Deiconify();
}
