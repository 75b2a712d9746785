// Installed into the page before its own script runs (plain JavaScript, no
// build step). It counts, rather than times, the work each update makes:
// - React's component renders, through the hook React offers developer tools:
//   at each commit the committed tree is walked, and a function or class
//   component counts as rendered when React marked it as having done work in
//   this commit (a fiber not re-created since the last commit is one React
//   skipped). A render is "wasted" when its props are shallowly equal to the
//   last ones and every hook's state is the same (effects aside): nothing it
//   reads changed.
// - DOM mutation records, through a MutationObserver on the whole document.
// - Geometry reads by script (getBoundingClientRect, offset and client sizes,
//   getComputedStyle, ...): each may force a synchronous style and layout, so
//   none during an update means no forced layout.
// - Timers the page arms, so that the runner can wait until they have run.
// `window.__plavoCounts.snapshot()` reads the running totals.
(() => {
  const PERFORMED_WORK = 1;
  // FunctionComponent, ClassComponent, ForwardRef, SimpleMemoComponent.
  const COMPONENT_TAGS = new Set([0, 1, 11, 15]);

  const totals = { renders: 0, wasted: 0, commits: 0, mutations: 0, geometryReads: 0 };
  const wastedBy = {};
  const renderedBy = {};
  let previousTree = new WeakSet();

  function nameOf(fiber) {
    const type = fiber.type;
    if (!type) return "?";
    return type.displayName || type.name || (type.render && (type.render.displayName || type.render.name)) || "?";
  }

  function shallowEqual(a, b) {
    if (Object.is(a, b)) return true;
    if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
    const keys = Object.keys(a);
    if (keys.length !== Object.keys(b).length) return false;
    return keys.every((key) => Object.prototype.hasOwnProperty.call(b, key) && Object.is(a[key], b[key]));
  }

  const isEffect = (state) =>
    state !== null && typeof state === "object" && "create" in state && "deps" in state && "tag" in state;

  function sameHookStates(fiber, previous) {
    if (fiber.tag === 1) return shallowEqual(fiber.memoizedState, previous.memoizedState);
    let hook = fiber.memoizedState;
    let before = previous.memoizedState;
    while (hook !== null && before !== null && hook !== undefined && before !== undefined) {
      const state = hook.memoizedState;
      if (!isEffect(state) && !Object.is(state, before.memoizedState)) return false;
      hook = hook.next;
      before = before.next;
    }
    return hook === before || (!hook && !before);
  }

  function visit(fiber, tree) {
    for (let node = fiber; node; node = node.sibling) {
      tree.add(node);
      if (COMPONENT_TAGS.has(node.tag) && node.flags & PERFORMED_WORK && !previousTree.has(node)) {
        const name = nameOf(node);
        totals.renders++;
        renderedBy[name] = (renderedBy[name] ?? 0) + 1;
        const previous = node.alternate;
        if (previous && shallowEqual(node.memoizedProps, previous.memoizedProps) && sameHookStates(node, previous)) {
          totals.wasted++;
          wastedBy[name] = (wastedBy[name] ?? 0) + 1;
        }
      }
      if (node.child) visit(node.child, tree);
    }
  }

  let nextRenderer = 0;
  window.__REACT_DEVTOOLS_GLOBAL_HOOK__ = {
    supportsFiber: true,
    isDisabled: false,
    renderers: new Map(),
    inject(renderer) {
      nextRenderer++;
      this.renderers.set(nextRenderer, renderer);
      return nextRenderer;
    },
    onScheduleFiberRoot() {},
    onCommitFiberRoot(_id, root) {
      totals.commits++;
      const tree = new WeakSet();
      visit(root.current.child, tree);
      previousTree = tree;
    },
    onCommitFiberUnmount() {},
    onPostCommitFiberRoot() {},
    checkDCE() {},
  };

  const startObserving = () =>
    new MutationObserver((records) => {
      totals.mutations += records.length;
    }).observe(document, { childList: true, subtree: true, attributes: true, characterData: true });
  startObserving();

  const countCalls = (owner, name) => {
    const original = owner[name];
    owner[name] = function (...args) {
      totals.geometryReads++;
      return original.apply(this, args);
    };
  };
  countCalls(Element.prototype, "getBoundingClientRect");
  countCalls(Element.prototype, "getClientRects");
  countCalls(window, "getComputedStyle");
  const countGetter = (owner, name) => {
    const descriptor = Object.getOwnPropertyDescriptor(owner, name);
    Object.defineProperty(owner, name, {
      ...descriptor,
      get() {
        totals.geometryReads++;
        return descriptor.get.call(this);
      },
    });
  };
  for (const name of ["offsetWidth", "offsetHeight", "offsetTop", "offsetLeft"])
    countGetter(HTMLElement.prototype, name);
  for (const name of ["clientWidth", "clientHeight", "scrollWidth", "scrollHeight", "scrollTop", "scrollLeft"]) {
    countGetter(Element.prototype, name);
  }

  // Timers armed by the page and not yet run (or cleared).
  let pendingTimers = 0;
  const nativeSetTimeout = window.setTimeout.bind(window);
  const nativeClearTimeout = window.clearTimeout.bind(window);
  const pending = new Set();
  window.setTimeout = (handler, delay = 0, ...args) => {
    if (typeof handler !== "function") return nativeSetTimeout(handler, delay, ...args);
    const id = nativeSetTimeout(
      (...a) => {
        pending.delete(id);
        pendingTimers = pending.size;
        handler(...a);
      },
      delay,
      ...args,
    );
    pending.add(id);
    pendingTimers = pending.size;
    return id;
  };
  window.clearTimeout = (id) => {
    pending.delete(id);
    pendingTimers = pending.size;
    nativeClearTimeout(id);
  };

  window.__plavoCounts = {
    snapshot: () => ({ ...totals, pendingTimers }),
    wastedBy,
    renderedBy,
    nativeSetTimeout,
  };
})();
