/*
 * Sets up the web engine's profile unless the engine already reports being configured: a profile
 * name with a fallback, a resolver that answers package URIs from the given archive, and a
 * rendering choice. Cache clearing is handed straight to the engine.
 */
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
  setup.rendering = MachineRendering();
  platform::ConfigureWebEngine(setup);
}

const platform::WebRendering& MachineRendering() {
  // A function-local static, so the lambda runs on the first call only and the environment
  // variable and graphics probe are read once.
  static const platform::WebRendering rendering = [] {
    const char* chosen = std::getenv("VORREL_RENDERING");
    return ChooseRendering(platform::ProbeGraphicsDriver(), chosen != nullptr ? chosen : "");
  }();
  return rendering;
}

void ClearUrlCache(std::function<void(bool)> done) { platform::ClearWebCaches(std::move(done)); }

}  // namespace web
