#pragma once
// How the engine draws pages: chosen once per process, before the first view, from what the
// machine's graphics can do.
namespace platform {

struct WebRendering {
  // Whether pages go through the engine's compositor (GL); without it they draw straight into
  // the view on the processor.
  enum class Compositing { Never, Always };
  Compositing compositing = Compositing::Never;
  // Whether pages get WebGL at all.
  bool webgl = true;
  // WebGL runs on the processor. Engines that can draw either way are steered to their 2D
  // canvas: a WebGL context asked for with failIfMajorPerformanceCaveat is refused, as a browser
  // does where WebGL would run in software, and Phaser's AUTO renderer means Canvas.
  bool webglIsSlow = false;
  bool operator==(const WebRendering&) const = default;
};

}  // namespace platform
