// Draws the demo skin's images into skins/demo/config: the launcher background and its
// button images, the game window's sprite sheet and the title-strip logo. The PNGs are
// committed; run `draw-demo-skin skins/demo/config` after changing this file.
//
// The geometry here must match skins/demo/config/cg.txt (link positions, sprite rectangles).
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Wraps a new image surface so it is destroyed when the pointer goes out of scope; every surface
// in this program is held this way, and contexts likewise through NewContext.
SurfacePtr NewSurface(cairo_format_t format, int width, int height) {
  return SurfacePtr(cairo_image_surface_create(format, width, height), cairo_surface_destroy);
}
ContextPtr NewContext(cairo_surface_t* surface) { return ContextPtr(cairo_create(surface), cairo_destroy); }

struct Rgb {
  double r, g, b;
};
// Splits a 24-bit 0xRRGGBB value into channels in 0..1. For example, Hex(0xFF8000) gives r = 1, g
// = 128/255 ≈ 0.502 and b = 0.
constexpr Rgb Hex(unsigned v) {
  return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}
// Sets a solid source colour; alpha defaults to opaque, so callers pass it only for translucent
// paint.
void Source(cairo_t* cr, Rgb c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }
void Stop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

// The palette: deep navy panels, gold trim, cool starlight.
constexpr Rgb kNavyDeep = Hex(0x0B1326);
constexpr Rgb kNavyPage = Hex(0x0F1A2E);  // the launcher page's background (loginCenterColor)
constexpr Rgb kNavyHigh = Hex(0x1D2F57);
constexpr Rgb kGold = Hex(0xE8C36A);
constexpr Rgb kGoldDark = Hex(0x9C7229);
constexpr Rgb kGoldLight = Hex(0xFFE7A8);
constexpr Rgb kStar = Hex(0xBFE6FF);
constexpr Rgb kMist = Hex(0x8FA3C8);

// Adds a closed rounded rectangle as its own sub-path. It starts at the top-right corner and goes
// clockwise through four quarter arcs, and cairo_arc joins each arc to the last with a straight
// side. new_sub_path keeps a line from being drawn from whatever point the path was at before. r
// should not exceed half of w or h. DrawLinkButton uses r = h / 2, which makes the two ends
// semicircles.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Adds a star with 2 × points vertices, alternating between the outer and inner radius every π /
// points radians. With rotation 0 the first tip points straight up, because y is cy − r·cos(a).
// For example, points 4, outer 30 and inner 7 put tips at up, right, down and left, with inner
// corners at the 45° marks between them.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    const double r = (i % 2 == 0) ? outer : inner;
    const double a = rotation + i * M_PI / points;
    const double px = cx + r * std::sin(a), py = cy - r * std::cos(a);
    if (i == 0) cairo_move_to(cr, px, py); else cairo_line_to(cr, px, py);
  }
  cairo_close_path(cr);
}

// Three passes of a box blur on an A8 surface: close enough to a Gaussian for a shadow.
void BlurAlpha(cairo_surface_t* surface, int radius) {
  // The flush before touching pixel bytes and the mark_dirty at the end are what cairo requires
  // when a surface's memory is read or written directly.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  // One scratch buffer is sized for the longer side, so it serves both the row pass and the column
  // pass. Each row or column is copied into it first because the output is written back in place.
  std::vector<int> line(std::max(w, h));
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) {
      unsigned char* row = data + y * stride;
      for (int x = 0; x < w; ++x) line[x] = row[x];
      int sum = 0;
      // Seeds the running sum for pixel 0 over the window −radius..radius, repeating the edge
      // pixel for positions outside the image. With radius 5 that is 11 samples, and the first 5
      // are all line[0].
      for (int x = -radius; x <= radius; ++x) sum += line[std::clamp(x, 0, w - 1)];
      for (int x = 0; x < w; ++x) {
        row[x] = static_cast<unsigned char>(sum / (2 * radius + 1));
        // Slides the window one step: it adds the sample entering on the right and drops the one
        // leaving on the left, with both indices clamped to the edges. This keeps each pixel O(1)
        // whatever the radius. The integer division truncates.
        sum += line[std::min(x + radius + 1, w - 1)] - line[std::max(x - radius, 0)];
      }
    }
    // The same sliding sum down each column. It runs after the row pass within each of the three
    // passes, so the result is blurred in both directions.
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y) line[y] = data[y * stride + x];
      int sum = 0;
      for (int y = -radius; y <= radius; ++y) sum += line[std::clamp(y, 0, h - 1)];
      for (int y = 0; y < h; ++y) {
        data[y * stride + x] = static_cast<unsigned char>(sum / (2 * radius + 1));
        sum += line[std::min(y + radius + 1, h - 1)] - line[std::max(y - radius, 0)];
      }
    }
  }
  cairo_surface_mark_dirty(surface);
}

