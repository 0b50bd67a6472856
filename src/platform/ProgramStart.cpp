#include "platform/ProgramStart.h"

#include <glib.h>

#include "platform/GObjectPtr.h"
#include "platform/Log.h"

namespace platform {

bool StartProgram(const std::string& path) {
  if (path.empty()) return false;
  gchar* argv[] = {const_cast<gchar*>(path.c_str()), nullptr};
  GError* failure = nullptr;
  // Without a child watch GLib detaches the new process (it is not our child to reap), and it
  // inherits none of our descriptors.
  const gboolean started =
      g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &failure);
  const GErrorPtr error(failure);
  if (!started) LogWarning("cannot start " + path + ": " + (error ? error->message : "unknown error"));
  return started;
}

}  // namespace platform
