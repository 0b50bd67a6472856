#pragma once
// The image button of both windows: one image per state (normal, down, over, disabled,
// focus), an optional mask that gives its shape, hover tracking, a tooltip, a caption, and a
// link address that the desktop opens the moment the button is pressed. A click reaches the
// owner as a command with the button's id.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "controls/ShapeRegions.h"
#include "controls/SkinButtonState.h"
#include "package/Bitmap.h"
#include "platform/CairoPtr.h"
#include "platform/Window.h"

namespace platform {
class SkinButtonWidget;
}

class CxSkinButton {
 public:
  // Button styles the owners pass (the low word picks the kind).
  static constexpr unsigned WS_CHILD = 0x40000000;
  static constexpr unsigned WS_VISIBLE = 0x10000000;
  static constexpr unsigned BS_AUTOCHECKBOX = 0x3;
  static constexpr unsigned BS_AUTORADIOBUTTON = 0x9;
  // System colours the drawing falls back on (COLORREF).
  static constexpr std::uint32_t kButtonFace = 0xF0F0F0;
  static constexpr std::uint32_t kButtonText = 0x000000;
  static constexpr std::uint32_t kButtonHighlight = 0xFFFFFF;
  static constexpr std::uint32_t kGrayText = 0x6D6D6D;

  using CommandHandler = std::function<void(int id)>;

  CxSkinButton();
  ~CxSkinButton();
  CxSkinButton(const CxSkinButton&) = delete;
  CxSkinButton& operator=(const CxSkinButton&) = delete;

  // Makes the button's window in the parent at rect (client coordinates). The style's low
  // word fixes the kind (auto check box, auto radio button, else push button); WS_VISIBLE
  // shows it. Buttons of one parent form one radio group. False when it exists already.
  bool Create(const std::string& caption, unsigned style, const platform::Rect& rect, platform::Window& parent,
              int id);
  bool Exists() const { return widget_ != nullptr; }
  void Destroy();
  int GetDlgCtrlID() const { return id_; }

  // The owner's command handler: called with the id when a click completes.
  void SetCommandHandler(CommandHandler handler) { onCommand_ = std::move(handler); }

  // Pixels of this colour (COLORREF) in images assigned afterwards become transparent and
  // click-through: the colour key of a colour-keyed parent.
  void SetTransparentColour(std::optional<std::uint32_t> colour) { transparentColour_ = colour; }

  // Takes the images over; a null bitmap is "none". A missing disabled image uses the normal
  // one. drawMode is clamped to 0..2 (0 natural size, 1 stretched, 2 tiled), the margin to 0
  // and up. A mask (key RGB(255, 0, 255) outside) becomes the button's shape; in mode 0 the
  // button then takes the mask's size.
  void AssignImages(package::Bitmap normal, package::Bitmap down, package::Bitmap over = {},
                    package::Bitmap disabled = {}, package::Bitmap focus = {}, package::Bitmap mask = {},
                    int drawMode = 1, int border = 0, int focusMargin = 0);

  // Every ';' of the address becomes '&'.
  void SetLinkUrl(const std::string& url);
  const std::string& LinkUrl() const { return linkUrl_; }
  void SetTipText(const std::string& utf8);
  const std::string& TipText() const { return tipText_; }
  // Returns the previous caption colour.
  std::uint32_t SetLabelColor(std::uint32_t colour);
  void SetWindowText(const std::string& utf8);
  const std::string& GetWindowText() const { return caption_; }
  // What assistive technology calls the button: its tip, else its caption, else this name
  // (what the owner's button does).
  void SetAccessibleFallback(const std::string& utf8);
  std::string AccessibleName() const;

  void SetCheck(bool checked);
  bool GetCheck() const { return state_.Checked(); }
  void EnableWindow(bool enabled);
  bool IsWindowEnabled() const { return state_.Enabled(); }

  // The owner's own values: the configured button type and a tag (the game window keeps the
  // index of the configured button there).
  void SetLinkType(std::uint8_t type) { linkType_ = type; }
  std::uint8_t LinkType() const { return linkType_; }
  void SetOwnerTag(int tag) { ownerTag_ = tag; }
  int OwnerTag() const { return ownerTag_; }

  void Show();
  void Hide();
  bool IsVisible() const;
  void MoveTo(const platform::Rect& rect);
  platform::Rect Geometry() const;
  void Redraw();

  // The part of the parent the button covers (its shape, moved to its place); empty when
  // hidden or not made.
  controls::Region ShapeInParent() const;

  const controls::SkinButtonState& State() const { return state_; }
  int DrawMode() const { return drawMode_; }
  int FocusMargin() const { return focusMargin_; }

 private:
  using Surface = platform::CairoSurfacePtr;

  Surface MakeSurface(const package::Bitmap& bitmap) const;
  void Act(const controls::SkinButtonState::Effects& effects);
  bool Contains(int x, int y) const;
  void UpdateShape();
  void UpdateAccessibleName();
  void Draw(cairo_t* cr, int width, int height);
  void PaintImage(cairo_t* cr, cairo_surface_t* image, int width, int height) const;

  std::unique_ptr<platform::SkinButtonWidget> widget_;
  controls::SkinButtonState state_;
  int id_ = 0;
  CommandHandler onCommand_;
  std::string linkUrl_;
  std::string tipText_;
  std::string caption_;
  std::string accessibleFallback_;
  std::uint32_t labelColour_ = kButtonText;
  std::optional<std::uint32_t> transparentColour_;
  Surface normal_, down_, over_, disabled_, focus_, maskAlpha_;
  package::Bitmap maskBitmap_;
  controls::Region shape_;  // in the button's coordinates; empty: the whole rectangle
  bool hasShape_ = false;
  int drawMode_ = 1;
  int border_ = 0;
  int focusMargin_ = 0;
  std::uint8_t linkType_ = 0;
  int ownerTag_ = 0;
  const platform::Window* parent_ = nullptr;
};
