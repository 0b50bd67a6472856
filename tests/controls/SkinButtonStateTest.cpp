// The skin button's behaviour without a window: what it shows and does for each event.
#include <gtest/gtest.h>

#include <vector>

#include "controls/CxSkinButton.h"
#include "controls/ShapeRegions.h"
#include "controls/SkinButtonState.h"
#include "package/Bitmap.h"

using controls::AvailableImages;
using controls::ButtonKind;
using controls::Face;
using controls::SkinButtonGroup;
using controls::SkinButtonState;

namespace {

// Every image is available. By the tests below, the second to fifth flags mark the down, over,
// disabled and focus images.
const AvailableImages kAllImages{true, true, true, true, true};

// Tally sums the effects of a run of events, so a test checks totals rather than each step's
// return. Each flag adds 0 or 1.
struct Tally {
  int opens = 0;
  int clicks = 0;
  void Add(const SkinButtonState::Effects& effects) {
    opens += effects.openLink;
    clicks += effects.click;
  }
};

}  // namespace

// With no focus image the released button shows Normal. With all images it shows Focus, because
// the press gave it focus.
TEST(SkinButtonState, HeldButtonFollowsTheCursorAndNeverShowsTheOverImage) {
  SkinButtonState button;
  const AvailableImages images{true, true, true, true, false};  // no focus image
  Tally tally;
  tally.Add(button.MouseMove(true));
  EXPECT_EQ(button.FaceToDraw(images), Face::Over);

  tally.Add(button.Press());
  EXPECT_EQ(button.FaceToDraw(images), Face::Down);
  tally.Add(button.MouseMove(true));  // still over it, still held
  EXPECT_EQ(button.FaceToDraw(images), Face::Down);
  tally.Add(button.MouseMove(false));  // dragged off
  EXPECT_EQ(button.FaceToDraw(images), Face::Normal);
  tally.Add(button.MouseMove(true));  // and back
  EXPECT_EQ(button.FaceToDraw(images), Face::Down);

  tally.Add(button.Release(true));
  // openLink comes from Press, so one press gives one open even if the release comes later or
  // elsewhere.
  EXPECT_EQ(tally.opens, 1);  // on the press, not the release
  EXPECT_EQ(tally.clicks, 1);
  EXPECT_FALSE(button.MouseDown());
  EXPECT_EQ(button.FaceToDraw(images), Face::Normal);
  EXPECT_EQ(button.FaceToDraw(kAllImages), Face::Focus);  // pressing focused it
  tally.Add(button.MouseMove(true));
  EXPECT_EQ(button.FaceToDraw(images), Face::Over);
}

// Dragging off and releasing elsewhere clears the push without a click, but the open from the
// press is already counted.
TEST(SkinButtonState, ReleaseOffTheButtonSendsNoClick) {
  SkinButtonState button;
  Tally tally;
  tally.Add(button.Press());
  tally.Add(button.MouseMove(false));
  tally.Add(button.Release(false));
  EXPECT_EQ(tally.clicks, 0);
  EXPECT_EQ(tally.opens, 1);
  EXPECT_FALSE(button.Pushed());
}

TEST(SkinButtonState, DoubleClickIsTwoPressesAndOpensTwice) {
  SkinButtonState button;
  Tally tally;
  for (int i = 0; i < 2; ++i) {
    tally.Add(button.Press());
    tally.Add(button.Release(true));
  }
  EXPECT_EQ(tally.opens, 2);
  EXPECT_EQ(tally.clicks, 2);
}

// FocusLost drops the held state, so the later Release(true) finds no press to finish and sends no
// click.
TEST(SkinButtonState, LosingFocusWhileHeldReleasesWithoutClick) {
  SkinButtonState button;
  Tally tally;
  tally.Add(button.Press());
  tally.Add(button.FocusLost());
  EXPECT_FALSE(button.MouseDown());
  tally.Add(button.Release(true));
  EXPECT_EQ(tally.clicks, 0);
  EXPECT_EQ(button.FaceToDraw(kAllImages), Face::Normal);
}

