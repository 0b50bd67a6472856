// window.external for a page whose host has an external object. Only JsCallClient exists;
// reading any other member is a TypeError in the page, as an unknown name is for the host.
// Every call posts its arguments to the host and returns at once.
//
// The client runs this in every frame, calling it with the run's secret and the sites whose
// frames may call (registrable domains, "pkg:" for the client's own pages). The top document
// always gets window.external; a frame only when its address is of one of those sites. Each
// call carries the secret and the calling document's address: the message channel itself is
// visible to every frame, so the client takes only calls that carry the secret, and checks the
// address against the top document it shows. The secret lives in this closure only.
(function (secret, sites) {
  'use strict';
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.vorrelExternal;
  if (!channel)
    return;
  // Read before any script of the page runs.
  const address = String(location.href);
  const isTop = window === window.top;
  // Kept now, so a page that later replaces these cannot redirect or break its calls.
  const post = channel.postMessage;
  const apply = Reflect.apply;
  const defineProperty = Object.defineProperty;
  const ProxyType = Proxy;
  const TypeErrorType = TypeError;
  const methodName = 'JsCallClient';

  function isAddressLiteral(host) {
    return host.startsWith('[') || /^[0-9.]+$/.test(host);
  }

  function ofAllowedSite() {
    let url;
    try {
      url = new URL(address);
    } catch (e) {
      return false;
    }
    if (url.protocol === 'pkg:')
      return sites.includes('pkg:');
    if (url.protocol !== 'http:' && url.protocol !== 'https:')
      return false;
    const host = url.hostname.toLowerCase();
    return sites.some(function (site) {
      if (host === site)
        return true;
      return !isAddressLiteral(site) && host.endsWith('.' + site);
    });
  }

  if (!isTop && !ofAllowedSite())
    return;

  // Strings, numbers and booleans go as they are; anything else (null, undefined, objects,
  // functions) goes as empty. WebKitGTK 2.50 silently drops a whole message that holds a
  // function.
  function portable(value) {
    const type = typeof value;
    return type === 'string' || type === 'number' || type === 'boolean' ? value : null;
  }

  function JsCallClient() {
    const message = [secret, address, methodName];
    for (let i = 0; i < arguments.length; ++i)
      message[i + 3] = portable(arguments[i]);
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
})
