// Held notes coming in from the host: the native "midiNotes" event, or the
// Max container's inlet "heldnotes".

import { isMaxHost, isNativeHost } from "./host.ts";
import { invokeNative } from "./native.ts";
import { listenToNativeEvent, type Unsubscribe } from "./nativeEvents.ts";

export type HeldNotesHandler = (notes: number[]) => void;
export type { Unsubscribe };

/** Interval of the Max inlet retries and of the live-host poll. */
export const HOST_RETRY_MS = 100;
/** Failed retries (after the first try) before giving up, about 3.1 s. */
export const HOST_RETRY_LIMIT = 31;

function isUsableNote(value: unknown): value is number {
  return typeof value === "number" && Number.isFinite(value);
}

/** Keeps the finite numbers of a list, in order (non-integers pass). */
export function finiteNotes(values: readonly unknown[]): number[] {
  return values.filter(isUsableNote);
}

/** The notes of a held-notes payload; anything malformed counts as no notes. */
export function heldNotesFromPayload(payload: unknown): number[] {
  if (typeof payload !== "object" || payload === null) return [];
  const notes = (payload as { notes?: unknown }).notes;
  return Array.isArray(notes) ? finiteNotes(notes) : [];
}

/**
 * Follows the held notes of the native host. Resolves to the unsubscribe
 * operation once the event channel is in place (a no-op without host or
 * channel). When the page had to load JUCE's library to get the channel, the
 * current notes are fetched once with "getState".
 *
 * Deliveries stop at unsubscribe even if the channel fails to drop the
 * listener.
 */
export async function subscribeHeldNotes(handler: HeldNotesHandler): Promise<Unsubscribe> {
  let active = true;
  const listening = await listenToNativeEvent("midiNotes", (payload) => handler(heldNotesFromPayload(payload)));
  if (listening === null) return () => {};

  if (listening.loadedLibrary) {
    void invokeNative("getState", []).then((outcome) => {
      if (active && outcome.ok) handler(heldNotesFromPayload(outcome.value));
    });
  }

  return () => {
    active = false;
    listening.unsubscribe();
  };
}

/**
 * Binds the Max inlet "heldnotes": one try now, then a retry every 100 ms
 * until it succeeds or 31 retries have failed. Returns the operation that
 * stops the retries (a made binding stays).
 */
export function bindMaxInlet(handler: HeldNotesHandler): () => void {
  let timer: ReturnType<typeof setInterval> | null = null;
  let failures = 0;

  const tryBind = (): boolean => {
    if (!isMaxHost()) return false;
    try {
      window.max!.bindInlet!("heldnotes", (...args: unknown[]) => handler(finiteNotes(args)));
      return true;
    } catch {
      return false;
    }
  };

  const stop = () => {
    if (timer !== null) clearInterval(timer);
    timer = null;
  };

  if (!tryBind()) {
    timer = setInterval(() => {
      if (tryBind()) stop();
      else if (++failures >= HOST_RETRY_LIMIT) stop();
    }, HOST_RETRY_MS);
  }
  return stop;
}

/**
 * Asks once whether a live host is there. Returns true at once under the
 * native host. Otherwise polls the Max host test every 100 ms (31 polls) and
 * calls `onMaxHost` on the first success; the returned `stop` ends the poll.
 */
export function detectLiveHost(onMaxHost: () => void): { native: boolean; stop: () => void } {
  if (isNativeHost()) return { native: true, stop: () => {} };
  let polls = 0;
  const timer = setInterval(() => {
    if (isMaxHost()) {
      clearInterval(timer);
      onMaxHost();
    } else if (++polls >= HOST_RETRY_LIMIT) {
      clearInterval(timer);
    }
  }, HOST_RETRY_MS);
  return { native: false, stop: () => clearInterval(timer) };
}
