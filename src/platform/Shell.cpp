#include "platform/Shell.h"

#include <gio/gio.h>

#include <utility>

#include "platform/GObjectPtr.h"

namespace platform {

namespace {

DefaultHandlerOpener& Opener() {
  static DefaultHandlerOpener opener;
  return opener;
}

}  // namespace

bool OpenWithDefaultHandler(const std::string& uri) {
  if (Opener()) return Opener()(uri);
  // A plain word ("_blank") or a path is no URI: the desktop cannot open it, and nothing is
  // reported, as with any address that no handler takes.
  if (!g_uri_is_valid(uri.c_str(), G_URI_FLAGS_NONE, nullptr)) return false;
  GError* failure = nullptr;
  const bool launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &failure);
  const GErrorPtr error(failure);  // reported as nothing
  return launched;
}

void SetDefaultHandlerOpener(DefaultHandlerOpener opener) { Opener() = std::move(opener); }

}  // namespace platform
