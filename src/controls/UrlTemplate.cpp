/*
 * Turns a link template into an address: PercentEncode escapes a name byte by byte, and
 * ExpandUrlTemplate replaces "%s" with that already-encoded name.
 */
#include "controls/UrlTemplate.h"

namespace controls {

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  // Three output bytes per input byte is the worst case.
  encoded.reserve(text.size() * 3);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == '_';
    if (plain) {
      encoded += c;
    } else {
      encoded += '%';
      // The byte is unsigned, so 0xC3 becomes "%C3", not a negative index.
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0xF];
    }
  }
  return encoded;
}

std::string ExpandUrlTemplate(std::string_view url, std::string_view encodedName) {
  std::string expanded;
  expanded.reserve(url.size() + encodedName.size());
  for (std::size_t i = 0; i < url.size(); ++i) {
    // A '%' at the very end has no partner and is copied as it stands.
    if (url[i] != '%' || i + 1 == url.size()) {
      expanded += url[i];
      continue;
    }
    const char next = url[i + 1];
    // For example, "p=%s&r=5%%" with the name "my_game" becomes "p=my_game&r=5%".
    if (next == 's') {
      expanded += encodedName;
      ++i;
    } else if (next == '%') {
      expanded += '%';
      ++i;
    } else {
      expanded += '%';  // the next character is copied on its own turn
    }
  }
  return expanded;
}

}  // namespace controls
