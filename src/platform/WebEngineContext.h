#pragma once
// Inside the platform layer only: the engine context that the profile made.
typedef struct _WebKitWebContext WebKitWebContext;

namespace platform {

// The shared context (made with a default profile when nothing configured it first).
WebKitWebContext* SharedWebContext();

}  // namespace platform
