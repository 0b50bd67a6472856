#include "platform/Shell.h"

#include <gio/gio.h>

#include <utility>

#include "platform/GObjectPtr.h"
#include "platform/Log.h"

namespace platform {

namespace {

DefaultHandlerOpener& Opener() {
  static DefaultHandlerOpener opener;
  return opener;
}

}  // namespace

bool OpenWithDefaultHandler(const std::string& uri) {
  if (Opener()) return Opener()(uri);
  // A plain word ("_blank") or a path is no URI: the desktop cannot open it, and the user is
  // told nothing, as with any address that no handler takes; only the log says so.
  if (!g_uri_is_valid(uri.c_str(), G_URI_FLAGS_NONE, nullptr)) {
    LogDebug("not opened in the default handler, no address: " + uri);
    return false;
  }
  GError* failure = nullptr;
  const bool launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &failure);
  const GErrorPtr error(failure);  // the user is told nothing; the log is
  if (!launched)
    LogWarning("no default handler could open " + uri + ": " + (error ? error->message : "unknown error"));
  return launched;
}

void SetDefaultHandlerOpener(DefaultHandlerOpener opener) { Opener() = std::move(opener); }

}  // namespace platform
