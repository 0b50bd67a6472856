#pragma once
// Moving the game window by its title strip. A drag starts only from a press of the left
// button on the strip itself (not on a button or the page) while the window can move, and
// follows the pointer in screen coordinates: the window keeps the offset it had from the
// pointer at the press, wherever the pointer goes, until the button comes up. Positions taken
// from a child's events are never mixed with the window's own.
#include <optional>

#include "platform/Window.h"

namespace game {

class TitleDragTracker {
 public:
  // A left press at client y on the window itself (no child under the pointer), at a screen
  // point, with the window's origin at that time. `movable`: neither maximised nor full
  // screen. True when the press starts a drag.
  bool OnPress(bool onWindowItself, int clientY, platform::Point screen, platform::Point windowOrigin, bool movable,
               int stripHeight);
  // A move at a screen point. Returns the window's new origin, or nothing; a move without
  // the left button alone (another button, a modifier, or a release that never came) ends
  // the drag.
  std::optional<platform::Point> OnMouseMove(platform::Point screen, bool onlyLeftHeld, bool movable);
  void OnRelease() { dragging_ = false; }
  bool Dragging() const { return dragging_; }

 private:
  bool dragging_ = false;
  platform::Point grab_;          // the pointer at the press
  platform::Point originAtGrab_;  // the window at the press
  platform::Point last_;          // the origin last asked for
};

}  // namespace game
