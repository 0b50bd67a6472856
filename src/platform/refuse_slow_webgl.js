// WebKitGTK 2.50 gives WebGL in software without saying so. Where the client knows it is
// software, a page that asks to be told (failIfMajorPerformanceCaveat, as engines such as PixiJS
// may when they pick a renderer) gets no context, as in a browser on software GL, and draws with
// its 2D canvas. Injected at document start in every frame, only where WebGL is slow.
(() => {
  const webgl = new Set(['webgl', 'webgl2', 'experimental-webgl']);
  for (const type of [globalThis.HTMLCanvasElement, globalThis.OffscreenCanvas]) {
    if (!type) continue;
    const original = type.prototype.getContext;
    Object.defineProperty(type.prototype, 'getContext', {
      configurable: true, writable: true,
      value: function getContext(kind, options) {
        if (webgl.has(String(kind)) && options && options.failIfMajorPerformanceCaveat) return null;
        return original.apply(this, arguments);
      },
    });
  }
})();
