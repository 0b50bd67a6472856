#include "web/WebProfile.h"

#include "platform/WebEngine.h"
#include "web/PackageScheme.h"

namespace web {

void EnsureWebProfile(const std::string& profileName, const package::PackageArchive& archive) {
  if (platform::IsWebEngineConfigured()) return;
  platform::WebEngineSetup setup;
  setup.profileName = profileName.empty() ? "vorrel" : profileName;
  setup.packageResolver = [&archive](const std::string& uri, platform::PackageResponse& response) {
    return ServePackageUri(archive, uri, response);
  };
  platform::ConfigureWebEngine(setup);
}

void ClearUrlCache(std::function<void(bool)> done) { platform::ClearWebCaches(std::move(done)); }

}  // namespace web