// Returns false on any PNG write failure, after reporting it on stderr. On success it prints the
// written path to stdout.
bool Write(cairo_surface_t* surface, const std::string& path) {
  if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "draw-demo-skin: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

// Deterministic scatter for the star fields (the images must not change from run to run).
struct Scatter {
  // The whole generator state. It must be seeded by the caller, and the same seed always yields
  // the same sequence.
  unsigned state;
  double Next() {
    // A linear congruential step; unsigned overflow wraps modulo 2^32 by definition, which the
    // recurrence relies on.
    state = state * 1664525u + 1013904223u;
    // Keeps the top 24 bits and divides by 2^24, so the result lies in [0, 1) and never reaches 1.
    return (state >> 8) / static_cast<double>(1u << 24);
  }
};

// y is the text baseline. When centred, x is moved left by half the advance width, so the given x
// becomes the horizontal centre of the run. The font face and size are set on every call and stay
// set on the context afterwards.
void Text(cairo_t* cr, const char* family, double size, bool bold, const char* text, double x, double y,
          bool centred = false) {
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  if (centred) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    x -= e.x_advance / 2;
  }
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text);
}

constexpr const char* kCjk = "WenQuanYi Micro Hei";
constexpr const char* kSerif = "C059";

// ---------------------------------------------------------------------------------------
// Launcher: 720 x 460, a rounded panel with a medallion rising above its top edge.

constexpr int kLauncherWidth = 720, kLauncherHeight = 460;
// The panel spans x 18..702 and y 56..436 inside the 720 × 460 image. The margins leave room for
// the offset shadow and the blurred glow drawn around it.
constexpr double kPanelX = 18, kPanelY = 56, kPanelW = 684, kPanelH = 380, kPanelR = 20;
// The medallion's centre sits 2 px below the panel's top edge, so most of its upper half (radius
// 46) rises above the panel.
constexpr double kCrestX = 360, kCrestY = 58, kCrestR = 46;
// The web area of [link6] and its frame.
constexpr int kWebX = 40, kWebY = 124, kWebW = 640, kWebH = 262;

// One entry per launcher button. x and y are its position on the background and w and h its size.
// A non-null label selects the pill drawer; otherwise glyph selects the round drawer and must be
// non-null.
struct LauncherButton {
  int number;  // [linkN]
  int x, y, w, h;
  const char* label;  // null for the round window buttons
  const char* glyph;  // "min" or "close" for the round ones
};
const LauncherButton kLauncherButtons[] = {
    {1, 40, 396, 120, 32, "官方网站", nullptr},
    {2, 170, 396, 120, 32, "充值中心", nullptr},
    {3, 300, 396, 120, 32, "玩家论坛", nullptr},
    {4, 620, 70, 28, 28, nullptr, "min"},
    {5, 656, 70, 28, 28, nullptr, "close"},
};

// The panel outline plus a circle 6 px wider than the medallion. Both sub-paths wind the same way,
// so a default winding fill or a stroke treats them as one silhouette. The shadow and the glow
// masks use this outline.
void PanelShape(cairo_t* cr) {
  RoundedRect(cr, kPanelX, kPanelY, kPanelW, kPanelH, kPanelR);
  cairo_new_sub_path(cr);
  cairo_arc(cr, kCrestX, kCrestY, kCrestR + 6, 0, 2 * M_PI);
}

// Drawn last on the launcher, over the collar, so nothing later covers it. Each layer is filled
// with its own pattern, which is destroyed once the fill has used it.
void DrawCrest(cairo_t* cr) {
  // Outer ring.
  cairo_pattern_t* ring = cairo_pattern_create_linear(0, kCrestY - kCrestR, 0, kCrestY + kCrestR);
  Stop(ring, 0, kGoldLight);
  Stop(ring, 0.5, kGold);
  Stop(ring, 1, kGoldDark);
  cairo_arc(cr, kCrestX, kCrestY, kCrestR, 0, 2 * M_PI);
  cairo_set_source(cr, ring);
  cairo_fill(cr);
  cairo_pattern_destroy(ring);
  // Inner disc: a small night sky.
  cairo_pattern_t* sky = cairo_pattern_create_radial(kCrestX, kCrestY - 14, 4, kCrestX, kCrestY, kCrestR - 6);
  Stop(sky, 0, Hex(0x2B4C8C));
  Stop(sky, 1, Hex(0x0A1430));
  cairo_arc(cr, kCrestX, kCrestY, kCrestR - 6, 0, 2 * M_PI);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
  // Fine inner ring.
  cairo_arc(cr, kCrestX, kCrestY, kCrestR - 10, 0, 2 * M_PI);
  Source(cr, kGold, 0.55);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Compass star with a glow.
  cairo_pattern_t* glow = cairo_pattern_create_radial(kCrestX, kCrestY, 0, kCrestX, kCrestY, 30);
  Stop(glow, 0, kStar, 0.55);
  Stop(glow, 1, kStar, 0);
  cairo_arc(cr, kCrestX, kCrestY, 30, 0, 2 * M_PI);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  // The large four-point star: tips 30 px out, waist 7 px, filled with a white-to-gold diagonal
  // gradient.
  StarPath(cr, kCrestX, kCrestY, 30, 7, 4, 0);
  cairo_pattern_t* star = cairo_pattern_create_linear(kCrestX - 20, kCrestY - 20, kCrestX + 20, kCrestY + 20);
  Stop(star, 0, Hex(0xFFFFFF));
  Stop(star, 1, kGold);
  cairo_set_source(cr, star);
  cairo_fill(cr);
  cairo_pattern_destroy(star);
  // A smaller star turned 45°, so its tips fall between the large star's tips.
  StarPath(cr, kCrestX, kCrestY, 16, 5, 4, M_PI / 4);
  Source(cr, kGoldLight, 0.9);
  cairo_fill(cr);
  // Small stars on the ring.
  for (int i = 0; i < 8; ++i) {
    // Eight small stars placed at 45° steps, offset by 22.5° so none sits in line with the big
    // star's tips. Each lies 3 px inside the ring's edge.
    const double a = i * M_PI / 4 + M_PI / 8;
    StarPath(cr, kCrestX + (kCrestR - 3) * std::sin(a), kCrestY - (kCrestR - 3) * std::cos(a), 2.6, 1, 4, 0);
  }
  // A single fill paints all eight stars, because their sub-paths build up in one path until this
  // fill.
  Source(cr, Hex(0x5A3E12));
  cairo_fill(cr);
}

