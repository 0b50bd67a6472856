#include "platform/Shell.h"

#include <gtk/gtk.h>

#include <utility>

#include "platform/GObjectPtr.h"
#include "platform/Log.h"
#include "platform/Window.h"

namespace platform {

namespace {

DefaultHandlerOpener& Opener() {
  static DefaultHandlerOpener opener;
  return opener;
}

}  // namespace

bool OpenWithDefaultHandler(const std::string& uri, const Window* owner) {
  if (Opener()) return Opener()(uri);
  // A plain word ("_blank") or a path is no URI: the desktop cannot open it, and the user is
  // told nothing, as with any address that no handler takes; only the log says so.
  if (!g_uri_is_valid(uri.c_str(), G_URI_FLAGS_NONE, nullptr)) {
    LogDebug("not opened in the default handler, no address: " + uri);
    return false;
  }
  GError* failure = nullptr;
  GtkWindow* parent = owner != nullptr ? owner->NativeWindow() : nullptr;
  const bool launched = gtk_show_uri_on_window(parent, uri.c_str(), gtk_get_current_event_time(), &failure);
  const GErrorPtr error(failure);  // the user is told nothing; the log is
  if (!launched)
    LogWarning("no default handler could open " + uri + ": " + (error ? error->message : "unknown error"));
  return launched;
}

void SetDefaultHandlerOpener(DefaultHandlerOpener opener) { Opener() = std::move(opener); }

}  // namespace platform
