#pragma once
// The screen the client's windows are placed on.
#include "platform/Window.h"

namespace platform {

// The work area of the primary monitor (the screen less panels and docks), in screen
// coordinates; the whole monitor where the desktop reserves nothing.
Rect WorkArea();

// The primary monitor's full geometry.
Rect ScreenGeometry();

}  // namespace platform
