#include <gtest/gtest.h>

#include "controls/CxSkinButton.h"
#include "game/GameButtonMeaning.h"

// What assistive technology calls a button: its tip, else its caption, else what it does.
TEST(GameButtonName, TipThenCaptionThenWhatTheButtonDoes) {
  CxSkinButton button;
  button.SetAccessibleFallback(game::GameButtonMeaning(5));
  EXPECT_EQ(button.AccessibleName(), "Close");
  button.SetWindowText("充值");
  EXPECT_EQ(button.AccessibleName(), "充值");
  button.SetTipText("充值中心");
  EXPECT_EQ(button.AccessibleName(), "充值中心");
  button.SetTipText("");
  EXPECT_EQ(button.AccessibleName(), "充值");
  // A type that does nothing in the game window has no meaning to fall back on.
  EXPECT_EQ(game::GameButtonMeaning(9), "");
}
