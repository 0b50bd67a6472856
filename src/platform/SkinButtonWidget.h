#pragma once
// The window of a skin button: a custom-drawn child widget of one of our windows. It draws
// nothing of its own; it hands its drawing and its pointer, key and focus events to its
// owner (the skin button), which decides what they mean.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/GObjectPtr.h"
#include "platform/Window.h"

namespace platform {

class SkinButtonWidget {
 public:
  struct Handlers {
    std::function<void(cairo_t* cr, int width, int height)> draw;
    // Left-button presses and releases in the widget's coordinates. While the button is held
    // the widget keeps receiving moves and the release wherever the cursor goes. A double
    // click arrives as its two presses.
    std::function<void(const MouseEvent&)> press;
    std::function<void(const MouseEvent&)> release;
    std::function<void(const MouseEvent&)> motion;
    std::function<void()> leave;
    std::function<void(bool gained)> focus;
    // Key presses and releases with their Windows virtual-key codes; true: handled.
    std::function<bool(unsigned keyCode, bool down)> key;
    // Whether a point of the widget belongs to the button's shape; presses outside it go on
    // to the parent window. Unset: the whole rectangle.
    std::function<bool(int x, int y)> hitTest;
  };

  SkinButtonWidget(Window& parent, const Rect& rect, Handlers handlers);
  ~SkinButtonWidget();
  SkinButtonWidget(const SkinButtonWidget&) = delete;
  SkinButtonWidget& operator=(const SkinButtonWidget&) = delete;

  void Show();
  void Hide();
  bool IsVisible() const;
  void MoveTo(const Rect& rect);  // in the parent's client coordinates
  Rect Geometry() const { return rect_; }
  void Redraw();
  void SetSensitive(bool sensitive);
  void SetTooltip(const std::string& utf8);
  // The name assistive technology reads for the button (its role is a push button).
  void SetAccessibleName(const std::string& utf8);
  void GrabFocus();
  Window& Parent() const { return parent_; }
  GtkWidget* Native() const { return widget_.get(); }

  // The caption: one line centred in rect, clipped to it, in the desktop's interface font
  // (what menus use), in a COLORREF colour.
  static void DrawCaption(cairo_t* cr, const Rect& rect, const std::string& utf8, std::uint32_t colour);

 private:
  friend struct SkinButtonSignals;
  Window& parent_;
  GObjectPtr<GtkWidget> widget_;
  Rect rect_;
  Handlers handlers_;
};

}  // namespace platform
