/*
 * A bitmap-skinned button drawn with cairo on a platform widget. Create builds the widget and
 * routes its draw, mouse, focus and space-key events into a SkinButtonState. Act turns the Effects
 * that state returns into redraws, link opening and the command callback. AssignImages turns
 * package bitmaps into cairo surfaces, with the colour key applied, plus an alpha mask and a
 * shape. The shape limits hit testing and drawing, and ShapeInParent reports it in parent
 * coordinates. Each button's state is registered in its parent's SkinButtonGroup, in a
 * process-wide map, from Create until Destroy.
 */
#include "controls/CxSkinButton.h"

#include <cairo.h>

#include <algorithm>
#include <map>
#include <utility>

#include "platform/Shell.h"
#include "platform/SkinButtonWidget.h"

namespace {

// The buttons of one parent window uncheck each other as one radio group.
std::map<const platform::Window*, std::unique_ptr<controls::SkinButtonGroup>>& Groups() {
  // Created on first use. Destroy erases a parent's entry once its last button has left.
  static std::map<const platform::Window*, std::unique_ptr<controls::SkinButtonGroup>> groups;
  return groups;
}

void SetSourceColour(cairo_t* cr, std::uint32_t colour) {
  // Colours are COLORREF-style, with red in the low byte. For example, 0x0000FF gives pure red.
  cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0);
}

void FillRect(cairo_t* cr, double x, double y, double width, double height, std::uint32_t colour) {
  SetSourceColour(cr, colour);
  cairo_rectangle(cr, x, y, width, height);
  cairo_fill(cr);
}

// One ring of a 3-D edge: top and left lines in one colour, bottom and right in another.
void EdgeRing(cairo_t* cr, int inset, int width, int height, std::uint32_t topLeft, std::uint32_t bottomRight) {
  // Each ring shrinks by inset on every side. For example, width 10 with inset 1 gives an 8-pixel
  // ring starting at x 1. Nothing is drawn once the ring collapses.
  const int w = width - 2 * inset;
  const int h = height - 2 * inset;
  if (w <= 0 || h <= 0) return;
  FillRect(cr, inset, inset, w, 1, topLeft);
  FillRect(cr, inset, inset, 1, h, topLeft);
  FillRect(cr, inset, inset + h - 1, w, 1, bottomRight);
  FillRect(cr, inset + w - 1, inset, 1, h, bottomRight);
}

constexpr std::uint32_t k3dLight = 0xE3E3E3;
constexpr std::uint32_t k3dDarkShadow = 0x696969;
constexpr std::uint32_t kButtonShadow = 0xA0A0A0;

void DrawEdge(cairo_t* cr, int width, int height, bool raised) {
  // The sunken edge is the raised one with the two rings' colours exchanged and their order
  // inverted, so the light falls from the bottom right.
  if (raised) {
    EdgeRing(cr, 0, width, height, k3dLight, k3dDarkShadow);
    EdgeRing(cr, 1, width, height, CxSkinButton::kButtonHighlight, kButtonShadow);
  } else {
    EdgeRing(cr, 0, width, height, kButtonShadow, CxSkinButton::kButtonHighlight);
    EdgeRing(cr, 1, width, height, k3dDarkShadow, k3dLight);
  }
}

