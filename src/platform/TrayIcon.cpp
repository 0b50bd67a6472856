#include "platform/TrayIcon.h"

#include <gtk/gtk.h>

// GtkStatusIcon is deprecated in GTK 3, but it is the only tray protocol that reports clicks
// (StatusNotifierItem hosts offer a menu only). Remove when the client moves past GTK 3.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace platform {

struct TrayIconSignals {
  static void Activate(GtkStatusIcon*, TrayIcon* self) {
    // The handler may remove this icon; GObject keeps the instance alive through the emission.
    if (self->handlers_.leftClick) std::function<void()>(self->handlers_.leftClick)();
  }
  static void PopupMenu(GtkStatusIcon*, guint, guint, TrayIcon* self) {
    if (self->handlers_.rightClick) std::function<void()>(self->handlers_.rightClick)();
  }
  static gboolean CheckEmbedded(gpointer data) {
    auto* self = static_cast<TrayIcon*>(data);
    self->embedCheck_ = 0;
    if (!self->IsEmbedded() && self->IsShown() && self->handlers_.noTray)
      std::function<void()>(self->handlers_.noTray)();
    return G_SOURCE_REMOVE;
  }
};

TrayIcon::TrayIcon(cairo_surface_t* icon, const std::string& tooltipUtf8, Handlers handlers)
    : handlers_(std::move(handlers)) {
  GdkPixbuf* pixbuf = nullptr;
  if (icon != nullptr && cairo_image_surface_get_width(icon) > 0 && cairo_image_surface_get_height(icon) > 0)
    pixbuf = gdk_pixbuf_get_from_surface(icon, 0, 0, cairo_image_surface_get_width(icon),
                                         cairo_image_surface_get_height(icon));
  icon_ = pixbuf != nullptr ? gtk_status_icon_new_from_pixbuf(pixbuf) : gtk_status_icon_new_from_icon_name("applications-games");
  if (pixbuf != nullptr) g_object_unref(pixbuf);
  gtk_status_icon_set_tooltip_text(icon_, tooltipUtf8.c_str());
  gtk_status_icon_set_title(icon_, tooltipUtf8.c_str());
  g_signal_connect(icon_, "activate", G_CALLBACK(TrayIconSignals::Activate), this);
  g_signal_connect(icon_, "popup-menu", G_CALLBACK(TrayIconSignals::PopupMenu), this);
  gtk_status_icon_set_visible(icon_, TRUE);
  embedCheck_ = g_timeout_add(kEmbedTimeoutMs, &TrayIconSignals::CheckEmbedded, this);
}

TrayIcon::~TrayIcon() {
  if (embedCheck_ != 0) g_source_remove(embedCheck_);
  g_signal_handlers_disconnect_by_data(icon_, this);
  gtk_status_icon_set_visible(icon_, FALSE);
  g_object_unref(icon_);
}

void TrayIcon::Remove() {
  if (embedCheck_ != 0) g_source_remove(embedCheck_);
  embedCheck_ = 0;
  g_signal_handlers_disconnect_by_data(icon_, this);
  gtk_status_icon_set_visible(icon_, FALSE);
}

bool TrayIcon::IsShown() const { return gtk_status_icon_get_visible(icon_); }
bool TrayIcon::IsEmbedded() const { return gtk_status_icon_is_embedded(icon_); }

}  // namespace platform

G_GNUC_END_IGNORE_DEPRECATIONS
