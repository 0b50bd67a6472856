#include "platform/TitleText.h"

#include <gtk/gtk.h>
#include <pango/pangocairo.h>

#include <memory>

namespace platform {

void DrawBoldSystemText(cairo_t* cr, int x, int y, const std::string& utf8, std::uint32_t colour) {
  gchar* fontName = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-font-name", &fontName, nullptr);
  std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> font(
      pango_font_description_from_string(fontName != nullptr ? fontName : "Sans 10"), &pango_font_description_free);
  g_free(fontName);
  pango_font_description_set_weight(font.get(), PANGO_WEIGHT_BOLD);

  std::unique_ptr<PangoLayout, decltype(&g_object_unref)> layout(pango_cairo_create_layout(cr), &g_object_unref);
  pango_layout_set_font_description(layout.get(), font.get());
  pango_layout_set_text(layout.get(), utf8.c_str(), static_cast<int>(utf8.size()));
  cairo_save(cr);
  cairo_reset_clip(cr);
  cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout.get());
  cairo_restore(cr);
}

}  // namespace platform
