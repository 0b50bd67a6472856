#include "launcher/GameUrlMarker.h"

namespace launcher {

std::optional<std::string> GameUrlFromNavigation(std::string_view url, std::string_view marker) {
  if (marker.empty()) return std::nullopt;
  const std::size_t at = url.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  if (at == 0) return std::string(url.substr(marker.size()));
  return std::string(url);
}

}  // namespace launcher