// Layers are painted back to front: shadow, glow, body, star field, trim, collar, crest, heading,
// web frame and footer. Reordering them changes what covers what.
SurfacePtr DrawLauncherBackground() {
  SurfacePtr surface = NewSurface(CAIRO_FORMAT_ARGB32, kLauncherWidth, kLauncherHeight);
  ContextPtr ctx = NewContext(surface.get());
  cairo_t* cr = ctx.get();

  // Soft drop shadow: the blurred outline, offset down a little.
  {
    // Only the alpha of an A8 mask is used: the shape is drawn into it, blurred, and then used to
    // paint a colour through cairo_mask_surface.
    SurfacePtr mask = NewSurface(CAIRO_FORMAT_A8, kLauncherWidth, kLauncherHeight);
    ContextPtr mc = NewContext(mask.get());
    // The 6 px downward offset places the shadow below the panel, so after the blur it shows
    // mostly along the bottom edge.
    cairo_translate(mc.get(), 0, 6);
    PanelShape(mc.get());
    cairo_set_source_rgba(mc.get(), 0, 0, 0, 0.85);
    cairo_fill(mc.get());
    BlurAlpha(mask.get(), 5);
    Source(cr, Hex(0x02050C));
    cairo_mask_surface(cr, mask.get(), 0, 0);
  }
  // Outer glow of the trim, the soft edge of the panel.
  {
    // The glow mask is a 3 px stroke of the same silhouette, blurred with a smaller radius, so it
    // stays a narrow halo hugging the edge.
    SurfacePtr mask = NewSurface(CAIRO_FORMAT_A8, kLauncherWidth, kLauncherHeight);
    ContextPtr mc = NewContext(mask.get());
    PanelShape(mc.get());
    cairo_set_line_width(mc.get(), 3);
    cairo_set_source_rgba(mc.get(), 0, 0, 0, 0.6);
    cairo_stroke(mc.get());
    BlurAlpha(mask.get(), 3);
    Source(cr, kGold);
    cairo_mask_surface(cr, mask.get(), 0, 0);
  }

  // Panel body: a vertical gradient with two faint nebulae.
  RoundedRect(cr, kPanelX, kPanelY, kPanelW, kPanelH, kPanelR);
  cairo_pattern_t* body = cairo_pattern_create_linear(0, kPanelY, 0, kPanelY + kPanelH);
  Stop(body, 0, kNavyHigh, 0.97);
  Stop(body, 0.35, Hex(0x142244), 0.97);
  Stop(body, 1, kNavyDeep, 0.97);
  cairo_set_source(cr, body);
  // fill_preserve keeps the rounded rectangle as the current path, and the clip that follows
  // reuses it. The nebulae, stars and sheen then cannot leak outside the panel. save and restore
  // bracket the clip so later drawing is unclipped.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  cairo_save(cr);
  cairo_clip(cr);
  const struct { double x, y, r; unsigned colour; double a; } nebulae[] = {
      {130, 120, 220, 0x3C5BA8, 0.28}, {620, 380, 260, 0x5B3C8C, 0.22}, {560, 90, 160, 0x2E7FA8, 0.16}};
  for (const auto& n : nebulae) {
    cairo_pattern_t* p = cairo_pattern_create_radial(n.x, n.y, 0, n.x, n.y, n.r);
    Stop(p, 0, Hex(n.colour), n.a);
    Stop(p, 1, Hex(n.colour), 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
  }
  // A fixed seed makes the 140 stars land in the same places on every run. Adding, removing or
  // reordering a Next() call shifts every star drawn after it.
  Scatter scatter{20240611u};
  for (int i = 0; i < 140; ++i) {
    const double x = kPanelX + scatter.Next() * kPanelW, y = kPanelY + scatter.Next() * kPanelH;
    // Radius 0.4 plus the product of two uniform draws times 1.6 gives a range of 0.4 to 2.0,
    // weighted toward small stars. Alpha ranges from 0.25 to 0.85.
    const double size = 0.4 + scatter.Next() * scatter.Next() * 1.6;
    const double alpha = 0.25 + scatter.Next() * 0.6;
    cairo_arc(cr, x, y, size, 0, 2 * M_PI);
    Source(cr, kStar, alpha);
    cairo_fill(cr);
  }
  // A thin inner highlight along the top of the panel.
  cairo_pattern_t* sheen = cairo_pattern_create_linear(0, kPanelY, 0, kPanelY + 40);
  Stop(sheen, 0, Hex(0xFFFFFF), 0.10);
  Stop(sheen, 1, Hex(0xFFFFFF), 0);
  cairo_set_source(cr, sheen);
  cairo_rectangle(cr, kPanelX, kPanelY, kPanelW, 40);
  cairo_fill(cr);
  cairo_pattern_destroy(sheen);
  // Drops the panel clip set for the body, so the trim and everything after can draw outside the
  // rounded rectangle.
  cairo_restore(cr);

  // Gold trim: an outer line and a faint inner one.
  RoundedRect(cr, kPanelX + 0.5, kPanelY + 0.5, kPanelW - 1, kPanelH - 1, kPanelR);
  cairo_pattern_t* trim = cairo_pattern_create_linear(0, kPanelY, 0, kPanelY + kPanelH);
  Stop(trim, 0, kGoldLight);
  Stop(trim, 0.5, kGold);
  Stop(trim, 1, kGoldDark);
  cairo_set_source(cr, trim);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_pattern_destroy(trim);
  // The half-pixel offsets put this 1 px line on pixel centres. Shrinking the radius by the 5 px
  // inset keeps it parallel to the outer trim.
  RoundedRect(cr, kPanelX + 5.5, kPanelY + 5.5, kPanelW - 11, kPanelH - 11, kPanelR - 5);
  Source(cr, kGold, 0.22);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);

  // The medallion's collar where it meets the panel, then the medallion.
  cairo_arc(cr, kCrestX, kCrestY, kCrestR + 5, 0, 2 * M_PI);
  // The collar disc (radius 51) covers the trim where the medallion crosses the panel edge. The
  // crest is drawn over it afterwards.
  Source(cr, kNavyDeep);
  cairo_fill_preserve(cr);
  Source(cr, kGoldDark);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // Wings of the trim on both sides of the medallion.
  for (int side = -1; side <= 1; side += 2) {
    // For side −1 and +1 this mirrors one wing: a line at y 70 from 54 to 166 px off the centre,
    // with a gradient fading from gold to transparent along it. Each wing has a small star at 62
    // px out.
    cairo_move_to(cr, kCrestX + side * (kCrestR + 8), kPanelY + 14);
    cairo_line_to(cr, kCrestX + side * (kCrestR + 120), kPanelY + 14);
    cairo_pattern_t* wing = cairo_pattern_create_linear(kCrestX + side * (kCrestR + 8), 0, kCrestX + side * (kCrestR + 120), 0);
    Stop(wing, 0, kGold, 0.9);
    Stop(wing, 1, kGold, 0);
    cairo_set_source(cr, wing);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_pattern_destroy(wing);
    StarPath(cr, kCrestX + side * (kCrestR + 16), kPanelY + 14, 4, 1.4, 4, 0);
    Source(cr, kGoldLight);
    cairo_fill(cr);
  }
  DrawCrest(cr);

  // Heading.
  Source(cr, Hex(0x000000), 0.45);
  // The dark copy is drawn 1 px right and 1 px down as a shadow before the gold copy.
  Text(cr, kSerif, 24, true, "STAR HARBOR", 45, 97);
  // The gradient spans y 76 to 98 in page coordinates, roughly the glyph height at this size, so
  // the letters fade from light gold at the top to gold at the baseline.
  cairo_pattern_t* letters = cairo_pattern_create_linear(0, 76, 0, 98);
  Stop(letters, 0, kGoldLight);
  Stop(letters, 1, kGold);
  cairo_set_source(cr, letters);
  Text(cr, kSerif, 24, true, "STAR HARBOR", 44, 96);
  cairo_pattern_destroy(letters);
  Source(cr, kMist);
  Text(cr, kCjk, 12, false, "星港 · Vorrel 演示", 45, 114);

  // Frame of the web area; the page itself covers the inside.
  RoundedRect(cr, kWebX - 4.5, kWebY - 4.5, kWebW + 9, kWebH + 9, 8);
  // A 4.5 px margin around the web area, filled dark and then stroked. The inner rectangle drawn
  // next restores the page colour inside.
  Source(cr, Hex(0x050A16), 0.9);
  cairo_fill_preserve(cr);
  Source(cr, kGold, 0.45);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_rectangle(cr, kWebX, kWebY, kWebW, kWebH);
  Source(cr, kNavyPage);
  cairo_fill(cr);

  // Footer.
  cairo_move_to(cr, 40, 390.5);
  cairo_line_to(cr, 680, 390.5);
  Source(cr, kGold, 0.0);
  cairo_stroke(cr);
  Source(cr, kMist, 0.8);
  cairo_select_font_face(cr, kCjk, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 11);
  const char* note = "版本 1.0.0 · © Vorrel Studio";
  cairo_text_extents_t e;
  cairo_text_extents(cr, note, &e);
  // Right-aligns the note: its advance is subtracted from 680, which is also the web area's right
  // edge (40 + 640).
  cairo_move_to(cr, 680 - e.x_advance, 416);
  cairo_show_text(cr, note);
  // The caller keeps this surface alive after main1.png is written, because the button images are
  // cut out of it.
  return surface;
}

