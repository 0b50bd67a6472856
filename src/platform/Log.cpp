/*
 * Forwards the client's log lines to GLib structured logging under one domain.
 */
#include "platform/Log.h"

#include <glib.h>

namespace platform {

namespace {

constexpr const char* kDomain = "vorrel";

void Write(GLogLevelFlags level, const std::string& message) {
  // "%s" keeps the message from being read as a format string.
  g_log_structured(kDomain, level, "MESSAGE", "%s", message.c_str());
}

}  // namespace

void LogDebug(const std::string& message) { Write(G_LOG_LEVEL_DEBUG, message); }
void LogWarning(const std::string& message) { Write(G_LOG_LEVEL_WARNING, message); }

}  // namespace platform
