// window.external for a page whose host has an external object. Only JsCallClient exists;
// reading any other member is a TypeError in the page, as an unknown name is for the host.
// Every call hands its arguments to the client's relay in its own script world (bridge_relay.js)
// and returns at once. The client injects this only into documents of the sites that may call.
(function () {
  'use strict';
  // Kept now, so a page that later replaces these cannot redirect or break its calls.
  const doc = document;
  const dispatch = EventTarget.prototype.dispatchEvent;
  const CustomEventType = CustomEvent;
  const stringify = JSON.stringify;
  const apply = Reflect.apply;
  const defineProperty = Object.defineProperty;
  const ProxyType = Proxy;
  const TypeErrorType = TypeError;
  const methodName = 'JsCallClient';
  const callEvent = 'vorrel-external-call';

  // Strings, numbers and booleans go as they are; anything else (null, undefined, objects,
  // functions) goes as empty.
  function portable(value) {
    const type = typeof value;
    return type === 'string' || type === 'number' || type === 'boolean' ? value : null;
  }

  function JsCallClient() {
    const message = [methodName];
    for (let i = 0; i < arguments.length; ++i)
      message[i + 1] = portable(arguments[i]);
    // A string detail crosses into the relay's world as it is; objects would not.
    apply(dispatch, doc, [new CustomEventType(callEvent, { detail: apply(stringify, undefined, [message]) })]);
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
