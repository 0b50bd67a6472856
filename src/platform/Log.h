#pragma once
// The client's own log lines: GLib structured logging under the domain "vorrel", so that
// G_MESSAGES_DEBUG=vorrel (or "all") shows the debug lines and a journal can filter on it.
#include <string>

namespace platform {

void LogDebug(const std::string& message);
void LogWarning(const std::string& message);

}  // namespace platform
