#include "platform/PopupMenu.h"

#include <gtk/gtk.h>

#include "platform/GObjectPtr.h"
#include "platform/Window.h"

namespace platform {

namespace {

struct GdkEventFree {
  void operator()(GdkEvent* event) const { gdk_event_free(event); }
};

struct Tracking {
  GMainLoop* loop = nullptr;
  int chosen = 0;
};

void OnItemActivated(GtkMenuItem* item, Tracking* tracking) {
  tracking->chosen = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "vorrel-command"));
}

void OnDeactivated(GtkMenuShell*, Tracking* tracking) {
  // The chosen item is activated in the same dispatch, before the loop returns.
  g_main_loop_quit(tracking->loop);
}

}  // namespace

int PopupMenu::TrackAt(const Window& owner, int x, int y) const { return Track(&owner, x, y); }
int PopupMenu::TrackAtPointer() const { return Track(nullptr, 0, 0); }

int PopupMenu::Track(const Window* owner, int x, int y) const {
  Tracking tracking;
  // The menu keeps a reference of its own until the tracking is over.
  const GObjectPtr<GtkWidget> owned(GTK_WIDGET(g_object_ref_sink(gtk_menu_new())));
  GtkWidget* menu = owned.get();
  for (const auto& [id, text] : items_) {
    GtkWidget* item = gtk_menu_item_new_with_label(text.c_str());
    g_object_set_data(G_OBJECT(item), "vorrel-command", GINT_TO_POINTER(id));
    g_signal_connect(item, "activate", G_CALLBACK(OnItemActivated), &tracking);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    gtk_widget_show(item);
  }
  g_signal_connect(menu, "deactivate", G_CALLBACK(OnDeactivated), &tracking);

  const std::unique_ptr<GdkEvent, GdkEventFree> trigger(gtk_get_current_event());
  GdkWindow* anchor = owner != nullptr ? gtk_widget_get_window(GTK_WIDGET(owner->NativeWindow())) : nullptr;
  if (anchor != nullptr) {
    gtk_menu_set_screen(GTK_MENU(menu), gtk_widget_get_screen(GTK_WIDGET(owner->NativeWindow())));
    const GdkRectangle rect{x, y, 1, 1};
    // A menu that would run off the screen slides back onto it, keeping its top where asked,
    // rather than flipping to the other side of its anchor.
    g_object_set(menu, "anchor-hints", GDK_ANCHOR_SLIDE | GDK_ANCHOR_RESIZE, nullptr);
    gtk_menu_popup_at_rect(GTK_MENU(menu), anchor, &rect, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST,
                           trigger.get());
  } else {
    gtk_menu_popup_at_pointer(GTK_MENU(menu), trigger.get());
  }

  if (gtk_widget_get_visible(menu)) {
    const GMainLoopPtr loop(g_main_loop_new(nullptr, FALSE));
    tracking.loop = loop.get();
    g_main_loop_run(tracking.loop);
    tracking.loop = nullptr;
  }
  g_signal_handlers_disconnect_by_data(menu, &tracking);
  gtk_widget_destroy(menu);
  return tracking.chosen;
}

}  // namespace platform