void DrawFocusRect(cairo_t* cr, const platform::Rect& rect) {
  if (rect.width <= 0 || rect.height <= 0) return;
  cairo_save(cr);
  const double dash = 1.0;
  // Dashes of 1 pixel. The half-pixel offset below puts the 1-pixel line on pixel centres, and
  // save/restore keeps the dash out of later drawing.
  cairo_set_dash(cr, &dash, 1, 0);
  cairo_set_line_width(cr, 1);
  SetSourceColour(cr, CxSkinButton::kButtonText);
  cairo_rectangle(cr, rect.x + 0.5, rect.y + 0.5, rect.width - 1, rect.height - 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

CxSkinButton::CxSkinButton() = default;

// Destroy takes this button's state out of its parent's group before the state itself is
// destroyed.
CxSkinButton::~CxSkinButton() { Destroy(); }

bool CxSkinButton::Create(const std::string& caption, unsigned style, const platform::Rect& rect,
                          platform::Window& parent, int id) {
  // Fails when the button already has a widget or the size is negative, leaving everything
  // unchanged.
  if (widget_ != nullptr || rect.width < 0 || rect.height < 0) return false;
  id_ = id;
  caption_ = caption;
  parent_ = &parent;
  state_.SetKind(controls::KindFromStyle(style));
  // Any change of state repaints the button.
  state_.SetChangedCallback([this] { Redraw(); });
  // operator[] inserts an empty slot for a new parent, which the next line fills.
  auto& group = Groups()[parent_];
  if (group == nullptr) group = std::make_unique<controls::SkinButtonGroup>();
  group->Add(state_);

  platform::SkinButtonWidget::Handlers handlers;
  handlers.draw = [this](cairo_t* cr, int width, int height) { Draw(cr, width, height); };
  handlers.press = [this](const platform::MouseEvent&) { Act(state_.Press()); };
  // The state learns whether the release point lies inside the button's shape, not just inside its
  // rectangle.
  handlers.release = [this](const platform::MouseEvent& mouse) { Act(state_.Release(Contains(mouse.x, mouse.y))); };
  handlers.motion = [this](const platform::MouseEvent& mouse) { Act(state_.MouseMove(Contains(mouse.x, mouse.y))); };
  handlers.leave = [this] { Act(state_.MouseLeave()); };
  handlers.focus = [this](bool gained) { Act(gained ? state_.FocusGained() : state_.FocusLost()); };
  handlers.key = [this](unsigned keyCode, bool down) {
    // Only space (32) is handled. Returning false leaves every other key to the widget.
    if (keyCode != 32) return false;
    Act(down ? state_.SpaceDown() : state_.SpaceUp());
    return true;
  };
  // Hit testing follows the shape, so pixels outside it do not belong to the button.
  handlers.hitTest = [this](int x, int y) { return Contains(x, y); };
  widget_ = std::make_unique<platform::SkinButtonWidget>(parent, rect, std::move(handlers));
  // Without WS_VISIBLE in the style, the button stays hidden until Show.
  if ((style & WS_VISIBLE) != 0) widget_->Show();
  // Images assigned before Create have no widget to resize, but their shape is picked up here.
  UpdateShape();
  UpdateAccessibleName();
  return true;
}

// Calling it twice is harmless, because parent_ is null after the first call.
void CxSkinButton::Destroy() {
  widget_.reset();
  if (parent_ == nullptr) return;
  auto found = Groups().find(parent_);
  if (found != Groups().end()) {
    found->second->Remove(state_);
    if (found->second->Empty()) Groups().erase(found);
  }
  parent_ = nullptr;
}

CxSkinButton::Surface CxSkinButton::MakeSurface(const package::Bitmap& bitmap) const {
  if (bitmap.IsNull()) return nullptr;
  Surface surface(bitmap.CreateSurface());
  // Without a key colour, or when the surface failed, the surface is returned untouched.
  // transparentColour_ must therefore be set before AssignImages for the key to take effect.
  if (!transparentColour_ || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return surface;
  const std::uint32_t key = *transparentColour_;
  // cairo requires a flush before the pixel data is touched directly and mark_dirty afterwards.
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < bitmap.Height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < bitmap.Width(); ++x) {
      const package::PaletteEntry pixel = bitmap.PixelBGRA(x, y);
      // Rebuilt in COLORREF order to compare with the key. Matching pixels become all zero, which
      // is fully transparent.
      const std::uint32_t colour = pixel.red | (pixel.green << 8) | (pixel.blue << 16);
      if (colour == key) row[x] = 0;
    }
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

void CxSkinButton::AssignImages(package::Bitmap normal, package::Bitmap down, package::Bitmap over,
                                package::Bitmap disabled, package::Bitmap focus, package::Bitmap mask, int drawMode,
                                int border, int focusMargin) {
  normal_ = MakeSurface(normal);
  down_ = MakeSurface(down);
  over_ = MakeSurface(over);
  focus_ = MakeSurface(focus);
  // With no disabled bitmap, the disabled face shares normal's surface through an extra reference,
  // so each Surface releases its own.
  disabled_ = disabled.IsNull() ? (normal_ ? Surface(cairo_surface_reference(normal_.get())) : nullptr)
                                : MakeSurface(disabled);
  drawMode_ = controls::ClampDrawMode(drawMode);
  border_ = border;
  focusMargin_ = controls::ClampFocusMargin(focusMargin);
  maskAlpha_.reset();
  maskBitmap_ = std::move(mask);
  if (!maskBitmap_.IsNull()) {
    // Black shows the image, white keeps what lies beneath: the mask's darkness is the alpha.
    maskAlpha_.reset(cairo_image_surface_create(CAIRO_FORMAT_A8, maskBitmap_.Width(), maskBitmap_.Height()));
    cairo_surface_flush(maskAlpha_.get());
    unsigned char* data = cairo_image_surface_get_data(maskAlpha_.get());
    const int stride = cairo_image_surface_get_stride(maskAlpha_.get());
    // data is null when the A8 surface could not be created, and then the mask stays empty.
    if (data != nullptr) {
      for (int y = 0; y < maskBitmap_.Height(); ++y) {
        for (int x = 0; x < maskBitmap_.Width(); ++x) {
          const package::PaletteEntry pixel = maskBitmap_.PixelBGRA(x, y);
          // For example, a white mask pixel gives alpha 0, black gives 255, and (128,128,128)
          // gives 127.
          data[static_cast<std::size_t>(y) * stride + x] =
              static_cast<unsigned char>(255 - (pixel.red + pixel.green + pixel.blue) / 3);
        }
      }
    }
    cairo_surface_mark_dirty(maskAlpha_.get());
    // In draw mode 0 the image is drawn at its own size, so the widget is resized to the mask and
    // keeps its position.
    if (drawMode_ == 0 && widget_ != nullptr) {
      platform::Rect rect = widget_->Geometry();
      rect.width = maskBitmap_.Width();
      rect.height = maskBitmap_.Height();
      widget_->MoveTo(rect);
    }
  }
  UpdateShape();
  Redraw();
}

// The mask wins over the colour key. The colour key shapes the button only for an unscaled normal
// image. Otherwise there is no shape, and the whole rectangle counts.
void CxSkinButton::UpdateShape() {
  hasShape_ = false;
  shape_.clear();
  if (!maskBitmap_.IsNull()) {
    shape_ = controls::RegionFromMask(maskBitmap_);
    hasShape_ = true;
  } else if (transparentColour_ && normal_ && drawMode_ == 0) {
    // Keyed pixels of the image are holes in a colour-keyed parent: clicks go through them.
    shape_ = controls::RegionFromAlpha(cairo_image_surface_get_data(normal_.get()),
                                       cairo_image_surface_get_width(normal_.get()),
                                       cairo_image_surface_get_height(normal_.get()),
                                       cairo_image_surface_get_stride(normal_.get()));
    hasShape_ = true;
  }
}

// Takes widget-local coordinates. A run matches only on its own row run.y; for example, {x 2, y 5,
// width 4} accepts x 2 to 5 on row 5.
bool CxSkinButton::Contains(int x, int y) const {
  if (widget_ == nullptr) return false;
  const platform::Rect rect = widget_->Geometry();
  if (x < 0 || y < 0 || x >= rect.width || y >= rect.height) return false;
  if (!hasShape_) return true;
  return std::any_of(shape_.begin(), shape_.end(), [&](const platform::Rect& run) {
    return y == run.y && x >= run.x && x < run.x + run.width;
  });
}

// A hidden or absent widget gives an empty region, and an unshaped one gives its whole rectangle.
controls::Region CxSkinButton::ShapeInParent() const {
  if (widget_ == nullptr || !widget_->IsVisible()) return {};
  const platform::Rect rect = widget_->Geometry();
  if (!hasShape_) return {rect};
  controls::Region region;
  for (platform::Rect run : shape_) {
    // Runs are clipped to the widget. For example, a widget at (100,50) with width 10 turns run
    // {8,3,5,1} into {108,53,2,1}.
    if (run.y >= rect.height || run.x >= rect.width) continue;
    run.width = std::min(run.width, rect.width - run.x);
    region.push_back({run.x + rect.x, run.y + rect.y, run.width, run.height});
  }
  return region;
}

void CxSkinButton::Act(const controls::SkinButtonState::Effects& effects) {
  // Effects are applied in order: repaint, then the link, then the command last.
  if (effects.redraw) Redraw();
  if (effects.openLink && !linkUrl_.empty()) platform::OpenWithDefaultHandler(linkUrl_);
  if (effects.click && onCommand_) {
    // The owner may destroy this button while handling its command: nothing of it is used after.
    CommandHandler handler = onCommand_;
    handler(id_);
  }
}

void CxSkinButton::SetLinkUrl(const std::string& url) {
  linkUrl_ = url;
  // For example, "a?x=1;y=2" is stored as "a?x=1&y=2".
  std::replace(linkUrl_.begin(), linkUrl_.end(), ';', '&');
}

void CxSkinButton::SetTipText(const std::string& utf8) {
  tipText_ = utf8;
  if (widget_ != nullptr) widget_->SetTooltip(utf8);
  UpdateAccessibleName();
}

void CxSkinButton::SetAccessibleFallback(const std::string& utf8) {
  accessibleFallback_ = utf8;
  UpdateAccessibleName();
}

// Gives the first non-empty of the tip text, the caption and the fallback.
std::string CxSkinButton::AccessibleName() const {
  if (!tipText_.empty()) return tipText_;
  if (!caption_.empty()) return caption_;
  return accessibleFallback_;
}

void CxSkinButton::UpdateAccessibleName() {
  if (widget_ != nullptr) widget_->SetAccessibleName(AccessibleName());
}

std::uint32_t CxSkinButton::SetLabelColor(std::uint32_t colour) {
  // Returns the colour that was in use before the change.
  const std::uint32_t previous = labelColour_;
  labelColour_ = colour;
  Redraw();
  return previous;
}

void CxSkinButton::SetWindowText(const std::string& utf8) {
  caption_ = utf8;
  Redraw();
  UpdateAccessibleName();
}

void CxSkinButton::SetCheck(bool checked) { Act(state_.SetCheck(checked)); }

void CxSkinButton::EnableWindow(bool enabled) {
  // Updates both the widget's sensitivity and the state's enabled flag, and acts on whatever
  // effects the state returns.
  if (widget_ != nullptr) widget_->SetSensitive(enabled);
  Act(state_.SetEnabled(enabled));
}

void CxSkinButton::Show() {
  if (widget_ != nullptr) widget_->Show();
}

void CxSkinButton::Hide() {
  if (widget_ != nullptr) widget_->Hide();
}

bool CxSkinButton::IsVisible() const { return widget_ != nullptr && widget_->IsVisible(); }

void CxSkinButton::MoveTo(const platform::Rect& rect) {
  if (widget_ != nullptr) widget_->MoveTo(rect);
}

platform::Rect CxSkinButton::Geometry() const { return widget_ != nullptr ? widget_->Geometry() : platform::Rect{}; }

void CxSkinButton::Redraw() {
  if (widget_ != nullptr) widget_->Redraw();
}

// Everything is clipped to the widget's size, so a larger image in mode 0 is cut at the right and
// bottom.
void CxSkinButton::PaintImage(cairo_t* cr, cairo_surface_t* image, int width, int height) const {
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_clip(cr);
  if (drawMode_ == 2) {
    // Tiles from the top-left corner; the mask plays no part.
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
    cairo_paint(cr);
    cairo_restore(cr);
    return;
  }
  const int imageWidth = cairo_image_surface_get_width(image);
  const int imageHeight = cairo_image_surface_get_height(image);
  if (drawMode_ == 1 && imageWidth > 0 && imageHeight > 0)
    cairo_scale(cr, static_cast<double>(width) / imageWidth, static_cast<double>(height) / imageHeight);
  cairo_set_source_surface(cr, image, 0, 0);
  if (maskAlpha_ != nullptr)
    cairo_mask_surface(cr, maskAlpha_.get(), 0, 0);
  else
    cairo_paint(cr);
  cairo_restore(cr);
}

void CxSkinButton::Draw(cairo_t* cr, int width, int height) {
  cairo_save(cr);
  if (!maskBitmap_.IsNull()) {
    // The mask's shape clips everything, as a window region would.
    for (const platform::Rect& run : shape_) cairo_rectangle(cr, run.x, run.y, run.width, run.height);
    cairo_clip(cr);
  }
  const controls::AvailableImages images{normal_ != nullptr, down_ != nullptr, over_ != nullptr,
                                         disabled_ != nullptr, focus_ != nullptr};
  // When the state picks a face whose image is missing, the checks below fall back to a flat
  // kButtonFace fill.
  const controls::Face face = state_.FaceToDraw(images);
  const int margin = focusMargin_;
  // The caption is inset by the focus margin plus 2 on each side. For example, width 100 with
  // margin 3 gives x 5 and width 90.
  platform::Rect captionRect{margin + 2, 0, width - 2 * (margin + 2), height};
  auto paintFace = [&](cairo_surface_t* image) {
    if (image != nullptr)
      PaintImage(cr, image, width, height);
    else
      FillRect(cr, 0, 0, width, height, kButtonFace);
  };

  if (!state_.Enabled()) {
    paintFace(face == controls::Face::Disabled ? disabled_.get() : nullptr);
    if (border_ != 0) DrawEdge(cr, width, height, true);
    // The caption is drawn twice, first in highlight and then in gray one pixel up and to the
    // left, giving the disabled text its embossed look.
    platform::SkinButtonWidget::DrawCaption(cr, captionRect, caption_, kButtonHighlight);
    captionRect.x -= 1;
    captionRect.y -= 1;
    platform::SkinButtonWidget::DrawCaption(cr, captionRect, caption_, kGrayText);
    cairo_restore(cr);
    return;
  }
  if (state_.ShowsPressed()) {
    paintFace(face == controls::Face::Down ? down_.get() : nullptr);
    // A pressed button draws its caption one pixel down and to the right, under a sunken edge.
    captionRect.x += 1;
    captionRect.y += 1;
    if (border_ != 0) DrawEdge(cr, width, height, false);
  } else {
    cairo_surface_t* image = face == controls::Face::Over    ? over_.get()
                             : face == controls::Face::Focus ? focus_.get()
                             : face == controls::Face::Normal ? normal_.get()
                                                              : nullptr;
    paintFace(image);
    if (border_ != 0) DrawEdge(cr, width, height, true);
  }
  // The focus rectangle is drawn only for a focused button with a positive margin, inset by that
  // margin.
  if (state_.Focused() && margin > 0)
    DrawFocusRect(cr, {margin, margin, width - 2 * margin, height - 2 * margin});
  platform::SkinButtonWidget::DrawCaption(cr, captionRect, caption_, labelColour_);
  cairo_restore(cr);
}
