#include "game/GameFrameGeometry.h"

#include <gtest/gtest.h>

using namespace game;
using configuration::EdgeSlot;
using platform::Rect;

namespace {

// The packaged skin's frame: 27-pixel title strip, 3-pixel borders, corners as wide as the
// borders (the top corners as high as the strip).
GameFrameGeometry PackagedFrame() {
  GameFrameGeometry g;
  g.edgeWidth = {3, 10, 3, 3, 3, 3, 10, 3};
  g.edgeHeight = {27, 27, 27, 10, 10, 3, 3, 3};
  return g;
}

// A frame whose eight pieces all differ, so a piece put in another's place shows.
GameFrameGeometry UnevenFrame() {
  GameFrameGeometry g;
  g.edgeWidth = {5, 1, 7, 4, 6, 8, 1, 9};
  g.edgeHeight = {20, 22, 24, 1, 1, 11, 3, 13};
  return g;
}

}  // namespace

TEST(GameFrameGeometry, HitTestZonesAndBoundaryPixels) {
  const GameFrameGeometry g = PackagedFrame();
  const Bounds w{100, 50, 900, 650};  // right and bottom one past the last pixel
  struct Case {
    int x, y, expected;
  } cases[] = {
      {103, 77, HTTOPLEFT},      // x = L + w0 and y = T + h0: still the corner
      {100, 50, HTTOPLEFT},
      {104, 60, HTCLIENT},       // the title strip itself is client area (dragged, not sized)
      {500, 50, HTCLIENT},       // no HTTOP: the top edge is the title strip
      {897, 77, HTTOPRIGHT},     // R - w2
      {899, 50, HTTOPRIGHT},
      {103, 647, HTBOTTOMLEFT},  // B - h5
      {897, 647, HTBOTTOMRIGHT},
      {103, 300, HTLEFT},        // the left zone is w3 + 1 pixels wide: L ... L + w3
      {104, 300, HTCLIENT},
      {896, 300, HTCLIENT},      // the right zone is w4 pixels: R - w4 ... R - 1
      {897, 300, HTRIGHT},
      {500, 647, HTBOTTOM},      // y = B - h6
      {500, 646, HTCLIENT},      // y = B - h6 - 1
      {500, 649, HTBOTTOM},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(g.HitTest({c.x, c.y}, w, false, false), c.expected) << c.x << "," << c.y;
    // Maximised or full screen, every point is client area: no resizing, no moving.
    EXPECT_EQ(g.HitTest({c.x, c.y}, w, true, false), HTCLIENT);
    EXPECT_EQ(g.HitTest({c.x, c.y}, w, false, true), HTCLIENT);
  }
}

TEST(GameFrameGeometry, HitTestCornersUseTheirOwnPieceSizes) {
  const GameFrameGeometry g = UnevenFrame();
  const Bounds w{0, 0, 200, 100};
  EXPECT_EQ(g.HitTest({5, 20}, w, false, false), HTTOPLEFT);
  EXPECT_EQ(g.HitTest({6, 20}, w, false, false), HTCLIENT);   // past w0, past w3
  EXPECT_EQ(g.HitTest({193, 24}, w, false, false), HTTOPRIGHT);
  EXPECT_EQ(g.HitTest({192, 24}, w, false, false), HTCLIENT);  // before R - w2, before R - w4
  EXPECT_EQ(g.HitTest({8, 89}, w, false, false), HTBOTTOMLEFT);
  EXPECT_EQ(g.HitTest({8, 88}, w, false, false), HTCLIENT);
  EXPECT_EQ(g.HitTest({191, 87}, w, false, false), HTBOTTOMRIGHT);
  EXPECT_EQ(g.HitTest({194, 86}, w, false, false), HTRIGHT);
}

TEST(GameFrameGeometry, BrowserFillsTheInsideOfTheFrame) {
  const GameFrameGeometry g = PackagedFrame();
  EXPECT_EQ(g.BrowserRect(1024, 768, false), (Rect{3, 27, 1018, 738}));
  EXPECT_EQ(g.BrowserRect(1024, 768, true), (Rect{0, 27, 1024, 741}));
  const GameFrameGeometry u = UnevenFrame();
  EXPECT_EQ(u.BrowserRect(200, 100, false), (Rect{4, 22, 200 - 4 - 6, 100 - 22 - 3}));
}

TEST(GameFrameGeometry, ButtonsCountFromTheInnerEdgeOfTheRightBorder) {
  const GameFrameGeometry g = PackagedFrame();
  configuration::GameButtonDef close;
  close.x = -30;
  close.y = 2;
  configuration::SpriteDef sprite;
  sprite.width = 27;
  sprite.height = 19;
  EXPECT_EQ(g.ButtonRect(1000, close, sprite, false), (Rect{967, 2, 27, 19}));
  EXPECT_EQ(g.ButtonRect(1000, close, sprite, true), (Rect{970, 2, 27, 19}));
  configuration::GameButtonDef atZero;  // x 0: starts at the border's inner edge, outside the window
  EXPECT_EQ(g.ButtonRect(1000, atZero, sprite, false).x, 997);
}

