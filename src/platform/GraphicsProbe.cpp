/*
 * Names the GPU's kernel driver by reading /sys/class/drm rather than starting GL;
 * ProbeGraphicsDriver checks the software override first, then resolves the first render node's
 * driver link.
 */
#include "platform/GraphicsProbe.h"

#include <glib.h>

#include <cstdlib>
#include <string_view>

#include "platform/GObjectPtr.h"

namespace platform {

namespace {

std::string FirstRenderNode() {
  GDir* dir = g_dir_open("/sys/class/drm", 0, nullptr);
  if (dir == nullptr) return "";
  std::string first;
  while (const char* name = g_dir_read_name(dir)) {
    // Keeps the name that sorts first as a string, so renderD128 wins over renderD129.
    if (std::string_view(name).starts_with("renderD") && (first.empty() || first > name)) first = name;
  }
  g_dir_close(dir);
  return first;
}

bool SoftwareForced() {
  const char* value = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  return value != nullptr && *value != '\0' && std::string_view(value) != "0" && std::string_view(value) != "false";
}

}  // namespace

std::string ProbeGraphicsDriver() {
  if (SoftwareForced()) return "swrast";
  const std::string node = FirstRenderNode();
  if (node.empty()) return "";
  const std::string link = "/sys/class/drm/" + node + "/device/driver";
  const GCharPtr target(g_file_read_link(link.c_str(), nullptr));
  // An unreadable link gives "unknown", unlike the empty answer for no render node.
  if (target == nullptr) return "unknown";
  const GCharPtr name(g_path_get_basename(target.get()));
  return name.get();
}

}  // namespace platform
