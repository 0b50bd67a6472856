/*
 * Draws one line of bold text at a given point with Cairo and Pango. It reads gtk-font-name from
 * the default GtkSettings, using Sans 10 when no name is set. It makes that font bold, lays out
 * the text and paints it in a COLORREF colour.
 */
#include "platform/TitleText.h"

#include <gtk/gtk.h>
#include <pango/pangocairo.h>

#include <memory>

#include "platform/GObjectPtr.h"

namespace platform {

void DrawBoldSystemText(cairo_t* cr, int x, int y, const std::string& utf8, std::uint32_t colour) {
  gchar* name = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-font-name", &name, nullptr);
  const GCharPtr fontName(name);
  std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> font(
      pango_font_description_from_string(fontName != nullptr ? fontName.get() : "Sans 10"),
      &pango_font_description_free);
  pango_font_description_set_weight(font.get(), PANGO_WEIGHT_BOLD);

  const GObjectPtr<PangoLayout> layout(pango_cairo_create_layout(cr));
  pango_layout_set_font_description(layout.get(), font.get());
  pango_layout_set_text(layout.get(), utf8.c_str(), static_cast<int>(utf8.size()));
  cairo_save(cr);
  // Resetting the clip lets the text draw past any clip the caller set; cairo_restore brings that
  // clip back afterwards.
  cairo_reset_clip(cr);
  cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout.get());
  cairo_restore(cr);
}

}  // namespace platform
