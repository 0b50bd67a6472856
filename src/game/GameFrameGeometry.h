#pragma once
// The game window's geometry, as values: where the frame pieces go, where the browser and
// the title-strip buttons sit, which zone of the frame a point hits, and the rectangle the
// window first restores to. The window's GTK glue draws and moves what these say.
#include <array>
#include <optional>
#include <vector>

#include "configuration/LauncherConfig.h"
#include "platform/Window.h"

namespace game {

// Hit-test codes, with the values the frame's zones have always had.
constexpr int HTCLIENT = 1;
constexpr int HTLEFT = 10;
constexpr int HTRIGHT = 11;
constexpr int HTTOP = 12;
constexpr int HTTOPLEFT = 13;
constexpr int HTTOPRIGHT = 14;
constexpr int HTBOTTOM = 15;
constexpr int HTBOTTOMLEFT = 16;
constexpr int HTBOTTOMRIGHT = 17;

// The system's sizing command: SC_SIZE plus the edge (1 left ... 8 bottom-right).
constexpr unsigned SC_SIZE = 0xF000;

// Left, top, right, bottom; right and bottom one past the last pixel.
struct Bounds {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const Bounds&) const = default;
};

struct FramePiece {
  configuration::EdgeSlot slot;
  platform::Rect destination;
  bool operator==(const FramePiece&) const = default;
};

class GameFrameGeometry {
 public:
  // Width and height of each frame slot (0 for a slot without a piece).
  std::array<int, 8> edgeWidth{};
  std::array<int, 8> edgeHeight{};

  int TitleStripHeight() const { return edgeHeight[configuration::EdgeTop]; }

  // Which zone of a window at `window` the screen point lies in. A maximised or full-screen
  // window is all client area: it is neither resized nor moved by its frame.
  int HitTest(platform::Point screen, const Bounds& window, bool maximised, bool fullScreen) const;

  // The browser's rectangle in a window of width x height.
  platform::Rect BrowserRect(int width, int height, bool maximised) const;

  // Where a title-strip button of this definition and sprite goes in a window `width` wide:
  // x counts from the inner edge of the right border (the window's right edge when maximised).
  platform::Rect ButtonRect(int width, const configuration::GameButtonDef& button,
                            const configuration::SpriteDef& sprite, bool maximised) const;

  // The pieces to paint, in painting order, for the slots that have an image.
  std::vector<FramePiece> PaintPieces(int width, int height, bool maximised, bool fullScreen,
                                      const std::array<bool, 8>& hasImage) const;

  // A double click at this screen y toggles maximise/restore when it lies strictly inside the
  // title strip of a window whose top is windowTop.
  bool OnTitleStrip(int screenY, int windowTop) const;
};

// The sizing command for a hit-test code, or nothing for codes that are no edge.
std::optional<unsigned> SizeCommandForHitCode(int hitCode);
// The edge that the system's resize starts from for a sizing command.
platform::ResizeEdge ResizeEdgeForSizeCommand(unsigned command);

// The first rectangle the window restores to: minWidth x minHeight centred on the work area
// by its size alone (not offset by its left and top), never at a negative position.
platform::Rect FirstRestoreRect(const Bounds& workArea, int minWidth, int minHeight);

// The smallest size the user may resize the window to: the configured minimum, but never
// more than the work area.
struct TrackSize {
  int width = 0;
  int height = 0;
  bool operator==(const TrackSize&) const = default;
};
TrackSize MinimumTrackSize(const Bounds& workArea, int minWidth, int minHeight);

// A proposed window rectangle during sizing, grown at its right and bottom to the minimum.
Bounds ApplyMinimumSize(Bounds proposed, const TrackSize& minimum);

}  // namespace game
