#include "platform/ProcessPaths.h"

#include <glib.h>

#include <climits>
#include <cstdlib>
#include <memory>

namespace platform {

std::string ExecutablePath() {
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath("/proc/self/exe", nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

std::optional<std::string> DesktopDirectory() {
  // GLib reads the user-dirs file each time after a reload; the folder itself is not made.
  g_reload_user_special_dirs_cache();
  const char* desktop = g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP);
  if (desktop == nullptr || *desktop == '\0') return std::nullopt;
  return std::string(desktop);
}

}  // namespace platform
