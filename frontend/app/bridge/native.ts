// Calls into the plug-in's native functions through JUCE's front-end library.
// The library is not bundled: the editor serves it next to the page as
// "juce/index.js", and it is imported once, on first need, from there.

import type { NativeFunctionName } from "./contract.ts";
import { isNativeHost } from "./host.ts";

/** The part of JUCE's front-end library the page uses. */
export interface JuceLibrary {
  getNativeFunction(name: string): (...args: unknown[]) => Promise<unknown>;
}

export type JuceLibraryLoader = (url: string) => Promise<JuceLibrary>;

const importLibrary: JuceLibraryLoader = (url) => import(/* @vite-ignore */ url) as Promise<JuceLibrary>;

let loader: JuceLibraryLoader = importLibrary;
let library: Promise<JuceLibrary> | null = null;

/** Where the library lives: "juce/index.js" relative to the page. */
export function juceLibraryUrl(): string {
  return new URL("juce/index.js", document.baseURI).href;
}

/** Loads the library once; a failed load is forgotten so a later call can try again. */
export function loadJuceLibrary(): Promise<JuceLibrary> {
  if (library === null) {
    const pending = Promise.resolve()
      .then(() => loader(juceLibraryUrl()))
      .catch((error: unknown) => {
        if (library === pending) library = null;
        throw error;
      });
    library = pending;
  }
  return library;
}

/** Replaces how the library is imported (tests); null restores the real import. */
export function setJuceLibraryLoader(next: JuceLibraryLoader | null): void {
  loader = next ?? importLibrary;
  library = null;
}

type NativeOutcome = { ok: true; value: unknown } | { ok: false };

/**
 * Calls a native function and waits for its completion. Never rejects: a
 * missing host, a library that does not load or a rejected call all give
 * `{ ok: false }`. There is no time-out.
 */
export async function invokeNative(name: NativeFunctionName, args: readonly unknown[]): Promise<NativeOutcome> {
  if (!isNativeHost()) return { ok: false };
  try {
    const lib = await loadJuceLibrary();
    const fn = lib.getNativeFunction(name);
    const value = await fn(...args);
    return { ok: true, value };
  } catch {
    return { ok: false };
  }
}

/** Fire-and-forget native call; the result is discarded and errors are swallowed. */
export function callNative(name: NativeFunctionName, ...args: unknown[]): Promise<void> {
  return invokeNative(name, args).then(() => undefined);
}

/** The saved UI-state string, or null when it is empty, not a string, or unreachable. */
export async function loadUiState(): Promise<string | null> {
  const outcome = await invokeNative("getUiState", []);
  if (!outcome.ok) return null;
  return typeof outcome.value === "string" && outcome.value.length > 0 ? outcome.value : null;
}

/** Replaces the saved UI-state string. */
export function saveUiState(text: string): Promise<void> {
  return callNative("setUiState", text);
}
