// The store core, independent of the page and of React: one state record,
// the snapshot derived from it, listeners told of each new snapshot, and
// the equality tests with which selectors decide whether to re-render.

export { createStoreCore } from "./core.ts";
export type { StoreCore } from "./core.ts";
export { sameItems, shallowEqual } from "./equality.ts";
