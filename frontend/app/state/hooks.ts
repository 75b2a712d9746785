// React glue: the views subscribe to the store's snapshots and call its
// operations; they keep no chord state of their own.

import { createContext, createElement, useContext, useEffect, useSyncExternalStore, type ReactNode } from "react";
import { useSelector } from "../store/index.ts";
import { createAppStore, type AppStore } from "./store.ts";
import type { AppActions, AppSnapshot } from "./types.ts";

const StoreContext = createContext<AppStore | null>(null);

let pageStore: AppStore | null = null;

/** The page's one store, made on first use. */
export function getPageStore(): AppStore {
  pageStore ??= createAppStore();
  return pageStore;
}

/**
 * Provides a store to the views and connects it to the host while mounted
 * (start on mount, stop on unmount). Without `store`, the page's store is used.
 */
export function AppStateProvider(props: { store?: AppStore; children?: ReactNode }) {
  const store = props.store ?? getPageStore();
  useEffect(() => {
    store.start();
    return () => store.stop();
  }, [store]);
  return createElement(StoreContext.Provider, { value: store }, props.children);
}

/** The store of the nearest provider, else the page's store. */
export function useAppStore(): AppStore {
  return useContext(StoreContext) ?? getPageStore();
}

/** The current snapshot; the component re-renders on every update. */
export function useAppState(): AppSnapshot {
  const store = useAppStore();
  return useSyncExternalStore(store.subscribe, store.getSnapshot, store.getSnapshot);
}

/**
 * A slice of the current snapshot; the component re-renders only when the
 * slice is not `equal` (default Object.is) to the one it rendered. Pass a
 * selector defined once, outside the component, so the slice is kept across
 * renders: `useAppSelector(selectBoard, shallowEqual)`.
 */
export function useAppSelector<T>(
  selector: (snapshot: AppSnapshot) => T,
  equal: (a: T, b: T) => boolean = Object.is,
): T {
  return useSelector(useAppStore(), selector, equal);
}

/** The operations (stable for the store's lifetime). */
export function useAppActions(): AppActions {
  return useAppStore();
}
