#pragma once
// The process's browser-engine profile: one persistent store of cookies, local storage and
// cache per executable base name, shared by every web view of the process, and the pkg:
// scheme that serves the package's items.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/WebRendering.h"

namespace platform {

// What the pkg: scheme answers for one request.
struct PackageResponse {
  std::vector<std::uint8_t> bytes;
  std::string mimeType;
};
// Fills the response for the full request uri; false: there is no such item.
using PackageResolver = std::function<bool(const std::string& uri, PackageResponse& response)>;

struct WebEngineSetup {
  // Data under $XDG_DATA_HOME/<profileName>/webkit, cache under $XDG_CACHE_HOME/<profileName>/webkit.
  std::string profileName;
  PackageResolver packageResolver;
  // How every view of the process draws.
  WebRendering rendering;
};

// Sets up the profile. Only the first call counts: the profile is made once per process, before
// the first view, and stays until the process ends.
void ConfigureWebEngine(const WebEngineSetup& setup);
bool IsWebEngineConfigured();

// False when the data directory could not be used: the engine then keeps everything in memory.
bool WebEngineKeepsData();

// Clears the engine's memory and disk caches; cookies and local storage stay. done (may be
// empty) runs once the engine has finished, with whether it succeeded.
void ClearWebCaches(std::function<void(bool)> done);

}  // namespace platform
