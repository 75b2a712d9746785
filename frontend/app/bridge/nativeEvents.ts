// Listening to the native host's events on JUCE's event channel
// (`window.__JUCE__.backend`). The plug-in's editor installs the channel
// before the page starts; where it is missing, loading JUCE's library makes it.

import type { NativeEventName } from "./contract.ts";
import { isNativeHost } from "./host.ts";
import { loadJuceLibrary } from "./native.ts";

export type Unsubscribe = () => void;

export interface NativeEventListening {
  unsubscribe: Unsubscribe;
  /** The library had to be loaded to get the channel. */
  loadedLibrary: boolean;
}

/**
 * Adds a listener for one event; null without native host or channel.
 * Deliveries stop at unsubscribe even if the channel fails to drop the
 * listener.
 */
export async function listenToNativeEvent(
  eventId: NativeEventName,
  listener: (payload: unknown) => void,
): Promise<NativeEventListening | null> {
  if (!isNativeHost()) return null;
  let loadedLibrary = false;
  if (!window.__JUCE__?.backend) {
    loadedLibrary = true;
    try {
      await loadJuceLibrary();
    } catch {
      // no library: no channel
    }
  }
  const channel = window.__JUCE__?.backend;
  if (!channel || typeof channel.addEventListener !== "function") return null;

  let active = true;
  const token = channel.addEventListener(eventId, (payload: unknown) => {
    if (active) listener(payload);
  });
  const unsubscribe = () => {
    if (!active) return;
    active = false;
    try {
      channel.removeEventListener(token);
    } catch {
      // the guard above already silences the listener
    }
  };
  return { unsubscribe, loadedLibrary };
}
