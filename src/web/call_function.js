// Body of an async function run in the page with the parameters `name` (a global function's
// name) and `args` (an array-like object of strings). Both arrive as data; nothing here is
// built from them.
const target = window[name];
if (typeof target !== 'function')
  throw new ReferenceError('no function of that name');
const list = [];
for (let i = 0; i < args.length; ++i)
  list[i] = String(args[i]);
return target.apply(window, list);