// Draws in button-local coordinates, with (0, 0) at the button's top-left. The pressed state
// darkens the fill, drops the top highlight and moves the star and the caption down 1 px.
void DrawLinkButton(cairo_t* cr, const LauncherButton& b, bool pressed) {
  // The outline is inset by half a pixel with w − 1 and h − 1, so the 1 px stroke stays inside the
  // image. r = h / 2 gives fully round ends, for example 15.5 for a 32 px button.
  const double x = 0.5, y = 0.5, w = b.w - 1, h = b.h - 1, r = h / 2;
  RoundedRect(cr, x, y, w, h, r);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, b.h);
  if (pressed) {
    Stop(fill, 0, Hex(0x14223F));
    Stop(fill, 1, Hex(0x1F3566));
  } else {
    Stop(fill, 0, Hex(0x33518F));
    Stop(fill, 0.5, Hex(0x223B6E));
    Stop(fill, 1, Hex(0x172A52));
  }
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  cairo_pattern_t* edge = cairo_pattern_create_linear(0, 0, 0, b.h);
  Stop(edge, 0, pressed ? kGoldDark : kGoldLight);
  Stop(edge, 1, pressed ? kGold : kGoldDark);
  cairo_set_source(cr, edge);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_pattern_destroy(edge);
  if (!pressed) {
    RoundedRect(cr, 3, 2, b.w - 6, b.h / 2.0 - 2, r - 3);
    Source(cr, Hex(0xFFFFFF), 0.08);
    cairo_fill(cr);
  }
  const double dy = pressed ? 1 : 0;
  StarPath(cr, 20, b.h / 2.0 + dy, 5, 1.8, 4, 0);
  Source(cr, kGold);
  cairo_fill(cr);
  Source(cr, Hex(0x000000), 0.5);
  // The caption is centred 8 px right of the middle (68 for a 120 px button) to leave room for the
  // star at x 20. The shadow copy is 1 px lower and to the right of the caption.
  Text(cr, kCjk, 14, false, b.label, b.w / 2.0 + 8, b.h / 2.0 + 6 + dy, true);
  Source(cr, pressed ? kGold : Hex(0xF4EBD2));
  Text(cr, kCjk, 14, false, b.label, b.w / 2.0 + 7, b.h / 2.0 + 5 + dy, true);
}

