// React's side of the store core: a component reads a slice of a store's
// snapshot through a selector and re-renders only when that slice changes.

import { useMemo, useSyncExternalStore } from "react";

/** What the hook needs of a store: its snapshot and a way to hear of new ones. */
export interface SnapshotSource<V> {
  getSnapshot(): V;
  subscribe(listener: () => void): () => void;
}

/**
 * A slice of the store's current snapshot; the component re-renders only when
 * the slice is not `equal` (default Object.is) to the one it rendered. Pass a
 * selector defined once, outside the component, so the slice is kept across
 * renders: `useSelector(store, selectBoard, shallowEqual)`.
 */
export function useSelector<V, T>(
  store: SnapshotSource<V>,
  selector: (snapshot: V) => T,
  equal: (a: T, b: T) => boolean = Object.is,
): T {
  const select = useMemo(() => sliceReader(store, selector, equal), [store, selector, equal]);
  return useSyncExternalStore(store.subscribe, select, select);
}

/**
 * Reads the selector's slice of the store's current snapshot, remembering the
 * last one: the same snapshot gives the same slice without selecting again,
 * and an `equal` slice gives the value returned before, so React sees no change.
 */
function sliceReader<V, T>(
  store: SnapshotSource<V>,
  selector: (snapshot: V) => T,
  equal: (a: T, b: T) => boolean,
): () => T {
  let last: { snapshot: V; value: T } | null = null;
  return (): T => {
    const snapshot = store.getSnapshot();
    if (last !== null && last.snapshot === snapshot) return last.value;
    const value = selector(snapshot);
    last = { snapshot, value: last !== null && equal(last.value, value) ? last.value : value };
    return last.value;
  };
}
