#pragma once
// Handing an address to the desktop: what the user's default handler for it does is up to
// the desktop (a browser for web addresses).
#include <functional>
#include <string>

namespace platform {

// Opens the URI with the desktop's default handler for its scheme. Anything that is no URI,
// or that no handler takes, fails silently (false).
bool OpenWithDefaultHandler(const std::string& uri);

// Tests record the addresses instead of launching anything; an empty function restores the
// desktop's handler.
using DefaultHandlerOpener = std::function<bool(const std::string& uri)>;
void SetDefaultHandlerOpener(DefaultHandlerOpener opener);

}  // namespace platform