// The space bar clicks like the mouse but never sets openLink, so opens stays 0.
TEST(SkinButtonState, SpaceBarPushesAndClicks) {
  SkinButtonState button;
  Tally tally;
  tally.Add(button.SpaceDown());
  EXPECT_EQ(button.FaceToDraw(kAllImages), Face::Down);
  tally.Add(button.SpaceUp());
  EXPECT_EQ(tally.clicks, 1);
  EXPECT_EQ(tally.opens, 0);
}

// Only the low word of the style is looked at. For example, 0x00030000 has a low word of 0 and
// gives Push.
TEST(SkinButtonState, KindComesFromTheStyle) {
  const struct {
    unsigned style;
    ButtonKind kind;
  } cases[] = {
      {0x50000000, ButtonKind::Push},
      {0x50000003, ButtonKind::CheckBox},
      {0x50000009, ButtonKind::Radio},
      {0x5000000B, ButtonKind::CheckBox},  // owner-draw bits contain the check-box pattern
      {0x00030000, ButtonKind::Push},      // only the low word counts
  };
  // Streaming the style in hex labels whichever case fails.
  for (const auto& c : cases) EXPECT_EQ(controls::KindFromStyle(c.style), c.kind) << std::hex << c.style;
}

// A push button ignores both SetCheck and a full click; Checked stays false.
TEST(SkinButtonState, PushButtonIsNeverChecked) {
  SkinButtonState button(ButtonKind::Push);
  button.SetCheck(true);
  EXPECT_FALSE(button.Checked());
  button.Press();
  button.Release(true);
  EXPECT_FALSE(button.Checked());
}

// A check box toggles only on a release over it, and when checked it draws the Down face.
// SpaceDown toggles at once, with no SpaceUp needed.
TEST(SkinButtonState, CheckBoxTogglesOnReleaseOverItAndShowsTheDownImage) {
  SkinButtonState box(ButtonKind::CheckBox);
  box.Press();
  box.Release(true);
  EXPECT_TRUE(box.Checked());
  EXPECT_EQ(box.FaceToDraw(kAllImages), Face::Down);
  box.Press();
  box.Release(false);  // released elsewhere: unchanged
  EXPECT_TRUE(box.Checked());
  box.Press();
  box.Release(true);
  EXPECT_FALSE(box.Checked());
  box.SpaceDown();
  EXPECT_TRUE(box.Checked());
}

// Checking a radio unchecks every other member of its group, the check box included, but not
// buttons outside the group. first's changed callback fires once, when it is unchecked.
TEST(SkinButtonState, CheckingARadioButtonUnchecksTheRestOfItsGroup) {
  SkinButtonGroup group;
  SkinButtonState first(ButtonKind::Radio), second(ButtonKind::Radio), box(ButtonKind::CheckBox);
  SkinButtonState elsewhere(ButtonKind::Radio);  // in no group
  int redrawsOfFirst = 0;
  first.SetChangedCallback([&] { ++redrawsOfFirst; });
  group.Add(first);
  group.Add(second);
  group.Add(box);

  first.SetCheck(true);
  box.SetCheck(true);
  elsewhere.SetCheck(true);
  second.Press();
  second.Release(true);
  EXPECT_TRUE(second.Checked());
  EXPECT_FALSE(first.Checked());
  EXPECT_FALSE(box.Checked());
  EXPECT_TRUE(elsewhere.Checked());
  EXPECT_EQ(redrawsOfFirst, 1);

  // Checking an already checked radio changes nothing, so no redraw reaches first.
  second.SetCheck(true);  // checking again leaves the others alone
  EXPECT_EQ(redrawsOfFirst, 1);
}

// A missing over image falls back to Normal. A missing down or disabled image, or an empty set,
// gives the Plain face.
TEST(SkinButtonState, MissingImagesFallBackToThePlainFace) {
  SkinButtonState button;
  EXPECT_EQ(button.FaceToDraw({}), Face::Plain);
  button.MouseMove(true);
  EXPECT_EQ(button.FaceToDraw({true, true, false, true, false}), Face::Normal);  // no over image
  button.Press();
  EXPECT_EQ(button.FaceToDraw({true, false, true, true, true}), Face::Plain);  // no down image
  button.Release(true);
  button.SetEnabled(false);
  EXPECT_EQ(button.FaceToDraw(kAllImages), Face::Disabled);
  EXPECT_EQ(button.FaceToDraw({true, true, true, false, true}), Face::Plain);
}

