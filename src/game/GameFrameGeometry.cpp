/*
 * Lays out the skinned frame from per-slot edge widths and heights: which zone a point hits, and
 * where the browser, buttons and frame pieces go. It also derives the sizing command and first
 * placement from the work area. Maximised keeps only the top strip, and full screen drops the
 * frame entirely. A sizing hit code goes through SizeCommandForHitCode and then
 * ResizeEdgeForSizeCommand to become a platform resize edge.
 */
#include "game/GameFrameGeometry.h"

#include <algorithm>

namespace game {

using namespace configuration;

int GameFrameGeometry::HitTest(platform::Point p, const Bounds& w, bool maximised, bool fullScreen) const {
  // A maximised or full-screen window cannot be resized, so every point counts as client.
  if (fullScreen || maximised) return HTCLIENT;
  const auto& ew = edgeWidth;
  const auto& eh = edgeHeight;
  // Corners are tested before sides so that a point in a corner square sizes diagonally. The <=
  // and >= comparisons put the boundary pixel in the edge. There is no top-edge zone: a point in
  // the top strip between the corners falls to HTCLIENT.
  if (p.x <= w.left + ew[EdgeTopLeft] && p.y <= w.top + eh[EdgeTopLeft]) return HTTOPLEFT;
  if (p.x >= w.right - ew[EdgeTopRight] && p.y <= w.top + eh[EdgeTopRight]) return HTTOPRIGHT;
  if (p.x <= w.left + ew[EdgeBottomLeft] && p.y >= w.bottom - eh[EdgeBottomLeft]) return HTBOTTOMLEFT;
  if (p.x >= w.right - ew[EdgeBottomRight] && p.y >= w.bottom - eh[EdgeBottomRight]) return HTBOTTOMRIGHT;
  if (p.x <= w.left + ew[EdgeLeft]) return HTLEFT;
  if (p.x >= w.right - ew[EdgeRight]) return HTRIGHT;
  // The comparison is strict, so the row exactly at bottom minus the bottom height already counts
  // as HTBOTTOM.
  if (p.y < w.bottom - eh[EdgeBottom]) return HTCLIENT;
  return HTBOTTOM;
}

platform::Rect GameFrameGeometry::BrowserRect(int width, int height, bool maximised) const {
  const int top = edgeHeight[EdgeTop];
  if (maximised) return {0, top, width, height - top};
  const int left = edgeWidth[EdgeLeft];
  const int right = edgeWidth[EdgeRight];
  // For example, width 800 with left 4 and right 4 gives a 792-wide browser starting at x 4.
  return {left, top, width - left - right, height - top - edgeHeight[EdgeBottom]};
}

platform::Rect GameFrameGeometry::ButtonRect(int width, const GameButtonDef& button, const SpriteDef& sprite,
                                             bool maximised) const {
  // button.x is measured from the window's right side. An x of -60 on an 800-wide window gives
  // 740, then moves further left by the right edge's width unless maximised.
  int x = width + button.x;
  if (!maximised) x -= edgeWidth[EdgeRight];
  return {x, button.y, sprite.width, sprite.height};
}

std::vector<FramePiece> GameFrameGeometry::PaintPieces(int W, int H, bool maximised, bool fullScreen,
                                                       const std::array<bool, 8>& hasImage) const {
  std::vector<FramePiece> pieces;
  if (fullScreen) return pieces;
  const auto& w = edgeWidth;
  const auto& h = edgeHeight;
  auto add = [&](EdgeSlot slot, platform::Rect rect) {
    // Slots without an image are skipped, so a skin may leave out any piece.
    if (hasImage[slot]) pieces.push_back({slot, rect});
  };
  if (maximised) {
    add(EdgeTop, {0, 0, W, h[EdgeTop]});
    return pieces;
  }
  // The top edge starts after the top-right corner's width and the bottom edge after the
  // bottom-right corner's: the skins are drawn for exactly this placement.
  add(EdgeTopLeft, {0, 0, w[EdgeTopLeft], h[EdgeTopLeft]});
  add(EdgeTopRight, {W - w[EdgeTopRight], 0, w[EdgeTopRight], h[EdgeTopRight]});
  // For example, W 800, top-left width 10 and top-right width 12 place the top edge at x 12 with
  // width 778.
  add(EdgeTop, {w[EdgeTopRight], 0, W - w[EdgeTopRight] - w[EdgeTopLeft], h[EdgeTop]});
  // The side spans the height left between its two corners' heights.
  add(EdgeLeft, {0, h[EdgeTopLeft], w[EdgeLeft], H - h[EdgeBottomLeft] - h[EdgeTopLeft]});
  add(EdgeRight, {W - w[EdgeRight], h[EdgeTopRight], w[EdgeRight], H - h[EdgeBottomRight] - h[EdgeTopRight]});
  add(EdgeBottomLeft, {0, H - h[EdgeBottomLeft], w[EdgeBottomLeft], h[EdgeBottomLeft]});
  add(EdgeBottomRight, {W - w[EdgeBottomRight], H - h[EdgeBottomRight], w[EdgeBottomRight], h[EdgeBottomRight]});
  add(EdgeBottom, {w[EdgeBottomRight], H - h[EdgeBottom], W - w[EdgeBottomRight] - w[EdgeBottomLeft], h[EdgeBottom]});
  return pieces;
}

bool GameFrameGeometry::OnTitleStrip(int screenY, int windowTop) const {
  // Both ends are strict, so the window's first row and the row at the strip's height are off the
  // strip.
  return screenY > windowTop && screenY < windowTop + edgeHeight[EdgeTop];
}

std::optional<unsigned> SizeCommandForHitCode(int hitCode) {
  // Only the eight sizing hit codes from HTLEFT to HTBOTTOMRIGHT map. HTLEFT gives SC_SIZE + 1 and
  // each following code adds one.
  if (hitCode < HTLEFT || hitCode > HTBOTTOMRIGHT) return std::nullopt;
  return SC_SIZE + static_cast<unsigned>(hitCode - HTLEFT + 1);
}

platform::ResizeEdge ResizeEdgeForSizeCommand(unsigned command) {
  // ResizeEdge lists the edges in the order of the sizing command's edge numbers.
  return static_cast<platform::ResizeEdge>(command - SC_SIZE - 1);
}

platform::Rect FirstRestoreRect(const Bounds& workArea, int minWidth, int minHeight) {
  // Centres the minimum-size rectangle in the work area's slack, clamped at 0. A 1920-wide area
  // with minWidth 1000 gives x 460.
  const int x = std::max(0, (workArea.right - minWidth - workArea.left) / 2);
  const int y = std::max(0, (workArea.bottom - minHeight - workArea.top) / 2);
  return {x, y, minWidth, minHeight};
}

TrackSize MinimumTrackSize(const Bounds& workArea, int minWidth, int minHeight) {
  // The minimum never exceeds the work area: minWidth 1280 on a 1024-wide area gives 1024.
  return {std::min(minWidth, workArea.right - workArea.left), std::min(minHeight, workArea.bottom - workArea.top)};
}

Bounds ApplyMinimumSize(Bounds proposed, const TrackSize& minimum) {
  // Grows only the right and bottom sides, keeping left and top. Proposals already large enough
  // pass through unchanged.
  if (proposed.right - proposed.left < minimum.width) proposed.right = proposed.left + minimum.width;
  if (proposed.bottom - proposed.top < minimum.height) proposed.bottom = proposed.top + minimum.height;
  return proposed;
}

}  // namespace game
