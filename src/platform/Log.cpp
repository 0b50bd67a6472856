#include "platform/Log.h"

#define G_LOG_DOMAIN "vorrel"
#include <glib.h>

namespace platform {

void LogDebug(const std::string& message) {
  g_log_structured(G_LOG_DOMAIN, G_LOG_LEVEL_DEBUG, "MESSAGE", "%s", message.c_str());
}

void LogWarning(const std::string& message) {
  g_log_structured(G_LOG_DOMAIN, G_LOG_LEVEL_WARNING, "MESSAGE", "%s", message.c_str());
}

}  // namespace platform
