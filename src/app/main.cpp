// Start reading here: main() hands the whole run to the application object.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "app/CVorrelApp.h"

int main(int argc, char** argv) {
  // The client places its windows itself and reports screen coordinates to the game page,
  // which needs X11 (XWayland under a Wayland session).
  gdk_set_allowed_backends("x11");
  gtk_init(&argc, &argv);
  theApp.InitInstance();
  return theApp.ExitInstance();
}
