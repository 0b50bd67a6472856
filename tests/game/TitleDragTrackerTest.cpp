#include "game/TitleDragTracker.h"

#include <gtest/gtest.h>

using game::TitleDragTracker;
using platform::Point;

TEST(TitleDragTracker, TheWindowFollowsFromTheGrabPoint) {
  TitleDragTracker drag;
  // Hovering sets the grab point; the press itself is no move.
  EXPECT_FALSE(drag.OnMouseMove(200, 10, false, true, 27));
  // Held over the strip: shift by the distance from the grab point, which stays put.
  EXPECT_EQ(drag.OnMouseMove(210, 14, true, true, 27), (Point{10, 4}));
  EXPECT_EQ(drag.OnMouseMove(190, 12, true, true, 27), (Point{-10, 2}));
  // Back at the grab point (the window has caught up): nothing to do.
  EXPECT_FALSE(drag.OnMouseMove(200, 10, true, true, 27));
}

TEST(TitleDragTracker, NoMoveWithoutTheLeftButtonAloneOrWhenNotMovable) {
  TitleDragTracker drag;
  EXPECT_FALSE(drag.OnMouseMove(100, 5, false, true, 27));
  EXPECT_FALSE(drag.OnMouseMove(120, 5, false, true, 27));  // another button or a modifier held
  EXPECT_FALSE(drag.OnMouseMove(140, 5, true, false, 27));  // maximised or full screen
  EXPECT_FALSE(drag.OnMouseMove(150, 30, true, true, 27));  // below the strip
  // Each of those set a new grab point: the last one, (150, 30).
  EXPECT_EQ(drag.OnMouseMove(160, 20, true, true, 27), (Point{10, -10}));
}
