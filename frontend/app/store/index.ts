// The store core, independent of the page: one state record, the snapshot
// derived from it and listeners told of each new snapshot (core.ts, no
// React); the equality tests with which selectors decide whether to
// re-render; and the selector hook through which React components read a
// store (useSelector.ts).

export { createStoreCore } from "./core.ts";
export type { StoreCore } from "./core.ts";
export { sameItems, shallowEqual } from "./equality.ts";
export { useSelector } from "./useSelector.ts";
export type { SnapshotSource } from "./useSelector.ts";
