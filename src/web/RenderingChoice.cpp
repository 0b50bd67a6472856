#include "web/RenderingChoice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace web {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

platform::WebRendering ForKind(GraphicsKind kind) {
  platform::WebRendering rendering;
  if (kind == GraphicsKind::Hardware) {
    rendering.compositing = platform::WebRendering::Compositing::Always;
    return rendering;
  }
  // Canvas games draw about twice the frames per processor second without the compositor.
  // WebGL stays for games that have nothing else (3D), but an engine that asks whether WebGL
  // would be slow hears yes, and one left to choose (Phaser's AUTO) takes its canvas renderer.
  rendering.compositing = platform::WebRendering::Compositing::Never;
  rendering.webglIsSlow = true;
  return rendering;
}

}  // namespace

GraphicsKind ClassifyGraphics(std::string_view driver) {
  const std::string name = Lower(driver);
  if (name.find_first_not_of(" \t") == std::string::npos) return GraphicsKind::Software;
  constexpr std::array kSoftware = {"llvmpipe", "softpipe", "swrast", "swiftshader", "lavapipe", "vgem", "vkms"};
  for (const char* software : kSoftware)
    if (name.find(software) != std::string::npos) return GraphicsKind::Software;
  return GraphicsKind::Hardware;
}

platform::WebRendering ChooseRendering(std::string_view driver, std::string_view overrideName) {
  const std::string chosen = Lower(overrideName);
  if (chosen == "hardware") return ForKind(GraphicsKind::Hardware);
  if (chosen == "software") return ForKind(GraphicsKind::Software);
  if (chosen == "software-no-webgl") {
    platform::WebRendering rendering = ForKind(GraphicsKind::Software);
    rendering.webgl = false;
    return rendering;
  }
  return ForKind(ClassifyGraphics(driver));
}

}  // namespace web
