// The client's side of window.external, in a script world of its own: the message channel
// exists only here, so no page script of any frame can post to it. The client injects this
// only into documents of the sites that may call, and each call carries the address of the
// document it came from, which the page cannot change in this world; the client checks it again.
(function () {
  'use strict';
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.vorrelExternal;
  if (!channel)
    return;
  document.addEventListener('vorrel-external-call', function (event) {
    const detail = event.detail;
    if (typeof detail !== 'string')
      return;
    let call;
    try {
      call = JSON.parse(detail);
    } catch (e) {
      return;
    }
    if (!Array.isArray(call))
      return;
    channel.postMessage([String(location.href)].concat(call));
  }, true);
})();
