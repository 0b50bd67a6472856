#pragma once
// Where a window goes when it is centred in the work area.
#include "platform/Window.h"

namespace launcher {

// ((work width - width) / 2 + work left, (work height - height) / 2 + work top), the
// divisions truncating toward zero, for a window whose outer size is width x height.
platform::Point CentredOrigin(const platform::Rect& workArea, int width, int height);

}  // namespace launcher
