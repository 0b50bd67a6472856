/*
 * Checks how a renderer string or driver name is sorted into software or hardware graphics, and
 * how ChooseRendering turns that sorting, together with an environment override, into compositing
 * and WebGL settings. The override test compares against results built from probed driver names,
 * so the two tests depend on the same classification.
 */
#include "web/RenderingChoice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using web::GraphicsKind;
using Compositing = platform::WebRendering::Compositing;

TEST(RenderingChoice, RendererStringsAndDriverNamesSaySoftwareOrGpu) {
  const struct {
    std::string driver;
    GraphicsKind kind;
  } cases[] = {
      {"", GraphicsKind::Software},  // no render node
      {"  ", GraphicsKind::Software},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", GraphicsKind::Software},
      {"softpipe", GraphicsKind::Software},
      {"swrast", GraphicsKind::Software},
      {"kms_swrast", GraphicsKind::Software},
      {"Google SwiftShader", GraphicsKind::Software},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", GraphicsKind::Software},
      {"zink Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits) (MESA_LLVMPIPE))", GraphicsKind::Software},
      {"Mesa lavapipe", GraphicsKind::Software},
      {"vgem", GraphicsKind::Software},
      {"vkms", GraphicsKind::Software},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", GraphicsKind::Hardware},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", GraphicsKind::Hardware},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", GraphicsKind::Hardware},
      {"i915", GraphicsKind::Hardware},
      {"amdgpu", GraphicsKind::Hardware},
      {"nvidia", GraphicsKind::Hardware},
      {"virtio_gpu", GraphicsKind::Hardware},
      {"unknown", GraphicsKind::Hardware},  // a render node whose driver could not be read
  };
  // The cases show empty or blank strings and names mentioning llvmpipe, softpipe, swrast,
  // SwiftShader, lavapipe, vgem or vkms counting as software. Everything else, including "unknown"
  // and virtio_gpu, counts as hardware.
  for (const auto& c : cases) EXPECT_EQ(web::ClassifyGraphics(c.driver), c.kind) << '"' << c.driver << '"';
}

TEST(RenderingChoice, SoftwareDrawsWithoutCompositorAndRefusesSlowWebGlWhileGpuComposites) {
  // The second argument is the environment override; an empty one leaves the probe's choice in
  // place.
  const platform::WebRendering software = web::ChooseRendering("llvmpipe (LLVM 15.0.6, 256 bits)", "");
  EXPECT_EQ(software.compositing, Compositing::Never);
  EXPECT_TRUE(software.webgl);  // games with nothing but WebGL still run
  EXPECT_TRUE(software.webglIsSlow);

  const platform::WebRendering gpu = web::ChooseRendering("i915", "");
  EXPECT_EQ(gpu.compositing, Compositing::Always);
  EXPECT_TRUE(gpu.webgl);
  EXPECT_FALSE(gpu.webglIsSlow);
}

TEST(RenderingChoice, TheEnvironmentOverridesTheProbe) {
  const platform::WebRendering software = web::ChooseRendering("llvmpipe", "");
  const platform::WebRendering gpu = web::ChooseRendering("amdgpu", "");
  // The override matches without regard to case ("Hardware"), "auto" keeps the probe's choice, and
  // an unrecognised value falls back to the probe, which for an empty driver means software.
  EXPECT_EQ(web::ChooseRendering("amdgpu", "software"), software);
  EXPECT_EQ(web::ChooseRendering("", "Hardware"), gpu);
  EXPECT_EQ(web::ChooseRendering("amdgpu", "auto"), gpu);
  EXPECT_EQ(web::ChooseRendering("", "something else"), software);  // unknown: as probed

  // "software-no-webgl" draws without the compositor and turns WebGL off, even on a GPU driver.
  const platform::WebRendering canvasOnly = web::ChooseRendering("i915", "software-no-webgl");
  EXPECT_EQ(canvasOnly.compositing, Compositing::Never);
  EXPECT_FALSE(canvasOnly.webgl);
}

}  // namespace
