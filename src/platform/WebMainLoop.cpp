/*
 * Drives the GLib default main context for code that waits on the engine. RunMainLoopUntil checks
 * a predicate between blocking iterations, and a 10 ms tick guarantees a wakeup so the deadline is
 * seen even when no event comes; RunMainLoopFor reuses it with a clock predicate.
 */
#include "platform/WebMainLoop.h"

#include <gtk/gtk.h>

#include "platform/GObjectPtr.h"

namespace platform {

bool EnsureToolkit() {
  // Static initialisation runs once, so a failed init is remembered and never retried.
  static const bool ready = gtk_init_check(nullptr, nullptr);
  return ready;
}

bool RunMainLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds guard) {
  const auto end = std::chrono::steady_clock::now() + guard;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    // Wakes at least every few milliseconds so the guard is seen without an event.
    const GSourcePtr tick(g_timeout_source_new(10));
    g_source_set_callback(tick.get(), [](gpointer) { return G_SOURCE_REMOVE; }, nullptr, nullptr);
    g_source_attach(tick.get(), nullptr);
    g_main_context_iteration(nullptr, TRUE);
    // Destroyed after every iteration, fired or not, so unfired ticks never pile up.
    g_source_destroy(tick.get());
  }
  return true;
}

void RunMainLoopFor(std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  // The guard is one second longer than the wait, so the time predicate ends the loop and the
  // result is ignored.
  RunMainLoopUntil([&] { return std::chrono::steady_clock::now() >= end; }, time + std::chrono::seconds(1));
}

}  // namespace platform

namespace platform {

int MappedPopupWindowCount() {
  int count = 0;
  const GListPtr windows(gtk_window_list_toplevels());
  for (GList* item = windows.get(); item != nullptr; item = item->next) {
    GtkWindow* window = GTK_WINDOW(item->data);
    if (gtk_window_get_window_type(window) == GTK_WINDOW_POPUP && gtk_widget_get_mapped(GTK_WIDGET(window))) ++count;
  }
  return count;
}

}  // namespace platform
