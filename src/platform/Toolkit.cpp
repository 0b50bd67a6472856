#include "platform/Toolkit.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>

namespace platform {

namespace {

// Where GTK's GL is left out (below), the engine says so as a warning on every start. That is
// the client's choice, not a fault, and a player who starts the client from a terminal should
// not read it as one; every other message goes where it went.
constexpr const char kEngineNoGlNotice[] = "Disabled hardware acceleration because GTK failed to initialize GL";

void KeepEngineNoGlNoticeQuiet(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer data) {
  if ((level & G_LOG_LEVEL_WARNING) != 0 && message != nullptr && g_str_has_prefix(message, kEngineNoGlNotice)) return;
  g_log_default_handler(domain, level, message, data);
}

}  // namespace

void InitToolkit(int& argc, char**& argv, const std::string& programName, bool withGl) {
  if (!programName.empty()) g_set_prgname(programName.c_str());
  gdk_set_allowed_backends("x11");
  // GDK 3 looks at GLX while it opens the display, to pick visuals for GL, and on a machine
  // without a GPU that loads the software rasteriser: up to 0.1 s of the start here, for nothing
  // when no view composites with GL. GDK_GL=disable is GDK's own switch; GDK reads it once, in
  // gtk_init, and it goes again then (the process has one thread until then) so that programs
  // the client starts do not inherit it. A player's own GDK_GL stays as it is.
  const bool skipGl = !withGl && g_getenv("GDK_GL") == nullptr;
  if (skipGl) {
    g_setenv("GDK_GL", "disable", TRUE);
    g_log_set_default_handler(&KeepEngineNoGlNoticeQuiet, nullptr);
  }
  gtk_init(&argc, &argv);
  if (skipGl) g_unsetenv("GDK_GL");
  // Both halves of WM_CLASS the same: GTK's start-up sets the class to the name capitalised,
  // so it is set again afterwards, before any window exists.
  if (!programName.empty()) gdk_set_program_class(programName.c_str());
}

}  // namespace platform
