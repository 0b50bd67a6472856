#pragma once
// Text drawn straight onto a window's surface in the desktop's interface font, made bold.
#include <cstdint>
#include <string>

typedef struct _cairo cairo_t;

namespace platform {

// Draws one line with its top-left corner at (x, y), in a COLORREF colour (red in the low
// byte), on a transparent background, unclipped.
void DrawBoldSystemText(cairo_t* cr, int x, int y, const std::string& utf8, std::uint32_t colour);

}  // namespace platform
