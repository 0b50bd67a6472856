#pragma once
// The engine profile of this executable: named after it, and serving its package under pkg:.
// The application makes it once, before the first browser; browsers made before that get the
// engine's default profile, which has no package.
#include <functional>
#include <string>

#include "package/PackageArchive.h"
#include "platform/WebRendering.h"

namespace web {

// Sets the profile up unless that has happened already: data and cache under profileName
// ("vorrel" when empty), pkg:///<item> answered from archive, which must stay open for the
// rest of the process; the views draw as the machine's graphics call for (RenderingChoice.h),
// or as VORREL_RENDERING says.
void EnsureWebProfile(const std::string& profileName, const package::PackageArchive& archive);

// How this machine's views draw: probed once (RenderingChoice.h), or as VORREL_RENDERING says.
// The toolkit's start already depends on it, so it is known before any window.
const platform::WebRendering& MachineRendering();

// Clears the engine's memory and disk caches; cookies and local storage stay. done (optional)
// runs when the engine has finished.
void ClearUrlCache(std::function<void(bool)> done = {});

}  // namespace web
