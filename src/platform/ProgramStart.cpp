#include "platform/ProgramStart.h"

#include <glib.h>

namespace platform {

bool StartProgram(const std::string& path) {
  if (path.empty()) return false;
  gchar* argv[] = {const_cast<gchar*>(path.c_str()), nullptr};
  GError* error = nullptr;
  // Without a child watch GLib detaches the new process (it is not our child to reap), and it
  // inherits none of our descriptors.
  const gboolean started =
      g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &error);
  if (error != nullptr) g_error_free(error);
  return started;
}

}  // namespace platform
