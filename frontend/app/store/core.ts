// The store's core: one state record, the snapshot derived from it, and the
// listeners told of each new snapshot (subscribe / getSnapshot, as
// useSyncExternalStore expects). Every change goes through `update`.

export interface StoreCore<S extends object, V> {
  /** The current state; inside an update, the copy being changed. */
  getState(): S;
  getSnapshot(): V;
  subscribe(listener: () => void): () => void;
  /**
   * Runs `change` on a copy of the state as one update; an update started
   * inside another joins it. When a field changed, the copy becomes the state,
   * its snapshot is derived, the listeners are told, and the commit hooks run.
   */
  update(change: (state: S) => void): void;
  /** Adds a hook that runs after every commit with the previous and the new snapshot. */
  onCommit(hook: (previous: V, next: V) => void): void;
}

export interface CoreSteps<S, V> {
  /** Snapshot of a state; pure. */
  derive(state: S): V;
  /** Adjusts a changed state against the snapshot it replaces, before it is derived. */
  reconcile?(state: S, previous: V): void;
}

function changedFields<S extends object>(before: S, after: S): boolean {
  return (Object.keys(after) as (keyof S)[]).some((key) => after[key] !== before[key]);
}

export function createStoreCore<S extends object, V>(initial: S, steps: CoreSteps<S, V>): StoreCore<S, V> {
  let state = initial;
  let draft: S | null = null;
  let snapshot = steps.derive(state);
  const listeners = new Set<() => void>();
  const commitHooks: ((previous: V, next: V) => void)[] = [];

  function commit(next: S): void {
    steps.reconcile?.(next, snapshot);
    state = next;
    const previous = snapshot;
    snapshot = steps.derive(state);
    for (const listener of [...listeners]) listener();
    for (const hook of commitHooks) hook(previous, snapshot);
  }

  return {
    getState: () => draft ?? state,
    getSnapshot: () => snapshot,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    update(change) {
      if (draft !== null) {
        change(draft);
        return;
      }
      const next = { ...state };
      draft = next;
      try {
        change(next);
      } finally {
        draft = null;
      }
      if (changedFields(state, next)) commit(next);
    },
    onCommit(hook) {
      commitHooks.push(hook);
    },
  };
}