TEST(GameFrameGeometry, PaintPiecesByState) {
  const GameFrameGeometry g = UnevenFrame();
  std::array<bool, 8> all;
  all.fill(true);
  const int W = 200, H = 100;
  const std::vector<FramePiece> normal = {
      {configuration::EdgeTopLeft, {0, 0, 5, 20}},
      {configuration::EdgeTopRight, {193, 0, 7, 24}},
      {configuration::EdgeTop, {7, 0, 200 - 7 - 5, 22}},  // starts after the top-RIGHT corner's width
      {configuration::EdgeLeft, {0, 20, 4, 100 - 11 - 20}},
      {configuration::EdgeRight, {194, 24, 6, 100 - 13 - 24}},
      {configuration::EdgeBottomLeft, {0, 89, 8, 11}},
      {configuration::EdgeBottomRight, {191, 87, 9, 13}},
      {configuration::EdgeBottom, {9, 97, 200 - 9 - 8, 3}},  // after the bottom-RIGHT corner's width
  };
  EXPECT_EQ(g.PaintPieces(W, H, false, false, all), normal);
  EXPECT_EQ(g.PaintPieces(W, H, true, false, all), (std::vector<FramePiece>{{configuration::EdgeTop, {0, 0, 200, 22}}}));
  EXPECT_TRUE(g.PaintPieces(W, H, false, true, all).empty());
  EXPECT_TRUE(g.PaintPieces(W, H, true, true, all).empty());

  std::array<bool, 8> some = all;
  some[configuration::EdgeTop] = false;
  some[configuration::EdgeBottomLeft] = false;
  std::vector<FramePiece> expected = normal;
  std::erase_if(expected, [](const FramePiece& p) {
    return p.slot == configuration::EdgeTop || p.slot == configuration::EdgeBottomLeft;
  });
  EXPECT_EQ(g.PaintPieces(W, H, false, false, some), expected);
  EXPECT_TRUE(g.PaintPieces(W, H, true, false, some).empty());
}

TEST(GameFrameGeometry, TitleStripForDoubleClicksIsStrictlyInside) {
  const GameFrameGeometry g = PackagedFrame();
  EXPECT_FALSE(g.OnTitleStrip(100, 100));
  EXPECT_TRUE(g.OnTitleStrip(101, 100));
  EXPECT_TRUE(g.OnTitleStrip(126, 100));
  EXPECT_FALSE(g.OnTitleStrip(127, 100));
}

TEST(GameFrameGeometry, SizingCommandsFollowTheHitCode) {
  const struct {
    int hit;
    unsigned command;
    platform::ResizeEdge edge;
  } cases[] = {
      {HTLEFT, 0xF001, platform::ResizeEdge::Left},
      {HTRIGHT, 0xF002, platform::ResizeEdge::Right},
      {HTTOP, 0xF003, platform::ResizeEdge::Top},
      {HTTOPLEFT, 0xF004, platform::ResizeEdge::TopLeft},
      {HTTOPRIGHT, 0xF005, platform::ResizeEdge::TopRight},
      {HTBOTTOM, 0xF006, platform::ResizeEdge::Bottom},
      {HTBOTTOMLEFT, 0xF007, platform::ResizeEdge::BottomLeft},
      {HTBOTTOMRIGHT, 0xF008, platform::ResizeEdge::BottomRight},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(SizeCommandForHitCode(c.hit), c.command) << c.hit;
    EXPECT_EQ(ResizeEdgeForSizeCommand(c.command), c.edge);
  }
  for (int other : {0, HTCLIENT, 2, 9, 18, -1}) EXPECT_FALSE(SizeCommandForHitCode(other)) << other;
}

TEST(GameFrameGeometry, FirstRestoreRectangle) {
  // Centred on the work area's size.
  EXPECT_EQ(FirstRestoreRect({0, 0, 1280, 770}, 1000, 600), (Rect{140, 85, 1000, 600}));
  // A work area smaller than the minimum: the full configured size, at 0 where the centring
  // offset would be negative.
  EXPECT_EQ(FirstRestoreRect({0, 0, 800, 500}, 1000, 600), (Rect{0, 0, 1000, 600}));
  EXPECT_EQ(FirstRestoreRect({0, 0, 1280, 500}, 1000, 600), (Rect{140, 0, 1000, 600}));
  // A work area not at (0, 0) (panel on the left or top): centred by size, not offset.
  EXPECT_EQ(FirstRestoreRect({60, 30, 1280, 800}, 1000, 600), (Rect{110, 85, 1000, 600}));
  // Halves are truncated.
  EXPECT_EQ(FirstRestoreRect({0, 0, 1001, 603}, 1000, 600), (Rect{0, 1, 1000, 600}));
}

TEST(GameFrameGeometry, MinimumTrackSizeIsClampedToTheWorkArea) {
  EXPECT_EQ(MinimumTrackSize({0, 0, 1280, 770}, 1000, 600), (TrackSize{1000, 600}));
  EXPECT_EQ(MinimumTrackSize({0, 0, 800, 500}, 1000, 600), (TrackSize{800, 500}));
  EXPECT_EQ(MinimumTrackSize({100, 40, 1280, 560}, 1000, 600), (TrackSize{1000, 520}));

  const TrackSize minimum{1000, 600};
  EXPECT_EQ(ApplyMinimumSize({10, 20, 500, 300}, minimum), (Bounds{10, 20, 1010, 620}));
  EXPECT_EQ(ApplyMinimumSize({10, 20, 1200, 300}, minimum), (Bounds{10, 20, 1200, 620}));
  EXPECT_EQ(ApplyMinimumSize({10, 20, 1200, 900}, minimum), (Bounds{10, 20, 1200, 900}));
}