void DrawRoundButton(cairo_t* cr, const LauncherButton& b, bool pressed) {
  // For the 28 px buttons the centre is 14 and the radius 13, which leaves a 1 px margin for the
  // stroke.
  const double c = b.w / 2.0, r = b.w / 2.0 - 1;
  // Builds a std::string from glyph, so glyph must be non-null here. That holds for every entry
  // without a label in kLauncherButtons.
  const bool close = std::string(b.glyph) == "close";
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, b.h);
  if (close && pressed) {
    Stop(fill, 0, Hex(0x8C1F2B));
    Stop(fill, 1, Hex(0xC23441));
  } else if (pressed) {
    Stop(fill, 0, Hex(0x14223F));
    Stop(fill, 1, Hex(0x24407A));
  } else {
    Stop(fill, 0, Hex(0x2E4A85));
    Stop(fill, 1, Hex(0x142648));
  }
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  Source(cr, pressed ? kGold : kGoldDark);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  Source(cr, pressed ? Hex(0xFFFFFF) : Hex(0xF0E3C0));
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The pressed glyph shifts 0.8 px down and right. Close draws two 10 px diagonals; anything else
  // draws a 12 px bar 3 px below the centre.
  const double d = pressed ? 0.8 : 0;
  if (close) {
    cairo_move_to(cr, c - 5 + d, c - 5 + d);
    cairo_line_to(cr, c + 5 + d, c + 5 + d);
    cairo_move_to(cr, c + 5 + d, c - 5 + d);
    cairo_line_to(cr, c - 5 + d, c + 5 + d);
  } else {
    cairo_move_to(cr, c - 6 + d, c + 3 + d);
    cairo_line_to(cr, c + 6 + d, c + 3 + d);
  }
  cairo_stroke(cr);
}

