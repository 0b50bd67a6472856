#pragma once
// Moving the game window by its title strip. The window follows the mouse while the left
// button alone is held over the strip: each move seen there shifts the window by the move's
// distance from the grab point, which stays where the button went down. Moves seen anywhere
// else (or without the button) only set a new grab point. The mouse is not captured.
#include <optional>

#include "platform/Window.h"

namespace game {

class TitleDragTracker {
 public:
  // A mouse move at client point (x, y). Returns how far to shift the window, or nothing.
  // `movable`: neither maximised nor full screen.
  std::optional<platform::Point> OnMouseMove(int x, int y, bool onlyLeftHeld, bool movable, int stripHeight);

 private:
  platform::Point last_;
};

}  // namespace game
