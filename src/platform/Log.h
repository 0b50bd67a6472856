#pragma once
// The client's own log lines, through GLib's structured logging under the domain "vorrel":
// warnings go to standard error, debug lines only with G_MESSAGES_DEBUG=vorrel (or all).
#include <string>

namespace platform {

void LogDebug(const std::string& message);
void LogWarning(const std::string& message);

}  // namespace platform
