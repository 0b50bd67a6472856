#pragma once
// The engine profile of this executable: made once, from theApp's base name and package, the
// first time a browser is created.
#include <functional>

namespace web {

// Sets the profile up unless that has happened already.
void EnsureWebProfile();

// Clears the engine's memory and disk caches; cookies and local storage stay. done (optional)
// runs when the engine has finished.
void ClearUrlCache(std::function<void(bool)> done = {});

}  // namespace web
