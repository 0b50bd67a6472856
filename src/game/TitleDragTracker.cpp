#include "game/TitleDragTracker.h"

namespace game {

std::optional<platform::Point> TitleDragTracker::OnMouseMove(int x, int y, bool onlyLeftHeld, bool movable,
                                                             int stripHeight) {
  if (onlyLeftHeld && movable && y < stripHeight && (x != last_.x || y != last_.y))
    return platform::Point{x - last_.x, y - last_.y};
  last_ = {x, y};
  return std::nullopt;
}

}  // namespace game
