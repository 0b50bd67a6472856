#include "web/WebProfile.h"

#include <cstdlib>

#include "platform/GraphicsProbe.h"
#include "platform/WebEngine.h"
#include "web/PackageScheme.h"
#include "web/RenderingChoice.h"

namespace web {

void EnsureWebProfile(const std::string& profileName, const package::PackageArchive& archive) {
  if (platform::IsWebEngineConfigured()) return;
  platform::WebEngineSetup setup;
  setup.profileName = profileName.empty() ? "vorrel" : profileName;
  setup.packageResolver = [&archive](const std::string& uri, platform::PackageResponse& response) {
    return ServePackageUri(archive, uri, response);
  };
  const char* chosen = std::getenv("VORREL_RENDERING");
  setup.rendering = ChooseRendering(platform::ProbeGraphicsDriver(), chosen != nullptr ? chosen : "");
  platform::ConfigureWebEngine(setup);
}

void ClearUrlCache(std::function<void(bool)> done) { platform::ClearWebCaches(std::move(done)); }

}  // namespace web
