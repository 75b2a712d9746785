// Shared set-up of the store's tests (jsdom, fake timers, the fake native
// host): a store made over in-memory storage, started, with helpers to hold
// notes and read what it played.
import { afterEach, beforeEach, vi } from "vitest";
import { setJuceLibraryLoader } from "../../bridge/index.ts";
import {
  fakeLibraryLoader,
  flushPromises,
  installFakeNative,
  uninstallFakeNative,
  type FakeNative,
  type FakeNativeOptions,
} from "../../bridge/testing/index.ts";
import { createAppStore, type AppStore, type BoardShape } from "../index.ts";

export const C_OPEN: BoardShape = ["x", 3, 2, 0, 1, 0]; // 48 52 55 60 64
export const C_OPEN_NOTES = [48, 52, 55, 60, 64];

export class MemoryStorage implements Storage {
  map = new Map<string, string>();
  get length() {
    return this.map.size;
  }
  clear() {
    this.map.clear();
  }
  getItem(key: string) {
    return this.map.has(key) ? this.map.get(key)! : null;
  }
  key(index: number) {
    return [...this.map.keys()][index] ?? null;
  }
  removeItem(key: string) {
    this.map.delete(key);
  }
  setItem(key: string, value: string) {
    this.map.set(key, String(value));
  }
}

export const throwingStorage = {
  getItem() {
    throw new Error("denied");
  },
  setItem() {
    throw new Error("denied");
  },
} as unknown as Storage;

let stores: AppStore[] = [];

/** Stops the store after the test. */
export function track(store: AppStore): AppStore {
  stores.push(store);
  return store;
}

export interface Setup {
  store: AppStore;
  native: FakeNative;
  storage: Storage | null;
  /** Lists sent with "sendNotes", in order. */
  played(): unknown[];
  snap(): ReturnType<AppStore["getSnapshot"]>;
  hold(notes: unknown[]): Promise<void>;
}

export async function setup(
  options: { native?: FakeNativeOptions; storage?: Storage | null; search?: string; start?: boolean } = {},
): Promise<Setup> {
  const native = installFakeNative(options.native);
  const storage = options.storage === undefined ? new MemoryStorage() : options.storage;
  const store = track(createAppStore({ storage, search: options.search ?? "" }));
  if (options.start ?? true) store.start();
  await flushPromises();
  return {
    store,
    native,
    storage,
    played: () => native.callsOf("sendNotes").map((params) => params[0]),
    snap: () => store.getSnapshot(),
    hold: async (notes) => {
      native.emitMidiNotes({ notes });
      await flushPromises();
    },
  };
}

export async function act(fn: () => void): Promise<void> {
  fn();
  await flushPromises();
}

/** Fake timers and the fake library loader for every test of the calling file; stores and hosts torn down after. */
export function installStoreTestEnvironment(): void {
  beforeEach(() => {
    vi.useFakeTimers();
    setJuceLibraryLoader(fakeLibraryLoader());
  });

  afterEach(() => {
    for (const store of stores) store.stop();
    stores = [];
    uninstallFakeNative();
    delete window.max;
    setJuceLibraryLoader(null);
    vi.useRealTimers();
  });
}
