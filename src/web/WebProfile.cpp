#include "web/WebProfile.h"

#include "app/CVorrelApp.h"
#include "platform/WebEngine.h"
#include "web/PackageScheme.h"

namespace web {

void EnsureWebProfile() {
  if (platform::IsWebEngineConfigured()) return;
  platform::WebEngineSetup setup;
  setup.profileName = theApp.m_strExeBaseName.empty() ? "vorrel" : theApp.m_strExeBaseName;
  setup.packageResolver = [](const std::string& uri, platform::PackageResponse& response) {
    return ServePackageUri(theApp.m_config.archive, uri, response);
  };
  platform::ConfigureWebEngine(setup);
}

void ClearUrlCache(std::function<void(bool)> done) {
  EnsureWebProfile();
  platform::ClearWebCaches(std::move(done));
}

}  // namespace web
