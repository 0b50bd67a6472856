#include "platform/Shell.h"

#include <gtk/gtk.h>

#include <utility>

#include "platform/GObjectPtr.h"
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
  // A plain word ("_blank") or a path is no URI: the desktop cannot open it, and nothing is
  // reported, as with any address that no handler takes.
  if (!g_uri_is_valid(uri.c_str(), G_URI_FLAGS_NONE, nullptr)) return false;
  GError* failure = nullptr;
  GtkWindow* parent = owner != nullptr ? owner->NativeWindow() : nullptr;
  const bool launched = gtk_show_uri_on_window(parent, uri.c_str(), gtk_get_current_event_time(), &failure);
  const GErrorPtr error(failure);  // reported as nothing
  return launched;
}

void SetDefaultHandlerOpener(DefaultHandlerOpener opener) { Opener() = std::move(opener); }

}  // namespace platform
