/*
 * Serves pkg: addresses from a package archive. The address is reduced to a percent-decoded item
 * name, the item's bytes are read from the archive, and a MIME type is picked from the item's
 * extension. Only ServePackageUri touches the archive; the other two functions work on strings
 * alone.
 */
#include "web/PackageScheme.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace web {

namespace {

// -1 marks a character that is not a hex digit, so an escape such as "%zz" stays literal text.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> PackageItemFromUri(const std::string& uri) {
  static const std::string prefix = "pkg:///";
  if (uri.size() <= prefix.size()) return std::nullopt;
  std::string lowered = uri.substr(0, 4);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lowered != "pkg:" || uri.compare(4, 3, "///") != 0) return std::nullopt;
  // With no query or fragment, find_first_of gives npos, the length wraps to a huge value, and
  // substr takes the rest of the address.
  const std::string path = uri.substr(prefix.size(), uri.find_first_of("?#", prefix.size()) - prefix.size());
  std::string name;
  for (std::size_t i = 0; i < path.size(); ++i) {
    // A '%' needs two hex digits after it: "a%20b" becomes "a b", while "a%2" and "%g1" are copied
    // as they stand.
    if (path[i] == '%' && i + 2 < path.size() && HexValue(path[i + 1]) >= 0 && HexValue(path[i + 2]) >= 0) {
      name += static_cast<char>(HexValue(path[i + 1]) * 16 + HexValue(path[i + 2]));
      i += 2;
    } else {
      name += path[i];
    }
  }
  // A NUL decoded from "%00" is refused like an empty name.
  if (name.empty() || name.find('\0') != std::string::npos) return std::nullopt;
  return name;
}

std::string MimeTypeForItem(const std::string& name) {
  static const std::map<std::string, std::string> types = {
      {"html", "text/html"},        {"htm", "text/html"},          {"css", "text/css"},
      {"js", "text/javascript"},    {"mjs", "text/javascript"},    {"json", "application/json"},
      {"txt", "text/plain"},        {"xml", "application/xml"},    {"png", "image/png"},
      {"jpg", "image/jpeg"},        {"jpeg", "image/jpeg"},        {"gif", "image/gif"},
      {"svg", "image/svg+xml"},     {"webp", "image/webp"},        {"ico", "image/x-icon"},
      {"bmp", "image/bmp"},         {"woff", "font/woff"},         {"woff2", "font/woff2"},
      {"ttf", "font/ttf"},          {"otf", "font/otf"},           {"mp3", "audio/mpeg"},
      {"ogg", "audio/ogg"},         {"wav", "audio/wav"},          {"mp4", "video/mp4"},
      {"webm", "video/webm"},       {"wasm", "application/wasm"},
  };
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  // A dot only in a directory piece, as in "dir.v/file", gives the generic type, as does a name
  // with no dot.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "application/octet-stream";
  std::string extension = name.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  const auto found = types.find(extension);
  return found != types.end() ? found->second : "application/octet-stream";
}

bool ServePackageUri(const package::PackageArchive& archive, const std::string& uri,
                     platform::PackageResponse& response) {
  const std::optional<std::string> name = PackageItemFromUri(uri);
  // Directory entries of the archive are no pages.
  if (!name || name->back() == '/') return false;
  // ReadItem fills response.bytes, and the MIME type is set only after it succeeds.
  if (!archive.IsOpen() || !archive.ReadItem(*name, response.bytes)) return false;
  response.mimeType = MimeTypeForItem(*name);
  return true;
}

}  // namespace web
