/*
 * Shows a GtkStatusIcon and forwards its activate and popup-menu signals to the owner's handlers
 * through TrayIconSignals. The constructor also starts a one-shot timer of kEmbedTimeoutMs. When
 * the timer fires and the icon is still shown but not embedded, noTray is called. Remove cancels
 * that timer, disconnects the signals and hides the icon, and the destructor calls it.
 */
#include "platform/TrayIcon.h"

#include <gtk/gtk.h>

#include "platform/GObjectPtr.h"

// GtkStatusIcon is deprecated in GTK 3, but it is the only tray protocol that reports clicks
// (StatusNotifierItem hosts offer a menu only). Remove when the client moves past GTK 3.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace platform {

struct TrayIconSignals {
  // The handler is copied into a temporary before the call, so the call keeps its target even if
  // the handler ends this TrayIcon.
  static void Activate(GtkStatusIcon*, TrayIcon* self) {
    // The handler may remove this icon; GObject keeps the instance alive through the emission.
    if (self->handlers_.leftClick) std::function<void()>(self->handlers_.leftClick)();
  }
  static void PopupMenu(GtkStatusIcon*, guint, guint, TrayIcon* self) {
    if (self->handlers_.rightClick) std::function<void()>(self->handlers_.rightClick)();
  }
  static gboolean CheckEmbedded(gpointer data) {
    auto* self = static_cast<TrayIcon*>(data);
    // The id is cleared first because returning G_SOURCE_REMOVE ends the source, and Remove must
    // not remove it again.
    self->embedCheck_ = 0;
    if (!self->IsEmbedded() && self->IsShown() && self->handlers_.noTray)
      std::function<void()>(self->handlers_.noTray)();
    return G_SOURCE_REMOVE;
  }
};

TrayIcon::TrayIcon(cairo_surface_t* icon, const std::string& tooltipUtf8, Handlers handlers)
    : handlers_(std::move(handlers)) {
  GObjectPtr<GdkPixbuf> pixbuf;
  // A null surface, or one with no width or height, falls back to the themed icon name below.
  if (icon != nullptr && cairo_image_surface_get_width(icon) > 0 && cairo_image_surface_get_height(icon) > 0)
    pixbuf.reset(gdk_pixbuf_get_from_surface(icon, 0, 0, cairo_image_surface_get_width(icon),
                                             cairo_image_surface_get_height(icon)));
  icon_.reset(pixbuf != nullptr ? gtk_status_icon_new_from_pixbuf(pixbuf.get())
                                : gtk_status_icon_new_from_icon_name("applications-games"));
  GtkStatusIcon* shown = icon_.get();
  gtk_status_icon_set_tooltip_text(shown, tooltipUtf8.c_str());
  gtk_status_icon_set_title(shown, tooltipUtf8.c_str());
  g_signal_connect(shown, "activate", G_CALLBACK(TrayIconSignals::Activate), this);
  g_signal_connect(shown, "popup-menu", G_CALLBACK(TrayIconSignals::PopupMenu), this);
  gtk_status_icon_set_visible(shown, TRUE);
  embedCheck_ = g_timeout_add(kEmbedTimeoutMs, &TrayIconSignals::CheckEmbedded, this);
}

TrayIcon::~TrayIcon() { Remove(); }

void TrayIcon::Remove() {
  // Remove can run twice, explicitly and then from the destructor. The timer is removed only while
  // its id is non-zero, and the id is then zeroed.
  if (embedCheck_ != 0) g_source_remove(embedCheck_);
  embedCheck_ = 0;
  g_signal_handlers_disconnect_by_data(icon_.get(), this);
  gtk_status_icon_set_visible(icon_.get(), FALSE);
}

bool TrayIcon::IsShown() const { return gtk_status_icon_get_visible(icon_.get()); }
bool TrayIcon::IsEmbedded() const { return gtk_status_icon_is_embedded(icon_.get()); }

}  // namespace platform

G_GNUC_END_IGNORE_DEPRECATIONS
