/*
 * Tracks a title-strip drag: OnPress records the pointer and the window origin, and each later
 * move gives the origin that keeps that offset.
 */
#include "game/TitleDragTracker.h"

namespace game {

bool TitleDragTracker::OnPress(bool onWindowItself, int clientY, platform::Point screen,
                               platform::Point windowOrigin, bool movable, int stripHeight) {
  dragging_ = onWindowItself && movable && clientY >= 0 && clientY < stripHeight;
  if (dragging_) {
    grab_ = screen;
    originAtGrab_ = windowOrigin;
    last_ = windowOrigin;
  }
  return dragging_;
}

std::optional<platform::Point> TitleDragTracker::OnMouseMove(platform::Point screen, bool onlyLeftHeld,
                                                             bool movable) {
  if (!dragging_) return std::nullopt;
  if (!onlyLeftHeld || !movable) {
    dragging_ = false;
    return std::nullopt;
  }
  // Example: grabbed at (500,20) with the window at (400,0), a move to (530,25) gives (430,5).
  const platform::Point target{originAtGrab_.x + screen.x - grab_.x, originAtGrab_.y + screen.y - grab_.y};
  // A move that lands on the origin last asked for yields nothing, so the window is not moved to
  // the same place twice.
  if (target == last_) return std::nullopt;
  last_ = target;
  return target;
}

}  // namespace game
