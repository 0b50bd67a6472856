// Phaser's AUTO renderer takes WebGL whenever a context can be made, and it never asks whether
// the context would be slow: in software its WebGL renderer draws about half the frames of its
// canvas renderer for more processor time (bench/compare, README). Where WebGL is slow, a game
// that left the choice to Phaser gets Canvas; one that asked for WebGL keeps it. Injected at
// document start in every frame, only where WebGL is slow.
//
// Phaser publishes itself as the global Phaser: Phaser 3 once loaded, bundled or not; Phaser 2
// (Phaser CE) first as an object of constants, to which it adds Game later. Game is wrapped
// when it is there.
(() => {
  const AUTO = 0;
  const CANVAS = 1;

  // The renderer argument a game gives, as each major version reads it.
  function preferCanvasArguments(phaser, args) {
    const first = args[0];
    if (first && typeof first === 'object') {
      // Phaser 3: Game(config) with config.type; Phaser 2: Game(config) with config.renderer.
      const key = phaser.Renderer ? 'type' : 'renderer';
      if ((first[key] === undefined || first[key] === AUTO) && !first.canvas && !first.customEnvironment)
        first[key] = CANVAS;
    } else if (!phaser.Renderer && (args[2] === undefined || args[2] === AUTO)) {
      args[2] = CANVAS;  // Phaser 2: Game(width, height, renderer, ...)
    }
  }

  // Whether the build can draw on a 2D canvas at all (custom builds may leave it out).
  function hasCanvasRenderer(phaser) {
    if (phaser.Renderer) return Boolean(phaser.Renderer.Canvas);
    return Boolean(globalThis.PIXI && typeof globalThis.PIXI.CanvasRenderer === 'function');
  }

  function wrapGame(phaser, Game) {
    if (typeof Game !== 'function') return Game;
    const prefer = (args) => {
      try {
        if (hasCanvasRenderer(phaser)) preferCanvasArguments(phaser, args);
      } catch (e) {}
    };
    return new Proxy(Game, {
      construct(target, args, newTarget) {
        prefer(args);
        return Reflect.construct(target, args, newTarget);
      },
      // Phaser 2 games of their own class call Phaser.Game.call(this, ...).
      apply(target, self, args) {
        prefer(args);
        return Reflect.apply(target, self, args);
      },
    });
  }

  function watch(phaser) {
    try {
      if (!phaser || typeof phaser !== 'object' || phaser.AUTO !== AUTO || phaser.CANVAS !== CANVAS) return phaser;
      let game = wrapGame(phaser, phaser.Game);
      Object.defineProperty(phaser, 'Game', {
        configurable: true, enumerable: true,
        get() { return game; },
        set(value) { game = wrapGame(phaser, value); },
      });
    } catch (e) {}
    return phaser;
  }

  let engine;
  Object.defineProperty(globalThis, 'Phaser', {
    configurable: true,
    get() { return engine; },
    set(value) { engine = watch(value); },
  });
})();
