#pragma once
// How the launcher page hands the game address over: it navigates to an address that holds
// the configured marker.
#include <optional>
#include <string>
#include <string_view>

namespace launcher {

// The game address that a navigation to url carries, or nothing when url does not hold the
// marker. A marker at the very start is removed (that one copy only); elsewhere the address
// stays whole. An empty marker matches nothing: it would otherwise take the launcher's own
// first navigation ("about:blank") for a game.
std::optional<std::string> GameUrlFromNavigation(std::string_view url, std::string_view marker);

}  // namespace launcher
