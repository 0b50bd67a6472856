#include "game/TitleDragTracker.h"

#include <gtest/gtest.h>

using game::TitleDragTracker;
using platform::Point;

TEST(TitleDragTracker, TheWindowKeepsItsOffsetFromThePointerInScreenCoordinates) {
  TitleDragTracker drag;
  // Pressed at client y 12 on the strip, screen (500, 212), window at (380, 200).
  ASSERT_TRUE(drag.OnPress(true, 12, {500, 212}, {380, 200}, true, 27));
  EXPECT_EQ(drag.OnMouseMove({560, 212}, true, true), (Point{440, 200}));
  // Far from the strip, even over a child, the window still follows the pointer.
  EXPECT_EQ(drag.OnMouseMove({440, 600}, true, true), (Point{320, 588}));
  EXPECT_FALSE(drag.OnMouseMove({440, 600}, true, true));  // no change, no move
  drag.OnRelease();
  EXPECT_FALSE(drag.OnMouseMove({700, 700}, true, true));
}

TEST(TitleDragTracker, OnlyALeftPressOnTheStripItselfStartsADrag) {
  struct Case {
    const char* what;
    bool onWindowItself;
    int clientY;
    bool movable;
  };
  const Case cases[] = {
      {"on a child (a strip button, the page)", false, 12, true},
      {"below the strip", true, 27, true},
      {"above the window (a stray point)", true, -1, true},
      {"maximised or full screen", true, 12, false},
  };
  for (const Case& c : cases) {
    TitleDragTracker drag;
    EXPECT_FALSE(drag.OnPress(c.onWindowItself, c.clientY, {500, 212}, {380, 200}, c.movable, 27)) << c.what;
    EXPECT_FALSE(drag.OnMouseMove({560, 272}, true, true)) << c.what;
  }
}

TEST(TitleDragTracker, AMoveWithoutTheLeftButtonAloneOrAWindowThatCannotMoveEndsTheDrag) {
  for (const bool onlyLeft : {false, true}) {
    TitleDragTracker drag;
    ASSERT_TRUE(drag.OnPress(true, 5, {100, 105}, {0, 100}, true, 27));
    // Another button or a modifier held, or the window maximised during the drag.
    EXPECT_FALSE(drag.OnMouseMove({150, 105}, onlyLeft, !onlyLeft));
    EXPECT_FALSE(drag.Dragging());
    EXPECT_FALSE(drag.OnMouseMove({170, 105}, true, true));
  }
}
