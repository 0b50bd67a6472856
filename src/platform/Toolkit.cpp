#include "platform/Toolkit.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>

namespace platform {

void InitToolkit(int& argc, char**& argv, const std::string& programName) {
  if (!programName.empty()) g_set_prgname(programName.c_str());
  gdk_set_allowed_backends("x11");
  gtk_init(&argc, &argv);
  // Both halves of WM_CLASS the same: GTK's start-up sets the class to the name capitalised,
  // so it is set again afterwards, before any window exists.
  if (!programName.empty()) gdk_set_program_class(programName.c_str());
}

}  // namespace platform
