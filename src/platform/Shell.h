#pragma once
// Handing an address to the desktop: what the user's default handler for it does is up to
// the desktop (a browser for web addresses).
#include <functional>
#include <string>

namespace platform {

class Window;

// Opens the URI with the desktop's default handler for its scheme, through GTK so that the
// handler gets a launch context (startup notification, the right screen) and comes to the
// front over owner (may be null). Anything that is no URI, or that no handler takes, fails
// silently (false). Callers decide first which addresses may leave the client.
bool OpenWithDefaultHandler(const std::string& uri, const Window* owner = nullptr);

// Tests record the addresses instead of launching anything; an empty function restores the
// desktop's handler.
using DefaultHandlerOpener = std::function<bool(const std::string& uri)>;
void SetDefaultHandlerOpener(DefaultHandlerOpener opener);

}  // namespace platform
