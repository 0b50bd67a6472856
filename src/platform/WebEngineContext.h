#pragma once
// Inside the platform layer only: the engine context that the profile made.
#include "platform/WebRendering.h"

typedef struct _WebKitWebContext WebKitWebContext;

namespace platform {

// The shared context (made with a default profile when nothing configured it first).
WebKitWebContext* SharedWebContext();
// How the views of the shared context draw.
const WebRendering& SharedWebRendering();

}  // namespace platform