// Writes every button twice, as N_n.png (normal) and N_d.png (pressed), where N is the button's
// number. For example, button 4 pressed becomes dir/4_d.png. It stops at the first failed write
// and returns false; files already written stay on disk.
bool WriteLauncherButtons(cairo_surface_t* background, const std::string& dir) {
  for (const LauncherButton& b : kLauncherButtons) {
    for (bool pressed : {false, true}) {
      // The button carries the background behind it, so it is opaque and sits seamlessly on
      // the launcher whatever the companion window does with translucent pixels.
      SurfacePtr surface = NewSurface(CAIRO_FORMAT_ARGB32, b.w, b.h);
      ContextPtr ctx = NewContext(surface.get());
      // The offset −x, −y maps the background pixel at (x, y) to the button's (0, 0), so each
      // image starts as an exact cut-out of the launcher at the button's position.
      cairo_set_source_surface(ctx.get(), background, -b.x, -b.y);
      cairo_paint(ctx.get());
      if (b.label) DrawLinkButton(ctx.get(), b, pressed); else DrawRoundButton(ctx.get(), b, pressed);
      const std::string name = dir + "/" + std::to_string(b.number) + (pressed ? "_d.png" : "_n.png");
      if (!Write(surface.get(), name)) return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Game window sprite sheet: 260 x 120. Frame pieces along the top, button columns below.

constexpr int kSheetWidth = 260, kSheetHeight = 120;
// The title strip's height. The frame pieces occupy rows 0..26 of the sheet.
constexpr int kStripHeight = 27;
// The three button rows start at y 35, 59 and 83 (35 + k × (22 + 2)). The last one ends at 105,
// inside the 120 px sheet. kButtonTop is where a button sits within the strip.
constexpr int kButtonY = 35, kButtonW = 28, kButtonH = 22, kButtonGap = 2, kButtonTop = 3;

// The title strip's colour at row y (0 .. 26): the same wherever the strip is drawn, so
// buttons and logo that carry it blend in.
void StripGradient(cairo_t* cr, double top) {
  // The pattern is anchored at top, so a strip drawn anywhere gets the same colour at the same row
  // inside it.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, top + kStripHeight);
  Stop(p, 0, Hex(0x2A4274));
  Stop(p, 0.55, Hex(0x182A50));
  Stop(p, 1, Hex(0x101C38));
  cairo_set_source(cr, p);
  // Destroying the pattern here is allowed because cairo_set_source holds its own reference. The
  // caller must paint or fill before changing the source.
  cairo_pattern_destroy(p);
}

// The gradient body, then a 1 px light line along the top row and a 1 px dark gold line along the
// bottom row.
void FillStrip(cairo_t* cr, double x, double top, double w) {
  StripGradient(cr, top);
  cairo_rectangle(cr, x, top, w, kStripHeight);
  cairo_fill(cr);
  cairo_rectangle(cr, x, top, w, 1);
  Source(cr, Hex(0x4A6AA8));
  cairo_fill(cr);
  cairo_rectangle(cr, x, top + kStripHeight - 1, w, 1);
  Source(cr, kGoldDark);
  cairo_fill(cr);
}

// The three columns of a 3-pixel border, outside to inside.
constexpr unsigned kBorder[3] = {0x060B18, 0x34507F, 0x141F3B};

// Each piece is drawn at the sheet position named in its comment. The border columns are painted
// outermost colour first, index 0 being the outside.
void DrawFramePieces(cairo_t* cr) {
  // 1 top-left corner (0,0,8,27), 2 top edge (8,0,16,27), 3 top-right corner (24,0,8,27).
  FillStrip(cr, 0, 0, 32);
  for (int i = 0; i < 3; ++i) {
    Source(cr, Hex(kBorder[i]));
    // Column i of the left corner runs from row i down to row 25. The rows above it are taken by
    // the top border, which gives a stepped bevel. Row 26, the strip's gold line, is left
    // uncovered.
    cairo_rectangle(cr, i, i, 1, kStripHeight - 1 - i);       // left side of the left corner
    cairo_rectangle(cr, 31 - i, i, 1, kStripHeight - 1 - i);  // right side of the right corner
    cairo_fill(cr);
  }
  // The outermost colour runs across the whole top row of the three top pieces, over the strip's
  // light top line.
  Source(cr, Hex(kBorder[0]));
  cairo_rectangle(cr, 0, 0, 32, 1);
  cairo_fill(cr);
  // 4 left edge (32,0,3,27), 5 right edge (35,0,3,27).
  for (int i = 0; i < 3; ++i) {
    Source(cr, Hex(kBorder[i]));
    // The left edge is outermost at x 32 and the right edge outermost at x 37, so each piece's
    // outer side faces away from the window.
    cairo_rectangle(cr, 32 + i, 0, 1, kStripHeight);
    cairo_rectangle(cr, 37 - i, 0, 1, kStripHeight);
    cairo_fill(cr);
  }
  // 6 bottom-left (40,0,8,3), 7 bottom edge (48,0,16,3), 8 bottom-right (64,0,8,3).
  for (int i = 0; i < 3; ++i) {
    Source(cr, Hex(kBorder[i]));
    // Row 2 − i puts the outermost colour on row 2, the bottom of these 3 px pieces, and the
    // innermost on row 0.
    cairo_rectangle(cr, 40, 2 - i, 32, 1);
    cairo_fill(cr);
  }
  for (int i = 0; i < 3; ++i) {
    // Column 40 + i (and its mirror 71 − i) gets colour i on rows 0..2 − i. Column 40 is outermost
    // on all three rows, column 41 is middle on rows 0–1, and column 42 is inner on row 0. Each
    // inner column stops one row higher, which gives a diagonal join with the bottom rows.
    for (int j = 0; j <= 2 - i; ++j) {  // the corners' own diagonal bevel
      Source(cr, Hex(kBorder[i]));
      cairo_rectangle(cr, 40 + i, j, 1, 1);
      cairo_rectangle(cr, 71 - i, j, 1, 1);
      cairo_fill(cr);
    }
  }
}

enum class Glyph { Close, Maximise, Restore, Minimise, Tray, Settings, Home };

// Every glyph fits in about 13 × 13 px centred on (cx, cy). The line width, cap and join are reset
// at the start, so a glyph does not depend on earlier drawing.
void DrawGlyph(cairo_t* cr, Glyph glyph, double cx, double cy) {
  cairo_set_line_width(cr, 1.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  switch (glyph) {
    case Glyph::Close:
      cairo_move_to(cr, cx - 4.5, cy - 4.5);
      cairo_line_to(cr, cx + 4.5, cy + 4.5);
      cairo_move_to(cr, cx + 4.5, cy - 4.5);
      cairo_line_to(cr, cx - 4.5, cy + 4.5);
      cairo_stroke(cr);
      break;
    case Glyph::Maximise:
      cairo_rectangle(cr, cx - 5, cy - 4.5, 10, 9);
      cairo_stroke(cr);
      cairo_rectangle(cr, cx - 5, cy - 4.5, 10, 2);
      cairo_fill(cr);
      break;
    case Glyph::Restore:
      // The back window shows only where the front one does not cover it.
      cairo_move_to(cr, cx - 2.5, cy - 2);
      cairo_line_to(cr, cx - 2.5, cy - 6);
      cairo_line_to(cr, cx + 5.5, cy - 6);
      cairo_line_to(cr, cx + 5.5, cy + 1);
      cairo_line_to(cr, cx + 2.5, cy + 1);
      cairo_stroke(cr);
      cairo_rectangle(cr, cx - 5.5, cy - 2, 8, 7);
      cairo_stroke(cr);
      break;
    case Glyph::Minimise:
      cairo_move_to(cr, cx - 5, cy + 4);
      cairo_line_to(cr, cx + 5, cy + 4);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      break;
    case Glyph::Tray:  // a tray with an arrow dropping into it
      cairo_move_to(cr, cx - 6, cy + 1);
      cairo_line_to(cr, cx - 6, cy + 5.5);
      cairo_line_to(cr, cx + 6, cy + 5.5);
      cairo_line_to(cr, cx + 6, cy + 1);
      cairo_stroke(cr);
      cairo_move_to(cr, cx, cy - 6);
      cairo_line_to(cr, cx, cy + 2);
      cairo_move_to(cr, cx - 3, cy - 1);
      cairo_line_to(cr, cx, cy + 2);
      cairo_line_to(cr, cx + 3, cy - 1);
      cairo_stroke(cr);
      break;
    case Glyph::Settings: {  // gear
      const int teeth = 8;
      cairo_new_path(cr);
      // Thirty-two vertices at 11.25° steps. Steps 0 and 1 of each group of four sit at radius 6.5
      // and steps 2 and 3 at 4.8, so there are 8 teeth, each one step wide at its tip.
      for (int i = 0; i < teeth * 4; ++i) {
        const double a = i * 2 * M_PI / (teeth * 4);
        const double r = (i % 4 < 2) ? 6.5 : 4.8;
        const double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr, px, py); else cairo_line_to(cr, px, py);
      }
      cairo_close_path(cr);
      cairo_new_sub_path(cr);
      // The hole is a separate circle. With the even-odd rule, the area inside both the gear and
      // the circle is left unfilled.
      cairo_arc_negative(cr, cx, cy, 2.2, 2 * M_PI, 0);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_fill(cr);
      // The fill rule is put back to the default, so later fills on this shared context are not
      // affected by the gear's even-odd fill.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      break;
    }
    case Glyph::Home:
      cairo_move_to(cr, cx - 6.5, cy);
      cairo_line_to(cr, cx, cy - 6);
      cairo_line_to(cr, cx + 6.5, cy);
      cairo_stroke(cr);
      cairo_move_to(cr, cx - 4.5, cy - 1);
      cairo_line_to(cr, cx - 4.5, cy + 5.5);
      cairo_line_to(cr, cx + 4.5, cy + 5.5);
      cairo_line_to(cr, cx + 4.5, cy - 1);
      cairo_stroke(cr);
      cairo_rectangle(cr, cx - 1.5, cy + 1.5, 3, 4);
      cairo_fill(cr);
      break;
  }
}

enum class State { Normal, Down, Over };

// One frame of a button: the strip behind it (the button sits at y = kButtonTop of the
// strip), a state plate, and the glyph.
void DrawButtonFrame(cairo_t* cr, int x, int y, int w, State state, Glyph glyph, bool danger) {
  // The clip confines the strip paint, the plate and the glyph to this cell. Without it,
  // cairo_paint would cover the whole sheet.
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, kButtonH);
  cairo_clip(cr);
  // Starting the gradient kButtonTop above the cell makes the cell's top row match strip row 3.
  // For the first row, y 35 anchors the gradient at 32.
  StripGradient(cr, y - kButtonTop);
  cairo_paint(cr);
  if (state != State::Normal) {
    RoundedRect(cr, x + 1.5, y + 1.5, w - 3, kButtonH - 3, 4);
    // Danger buttons get a solid red plate, brighter when hovered. Other buttons get a light
    // translucent wash on hover and a dark one when pressed.
    if (danger) Source(cr, state == State::Over ? Hex(0xD8414E) : Hex(0x9E2532));
    else if (state == State::Over) Source(cr, Hex(0xFFFFFF), 0.16);
    else Source(cr, Hex(0x000000), 0.32);
    cairo_fill_preserve(cr);
    Source(cr, state == State::Over ? kGold : kGoldDark, danger ? 0.0 : 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  // Only the pressed frame moves its glyph, by 1 px down and right.
  const double shift = state == State::Down ? 1 : 0;
  if (state == State::Normal) Source(cr, Hex(0xC8D3EC));
  else if (state == State::Over) Source(cr, Hex(0xFFFFFF));
  else Source(cr, kGoldLight);
  DrawGlyph(cr, glyph, x + w / 2.0 + shift, y + kButtonH / 2.0 + shift);
  cairo_restore(cr);
}

// The pill behind the captioned buttons (pay, forum); the button draws the caption.
void DrawPillFrame(cairo_t* cr, int x, int y, int w, State state) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, kButtonH);
  cairo_clip(cr);
  StripGradient(cr, y - kButtonTop);
  cairo_paint(cr);
  // The radius is half the plate height, (22 − 3) / 2 = 9.5, so the ends are round. The plate
  // takes the same strip background as the square buttons.
  RoundedRect(cr, x + 1.5, y + 1.5, w - 3, kButtonH - 3, (kButtonH - 3) / 2.0);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + kButtonH);
  if (state == State::Down) {
    Stop(p, 0, Hex(0xB06E16));
    Stop(p, 1, Hex(0xE0A43C));
  } else if (state == State::Over) {
    Stop(p, 0, Hex(0xFFE3A0));
    Stop(p, 1, Hex(0xF0AE40));
  } else {
    Stop(p, 0, Hex(0xF6CF7A));
    Stop(p, 1, Hex(0xD08A26));
  }
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  Source(cr, Hex(0x6E4710));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (state != State::Down) {
    RoundedRect(cr, x + 4, y + 3, w - 8, 6, 3);
    Source(cr, Hex(0xFFFFFF), 0.25);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Each of the three rows (normal, pressed, hover) holds seven 28 px glyph buttons from x 0 to 196,
// then a 60 px pill ending at 256, inside the 260 px sheet.
SurfacePtr DrawSpriteSheet() {
  SurfacePtr surface = NewSurface(CAIRO_FORMAT_ARGB32, kSheetWidth, kSheetHeight);
  ContextPtr ctx = NewContext(surface.get());
  cairo_t* cr = ctx.get();
  DrawFramePieces(cr);
  const struct { Glyph glyph; bool danger; } columns[] = {
      {Glyph::Close, true},     {Glyph::Maximise, false}, {Glyph::Restore, false}, {Glyph::Minimise, false},
      {Glyph::Tray, false},     {Glyph::Settings, false}, {Glyph::Home, false}};
  const State states[] = {State::Normal, State::Down, State::Over};
  for (int k = 0; k < 3; ++k) {
    const int y = kButtonY + k * (kButtonH + kButtonGap);
    int x = 0;
    for (const auto& c : columns) {
      DrawButtonFrame(cr, x, y, kButtonW, states[k], c.glyph, c.danger);
      x += kButtonW;
    }
    // x has advanced past the seven columns to 196 here.
    DrawPillFrame(cr, x, y, 60, states[k]);
  }
  return surface;
}

// The logo of the title strip: 20 x 20, opaque RGB, on the strip's own colours (it sits at
// y = 4 of the strip).
SurfacePtr DrawLogo() {
  // RGB24 has no alpha channel, so the logo is opaque. Its background has to be painted in, not
  // left transparent.
  constexpr int kSize = 20, kTop = 4;
  SurfacePtr surface = NewSurface(CAIRO_FORMAT_RGB24, kSize, kSize);
  ContextPtr ctx = NewContext(surface.get());
  cairo_t* cr = ctx.get();
  // Anchoring the gradient at −4 makes logo row 0 match strip row 4, so rows 0..19 carry the
  // strip's colours for rows 4..23.
  StripGradient(cr, -kTop);
  cairo_paint(cr);
  // The gold disc has radius 9 and the dark inner disc 7.4, which leaves a ring about 1.6 px wide
  // around the star.
  cairo_arc(cr, 10, 10, 9, 0, 2 * M_PI);
  cairo_pattern_t* ring = cairo_pattern_create_linear(0, 1, 0, 19);
  Stop(ring, 0, kGoldLight);
  Stop(ring, 1, kGoldDark);
  cairo_set_source(cr, ring);
  cairo_fill(cr);
  cairo_pattern_destroy(ring);
  cairo_arc(cr, 10, 10, 7.4, 0, 2 * M_PI);
  Source(cr, Hex(0x0E1A3A));
  cairo_fill(cr);
  StarPath(cr, 10, 10, 6.5, 1.8, 4, 0);
  Source(cr, Hex(0xFFF4D6));
  cairo_fill(cr);
  return surface;
}

}  // namespace

// Exit codes: 2 for a wrong argument count, 1 if any image cannot be written, 0 when all are
// written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw-demo-skin OUTPUT_DIR   (normally skins/demo/config)\n");
    return 2;
  }
  const std::string dir = argv[1];
  SurfacePtr background = DrawLauncherBackground();
  SurfacePtr sheet = DrawSpriteSheet();
  SurfacePtr logo = DrawLogo();
  // The && chain writes in order main1.png, the button images, style.png and logo.png, and stops
  // at the first failure. The background must still be alive while the buttons are cut from it.
  const bool ok = Write(background.get(), dir + "/main1.png") && WriteLauncherButtons(background.get(), dir) &&
                  Write(sheet.get(), dir + "/style.png") && Write(logo.get(), dir + "/logo.png");
  return ok ? 0 : 1;
}
