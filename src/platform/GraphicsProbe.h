#pragma once
// What draws GL on this machine, found without starting GL: starting EGL alone costs a tenth
// of a second here and maps the GL driver into the process.
#include <string>

namespace platform {

// The kernel driver of the machine's first GPU render node ("i915", "amdgpu", "nvidia",
// "vgem"), or "swrast" where the environment tells Mesa to draw in software
// (LIBGL_ALWAYS_SOFTWARE). Empty when there is no render node: GL then runs in software.
std::string ProbeGraphicsDriver();

}  // namespace platform
