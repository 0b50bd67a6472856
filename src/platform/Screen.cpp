/*
 * Answers the primary monitor's work area and full geometry as Rects. Both share one monitor
 * lookup, and each returns a value-initialised Rect when there is no display or no monitor.
 */
#include "platform/Screen.h"

#include <gtk/gtk.h>

namespace platform {

namespace {

// Gives null when there is no default display, or when the display has neither a primary monitor
// nor any monitor at all.
GdkMonitor* PrimaryMonitor() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return nullptr;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  // Without RandR's primary output (plain Xvfb) the first monitor stands in.
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  return monitor;
}

Rect FromGdk(const GdkRectangle& area) { return {area.x, area.y, area.width, area.height}; }

}  // namespace

Rect WorkArea() {
  GdkMonitor* monitor = PrimaryMonitor();
  if (monitor == nullptr) return {};
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  return FromGdk(area);
}

Rect ScreenGeometry() {
  GdkMonitor* monitor = PrimaryMonitor();
  if (monitor == nullptr) return {};
  GdkRectangle area{};
  gdk_monitor_get_geometry(monitor, &area);
  return FromGdk(area);
}

}  // namespace platform
