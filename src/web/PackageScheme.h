#pragma once
// The pkg: scheme: pkg:///<item> is the item of that exact name in the package.
#include <optional>
#include <string>

#include "package/PackageArchive.h"
#include "platform/WebEngine.h"

namespace web {

// The item a pkg: address names: the path after "pkg:///" without query or fragment,
// percent-decoded. nullopt for anything else (another scheme, a host, an empty name, a NUL).
std::optional<std::string> PackageItemFromUri(const std::string& uri);

// The MIME type served for an item, from its extension (letter case ignored).
std::string MimeTypeForItem(const std::string& name);

// Answers one pkg: request from the archive; false when it names no item.
bool ServePackageUri(const package::PackageArchive& archive, const std::string& uri,
                     platform::PackageResponse& response);

}  // namespace web
