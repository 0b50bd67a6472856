/*
 * Finds the top-left corner that centres a window in a work area. For example, a 1920-wide area at
 * x 100 and an 800-wide window give x 660.
 */
#include "launcher/Centring.h"

namespace launcher {

platform::Point CentredOrigin(const platform::Rect& workArea, int width, int height) {
  return {(workArea.width - width) / 2 + workArea.x, (workArea.height - height) / 2 + workArea.y};
}

}  // namespace launcher