// Draw mode is clamped into 0..2, and the focus margin to at least 0.
TEST(SkinButtonState, DrawModeAndMarginAreClamped) {
  const struct {
    int given, mode;
  } modes[] = {{-4, 0}, {0, 0}, {1, 1}, {2, 2}, {5, 2}};
  for (const auto& c : modes) EXPECT_EQ(controls::ClampDrawMode(c.given), c.mode) << c.given;
  const struct {
    int given, margin;
  } margins[] = {{-3, 0}, {0, 0}, {4, 4}};
  for (const auto& c : margins) EXPECT_EQ(controls::ClampFocusMargin(c.given), c.margin) << c.given;

  // The button applies them, and a missing disabled image becomes the normal one.
  CxSkinButton button;
  package::Bitmap normal(2, 2, 24, false);
  // Only the normal image is given. The draw mode 5 and the margin -3 come back clamped to 2 and
  // 0.
  button.AssignImages(std::move(normal), {}, {}, {}, {}, {}, 5, 0, -3);
  EXPECT_EQ(button.DrawMode(), 2);
  EXPECT_EQ(button.FocusMargin(), 0);
}

TEST(CxSkinButton, LinkAddressTurnsEverySemicolonIntoAnAmpersand) {
  CxSkinButton button;
  button.SetLinkUrl("https://example.test/a?x=1;y=2;z=3");
  EXPECT_EQ(button.LinkUrl(), "https://example.test/a?x=1&y=2&z=3");
  // SetLabelColor returns the previous colour, which starts as kButtonText.
  EXPECT_EQ(button.SetLabelColor(0x0000FF), CxSkinButton::kButtonText);
  EXPECT_EQ(button.SetLabelColor(0x00FF00), 0x0000FFu);
}

// Key-coloured pixels are left out, and each run is {x, y, width, height}. Row 0 keeps x=1..2 as
// {1,0,2,1}; row 1 gives {0,1,1,1}, and {2,1,2,1} closed at the row end.
TEST(ShapeRegions, MaskRunsExcludeTheKeyColourAndCloseAtTheRowEnd) {
  // 4 x 2, 24-bit: row 0 = key, black, black, key; row 1 = white, key, white, white.
  package::Bitmap mask(4, 2, 24, false);
  // Each 24-bit pixel is three bytes, stored blue, green, red.
  auto put = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint8_t* pixel = mask.Row(y) + x * 3;
    pixel[0] = b;
    pixel[1] = g;
    pixel[2] = r;
  };
  put(0, 0, 255, 0, 255);
  put(3, 0, 255, 0, 255);
  put(0, 1, 255, 255, 255);
  put(1, 1, 255, 0, 255);
  put(2, 1, 255, 255, 255);
  put(3, 1, 255, 255, 255);
  const controls::Region expected{{1, 0, 2, 1}, {0, 1, 1, 1}, {2, 1, 2, 1}};
  EXPECT_EQ(controls::RegionFromMask(mask), expected);
}

// The high byte of each word is its alpha, and only alpha 0 is dropped. Alpha 1 at x=1 is kept and
// 0x00FFFFFF at x=3 is dropped, giving {1,0,2,1}.
TEST(ShapeRegions, AlphaRunsKeepEveryPixelThatIsNotFullyTransparent) {
  const std::uint32_t pixels[] = {0x00000000, 0x01000000, 0xFF102030, 0x00FFFFFF,  //
                                  0x80404040, 0x00000000, 0x00000000, 0xFF000000};
  const controls::Region expected{{1, 0, 2, 1}, {0, 1, 1, 1}, {3, 1, 1, 1}};
  EXPECT_EQ(controls::RegionFromAlpha(reinterpret_cast<const std::uint8_t*>(pixels), 4, 2, 16), expected);
  // Null pixel data gives an empty region.
  EXPECT_TRUE(controls::RegionFromAlpha(nullptr, 4, 2, 16).empty());
  // A stride of 8 is shorter than four 4-byte pixels, so the region comes back empty.
  EXPECT_TRUE(controls::RegionFromAlpha(reinterpret_cast<const std::uint8_t*>(pixels), 4, 2, 8).empty());
}
