#include "platform/Toolkit.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>

namespace platform {

void InitToolkit(int& argc, char**& argv, const std::string& programName) {
  // Both halves of WM_CLASS; GTK would otherwise take argv[0] and capitalise the class.
  if (!programName.empty()) {
    g_set_prgname(programName.c_str());
    gdk_set_program_class(programName.c_str());
  }
  gdk_set_allowed_backends("x11");
  gtk_init(&argc, &argv);
}

}  // namespace platform
