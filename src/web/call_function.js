// Body of an async function run in the page with the parameters `name` (a global function's
// name) and `args` (strings). Both arrive as data; nothing here is built from them.
const target = window[name];
if (typeof target !== 'function')
  throw new ReferenceError('no function of that name');
return target.apply(window, args);
