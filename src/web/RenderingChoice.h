#pragma once
// How the client's views draw, chosen from what draws GL on the machine. Measured with
// bench/compare (README, Performance): without a GPU the engine's compositor and WebGL run on
// the processor, and drawing straight into the view gives the most frames per processor second.
#include <string_view>

#include "platform/WebRendering.h"

namespace web {

enum class GraphicsKind { Software, Hardware };

// driver: a GL renderer string ("llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa Intel(R) UHD
// Graphics 620") or a driver's name ("swrast", "i915", "amdgpu"). Empty (no GPU) and the
// software rasterisers (llvmpipe, softpipe, swrast, SwiftShader, lavapipe) and virtual devices
// without a GPU (vgem, vkms) are software; any other name is a GPU.
GraphicsKind ClassifyGraphics(std::string_view driver);

// The rendering for the probed driver, unless overrideName (VORREL_RENDERING) says otherwise:
// "software", "hardware", "software-no-webgl" (software without WebGL: engines that choose their
// renderer take their 2D canvas); "auto", empty or anything else: what the driver says.
platform::WebRendering ChooseRendering(std::string_view driver, std::string_view overrideName);

}  // namespace web
