// window.external for a page whose host has an external object. Only JsCallClient exists;
// reading any other member is a TypeError in the page, as an unknown name is for the host.
// Every call posts its arguments to the host and returns at once.
(function () {
  'use strict';
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.vorrelExternal;
  if (!channel)
    return;
  // Kept now, so a page that later replaces these cannot redirect or break its calls.
  const post = channel.postMessage;
  const apply = Reflect.apply;
  const defineProperty = Object.defineProperty;
  const ProxyType = Proxy;
  const TypeErrorType = TypeError;
  const methodName = 'JsCallClient';

  // Strings, numbers and booleans go as they are; anything else (null, undefined, objects,
  // functions) goes as empty. WebKitGTK 2.50 silently drops a whole message that holds a
  // function.
  function portable(value) {
    const type = typeof value;
    return type === 'string' || type === 'number' || type === 'boolean' ? value : null;
  }

  function JsCallClient() {
    const message = [methodName];
    for (let i = 0; i < arguments.length; ++i)
      message[i + 1] = portable(arguments[i]);
    apply(post, channel, [message]);
  }

  function unknown(name) {
    return new TypeErrorType("window.external has no member '" + String(name) + "'");
  }

  const external = new ProxyType(Object.create(null), {
    get(target, name) {
      if (name === methodName)
        return JsCallClient;
      if (typeof name === 'symbol')
        return undefined;
      throw unknown(name);
    },
    has(target, name) { return name === methodName; },
    set(target, name) { throw unknown(name); },
    defineProperty(target, name) { throw unknown(name); },
    deleteProperty(target, name) { throw unknown(name); },
    ownKeys() { return []; },
  });

  defineProperty(window, 'external', { value: external, enumerable: true });
})();
