#include "platform/Toolkit.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>

namespace platform {

void InitToolkit(int& argc, char**& argv) {
  gdk_set_allowed_backends("x11");
  gtk_init(&argc, &argv);
}

}  // namespace platform
